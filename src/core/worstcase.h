// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/chip.h"
#include "core/family.h"

namespace tamberlo {

// Built parts and how far each may stray: RT and CT anywhere within their tolerance
// (fractions: 0.05 for ±5 %), the chip's discharge current anywhere from its lowest to its
// highest value, and its thresholds' swing VH − VL about the basis's centre anywhere from its
// lowest to its highest (both thresholds move by half the swing's change), the reference at
// the basis's. All positive and finite, tolerances below 1, swings above kMinSwingV and below
// kMaxSwingV.
struct ToleranceBox {
    Family family;
    double rtOhm;
    double ctFarad;
    double rtTolerance;
    double ctTolerance;
    double dischargeCurrentMinA;
    double dischargeCurrentMaxA;
    double swingMinV = kChipSwingV;
    double swingMaxV = kChipSwingV;
    ThresholdBasis basis = {};
};

// The lowest and highest frequency and duty cycle over every point of the box, or the point
// that stops the oscillator. With the swing s about the centre, c = VREF less the thresholds'
// centre and x = k·RT, a cycle lasts RT·CT·(2·atanh(s/(2c)) + 2·atanh(s/(2(x − c)))): both terms
// rise with s, and the second falls with x. So the frequency falls with CT and with s and rises
// with k; and at fixed CT, k and s it rises to one peak in RT and falls again. The lowest frequency
// lies at the largest CT and swing, the lowest current, and one end of RT's band; the highest at
// the smallest CT and swing, the highest current, and the RT nearest the peak.
// The duty cycle depends on x and s alone: the discharge over the charge lasts
// atanh(s/(2(x − c)))/atanh(s/(2c)), which falls with x, and in s rises where x < 2c and
// falls where x > 2c (t·atanh'(t)/atanh(t) rises with t, so the ratio of two atanh of
// proportional arguments moves with s the way the ratio of those arguments' scales says).
// So the duty's extremes lie at the lowest or highest x and at one end of the swing's span.
struct WorstCase {
    bool oscillates; // at every point of the box
    double frequencyHzMin;
    double frequencyHzMax;
    double dutyPercentMin;
    double dutyPercentMax;
    // Where it does not: the lowest RT at the lowest current and the widest swing, the first
    // corner to stall.
    double stalledRtOhm;
    double stalledCurrentA;
    double stalledSwingV = kChipSwingV;
};
WorstCase worstCase(const ToleranceBox &box) noexcept;

// The chip at the corner that stalls first: the lowest current and the widest swing.
ChipModel stallCorner(const ToleranceBox &box) noexcept;

// How far the lowest RT of the box lies above the stall resistance of the box's first corner
// to stall (stallCorner()), in percent of that resistance: at or below 0 a corner stalls.
double cornerStallMarginPercent(const ToleranceBox &box) noexcept;

// How far RT lies above the stall resistance 3.8 V / k, in percent of that resistance.
double stallMarginPercent(double rtOhm, double dischargeCurrentA) noexcept;

// The stall margin, taken at nominalCurrentA, above which every RT within rtTolerance still
// oscillates at the lowest current: 0 without tolerance or spread.
double requiredStallMarginPercent(
    double rtTolerance, double dischargeCurrentMinA, double nominalCurrentA) noexcept;

} // namespace tamberlo
