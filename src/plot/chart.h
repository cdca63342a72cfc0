// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/family.h"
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
};

// Everything one chart shows. Plain numbers: whoever computed the design fills it in.
struct ChartData {
    Family family = Family::UC3842;
    double dischargeCurrentA = 0.0; // the current the curves are drawn for
    // The design: the target switching frequency and maximum duty cycle, and the exact RT
    // and CT that give them. Where the parts were given, the design is what they do.
    double frequencyHz = 0.0;
    double dutyPercent = 0.0;
    double rtOhm = 0.0;
    double ctFarad = 0.0;
    bool fromParts = false; // the parts were given, and the frequency and duty follow
    std::string seriesName; // "E24" where standardPairs come from a series
    std::vector<ChartPair> standardPairs; // best first
    std::optional<WorstCaseBox> worstCase;
    // Where the discharge current spreads from part to part: the stall resistance at the
    // highest current and at the lowest (3.8 V over each).
    struct OhmRange {
        double lowOhm = 0.0;
        double highOhm = 0.0;
    };
    std::optional<OhmRange> stallSpread;
};

inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 900;

// Where a chart puts things, in pixels of a kChartWidth x kChartHeight picture: the two
// panels share the RT axis (logarithmic); frequency is logarithmic, duty cycle linear
// from 0 to the family's maximum.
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

// Renders the chart in the format its name asks for and replaces the file at once, or
// leaves whatever was there untouched and returns one line saying why.
std::optional<std::string> writeChart(const ChartData &data, const QString &path);

} // namespace tamberlo::plot
