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

WorstCase worstCase(const ToleranceBox &box) noexcept
{
    const double rtLow = box.rtOhm * (1.0 - box.rtTolerance);
    const double rtHigh = box.rtOhm * (1.0 + box.rtTolerance);
    const double ctLow = box.ctFarad * (1.0 - box.ctTolerance);
    const double ctHigh = box.ctFarad * (1.0 + box.ctTolerance);
    const double kLow = box.dischargeCurrentMinA;
    const double kHigh = box.dischargeCurrentMaxA;

    WorstCase result {};
    // k·RT is lowest there: if any point stalls, this one does.
    if (!(rtLow > stallResistanceOhm(kLow))) {
        result.stalledRtOhm = rtLow;
        result.stalledCurrentA = kLow;
        return result;
    }
    const auto at = [&box](double rtOhm, double ctFarad, double currentA) {
        return operatingPoint(rtOhm, ctFarad, box.family, currentA);
    };
    result.oscillates = true;
    const double dutyAtLowest = at(rtLow, box.ctFarad, kLow).dutyPercent;
    const double dutyAtHighest = at(rtHigh, box.ctFarad, kHigh).dutyPercent;
    result.frequencyHzMin
        = std::min(at(rtLow, ctHigh, kLow).frequencyHz, at(rtHigh, ctHigh, kLow).frequencyHz);
    result.frequencyHzMax = peakValue(
        [&](double rtOhm) { return at(rtOhm, ctLow, kHigh).frequencyHz; }, rtLow, rtHigh);
    // In a box narrower than the model's rounding (a tolerance of a few 1e-15, say) the
    // extremes, evaluated at different points, can come out a few ulps the wrong way round.
    // Both still bound the box: keep the range ordered.
    result.dutyPercentMin = std::min(dutyAtLowest, dutyAtHighest);
    result.dutyPercentMax = std::max(dutyAtLowest, dutyAtHighest);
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
