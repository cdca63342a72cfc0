// SPDX-License-Identifier: GPL-3.0-or-later
// The median and the upper percentiles of a benchmark's samples, nearest rank.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

struct Figures {
    double median;
    double p90;
    double p99;
};

inline Figures summarize(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::size_t(q * double(samples.size() - 1))];
    };
    return { at(0.5), at(0.9), at(0.99) };
}
