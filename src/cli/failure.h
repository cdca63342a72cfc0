// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tamberlo::cli {

// Exit statuses of tamberlo-calc.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNoOscillation = 1; // the parts cannot oscillate
inline constexpr int kExitUsage = 2; // a usage mistake or a value out of its range
inline constexpr int kExitWriteFailed = 3; // the output could not be written

// A reason to stop: the exit status and the one line that says why (without the program's
// name, which the output adds).
struct Failure {
    int exitCode;
    std::string message;
};

} // namespace tamberlo::cli
