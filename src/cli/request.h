// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/design.h"
#include "core/eseries.h"
#include "core/family.h"

#include <QStringList>

#include <optional>
#include <string>
#include <variant>

namespace tamberlo::cli {

// A reason to stop: the exit status and the one line that says why (without the program's
// name, which the output adds).
struct Failure {
    int exitCode;
    std::string message;
};

enum class Mode {
    Help, // print text and exit 0
    Version, // print text and exit 0
    Forward, // RT and CT for a frequency and a duty cycle
    Inverse, // frequency and duty cycle of an RT and a CT
};

// One run of tamberlo-calc, every value read and inside its range.
struct Request {
    Mode mode = Mode::Forward;
    std::string text; // Help and Version: what to print
    Family family = Family::UC3842;
    double frequencyHz = 0.0; // Forward: output (switching) frequency
    double dutyPercent = 0.0; // Forward: maximum duty cycle
    double rtOhm = 0.0; // Inverse
    double ctFarad = 0.0; // Inverse
    std::optional<ESeries> series; // Forward: also the best standard pairs
    int top = 1; // with series: how many ranked pairs, 1 to kMaxRankedPairs
    // How far the parts may stray, in percent, where given.
    std::optional<double> rtTolerancePercent;
    std::optional<double> ctTolerancePercent;
    // --discharge-current I replaces the family's nominal current everywhere;
    // --discharge-current IMIN:IMAX is the spread the worst case covers.
    std::optional<double> dischargeCurrentA;
    std::optional<CurrentRange> dischargeCurrentRange;
    bool json = false;
    std::optional<std::string> plotPath; // Forward and Inverse: also draw the chart, .svg or .png
};

// The ranges as the help, the README and the error messages state them.
std::string frequencyRangeText(Family family);
std::string dutyRangeText(Family family);
std::string rtRangeText();
std::string ctRangeText();
std::string topRangeText();
std::string toleranceRangeText();
std::string currentRangeText();

// Options to a validated request, or the one mistake found first.
std::variant<Request, Failure> readRequest(const QStringList &arguments);

} // namespace tamberlo::cli
