// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/chip.h"
#include "core/family.h"

namespace tamberlo {

// The voltage across RT swings between these two while CT runs between the oscillator's
// thresholds of 1.2 V and 2.8 V below the 5 V reference: it falls from the high one to the
// low one while CT charges, and RT stalls the oscillator at or below kRtVoltageHigh / k.
inline constexpr double kRtVoltageHigh = 3.8;
inline constexpr double kRtVoltageLow = 2.2;
// ln(3.8 / 2.2): the nominal charge lasts this many time constants RT·CT.
inline constexpr double kNominalChargeTimeConstants = 0.5465437063680699;

// Any CT serves to read what an RT does: the duty cycle does not depend on CT, and the
// frequency times CT is the same for every CT.
inline constexpr double kProbeCtFarad = 1e-9;

// Timing parts of the UC384x oscillator. Either value may be NaN or infinite where the
// inputs admit no real oscillator: the model checks no input.
struct TimingParts {
    double rtOhm;
    double ctFarad;
};

// RT and CT for an output (switching) frequency and a maximum duty cycle, with the family's
// nominal discharge current or a given one. Pure IEEE 754 double arithmetic, no input
// checks: a frequency of 0 yields NaN, a duty cycle at the family's maximum leaves no
// discharge time and yields an infinite RT. Negative zero inputs count as zero.
TimingParts computeTiming(double frequencyHz, double dutyPercent, Family family) noexcept;
TimingParts computeTiming(
    double frequencyHz, double dutyPercent, Family family, double dischargeCurrentA) noexcept;

// True where both parts are finite numbers, so that a real RT and CT exist.
bool isRealizable(const TimingParts &parts) noexcept;

// The largest RT (ohms) at which the discharge current cannot pull CT down, so that the
// oscillator stops: 3.8 V / k, for the family's nominal k or a given one.
double stallResistanceOhm(Family family) noexcept;
double stallResistanceOhm(double dischargeCurrentA) noexcept;

// What given parts make the oscillator do: NaN where it stalls.
struct OperatingPoint {
    double frequencyHz;
    double dutyPercent;
};

// The inverse of computeTiming in closed form, for RT in ohms and CT in farads, both above
// zero. With tau = RT * CT the charge lasts tau * ln(3.8 / 2.2) and the discharge
// tau * ln((k * RT - 2.2) / (k * RT - 3.8)); a period is one of each for 3842/43 and twice
// that for 3844/45. Not finite where RT is at or below stallResistanceOhm().
OperatingPoint operatingPoint(double rtOhm, double ctFarad, Family family) noexcept;
OperatingPoint operatingPoint(
    double rtOhm, double ctFarad, Family family, double dischargeCurrentA) noexcept;

// The maximum duty cycle that RT gives, in percent, with a given discharge current: it
// depends on RT alone, whatever CT is. NaN where RT is at or below stallResistanceOhm().
double dutyPercentOf(double rtOhm, Family family, double dischargeCurrentA) noexcept;

// The oscillator's own frequency: equal to the output frequency for 3842/43, twice it for
// 3844/45 (what the datasheets' figures and test point give).
double oscillatorFrequencyHz(double outputFrequencyHz, Family family) noexcept;

// The times of one cycle, in seconds, as operatingPoint() takes them: NaN where the parts
// stall.
struct OscillatorTimes {
    double chargeSeconds; // CT charging: the output is on
    double dischargeSeconds; // CT discharging: the oscillator is dead
    // The output off in each of its periods: the discharge for 3842/43; for 3844/45, whose
    // output is on for one charge in two cycles, one charge and two discharges.
    double outputOffSeconds;
};
OscillatorTimes oscillatorTimes(
    double rtOhm, double ctFarad, Family family, double dischargeCurrentA) noexcept;

// The same for any chip (core/chip.h): its reference, thresholds, current and whether its
// output halves. With 1.2 V / 2.8 V / 5 V these give the figures of the family-and-current
// functions above to the last bit.
TimingParts computeTiming(double frequencyHz, double dutyPercent, const ChipModel &chip) noexcept;
OperatingPoint operatingPoint(double rtOhm, double ctFarad, const ChipModel &chip) noexcept;
OscillatorTimes oscillatorTimes(double rtOhm, double ctFarad, const ChipModel &chip) noexcept;
double dutyPercentOf(double rtOhm, const ChipModel &chip) noexcept;

} // namespace tamberlo
