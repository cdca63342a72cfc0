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

} // namespace tamberlo
