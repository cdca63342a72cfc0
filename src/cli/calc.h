// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/failure.h"
#include "cli/request.h"
#include "core/design.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace tamberlo::cli {

// A request that the engine answered, and its answer.
struct Answer {
    Request request;
    DesignResult result;
    // Where a report is asked for: the table (whatever stdout holds) and the warnings' lines.
    std::string table;
    std::vector<std::string> warnings;
};

struct Output {
    int exitCode = kExitDone;
    std::string standardOutput; // table or JSON, UTF-8, '\n' line ends
    std::string standardError; // at most warnings + one error line
    // Where a design was evaluated: what main() draws the chart from where --plot asks for
    // one, and writes the netlist from for --spice, after run().
    std::optional<Answer> answer;
};

// Reads the arguments (argv[0] first) into a validated request, has the engine evaluate it,
// and writes the table or JSON into Output. Touches no file, prints nothing, never exits the
// process. Needs a QCoreApplication only for Qt's own option parsing.
Output run(const QStringList &arguments);

} // namespace tamberlo::cli
