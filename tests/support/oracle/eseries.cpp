// SPDX-License-Identifier: GPL-3.0-or-later
#include "oracle/eseries.h"

#include <cmath>

namespace oracle {

// Produces one decade of a preferred number series as integers, from the two-digit tables scaled
// by ten or from the rounded formula. decade divides the same integers by 100, so both forms
// agree.
std::vector<int> decadeMantissas(tamberlo::ESeries series)
{
    const auto listed = [](const auto &table) {
        std::vector<int> values;
        for (int v : table)
            values.push_back(10 * v);
        return values;
    };
    int perDecade = 0;
    switch (series) {
    case tamberlo::ESeries::E6:
        return listed(kE6);
    case tamberlo::ESeries::E12:
        return listed(kE12);
    case tamberlo::ESeries::E24:
        return listed(kE24);
    case tamberlo::ESeries::E48:
        perDecade = 48;
        break;
    case tamberlo::ESeries::E96:
        perDecade = 96;
        break;
    case tamberlo::ESeries::E192:
        perDecade = 192;
        break;
    }
    std::vector<int> values;
    for (int i = 0; i < perDecade; ++i) {
        // For E48, step 1 is 10^(1/48) = 1.049, which gives 105. The cast keeps i / perDecade from
        // being an integer division, which would make every value 100.
        const long v
            = std::lround(100.0L * std::pow(10.0L, static_cast<long double>(i) / perDecade));
        // Only E192 reaches 919, so the other series need no check.
        values.push_back(v == 919 ? 920 : static_cast<int>(v));
    }
    return values;
}

std::vector<double> decade(tamberlo::ESeries series)
{
    std::vector<double> values;
    for (int m : decadeMantissas(series))
        values.push_back(m / 100.0);
    return values;
}

} // namespace oracle
