// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help.h"

#include "cli/options.h"
#include "cli/plaintext.h"
#include "core/part.h"
#include "core/timing.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>

namespace tamberlo::cli {

namespace {

constexpr const char *kProgram = "tamberlo-calc";

// The usage lines break before an item that would pass this column, the width of the
// TOLERANCES line.
constexpr std::size_t kUsageWidth = 88;

// The lines of parts beside the UC384x, in the order the help lists their ranges.
constexpr std::array<PartLine, 5> kOtherLines { PartLine::UC384xA, PartLine::UC384xB,
    PartLine::CS384xB, PartLine::UCC28C4x, PartLine::UCC38C4x };

// "VREF - VL: 3.8 V for UC384x, ...; 4.5 V for UCC28C4x and UCC38C4x.", broken after a
// semicolon where a line would pass kUsageWidth.
std::string stallVoltages();

// Each line's VREF - VL: "3.8 V" for the UC384x.
std::string stallVoltageOf(PartLine line)
{
    return voltsText(rtVoltages(typicalChip({ line, Family::UC3842, std::nullopt })).atLower);
}

std::string stallVoltages()
{
    const std::string all = "VREF - VL: " + perLine(stallVoltageOf) + ".";
    std::string text;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t semicolon = all.find("; ", start);
        const std::size_t end = semicolon == std::string::npos ? all.size() : semicolon + 1;
        const std::string piece = all.substr(start, end - start);
        if (start > 0 && text.size() - lineStart + piece.size() > kUsageWidth) {
            text += '\n';
            lineStart = text.size();
        } else if (start > 0) {
            text += ' ';
        }
        text += piece;
        start = semicolon == std::string::npos ? all.size() : semicolon + 2;
    }
    return text + '\n';
}

constexpr const char *kDescription
    = "Oscillator timing of UC3842 to UC3845 current-mode PWM controllers: RT and CT for a\n"
      "design, or the frequency and duty cycle that given parts give; the standard parts to\n"
      "buy, and how far frequency and duty cycle stray with the parts' tolerances.\n";

bool inUsage(const Option &o)
{
    return o.shown == Shown::InUsage || o.shown == Shown::InTolerances;
}

// "--series SERIES [--top N]": the option, its value, and the options that need it.
std::string usageItem(const Option &option)
{
    std::string item = optionName(option);
    if (option.valueName)
        item += std::string(" ") + option.valueName;
    for (const Option &o : options()) {
        if (inUsage(o) && !o.needs.empty() && std::string_view(o.needs.front()) == option.name)
            item += " [" + usageItem(o) + "]";
    }
    return item;
}

// Items laid out after a lead, each line up to kUsageWidth, the later ones under the first.
std::string wrapped(const std::string &lead, const std::vector<std::string> &items)
{
    std::string text = lead;
    std::size_t lineStart = 0;
    const std::string indent(lead.size() + 1, ' ');
    for (const std::string &item : items) {
        if (text.size() - lineStart + 1 + item.size() > kUsageWidth) {
            text += '\n';
            lineStart = text.size();
            text += indent + item;
        } else {
            text += ' ' + item;
        }
    }
    return text + '\n';
}

// One form of the command: a design, or given parts. The tolerances stand as TOLERANCES.
std::vector<std::string> usageItems(Role kind)
{
    std::vector<std::string> items;
    bool tolerances = false;
    for (const Option &o : options()) {
        const bool belongs = o.role == Role::Setting || o.role == kind
            || (o.role == Role::DesignSetting && kind == Role::Design)
            || (o.role == Role::PartsSetting && kind == Role::Parts);
        if (!inUsage(o) || !o.needs.empty() || !belongs)
            continue;
        if (o.shown == Shown::InTolerances) {
            if (!tolerances)
                items.emplace_back("[TOLERANCES]");
            tolerances = true;
            continue;
        }
        const bool required = o.role == Role::Design || o.role == Role::Parts;
        items.push_back(required ? usageItem(o) : "[" + usageItem(o) + "]");
    }
    return items;
}

std::string usage()
{
    std::vector<std::string> tolerances;
    for (const Option &o : options()) {
        if (o.shown == Shown::InTolerances)
            tolerances.push_back("[" + usageItem(o) + "]");
    }
    return wrapped(std::string("Usage: ") + kProgram, usageItems(Role::Design))
        + wrapped(std::string("       ") + kProgram, usageItems(Role::Parts))
        + wrapped("TOLERANCES:", tolerances);
}

// A line's ranges of an option where they are not the UC384x's: "above 0.1 V and below
// 2.9 V", or each family's, "1 Hz to 1 MHz for xx42/43, 1 Hz to 500 kHz for xx44/45"; empty
// where they are the UC384x's.
std::string lineRanges(const Option &option, PartLine line)
{
    bool same = true;
    for (Family family : kFamilies)
        same = same
            && rangeBounds(option, { line, family })
                == rangeBounds(option, { PartLine::UC384x, family });
    if (same)
        return {};
    const std::string first = rangeBounds(option, { line, Family::UC3842 });
    const std::string second = rangeBounds(option, { line, Family::UC3844 });
    if (first == second)
        return first;
    return first + " for xx42/43, " + second + " for xx44/45";
}

// "  --rt-tolerance, --ct-tolerance  0 to 50 %": each option with a range, one line for
// options of the same range; under it, the other lines of parts whose ranges differ.
std::string ranges()
{
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Option &o : options()) {
        if (!o.rule || o.shown == Shown::Nowhere)
            continue;
        // Where the UC384x's families' ranges differ, each of them.
        const ChipChoice first;
        std::string range = rangeText(o, first);
        for (Family family : kFamilies) {
            if (rangeText(o, { PartLine::UC384x, family }) != rangeText(o, first))
                range += "; " + rangeText(o, { PartLine::UC384x, family });
        }
        // Then each other line's, the lines of the same ranges together.
        std::vector<std::pair<std::string, std::string>> others;
        for (PartLine line : kOtherLines) {
            const std::string own = lineRanges(o, line);
            if (own.empty())
                continue;
            const auto same = std::find_if(others.begin(), others.end(),
                [&own](const auto &entry) { return entry.second == own; });
            if (same == others.end())
                others.emplace_back(partLineTraits(line).name, own);
            else
                same->first += std::string(" and ") + partLineTraits(line).name;
        }
        for (const auto &[names, own] : others)
            range += "\n      " + names + ": " + own;
        if (!lines.empty() && lines.back().second == range)
            lines.back().first += ", " + optionName(o);
        else
            lines.emplace_back(optionName(o), range);
    }
    std::string text = "Ranges:\n";
    for (auto [names, range] : lines) {
        names.resize(std::max<std::size_t>(8, names.size() + 2), ' ');
        text += "  " + names + range + "\n";
    }
    return text;
}

std::string epilogue()
{
    return "\n"
           "Frequencies are the output (switching) frequency; the 3844/45 oscillator\n"
           "runs at twice it, shown as \"oscillator\" (JSON \"oscillator_hz\").\n"
           "\n"
           "Numbers: '.' for the decimal point, an optional exponent, SI prefix\n"
           "(p n u \xC2\xB5 m k M G T) and unit in any case: 100k, 100 kHz, 4.7kohm, 3.3nF,\n"
           "1e5; RKM notation: 4k7, 3n3, 2R2, 4M7, 1p5.\n"
           "\n"
        + ranges()
        + "\n"
          "Exit status: 0 done; 1 the parts cannot oscillate (RT at or below VREF - VL over\n"
          "the discharge current, at any corner of the tolerances), no standard pair meets the\n"
          "design, or no discharge current gives the measured frequency; 2 a usage mistake or\n"
          "a value out of range; 3 the output could not be written.\n"
        + stallVoltages()
        + "\n"
          "Examples:\n"
          "  tamberlo-calc --freq 100k --duty 50          RT and CT for a design\n"
          "  tamberlo-calc --chip 3845 --rt 4k7 --ct 2n2  what these parts give\n"
          "  tamberlo-calc --freq 100k --duty 50 --series E96 --top 3 --rt-tolerance 1 \\\n"
          "      --ct-tolerance 5 --discharge-current 7.8m:8.8m\n"
          "                                  the parts to buy, and their worst case\n"
          "  tamberlo-calc --rt 722.9 --ct 12.66n --measured-freq 80k\n"
          "                                  the discharge current of a board at 80 kHz\n"
#ifdef TAMBERLO_PLOT
#ifdef TAMBERLO_SVG
          "  tamberlo-calc --freq 100k --duty 50 --series E24 --plot design.svg\n"
#else
          "  tamberlo-calc --freq 100k --duty 50 --series E24 --plot design.png\n"
#endif
          "                                  the design and its parts on a chart\n"
#endif
        ;
}

} // namespace

std::string helpText()
{
    QCommandLineParser parser;
    addOptions(parser);
    QString options = parser.helpText();
    options.remove(0, options.indexOf(QLatin1Char('\n')) + 1); // Qt's own usage line
    return usage() + kDescription + options.toStdString() + epilogue();
}

std::string versionLine()
{
    return std::string(kProgram) + " " TAMBERLO_VERSION;
}

std::string versionText()
{
    return versionLine()
        + "\n"
          "Copyright (C) 2026 The Tamberlo developers\n"
          "Licence GPL-3.0-or-later: GNU GPL version 3 or later "
          "<https://www.gnu.org/licenses/gpl-3.0.html>\n"
          "This is free software: you are free to change and redistribute it.\n"
          "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace tamberlo::cli
