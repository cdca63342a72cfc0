// SPDX-License-Identifier: GPL-3.0-or-later
// What stands across a panel at fixed RTs or frequencies, in the overview and the detail
// alike: the recommended RTs, the stall resistance with its spread, the family's highest
// frequency; and the panel's frame.
#pragma once

#include "plot/chart.h"
#include "plot/plane.h"

#include <QPainter>

namespace tamberlo::plot {

// The tints of the recommended RTs and of the stall's spread, and the stall resistance at
// the chart's current as a dashed line, where the panel's RT axis reaches them. Drawn inside
// the panel's clip.
void drawRtBands(QPainter &painter, const ChartData &data, const Plane &plane);

// The family's highest switching frequency as a dashed line, where the panel reaches it.
void drawFamilyMaximum(QPainter &painter, const ChartData &data, const Plane &plane);
bool showsFamilyMaximum(const ChartData &data, const Plane &plane);

// "recommended RT 5 kΩ to 100 kΩ", between the overview's panels, over the band's part that
// the axis shows.
void drawRecommendedLabel(QPainter &painter, const ChartData &data, const ChartLayout &layout);

// The stall resistance at the chart's current; with a spread, also the resistances and
// currents it spans: "stall 431.8 Ω to 487.2 Ω (7.8 to 8.8 mA), 457.8 Ω at 8.3 mA".
QString stallText(const ChartData &data);

// A panel's frame: one crisp pixel.
void drawFrame(QPainter &painter, const QRectF &panel);

} // namespace tamberlo::plot
