// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "cli/plaintext.h"
#include "cli/request.h"
#include "core/standardparts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdlib>

namespace tamberlo::cli {

namespace {

#ifdef TAMBERLO_PLOT
constexpr Shown kChartShown = Shown::InUsage;
#else
constexpr Shown kChartShown = Shown::Nowhere; // read only to say that it is missing
#endif

// Where each option's value goes.
void setHelp(Request &request, const Value &)
{
    request.mode = Mode::Help;
}

void setVersion(Request &request, const Value &)
{
    request.mode = Mode::Version;
}

// A number the engine always takes, and one it takes where it is given (a tolerance).
template <double DesignRequest::*number> void setNumber(Request &request, const Value &value)
{
    request.design.*number = value.number;
}

template <std::optional<double> DesignRequest::*number>
void setGivenNumber(Request &request, const Value &value)
{
    request.design.*number = value.number;
}

void setFamily(Request &request, const Value &value)
{
    request.design.family = value.family;
    request.grade = value.grade;
}

void setThresholdSwing(Request &request, const Value &value)
{
    if (value.span)
        request.design.thresholdSwingRange = value.span;
    else
        request.design.thresholdSwingV = value.number;
}

void setTemperature(Request &request, const Value &value)
{
    const Span span = value.span.value_or(Span { value.number, value.number });
    request.design.temperature = TemperatureRange { span.low, span.high };
}

void setSeries(Request &request, const Value &value)
{
    request.design.rtSeries = value.series;
    request.design.ctSeries = value.series;
}

// After --series in the table, so that each overrides its part of it in any order.
template <std::optional<ESeries> DesignRequest::*series>
void setPartSeries(Request &request, const Value &value)
{
    request.design.*series = value.series;
}

template <std::optional<double> Request::*number>
void setMeasured(Request &request, const Value &value)
{
    request.*number = value.number;
}

void setPairCount(Request &request, const Value &value)
{
    request.design.pairCount = value.count;
}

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

std::vector<Option> table()
{
    const Rule tolerance { Unit::Percent, "a tolerance in %", "1, 0.5 %", 0.0,
        kMaxTolerancePercent };
    const Rule frequency { Unit::Hertz, "a frequency", "100k, 100 kHz, 1e5", kMinFrequencyHz, 0.0,
        false, &FamilyTraits::maxFrequencyHz };
    const Rule duty { Unit::Percent, "a duty cycle in %", "45, 45.5 %", 0.0, 0.0, true,
        &FamilyTraits::maxDutyPercent };
    return {
        { "h", "help", nullptr, "Print this help and exit.", ValueKind::Switch, Role::Help,
            Shown::InOptions, {}, std::nullopt, setHelp },
        { nullptr, "help-all", nullptr, "Print this help and exit.", ValueKind::Switch, Role::Help,
            Shown::Nowhere, {}, std::nullopt, setHelp },
        { "v", "version", nullptr, "Print the version, copyright and licence, and exit.",
            ValueKind::Switch, Role::Version, Shown::InOptions, {}, std::nullopt, setVersion },
        { nullptr, "chip", "CHIP",
            "Controller: " + acceptedFamilyNames() + ". The default is "
                + familyName(Family::UC3842) + ".",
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
            "The oscillator's discharge current in amperes: one value replaces the nominal "
            "8.3 mA and leaves the current's spread out of the worst case (10m gives the "
            "window's 3844/45 figures); a range IMIN:IMAX is the spread the worst case covers "
            "(default 7.8m:8.8m, the datasheets' at 25 °C).",
            ValueKind::Current, Role::Setting, Shown::InTolerances, {},
            Rule { Unit::Ampere, "a current", "8.3m, 7.8m:8.8m", kMinDischargeCurrentA,
                kMaxDischargeCurrentA },
            setDischargeCurrent },
        { nullptr, "threshold-swing", "VOLTS",
            "The oscillator thresholds' swing VH - VL in volts about their centre 2.0 V: one "
            "value replaces the nominal 1.6 and leaves the swing's spread out of the worst "
            "case; a range MIN:MAX is the spread the worst case covers (default 1.5:1.81, "
            "fitted to the datasheets' 47 to 57 kHz at RT 10k, CT 3n3).",
            ValueKind::Span, Role::Setting, Shown::InTolerances, {},
            Rule { std::nullopt, "a voltage", "1.6, 1.5:1.81, 1.7V", kMinSwingV, kMaxSwingV, true,
                nullptr, "V" },
            setThresholdSwing },
        { nullptr, "temperature", "CELSIUS",
            "The temperatures MIN:MAX in °C the chip's spread is taken over (default 25), "
            "within the grade's range: 0:70 for UC384x, -40:85 for UC284x, -55:125 for "
            "UC184x. The datasheets give the spread at 25 °C only, which is used throughout.",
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
    if (symbol)
        return shortestDecimal(value) + " " + symbol;
    if (!unit || value == 0.0)
        return shortestDecimal(value);
    return conciseText(value, *unit);
}

} // namespace

const std::vector<Option> &options()
{
    static const std::vector<Option> rows = table();
    return rows;
}

const Option &option(std::string_view name)
{
    const std::vector<Option> &all = options();
    const auto found
        = std::find_if(all.begin(), all.end(), [name](const Option &o) { return name == o.name; });
    if (found == all.end())
        std::abort();
    return *found;
}

std::string optionName(const Option &option)
{
    return std::string("--") + option.name;
}

std::string rangeText(const Option &option, Family family)
{
    if (!option.rule)
        return {};
    const Rule &rule = *option.rule;
    const std::string low = boundText(rule.low, rule.unit, rule.symbol);
    const std::string high = boundText(rule.highFor(family), rule.unit, rule.symbol);
    std::string text = rule.open ? "above " + low + " and below " + high : low + " to " + high;
    if (rule.familyHigh)
        text += std::string(" for ") + familyName(family);
    return text;
}

std::string optionNames(Role role)
{
    std::string names;
    for (const Option &o : options()) {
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
        const char *separator = i == 0 ? "" : i + 1 == needs.size() ? " or " : ", ";
        names += separator + optionName(option(needs[i]));
    }
    return names;
}

void addOptions(QCommandLineParser &parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option &o : options()) {
        QStringList names;
        if (o.shortName)
            names << QString::fromLatin1(o.shortName);
        names << QString::fromLatin1(o.name);
        QCommandLineOption qt(names, QString::fromStdString(o.help),
            o.valueName ? QString::fromLatin1(o.valueName) : QString());
        if (o.shown == Shown::Nowhere)
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }
}

} // namespace tamberlo::cli
