// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "cli/text.h"
#include "cli/verdicts.h"
#include "core/quantity.h"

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

// Cells in the columns of the ranked pairs, each padded to its width and one space.
std::string columns(const std::vector<std::string> &cells)
{
    static constexpr std::array<std::size_t, 7> kWidths = { 10, 10, 11, 10, 9, 10, 0 };
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size())
            line.append(
                std::max(kWidths[i], displayWidth(cells[i]) + 1) - displayWidth(cells[i]), ' ');
    }
    return line;
}

// What the worst case covers: "RT 715.0 Ω ±1 %, CT 12.70 nF ±5 %, 7.8 mA to 8.8 mA".
std::string boxText(const Request &request, const DesignResult &result)
{
    const auto tolerance = [](const std::optional<double> &percent) {
        return percent ? " \xC2\xB1" + conciseText(*percent, Unit::Percent) : std::string();
    };
    const std::string current = request.design.dischargeCurrentRange
        ? conciseText(request.design.dischargeCurrentRange->lowA, Unit::Ampere) + " to "
            + conciseText(request.design.dischargeCurrentRange->highA, Unit::Ampere)
        : conciseText(result.dischargeCurrentA, Unit::Ampere);
    const BuiltWorstCase &worst = *result.worstCase;
    return "RT " + formatEngineering(worst.rtOhm, Unit::Ohm)
        + tolerance(request.design.rtTolerancePercent) + ", CT "
        + formatEngineering(worst.ctFarad, Unit::Farad)
        + tolerance(request.design.ctTolerancePercent) + ", " + current;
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

} // namespace

std::string tableText(const Request &request, const DesignResult &result)
{
    std::string text;
    text += row("chip", familyName(result.family));
    text += row("frequency", formatEngineering(result.frequencyHz, Unit::Hertz));
    if (result.oscillatorHz != result.frequencyHz)
        text += row("oscillator", formatEngineering(result.oscillatorHz, Unit::Hertz));
    text += row("duty cycle", formatEngineering(result.dutyPercent, Unit::Percent));
    if (request.design.dischargeCurrentA)
        text
            += row("discharge", formatEngineering(*request.design.dischargeCurrentA, Unit::Ampere));
    text += row("RT", formatEngineering(result.rtOhm, Unit::Ohm));
    text += row("CT", formatEngineering(result.ctFarad, Unit::Farad));
    text += row("stall margin",
        formatEngineering(result.stallMarginPercent, Unit::Percent) + " above "
            + formatEngineering(result.stallOhm, Unit::Ohm));
    if (!result.standard.empty() && request.design.rtSeries) {
        text += row(std::string(seriesName(*request.design.rtSeries)) + " pairs",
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

std::string jsonText(const Request &request, const DesignResult &result)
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
    if (!result.standard.empty() && request.design.rtSeries) {
        QJsonArray alternatives;
        for (const RankedPair &ranked : result.standard)
            alternatives.append(pairObject(*request.design.rtSeries, ranked));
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

} // namespace tamberlo::cli
