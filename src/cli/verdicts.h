// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/failure.h"
#include "core/design.h"

namespace tamberlo::cli {

// Why a design has no answer: the exit status its finding calls for, and the line in the
// command line's words (words::commandSentence()).
Failure failureOf(const Verdict &failure);

} // namespace tamberlo::cli
