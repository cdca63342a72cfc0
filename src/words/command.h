// SPDX-License-Identifier: GPL-3.0-or-later
// A design as the tamberlo-calc command line that gives its figures, for a colleague or a
// script: every setting of the request, each number as the shortest decimal that reads back
// as the same double, so that the command gives the very same figures.
#pragma once

#include "core/chip.h"
#include "core/design.h"

#include <optional>
#include <string>
#include <vector>

namespace tamberlo {

// The arguments after "tamberlo-calc" that make the request: the chip, the design (or the
// parts), the series and the pairs ranked, the tolerances, the discharge current, the
// thresholds' swing and the temperatures, where the request sets them. A value that starts
// with '-' is joined to its option with '=' ("--temperature=-40:85").
// The chip is named by a part number of the grade given, or where the temperatures reach
// beyond the commercial grade's range, of the first grade that holds them; a part of a line
// other than the UC384x always by a part number of its line.
std::vector<std::string> commandArguments(
    const DesignRequest &request, std::optional<Grade> grade = std::nullopt);

// The arguments as one line that a POSIX shell reads back into them, "tamberlo-calc" first:
// an argument with anything but letters, digits and ".,:/=+-_%" in it is single-quoted.
std::string commandLine(const std::vector<std::string> &arguments);

// The same command over lines of at most `width` characters where it can, each but the last
// ending in " \\" as a shell continues a line, broken only before an option; for print.
std::vector<std::string> commandLines(const std::vector<std::string> &arguments, std::size_t width);

} // namespace tamberlo
