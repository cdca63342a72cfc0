// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/request.h"

#include "cli/calc.h"
#include "cli/output.h"
#include "core/quantity.h"
#include "core/standardparts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifdef TAMBERLO_PLOT
#include "plot/chartformat.h"
#endif

#include <cmath>

namespace tamberlo::cli {

namespace {

// The first lines of the help, in place of Qt's usage line.
constexpr const char *kUsage
    = "Usage: tamberlo-calc [--chip CHIP] --freq HZ --duty PERCENT [--series SERIES [--top N]]\n"
      "                     [TOLERANCES] [--json]\n"
      "       tamberlo-calc [--chip CHIP] --rt OHMS --ct FARADS [TOLERANCES] [--json]\n"
      "TOLERANCES: [--rt-tolerance PERCENT] [--ct-tolerance PERCENT] [--discharge-current AMPS]\n"
      "Oscillator timing of UC3842 to UC3845 current-mode PWM controllers: RT and CT for a\n"
      "design, or the frequency and duty cycle that given parts give; the standard parts to\n"
      "buy, and how far frequency and duty cycle stray with the parts' tolerances.\n";

std::string helpEpilogue()
{
    const Family a = Family::UC3842;
    const Family b = Family::UC3844;
    return std::string("\n"
                       "Frequencies are the output (switching) frequency; the 3844/45 oscillator\n"
                       "runs at twice it, shown as \"oscillator\" (JSON \"oscillator_hz\").\n"
                       "\n"
                       "Numbers: '.' for the decimal point, an optional exponent, SI prefix\n"
                       "(p n u µ m k M G T) and unit in any case: 100k, 100 kHz, 4.7kohm, 3.3nF,\n"
                       "1e5; RKM notation: 4k7, 3n3, 2R2, 4M7, 1p5.\n"
                       "\n"
                       "Ranges:\n"
                       "  --freq  ")
        + frequencyRangeText(a) + "; " + frequencyRangeText(b) + "\n  --duty  " + dutyRangeText(a)
        + "; " + dutyRangeText(b) + "\n  --rt    " + rtRangeText() + "\n  --ct    " + ctRangeText()
        + "\n  --top   " + topRangeText() + "\n  --rt-tolerance, --ct-tolerance  "
        + toleranceRangeText() + "\n  --discharge-current  " + currentRangeText()
        + "\n"
          "\n"
          "Exit status: 0 done; 1 the parts cannot oscillate (RT at or below 3.8 V over the\n"
          "discharge current, at any corner of the tolerances) or no standard pair meets the\n"
          "design; 2 a usage mistake or a value out of range; 3 the output could not be\n"
          "written.\n"
          "\n"
          "Examples:\n"
          "  tamberlo-calc --freq 100k --duty 50          RT and CT for a design\n"
          "  tamberlo-calc --chip 3845 --rt 4k7 --ct 2n2  what these parts give\n"
          "  tamberlo-calc --freq 100k --duty 50 --series E96 --top 3 --rt-tolerance 1 \\\n"
          "      --ct-tolerance 5 --discharge-current 7.8m:8.8m\n"
          "                                  the parts to buy, and their worst case\n"
#ifdef TAMBERLO_PLOT
          "  tamberlo-calc --freq 100k --duty 50 --series E24 --plot design.svg\n"
          "                                  the design and its parts on a chart\n"
#endif
        ;
}

std::string versionText()
{
    return "tamberlo-calc " TAMBERLO_VERSION "\n"
           "Copyright (C) 2026 The Tamberlo developers\n"
           "Licence GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string optionName(const QCommandLineOption &option)
{
    return "--" + option.names().constLast().toStdString();
}

struct Options {
    QCommandLineOption help { { QStringLiteral("h"), QStringLiteral("help") },
        QStringLiteral("Print this help and exit.") };
    QCommandLineOption helpAll { QStringLiteral("help-all"),
        QStringLiteral("Print this help and exit.") };
    QCommandLineOption version { { QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Print the version, copyright and licence, and exit.") };
    QCommandLineOption chip { QStringLiteral("chip"),
        QString::fromStdString("Controller: " + acceptedFamilyNames() + ". The default is "
            + familyName(Family::UC3842) + "."),
        QStringLiteral("CHIP") };
    QCommandLineOption freq { QStringLiteral("freq"),
        QStringLiteral("Output (switching) frequency, in Hz unless prefixed: 100k."),
        QStringLiteral("HZ") };
    QCommandLineOption duty { QStringLiteral("duty"),
        QStringLiteral("Maximum duty cycle in percent."), QStringLiteral("PERCENT") };
    QCommandLineOption rt { QStringLiteral("rt"),
        QStringLiteral("Timing resistor, in ohms unless prefixed: 4k7, 10k."),
        QStringLiteral("OHMS") };
    QCommandLineOption ct { QStringLiteral("ct"),
        QStringLiteral("Timing capacitor, in farads unless prefixed: 3n3, 2.2nF."),
        QStringLiteral("FARADS") };
    QCommandLineOption series { QStringLiteral("series"),
        QStringLiteral("Also the best pairs of standard parts of E6, E12, E24, E48, E96 or "
                       "E192: at most the duty cycle asked for, and closest to it and to the "
                       "frequency (with --freq and --duty)."),
        QStringLiteral("SERIES") };
    QCommandLineOption top { QStringLiteral("top"),
        QStringLiteral("With --series: the N best pairs, best first (default 1)."),
        QStringLiteral("N") };
    QCommandLineOption rtTolerance { QStringLiteral("rt-tolerance"),
        QStringLiteral("Tolerance of RT in percent, for the worst case: 1, 1%."),
        QStringLiteral("PERCENT") };
    QCommandLineOption ctTolerance { QStringLiteral("ct-tolerance"),
        QStringLiteral("Tolerance of CT in percent, for the worst case: 5, 5%."),
        QStringLiteral("PERCENT") };
    QCommandLineOption dischargeCurrent { QStringLiteral("discharge-current"),
        QStringLiteral("The oscillator's discharge current in amperes: one value (8.3m) "
                       "replaces the family's nominal one; a range IMIN:IMAX (7.8m:8.8m) "
                       "is the spread the worst case covers."),
        QStringLiteral("AMPS") };
    QCommandLineOption json { QStringLiteral("json"),
        QStringLiteral("Print one JSON object instead of a table.") };
    QCommandLineOption plot { QStringLiteral("plot"),
        QStringLiteral("Also draw the design on a chart of frequency and duty cycle against "
                       "RT, into FILE: .svg or .png."),
        QStringLiteral("FILE") };
    // Further options are declared here, added in addOptions() and read in readRequest().

    // Options that take a value, each given once at most: a second one would silently win.
    std::vector<const QCommandLineOption *> valueOptions() const
    {
        return { &chip, &freq, &duty, &rt, &ct, &series, &top, &rtTolerance, &ctTolerance,
            &dischargeCurrent, &plot };
    }

    Options()
    {
        helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
#ifndef TAMBERLO_PLOT
        plot.setFlags(QCommandLineOption::HiddenFromHelp); // read only to say it is missing
#endif
    }
};

void addOptions(QCommandLineParser &parser, const Options &o)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({ o.help, o.helpAll, o.version, o.chip, o.freq, o.duty, o.rt, o.ct, o.series,
        o.top, o.rtTolerance, o.ctTolerance, o.dischargeCurrent, o.json, o.plot });
}

// Qt's parser says what failed in its own words; say it in the tool's: the option first.
Failure parserFailure(const QCommandLineParser &parser, const Options &o, const QStringList &args)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.constFirst();
        return { kExitUsage,
            (name.size() == 1 ? "-" : "--") + escapedText(name.toStdString())
                + ": unknown option" };
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (!arg.startsWith(QLatin1Char('-')))
            continue;
        const auto equals = arg.indexOf(QLatin1Char('='));
        const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1,
            equals < 0 ? -1 : equals - (arg.startsWith(QLatin1String("--")) ? 2 : 1));
        for (const QCommandLineOption *option : { &o.help, &o.helpAll, &o.version, &o.json }) {
            if (option->names().contains(name) && equals >= 0)
                return { kExitUsage, optionName(*option) + ": takes no value" };
        }
        for (const QCommandLineOption *option : o.valueOptions()) {
            if (option->names().contains(name) && equals < 0 && i + 1 == args.size())
                return { kExitUsage, optionName(*option) + ": missing value" };
        }
    }
    return { kExitUsage, escapedText(parser.errorText().toStdString()) };
}

// Reads one required number of a mode and checks it against its range.
struct NumberRule {
    const QCommandLineOption *option;
    Unit unit;
    const char *what; // "a frequency"
    const char *example; // "100k, 100 kHz"
    double low;
    bool lowIncluded;
    double high;
    bool highIncluded;
    std::string range;
};

// Reads one number of text (all of the option's value, or a part of it).
std::optional<Failure> readNumberText(const std::string &text, const NumberRule &rule, double &out)
{
    const std::string name = optionName(*rule.option);
    const std::optional<double> value = parseQuantity(text, rule.unit);
    if (!value)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is not " + rule.what
                + " (use '.' for the decimal point: " + rule.example + "); the range is "
                + rule.range };
    const bool aboveLow = rule.lowIncluded ? *value >= rule.low : *value > rule.low;
    const bool belowHigh = rule.highIncluded ? *value <= rule.high : *value < rule.high;
    if (!aboveLow || !belowHigh)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is out of range: " + rule.range };
    out = *value;
    return std::nullopt;
}

std::optional<Failure> readNumber(
    const QCommandLineParser &parser, const NumberRule &rule, double &out)
{
    if (!parser.isSet(*rule.option))
        return Failure { kExitUsage, optionName(*rule.option) + ": missing" };
    return readNumberText(parser.value(*rule.option).toStdString(), rule, out);
}

std::optional<Failure> readTolerance(
    const QCommandLineParser &parser, const QCommandLineOption &option, std::optional<double> &out)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const NumberRule rule { &option, Unit::Percent, "a tolerance in %", "1, 0.5 %", 0.0, true,
        kMaxTolerancePercent, true, toleranceRangeText() };
    double value = 0.0;
    if (auto failure = readNumber(parser, rule, value))
        return failure;
    out = value;
    return std::nullopt;
}

// One current, or the lowest and the highest separated by a colon.
std::optional<Failure> readCurrent(
    const QCommandLineParser &parser, const QCommandLineOption &option, Request &request)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const NumberRule rule { &option, Unit::Ampere, "a current", "8.3m, 7.8m:8.8m",
        kMinDischargeCurrentA, true, kMaxDischargeCurrentA, true, currentRangeText() };
    const std::string text = parser.value(option).toStdString();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        double value = 0.0;
        if (auto failure = readNumberText(text, rule, value))
            return failure;
        request.dischargeCurrentA = value;
        return std::nullopt;
    }
    const std::optional<double> low = parseQuantity(text.substr(0, colon), Unit::Ampere);
    const std::optional<double> high = parseQuantity(text.substr(colon + 1), Unit::Ampere);
    if (!low || !high)
        return Failure { kExitUsage,
            optionName(option) + ": " + quoted(text)
                + " is not a current or a range IMIN:IMAX (use '.' for the decimal point: "
                + rule.example + "); the range is " + rule.range };
    const CurrentRange range { *low, *high };
    for (double value : { range.lowA, range.highA }) {
        if (!(value >= rule.low && value <= rule.high))
            return Failure { kExitUsage,
                optionName(option) + ": " + quoted(text) + " is out of range: " + rule.range };
    }
    if (range.lowA > range.highA)
        return Failure { kExitUsage,
            optionName(option) + ": " + quoted(text)
                + " gives the highest current first (use IMIN:IMAX)" };
    request.dischargeCurrentRange = range;
    return std::nullopt;
}

std::optional<Failure> readTop(
    const QCommandLineParser &parser, const QCommandLineOption &option, Request &request)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const std::string name = optionName(option);
    if (!request.series)
        return Failure { kExitUsage, name + ": only with --series" };
    const QString text = parser.value(option);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return Failure { kExitUsage,
            name + ": " + quoted(text.toStdString()) + " is not a whole number; the range is "
                + topRangeText() };
    if (value < 1 || value > kMaxRankedPairs)
        return Failure { kExitUsage,
            name + ": " + quoted(text.toStdString()) + " is out of range: " + topRangeText() };
    request.top = value;
    return std::nullopt;
}

} // namespace

std::string frequencyRangeText(Family family)
{
    return conciseText(kMinFrequencyHz, Unit::Hertz) + " to "
        + conciseText(familyTraits(family).maxFrequencyHz, Unit::Hertz) + " for "
        + familyName(family);
}

std::string dutyRangeText(Family family)
{
    return "above 0 and below " + conciseText(familyTraits(family).maxDutyPercent, Unit::Percent)
        + " for " + familyName(family);
}

std::string rtRangeText()
{
    return conciseText(kMinRtOhm, Unit::Ohm) + " to " + conciseText(kMaxRtOhm, Unit::Ohm);
}

std::string ctRangeText()
{
    // Farads are shown in pF, nF and µF; the top of the range reads better in farads.
    return conciseText(kMinCtFarad, Unit::Farad) + " to 1 F";
}

std::string topRangeText()
{
    return "1 to " + std::to_string(kMaxRankedPairs);
}

std::string toleranceRangeText()
{
    return "0 to " + conciseText(kMaxTolerancePercent, Unit::Percent);
}

std::string currentRangeText()
{
    return conciseText(kMinDischargeCurrentA, Unit::Ampere) + " to "
        + conciseText(kMaxDischargeCurrentA, Unit::Ampere);
}

std::variant<Request, Failure> readRequest(const QStringList &arguments)
{
    const Options o;
    QCommandLineParser parser;
    addOptions(parser, o);
    if (!parser.parse(arguments))
        return parserFailure(parser, o, arguments);

    Request request;
    if (parser.isSet(o.help) || parser.isSet(o.helpAll)) {
        QString help = parser.helpText();
        help.remove(0, help.indexOf(QLatin1Char('\n')) + 1); // Qt's usage line
        request.mode = Mode::Help;
        request.text = kUsage + help.toStdString() + helpEpilogue();
        return request;
    }
    if (parser.isSet(o.version)) {
        request.mode = Mode::Version;
        request.text = versionText();
        return request;
    }
    if (!parser.positionalArguments().isEmpty())
        return Failure { kExitUsage,
            "unexpected argument "
                + quoted(parser.positionalArguments().constFirst().toStdString()) };
    for (const QCommandLineOption *option : o.valueOptions()) {
        if (parser.values(*option).size() > 1)
            return Failure { kExitUsage, optionName(*option) + ": given more than once" };
    }

    if (parser.isSet(o.chip)) {
        const std::string text = parser.value(o.chip).toStdString();
        const std::optional<Family> family = parseFamily(text);
        if (!family)
            return Failure { kExitUsage,
                "--chip: unknown chip " + quoted(text) + " (use " + acceptedFamilyNames() + ")" };
        request.family = *family;
    }
    if (parser.isSet(o.series)) {
        const std::string text = parser.value(o.series).toStdString();
        request.series = parseSeries(parser.value(o.series).trimmed().toStdString());
        if (!request.series)
            return Failure { kExitUsage,
                "--series: unknown series " + quoted(text)
                    + " (use E6, E12, E24, E48, E96 or E192)" };
    }
    request.json = parser.isSet(o.json);
    if (auto failure = readTop(parser, o.top, request))
        return *failure;
    if (auto failure = readTolerance(parser, o.rtTolerance, request.rtTolerancePercent))
        return *failure;
    if (auto failure = readTolerance(parser, o.ctTolerance, request.ctTolerancePercent))
        return *failure;
    if (auto failure = readCurrent(parser, o.dischargeCurrent, request))
        return *failure;
    if (parser.isSet(o.plot)) {
        const QString path = parser.value(o.plot);
#ifdef TAMBERLO_PLOT
        if (!plot::chartFormatForPath(path))
            return Failure { kExitUsage,
                "--plot: " + quoted(path.toStdString()) + " does not end in .svg or .png" };
        request.plotPath = path.toStdString();
#else
        return Failure { kExitUsage, "--plot: not available in this build" };
#endif
    }

    const bool forward = parser.isSet(o.freq) || parser.isSet(o.duty);
    const bool inverse = parser.isSet(o.rt) || parser.isSet(o.ct);
    if (forward && inverse)
        return Failure { kExitUsage, "give --freq and --duty, or --rt and --ct, not both" };
    if (!forward && !inverse)
        return Failure { kExitUsage, "give --freq and --duty, or --rt and --ct" };
    if (inverse && request.series)
        return Failure { kExitUsage, "--series: only with --freq and --duty" };

    const FamilyTraits &limits = familyTraits(request.family);
    if (forward) {
        request.mode = Mode::Forward;
        const NumberRule freq { &o.freq, Unit::Hertz, "a frequency", "100k, 100 kHz, 1e5",
            kMinFrequencyHz, true, limits.maxFrequencyHz, true,
            frequencyRangeText(request.family) };
        const NumberRule duty { &o.duty, Unit::Percent, "a duty cycle in %", "45, 45.5 %", 0.0,
            false, limits.maxDutyPercent, false, dutyRangeText(request.family) };
        if (auto failure = readNumber(parser, freq, request.frequencyHz))
            return *failure;
        if (auto failure = readNumber(parser, duty, request.dutyPercent))
            return *failure;
    } else {
        request.mode = Mode::Inverse;
        const NumberRule rt { &o.rt, Unit::Ohm, "a resistance", "4k7, 4.7k, 4700 ohm", kMinRtOhm,
            true, kMaxRtOhm, true, rtRangeText() };
        const NumberRule ct { &o.ct, Unit::Farad, "a capacitance", "3n3, 3.3nF, 0.0033u",
            kMinCtFarad, true, kMaxCtFarad, true, ctRangeText() };
        if (auto failure = readNumber(parser, rt, request.rtOhm))
            return *failure;
        if (auto failure = readNumber(parser, ct, request.ctFarad))
            return *failure;
    }
    return request;
}

} // namespace tamberlo::cli
