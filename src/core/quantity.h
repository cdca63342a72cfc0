// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamberlo {

enum class Unit { Hertz, Percent, Ohm, Farad };

// The unit's symbol as printed: "Hz", "%", "Ω", "F".
const char *unitSymbol(Unit unit) noexcept;

// Reads a number in the C locale ('.' for the decimal point, an optional exponent), then an
// optional SI prefix (p n u µ m k K M G; none for percent) and the optional unit: Hz, %,
// Ω or ohm, F. Spaces may stand around the parts. Yields the value in the base unit, or
// nothing where the text is not such a number or is not finite.
std::optional<double> parseQuantity(std::string_view text, Unit unit);

// Four significant digits in engineering notation with an SI prefix: "722.9 Ω",
// "12.66 nF", "99.37 kHz"; percent takes no prefix: "95.59 %". Independent of the locale.
std::string formatEngineering(double value, Unit unit);

} // namespace tamberlo
