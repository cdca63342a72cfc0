// SPDX-License-Identifier: GPL-3.0-or-later
// tamberlo-calc: the timing model from the command line, forward (RT and CT for a design)
// and inverse (what given parts make the oscillator do), with standard part values.
#include "eseries.h"
#include "standardparts.h"
#include "family.h"
#include "quantity.h"
#include "timing.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

using namespace tamberlo;

namespace {

constexpr int kUsageError = 2;
constexpr int kNoOscillation = 1;

// One line on stderr, nothing on stdout.
int fail(int code, const std::string &message)
{
    std::fprintf(stderr, "tamberlo-calc: %s\n", message.c_str());
    return code;
}

std::string quoted(const QString &text)
{
    return "'" + text.toStdString() + "'";
}

std::string signedPercent(double value)
{
    char buffer[32] = {};
    buffer[0] = value < 0.0 ? '-' : '+';
    // to_chars, not printf: Qt sets LC_NUMERIC from the environment.
    const auto result = std::to_chars(
        buffer + 1, buffer + sizeof buffer - 1, std::abs(value), std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr) + " %";
}

void printRow(const char *label, const std::string &value)
{
    std::printf("%-16s%s\n", label, value.c_str());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tamberlo-calc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAMBERLO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Oscillator timing of UC3842 to UC3845 PWM controllers.\n"
        "  tamberlo-calc [--chip C] --freq F --duty D   RT and CT for a design\n"
        "  tamberlo-calc [--chip C] --rt R --ct C       frequency and duty cycle of given parts\n"
        "Numbers use '.' for the decimal point and may carry an SI prefix and the unit:\n"
        "100k, 100kHz, 50%, 10k, 4.7kohm, 3.3nF, 0.0033u."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption chipOption(QStringLiteral("chip"),
        QStringLiteral("Controller: 3842, 3843, 3842/43 (default), 3844, 3845 or 3844/45."),
        QStringLiteral("C"));
    const QCommandLineOption freqOption(QStringLiteral("freq"),
        QStringLiteral("Switching frequency, in Hz unless prefixed (100k)."), QStringLiteral("F"));
    const QCommandLineOption dutyOption(QStringLiteral("duty"),
        QStringLiteral("Maximum duty cycle in percent."), QStringLiteral("D"));
    const QCommandLineOption rtOption(QStringLiteral("rt"),
        QStringLiteral("Timing resistor, in ohms unless prefixed."), QStringLiteral("R"));
    const QCommandLineOption ctOption(QStringLiteral("ct"),
        QStringLiteral("Timing capacitor, in farads unless prefixed."), QStringLiteral("C"));
    const QCommandLineOption seriesOption(QStringLiteral("series"),
        QStringLiteral("Also the nearest standard parts of E6, E12, E24, E48, E96 or E192."),
        QStringLiteral("S"));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"), QStringLiteral("Print one JSON object instead of a table."));
    parser.addOptions(
        { chipOption, freqOption, dutyOption, rtOption, ctOption, seriesOption, jsonOption });

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(kUsageError, parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return fail(
            kUsageError, "unexpected argument " + quoted(parser.positionalArguments().first()));

    // Each value option once at most: a second one would silently win.
    for (const QCommandLineOption *option :
        { &chipOption, &freqOption, &dutyOption, &rtOption, &ctOption, &seriesOption }) {
        if (parser.values(*option).size() > 1)
            return fail(kUsageError,
                "--" + option->names().first().toStdString() + ": given more than once");
    }

    Family chip = Family::UC3842;
    if (parser.isSet(chipOption)) {
        const std::optional<Family> parsed = parseFamily(parser.value(chipOption).toStdString());
        if (!parsed)
            return fail(kUsageError,
                "--chip: unknown chip " + quoted(parser.value(chipOption)) + " (use "
                    + acceptedFamilyNames() + ")");
        chip = *parsed;
    }

    std::optional<ESeries> series;
    if (parser.isSet(seriesOption)) {
        series = parseSeries(parser.value(seriesOption).trimmed().toStdString());
        if (!series)
            return fail(kUsageError,
                "--series: unknown series " + quoted(parser.value(seriesOption))
                    + " (use E6, E12, E24, E48, E96 or E192)");
    }

    const bool forward = parser.isSet(freqOption) || parser.isSet(dutyOption);
    const bool inverse = parser.isSet(rtOption) || parser.isSet(ctOption);
    if (forward && inverse)
        return fail(kUsageError, "give --freq and --duty, or --rt and --ct, not both");
    if (!forward && !inverse)
        return fail(kUsageError, "give --freq and --duty, or --rt and --ct");
    if (inverse && series)
        return fail(kUsageError, "--series: only with --freq and --duty");

    // Reads one required number of the mode.
    const auto number = [&](const QCommandLineOption &option, Unit unit,
                            double &out) -> std::optional<std::string> {
        const std::string name = "--" + option.names().first().toStdString();
        if (!parser.isSet(option))
            return name + ": missing";
        const QString text = parser.value(option);
        const std::optional<double> value = parseQuantity(text.toStdString(), unit);
        if (!value)
            return name + ": " + quoted(text) + " is not a number in " + unitSymbol(unit)
                + " (use '.' for the decimal point; "
                + (unit == Unit::Percent ? "% may follow)"
                                         : "an SI prefix and the unit may follow)");
        out = *value;
        return std::nullopt;
    };

    const FamilySpec &limits = familySpec(chip);
    double frequencyHz = 0.0;
    double dutyPercent = 0.0;
    double rtOhm = 0.0;
    double ctFarad = 0.0;
    if (forward) {
        if (auto error = number(freqOption, Unit::Hertz, frequencyHz))
            return fail(kUsageError, *error);
        if (auto error = number(dutyOption, Unit::Percent, dutyPercent))
            return fail(kUsageError, *error);
        const double maxHz = limits.maxFrequencyHz;
        if (!(frequencyHz > 0.0))
            return fail(kUsageError, "--freq: must be above 0 Hz");
        if (frequencyHz > maxHz)
            return fail(kUsageError,
                "--freq: " + quoted(parser.value(freqOption)) + " is above "
                    + formatEngineering(maxHz, Unit::Hertz) + ", the most for " + familyName(chip));
        if (!(dutyPercent > 0.0))
            return fail(kUsageError, "--duty: must be above 0 %");
        if (dutyPercent >= limits.maxDutyPercent)
            return fail(kUsageError,
                "--duty: " + quoted(parser.value(dutyOption))
                    + " leaves no time to discharge CT; stay below "
                    + formatEngineering(limits.maxDutyPercent, Unit::Percent) + " for "
                    + familyName(chip));
        const TimingParts parts = computeTiming(frequencyHz, dutyPercent, chip);
        rtOhm = parts.rtOhm;
        ctFarad = parts.ctFarad;
    } else {
        if (auto error = number(rtOption, Unit::Ohm, rtOhm))
            return fail(kUsageError, *error);
        if (auto error = number(ctOption, Unit::Farad, ctFarad))
            return fail(kUsageError, *error);
        if (!(rtOhm > 0.0))
            return fail(kUsageError, "--rt: must be above 0");
        if (!(ctFarad > 0.0))
            return fail(kUsageError, "--ct: must be above 0");
        const OperatingPoint op = operatingPoint(rtOhm, ctFarad, chip);
        if (!std::isfinite(op.frequencyHz))
            return fail(kNoOscillation,
                "no oscillation: with RT " + formatEngineering(rtOhm, Unit::Ohm) + ", at or below "
                    + formatEngineering(stallResistanceOhm(chip), Unit::Ohm)
                    + " (3.8 V over the discharge current), the " + familyName(chip)
                    + " cannot discharge CT");
        frequencyHz = op.frequencyHz;
        dutyPercent = op.dutyPercent;
    }

    std::optional<StandardPair> standard;
    if (series) {
        const std::vector<StandardPair> best = bestStandardPairs(
            { chip, frequencyHz, dutyPercent, limits.dischargeCurrentA }, *series, 1);
        if (best.empty())
            return fail(kNoOscillation,
                std::string("no pair of ") + seriesName(*series) + " parts meets the design");
        standard = best.front();
    }

    if (parser.isSet(jsonOption)) {
        QJsonObject object {
            { QStringLiteral("chip"), QLatin1String(familyName(chip)) },
            { QStringLiteral("frequency_hz"), frequencyHz },
            { QStringLiteral("duty_percent"), dutyPercent },
            { QStringLiteral("rt_ohm"), rtOhm },
            { QStringLiteral("ct_farad"), ctFarad },
        };
        if (standard) {
            object.insert(QStringLiteral("standard"),
                QJsonObject {
                    { QStringLiteral("series"), QLatin1String(seriesName(*series)) },
                    { QStringLiteral("rt_ohm"), standard->rtOhm },
                    { QStringLiteral("ct_farad"), standard->ctFarad },
                    { QStringLiteral("frequency_hz"), standard->frequencyHz },
                    { QStringLiteral("duty_percent"), standard->dutyPercent },
                });
        }
        const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
        std::printf("%s\n", json.constData());
        return 0;
    }

    printRow("chip", familyName(chip));
    printRow("frequency", formatEngineering(frequencyHz, Unit::Hertz));
    printRow("duty cycle", formatEngineering(dutyPercent, Unit::Percent));
    printRow("RT", formatEngineering(rtOhm, Unit::Ohm));
    printRow("CT", formatEngineering(ctFarad, Unit::Farad));
    if (standard) {
        const std::string name = seriesName(*series);
        printRow((name + " choice").c_str(),
            "RT " + formatEngineering(standard->rtOhm, Unit::Ohm) + ", CT "
                + formatEngineering(standard->ctFarad, Unit::Farad));
        printRow("  frequency",
            formatEngineering(standard->frequencyHz, Unit::Hertz) + ", "
                + signedPercent(100.0 * (standard->frequencyHz - frequencyHz) / frequencyHz));
        printRow("  duty cycle",
            formatEngineering(standard->dutyPercent, Unit::Percent) + ", "
                + signedPercent(100.0 * (standard->dutyPercent - dutyPercent) / dutyPercent));
    }
    return 0;
}
