// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eseries.h"
#include "family.h"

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
    std::optional<ESeries> series; // Forward: also the nearest standard parts
    bool json = false;
};

// The ranges the inputs are read in. Wide enough for every real design, narrow enough that
// every answer inside them is a finite, printable number. The frequency runs from
// kMinFrequencyHz up to the family's maximum, the duty cycle from above 0 to below the
// family's maximum.
inline constexpr double kMinFrequencyHz = 1.0;
inline constexpr double kMinRtOhm = 1.0;
inline constexpr double kMaxRtOhm = 100e6;
inline constexpr double kMinCtFarad = 1e-12;
inline constexpr double kMaxCtFarad = 1.0;

// The ranges as the help, the README and the error messages state them.
std::string frequencyRangeText(Family family);
std::string dutyRangeText(Family family);
std::string rtRangeText();
std::string ctRangeText();

// Options to a validated request, or the one mistake found first.
std::variant<Request, Failure> readRequest(const QStringList &arguments);

} // namespace tamberlo::cli
