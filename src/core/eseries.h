// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamberlo {

// The IEC 60063 preferred-number series.
enum class ESeries { E6, E12, E24, E48, E96, E192 };
inline constexpr std::array<ESeries, 6> kSeries { ESeries::E6, ESeries::E12, ESeries::E24,
    ESeries::E48, ESeries::E96, ESeries::E192 };

std::optional<ESeries> parseSeries(std::string_view name) noexcept;
const char *seriesName(ESeries series) noexcept;

// Every value of the series from 10^lowestExponent up to and including 10^highestExponent,
// ascending. Each is the double nearest its decimal value, as a parser reads it: 4.7 kΩ is
// exactly 4700 and 3.3 nF the double nearest 3.3e-9. Exponents from -20 to 20.
std::vector<double> seriesValues(ESeries series, int lowestExponent, int highestExponent);

// One line listing the series, for help and error texts: "E6, E12, E24, E48, E96 or E192".
std::string acceptedSeriesNames();

} // namespace tamberlo
