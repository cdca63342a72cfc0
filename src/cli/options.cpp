// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "cli/plaintext.h"
#include "cli/request.h"
#include "core/ascii.h"
#include "core/standardparts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdlib>

namespace tamberlo::cli {

namespace {

#ifdef TAMBERLO_PLOT
// The --plot and --report rows take this one value, so the two options appear in the help, or stay
// out of it, together.
constexpr Shown kChartShown = Shown::InUsage;
#else
// Both rows stay in the table, so the parser still knows their names; addOptions() turns Nowhere
// into Qt's hidden flag, which takes them out of the help only.
constexpr Shown kChartShown = Shown::Nowhere; // read only to say that it is missing
#endif

// Where each option's value goes.
void setHelp(Request &request, const Value &)
{
    // Stored by the rows of --help and --help-all alike. The unnamed Value is there because each
    // row's `store` has the same signature, switches included.
    request.mode = Mode::Help;
}

void setVersion(Request &request, const Value &)
{
    request.mode = Mode::Version;
}

// A number the engine always takes, and one it takes where it is given (a tolerance).
template <double DesignRequest::*number> void setNumber(Request &request, const Value &value)
{
    // The member pointer is a template argument, so each instantiation is a plain function that
    // fits Option::store. The field is a bare double: nothing in it tells a given number from its
    // default.
    request.design.*number = value.number;
}

// Assigning engages the optional, so a tolerance given as 0 % differs from none given: boxText()
// prints "±0 %" for the first and nothing for the second.
template <std::optional<double> DesignRequest::*number>
void setGivenNumber(Request &request, const Value &value)
{
    request.design.*number = value.number;
}

// One --chip value fills five fields: the design's family and line, which the figures depend on,
// and the request's part, grade and text, which tell how the chip was named.
void setFamily(Request &request, const Value &value)
{
    request.design.family = value.family;
    // A family name carries no part, so its line is UC384x; a part number brings its own line.
    request.design.part = value.part ? value.part->line : PartLine::UC384x;
    // Stays empty for a family name, unlike design.part above, which holds a line either way.
    request.part = value.part;
    request.grade = value.grade;
    // tableText() prints this as the chip, or the family's name where it is empty.
    request.partNumber = value.text;
}

// The tops of the ranges that are the chip's own.
double maxFrequencyOf(const ChipChoice &chip)
{
    // The line and the family both count here. The rules of --freq and --measured-freq share this
    // top, so a measurement is held to the same range as a design.
    return lineMaxFrequencyHz(chip.line, chip.family);
}

// The family alone decides; the line of parts plays no role. --duty and --measured-duty both use
// it, as an open end.
double maxDutyOf(const ChipChoice &chip)
{
    return familyTraits(chip.family).maxDutyPercent;
}

// The line's thresholds alone decide, whatever the family. Where a rule has such a function,
// highFor() returns its result and leaves the rule's own `high` aside.
double maxSwingOf(const ChipChoice &chip)
{
    return maxSwingV(partLineTraits(chip.line).thresholds);
}

// Fills one of two fields and leaves the other as it was: 1.5:1.81 goes into the range as a spread
// for the worst case, 1.6 into the single value that replaces the nominal.
void setThresholdSwing(Request &request, const Value &value)
{
    if (value.span)
        request.design.thresholdSwingRange = value.span;
    else
        request.design.thresholdSwingV = value.number;
}

void setTemperature(Request &request, const Value &value)
{
    // A single temperature becomes a range with equal ends, so 25 is stored as 25:25 and no second
    // field is needed, unlike the swing and the discharge current.
    const Span span = value.span.value_or(Span { value.number, value.number });
    request.design.temperature = TemperatureRange { span.low, span.high };
}

// Overwrites both series whatever they held, so it has to be stored before --rt-series and
// --ct-series. With --series E24 --ct-series E12 both become E24 first, then CT's becomes E12.
void setSeries(Request &request, const Value &value)
{
    request.design.rtSeries = value.series;
    request.design.ctSeries = value.series;
}

// After --series in the table, so that each overrides its part of it in any order.
template <std::optional<ESeries> DesignRequest::*series>
void setPartSeries(Request &request, const Value &value)
{
    // Sets the series of one part and leaves the other's alone. That is why the rows of
    // --rt-series and --ct-series each need --series or the other one: between them both parts get
    // a series.
    request.design.*series = value.series;
}

// Writes to the Request itself and not to its design: the measured figures are for checkBench(),
// which sets them against the result of the given parts.
template <std::optional<double> Request::*number>
void setMeasured(Request &request, const Value &value)
{
    request.*number = value.number;
}

void setPairCount(Request &request, const Value &value)
{
    request.design.pairCount = value.count;
}

// As with the swing, one field or the other: 10m goes into dischargeCurrentA, which tableText()
// prints in a row of its own, while 7.8m:8.8m goes into the range, which gets no such row.
void setDischargeCurrent(Request &request, const Value &value)
{
    if (value.currentRange)
        request.design.dischargeCurrentRange = value.currentRange;
    else
        request.design.dischargeCurrentA = value.number;
}

void setJson(Request &request, const Value &)
{
    request.json = true;
}

void setPlotPath(Request &request, const Value &value)
{
    request.plotPath = value.text;
}

void setSpicePath(Request &request, const Value &value)
{
    request.spicePath = value.text;
}

void setReportPath(Request &request, const Value &value)
{
    request.reportPath = value.text;
}

// The lines' own figures the help of the spread's options names.
std::string nominalCurrentOf(PartLine line)
{
    return conciseText(partLineTraits(line).dischargeCurrentA, Unit::Ampere);
}

std::string currentSpreadOf(PartLine line)
{
    // Printed in the form IMIN:IMAX that --discharge-current itself takes, so that a user can copy
    // the default from the help and change it.
    const Span &spread = partLineTraits(line).dischargeCurrentSpreadA;
    return argumentText(spread.low, Unit::Ampere, kMinFigureDigits) + ":"
        + argumentText(spread.high, Unit::Ampere, kMinFigureDigits);
}

// perLine() compares this whole text, so two lines of parts share an entry only where the swing,
// the centre and both ends of the spread print alike.
std::string swingOf(PartLine line)
{
    const PartLineTraits &traits = partLineTraits(line);
    return shortestDecimal(traits.thresholds.swingV) + " about "
        + shortestDecimal(thresholdCentreV(traits.thresholds)) + " V, spread "
        + shortestDecimal(traits.swingSpreadV.low) + ":"
        + shortestDecimal(traits.swingSpreadV.high);
}

// The family is a fixed one, there to complete the Part. The help calls this for the two UCC lines
// only; the ranges of the UC and CS lines are written out in the text of --temperature and must be
// kept in step by hand.
std::string rangeOf(PartLine line)
{
    const TemperatureRange range = partTemperatureRange({ line, Family::UC3842, std::nullopt });
    return shortestDecimal(range.lowC) + ":" + shortestDecimal(range.highC);
}

// The order of the rows is part of the behaviour: the help lists them in it, and --series has to
// come before the two options that override it. The rules that two rows share are built once at
// the top.
std::vector<Option> table()
{
    // Closed at both ends, so 0 % is a valid tolerance.
    const Rule tolerance { Unit::Percent, "a tolerance in %", "1, 0.5 %", 0.0,
        kMaxTolerancePercent };
    // The 0.0 for the top is never compared with a value, because maxFrequencyOf takes its place
    // in highFor().
    const Rule frequency { Unit::Hertz, "a frequency", "100k, 100 kHz, 1e5", kMinFrequencyHz, 0.0,
        false, maxFrequencyOf };
    // Open at both ends: 0 is refused, and so is the chip's maximum itself. With a top of 50 %,
    // 49.9 passes and 50 does not.
    const Rule duty { Unit::Percent, "a duty cycle in %", "45, 45.5 %", 0.0, 0.0, true, maxDutyOf };
    // Each row fills Option by position, so a member moved or inserted in that struct shifts all
    // the rows. A `{}` in a row is an empty list of needs, and std::nullopt a value without a
    // range.
    return {
        { "h", "help", nullptr, "Print this help and exit.", ValueKind::Switch, Role::Help,
            Shown::InOptions, {}, std::nullopt, setHelp },
        { nullptr, "help-all", nullptr, "Print this help and exit.", ValueKind::Switch, Role::Help,
            Shown::Nowhere, {}, std::nullopt, setHelp },
        { "v", "version", nullptr, "Print the version, copyright and licence, and exit.",
            ValueKind::Switch, Role::Version, Shown::InOptions, {}, std::nullopt, setVersion },
        { nullptr, "chip", "CHIP",
            "Controller: " + acceptedChipNames() + ". The default is " + familyName(Family::UC3842)
                + ".",
            ValueKind::Chip, Role::Setting, Shown::InUsage, {}, std::nullopt, setFamily },
        { nullptr, "freq", "HZ", "Output (switching) frequency, in Hz unless prefixed: 100k.",
            ValueKind::Number, Role::Design, Shown::InUsage, {}, frequency,
            setNumber<&DesignRequest::frequencyHz> },
        { nullptr, "duty", "PERCENT", "Maximum duty cycle in percent.", ValueKind::Number,
            Role::Design, Shown::InUsage, {}, duty, setNumber<&DesignRequest::dutyPercent> },
        { nullptr, "rt", "OHMS", "Timing resistor, in ohms unless prefixed: 4k7, 10k.",
            ValueKind::Number, Role::Parts, Shown::InUsage, {},
            Rule { Unit::Ohm, "a resistance", "4k7, 4.7k, 4700 ohm", kMinRtOhm, kMaxRtOhm },
            setNumber<&DesignRequest::rtOhm> },
        { nullptr, "ct", "FARADS", "Timing capacitor, in farads unless prefixed: 3n3, 2.2nF.",
            ValueKind::Number, Role::Parts, Shown::InUsage, {},
            Rule { Unit::Farad, "a capacitance", "3n3, 3.3nF, 0.0033u", kMinCtFarad, kMaxCtFarad },
            setNumber<&DesignRequest::ctFarad> },
        { nullptr, "series", "SERIES",
            "Also the best pairs of standard parts of " + acceptedSeriesNames()
                + ", RT and CT alike: at most the duty cycle asked for, and closest to it and to "
                  "the frequency (with --freq and --duty).",
            ValueKind::Series, Role::DesignSetting, Shown::InUsage, {}, std::nullopt, setSeries },
        { nullptr, "rt-series", "SERIES",
            "RT's series, in place of the one --series sets, whatever the order: "
            "--rt-series E96 --ct-series E12.",
            ValueKind::Series, Role::DesignSetting, Shown::InOptions, { "series", "ct-series" },
            std::nullopt, setPartSeries<&DesignRequest::rtSeries> },
        { nullptr, "ct-series", "SERIES", "CT's series, likewise.", ValueKind::Series,
            Role::DesignSetting, Shown::InOptions, { "series", "rt-series" }, std::nullopt,
            setPartSeries<&DesignRequest::ctSeries> },
        { nullptr, "top", "N",
            "With --series, --rt-series or --ct-series: the N best pairs, best first "
            "(default 1).",
            ValueKind::Count, Role::DesignSetting, Shown::InUsage,
            { "series", "rt-series", "ct-series" },
            Rule { std::nullopt, "a whole number", "", 1.0, kMaxRankedPairs }, setPairCount },
        { nullptr, "measured-freq", "HZ",
            "With --rt and --ct: the switching frequency measured on the board; fits the "
            "thresholds' swing with which these parts run at it (the current stays nominal: a "
            "frequency alone cannot show the duty cycle's error), and prints the command line "
            "that redesigns with it.",
            ValueKind::Number, Role::PartsSetting, Shown::InUsage, {}, frequency,
            setMeasured<&Request::measuredFrequencyHz> },
        { nullptr, "measured-duty", "PERCENT",
            "With --measured-freq: the maximum duty cycle measured as well; the charge then "
            "fits the swing and the discharge the current, and the redesign carries both.",
            ValueKind::Number, Role::PartsSetting, Shown::InUsage, { "measured-freq" }, duty,
            setMeasured<&Request::measuredDutyPercent> },
        { nullptr, "rt-tolerance", "PERCENT",
            "Tolerance of RT in percent, for the worst case: 1, 1%.", ValueKind::Number,
            Role::Setting, Shown::InTolerances, {}, tolerance,
            setGivenNumber<&DesignRequest::rtTolerancePercent> },
        { nullptr, "ct-tolerance", "PERCENT",
            "Tolerance of CT in percent, for the worst case: 5, 5%.", ValueKind::Number,
            Role::Setting, Shown::InTolerances, {}, tolerance,
            setGivenNumber<&DesignRequest::ctTolerancePercent> },
        { nullptr, "discharge-current", "AMPS",
            "The oscillator's discharge current in amperes: one value replaces the part's "
            "nominal ("
                + perLine(nominalCurrentOf)
                + ") and leaves the current's spread out of the worst case (10m on a UC384x gives "
                  "the "
                  "window's 3844/45 figures); a range IMIN:IMAX is the spread the worst case "
                  "covers (default the datasheets' at 25 °C: "
                + perLine(currentSpreadOf) + ").",
            ValueKind::Current, Role::Setting, Shown::InTolerances, {},
            Rule { Unit::Ampere, "a current", "8.3m, 7.8m:8.8m", kMinDischargeCurrentA,
                kMaxDischargeCurrentA },
            setDischargeCurrent },
        { nullptr, "threshold-swing", "VOLTS",
            "The oscillator thresholds' swing VH - VL in volts about the part's centre: one "
            "value replaces the part's nominal and leaves the swing's spread out of the worst "
            "case; a range MIN:MAX is the spread the worst case covers (by default the part's, "
            "fitted to its datasheet's frequencies at RT 10k, CT 3n3). The nominal, the centre "
            "and the spread: "
                + perLine(swingOf) + ".",
            ValueKind::Span, Role::Setting, Shown::InTolerances, {},
            Rule { std::nullopt, "a voltage", "1.6, 1.5:1.81, 1.7V", kMinSwingV, kMaxSwingV, true,
                maxSwingOf, "V" },
            setThresholdSwing },
        { nullptr, "temperature", "CELSIUS",
            "The temperatures MIN:MAX in °C the chip's spread is taken over (default 25), "
            "within the part's range: 0:70 for UC384x and CS384xB, -40:85 for UC284x, "
            "-55:125 for UC184x (their A and B parts alike), "
                + rangeOf(PartLine::UCC28C4x) + " for UCC28C4x, " + rangeOf(PartLine::UCC38C4x)
                + " for UCC38C4x. The UC and CS datasheets give the spread at 25 °C only, which is "
                  "used throughout; the UCC lines' spread over their whole range is used at any "
                  "other temperature than 25 °C.",
            ValueKind::Temperatures, Role::Setting, Shown::InTolerances, {},
            Rule { std::nullopt, "a temperature", "25, 0:70, -40:85", kAnyGradeRange.lowC,
                kAnyGradeRange.highC, false, nullptr, "°C" },
            setTemperature },
        { nullptr, "json", nullptr, "Print one JSON object instead of a table.", ValueKind::Switch,
            Role::Setting, Shown::InUsage, {}, std::nullopt, setJson },
        { nullptr, "plot", "FILE",
            "Also draw the design on a chart of frequency and duty cycle against RT, into "
#ifdef TAMBERLO_SVG
            "FILE: .svg or .png.",
#else
            "FILE: .png (this build writes no SVG).",
#endif
            ValueKind::ChartFile, Role::Setting, kChartShown, {}, std::nullopt, setPlotPath },
        { nullptr, "spice", "FILE",
            "Also write the oscillator of the parts (the best pair with --series) as a SPICE "
            "netlist into FILE.",
            ValueKind::File, Role::Setting, Shown::InUsage, {}, std::nullopt, setSpicePath },
        { nullptr, "report", "FILE",
            "Also write a report of the design into FILE, a PDF of A4 pages: the design, its "
            "parts and pairs, the worst case, the warnings, the chart and the command line "
            "that gives it.",
            ValueKind::ReportFile, Role::Setting, kChartShown, {}, std::nullopt, setReportPath },
    };
}

// A range's end: zero bare, a count without a unit, a value in a unit of its own ("25 °C"),
// and a value as a limit ("1 pF", "1 F").
std::string boundText(double value, std::optional<Unit> unit, const char *symbol)
{
    // Asked before the unit, because a rule with a symbol has no Unit: in the other order -55
    // would print bare and lose its "°C".
    if (symbol)
        return shortestDecimal(value) + " " + symbol;
    // A count has neither unit nor symbol and prints as "1". A zero needs no unit beside the other
    // bound, so the duty cycle's range begins "above 0 and below".
    if (!unit || value == 0.0)
        return shortestDecimal(value);
    // The unit is present here, since the test above has returned for a missing one.
    return conciseText(value, *unit);
}

} // namespace

const std::vector<Option> &options()
{
    // Built at the first call and kept until the program ends. The vector is const, so the
    // references that option() hands out stay valid.
    static const std::vector<Option> rows = table();
    return rows;
}

// Looks for the long name only. The string_view compares characters and not pointers, so the name
// may come from any buffer.
const Option &option(std::string_view name)
{
    const std::vector<Option> &all = options();
    const auto found
        = std::find_if(all.begin(), all.end(), [name](const Option &o) { return name == o.name; });
    // A name that is not in the table is a mistake in the code, such as a misspelt entry in a
    // row's `needs`. It stops the program in every build, where an assert could be compiled out
    // and *found would then read past the end.
    if (found == all.end())
        std::abort();
    return *found;
}

std::string optionName(const Option &option)
{
    return std::string("--") + option.name;
}

std::string perLine(std::string (*figure)(PartLine line))
{
    // A vector and not a map, so that the groups keep the order in which their figures first turn
    // up.
    std::vector<std::pair<std::string, std::vector<std::string>>> figures;
    // The list is written out: a line of parts added to PartLine has to be added here too, or the
    // help passes over it.
    for (PartLine line : { PartLine::UC384x, PartLine::UC384xA, PartLine::UC384xB,
             PartLine::CS384xB, PartLine::UCC28C4x, PartLine::UCC38C4x }) {
        const std::string text = figure(line);
        // Groups by the printed text and not by the number, so values that round to the same
        // figure share an entry, also where their lines are not neighbours in the list.
        const auto same = std::find_if(figures.begin(), figures.end(),
            [&text](const auto &entry) { return entry.first == text; });
        if (same == figures.end())
            figures.push_back({ text, { partLineTraits(line).name } });
        else
            same->second.emplace_back(partLineTraits(line).name);
    }
    std::string joined;
    for (const auto &[text, names] : figures) {
        joined += (joined.empty() ? "" : "; ") + text + " for ";
        // The first name gets no separator, the last one " and ", those between a comma: three
        // names give "a, b and c", two "a and b". The test for the first comes first so that a
        // single name stands alone.
        for (std::size_t i = 0; i < names.size(); ++i)
            joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return joined;
}

std::string chipRangeName(const ChipChoice &chip)
{
    return familyOrPartName(chip.line, chip.family);
}

// The family names come from kFamilies, but the part numbers are spelt out and need editing when a
// line is added.
std::string acceptedChipNames()
{
    std::string names;
    // The last family gets its comma too, because the part numbers follow it.
    for (Family family : kFamilies)
        names += std::string(familyName(family)) + ", ";
    return names
        + "or a part number: UC1842 to UC3845 with an optional A or B suffix, CS3842B to "
          "CS3845B, UCC28C42 to UCC28C45, UCC38C42 to UCC38C45 (\"UC\" and \"UCC\" optional)";
}

std::string partNumberText(std::string_view text, const Part &part)
{
    // The trimmed view is copied, as the capitals are written in place and the caller's text must
    // stay as it is.
    std::string number(ascii::trimmed(text));
    for (char &c : number)
        c = ascii::upper(c);
    // A text that does not begin with a digit has its prefix already and is returned as it is. The
    // test for empty has to come first, since front() on an empty string is undefined.
    if (number.empty() || number.front() < '0' || number.front() > '9')
        return number;
    // The digits alone need not tell the vendor, so the line of the parsed part picks the prefix:
    // "28C43" of the line UCC28C4x becomes "UCC28C43". Without a default label a compiler can
    // point out an enumerator that has no case.
    switch (part.line) {
    case PartLine::UCC28C4x:
    case PartLine::UCC38C4x:
        return "UCC" + number;
    case PartLine::CS384xB:
        return "CS" + number;
    case PartLine::UC384x:
    case PartLine::UC384xA:
    case PartLine::UC384xB:
        break;
    }
    // Only the front changes, so a suffix survives: "3842b" is "3842B" by now and leaves as
    // "UC3842B".
    return "UC" + number;
}

std::string rangeBounds(const Option &option, const ChipChoice &chip)
{
    // Switches, series and file names have no rule; they get an empty text, here and in
    // rangeText().
    if (!option.rule)
        return {};
    const Rule &rule = *option.rule;
    const std::string low = boundText(rule.low, rule.unit, rule.symbol);
    // Goes through highFor(), since the frequency's and the duty cycle's rules hold 0.0 as their
    // own top.
    const std::string high = boundText(rule.highFor(chip), rule.unit, rule.symbol);
    // The wording follows Rule::admits(): "above" and "below" where the bounds themselves are
    // refused, "to" where they are accepted.
    return rule.open ? "above " + low + " and below " + high : low + " to " + high;
}

std::string rangeText(const Option &option, const ChipChoice &chip)
{
    if (!option.rule)
        return {};
    const Rule &rule = *option.rule;
    std::string text = rangeBounds(option, chip);
    // Finds out whether the top depends on the family by working it out for one chip of each
    // UC384x kind. The swing's top ignores the family, so it comes out equal and the chip is not
    // named on its account.
    const bool byFamily = rule.chipHigh
        && rule.highFor({ PartLine::UC384x, Family::UC3842 })
            != rule.highFor({ PartLine::UC384x, Family::UC3844 });
    // On the UC384x the swing's range stands without a chip, on a UCC28C42 it ends in " for
    // UCC28C42/43". A rule without chipHigh, such as RT's, names no chip at all.
    if (byFamily || (rule.chipHigh && chip.line != PartLine::UC384x))
        text += " for " + chipRangeName(chip);
    return text;
}

std::string optionNames(Role role)
{
    std::string names;
    for (const Option &o : options()) {
        // Each further name is joined by " and ", which reads well for the two rows that Design
        // and Parts each have; a third row there would give "a and b and c".
        if (o.role == role)
            names += (names.empty() ? "" : " and ") + optionName(o);
    }
    return names;
}

std::string neededNames(const Option &needing)
{
    const std::vector<const char *> &needs = needing.needs;
    std::string names;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        // "or" and not "and", as any one of the needed options will do: --rt-series gives
        // "--series or --ct-series". An option without needs gives an empty text.
        const char *separator = i == 0 ? "" : i + 1 == needs.size() ? " or " : ", ";
        // The lookup through option() also checks the row: a needed name that is not in the table
        // aborts here.
        names += separator + optionName(option(needs[i]));
    }
    return names;
}

void addOptions(QCommandLineParser &parser)
{
    // Lets "-freq 100k" be read as "--freq 100k". Qt's default would take the word after a single
    // dash as a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option &o : options()) {
        QStringList names;
        if (o.shortName)
            names << QString::fromLatin1(o.shortName);
        names << QString::fromLatin1(o.name);
        // An empty value name tells Qt that the option is a switch; any other makes it expect a
        // value. The help is converted from UTF-8 because it holds signs such as "°C", while the
        // names are plain ASCII.
        QCommandLineOption qt(names, QString::fromStdString(o.help),
            o.valueName ? QString::fromLatin1(o.valueName) : QString());
        // Hidden options are still parsed; they are only left out of Qt's list.
        if (o.shown == Shown::Nowhere)
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
}

} // namespace tamberlo::cli
