// SPDX-License-Identifier: GPL-3.0-or-later
// The IEC 60063 preferred numbers worked out afresh, for the tests to check the program's
// series against: E6, E12 and E24 as the standard lists them (their historical values, 2.7
// to 4.7 and 8.2, follow no formula), E48, E96 and E192 from the formula the standard gives
// them by, 10^(i/n) rounded to three digits, with its one exception: 9.20 in E192, where the
// formula gives 9.19.
#pragma once

#include "core/eseries.h"

#include <array>
#include <vector>

namespace oracle {

inline constexpr std::array<int, 6> kE6 = { 10, 15, 22, 33, 47, 68 };
inline constexpr std::array<int, 12> kE12 = { 10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82 };
inline constexpr std::array<int, 24> kE24 = { 10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33,
    36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91 };

// The values of one decade as three-digit numbers, 100 up to below 1000, ascending.
std::vector<int> decadeMantissas(tamberlo::ESeries series);

// The same as numbers from 1.0 up to below 10: 1.0, 1.5, 2.2, ...
std::vector<double> decade(tamberlo::ESeries series);

} // namespace oracle
