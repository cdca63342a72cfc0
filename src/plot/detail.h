// SPDX-License-Identifier: GPL-3.0-or-later
// What the detail beside the panels shows: the ranges around the design, and the grid of its
// linear axes.
#pragma once

#include "plot/chart.h"

#include <functional>
#include <vector>

namespace tamberlo::plot {

// The detail's ranges, for panels already placed: the design, the best pair and the
// worst-case box always; each further pair where the ranges of RT and frequency that they
// need stay within kDetailWidensAtMost times theirs.
inline constexpr double kDetailWidensAtMost = 1.5;
void placeDetail(ChartDetail &detail, const ChartLayout &layout, const ChartData &data);

// A grid value of a linear axis, value = digits × 10^exponent, so that its label is written
// from its digits.
struct LinearTick {
    double value;
    long long digits;
    int exponent;
};

// The multiples of the finest 1, 2 or 5 × 10^n step between low and high at which each
// label, extent(tick) pixels long along the axis, keeps clear of the next; pixels is the
// axis' length.
std::vector<LinearTick> linearTicks(double low, double high, double pixels,
    const std::function<double(const LinearTick &)> &extent);

} // namespace tamberlo::plot
