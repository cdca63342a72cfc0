// SPDX-License-Identifier: GPL-3.0-or-later
// What a measurement on the bench says of the chip and the parts: the discharge current that
// makes the fitted RT and CT run at the measured frequency, and with a measured duty cycle as
// well, the CT that the charge time shows. A redesign with that current then gives the
// frequency asked for on the same chip.
#pragma once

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
    // The discharge current with which the model runs at the measured frequency: with the
    // fitted CT, or with the measured duty cycle with ctEffectiveFarad.
    double dischargeCurrentA;
    // With a measured duty cycle: the CT whose charge through the fitted RT takes as long as
    // the measured on time. It takes in whatever moves the charge: CT's tolerance, RT's, and
    // the board's stray capacitance.
    std::optional<double> ctEffectiveFarad;
};

enum class CalibrationFault {
    // The measured frequency is at or above the one at which the charge alone fills the
    // oscillator's cycle: no discharge current is fast enough. limit: that frequency (the
    // output's, Hz), chargeOnlyFrequencyHz().
    AboveChargeOnlyFrequency,
    // The measured duty cycle is at or above the family's maximum, which leaves no time for
    // the discharge. limit: the family's maximum duty cycle, percent.
    NoDischargeTime,
};

struct CalibrationFailure {
    CalibrationFault fault;
    double limit;
};

// The output frequency that RT and CT would give with a discharge taking no time, which the
// frequency of any discharge current stays below: 1 / (RT·CT·ln(3.8/2.2)), half that for
// 3844/45.
double chargeOnlyFrequencyHz(double rtOhm, double ctFarad, Family family) noexcept;

// The discharge current (and with a measured duty cycle the effective CT) that makes the model
// of the fitted parts give the measurement, or why no current can. RT and CT positive and
// finite. The current always lies above the stall current 3.8 V / RT.
std::variant<Calibration, CalibrationFailure> calibrate(
    Family family, double rtOhm, double ctFarad, const Measurement &measured) noexcept;

} // namespace tamberlo
