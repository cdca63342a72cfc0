// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/family.h"

namespace tamberlo {

// Built parts and how far each may stray: RT and CT anywhere within their tolerance
// (fractions: 0.05 for ±5 %), the chip's discharge current anywhere from its lowest to its
// highest value. All positive and finite, tolerances below 1.
struct ToleranceBox {
    Family family;
    double rtOhm;
    double ctFarad;
    double rtTolerance;
    double ctTolerance;
    double dischargeCurrentMinA;
    double dischargeCurrentMaxA;
};

// The lowest and highest frequency and duty cycle over every point of the box, or the point
// that stops the oscillator. The duty cycle rises with k·RT, and the frequency falls with CT
// and rises with k; so both duty extremes and the lowest frequency lie at corners. At fixed
// CT and k the frequency peaks where k·RT is about 6.13 V, so the highest frequency lies at
// the smallest CT and the highest current, at the RT within the band nearest that peak.
struct WorstCase {
    bool oscillates; // at every point of the box
    double frequencyHzMin;
    double frequencyHzMax;
    double dutyPercentMin;
    double dutyPercentMax;
    // Where it does not: the lowest RT at the lowest current, the first corner to stall.
    double stalledRtOhm;
    double stalledCurrentA;
};
WorstCase worstCase(const ToleranceBox &box) noexcept;

// How far RT lies above the stall resistance 3.8 V / k, in percent of that resistance.
double stallMarginPercent(double rtOhm, double dischargeCurrentA) noexcept;

// The stall margin, taken at nominalCurrentA, above which every RT within rtTolerance still
// oscillates at the lowest current: 0 without tolerance or spread.
double requiredStallMarginPercent(
    double rtTolerance, double dischargeCurrentMinA, double nominalCurrentA) noexcept;

} // namespace tamberlo
