// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/measurement.h"
#include "cli/request.h"
#include "core/design.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamberlo::cli {

// The JSON's "schema": it rises where a key of the JSON changes its meaning or goes away, not
// where one is added.
inline constexpr int kJsonSchema = 2;

// The result, and what a measurement on the bench says where one was given, as an aligned
// table of labelled rows, or as one JSON object on one line that carries the model's doubles
// exactly; the JSON holds the warnings with their codes and in the tool's words. The table
// prints each figure with the digits the engine gives it (FigureDigits), so that RT and CT as
// printed, fed back, give the frequency and duty cycle as printed.
std::string tableText(const Request &request, const DesignResult &result,
    const std::optional<BenchCheck> &bench = std::nullopt);
std::string jsonText(const Request &request, const DesignResult &result,
    const std::optional<BenchCheck> &bench = std::nullopt);

// A warning of a run: its stable code, which a script reads (findingCode(), or
// kNoRedesignCode), and its line in the tool's words, which a person reads.
struct Warning {
    std::string code;
    std::string text;
};

// The warnings of a run: the engine's, then the bench's.
std::vector<Warning> runWarnings(
    const DesignResult &result, const std::optional<BenchCheck> &bench);

// One line on stderr: "tamberlo-calc: MESSAGE\n" and "tamberlo-calc: warning: MESSAGE\n".
std::string errorLine(std::string_view message);
std::string warningLine(std::string_view message);

} // namespace tamberlo::cli
