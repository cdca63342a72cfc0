// SPDX-License-Identifier: GPL-3.0-or-later
// What a measurement on the bench says of the chip: the parameters of the chip model
// (core/chip.h) that the measured frequency, and with it the measured duty cycle, determine
// at known RT and CT. A frequency alone shows one number: the thresholds' swing about their
// centre, with the current held at its nominal value (the swing takes in whatever else
// scales the cycle: CT's tolerance, RT's, the board's stray capacitance). The duty cycle
// splits the cycle into its charge and its discharge, and so shows the swing from the charge
// and the discharge current from the discharge. A redesign with the fitted parameters then
// gives the frequency asked for on the same chip.
#pragma once

#include "core/chip.h"
#include "core/family.h"

#include <optional>
#include <variant>

namespace tamberlo {

// What was measured on a board whose RT and CT are known: the output's switching frequency
// and, where it was measured, its maximum duty cycle (percent). Both above zero.
struct Measurement {
    double frequencyHz;
    std::optional<double> dutyPercent;
};

struct Calibration {
    // The swing VH − VL about kThresholdCentreV with which the model runs as measured.
    double swingV;
    // How well the measurement determines it: the swing's change, in percent, for a 1 %
    // error of the measured frequency.
    double swingPercentPerFrequencyPercent;
    // The discharge current the swing is fitted with: fitted from the duty cycle where one
    // was measured, the nominal current given otherwise.
    double dischargeCurrentA;
    bool currentFitted;
    // Where fitted: the current's change, in percent, for a 0.1-point error of the measured
    // duty cycle (large where RT is large: there the current has little leverage on the
    // cycle). NaN otherwise.
    double currentPercentPerTenthDutyPoint;
};

enum class CalibrationFault {
    // The measured frequency is so low that only a swing at or beyond kMaxSwingV (or one at
    // which the discharge never ends) gives it. limit: the lowest frequency a swing gives,
    // the output's, Hz.
    SlowerThanAnySwing,
    // The measured duty cycle is at or above the family's maximum, which leaves no time for
    // the discharge. limit: the family's maximum duty cycle, percent.
    NoDischargeTime,
    // The measured frequency is so high (with a measured duty cycle: the charge so short)
    // that only a swing at or below kMinSwingV gives it. limit: the highest frequency a
    // swing above it gives (with the measured duty cycle where one is), the output's, Hz.
    FasterThanAnySwing,
};

struct CalibrationFailure {
    CalibrationFault fault;
    double limit;
};

// The chip parameters that make the model of the fitted parts give the measurement, or why
// none can. RT, CT and the nominal current positive and finite.
// The swing is fitted about the basis's centre and below its widest swing.
std::variant<Calibration, CalibrationFailure> calibrate(Family family, double rtOhm, double ctFarad,
    const Measurement &measured, double nominalCurrentA, const ThresholdBasis &basis = {}) noexcept;

} // namespace tamberlo
