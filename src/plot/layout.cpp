// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/layout.h"

#include "core/timing.h"
#include "plot/curves.h"
#include "plot/detail.h"
#include "plot/notes.h"
#include "plot/plane.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamberlo::plot {

namespace {

// Geometry of the picture, in pixels.
constexpr double kLeft = 104.0;
constexpr double kRightMargin = 44.0;
constexpr double kRightMarginWithOscillatorAxis = 108.0;
// The oscillator's axis and its title keep well clear of the detail beside them.
constexpr double kDetailGapWithOscillatorAxis = 132.0;
constexpr double kFrequencyTop = 104.0;
constexpr double kFrequencyBottom = 544.0;
constexpr double kDutyTop = 584.0;
constexpr double kDutyBottom = 792.0;
constexpr double kPanelGap = kDutyTop - kFrequencyBottom;
// The detail's column at the right, with its tick labels beyond it and its caption above.
constexpr double kDetailWidth = 250.0;
constexpr double kDetailRightMargin = 76.0;
constexpr double kDetailCaption = 24.0;
// Below the duty panel: the RT axis' labels and title, then the footnote and the notes.
constexpr double kBelowDutyPanel = 58.0;
// The panels give up at most this share of their height to the notes.
constexpr double kPanelsShrinkAtMost = 0.4;

// Where the axes start and end, relative to what they must show.
constexpr double kBelowStall = 0.9; // the RT axis starts just below the stall resistance
constexpr double kBeyondDesign = 4.0; // and ends a few times the design's RT
constexpr double kMinimumSpanOverStall = 5.0;
constexpr double kHeadroom = 1.15; // room above and below what the frequency axis shows
constexpr double kFamilyMaximumReach = 30.0;

constexpr std::array<int, 3> kCtStepTenths = { 10, 22, 47 }; // 1, 2.2, 4.7
constexpr int kStepsEachSide = 2;

// 1, 2, 5 × 10^n at or beyond a value, rounding outwards.
double niceBelow(double value)
{
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : { 5.0, 2.0, 1.0 })
        if (m * decade <= value)
            return m * decade;
    return decade;
}

double niceAbove(double value)
{
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : { 1.0, 2.0, 5.0, 10.0 })
        if (m * decade >= value)
            return m * decade;
    return 10.0 * decade;
}

// The decades first, then 2 and 5, then 4, 6 and 8, and last 3, 7 and 9: each rank after
// the decades spreads its labels about evenly between those before it.
int rankOf(int mantissa)
{
    switch (mantissa) {
    case 1:
        return 0;
    case 2:
    case 5:
        return 1;
    case 4:
    case 6:
    case 8:
        return 2;
    default:
        return 3;
    }
}

std::vector<Tick> logTicks(double low, double high)
{
    std::vector<Tick> ticks;
    for (int e = int(std::floor(std::log10(low))); e <= int(std::ceil(std::log10(high))); ++e) {
        for (int m = 1; m <= 9; ++m) {
            const double value = m * std::pow(10.0, e);
            if (value < low * (1 - kTickReach) || value > high * (1 + kTickReach))
                continue;
            ticks.push_back({ value, m, e, rankOf(m) });
        }
    }
    return ticks;
}

// RT: from just below the stall to a few times the design's RT, with every mark inside.
void placeRtAxis(ChartLayout &layout, const ChartData &data)
{
    const double stall = chartStallOhm(data);
    layout.rtMinOhm
        = kBelowStall * (data.stallSpread ? std::min(stall, data.stallSpread->lowOhm) : stall);
    double rtMax = std::max(kBeyondDesign * data.rtOhm, kMinimumSpanOverStall * stall);
    for (const ChartPair &pair : data.standardPairs)
        rtMax = std::max(rtMax, kHeadroom * pair.rtOhm);
    if (data.worstCase)
        rtMax = std::max(rtMax, kHeadroom * data.worstCase->rtMaxOhm);
    layout.rtMaxOhm = rtMax;
}

// Frequency: every mark, each curve's right end and its peak up to the family's maximum, and
// the maximum itself. Above the maximum no design runs, so the curves of the small
// capacitors leave the panel at its top rather than stretch it.
void placeFrequencyAxis(ChartLayout &layout, const ChartData &data)
{
    double high = data.frequencyHz;
    double low = data.frequencyHz;
    for (const ChartPair &pair : data.standardPairs) {
        high = std::max(high, pair.frequencyHz);
        low = std::min(low, pair.frequencyHz);
    }
    if (data.worstCase) {
        high = std::max(high, data.worstCase->frequencyMaxHz);
        low = std::min(low, data.worstCase->frequencyMinHz);
    }
    const double familyMaximumHz = chartMaxFrequencyHz(data);
    std::vector<double> curves = layout.ctStepsFarad;
    curves.push_back(data.ctFarad);
    if (!data.standardPairs.empty())
        curves.push_back(selectedPair(data).ctFarad);
    const std::vector<double> samples = rtSamples(frequencyPlane(layout));
    double peaks = 0.0;
    for (double ct : curves) {
        for (double rt : samples) {
            const double f = frequencyOf(data, rt, ct);
            if (std::isfinite(f))
                peaks = std::max(peaks, std::min(f, familyMaximumHz));
        }
        const double end = frequencyOf(data, layout.rtMaxOhm, ct);
        if (std::isfinite(end))
            low = std::min(low, end);
    }
    high = std::max(high, peaks);
    // The family's maximum, unless it lies so far above that the curves would shrink to a
    // sliver at the bottom.
    if (familyMaximumHz <= kFamilyMaximumReach * high)
        high = std::max(high, familyMaximumHz);
    layout.frequencyMaxHz = niceAbove(kHeadroom * high);
    layout.frequencyMinHz = niceBelow(low / kHeadroom);
}

// The panels' rows: their usual heights, less what the notes below them need.
void placeRows(ChartLayout &layout, const ChartData &data, double left, double right)
{
    const double footnote = footnoteHeight();
    const double usual = kDutyBottom - kFrequencyTop - kPanelGap;
    double bottom = kDutyBottom;
    if (!data.notes.empty()) {
        const double lowest = kFrequencyTop + kPanelGap + (1.0 - kPanelsShrinkAtMost) * usual;
        const double room = kNotesBottom - lowest - kBelowDutyPanel - footnote - kNotesGap;
        const NoteBlock block = noteBlock(data.notes, right - left, room);
        const double notesTop = kNotesBottom - block.height;
        bottom = std::min(bottom, notesTop - kNotesGap - footnote - kBelowDutyPanel);
        layout.notesArea = QRectF(QPointF(left, notesTop), QPointF(right, kNotesBottom));
    }
    // Both panels keep their share of the height.
    const double frequencyBottom = kFrequencyTop
        + (kFrequencyBottom - kFrequencyTop) * (bottom - kFrequencyTop - kPanelGap) / usual;
    layout.frequencyPanel = QRectF(QPointF(left, kFrequencyTop), QPointF(right, frequencyBottom));
    layout.dutyPanel = QRectF(QPointF(left, frequencyBottom + kPanelGap), QPointF(right, bottom));
}

} // namespace

bool sameValue(double value, double reference)
{
    constexpr double kSame = 1e-6;
    return std::abs(value - reference) <= kSame * reference;
}

std::vector<CtStep> ctSteps(double ctFarad)
{
    const int decade = int(std::floor(std::log10(ctFarad)));
    std::vector<CtStep> below;
    std::vector<CtStep> above;
    std::vector<CtStep> steps;
    for (int e = decade - 3; e <= decade + 2; ++e) {
        for (int tenths : kCtStepTenths) {
            const CtStep step { tenths * std::pow(10.0, e - 1), tenths, e - 1, false };
            if (sameValue(step.farad, ctFarad))
                steps.push_back({ step.farad, step.tenths, step.exponent, true });
            else
                (step.farad < ctFarad ? below : above).push_back(step);
        }
    }
    const auto nearBelow = below.end()
        - std::min<std::ptrdiff_t>(kStepsEachSide, static_cast<std::ptrdiff_t>(below.size()));
    steps.insert(steps.end(), nearBelow, below.end());
    steps.insert(steps.end(), above.begin(),
        above.begin()
            + std::min<std::ptrdiff_t>(kStepsEachSide, static_cast<std::ptrdiff_t>(above.size())));
    std::sort(steps.begin(), steps.end(),
        [](const CtStep &a, const CtStep &b) { return a.farad < b.farad; });
    return steps;
}

std::vector<Tick> rtTicks(const ChartLayout &layout)
{
    return logTicks(layout.rtMinOhm, layout.rtMaxOhm);
}

std::vector<Tick> frequencyTicks(const ChartLayout &layout)
{
    return logTicks(layout.frequencyMinHz, layout.frequencyMaxHz);
}

std::vector<Tick> oscillatorTicks(const ChartLayout &layout)
{
    return logTicks(2.0 * layout.frequencyMinHz, 2.0 * layout.frequencyMaxHz);
}

std::vector<int> dutyTicks(const ChartLayout &layout)
{
    // Steps of 5 or 10 % (for 3844/45 and 3842/43), wider where the panel gives up height
    // to the notes.
    constexpr double kSpacing = 17.0; // pixels: a label and a little room
    const double pixelsPerPercent = layout.dutyPanel.height() / layout.dutyMaxPercent;
    int step = layout.dutyMaxPercent > 60 ? 10 : 5;
    for (int wider : { 10, 20, 25, 50 })
        if (step * pixelsPerPercent < kSpacing && wider > step)
            step = wider;
    std::vector<int> ticks;
    for (int d = 0; d <= int(layout.dutyMaxPercent); d += step)
        ticks.push_back(d);
    return ticks;
}

std::vector<Tick> labelledTicks(const std::vector<Tick> &ticks,
    const std::function<double(const Tick &)> &position,
    const std::function<double(const Tick &)> &extent)
{
    constexpr double kGap = 14.0;
    std::vector<Tick> placed;
    for (int rank = 0; rank <= 3; ++rank) {
        bool all = true;
        std::vector<Tick> more;
        for (const Tick &tick : ticks) {
            if (tick.rank != rank)
                continue;
            const double p = position(tick);
            const double half = extent(tick) / 2 + kGap / 2;
            const bool clear = std::all_of(placed.begin(), placed.end(), [&](const Tick &other) {
                return std::abs(position(other) - p) >= half + extent(other) / 2 + kGap / 2;
            });
            if (clear)
                more.push_back(tick);
            else
                all = false;
        }
        // Beyond the decades a rank is labelled whole or not at all, so that the labels stay
        // evenly spread.
        if (!all && rank > 0)
            break;
        placed.insert(placed.end(), more.begin(), more.end());
    }
    return placed;
}

double ChartLayout::x(double rtOhm) const
{
    return frequencyPlane(*this).x(rtOhm);
}

double ChartLayout::yFrequency(double frequencyHz) const
{
    return frequencyPlane(*this).y(frequencyHz);
}

double ChartLayout::yDuty(double dutyPercent) const
{
    return dutyPlane(*this).y(dutyPercent);
}

ChartLayout chartLayout(const ChartData &data)
{
    const bool oscillatorAxis = data.family == Family::UC3844;
    const bool detail = !data.standardPairs.empty() || data.worstCase;
    const double detailRight = kChartWidth - kDetailRightMargin;
    const double detailLeft = detailRight - kDetailWidth;
    const double edge = detail ? detailLeft : double(kChartWidth);
    const double right = edge
        - (oscillatorAxis ? (detail ? kDetailGapWithOscillatorAxis : kRightMarginWithOscillatorAxis)
                          : kRightMargin);
    ChartLayout layout;
    placeRows(layout, data, kLeft, kChartWidth - kRightMargin);
    layout.frequencyPanel.setRight(right);
    layout.dutyPanel.setRight(right);
    layout.dutyMaxPercent = familyTraits(data.family).maxDutyPercent;
    placeRtAxis(layout, data);
    for (const CtStep &step : ctSteps(data.ctFarad))
        layout.ctStepsFarad.push_back(step.farad);
    placeFrequencyAxis(layout, data);
    if (detail) {
        ChartDetail zoom;
        zoom.frequencyPanel = QRectF(QPointF(detailLeft, kFrequencyTop + kDetailCaption),
            QPointF(detailRight, layout.frequencyPanel.bottom()));
        zoom.dutyPanel = QRectF(QPointF(detailLeft, layout.dutyPanel.top()),
            QPointF(detailRight, layout.dutyPanel.bottom()));
        placeDetail(zoom, layout, data);
        layout.detail = zoom;
    }
    return layout;
}

} // namespace tamberlo::plot
