// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/eseries.h"

#include "core/ascii.h"

#include <array>
#include <cstdlib>

namespace tamberlo {

namespace {

// E192 to three digits as IEC 60063 lists it (920, not the formula's 919); E96 and E48
// are every second and every fourth of its values.
constexpr std::array<int, 192> kE192 = { 100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114,
    115, 117, 118, 120, 121, 123, 124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143,
    145, 147, 149, 150, 152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176, 178, 180,
    182, 184, 187, 189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213, 215, 218, 221, 223, 226,
    229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271, 274, 277, 280, 284,
    287, 291, 294, 298, 301, 305, 309, 312, 316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357,
    361, 365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448,
    453, 459, 464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556, 562,
    569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673, 681, 690, 698, 706,
    715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856, 866, 876, 887,
    898, 909, 920, 931, 942, 953, 965, 976, 988 };

// E24 to two digits, with its historical values (2.7 to 4.7 and 8.2) that no formula gives;
// E12 and E6 are every second and every fourth of them.
constexpr std::array<int, 24> kE24 = { 10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39,
    43, 47, 51, 56, 62, 68, 75, 82, 91 };

// The three-digit mantissas of a series (100 to 988), ascending.
std::vector<int> mantissas(ESeries series)
{
    std::vector<int> values;
    const auto take = [&values](const auto &table, std::size_t step, int factor) {
        for (std::size_t i = 0; i < table.size(); i += step)
            values.push_back(table[i] * factor);
    };
    switch (series) {
    case ESeries::E6:
        take(kE24, 4, 10);
        break;
    case ESeries::E12:
        take(kE24, 2, 10);
        break;
    case ESeries::E24:
        take(kE24, 1, 10);
        break;
    case ESeries::E48:
        take(kE192, 4, 1);
        break;
    case ESeries::E96:
        take(kE192, 2, 1);
        break;
    case ESeries::E192:
        take(kE192, 1, 1);
        break;
    }
    return values;
}

// n * 10^exponent rounded once: powers of ten up to 10^22 are exact doubles, so one
// multiplication or division by one gives the double nearest the decimal value.
double scaled(int n, int exponent)
{
    double power = 1.0;
    for (int i = 0; i < std::abs(exponent); ++i)
        power *= 10.0;
    return exponent < 0 ? n / power : n * power;
}

} // namespace

std::optional<ESeries> parseSeries(std::string_view name) noexcept
{
    for (ESeries s : kSeries) {
        const std::string_view candidate = seriesName(s);
        if (name.size() == candidate.size() && ascii::upper(name[0]) == candidate[0]
            && name.substr(1) == candidate.substr(1))
            return s;
    }
    return std::nullopt;
}

const char *seriesName(ESeries series) noexcept
{
    switch (series) {
    case ESeries::E6:
        return "E6";
    case ESeries::E12:
        return "E12";
    case ESeries::E24:
        return "E24";
    case ESeries::E48:
        return "E48";
    case ESeries::E96:
        return "E96";
    case ESeries::E192:
        return "E192";
    }
    return "";
}

std::vector<double> seriesValues(ESeries series, int lowestExponent, int highestExponent)
{
    const std::vector<int> decade = mantissas(series);
    std::vector<double> values;
    values.reserve(decade.size() * static_cast<std::size_t>(highestExponent - lowestExponent) + 1);
    for (int exponent = lowestExponent; exponent < highestExponent; ++exponent) {
        for (int n : decade)
            values.push_back(scaled(n, exponent - 2));
    }
    values.push_back(scaled(1, highestExponent));
    return values;
}

std::string acceptedSeriesNames()
{
    std::string names;
    for (std::size_t i = 0; i < kSeries.size(); ++i) {
        if (i > 0)
            names += i + 1 < kSeries.size() ? ", " : " or ";
        names += seriesName(kSeries[i]);
    }
    return names;
}

} // namespace tamberlo
