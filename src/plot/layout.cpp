// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/layout.h"

#include "core/timing.h"
#include "plot/curves.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamberlo::plot {

namespace {

// Geometry of the picture, in pixels.
constexpr double kLeft = 104.0;
constexpr double kRightMargin = 44.0;
constexpr double kRightMarginWithOscillatorAxis = 108.0;
constexpr double kFrequencyTop = 104.0;
constexpr double kFrequencyBottom = 544.0;
constexpr double kDutyTop = 584.0;
constexpr double kDutyBottom = 792.0;

// Where the axes start and end, relative to what they must show.
constexpr double kBelowStall = 0.9; // the RT axis starts just below the stall resistance
constexpr double kBeyondDesign = 4.0; // and ends a few times the design's RT
constexpr double kMinimumSpanOverStall = 5.0;
constexpr double kHeadroom = 1.15; // room above and below what the frequency axis shows
constexpr double kFamilyMaximumReach = 30.0;

constexpr std::array<int, 3> kCtStepTenths = { 10, 22, 47 }; // 1, 2.2, 4.7
constexpr int kStepsEachSide = 2;

// A tick at an axis' end counts as inside it, whatever the last bits of the end are.
constexpr double kTickReach = 1e-9;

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

std::vector<Tick> logTicks(double low, double high)
{
    std::vector<Tick> ticks;
    for (int e = int(std::floor(std::log10(low))); e <= int(std::ceil(std::log10(high))); ++e) {
        for (int m = 1; m <= 9; ++m) {
            const double value = m * std::pow(10.0, e);
            if (value < low * (1 - kTickReach) || value > high * (1 + kTickReach))
                continue;
            ticks.push_back({ value, m, e, m == 1 ? 0 : (m == 2 || m == 5) ? 1 : 2 });
        }
    }
    return ticks;
}

// RT: from just below the stall to a few times the design's RT, with every mark inside.
void placeRtAxis(ChartLayout &layout, const ChartData &data)
{
    const double stall = stallResistanceOhm(data.dischargeCurrentA);
    layout.rtMinOhm
        = kBelowStall * (data.stallSpread ? std::min(stall, data.stallSpread->lowOhm) : stall);
    double rtMax = std::max(kBeyondDesign * data.rtOhm, kMinimumSpanOverStall * stall);
    for (const ChartPair &pair : data.standardPairs)
        rtMax = std::max(rtMax, kHeadroom * pair.rtOhm);
    if (data.worstCase)
        rtMax = std::max(rtMax, kHeadroom * data.worstCase->rtMaxOhm);
    layout.rtMaxOhm = rtMax;
}

// Frequency: the family's maximum, every mark, and each curve's peak and right end.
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
    std::vector<double> curves = layout.ctStepsFarad;
    curves.push_back(data.ctFarad);
    if (!data.standardPairs.empty())
        curves.push_back(data.standardPairs.front().ctFarad);
    const std::vector<double> samples = rtSamples(layout);
    for (double ct : curves) {
        for (double rt : samples) {
            const double f = frequencyOf(data, rt, ct);
            if (std::isfinite(f))
                high = std::max(high, f);
        }
        const double end = frequencyOf(data, layout.rtMaxOhm, ct);
        if (std::isfinite(end))
            low = std::min(low, end);
    }
    // The family's maximum, unless it lies so far above that the curves would shrink to a
    // sliver at the bottom.
    const double familyMaximumHz = familyTraits(data.family).maxFrequencyHz;
    if (familyMaximumHz <= kFamilyMaximumReach * high)
        high = std::max(high, familyMaximumHz);
    layout.frequencyMaxHz = niceAbove(kHeadroom * high);
    layout.frequencyMinHz = niceBelow(low / kHeadroom);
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

std::vector<double> rtSamples(const ChartLayout &layout)
{
    const int columns = std::max(2, int(std::ceil(layout.frequencyPanel.width())));
    const double low = std::log10(layout.rtMinOhm);
    const double span = std::log10(layout.rtMaxOhm) - low;
    std::vector<double> samples(std::size_t(columns) + 1);
    for (int i = 0; i <= columns; ++i)
        samples[std::size_t(i)] = std::pow(10.0, low + span * i / columns);
    samples.back() = layout.rtMaxOhm;
    return samples;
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
    std::vector<int> ticks;
    const int step = layout.dutyMaxPercent > 60 ? 10 : 5;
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
    for (int rank = 0; rank <= 2; ++rank) {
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
    return frequencyPanel.left()
        + frequencyPanel.width() * std::log10(rtOhm / rtMinOhm) / std::log10(rtMaxOhm / rtMinOhm);
}

double ChartLayout::yFrequency(double frequencyHz) const
{
    return frequencyPanel.bottom()
        - frequencyPanel.height() * std::log10(frequencyHz / frequencyMinHz)
        / std::log10(frequencyMaxHz / frequencyMinHz);
}

double ChartLayout::yDuty(double dutyPercent) const
{
    return dutyPanel.bottom() - dutyPanel.height() * dutyPercent / dutyMaxPercent;
}

ChartLayout chartLayout(const ChartData &data)
{
    const double right = kChartWidth
        - (data.family == Family::UC3844 ? kRightMarginWithOscillatorAxis : kRightMargin);
    ChartLayout layout;
    layout.frequencyPanel = QRectF(QPointF(kLeft, kFrequencyTop), QPointF(right, kFrequencyBottom));
    layout.dutyPanel = QRectF(QPointF(kLeft, kDutyTop), QPointF(right, kDutyBottom));
    layout.dutyMaxPercent = familyTraits(data.family).maxDutyPercent;
    placeRtAxis(layout, data);
    for (const CtStep &step : ctSteps(data.ctFarad))
        layout.ctStepsFarad.push_back(step.farad);
    placeFrequencyAxis(layout, data);
    return layout;
}

} // namespace tamberlo::plot
