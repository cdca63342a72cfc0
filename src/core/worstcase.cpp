// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worstcase.h"

#include "core/timing.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamberlo {

namespace {

// The highest value of a function that rises to one peak and falls again (or only rises, or
// only falls) on [low, high], by golden-section search. Every value looked at counts, so
// the answer is never below an end; near the flat top rounding can only pick a neighbour of
// the peak, whose value is the peak's to the last bits.
template <typename Function> double peakValue(Function &&value, double low, double high)
{
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    double best = std::max(value(low), value(high));
    double a = low;
    double b = high;
    double x1 = b - ratio * (b - a);
    double x2 = a + ratio * (b - a);
    double f1 = value(x1);
    double f2 = value(x2);
    for (int step = 0; step < 200 && x1 < x2; ++step) {
        best = std::max({ best, f1, f2 });
        if (f1 < f2) {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + ratio * (b - a);
            f2 = value(x2);
        } else {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - ratio * (b - a);
            f1 = value(x1);
        }
    }
    return std::max({ best, f1, f2 });
}

} // namespace

ChipModel stallCorner(const ToleranceBox &box) noexcept
{
    return chipModel(box.family, box.dischargeCurrentMinA, box.swingMaxV, box.basis);
}

double cornerStallMarginPercent(const ToleranceBox &box) noexcept
{
    const double stallOhm = stallResistanceOhm(stallCorner(box));
    return 100.0 * (box.rtOhm * (1.0 - box.rtTolerance) - stallOhm) / stallOhm;
}

WorstCase worstCase(const ToleranceBox &box) noexcept
{
    const double rtLow = box.rtOhm * (1.0 - box.rtTolerance);
    const double rtHigh = box.rtOhm * (1.0 + box.rtTolerance);
    const double ctLow = box.ctFarad * (1.0 - box.ctTolerance);
    const double ctHigh = box.ctFarad * (1.0 + box.ctTolerance);
    const auto chip = [&box](double currentA, double swingV) {
        return chipModel(box.family, currentA, swingV, box.basis);
    };
    const ChipModel slowest = chip(box.dischargeCurrentMinA, box.swingMaxV);
    const ChipModel fastest = chip(box.dischargeCurrentMaxA, box.swingMinV);

    WorstCase result {};
    // k·RT is lowest and VREF − VL highest there: if any point stalls, this one does.
    if (!(rtLow > stallResistanceOhm(slowest))) {
        result.stalledRtOhm = rtLow;
        result.stalledCurrentA = box.dischargeCurrentMinA;
        result.stalledSwingV = box.swingMaxV;
        return result;
    }
    const auto duty = [](double rtOhm, const ChipModel &at) {
        return dutyPercentOf(rtOhm, at);
    };
    const auto frequency = [](double rtOhm, double ctFarad, const ChipModel &at) {
        return operatingPoint(rtOhm, ctFarad, at).frequencyHz;
    };
    result.oscillates = true;
    const double dutyLowest = std::min(duty(rtLow, chip(box.dischargeCurrentMinA, box.swingMinV)),
        duty(rtLow, chip(box.dischargeCurrentMinA, box.swingMaxV)));
    const double dutyHighest = std::max(duty(rtHigh, chip(box.dischargeCurrentMaxA, box.swingMinV)),
        duty(rtHigh, chip(box.dischargeCurrentMaxA, box.swingMaxV)));
    result.frequencyHzMin
        = std::min(frequency(rtLow, ctHigh, slowest), frequency(rtHigh, ctHigh, slowest));
    result.frequencyHzMax
        = peakValue([&](double rtOhm) { return frequency(rtOhm, ctLow, fastest); }, rtLow, rtHigh);
    // In a box narrower than the model's rounding (a tolerance of a few 1e-15, say) the
    // extremes, evaluated at different points, can come out a few ulps the wrong way round.
    // Both still bound the box: keep the range ordered.
    result.dutyPercentMin = std::min(dutyLowest, dutyHighest);
    result.dutyPercentMax = std::max(dutyLowest, dutyHighest);
    if (result.frequencyHzMin > result.frequencyHzMax)
        std::swap(result.frequencyHzMin, result.frequencyHzMax);
    return result;
}

double stallMarginPercent(double rtOhm, double dischargeCurrentA) noexcept
{
    const double stallOhm = stallResistanceOhm(dischargeCurrentA);
    return 100.0 * (rtOhm - stallOhm) / stallOhm;
}

double requiredStallMarginPercent(
    double rtTolerance, double dischargeCurrentMinA, double nominalCurrentA) noexcept
{
    return stallMarginPercent(
        stallResistanceOhm(dischargeCurrentMinA) / (1.0 - rtTolerance), nominalCurrentA);
}

} // namespace tamberlo
