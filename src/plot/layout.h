// SPDX-License-Identifier: GPL-3.0-or-later
// Where a chart puts things: the axes' ends (ChartLayout, in chart.h), their ticks, the
// capacitor steps of the thin curves and the RTs at which the curves are sampled.
#pragma once

#include "plot/chart.h"

#include <functional>
#include <vector>

namespace tamberlo::plot {

// A tick at an axis' end counts as inside it, whatever the last bits of the end are: this far
// beyond the end, relative to it.
inline constexpr double kTickReach = 1e-9;

// True where a value is the reference, to a millionth of the reference: a step or a pair's
// CT that is the design's own gets no second curve or label.
bool sameValue(double value, double reference);

// A capacitor of the thin curves, farad = tenths × 10^exponent (tenths 10, 22 or 47), so
// that its label is written from its digits.
struct CtStep {
    double farad;
    int tenths;
    int exponent;
    bool isDesign; // the design's CT is this step
};

// The 1, 2.2, 4.7 steps around a CT, smallest first: two on either side, and the CT itself
// where it is one.
std::vector<CtStep> ctSteps(double ctFarad);

// A grid value of a logarithmic axis, value = mantissa × 10^exponent, ranked for its label:
// the decades first, then 2 and 5, then 4, 6 and 8, then the rest.
struct Tick {
    double value;
    int mantissa; // 1..9
    int exponent;
    int rank; // 0 to 3
};

std::vector<Tick> rtTicks(const ChartLayout &layout);
std::vector<Tick> frequencyTicks(const ChartLayout &layout);
// The oscillator's frequency, twice the switching frequency, for the 3844/45's second axis.
std::vector<Tick> oscillatorTicks(const ChartLayout &layout);
// The duty cycle's grid, in whole percent from 0 to the family's maximum.
std::vector<int> dutyTicks(const ChartLayout &layout);

// The ticks that get a label: by rank, each where it keeps clear of those already placed.
// position gives a tick's place along the axis, extent its label's length along it.
std::vector<Tick> labelledTicks(const std::vector<Tick> &ticks,
    const std::function<double(const Tick &)> &position,
    const std::function<double(const Tick &)> &extent);

} // namespace tamberlo::plot
