// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/failure.h"
#include "core/design.h"

#include <string>

namespace tamberlo::cli {

// A verdict of the engine in the tool's words: one line, without the program's name.
std::string verdictText(const Verdict &verdict);

// Why a design has no answer: the exit status its finding calls for, and the line.
Failure failureOf(const Verdict &failure);

} // namespace tamberlo::cli
