// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes, read as a quantity of every unit, and any double, written as one.
//
// - Reading never crashes, and what it yields is finite.
// - A number in the documented notations (an optional sign, a decimal mantissa with an
//   optional exponent, an optional SI prefix (or SPICE's "meg") and unit symbol, or the RKM
//   form "4k7") reads as
//   the correctly rounded double of the decimal it stands for: the mantissa with the prefix's
//   power of ten added to its exponent, converted here by strtod.
// - Whatever reads, and any finite double, written is short, free of NUL and control bytes,
//   laid out as "<number> <prefix><unit>", and reads back to within its printed precision:
//   with four significant digits, with a number of them the input picks, and with seventeen,
//   which give back the very double.
// - The digits that keep a number below a limit (100 %) do, and one fewer would not.
#include "core/quantity.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

using namespace tamberlo;
using tamberlo::fuzz::escaped;
using tamberlo::fuzz::exact;

namespace {

constexpr std::array kUnits
    = { Unit::Hertz, Unit::Percent, Unit::Ohm, Unit::Farad, Unit::Ampere, Unit::Second };

// Longest written quantity: "-999.9 µF" and its kin are 10 bytes; room for an exponent.
constexpr std::size_t kMaxWrittenBytes = 24;

struct Prefix {
    std::string_view symbol;
    int exponent;
};

// What a prefix may be written as on input: µ as the micro sign or the Greek mu, and the
// capitals of parts lists (3300P, 10K) except M, which is mega beside m, milli.
constexpr std::array<Prefix, 14> kInputPrefixes = { { { "p", -12 }, { "P", -12 }, { "n", -9 },
    { "N", -9 }, { "u", -6 }, { "U", -6 }, { "\xC2\xB5", -6 }, { "\xCE\xBC", -6 }, { "m", -3 },
    { "k", 3 }, { "K", 3 }, { "M", 6 }, { "G", 9 }, { "T", 12 } } };

// What a prefix is written as on output; no prefix at all is the empty symbol.
constexpr std::array<Prefix, 9> kOutputPrefixes = { { { "p", -12 }, { "n", -9 }, { "\xC2\xB5", -6 },
    { "m", -3 }, { "k", 3 }, { "M", 6 }, { "G", 9 }, { "T", 12 }, { "", 0 } } };

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// White space, as C's isspace() has it in the C locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void skipSpaces(std::string_view &text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
}

std::string_view takeDigits(std::string_view &text)
{
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// A signed exponent after one of the marks (say "eE"), its digits saturated far beyond where
// every double over- or underflows: 0 where no mark starts the text, nothing where the mark
// has no digits.
std::optional<long> takeExponent(std::string_view &text, std::string_view marks)
{
    if (text.empty() || marks.find(text.front()) == std::string_view::npos)
        return 0L;
    text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::string_view digits = takeDigits(text);
    if (digits.empty())
        return std::nullopt;
    long value = 0;
    for (const char c : digits)
        value = std::min(value * 10 + (c - '0'), 100000000L);
    return negative ? -value : value;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool isUnitSymbol(std::string_view text, Unit unit)
{
    switch (unit) {
    case Unit::Hertz:
        return equalsIgnoringAsciiCase(text, "hz");
    case Unit::Percent:
        return text == "%";
    case Unit::Ohm:
        return text == "\xCE\xA9" || text == "\xE2\x84\xA6" || equalsIgnoringAsciiCase(text, "ohm")
            || equalsIgnoringAsciiCase(text, "ohms");
    case Unit::Farad:
        return equalsIgnoringAsciiCase(text, "f");
    case Unit::Ampere:
        return equalsIgnoringAsciiCase(text, "a");
    case Unit::Second:
        return equalsIgnoringAsciiCase(text, "s");
    }
    return false;
}

std::optional<int> takePrefix(std::string_view &text, Unit unit)
{
    if (unit == Unit::Percent)
        return std::nullopt;
    for (const Prefix &p : kInputPrefixes) {
        if (text.substr(0, p.symbol.size()) == p.symbol) {
            text.remove_prefix(p.symbol.size());
            return p.exponent;
        }
    }
    return std::nullopt;
}

// SPICE's mega, "meg" in any case, at the start of text: a prefix after a number only,
// never in RKM ("4meg7" is no notation).
bool startsWithSpiceMega(std::string_view text)
{
    if (text.size() < 3)
        return false;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    };
    return lower(text[0]) == 'm' && lower(text[1]) == 'e' && lower(text[2]) == 'g';
}

// The rest after a number: spaces, an optional unit symbol, nothing else.
bool isUnitTail(std::string_view rest, Unit unit)
{
    skipSpaces(rest);
    return rest.empty() || isUnitSymbol(rest, unit);
}

// The decimal a text in the documented notations stands for, rewritten as
// "<sign><digits>.<digits>e<exponent>" with the prefix folded into the exponent; nothing
// where the text is in no documented notation.
std::optional<std::string> documentedDecimal(std::string_view text, Unit unit)
{
    text = trimmed(text);
    std::string sign;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '-' ? "-" : "";
        text.remove_prefix(1);
    }
    const std::string_view integer = takeDigits(text);

    // RKM: the prefix (or R for ohms) stands where the decimal point would: 4k7, 2R2, M47,
    // 100R.
    if (!text.empty() && !startsWithSpiceMega(text)) {
        std::string_view rest = text;
        std::optional<int> exponent;
        if (unit == Unit::Ohm && rest.front() == 'R') {
            rest.remove_prefix(1);
            exponent = 0;
        } else {
            exponent = takePrefix(rest, unit);
        }
        const std::string_view fraction = takeDigits(rest);
        if (exponent && !(integer.empty() && fraction.empty())) {
            if (!isUnitTail(rest, unit))
                return std::nullopt;
            return sign + (integer.empty() ? "0" : std::string(integer)) + '.'
                + std::string(fraction) + 'e' + std::to_string(*exponent);
        }
    }

    std::string_view fraction;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        fraction = takeDigits(text);
    }
    if (integer.empty() && fraction.empty())
        return std::nullopt;
    const std::optional<long> stated = takeExponent(text, "eE");
    if (!stated)
        return std::nullopt;
    long exponent = *stated;
    skipSpaces(text);
    std::string_view rest = text;
    if (unit != Unit::Percent && startsWithSpiceMega(rest)) {
        rest.remove_prefix(3);
        if (isUnitTail(rest, unit)) {
            exponent += 6;
            text = rest;
        }
    } else if (const std::optional<int> prefix = takePrefix(rest, unit);
               prefix && isUnitTail(rest, unit)) {
        exponent += *prefix;
        text = rest;
    }
    if (!isUnitTail(text, unit))
        return std::nullopt;
    return sign + (integer.empty() ? "0" : std::string(integer)) + '.' + std::string(fraction) + 'e'
        + std::to_string(exponent);
}

double correctlyRounded(const std::string &decimal)
{
    // glibc's strtod rounds correctly in the C locale, which a fuzz target never leaves.
    errno = 0;
    return std::strtod(decimal.c_str(), nullptr);
}

// A written quantity taken apart: its number, the half unit of its last digit, its prefix.
struct Written {
    double halfStep = 0.0; // in the base unit
    bool wellFormed = false;
};

Written readWritten(std::string_view text, Unit unit)
{
    Written written;
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-')
        rest.remove_prefix(1);
    const std::string_view integer = takeDigits(rest);
    if (integer.empty())
        return written;
    long decimals = 0;
    // Trailing zeros of a whole number hold places, not digits: "12350" is known to ±5.
    if (rest.empty() || rest.front() != '.') {
        const std::size_t significant = integer.find_last_not_of('0');
        if (significant != std::string_view::npos)
            decimals = -long(integer.size() - 1 - significant);
    }
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        const std::string_view fraction = takeDigits(rest);
        if (fraction.empty())
            return written;
        decimals = long(fraction.size());
    }
    const std::optional<long> exponent = takeExponent(rest, "e");
    if (!exponent)
        return written;
    if (rest.empty() || rest.front() != ' ')
        return written;
    rest.remove_prefix(1);
    const std::string_view symbol = unitSymbol(unit);
    if (rest.size() < symbol.size() || rest.substr(rest.size() - symbol.size()) != symbol)
        return written;
    const std::string_view prefix = rest.substr(0, rest.size() - symbol.size());
    for (const Prefix &p : kOutputPrefixes) {
        if (p.symbol == prefix && (unit != Unit::Percent || p.exponent == 0)) {
            written.halfStep = 0.5 * std::pow(10.0, double(*exponent - decimals + p.exponent));
            written.wellFormed = true;
        }
    }
    return written;
}

void checkWritten(double value, Unit unit, std::string_view source, int digits = 4)
{
    const std::string text
        = digits == 4 ? formatEngineering(value, unit) : formatEngineering(value, unit, digits);
    const std::string detail = "value " + exact(value) + " (read from " + escaped(source)
        + ") written with " + std::to_string(digits) + " digits as " + escaped(text);
    TAMBERLO_FUZZ_CHECK(
        !text.empty() && text.size() <= kMaxWrittenBytes + std::size_t(std::max(digits - 4, 0)),
        "a written quantity is short and not empty", detail);
    TAMBERLO_FUZZ_CHECK(digits != 4 || text == formatEngineering(value, unit, 4),
        "four digits are the default", detail);
    for (const char c : text) {
        TAMBERLO_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
            "a written quantity holds no NUL or control byte", detail);
    }
    const Written written = readWritten(text, unit);
    TAMBERLO_FUZZ_CHECK(
        written.wellFormed, "a written quantity reads \"<number> <prefix><unit>\"", detail);
    const std::optional<double> back = parseQuantity(text, unit);
    TAMBERLO_FUZZ_CHECK(back.has_value(), "a written quantity reads back", detail);
    // Half a unit of the last printed digit, and the rounding of scaling by the prefix. The
    // largest doubles cannot round up where that is beyond them (1.798e308 with four digits,
    // 2e308 with one): a whole unit there.
    const bool roundedDown = std::abs(value) + written.halfStep > DBL_MAX;
    const double step = roundedDown ? 2.0 * written.halfStep : written.halfStep;
    const double allowed = step * (1.0 + 1e-12) + std::abs(value) * 1e-15;
    TAMBERLO_FUZZ_CHECK(std::abs(*back - value) <= allowed,
        "a written quantity reads back within its printed precision",
        detail + ", read back as " + exact(*back) + ", allowed error " + exact(allowed));
    TAMBERLO_FUZZ_CHECK(digits < kMaxSignificantDigits || *back == value,
        "with seventeen digits a written quantity reads back as the very double",
        detail + ", read back as " + exact(*back));
}

// The fewest digits, four at least, with which a value below 100 % prints below it.
void checkBelowLimit(double value, std::string_view source)
{
    constexpr double kLimit = 100.0;
    const int digits = digitsBelow(value, kLimit, Unit::Percent, 4);
    const std::string detail = "value " + exact(value) + " (read from " + escaped(source)
        + "): " + std::to_string(digits);
    TAMBERLO_FUZZ_CHECK(digits >= 4 && digits <= kMaxSignificantDigits,
        "the digits below a limit are four to seventeen", detail);
    if (!(value < kLimit))
        return;
    TAMBERLO_FUZZ_CHECK(printedValue(value, Unit::Percent, digits) < kLimit,
        "a value below the limit prints below it", detail);
    TAMBERLO_FUZZ_CHECK(digits == 4 || !(printedValue(value, Unit::Percent, digits - 1) < kLimit),
        "one digit fewer would print at or above the limit", detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const Unit unit : kUnits) {
        const std::optional<double> value = parseQuantity(text, unit);
        const std::optional<std::string> decimal = documentedDecimal(text, unit);
        const double expected = decimal ? correctlyRounded(*decimal) : 0.0;
        if (!value) {
            TAMBERLO_FUZZ_CHECK(!decimal || !std::isfinite(expected),
                "every finite number in a documented notation reads",
                escaped(text) + " as " + unitSymbol(unit) + " stands for " + *decimal + " = "
                    + exact(expected) + " but does not read");
            continue;
        }
        TAMBERLO_FUZZ_CHECK(std::isfinite(*value), "what reads is finite",
            escaped(text) + " reads as " + exact(*value));
        TAMBERLO_FUZZ_CHECK(decimal.has_value(), "only the documented notations read",
            escaped(text) + " as " + unitSymbol(unit) + " reads as " + exact(*value));
        TAMBERLO_FUZZ_CHECK(*value == expected,
            "a number reads as the correctly rounded double of its decimal",
            escaped(text) + " as " + unitSymbol(unit) + " stands for " + *decimal + " = "
                + exact(expected) + " but reads as " + exact(*value));
        checkWritten(*value, unit, text);
        checkWritten(*value, unit, text, 1 + int(size % kMaxSignificantDigits));
        checkWritten(*value, unit, text, kMaxSignificantDigits);
        if (unit == Unit::Percent)
            checkBelowLimit(*value, text);
    }

    // The same bytes as the bits of a double: every finite double can be written.
    if (size >= sizeof(double)) {
        double value = 0.0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value)) {
            for (const Unit unit : kUnits) {
                checkWritten(value, unit, text.substr(0, sizeof value));
                checkWritten(value, unit, text.substr(0, sizeof value),
                    1 + int(data[sizeof value - 1] % kMaxSignificantDigits));
                checkWritten(value, unit, text.substr(0, sizeof value), kMaxSignificantDigits);
            }
            checkBelowLimit(value, text.substr(0, sizeof value));
        }
    }
    return 0;
}
