// SPDX-License-Identifier: GPL-3.0-or-later
// How many significant digits the figures of a design print with: enough that the printed
// parts, fed back, give the printed frequency and duty cycle, and few enough to build.
#pragma once

#include "core/chip.h"
#include "core/family.h"

namespace tamberlo {

// The figures of a design print with at least kMinFigureDigits significant digits, and with
// as many more as it takes (see FigureDigits).
inline constexpr int kMinFigureDigits = 4;
// A part that needs more digits than this cannot be bought or trimmed to what it must be:
// its design lies too close to the stall to build.
inline constexpr int kMaxBuildableDigits = 7;

// How many significant digits (kMinFigureDigits at least) the parts and the duty cycle of a
// design print with. With them the printed RT and CT, fed back, give the printed frequency
// (four digits) and duty cycle to within one unit of their last digit; and the printed duty
// cycle stays below the family's maximum, which the duty cycle asked for must. Where a part
// needs more than kMaxBuildableDigits the design is too close to the stall to build; a part
// never needs more than kMaxSignificantDigits, with which it is its exact double.
struct FigureDigits {
    int rt = kMinFigureDigits;
    int ct = kMinFigureDigits;
    int duty = kMinFigureDigits;
};

// The significant digits that print the stall resistance to the place of RT's last digit,
// kMinFigureDigits at least, so that RT and the resistance it lies above can be told apart.
int stallDigits(double rtOhm, int rtDigits, double stallOhm) noexcept;

// Whether both parts print with at most kMaxBuildableDigits.
bool buildable(const FigureDigits &digits) noexcept;

// The digits for parts that make the oscillator run at the given frequency and duty cycle
// (the design's, or the parts' own), with the given discharge current. Parts that stall
// take kMaxSignificantDigits each.
FigureDigits figureDigits(Family family, double dischargeCurrentA, double rtOhm, double ctFarad,
    double frequencyHz, double dutyPercent);
// The same on any chip (core/chip.h).
FigureDigits figureDigits(
    const ChipModel &chip, double rtOhm, double ctFarad, double frequencyHz, double dutyPercent);

} // namespace tamberlo
