// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/request.h"
#include "core/design.h"

#include <string>
#include <variant>

namespace tamberlo::cli {

// What the model says of a request, every number finite; its warnings are the engine's
// verdicts, worded by verdictText().
using Result = DesignResult;

// The engine's request for a command-line request.
DesignRequest designRequest(const Request &request);

// The engine's answer to a forward or inverse request: the result, or why there is none
// (kExitNoOscillation where the parts cannot oscillate).
std::variant<Result, Failure> compute(const Request &request);

// A verdict in the tool's words: one line, without the program's name.
std::string verdictText(const Verdict &verdict);

} // namespace tamberlo::cli
