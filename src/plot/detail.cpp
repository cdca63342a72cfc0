// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/detail.h"

#include "plot/layout.h"
#include "plot/plane.h"

#include <algorithm>
#include <cmath>

namespace tamberlo::plot {

namespace {

// Room left between what the detail shows and its frame, in pixels: a mark at the edge of
// the range stays whole inside.
constexpr double kMarkRoom = 20.0;
// The narrowest ranges, relative to the design's own figures (the duty cycle's in percentage
// points): a design without tolerances still gets a readable neighbourhood.
constexpr double kNarrowestRt = 0.02;
constexpr double kNarrowestFrequency = 0.04;
constexpr double kNarrowestDutyPoints = 0.1;
// Labels of a linear axis keep this far apart, in pixels.
constexpr double kLabelGap = 14.0;

struct Span {
    double low;
    double high;

    void add(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

struct Hull {
    Span rt;
    Span frequency;
    Span duty;

    void add(const ChartPair &point)
    {
        rt.add(point.rtOhm);
        frequency.add(point.frequencyHz);
        duty.add(point.dutyPercent);
    }
};

// The span widened to at least a width about its middle, then by the room for the marks.
Span padded(Span span, double narrowest, double pixels)
{
    if (span.high - span.low < narrowest) {
        const double middle = (span.low + span.high) / 2;
        span = { middle - narrowest / 2, middle + narrowest / 2 };
    }
    const double room = (span.high - span.low) * kMarkRoom / (pixels - 2 * kMarkRoom);
    return { span.low - room, span.high + room };
}

// The widths of the hull, or the narrowest ones where it is narrower.
struct Widths {
    double rt;
    double frequency;
};

Widths widths(const Hull &hull, const ChartPair &design)
{
    return { std::max(hull.rt.high - hull.rt.low, kNarrowestRt * design.rtOhm),
        std::max(
            hull.frequency.high - hull.frequency.low, kNarrowestFrequency * design.frequencyHz) };
}

} // namespace

void placeDetail(ChartDetail &detail, const ChartLayout &layout, const ChartData &data)
{
    const ChartPair design { data.rtOhm, data.ctFarad, data.frequencyHz, data.dutyPercent };
    Hull hull { { design.rtOhm, design.rtOhm }, { design.frequencyHz, design.frequencyHz },
        { design.dutyPercent, design.dutyPercent } };
    if (!data.standardPairs.empty())
        hull.add(selectedPair(data));
    if (data.worstCase) {
        const WorstCaseBox &box = *data.worstCase;
        hull.add({ box.rtMinOhm, 0.0, box.frequencyMinHz, box.dutyMinPercent });
        hull.add({ box.rtMaxOhm, 0.0, box.frequencyMaxHz, box.dutyMaxPercent });
    }
    // The pairs that keep the box, the design and the best pair large.
    const Widths core = widths(hull, design);
    for (std::size_t i = 0; i < data.standardPairs.size(); ++i) {
        if (&data.standardPairs[i] == &selectedPair(data))
            continue;
        Hull wider = hull;
        wider.add(data.standardPairs[i]);
        const Widths grown = widths(wider, design);
        if (grown.rt <= kDetailWidensAtMost * core.rt
            && grown.frequency <= kDetailWidensAtMost * core.frequency)
            hull = wider;
    }
    const Span rt = padded(hull.rt, kNarrowestRt * design.rtOhm, detail.frequencyPanel.width());
    const Span frequency = padded(
        hull.frequency, kNarrowestFrequency * design.frequencyHz, detail.frequencyPanel.height());
    const Span duty = padded(hull.duty, kNarrowestDutyPoints, detail.dutyPanel.height());
    detail.rtLowOhm = std::max(rt.low, 0.5 * hull.rt.low);
    detail.rtHighOhm = rt.high;
    detail.frequencyLowHz = std::max(frequency.low, 0.5 * hull.frequency.low);
    detail.frequencyHighHz = frequency.high;
    detail.dutyLowPercent = std::max(duty.low, 0.0);
    detail.dutyHighPercent = std::min(duty.high, layout.dutyMaxPercent);
}

std::vector<LinearTick> linearTicks(
    double low, double high, double pixels, const std::function<double(const LinearTick &)> &extent)
{
    const double span = high - low;
    if (!(span > 0.0) || !std::isfinite(span) || !(pixels > 0.0))
        return {};
    // From a step of about a tenth of the span upwards, the first whose labels keep clear.
    int exponent = int(std::floor(std::log10(span))) - 2;
    for (int attempt = 0; attempt < 12; ++attempt, ++exponent) {
        for (int multiple : { 1, 2, 5 }) {
            const double step = multiple * std::pow(10.0, exponent);
            // At most ten steps, and multiples that a long long holds.
            if (span / step > 10.0 || !(std::abs(low / step) < 1e15))
                continue;
            std::vector<LinearTick> ticks;
            for (auto k = static_cast<long long>(std::ceil(low / step - kTickReach));
                 double(k) * step <= high * (1 + kTickReach); ++k)
                ticks.push_back({ double(k) * step, k * multiple, exponent });
            const double spacing = pixels * step / span;
            const bool clear = std::all_of(ticks.begin(), ticks.end(),
                [&](const LinearTick &tick) { return extent(tick) + kLabelGap <= spacing; });
            if (clear)
                return ticks;
        }
    }
    return {};
}

double ChartDetail::x(double rtOhm) const
{
    return frequencyPlane(*this).x(rtOhm);
}

double ChartDetail::yFrequency(double frequencyHz) const
{
    return frequencyPlane(*this).y(frequencyHz);
}

double ChartDetail::yDuty(double dutyPercent) const
{
    return dutyPlane(*this).y(dutyPercent);
}

} // namespace tamberlo::plot
