// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantity.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tamberlo {

namespace {

struct Prefix {
    std::string_view symbol;
    int exponent;
};

// UTF-8: µ is the micro sign U+00B5, μ the Greek small mu U+03BC.
constexpr std::array<Prefix, 10> kPrefixes
    = { { { "p", -12 }, { "n", -9 }, { "u", -6 }, { "\xC2\xB5", -6 }, { "\xCE\xBC", -6 },
        { "m", -3 }, { "k", 3 }, { "K", 3 }, { "M", 6 }, { "G", 9 } } };

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isUnitSymbol(std::string_view text, Unit unit)
{
    switch (unit) {
    case Unit::Hertz:
        return text == "Hz" || text == "hz" || text == "HZ";
    case Unit::Percent:
        return text == "%";
    case Unit::Ohm:
        // Greek capital omega U+03A9 and the ohm sign U+2126.
        return text == "\xCE\xA9" || text == "\xE2\x84\xA6" || text == "ohm" || text == "ohms"
            || text == "Ohm" || text == "Ohms";
    case Unit::Farad:
        return text == "F";
    }
    return false;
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
    }
    return "";
}

std::optional<double> parseQuantity(std::string_view text, Unit unit)
{
    text = trimmed(text);
    double number = 0.0;
    // from_chars reads the C locale's format whatever the process locale is.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || !std::isfinite(number))
        return std::nullopt;
    std::string_view rest = trimmed(text.substr(std::size_t(end - text.data())));

    int exponent = 0;
    if (unit != Unit::Percent && !rest.empty() && !isUnitSymbol(rest, unit)) {
        bool found = false;
        for (const Prefix &p : kPrefixes) {
            if (startsWith(rest, p.symbol)) {
                exponent = p.exponent;
                rest.remove_prefix(p.symbol.size());
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    if (!rest.empty() && !isUnitSymbol(rest, unit))
        return std::nullopt;
    const double value = number * std::pow(10.0, exponent);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatEngineering(double value, Unit unit)
{
    constexpr int kDigits = 4;
    static constexpr std::array<const char *, 9> kSymbols
        = { "p", "n", "\xC2\xB5", "m", "", "k", "M", "G", "T" };
    const bool prefixed = unit != Unit::Percent;

    int exponent = 0; // of the prefix: a multiple of 3 from -12 to 12
    double scaled = value;
    int decimals = kDigits - 1;
    if (value != 0.0 && std::isfinite(value)) {
        if (prefixed)
            exponent = std::clamp(3 * int(std::floor(std::log10(std::abs(value)) / 3.0)), -12, 12);
        for (;;) {
            scaled = value / std::pow(10.0, exponent);
            const int integerDigits = int(std::floor(std::log10(std::abs(scaled)))) + 1;
            decimals = std::max(0, kDigits - integerDigits);
            const double step = std::pow(10.0, decimals);
            // Rounding may carry into one more digit: 9.99996 shows as 10.00, and 999.96
            // takes the next prefix as 1.000.
            if (std::abs(std::round(scaled * step) / step) < std::pow(10.0, integerDigits))
                break;
            if (prefixed && integerDigits >= 3 && exponent < 12) {
                exponent += 3;
                continue;
            }
            decimals = std::max(0, decimals - 1);
            break;
        }
    }
    std::array<char, 64> buffer {};
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), scaled, std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    text += ' ';
    if (prefixed)
        text += kSymbols[std::size_t((exponent + 12) / 3)];
    text += unitSymbol(unit);
    return text;
}

} // namespace tamberlo
