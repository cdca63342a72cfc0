// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/quantity.h"

#include "core/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tamberlo {

namespace {

struct Prefix {
    std::string_view symbol;
    int exponent;
};

// UTF-8: µ is the micro sign U+00B5, μ the Greek small mu U+03BC. The capitals stand for the
// same prefixes as on parts lists ("3300P", "10K"), except M, which is mega beside m, milli.
constexpr std::array<Prefix, 14> kPrefixes = { {
    { "p", -12 },
    { "P", -12 },
    { "n", -9 },
    { "N", -9 },
    { "u", -6 },
    { "U", -6 },
    { "\xC2\xB5", -6 },
    { "\xCE\xBC", -6 },
    { "m", -3 },
    { "k", 3 },
    { "K", 3 },
    { "M", 6 },
    { "G", 9 },
    { "T", 12 },
} };

// RKM notation writes R for the decimal point of a resistance without a prefix: 2R2, R47.
constexpr std::string_view kOhmMarker = "R";

// Removes a case-insensitive ASCII or exact UTF-8 suffix.
bool removeSuffix(std::string_view &text, std::string_view suffix) noexcept
{
    if (text.size() < suffix.size())
        return false;
    if (!ascii::equalIgnoringCase(text.substr(text.size() - suffix.size()), suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// Symbols of each unit, longest first where one ends another.
bool removeUnitSymbol(std::string_view &text, Unit unit) noexcept
{
    switch (unit) {
    case Unit::Hertz:
        return removeSuffix(text, "hz");
    case Unit::Percent:
        return removeSuffix(text, "%");
    case Unit::Ohm:
        // Greek capital omega U+03A9 and the ohm sign U+2126.
        return removeSuffix(text, "ohms") || removeSuffix(text, "ohm")
            || removeSuffix(text, "\xCE\xA9") || removeSuffix(text, "\xE2\x84\xA6");
    case Unit::Farad:
        return removeSuffix(text, "f");
    case Unit::Ampere:
        return removeSuffix(text, "a");
    case Unit::Second:
        return removeSuffix(text, "s");
    }
    return false;
}

// SPICE's mega, in any case ("1Meg", "2.2MEG"), as its netlists write it.
constexpr std::string_view kSpiceMega = "meg";

// A prefix that ends the text, removed; case-sensitive, since m and M differ, but for SPICE's
// "meg".
std::optional<int> removePrefix(std::string_view &text) noexcept
{
    if (removeSuffix(text, kSpiceMega))
        return 6;
    for (const Prefix &p : kPrefixes) {
        if (text.size() >= p.symbol.size()
            && text.substr(text.size() - p.symbol.size()) == p.symbol) {
            text.remove_suffix(p.symbol.size());
            return p.exponent;
        }
    }
    return std::nullopt;
}

// A decimal number taken apart: the sign, the digits around the point, the exponent.
struct Decimal {
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
    long exponent = 0;
};

std::string_view takeDigits(std::string_view &text) noexcept
{
    std::size_t n = 0;
    while (n < text.size() && ascii::isDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

bool takeSign(std::string_view &text) noexcept
{
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return negative;
}

// [+|-] digits [. digits] [e [+|-] digits], at least one digit before the exponent.
std::optional<Decimal> readDecimal(std::string_view text) noexcept
{
    Decimal d;
    d.negative = takeSign(text);
    d.integer = takeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        d.fraction = takeDigits(text);
    }
    if (d.integer.empty() && d.fraction.empty())
        return std::nullopt;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        const bool negative = takeSign(text);
        const std::string_view digits = takeDigits(text);
        if (digits.empty())
            return std::nullopt;
        // Far beyond any double either way; capped so that adding a prefix cannot overflow.
        for (char c : digits)
            d.exponent = std::min(d.exponent * 10 + (c - '0'), 1000000L);
        if (negative)
            d.exponent = -d.exponent;
    }
    if (!text.empty())
        return std::nullopt;
    return d;
}

// RKM: [+|-] digits marker digits, the marker standing for the decimal point and the prefix.
std::optional<Decimal> readRkm(std::string_view text, Unit unit, int &prefixExponent) noexcept
{
    Decimal d;
    d.negative = takeSign(text);
    d.integer = takeDigits(text);
    if (unit == Unit::Ohm && text.substr(0, kOhmMarker.size()) == kOhmMarker) {
        prefixExponent = 0;
        text.remove_prefix(kOhmMarker.size());
    } else {
        const auto p = std::find_if(kPrefixes.begin(), kPrefixes.end(), [&](const Prefix &prefix) {
            return text.substr(0, prefix.symbol.size()) == prefix.symbol;
        });
        if (p == kPrefixes.end())
            return std::nullopt;
        prefixExponent = p->exponent;
        text.remove_prefix(p->symbol.size());
    }
    d.fraction = takeDigits(text);
    if (!text.empty() || (d.integer.empty() && d.fraction.empty()))
        return std::nullopt;
    return d;
}

// The decimal number times 10^prefixExponent, rounded once to the nearest double.
std::optional<double> toDouble(const Decimal &d, int prefixExponent)
{
    std::string digits;
    digits.reserve(d.integer.size() + d.fraction.size() + 16);
    digits.append(d.integer.empty() ? std::string_view("0") : d.integer);
    if (!d.fraction.empty()) {
        digits += '.';
        digits.append(d.fraction);
    }
    const long exponent = d.exponent + prefixExponent;
    digits += 'e';
    digits += std::to_string(exponent);

    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (end != digits.data() + digits.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too small or too large for a double: the place of the first significant digit tells.
        const std::size_t lead = d.integer.find_first_not_of('0');
        long order = 0;
        if (lead != std::string_view::npos)
            order = long(d.integer.size() - lead);
        else
            order = -long(d.fraction.find_first_not_of('0'));
        if (order + exponent > 0)
            return std::nullopt;
        value = 0.0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return d.negative ? -value : value;
}

} // namespace

const char *unitSymbol(Unit unit) noexcept
{
    switch (unit) {
    case Unit::Hertz:
        return "Hz";
    case Unit::Percent:
        return "%";
    case Unit::Ohm:
        return "\xCE\xA9";
    case Unit::Farad:
        return "F";
    case Unit::Ampere:
        return "A";
    case Unit::Second:
        return "s";
    }
    return "";
}

std::optional<double> parseQuantity(std::string_view text, Unit unit)
{
    text = ascii::trimmed(text);
    removeUnitSymbol(text, unit);
    text = ascii::trimmed(text);
    if (text.empty())
        return std::nullopt;

    if (unit == Unit::Percent) {
        const std::optional<Decimal> d = readDecimal(text);
        return d ? toDouble(*d, 0) : std::nullopt;
    }

    std::string_view number = text;
    if (const std::optional<int> prefix = removePrefix(number)) {
        const std::optional<Decimal> d = readDecimal(ascii::trimmed(number));
        return d ? toDouble(*d, *prefix) : std::nullopt;
    }
    if (const std::optional<Decimal> d = readDecimal(text))
        return toDouble(*d, 0);
    int prefixExponent = 0;
    if (const std::optional<Decimal> d = readRkm(text, unit, prefixExponent))
        return toDouble(*d, prefixExponent);
    return std::nullopt;
}

std::string formatEngineering(double value, Unit unit)
{
    return formatEngineering(value, unit, 4);
}

std::string formatEngineering(double value, Unit unit, int digits)
{
    const int kDigits = std::clamp(digits, 1, kMaxSignificantDigits);
    // Symbols of the prefixes 10^-12 to 10^12.
    static constexpr std::array<const char *, 9> kSymbols
        = { "p", "n", "\xC2\xB5", "m", "", "k", "M", "G", "T" };
    // The prefixes each unit is shown with, as powers of ten. Capacitors skip millifarads:
    // from one farad on they are shown in farads.
    int lowest = -12;
    int highest = 12;
    bool faradsFromOne = false;
    switch (unit) {
    case Unit::Hertz:
        break;
    case Unit::Percent:
        lowest = highest = 0;
        break;
    case Unit::Ohm:
        lowest = 0;
        highest = 6;
        break;
    case Unit::Farad:
        highest = -6;
        faradsFromOne = true;
        break;
    case Unit::Ampere:
    case Unit::Second:
        highest = 0;
        break;
    }
    const auto symbol = [&](int exponent) {
        std::string text = " ";
        if (unit != Unit::Percent)
            text += kSymbols[std::size_t((exponent + 12) / 3)];
        return text + unitSymbol(unit);
    };

    if (std::isnan(value))
        return "nan" + symbol(std::clamp(0, lowest, highest));
    if (std::isinf(value))
        return (value < 0.0 ? "-inf" : "inf") + symbol(std::clamp(0, lowest, highest));
    if (value == 0.0)
        return (kDigits > 1 ? "0." + std::string(std::size_t(kDigits - 1), '0') : "0")
            + symbol(std::clamp(0, lowest, highest));

    // The value rounded once to kDigits significant digits, as "d.ddde+x" ("de+x" for one).
    std::array<char, 32> buffer {};
    const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
        std::abs(value), std::chars_format::scientific, kDigits - 1);
    const std::string_view scientific(buffer.data(), std::size_t(converted.ptr - buffer.data()));
    const std::size_t e = scientific.find('e');
    const std::size_t mantissaEnd = kDigits > 1 ? std::size_t(1 + kDigits) : 1;
    int decimalExponent = 0;
    if (converted.ec != std::errc() || e != mantissaEnd || (kDigits > 1 && scientific[1] != '.')
        || std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
               scientific.data() + scientific.size(), decimalExponent)
                .ec
            != std::errc())
        return "?" + symbol(std::clamp(0, lowest, highest)); // not reached for a finite double
    std::string mantissa = std::string(1, scientific[0]);
    if (kDigits > 1)
        mantissa += scientific.substr(2, std::size_t(kDigits - 1));
    // Rounded up beyond the largest double (1.7976931348623157e308), the text would not read
    // back: the largest doubles round down instead.
    const std::string largest = std::string("17976931348623157").substr(0, std::size_t(kDigits));
    if (decimalExponent == 308 && mantissa > largest)
        mantissa = largest;

    const int floorThree
        = decimalExponent >= 0 ? decimalExponent / 3 * 3 : -((-decimalExponent + 2) / 3 * 3);
    // The value as rounded picks the prefix, so that 0.99995 F is "1.000 F".
    const int prefix
        = faradsFromOne && decimalExponent >= 0 ? 0 : std::clamp(floorThree, lowest, highest);
    const int integerDigits = decimalExponent - prefix + 1;
    // No figure reads a million of a prefix. Beyond the largest prefix, numbers below a
    // million of it are written out ("4700 µF", "1000 MΩ"), and without a prefix numbers of
    // up to seven integer digits ("1026000 %"); larger ones get an exponent.
    const int mostIntegerDigits = prefix == 0 ? 7 : 6;

    std::string text = value < 0.0 ? "-" : "";
    if (integerDigits >= 1 && integerDigits <= kDigits) {
        text += mantissa.substr(0, std::size_t(integerDigits));
        if (integerDigits < kDigits)
            text += "." + mantissa.substr(std::size_t(integerDigits));
    } else if (integerDigits > kDigits && integerDigits <= mostIntegerDigits) {
        text += mantissa + std::string(std::size_t(integerDigits - kDigits), '0');
    } else if (integerDigits <= 0 && integerDigits >= -2) {
        text += "0." + std::string(std::size_t(-integerDigits), '0') + mantissa;
    } else {
        text += mantissa.substr(0, 1);
        if (kDigits > 1)
            text += "." + mantissa.substr(1);
        text += "e" + std::to_string(decimalExponent - prefix);
    }
    return text + symbol(prefix);
}

double printedValue(double value, Unit unit, int digits)
{
    return parseQuantity(formatEngineering(value, unit, digits), unit)
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

int digitsBelow(double value, double limit, Unit unit, int digits)
{
    if (!(value < limit))
        return digits;
    for (int n = std::max(digits, 1); n < kMaxSignificantDigits; ++n)
        if (printedValue(value, unit, n) < limit)
            return n;
    return kMaxSignificantDigits; // the value itself
}

} // namespace tamberlo
