// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run writes beside what it prints: the chart (--plot), the netlist (--spice) and
// the report (--report).
// They are written together, all or none, before anything is printed.
#pragma once

#include "cli/calc.h"
#include "cli/failure.h"
#include "cli/request.h"
#include "core/design.h"

#include <optional>
#include <string>

namespace tamberlo::cli {

// One file a request asks for: the option that names it, the path as given, and what it is
// to hold, or why it cannot be made.
struct RequestedFile {
    std::string option; // "--plot"
    std::string path;
    std::string content;
    std::optional<std::string> refusal; // "the parts cannot oscillate"
};

// The name that the file writer takes for a path given on the command line: UTF-8 on
// Windows, the file system's own encoding elsewhere.
std::string nativeFileName(const std::string &path);

// A usage failure where two of the files a request asks for are the same file: the second
// would silently take the place of the first.
std::optional<Failure> sameOutputFiles(const Request &request);

// Writes every file the answer's request asks for, all or none: nothing, or the one line that
// says which could not be written and why.
std::optional<std::string> writeRequestedFiles(const Answer &answer);

} // namespace tamberlo::cli
