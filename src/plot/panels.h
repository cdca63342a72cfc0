// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's two panels, over their grid: what is drawn inside them, their frames and the
// marks on top.
#pragma once

#include "plot/chart.h"

#include <QPainter>

namespace tamberlo::plot {

// f(RT) for the design's CT, the CT steps and the best pair's CT, with their labels; the
// family's highest frequency and the stall resistance; the marks.
void drawFrequencyPanel(QPainter &painter, const ChartData &data, const ChartLayout &layout);

// D(RT), Dmax and the stall resistance; the marks.
void drawDutyPanel(QPainter &painter, const ChartData &data, const ChartLayout &layout);

} // namespace tamberlo::plot
