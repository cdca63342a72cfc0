// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tamberlo::cli {

// What --help prints: the usage lines, every option listed in the help, the notations, the
// ranges, the exit statuses and examples.
std::string helpText();

// What --version prints.
std::string versionText();

} // namespace tamberlo::cli
