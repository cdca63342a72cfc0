// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamberlo {

enum class Unit { Hertz, Percent, Ohm, Farad, Ampere, Second };

// The unit's symbol as printed: "Hz", "%", "Ω", "F", "A", "s".
const char *unitSymbol(Unit unit) noexcept;

// Reads a quantity in the C locale, whatever the process locale is:
//   [+|-] number [prefix] [unit]    "100k", "+100 k Hz", "2.01k", "1e5", "3.3nF", "50 %"
//   digits marker digits [unit]     RKM: "4k7" (4.7k), "3n3", "2R2" (2.2, ohms only), "M47"
// The number has '.' for the decimal point and an optional exponent. Prefixes: p n u µ m k M G
// T (P N U K too; m is milli, M mega); none for percent. Unit symbols in any case: Hz, %, Ω or
// ohm(s), F, A, s. Spaces may stand between the parts; surrounding whitespace, CR and LF are
// ignored. The prefix is applied to the decimal number itself, so "2.01k" is exactly the
// double nearest 2010. Yields the value in the base unit, or nothing where the text is not such
// a quantity or its value overflows a double; a value too small for a double reads as zero.
std::optional<double> parseQuantity(std::string_view text, Unit unit);

// The most significant digits a double has: with them every double reads back exactly.
inline constexpr int kMaxSignificantDigits = 17;

// Four significant digits with the unit's prefixes, independent of the locale:
// "722.9 Ω", "4.700 kΩ", "12.66 nF", "4700 µF", "99.37 kHz", "95.59 %", "8.300 mA",
// "5.000 µs". Resistors take Ω, kΩ or MΩ; capacitors pF, nF or µF, and from one farad on
// (as rounded: 0.99995 F too) F, never mF; currents and times no prefix above one; percent
// none. No figure reads a million of a prefix ("1.000 F", not "1000000 µF"): values beyond
// the prefixes' reach get an exponent ("1.000e6 MΩ", "1.000e9 MΩ"), and without a prefix
// from ten million on ("1.000e7 %"). What is printed reads back through parseQuantity as the
// printed number.
// Never empty, for any double (also "nan", "inf").
std::string formatEngineering(double value, Unit unit);
// The same with `digits` significant digits (1 to kMaxSignificantDigits; others are taken as
// the nearest of these): "457.8313 Ω" with 7, "99.99965 %" with 7. The value is rounded once,
// to nearest; with kMaxSignificantDigits it reads back as the very same double.
std::string formatEngineering(double value, Unit unit, int digits);

// The number that formatEngineering(value, unit, digits) prints, as parseQuantity reads it.
double printedValue(double value, Unit unit, int digits);

// The fewest significant digits, `digits` at least, with which a value below `limit` prints
// as a number below it: a duty cycle of 99.99965 % prints as "99.99965 %" and not as
// "100.0 %". `digits` itself where the value is not below the limit or is no number.
int digitsBelow(double value, double limit, Unit unit, int digits);

} // namespace tamberlo
