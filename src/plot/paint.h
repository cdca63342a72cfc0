// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plot/chart.h"

#include <QPainter>

namespace tamberlo::plot {

// The whole chart, on any paint device of kChartWidth × kChartHeight pixels (or scaled to
// one): the same data and layout always make the same strokes.
void paintChart(QPainter &painter, const ChartData &data, const ChartLayout &layout);

} // namespace tamberlo::plot
