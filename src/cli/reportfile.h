// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/calc.h"
#include "cli/outputfiles.h"

#include <string>
#include <vector>

namespace tamberlo::cli {

// The arguments of the command line that gives the answer's figures: its design's settings,
// and the bench's measurement where one was given.
std::vector<std::string> reproducingArguments(const Request &request);

// The report that --report asks for (the request names a path) of an answer, as the bytes of
// its PDF file: the design, the table, the warnings, the command line and the chart. Needs a
// QGuiApplication for the fonts.
RequestedFile requestedReport(const Answer &answer);

} // namespace tamberlo::cli
