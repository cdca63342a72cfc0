// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/figures.h"

#include <array>
#include <charconv>

namespace tamberlo {

// Limits and settings go through formatEngineering and lose their padding zeros, while exact
// values and voltages go through std::to_chars, which ignores the locale.
std::string conciseText(double value, Unit unit)
{
    return conciseText(value, unit, 4);
}

std::string conciseText(double value, Unit unit, int digits)
{
    const std::string text = formatEngineering(value, unit, digits);
    const std::size_t space = text.find(' ');
    std::string number = text.substr(0, space);
    // Only zeros after a decimal point may go: "500" would shrink to "5", and "1.000e-10" would
    // lose its exponent's zero.
    if (number.find('.') != std::string::npos && number.find('e') == std::string::npos) {
        while (number.back() == '0')
            number.pop_back();
        // "1.000" has become "1." here, since the loop stops at the point.
        if (number.back() == '.')
            number.pop_back();
    }
    return number + text.substr(space);
}

std::string shortestDecimal(double value)
{
    std::array<char, 32> buffer {};
    const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (converted.ec != std::errc())
        return "?";
    // to_chars writes no terminating null, so ptr marks the end.
    return std::string(buffer.data(), converted.ptr);
}

std::string voltsText(double volts)
{
    return shortestDecimal(volts) + " V";
}

} // namespace tamberlo
