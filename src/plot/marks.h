// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of a chart: the design, the standard pairs and the worst-case box.
#pragma once

#include "plot/chart.h"

#include <QPainter>
#include <QPointF>

#include <functional>

namespace tamberlo::plot {

// A ring, so that a worst-case box smaller than the mark still shows through it.
void drawDesignMark(QPainter &painter, const QPointF &at);
// A filled square.
void drawBestMark(QPainter &painter, const QPointF &at);
// A small hollow circle: the ranked pairs after the best.
void drawPairMark(QPainter &painter, const QPointF &at);
// A small box, shaded and outlined as the worst case is: the legend's sample.
void drawWorstCaseSample(QPainter &painter, const QPointF &at);

// The marks of one panel, placed by the panel's map of a pair: the worst-case box, shaded
// below and outlined above the standard pairs so that a box smaller than a mark still shows;
// the design on top.
void drawMarks(
    QPainter &painter, const ChartData &data, const std::function<QPointF(const ChartPair &)> &at);

} // namespace tamberlo::plot
