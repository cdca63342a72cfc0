// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/chip.h"
#include "core/family.h"
#include "core/part.h"
#include "plot/chartformat.h"

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tamberlo::plot {

// A pair of timing parts and what they make the oscillator do.
struct ChartPair {
    double rtOhm = 0.0;
    double ctFarad = 0.0;
    double frequencyHz = 0.0; // switching (output) frequency
    double dutyPercent = 0.0;
};

// The extremes over the tolerances of the parts that would be built.
struct WorstCaseBox {
    double rtMinOhm = 0.0;
    double rtMaxOhm = 0.0;
    double frequencyMinHz = 0.0;
    double frequencyMaxHz = 0.0;
    double dutyMinPercent = 0.0;
    double dutyMaxPercent = 0.0;
    // What it covers: the parts' tolerances in percent, and the chip's discharge currents,
    // thresholds' swings and temperatures, each a range lowest first.
    double rtTolerancePercent = 0.0;
    double ctTolerancePercent = 0.0;
    double currentMinA = 0.0;
    double currentMaxA = 0.0;
    double swingMinV = 0.0;
    double swingMaxV = 0.0;
    double temperatureMinC = 25.0;
    double temperatureMaxC = 25.0;
};

// Everything one chart shows. Plain numbers: whoever computed the design fills it in.
struct ChartData {
    Family family = Family::UC3842;
    // The line of parts: its name in the title and its highest frequency.
    PartLine part = PartLine::UC384x;
    // The chip as the title names it where a part number was given ("UCC28C43"); where empty,
    // the line's parts (chartPartName(): "UC3842/43", "UCC28C44/45").
    std::string chipName;
    double dischargeCurrentA = 0.0; // the current the curves are drawn for
    // The swing about the part's thresholds' centre that the curves are drawn for: the
    // UC384x's typical one unless set.
    double swingV = kChipSwingV;
    // The design: the target switching frequency and maximum duty cycle, and the exact RT
    // and CT that give them. Where the parts were given, the design is what they do.
    double frequencyHz = 0.0;
    double dutyPercent = 0.0;
    double rtOhm = 0.0;
    double ctFarad = 0.0;
    bool fromParts = false; // the parts were given, and the frequency and duty follow
    std::string seriesName; // "E24" where standardPairs come from a series
    // The capacitors' series where it is not the resistors' ("E12" beside E96); empty where
    // both parts come from seriesName.
    std::string ctSeriesName;
    std::vector<ChartPair> standardPairs; // best first
    // The pair the chart marks, names in its legend and title, and whose worst case the box
    // is: the best (0) unless a front end shows another one.
    std::size_t selectedPair = 0;
    std::optional<WorstCaseBox> worstCase;
    // Where the discharge current spreads from part to part: the stall resistance at the
    // highest current and at the lowest (chartStallVoltage() over each).
    struct OhmRange {
        double lowOhm = 0.0;
        double highOhm = 0.0;
    };
    std::optional<OhmRange> stallSpread;
    // The RTs the datasheets recommend (5 kΩ to 100 kΩ), shaded across the panels where the
    // RT axis reaches them; nothing where unset.
    std::optional<OhmRange> recommendedRt;
    // The warnings and hints on the design, each worded in full by whoever computed it: drawn
    // as paragraphs below the panels, which make room for them.
    std::vector<std::string> notes;
};

// The pair the chart marks as the chosen one; only where there are standard pairs.
inline const ChartPair &selectedPair(const ChartData &data)
{
    return data
        .standardPairs[data.selectedPair < data.standardPairs.size() ? data.selectedPair : 0];
}

// The chip the curves are drawn for; the voltage across RT at the lower threshold, over which
// a current gives the stall resistance (3.8 V for the UC384x); the nominal stall resistance;
// the part's highest switching frequency; and its name, "UC3842/43", "UCC28C44/45".
ChipModel chartChip(const ChartData &data);
double chartStallVoltage(const ChartData &data);
double chartStallOhm(const ChartData &data);
double chartMaxFrequencyHz(const ChartData &data);
QString chartPartName(const ChartData &data);

inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 900;

// The design enlarged beside the panels, where there are standard pairs or a worst case to
// tell apart: the design, its worst-case box, the best pair and the pairs near it, on linear
// axes of its own (in pixels, as ChartLayout).
struct ChartDetail {
    QRectF frequencyPanel; // beside the frequency panel
    QRectF dutyPanel; // beside the duty panel
    double rtLowOhm = 0.0;
    double rtHighOhm = 0.0;
    double frequencyLowHz = 0.0;
    double frequencyHighHz = 0.0;
    double dutyLowPercent = 0.0;
    double dutyHighPercent = 0.0;

    double x(double rtOhm) const;
    double yFrequency(double frequencyHz) const;
    double yDuty(double dutyPercent) const;
};

// Where a chart puts things, in pixels of a kChartWidth x kChartHeight picture: the two
// panels share the RT axis (logarithmic); frequency is logarithmic, duty cycle linear
// from 0 to the family's maximum. The detail, where there is one, stands at their right.
struct ChartLayout {
    QRectF frequencyPanel;
    QRectF dutyPanel;
    double rtMinOhm = 0.0;
    double rtMaxOhm = 0.0;
    double frequencyMinHz = 0.0;
    double frequencyMaxHz = 0.0;
    double dutyMaxPercent = 0.0;
    // The capacitors of the thin curves, in 1, 2.2, 4.7 steps around the design's CT.
    std::vector<double> ctStepsFarad;
    std::optional<ChartDetail> detail;
    // Where the notes stand, below the panels and their axes; empty without notes.
    QRectF notesArea;

    double x(double rtOhm) const;
    double yFrequency(double frequencyHz) const;
    double yDuty(double dutyPercent) const;
};

ChartLayout chartLayout(const ChartData &data);

// Draws the chart in the painter's coordinates, kChartWidth x kChartHeight of them: scale the
// painter to draw it at another size. Needs a QGuiApplication for its fonts.
void drawChart(QPainter &painter, const ChartData &data);

// The chart as the bytes of an SVG or PNG file; the same data always gives the same bytes.
// Needs a QGuiApplication (any platform, offscreen included) for its fonts.
QByteArray renderChart(const ChartData &data, ChartFormat format);

// Renders the chart in the format its name asks for and writes it as writeFileAtomically()
// does (a file replaced at once, a link's target, a FIFO or a device written through), or
// leaves whatever was there untouched and returns one line saying why.
std::optional<std::string> writeChart(const ChartData &data, const QString &path);

// Writes the bytes of a file the way writeChart() does, or returns one line saying why not.
std::optional<std::string> writeBytes(const QByteArray &bytes, const QString &path);

} // namespace tamberlo::plot
