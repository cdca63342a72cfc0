// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/request.h"
#include "core/design.h"

#include <string>
#include <string_view>

namespace tamberlo::cli {

// The result as an aligned table of labelled rows, or as one JSON object on one line that
// carries the model's doubles exactly; the JSON holds the warnings in the tool's words.
std::string tableText(const Request &request, const DesignResult &result);
std::string jsonText(const Request &request, const DesignResult &result);

// One line on stderr: "tamberlo-calc: MESSAGE\n" and "tamberlo-calc: warning: MESSAGE\n".
std::string errorLine(std::string_view message);
std::string warningLine(std::string_view message);

} // namespace tamberlo::cli
