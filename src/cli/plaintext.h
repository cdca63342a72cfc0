// SPDX-License-Identifier: GPL-3.0-or-later
// Text that the command line's messages and tables are made of, the same in every locale.
#pragma once

#include "core/quantity.h"
#include "words/figures.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tamberlo::cli {

// User text for a message, safe to echo on one line: control characters shown escaped
// ("\n", "\x1B", "\u0085"), cut after about 60 characters with "…".
std::string escapedText(std::string_view text);
// The same, never cut: for words of the program's or the system's that echo nothing a user
// typed, such as why a file could not be written.
std::string escapedWhole(std::string_view text);
// The same between single quotes.
std::string quoted(std::string_view text);

// A number as an option's value, to paste into a command line: concise (conciseText(),
// words/figures.h), its prefix without the space and the unit, micro as u: "100k", "50",
// "6.93m", "2.2u".
std::string argumentText(double value, Unit unit, int digits);

// Characters, not bytes, of UTF-8 text: "Ω" and "µ" take two bytes and one column.
std::size_t displayWidth(std::string_view text);

} // namespace tamberlo::cli
