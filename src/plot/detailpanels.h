// SPDX-License-Identifier: GPL-3.0-or-later
// The detail beside the overview, drawn: its caption, its two panels with their grids, curves,
// limits and marks, and its own scales.
#pragma once

#include "plot/chart.h"

#include <QPainter>

namespace tamberlo::plot {

void drawDetail(QPainter &painter, const ChartData &data, const ChartDetail &detail);

} // namespace tamberlo::plot
