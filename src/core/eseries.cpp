// SPDX-License-Identifier: GPL-3.0-or-later
#include "eseries.h"

#include "timing.h"

#include <array>
#include <cmath>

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

template <std::size_t N>
std::vector<double> everyNth(const std::array<int, N> &table, std::size_t step, double scale)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < N; i += step)
        values.push_back(table[i] / scale);
    return values;
}

// Equal within rounding: a value computed from a standard one should still match it.
bool nearlyEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::abs(b);
}

} // namespace

std::optional<ESeries> parseSeries(std::string_view name) noexcept
{
    for (ESeries s :
        { ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96, ESeries::E192 }) {
        const std::string_view candidate = seriesName(s);
        if (name.size() == candidate.size() && (name[0] == 'E' || name[0] == 'e')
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

const std::vector<double> &seriesDecade(ESeries series)
{
    static const std::vector<double> e6 = everyNth(kE24, 4, 10.0);
    static const std::vector<double> e12 = everyNth(kE24, 2, 10.0);
    static const std::vector<double> e24 = everyNth(kE24, 1, 10.0);
    static const std::vector<double> e48 = everyNth(kE192, 4, 100.0);
    static const std::vector<double> e96 = everyNth(kE192, 2, 100.0);
    static const std::vector<double> e192 = everyNth(kE192, 1, 100.0);
    switch (series) {
    case ESeries::E6:
        return e6;
    case ESeries::E12:
        return e12;
    case ESeries::E24:
        return e24;
    case ESeries::E48:
        return e48;
    case ESeries::E96:
        return e96;
    case ESeries::E192:
        break;
    }
    return e192;
}

Neighbours standardNeighbours(double value, ESeries series)
{
    const std::vector<double> &decade = seriesDecade(series);
    const double exponent = std::floor(std::log10(value));
    const double scale = std::pow(10.0, exponent);
    const double mantissa = value / scale;

    // Candidates from the decade below to the one above, so that a mantissa just under 1
    // or just over 9.x after rounding still finds both sides.
    double below = 0.0;
    double above = 0.0;
    for (int shift = -1; shift <= 1; ++shift) {
        const double factor = std::pow(10.0, shift);
        for (double v : decade) {
            const double candidate = v * factor;
            if (nearlyEqual(candidate, mantissa))
                return { candidate * scale, candidate * scale };
            if (candidate < mantissa)
                below = candidate;
            else if (above == 0.0)
                above = candidate;
        }
    }
    return { below * scale, above * scale };
}

std::optional<StandardChoice> chooseStandardParts(double rtOhm, double ctFarad,
    double targetFrequencyHz, double targetDutyPercent, Family family, ESeries series)
{
    const Neighbours rt = standardNeighbours(rtOhm, series);
    const Neighbours ct = standardNeighbours(ctFarad, series);
    std::optional<StandardChoice> best;
    double bestFrequencyError = 0.0;
    double bestDutyError = 0.0;
    for (double r : { rt.below, rt.above }) {
        for (double c : { ct.below, ct.above }) {
            const OperatingPoint op = operatingPoint(r, c, family);
            if (!std::isfinite(op.frequencyHz))
                continue;
            const double frequencyError = std::abs(op.frequencyHz - targetFrequencyHz);
            const double dutyError = std::abs(op.dutyPercent - targetDutyPercent);
            if (!best || frequencyError < bestFrequencyError
                || (frequencyError == bestFrequencyError && dutyError < bestDutyError)) {
                best = StandardChoice { rt, ct, r, c, op.frequencyHz, op.dutyPercent };
                bestFrequencyError = frequencyError;
                bestDutyError = dutyError;
            }
        }
    }
    return best;
}

} // namespace tamberlo
