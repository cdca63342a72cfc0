// SPDX-License-Identifier: GPL-3.0-or-later
// The curves of a chart: the oscillator's switching frequency and maximum duty cycle against
// RT, as polylines in the picture's pixels.
#pragma once

#include "plot/chart.h"
#include "plot/plane.h"

#include <QPolygonF>

#include <vector>

namespace tamberlo::plot {

// The switching frequency of parts on the chart's chip (chartChip()), or NaN where they do
// not oscillate.
double frequencyOf(const ChartData &data, double rtOhm, double ctFarad);

// f(RT) at a CT, within a panel's range of frequencies, sampled at the plane's columns (worked
// out once for all the curves of a panel): where the curve leaves the range it is cut at the
// exact crossing with the panel's edge, so it may take several polylines.
std::vector<QPolygonF> frequencyCurve(
    const ChartData &data, const Plane &plane, const RtColumns &columns, double ctFarad);

// D(RT): 0 at the stall resistance (where the panel shows it), rising towards the family's
// maximum.
QPolygonF dutyCurve(const ChartData &data, const Plane &plane);

} // namespace tamberlo::plot
