// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/request.h"

#include "cli/options.h"
#include "cli/outputfiles.h"
#include "cli/plaintext.h"
#include "core/ascii.h"
#include "core/quantity.h"

#include <QCommandLineParser>

#include <algorithm>

#ifdef TAMBERLO_PLOT
#include "plot/chartformat.h"
#endif

namespace tamberlo::cli {

namespace {

// Reads the command line into a Request, or into the one Failure that stops the run. readRequest()
// drives the steps: Qt's parser splits the arguments, the settings are read, then the numbers of a
// design or of given parts, and the checks that span several options come last. Each value goes
// through readGiven(), where readValue() picks a reader by the option's kind and the option's own
// store() puts the result in the request. The request fills up as it goes, and the ranges of later
// options depend on the chip stored in it, so the order matters.
QString qName(const Option &option)
{
    return QString::fromLatin1(option.name);
}

bool isSet(const QCommandLineParser &parser, const Option &option)
{
    return parser.isSet(qName(option));
}

// Qt's parser says what failed in its own words; say it in the tool's: the option first.
Failure parserFailure(const QCommandLineParser &parser, const QStringList &args)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.constFirst();
        return { kExitUsage,
            (name.size() == 1 ? "-" : "--") + escapedText(name.toStdString())
                + ": unknown option" };
    }
    // No unknown name, so the fault is in how a known option was given. The scan starts after the
    // program's name and stops at "--", behind which nothing is an option.
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (!arg.startsWith(QLatin1Char('-')))
            continue;
        const auto dashes = arg.startsWith(QLatin1String("--")) ? 2 : 1;
        const auto equals = arg.indexOf(QLatin1Char('='));
        // The name lies between the dashes and the equals sign: "--chip=X" has 2 dashes and the
        // sign at 6, which leaves 4 characters, "chip". Without a sign, -1 takes the rest.
        const std::string name = arg.mid(dashes, equals < 0 ? -1 : equals - dashes).toStdString();
        for (const Option &o : options()) {
            const bool named = name == o.name || (o.shortName && name == o.shortName);
            if (named && !o.valueName && equals >= 0)
                return { kExitUsage, optionName(o) + ": takes no value" };
            // An option can lack its value only as the last argument, since otherwise the parser
            // takes the next argument as the value.
            if (named && o.valueName && equals < 0 && i + 1 == args.size())
                return { kExitUsage, optionName(o) + ": missing value" };
        }
    }
    // What the scan cannot explain falls back to Qt's own words, escaped because they may echo
    // what was typed.
    return { kExitUsage, escapedText(parser.errorText().toStdString()) };
}

// One number of text (all of the option's value, or a part of it) in the option's unit.
std::optional<Failure> readNumberText(
    const std::string &text, const Option &option, const ChipChoice &chip, double &out)
{
    // The option must have a rule with a unit; both are used unchecked. Text that is no number and
    // a number out of range fail with different messages, and each states the range for this chip.
    const Rule &rule = *option.rule;
    const std::string name = optionName(option);
    const std::optional<double> value = parseQuantity(text, *rule.unit);
    if (!value)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is not " + rule.what
                + " (use '.' for the decimal point: " + rule.example + "); the range is "
                + rangeText(option, chip) };
    if (!rule.admits(*value, chip))
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is out of range: " + rangeText(option, chip) };
    // Written only on success, so a failure leaves the caller's number as it was.
    out = *value;
    return std::nullopt;
}

// One current, or the lowest and the highest separated by a colon.
std::optional<Failure> readCurrent(
    const std::string &text, const Option &option, const ChipChoice &chip, Value &value)
{
    // Without a colon the value lands in number, with one in currentRange alone, so the option's
    // store() can tell the two forms apart.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return readNumberText(text, option, chip, value.number);
    const Rule &rule = *option.rule;
    const std::string name = optionName(option);
    const std::optional<double> low = parseQuantity(text.substr(0, colon), *rule.unit);
    const std::optional<double> high = parseQuantity(text.substr(colon + 1), *rule.unit);
    if (!low || !high)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is not " + rule.what
                + " or a range IMIN:IMAX (use '.' for the decimal point: " + rule.example
                + "); the range is " + rangeText(option, chip) };
    // Each end must itself be admitted by the rule. Equal ends pass the order test below, so a
    // range may be a single point.
    if (!rule.admits(*low, chip) || !rule.admits(*high, chip))
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is out of range: " + rangeText(option, chip) };
    if (*low > *high)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " gives the highest current first (use IMIN:IMAX)" };
    value.currentRange = CurrentRange { *low, *high };
    return std::nullopt;
}

// A plain number with an optional symbol after it ("1.7", "1.7 V", "-40", "85 °C").
std::optional<double> plainNumber(std::string text, const char *symbol)
{
    const std::string_view sym(symbol);
    const auto endsWith = [&text](std::string_view tail) {
        if (text.size() < tail.size())
            return false;
        return ascii::equalIgnoringCase(
            std::string_view(text).substr(text.size() - tail.size()), tail);
    };
    // The text is a copy, so it can be trimmed and shortened in place. Trimming comes first, or a
    // space at the end would hide the symbol from endsWith().
    text = std::string(ascii::trimmed(text));
    // "85 °C" loses the three bytes of "°C" and keeps "85 ". Where the symbol is °C a bare "C" or
    // "c" will do, as the degree sign is hard to type.
    if (endsWith(sym))
        text.resize(text.size() - sym.size());
    else if (sym == "°C" && endsWith("C"))
        text.resize(text.size() - 1);
    // The number is read below as a percentage, so a "%" is refused first; otherwise "85 %" could
    // pass for a temperature. A symbol with no number before it is refused too.
    if (text.find('%') != std::string::npos || ascii::trimmed(text).empty())
        return std::nullopt;
    return parseQuantity(text, Unit::Percent);
}

// One number, or the lowest and the highest separated by a colon, in the rule's symbol.
std::optional<Failure> readSpan(
    const std::string &text, const Option &option, const ChipChoice &chip, Value &value)
{
    const Rule &rule = *option.rule;
    const std::string name = optionName(option);
    const std::size_t colon = text.find(':');
    const std::optional<double> low
        = plainNumber(colon == std::string::npos ? text : text.substr(0, colon), rule.symbol);
    // One number serves as both ends, so the checks below need no case of their own for it.
    const std::optional<double> high
        = colon == std::string::npos ? low : plainNumber(text.substr(colon + 1), rule.symbol);
    if (!low || !high)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is not " + rule.what + " or a range MIN:MAX ("
                + rule.example + "); the range is " + rangeText(option, chip) };
    if (!rule.admits(*low, chip) || !rule.admits(*high, chip))
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " is out of range: " + rangeText(option, chip) };
    if (*low > *high)
        return Failure { kExitUsage,
            name + ": " + quoted(text) + " gives the highest first (use MIN:MAX)" };
    // The low end is stored either way and the span only where a colon was typed: "-40:85" gives
    // number -40 and a span of -40 to 85, while "25" gives number 25 and no span.
    value.number = *low;
    if (colon != std::string::npos)
        value.span = Span { *low, *high };
    return std::nullopt;
}

// Whose range the temperatures lie outside: ", the grade of the --chip part" where its
// grade sets it, ", the range of the --chip part" where its line does.
std::string partRangeName(const Request &request)
{
    // Asks in the same order as checkTemperature() chooses its range, part before grade, so that
    // the message names the range that was applied. With neither, it adds nothing.
    if (request.part && partLineTraits(request.part->line).temperature)
        return ", the range of the --chip part";
    return request.grade ? ", the grade of the --chip part" : "";
}

// The temperatures asked for must lie within the range of the part --chip names (its line's,
// else its grade's); a family name ("3842/43") reads as the commercial grade, as its digits
// do. Without --chip, within every grade's.
std::optional<Failure> checkTemperature(const Request &request)
{
    if (!request.design.temperature)
        return std::nullopt;
    const TemperatureRange range = request.part ? partTemperatureRange(*request.part)
        : request.grade                         ? gradeRange(*request.grade)
                                                : kAnyGradeRange;
    const TemperatureRange &asked = *request.design.temperature;
    // Both limits belong to the range, and the whole span must fit: against 0 to 70, a request for
    // 0:70 passes and 25:85 fails on its high end.
    if (asked.lowC >= range.lowC && asked.highC <= range.highC)
        return std::nullopt;
    const auto celsius = [](double c) {
        return shortestDecimal(c) + " °C";
    };
    return Failure { kExitUsage,
        optionName(option("temperature")) + ": " + celsius(asked.lowC) + " to "
            + celsius(asked.highC) + " lies outside " + celsius(range.lowC) + " to "
            + celsius(range.highC) + partRangeName(request) };
}

std::optional<Failure> readCount(
    const QString &text, const Option &option, const ChipChoice &chip, Value &value)
{
    const std::string name = optionName(option);
    bool ok = false;
    // toInt() clears ok for "2.5", for words and for a number too large for an int, so these all
    // fail as not being a count.
    const int count = text.trimmed().toInt(&ok);
    if (!ok)
        return Failure { kExitUsage,
            name + ": " + quoted(text.toStdString()) + " is not " + option.rule->what
                + "; the range is " + rangeText(option, chip) };
    if (!option.rule->admits(count, chip))
        return Failure { kExitUsage,
            name + ": " + quoted(text.toStdString())
                + " is out of range: " + rangeText(option, chip) };
    value.count = count;
    return std::nullopt;
}

// The value of an option that was given, read as its kind says, for a design on `chip`.
std::optional<Failure> readValue(
    const QCommandLineParser &parser, const Option &option, const ChipChoice &chip, Value &value)
{
    // A switch has no value to ask the parser for; its store() gets an untouched Value.
    if (!option.valueName)
        return std::nullopt;
    const QString given = parser.value(qName(option));
    const std::string text = given.toStdString();
    const std::string name = optionName(option);
    switch (option.kind) {
    case ValueKind::Switch:
        return std::nullopt;
    case ValueKind::Chip:
        // A full part number is tried before a family name because it says more: it also sets the
        // part and its text, which the temperature range and partLabel() use. A family name leaves
        // both unset, so later steps fall back on the grade.
        if (const std::optional<Part> part = parsePart(text)) {
            value.family = part->family;
            value.grade = part->grade;
            value.part = part;
            value.text = partNumberText(text, *part);
            return std::nullopt;
        }
        // A family name ("3842/43"): the UC384x's parts of that family, of the commercial
        // grade that its digits name.
        if (const std::optional<Family> f = parseFamily(text)) {
            value.family = *f;
            value.grade = parseGrade(text);
            return std::nullopt;
        }
        return Failure { kExitUsage,
            name + ": unknown chip " + quoted(text) + " (use " + acceptedChipNames() + ")" };
    case ValueKind::Series:
        if (const std::optional<ESeries> s = parseSeries(given.trimmed().toStdString())) {
            value.series = *s;
            return std::nullopt;
        }
        return Failure { kExitUsage,
            name + ": unknown series " + quoted(text) + " (use " + acceptedSeriesNames() + ")" };
    case ValueKind::Count:
        return readCount(given, option, chip, value);
    case ValueKind::Number:
        return readNumberText(text, option, chip, value.number);
    case ValueKind::Current:
        return readCurrent(text, option, chip, value);
    case ValueKind::Span:
    case ValueKind::Temperatures:
        return readSpan(text, option, chip, value);
    case ValueKind::ChartFile:
#ifdef TAMBERLO_PLOT
        // The ending is checked while the options are read, so a wrong name stops the run before
        // anything is calculated. The path is then stored as typed; a build without the plot code
        // refuses the option itself.
        if (!plot::chartFormatForPath(given))
            return Failure { kExitUsage,
                name + ": " + quoted(text) + " does not end in " + plot::acceptedChartEndings() };
        value.text = text;
        return std::nullopt;
#else
        return Failure { kExitUsage, name + ": not available in this build" };
#endif
    case ValueKind::ReportFile:
#ifdef TAMBERLO_PLOT
        if (!plot::isReportPath(given))
            return Failure { kExitUsage, name + ": " + quoted(text) + " does not end in .pdf" };
        value.text = text;
        return std::nullopt;
#else
        return Failure { kExitUsage, name + ": not available in this build" };
#endif
    case ValueKind::File:
        value.text = text;
        return std::nullopt;
    }
    // Reached only by a kind that has no case above; the Value then stays as it was made.
    return std::nullopt;
}

std::optional<Failure> readGiven(
    const QCommandLineParser &parser, const Option &option, Request &request)
{
    // Each option starts from a new Value, and store() runs only after a successful read, so
    // nothing of a refused value reaches the request.
    Value value;
    // The chip is taken from the request as it stands now. An option read before --chip would be
    // judged by the ranges of the default chip.
    if (auto failure = readValue(
            parser, option, ChipChoice { request.design.part, request.design.family }, value))
        return failure;
    option.store(request, value);
    return std::nullopt;
}

} // namespace

std::string partLabel(const Request &request)
{
    return request.partNumber.empty() ? partName(request.design.part, request.design.family)
                                      : request.partNumber;
}

std::variant<Request, Failure> readRequest(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    // parse() reports a failure instead of ending the program as process() would, which leaves the
    // message and the exit code to the tool.
    if (!parser.parse(arguments))
        return parserFailure(parser, arguments);

    Request request;
    // Help and the version answer whatever else is given.
    for (const Option &o : options()) {
        // Returns before the checks below, so --help works beside a missing number or a stray
        // argument. It comes after parse(), though, so an unknown option still fails first.
        if ((o.role == Role::Help || o.role == Role::Version) && isSet(parser, o)) {
            o.store(request, {});
            return request;
        }
    }
    if (!parser.positionalArguments().isEmpty())
        return Failure { kExitUsage,
            "unexpected argument "
                + quoted(parser.positionalArguments().constFirst().toStdString()) };
    // A second value would silently win.
    for (const Option &o : options()) {
        // Only options with a value are held to this; repeating a switch changes nothing.
        if (o.valueName && parser.values(qName(o)).size() > 1)
            return Failure { kExitUsage, optionName(o) + ": given more than once" };
    }

    // The settings, the chip first: the ranges of the numbers depend on it.
    for (const Option &o : options()) {
        // The settings of both kinds are read here, before it is known whether this is a design or
        // given parts. The kind that does not fit is turned away further down, so a bad value in
        // it is reported first.
        const bool setting = o.role == Role::Setting || o.role == Role::DesignSetting
            || o.role == Role::PartsSetting;
        if (!setting || !isSet(parser, o))
            continue;
        // One of the options named in needs is enough. With an empty list any_of() gives false, so
        // the test below asks about the list first.
        const bool needed = std::any_of(o.needs.begin(), o.needs.end(),
            [&](const char *name) { return parser.isSet(QString::fromLatin1(name)); });
        if (!o.needs.empty() && !needed)
            return Failure { kExitUsage, optionName(o) + ": only with " + neededNames(o) };
        if (auto failure = readGiven(parser, o, request))
            return *failure;
    }

    // Waits for the end of the loop because it compares two settings, the temperature and the
    // chip.
    if (auto failure = checkTemperature(request))
        return *failure;

    // A design or given parts: the numbers of one kind, all of them.
    const auto anySet = [&](Role role) {
        for (const Option &o : options()) {
            if (o.role == role && isSet(parser, o))
                return true;
        }
        return false;
    };
    const bool design = anySet(Role::Design);
    const bool parts = anySet(Role::Parts);
    const std::string choice
        = "give " + optionNames(Role::Design) + ", or " + optionNames(Role::Parts);
    if (design && parts)
        return Failure { kExitUsage, choice + ", not both" };
    // With the program's name alone, the message also points to --help; someone who gave some
    // options gets the short form.
    if (!design && !parts && arguments.size() <= 1)
        return Failure { kExitUsage, choice + " (tamberlo-calc --help lists every option)" };
    if (!design && !parts)
        return Failure { kExitUsage, choice };
    const Role needed = design ? Role::Design : Role::Parts;
    // A setting of the other kind of request.
    const Role other = design ? Role::Parts : Role::Design;
    // Settings follow the numbers: with the numbers of a design, a setting that belongs to given
    // parts is refused, and the other way round.
    const Role otherSetting = design ? Role::PartsSetting : Role::DesignSetting;
    for (const Option &o : options()) {
        if (o.role == otherSetting && isSet(parser, o))
            return Failure { kExitUsage, optionName(o) + ": only with " + optionNames(other) };
    }
    // Set from which numbers were given, as no option names the mode. It decides which fields of
    // the design titleText() reads.
    request.design.mode = design ? DesignMode::Forward : DesignMode::Parts;
    for (const Option &o : options()) {
        if (o.role != needed)
            continue;
        // One number of the kind was enough to choose it, but each of them is required: where a
        // design gives its frequency and no duty cycle, the duty option is reported as missing.
        if (!isSet(parser, o))
            return Failure { kExitUsage, optionName(o) + ": missing" };
        if (auto failure = readGiven(parser, o, request))
            return *failure;
    }
    // Comes last, when the paths of all the files are in the request; a clash found here stops the
    // run before a file is written.
    if (auto failure = sameOutputFiles(request))
        return *failure;
    return request;
}

} // namespace tamberlo::cli
