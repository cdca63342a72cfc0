// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plaintext.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace tamberlo::cli {

namespace {

// Turns user text and figures into the plain pieces that messages and tables are built from.
// escapedText() and escapedWhole() both run escaped(), the first with this limit and the second
// with none in practice, and quoted() wraps the first. escaped() walks the text one UTF-8 sequence
// at a time through decode() and writes what must not reach the line as it stands with
// hexEscape(). argumentText() and displayWidth() work on their own, and nothing here keeps state
// between calls.
constexpr std::size_t kEchoedCharacters = 60;

// Decodes one UTF-8 sequence at text[i]; yields the code point and its length, or nothing
// for a byte that starts no valid sequence.
std::optional<char32_t> decode(std::string_view text, std::size_t i, std::size_t &length)
{
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[i + k]);
    };
    const unsigned char lead = byte(0);
    // Stays 1 on every failure below, so that escaped() steps over one bad byte and tries again at
    // the next.
    length = 1;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is turned away before its missing bytes are read.
    if (i + std::size_t(extra) >= text.size())
        return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(std::size_t(k)) & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: for "µ", bytes C2 B5, the lead leaves 2, and 2 <<
        // 6 with 0x35 gives 0xB5.
        code = (code << 6) | (byte(std::size_t(k)) & 0x3F);
    }
    static constexpr std::array<char32_t, 4> kSmallest = { 0, 0x80, 0x800, 0x10000 };
    // The table is indexed by the number of continuation bytes. A value below its entry is an
    // overlong form: C0 8A would decode to 0x0A, a line feed, but lies under 0x80 and is refused,
    // as are surrogates.
    if (code < kSmallest[std::size_t(extra)] || code > 0x10FFFF
        || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    length = std::size_t(extra) + 1;
    return code;
}

// \x1B or \u2028: a backslash, the escape letter and the value in upper-case hex, zero-padded.
// \x1B or \u2028: a backslash, the escape letter and the value in upper-case hex, zero-padded.
std::string hexEscape(char letter, unsigned value, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = { '\\', letter };
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += kHex[(value >> unsigned(shift)) & 0xFu];
    return text;
}

// Control characters shown escaped; cut with "…" after `most` characters.
std::string escaped(std::string_view text, std::size_t most)
{
    std::string out;
    std::size_t shown = 0; // characters written
    for (std::size_t i = 0; i < text.size();) {
        // Tested between pieces only, so an escape is never split and the text may run past the
        // limit: at 59 shown, "\x1B" takes it to 63.
        if (shown >= most) {
            out += "\xE2\x80\xA6"; // …
            break;
        }
        std::size_t length = 1;
        const std::optional<char32_t> code = decode(text, i, length);
        std::string piece;
        if (!code)
            piece = hexEscape('x', static_cast<unsigned char>(text[i]), 2);
        else if (*code == '\n')
            piece = "\\n";
        else if (*code == '\r')
            piece = "\\r";
        else if (*code == '\t')
            piece = "\\t";
        else if (*code < 0x20 || *code == 0x7F)
            piece = hexEscape('x', unsigned(*code), 2);
        else if ((*code >= 0x80 && *code <= 0x9F) || *code == 0x2028 || *code == 0x2029)
            piece = hexEscape('u', unsigned(*code), 4);
        else
            piece = std::string(text.substr(i, length));
        out += piece;
        shown += code && piece.size() == length ? 1 : piece.size();
        i += length;
    }
    return out;
}

} // namespace

std::string escapedText(std::string_view text)
{
    return escaped(text, kEchoedCharacters);
}

std::string escapedWhole(std::string_view text)
{
    return escaped(text, std::numeric_limits<std::size_t>::max());
}

std::string quoted(std::string_view text)
{
    return "'" + escapedText(text) + "'";
}

std::string argumentText(double value, Unit unit, int digits)
{
    std::string text = conciseText(value, unit, digits);
    const std::string symbol = unitSymbol(unit);
    // The symbol is cut by its size in bytes, then the space goes: "2.2 µF" becomes "2.2 µ", then
    // "2.2µ". Both steps rely on conciseText() putting a space after the number and the symbol
    // last; with no space, the second erase() would throw.
    text.erase(text.size() - symbol.size()); // the unit, which ends the text
    text.erase(text.find(' '), 1);
    const std::string_view micro = "\xC2\xB5";
    if (const std::size_t at = text.find(micro); at != std::string::npos)
        text.replace(at, micro.size(), "u");
    return text;
}

std::size_t displayWidth(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace tamberlo::cli
