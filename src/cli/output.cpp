// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "core/quantity.h"
#include "core/timing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tamberlo::cli {

namespace {

constexpr std::size_t kEchoedCharacters = 60;

// "label           value\n": labels padded to one column.
std::string row(std::string_view label, std::string_view value)
{
    constexpr std::size_t kLabelWidth = 16;
    std::string line(label);
    line.resize(std::max(kLabelWidth, line.size() + 1), ' ');
    line.append(value);
    line += '\n';
    return line;
}

// A relative deviation in percent with its sign and two decimals: "+3.78 %".
std::string signedPercent(double value)
{
    std::array<char, 400> buffer {};
    const auto converted = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), std::abs(value), std::chars_format::fixed, 2);
    if (converted.ec != std::errc())
        return formatEngineering(value, Unit::Percent);
    return (value < 0.0 ? "-" : "+") + std::string(buffer.data(), converted.ptr) + " %";
}

QString qString(const std::string &text)
{
    return QString::fromStdString(text);
}

// Characters, not bytes, of UTF-8 text: "Ω" and "µ" take two bytes and one column.
std::size_t width(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Cells in the columns of the ranked pairs, each padded to its width and one space.
std::string columns(const std::vector<std::string> &cells)
{
    static constexpr std::array<std::size_t, 7> kWidths = { 10, 10, 11, 10, 9, 10, 0 };
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size())
            line.append(std::max(kWidths[i], width(cells[i]) + 1) - width(cells[i]), ' ');
    }
    return line;
}

// What the worst case covers: "RT 715.0 Ω ±1 %, CT 12.70 nF ±5 %, 7.8 mA to 8.8 mA".
std::string boxText(const Request &request, const Result &result)
{
    const auto tolerance = [](const std::optional<double> &percent) {
        return percent ? " \xC2\xB1" + conciseText(*percent, Unit::Percent) : std::string();
    };
    const std::string current = request.dischargeCurrentRange
        ? conciseText(request.dischargeCurrentRange->lowA, Unit::Ampere) + " to "
            + conciseText(request.dischargeCurrentRange->highA, Unit::Ampere)
        : conciseText(result.dischargeCurrentA, Unit::Ampere);
    const BuiltWorstCase &worst = *result.worstCase;
    return "RT " + formatEngineering(worst.rtOhm, Unit::Ohm) + tolerance(request.rtTolerancePercent)
        + ", CT " + formatEngineering(worst.ctFarad, Unit::Farad)
        + tolerance(request.ctTolerancePercent) + ", " + current;
}

QJsonObject pairObject(ESeries series, const RankedPair &ranked)
{
    const StandardPair &pair = ranked.pair;
    return {
        { QStringLiteral("series"), QLatin1String(seriesName(series)) },
        { QStringLiteral("rt_ohm"), pair.rtOhm },
        { QStringLiteral("ct_farad"), pair.ctFarad },
        { QStringLiteral("frequency_hz"), pair.frequencyHz },
        { QStringLiteral("duty_percent"), pair.dutyPercent },
        { QStringLiteral("frequency_error_percent"), 100.0 * pair.frequencyError },
        { QStringLiteral("duty_error_percent"), 100.0 * pair.dutyError },
        { QStringLiteral("stall_margin_percent"), ranked.stallMarginPercent },
    };
}

// Decodes one UTF-8 sequence at text[i]; yields the code point and its length, or nothing
// for a byte that starts no valid sequence.
std::optional<char32_t> decode(std::string_view text, std::size_t i, std::size_t &length)
{
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(text[i + k]);
    };
    const unsigned char lead = byte(0);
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
    if (i + std::size_t(extra) >= text.size())
        return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(std::size_t(k)) & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (byte(std::size_t(k)) & 0x3F);
    }
    static constexpr std::array<char32_t, 4> kSmallest = { 0, 0x80, 0x800, 0x10000 };
    if (code < kSmallest[std::size_t(extra)] || code > 0x10FFFF
        || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    length = std::size_t(extra) + 1;
    return code;
}

// \x1B or \u2028: a backslash, the escape letter and the value in upper-case hex, zero-padded.
std::string hexEscape(char letter, unsigned value, int digits)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = { '\\', letter };
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += kHex[(value >> unsigned(shift)) & 0xFu];
    return text;
}

} // namespace

std::string tableText(const Request &request, const Result &result)
{
    std::string text;
    text += row("chip", familyName(result.family));
    text += row("frequency", formatEngineering(result.frequencyHz, Unit::Hertz));
    if (result.oscillatorHz != result.frequencyHz)
        text += row("oscillator", formatEngineering(result.oscillatorHz, Unit::Hertz));
    text += row("duty cycle", formatEngineering(result.dutyPercent, Unit::Percent));
    if (request.dischargeCurrentA)
        text += row("discharge", formatEngineering(*request.dischargeCurrentA, Unit::Ampere));
    text += row("RT", formatEngineering(result.rtOhm, Unit::Ohm));
    text += row("CT", formatEngineering(result.ctFarad, Unit::Farad));
    text += row("stall margin",
        formatEngineering(result.stallMarginPercent, Unit::Percent) + " above "
            + formatEngineering(result.stallOhm, Unit::Ohm));
    if (!result.standard.empty() && request.series) {
        text += row(std::string(seriesName(*request.series)) + " pairs",
            columns({ "RT", "CT", "frequency", "error", "duty", "error", "stall margin" }));
        int rank = 0;
        for (const RankedPair &ranked : result.standard) {
            const StandardPair &pair = ranked.pair;
            text += row("  " + std::to_string(++rank),
                columns({ formatEngineering(pair.rtOhm, Unit::Ohm),
                    formatEngineering(pair.ctFarad, Unit::Farad),
                    formatEngineering(pair.frequencyHz, Unit::Hertz),
                    signedPercent(100.0 * pair.frequencyError),
                    formatEngineering(pair.dutyPercent, Unit::Percent),
                    signedPercent(100.0 * pair.dutyError),
                    formatEngineering(ranked.stallMarginPercent, Unit::Percent) }));
        }
    }
    if (result.worstCase) {
        const BuiltWorstCase &worst = *result.worstCase;
        text += row("worst case", boxText(request, result));
        text += row("  frequency",
            formatEngineering(worst.range.frequencyHzMin, Unit::Hertz) + " to "
                + formatEngineering(worst.range.frequencyHzMax, Unit::Hertz));
        text += row("  duty cycle",
            formatEngineering(worst.range.dutyPercentMin, Unit::Percent) + " to "
                + formatEngineering(worst.range.dutyPercentMax, Unit::Percent));
    }
    return text;
}

std::string jsonText(const Request &request, const Result &result)
{
    QJsonArray warnings;
    for (const Verdict &warning : result.warnings)
        warnings.append(qString(verdictText(warning)));
    // Every number is the model's own double; Qt writes the shortest text that reads back
    // as exactly that double.
    QJsonObject object {
        { QStringLiteral("chip"), QLatin1String(familyName(result.family)) },
        { QStringLiteral("frequency_hz"), result.frequencyHz },
        { QStringLiteral("oscillator_hz"), result.oscillatorHz },
        { QStringLiteral("duty_percent"), result.dutyPercent },
        { QStringLiteral("rt_ohm"), result.rtOhm },
        { QStringLiteral("ct_farad"), result.ctFarad },
        { QStringLiteral("stall_margin_percent"), result.stallMarginPercent },
        { QStringLiteral("warnings"), warnings },
    };
    if (!result.standard.empty() && request.series) {
        QJsonArray alternatives;
        for (const RankedPair &ranked : result.standard)
            alternatives.append(pairObject(*request.series, ranked));
        object.insert(QStringLiteral("standard"), alternatives.first());
        object.insert(QStringLiteral("alternatives"), alternatives);
    }
    if (result.worstCase) {
        const BuiltWorstCase &worst = *result.worstCase;
        object.insert(QStringLiteral("worst_case"),
            QJsonObject {
                { QStringLiteral("rt_ohm"), worst.rtOhm },
                { QStringLiteral("ct_farad"), worst.ctFarad },
                { QStringLiteral("frequency_hz_min"), worst.range.frequencyHzMin },
                { QStringLiteral("frequency_hz_max"), worst.range.frequencyHzMax },
                { QStringLiteral("duty_percent_min"), worst.range.dutyPercentMin },
                { QStringLiteral("duty_percent_max"), worst.range.dutyPercentMax },
            });
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::string errorLine(std::string_view message)
{
    return "tamberlo-calc: " + std::string(message) + "\n";
}

std::string warningLine(std::string_view message)
{
    return "tamberlo-calc: warning: " + std::string(message) + "\n";
}

std::string escapedText(std::string_view text)
{
    std::string out;
    std::size_t shown = 0; // characters written
    for (std::size_t i = 0; i < text.size();) {
        if (shown >= kEchoedCharacters) {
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

std::string quoted(std::string_view text)
{
    return "'" + escapedText(text) + "'";
}

std::string conciseText(double value, Unit unit)
{
    const std::string text = formatEngineering(value, unit);
    const std::size_t space = text.find(' ');
    std::string number = text.substr(0, space);
    if (number.find('.') != std::string::npos && number.find('e') == std::string::npos) {
        while (number.back() == '0')
            number.pop_back();
        if (number.back() == '.')
            number.pop_back();
    }
    return number + text.substr(space);
}

std::string shortestDecimal(double value)
{
    std::array<char, 32> buffer {};
    const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (converted.ec != std::errc())
        return "?";
    return std::string(buffer.data(), converted.ptr);
}

} // namespace tamberlo::cli
