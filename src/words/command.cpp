// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/command.h"

#include "core/eseries.h"
#include "core/family.h"
#include "words/figures.h"

#include <array>
#include <charconv>
#include <string_view>

namespace tamberlo {

namespace {

// The shortest decimal that reads back as the same double, in plain digits where they are
// hardly longer than the exponent's form: "100000", not "1e+05"; "1.2655285544553756e-08".
std::string commandNumber(double value)
{
    // Room for the plain digits of very large and very small doubles, which can run to more than
    // 300 characters.
    std::array<char, 400> buffer {};
    const auto fixed = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    const std::string shortest = shortestDecimal(value);
    if (fixed.ec != std::errc())
        return shortest;
    std::string plain(buffer.data(), fixed.ptr);
    // Up to three characters more are accepted: "100000" has 6 against 5 for "1e+05" and stays
    // plain, while 1.2655285544553756e-08 would take 26 against 22 and keeps its exponent.
    return plain.size() <= shortest.size() + 3 ? plain : shortest;
}

void add(std::vector<std::string> &arguments, std::string_view option, const std::string &value)
{
    // A value with a leading minus could be read as an option of its own, so it is joined to its
    // option as one argument: "--temperature=-40:85".
    if (!value.empty() && value.front() == '-') {
        arguments.push_back(std::string(option) + "=" + value);
        return;
    }
    arguments.emplace_back(option);
    arguments.push_back(value);
}

std::string rangeText(double low, double high)
{
    // Equal ends collapse to a single number: 25 to 25 is "25", 0 to 70 is "0:70".
    return low == high ? commandNumber(low) : commandNumber(low) + ":" + commandNumber(high);
}

// Whether an argument can go to the shell without quotes. Only the characters listed here pass, so
// spaces, quotes and non-ASCII bytes lead to quoting. An empty argument does too, as it would
// vanish from the line if it weren't written as ''.
bool plain(const std::string &argument)
{
    if (argument.empty())
        return false;
    for (const char c : argument) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && std::string_view(".,:/=+-_%").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

std::string quotedForShell(const std::string &argument)
{
    if (plain(argument))
        return argument;
    std::string quoted = "'";
    for (const char c : argument) {
        // Nothing can be escaped inside single quotes, so the quotes are closed, an escaped quote
        // is added and they are opened again: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool within(const TemperatureRange &inner, const TemperatureRange &outer)
{
    // The ends may touch: a range lies within itself.
    return inner.lowC >= outer.lowC && inner.highC <= outer.highC;
}

// The chip as --chip names it. A UC384x: the family ("3842/43") where its commercial grade's
// range holds the temperatures, otherwise the part number of the grade given, or of the first
// grade whose range holds them ("UC2844"). A UC384xA or UC384xB likewise, always by its part
// number ("UC3842A"); a part of another line by the part number of its family's first part
// ("CS3844B", "UCC28C42").
std::string chipText(const DesignRequest &request, std::optional<Grade> grade)
{
    // The fourth character tells the families apart in a part number: '2' from "3842/43". The
    // family's name must have at least four characters.
    const char last = familyName(request.family)[3];
    // The lines that return here have one name per family, so neither the grade nor the
    // temperatures change it.
    switch (request.part) {
    case PartLine::CS384xB:
        return std::string("CS384") + last + "B";
    case PartLine::UCC28C4x:
        return std::string("UCC28C4") + last;
    case PartLine::UCC38C4x:
        return std::string("UCC38C4") + last;
    case PartLine::UC384x:
    case PartLine::UC384xA:
    case PartLine::UC384xB:
        break;
    }
    // Without temperatures asked for, the datasheet's single temperature stands in as a range of
    // no width.
    const TemperatureRange asked = request.temperature.value_or(
        TemperatureRange { kDatasheetTemperatureC, kDatasheetTemperatureC });
    // A grade that was given is kept without a look at the temperatures, and leads to a part
    // number even for a commercial UC384x.
    if (!grade) {
        if (within(asked, gradeRange(Grade::Commercial))) {
            if (request.part == PartLine::UC384x)
                return familyName(request.family);
            grade = Grade::Commercial;
        } else {
            // Tried from the narrower need upwards: military is what remains when neither of the
            // other two holds the temperatures.
            grade = within(asked, gradeRange(Grade::Industrial)) ? Grade::Industrial
                                                                 : Grade::Military;
        }
    }
    // The grade is the first digit of the part number: industrial with last '4' and no suffix
    // gives "UC2844".
    const char first = *grade == Grade::Military ? '1' : *grade == Grade::Industrial ? '2' : '3';
    const char *suffix = request.part == PartLine::UC384xA ? "A"
        : request.part == PartLine::UC384xB                ? "B"
                                                           : "";
    return std::string("UC") + first + "84" + last + suffix;
}

} // namespace

// Builds the arguments unquoted, one string each; commandLine() and commandLines() do the quoting.
// Optional fields that aren't set leave no option behind.
std::vector<std::string> commandArguments(const DesignRequest &request, std::optional<Grade> grade)
{
    std::vector<std::string> arguments;
    add(arguments, "--chip", chipText(request, grade));
    if (request.mode == DesignMode::Forward) {
        add(arguments, "--freq", commandNumber(request.frequencyHz));
        add(arguments, "--duty", commandNumber(request.dutyPercent));
        // One --series stands for both parts when their series are the same; otherwise each that
        // is set gets its own option.
        if (request.rtSeries && request.ctSeries && *request.rtSeries == *request.ctSeries) {
            add(arguments, "--series", seriesName(*request.rtSeries));
        } else {
            if (request.rtSeries)
                add(arguments, "--rt-series", seriesName(*request.rtSeries));
            if (request.ctSeries)
                add(arguments, "--ct-series", seriesName(*request.ctSeries));
        }
        // The number of pairs matters only where a series is chosen, and a single pair is left
        // unsaid.
        if ((request.rtSeries || request.ctSeries) && request.pairCount != 1)
            add(arguments, "--top", std::to_string(request.pairCount));
    } else {
        add(arguments, "--rt", commandNumber(request.rtOhm));
        add(arguments, "--ct", commandNumber(request.ctFarad));
    }
    if (request.rtTolerancePercent)
        add(arguments, "--rt-tolerance", commandNumber(*request.rtTolerancePercent));
    if (request.ctTolerancePercent)
        add(arguments, "--ct-tolerance", commandNumber(*request.ctTolerancePercent));
    // A range takes precedence over a single value, so the option is written once at most. The
    // threshold swing below follows the same rule.
    if (request.dischargeCurrentRange)
        add(arguments, "--discharge-current",
            rangeText(request.dischargeCurrentRange->lowA, request.dischargeCurrentRange->highA));
    else if (request.dischargeCurrentA)
        add(arguments, "--discharge-current", commandNumber(*request.dischargeCurrentA));
    if (request.thresholdSwingRange)
        add(arguments, "--threshold-swing",
            rangeText(request.thresholdSwingRange->low, request.thresholdSwingRange->high));
    else if (request.thresholdSwingV)
        add(arguments, "--threshold-swing", commandNumber(*request.thresholdSwingV));
    if (request.temperature)
        add(arguments, "--temperature",
            rangeText(request.temperature->lowC, request.temperature->highC));
    return arguments;
}

std::string commandLine(const std::vector<std::string> &arguments)
{
    std::string line = "tamberlo-calc";
    for (const std::string &argument : arguments)
        line += " " + quotedForShell(argument);
    return line;
}

// The same command as commandLine(), broken with backslashes so that it can still be pasted into a
// shell. Lines after the first are indented by four spaces.
std::vector<std::string> commandLines(const std::vector<std::string> &arguments, std::size_t width)
{
    std::vector<std::string> lines { "tamberlo-calc" };
    const std::string indent = "    ";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // An option and its value stay together.
        std::string group = quotedForShell(arguments[i]);
        // Whatever doesn't start with "--" is taken as the value of the option before it, and ++i
        // steps past it. Values with a leading minus are already joined to their option by add().
        if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
            group += " " + quotedForShell(arguments[++i]);
        // Counts the space before the group and the two characters of a " \" that may follow: at
        // width 80, a line of 60 takes a group of 17 but not of 18. A group is never split, so one
        // that is too long runs past the width on its own line.
        if (lines.back().size() + 1 + group.size() + 2 > width && lines.back() != indent) {
            lines.back() += " \\";
            lines.push_back(indent + group);
        } else {
            lines.back() += " " + group;
        }
    }
    return lines;
}

} // namespace tamberlo
