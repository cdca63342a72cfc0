// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

struct CurrentRange {
    double lowA;
    double highA;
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

// The discharge current the nominal results are computed with.
double nominalCurrentA(const Request &request) noexcept;
// Whether the worst case is asked for: a tolerance or a spread of the current.
bool wantsWorstCase(const Request &request) noexcept;

// The ranges the inputs are read in. Wide enough for every real design, narrow enough that
// every answer inside them is a finite, printable number. The frequency runs from
// kMinFrequencyHz up to the family's maximum, the duty cycle from above 0 to below the
// family's maximum.
inline constexpr double kMinFrequencyHz = 1.0;
inline constexpr double kMinRtOhm = 1.0;
inline constexpr double kMaxRtOhm = 100e6;
inline constexpr double kMinCtFarad = 1e-12;
inline constexpr double kMaxCtFarad = 1.0;
inline constexpr double kMaxTolerancePercent = 50.0; // from 0
inline constexpr double kMinDischargeCurrentA = 1e-3;
inline constexpr double kMaxDischargeCurrentA = 100e-3;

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
