// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <optional>
#include <string>

namespace tamberlo::cli {

// Exit statuses of tamberlo-calc.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNoOscillation = 1; // the parts cannot oscillate
inline constexpr int kExitUsage = 2; // a usage mistake or a value out of its range
inline constexpr int kExitWriteFailed = 3; // the output could not be written

struct Output {
    int exitCode = kExitDone;
    std::string standardOutput; // table or JSON, UTF-8, '\n' line ends
    std::string standardError; // at most warnings + one error line
    std::optional<std::string> plotPath; // --plot FILE: main() writes the chart after run()
};

// Reads the arguments (argv[0] first) into a validated request, computes, and writes the
// table or JSON into Output. Touches no file, prints nothing, never exits the process.
// Needs a QCoreApplication only for Qt's own option parsing.
Output run(const QStringList &arguments);

} // namespace tamberlo::cli
