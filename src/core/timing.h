// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tamberlo {

// Timing parts of the UC384x oscillator, in the units the designer reads them in.
// Either value may be NaN or infinite where the inputs admit no real oscillator.
struct TimingParts {
    double rtKiloOhm;
    double ctNanoFarad;
};

// Input limits of a controller family.
struct ChipLimits {
    double maxFrequencyKHz;
    double maxDutyPercent;
};

// Chip index 0 is the UC3842/43 family; every other index is the UC3844/45 family,
// whose internal toggle flip-flop halves the output frequency and caps the duty at 50 %.
ChipLimits chipLimits(int chipIndex) noexcept;

// RT and CT for a switching frequency (kHz) and maximum duty cycle (%).
// Pure IEEE 754 double arithmetic, no input checks: a frequency of 0 yields NaN, a duty
// cycle at the family's maximum leaves no discharge time and yields an infinite RT.
// Negative zero inputs count as zero.
TimingParts computeTiming(double frequencyKHz, double dutyPercent, int chipIndex) noexcept;

// True where both parts are finite numbers, so that a real RT and CT exist.
bool isRealizable(const TimingParts &parts) noexcept;

// The oscillator's internal discharge current of a family, in amperes.
double dischargeCurrent(int chipIndex) noexcept;

// The largest RT (ohms) at which the discharge current cannot pull CT down, so that the
// oscillator stops: 3.8 V / k.
double stallResistanceOhm(int chipIndex) noexcept;

// What given parts make the oscillator do.
struct OperatingPoint {
    double frequencyHz;
    double dutyPercent;
};

// The inverse of computeTiming in closed form, for RT in ohms and CT in farads, both above
// zero. With tau = RT * CT the charge lasts tau * ln(3.8 / 2.2) and the discharge
// tau * ln((k * RT - 2.2) / (k * RT - 3.8)); a period is one of each for 3842/43 and twice
// that for 3844/45. Not finite where RT is at or below stallResistanceOhm().
OperatingPoint operatingPoint(double rtOhm, double ctFarad, int chipIndex) noexcept;

} // namespace tamberlo
