// SPDX-License-Identifier: GPL-3.0-or-later
// The engine fuzz target's input, read into fields, and how its checks name what they saw.
#pragma once

#include "core/design.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamberlo::fuzz {

// The largest tolerance the engine takes, as a fraction, as the input gives tolerances.
inline constexpr double kMaxToleranceFraction = kMaxTolerancePercent / 100.0;

// The input is text, one value a field, separated by white space:
//   FAMILY FREQUENCY_HZ DUTY_PERCENT RT_OHM CT_FARAD [CURRENT_A [SERIES [COUNT
//   [RT_TOLERANCE CT_TOLERANCE [CURRENT_MIN_A CURRENT_MAX_A [MEASURED_HZ
//   [MEASURED_PERCENT [SWING_MIN_V SWING_MAX_V [TEMPERATURE_MIN_C TEMPERATURE_MAX_C]]]]]]]]
// FAMILY as the command line takes it ("3842", "UC3845B"); each number as strtod reads it in
// the C locale, hexadecimal floating point ("0x1.8p-3"), "nan" and "inf" included. Without
// CURRENT_A, or where it is no number, the family's nominal discharge current holds. SERIES
// (E6 or E12; "-" for none) and COUNT (1 to 50) ask for the best standard pairs of the
// design; the tolerances (fractions, 0.05 for 5 %) and the current range for the worst case
// of the parts, by default 0 and CURRENT_A alone. MEASURED_HZ and MEASURED_PERCENT are a
// measurement of RT and CT on the bench to calibrate from ("-" for none). The thresholds'
// swing range and the temperatures are those of --threshold-swing and --temperature; without
// them the datasheets' spread at 25 °C.
struct Fields {
    std::vector<std::string> words;

    explicit Fields(std::string_view text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
            if (end > start)
                words.emplace_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    std::string word(std::size_t index) const
    {
        return index < words.size() ? words[index] : std::string();
    }

    std::optional<double> number(std::size_t index) const
    {
        if (index >= words.size())
            return std::nullopt;
        char *end = nullptr;
        const double value = std::strtod(words[index].c_str(), &end);
        if (end == words[index].c_str() || *end != '\0')
            return std::nullopt;
        return value;
    }
};

inline bool inside(double value, double low, double high)
{
    return value >= low && value <= high;
}

inline std::string parts(double rtOhm, double ctFarad)
{
    return "RT " + exact(rtOhm) + " Ω, CT " + exact(ctFarad) + " F";
}

} // namespace tamberlo::fuzz
