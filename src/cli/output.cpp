// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include "quantity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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

std::string hexEscape(const char *format, unsigned value)
{
    std::array<char, 16> buffer {};
    const int n = std::snprintf(buffer.data(), buffer.size(), format, value);
    return std::string(buffer.data(), std::size_t(std::max(n, 0)));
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
    text += row("RT", formatEngineering(result.rtOhm, Unit::Ohm));
    text += row("CT", formatEngineering(result.ctFarad, Unit::Farad));
    if (result.standard && request.series) {
        const StandardChoice &standard = *result.standard;
        const std::string name = seriesName(*request.series);
        text += row(name + " RT",
            formatEngineering(standard.rt.below, Unit::Ohm) + " or "
                + formatEngineering(standard.rt.above, Unit::Ohm));
        text += row(name + " CT",
            formatEngineering(standard.ct.below, Unit::Farad) + " or "
                + formatEngineering(standard.ct.above, Unit::Farad));
        text += row(name + " choice",
            "RT " + formatEngineering(standard.rtOhm, Unit::Ohm) + ", CT "
                + formatEngineering(standard.ctFarad, Unit::Farad));
        text += row("  frequency",
            formatEngineering(standard.frequencyHz, Unit::Hertz) + ", "
                + signedPercent(
                    100.0 * (standard.frequencyHz - result.frequencyHz) / result.frequencyHz));
        text += row("  duty cycle",
            formatEngineering(standard.dutyPercent, Unit::Percent) + ", "
                + signedPercent(
                    100.0 * (standard.dutyPercent - result.dutyPercent) / result.dutyPercent));
    }
    return text;
}

std::string jsonText(const Request &request, const Result &result)
{
    QJsonArray warnings;
    for (const std::string &warning : result.warnings)
        warnings.append(qString(warning));
    // Every number is the model's own double; Qt writes the shortest text that reads back
    // as exactly that double.
    QJsonObject object {
        { QStringLiteral("chip"), QLatin1String(familyName(result.family)) },
        { QStringLiteral("frequency_hz"), result.frequencyHz },
        { QStringLiteral("oscillator_hz"), result.oscillatorHz },
        { QStringLiteral("duty_percent"), result.dutyPercent },
        { QStringLiteral("rt_ohm"), result.rtOhm },
        { QStringLiteral("ct_farad"), result.ctFarad },
        { QStringLiteral("warnings"), warnings },
    };
    if (result.standard && request.series) {
        const StandardChoice &standard = *result.standard;
        object.insert(QStringLiteral("standard"),
            QJsonObject {
                { QStringLiteral("series"), QLatin1String(seriesName(*request.series)) },
                { QStringLiteral("rt_ohm"), standard.rtOhm },
                { QStringLiteral("ct_farad"), standard.ctFarad },
                { QStringLiteral("frequency_hz"), standard.frequencyHz },
                { QStringLiteral("duty_percent"), standard.dutyPercent },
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
            piece = hexEscape("\\x%02X", static_cast<unsigned char>(text[i]));
        else if (*code == '\n')
            piece = "\\n";
        else if (*code == '\r')
            piece = "\\r";
        else if (*code == '\t')
            piece = "\\t";
        else if (*code < 0x20 || *code == 0x7F)
            piece = hexEscape("\\x%02X", unsigned(*code));
        else if ((*code >= 0x80 && *code <= 0x9F) || *code == 0x2028 || *code == 0x2029)
            piece = hexEscape("\\u%04X", unsigned(*code));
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
