// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/plane.h"

#include <algorithm>
#include <cmath>

namespace tamberlo::plot {

// The result isn't clamped: a value outside the ends gives less than 0 or more than 1. The ends
// must differ, and a logarithmic scale needs ends and values above zero. On a logarithmic scale
// from 10 to 1000, 100 gives log10(10) / log10(100) = 0.5.
double Scale::fraction(double value) const
{
    if (logarithmic)
        return std::log10(value / low) / std::log10(high / low);
    return (value - low) / (high - low);
}

// The inverse of fraction(), up to rounding: half way from 10 to 1000 is 10^(1 + 0.5 × 2) = 100 on
// a logarithmic scale, 505 on a linear one.
double Scale::valueAt(double fraction) const
{
    if (logarithmic)
        return std::pow(10.0, std::log10(low) + fraction * std::log10(high / low));
    return low + fraction * (high - low);
}

bool Plane::contains(double rtOhm, double shown) const
{
    // Both ends count as inside, and min and max let a scale run from high to low. A NaN fails
    // both comparisons and so is outside.
    const auto inside = [](const Scale &scale, double v) {
        return v >= std::min(scale.low, scale.high) && v <= std::max(scale.low, scale.high);
    };
    return inside(rt, rtOhm) && inside(value, shown);
}

Plane frequencyPlane(const ChartLayout &layout)
{
    return { layout.frequencyPanel, { layout.rtMinOhm, layout.rtMaxOhm, true },
        { layout.frequencyMinHz, layout.frequencyMaxHz, true } };
}

Plane dutyPlane(const ChartLayout &layout)
{
    // Linear because it starts at 0, which a logarithmic scale would divide by.
    return { layout.dutyPanel, { layout.rtMinOhm, layout.rtMaxOhm, true },
        { 0.0, layout.dutyMaxPercent, false } };
}

Plane frequencyPlane(const ChartDetail &detail)
{
    return { detail.frequencyPanel, { detail.rtLowOhm, detail.rtHighOhm, false },
        { detail.frequencyLowHz, detail.frequencyHighHz, false } };
}

Plane dutyPlane(const ChartDetail &detail)
{
    return { detail.dutyPanel, { detail.rtLowOhm, detail.rtHighOhm, false },
        { detail.dutyLowPercent, detail.dutyHighPercent, false } };
}

std::vector<double> rtSamples(const Plane &plane)
{
    // Rounded up, so that a panel 300.5 wide has 301 steps and 302 samples; however narrow the
    // panel, there are at least three samples.
    const int columns = std::max(2, int(std::ceil(plane.panel.width())));
    std::vector<double> samples(std::size_t(columns) + 1);
    for (int i = 0; i <= columns; ++i)
        samples[std::size_t(i)] = plane.rt.valueAt(double(i) / columns);
    // The ends are set exactly, since log10 and pow can round them to just outside the scale,
    // where contains() would refuse them.
    samples.front() = plane.rt.low;
    samples.back() = plane.rt.high;
    return samples;
}

RtColumns rtColumns(const Plane &plane)
{
    RtColumns columns;
    columns.rtOhm = rtSamples(plane);
    columns.x.reserve(columns.rtOhm.size());
    for (double rt : columns.rtOhm)
        columns.x.push_back(plane.x(rt));
    return columns;
}

PlaneHeights::PlaneHeights(const Plane &plane)
    : m_bottom(plane.panel.bottom())
    , m_height(plane.panel.height())
    , m_low(plane.value.low)
    , m_span(plane.value.logarithmic ? std::log10(plane.value.high / plane.value.low)
                                     : plane.value.high - plane.value.low)
    , m_logarithmic(plane.value.logarithmic)
{
}

double PlaneHeights::operator()(double value) const
{
    // As Scale::fraction and Plane::y, operation for operation.
    const double fraction
        = m_logarithmic ? std::log10(value / m_low) / m_span : (value - m_low) / m_span;
    // Painter coordinates grow downwards, so the height is taken off the bottom edge.
    return m_bottom - m_height * fraction;
}

} // namespace tamberlo::plot
