// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/compute.h"
#include "cli/request.h"
#include "core/quantity.h"

#include <string>
#include <string_view>

namespace tamberlo::cli {

// The result as an aligned table of labelled rows, or as one JSON object on one line that
// carries the model's doubles exactly.
std::string tableText(const Request &request, const Result &result);
std::string jsonText(const Request &request, const Result &result);

// One line on stderr: "tamberlo-calc: MESSAGE\n" and "tamberlo-calc: warning: MESSAGE\n".
std::string errorLine(std::string_view message);
std::string warningLine(std::string_view message);

// User text for a message, safe to echo on one line: control characters shown escaped
// ("\n", "\x1B", "\u0085"), cut after about 60 characters with "…".
std::string escapedText(std::string_view text);
// The same between single quotes.
std::string quoted(std::string_view text);

// A limit or constant with trailing zeros dropped: "500 kHz", "8.3 mA", "1 pF".
std::string conciseText(double value, Unit unit);

// The shortest decimal that reads back as the same double: "99.99999", "1e-60".
std::string shortestDecimal(double value);

} // namespace tamberlo::cli
