// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/request.h"
#include "core/design.h"

#include <optional>
#include <string>

namespace tamberlo::cli {

// The chart that --plot asks for, of a request and the engine's answer to it: nothing where
// the request asks for none; otherwise written to its file, or the one line that says why it
// could not be. Needs a QGuiApplication for the chart's fonts.
std::optional<std::string> writeRequestedChart(const Request &request, const DesignResult &result);

} // namespace tamberlo::cli
