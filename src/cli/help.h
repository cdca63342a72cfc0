// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tamberlo::cli {

// What --help prints: the usage lines, every option listed in the help, the notations, the
// ranges, the exit statuses and examples.
std::string helpText();

// What --version prints.
std::string versionText();
// Its first line, the program and its version: "tamberlo-calc 1.0.0".
std::string versionLine();

} // namespace tamberlo::cli
