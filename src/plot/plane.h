// SPDX-License-Identifier: GPL-3.0-or-later
// One panel's two scales, RT across it and what it shows (frequency or duty cycle) up it:
// the overview's logarithmic RT and the detail's linear one draw through the same code.
#pragma once

#include "plot/chart.h"

#include <QRectF>

#include <vector>

namespace tamberlo::plot {

// The values from low to high along a stretch of pixels, evenly on a logarithmic or a linear
// scale.
struct Scale {
    double low;
    double high;
    bool logarithmic;

    // Where a value lies between the ends: 0 at low, 1 at high.
    double fraction(double value) const;
    // The value at a fraction of the way from low to high.
    double valueAt(double fraction) const;
};

struct Plane {
    QRectF panel;
    Scale rt;
    Scale value;

    double x(double rtOhm) const { return panel.left() + panel.width() * rt.fraction(rtOhm); }
    double y(double v) const { return panel.bottom() - panel.height() * value.fraction(v); }
    bool contains(double rtOhm, double shown) const;
};

// The overview's panels: logarithmic RT; logarithmic frequency, linear duty cycle.
Plane frequencyPlane(const ChartLayout &layout);
Plane dutyPlane(const ChartLayout &layout);
// The detail's: linear throughout.
Plane frequencyPlane(const ChartDetail &detail);
Plane dutyPlane(const ChartDetail &detail);

// One RT per pixel column of the panel, spread evenly on its RT scale, both ends included.
std::vector<double> rtSamples(const Plane &plane);

// The samples of a panel and where they stand across it: worked out once for all the curves
// drawn there.
struct RtColumns {
    std::vector<double> rtOhm; // rtSamples
    std::vector<double> x; // Plane::x of each
};

RtColumns rtColumns(const Plane &plane);

// Plane::y with the scale's span worked out once, for the many points of a curve: the very
// same numbers.
class PlaneHeights {
public:
    explicit PlaneHeights(const Plane &plane);
    double operator()(double value) const;

private:
    double m_bottom;
    double m_height;
    double m_low;
    double m_span; // log10(high / low) on a logarithmic scale, high - low on a linear one
    bool m_logarithmic;
};

} // namespace tamberlo::plot
