// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's axes: the grid in both panels, the tick labels and the axes' titles.
#pragma once

#include "plot/chart.h"

#include <QPainter>

namespace tamberlo::plot {

// RT's grid in both panels, frequency's in the upper and the duty cycle's in the lower.
void drawGrids(QPainter &painter, const ChartLayout &layout);

// The tick labels and titles of the axes; for 3844/45 also the oscillator frequency's axis
// at the right.
void drawAxes(QPainter &painter, const ChartData &data, const ChartLayout &layout);

} // namespace tamberlo::plot
