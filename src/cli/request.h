// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/failure.h"
#include "core/design.h"

#include <QStringList>

#include <optional>
#include <string>
#include <variant>

namespace tamberlo::cli {

enum class Mode {
    Help, // print the help and exit 0
    Version, // print the version and exit 0
    Evaluate, // evaluate the design or the given parts
};

// One run of tamberlo-calc, every value read and inside its range: what the engine is asked,
// and how the answer is to be written.
// A design request with the default tolerances, kDefaultRtTolerancePercent and
// kDefaultCtTolerancePercent, which --rt-tolerance and --ct-tolerance replace.
inline DesignRequest defaultDesign()
{
    DesignRequest design;
    design.rtTolerancePercent = kDefaultRtTolerancePercent;
    design.ctTolerancePercent = kDefaultCtTolerancePercent;
    return design;
}

struct Request {
    Mode mode = Mode::Evaluate;
    // --series sets the series of RT and of CT alike; --rt-series and --ct-series, where
    // given, set their own part's whatever the order of the options.
    // RT 1 % and CT 5 % unless given.
    DesignRequest design = defaultDesign();
    bool json = false;
    std::optional<std::string> plotPath; // also draw the chart, .svg or .png
    std::optional<std::string> spicePath; // also write the parts' SPICE netlist
    std::optional<std::string> reportPath; // also write the design's report, .pdf
    // Given parts: what the board was measured to do, for the discharge current (and with
    // the duty cycle the effective CT) that the parts run at it with.
    std::optional<double> measuredFrequencyHz;
    std::optional<double> measuredDutyPercent; // only with measuredFrequencyHz
    // The part --chip names by its part number, whose range --temperature must lie in (its
    // line's, else its grade's), and that part number in capitals with its vendor's prefix
    // ("UCC28C43", "UC2843A"); nothing and empty for a family name ("3842/43").
    std::optional<Part> part;
    std::optional<Grade> grade;
    std::string partNumber;
};

// The part a request is of, as the chart's and the report's titles and the JSON's "part" name
// it: the part number --chip named ("UCC28C43"), else the line's parts of the family
// ("UC3842/43").
std::string partLabel(const Request &request);

// Options to a validated request, or the one mistake found first.
std::variant<Request, Failure> readRequest(const QStringList &arguments);

} // namespace tamberlo::cli
