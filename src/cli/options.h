// SPDX-License-Identifier: GPL-3.0-or-later
// The options of tamberlo-calc, one row each: the name and the value's name, the help, what
// the value is and the range it must lie in, which requests the option belongs to, and where
// its value goes. The parser, the usage lines, the help, the checks of what was given and
// every message that names an option or a range are made from these rows: an option is
// added in one place.
#pragma once

#include "core/design.h"
#include "core/eseries.h"
#include "core/family.h"
#include "core/part.h"
#include "core/quantity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCommandLineParser;

namespace tamberlo::cli {

struct Request;

// What an option's value is, and so how it is read.
enum class ValueKind {
    Switch, // no value
    Chip, // a family or a part number
    Series, // E6 to E192
    Count, // a whole number within the rule's range
    Number, // a quantity in the rule's unit within its range
    Current, // a current, or the range IMIN:IMAX, within the rule's range
    Span, // a number in the rule's symbol, or a range MIN:MAX, within the rule's range
    Temperatures, // a range MIN:MAX in °C, or one temperature
    ChartFile, // a file name that ends in .svg or .png
    ReportFile, // a file name that ends in .pdf
    File, // any file name
};

// What an option does, and with which requests.
enum class Role {
    Help, // prints the help, whatever else is given
    Version, // prints the version, whatever else is given
    Setting, // with either kind of request
    DesignSetting, // only with a design (--freq and --duty)
    PartsSetting, // only with given parts (--rt and --ct)
    Design, // one of a design's numbers: any of them makes the request a design, which
            // needs them all
    Parts, // one of the given parts: likewise for a request of given parts
};

// Where the help shows an option.
enum class Shown {
    Nowhere,
    InOptions, // in the list of options
    InUsage, // there and in the usage lines
    InTolerances, // there and in the usage lines' TOLERANCES
};

// The controller --chip names: its line of parts and its family. The default is the
// UC384x's 3842/43.
struct ChipChoice {
    PartLine line = PartLine::UC384x;
    Family family = Family::UC3842;
};

// "3842/43" for the UC384x, whose family names its figures; "UCC28C42/43" for another line.
std::string chipRangeName(const ChipChoice &chip);

// The range a number must lie in: closed, or open at both ends; its top the chip's own
// where chipHigh gives it.
struct Rule {
    std::optional<Unit> unit; // none for a count
    const char *what; // "a frequency"
    const char *example; // "100k, 100 kHz, 1e5"
    double low;
    double high; // where chipHigh is null
    bool open = false;
    double (*chipHigh)(const ChipChoice &chip) = nullptr;
    // Where the value has no Unit: the symbol its bounds print with ("V", "°C").
    const char *symbol = nullptr;

    double highFor(const ChipChoice &chip) const noexcept
    {
        return chipHigh ? chipHigh(chip) : high;
    }
    bool admits(double value, const ChipChoice &chip) const noexcept
    {
        return open ? value > low && value < highFor(chip) : value >= low && value <= highFor(chip);
    }
};

// An option's value as read.
struct Value {
    Family family = Family::UC3842;
    std::optional<Part> part; // Chip: where a part number was given; a family's is the UC384x
    ESeries series = ESeries::E6;
    int count = 0;
    double number = 0.0;
    std::optional<CurrentRange> currentRange; // Current: where a range IMIN:IMAX was given
    std::optional<Span> span; // Span, Temperatures: where a range MIN:MAX was given
    std::optional<Grade> grade; // Chip: where a part number names one
    std::string text; // ChartFile, ReportFile, File; Chip: the part number as --chip names it
};

struct Option {
    const char *shortName; // "h", or nullptr
    const char *name; // "help"
    const char *valueName; // "CHIP"; nullptr for a switch
    std::string help;
    ValueKind kind;
    Role role;
    Shown shown;
    // The options it takes effect with, any one of them ("series"); the usage lines show it
    // beside the first. Empty for none.
    std::vector<const char *> needs;
    std::optional<Rule> rule; // Count, Number, Current
    void (*store)(Request &request, const Value &value);
};

// A figure of each line of parts, the lines with the same one together: "3.8 V for UC384x,
// UC384xA and UC384xB; 4 V for CS384xB; 4.5 V for UCC28C4x and UCC38C4x".
std::string perLine(std::string (*figure)(PartLine line));

// What --chip takes, for its help and its refusal: the family names and the part numbers.
std::string acceptedChipNames();

// A part number as --chip was given it, in capitals, trimmed, with its vendor's prefix where
// it was left out: "28c43" is "UCC28C43", "3842b" "UC3842B".
std::string partNumberText(std::string_view text, const Part &part);

// Every option, in the order of the help.
const std::vector<Option> &options();
// The option of that long name; its name is one of the table's.
const Option &option(std::string_view name);

// "--freq": how messages name an option.
std::string optionName(const Option &option);
// The option's range as messages state it: "1 Hz to 500 kHz for 3842/43", "1 pF to 1 F",
// "1 Hz to 1 MHz for UCC28C42/43". A range whose top is the chip's names the chip where that
// top differs between the UC384x's two families (the frequency's, the duty cycle's) or the
// chip is of another line than the UC384x (the swing's too).
std::string rangeText(const Option &option, const ChipChoice &chip);
// The range alone, without the chip it is for: "1 Hz to 1 MHz".
std::string rangeBounds(const Option &option, const ChipChoice &chip);
// The names of the options of a role, joined: "--freq and --duty".
std::string optionNames(Role role);
// The options an option needs, any one of them: "--series, --rt-series or --ct-series".
std::string neededNames(const Option &option);

// Every option, for Qt's parser to read and to list in the help.
void addOptions(QCommandLineParser &parser);

} // namespace tamberlo::cli
