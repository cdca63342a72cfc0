// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/curves.h"

#include "core/timing.h"

#include <cmath>
#include <functional>

namespace tamberlo::plot {

namespace {

// The RT between a and b where a monotonic function crosses a level, by bisection.
double crossing(const std::function<double(double)> &f, double a, double b, double level)
{
    // Written as a negated >= so that NaN, where the parts do not oscillate, counts as below the
    // level.
    const bool aBelow = !(f(a) >= level);
    // Each step halves the interval on a logarithmic scale: between 1000 and 4000 the middle is
    // 2000. Sixty halvings use up a double's precision. This needs both ends above zero.
    for (int i = 0; i < 60; ++i) {
        const double mid = std::sqrt(a * b);
        // The middle replaces the end that lies on its own side, so the crossing stays between a
        // and b.
        if (!(f(mid) >= level) == aBelow)
            a = mid;
        else
            b = mid;
    }
    return std::sqrt(a * b);
}

// The polyline with the points left out that lie within a fraction of a pixel of the line
// through their neighbours (Ramer-Douglas-Peucker): far fewer segments to stroke, and the
// same picture.
void keepFarPoints(const QPolygonF &line, int first, int last, std::vector<bool> &keep)
{
    constexpr double kTolerance = 0.15; // pixels
    if (last - first < 2)
        return;
    const QPointF a = line[first];
    const QPointF b = line[last];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    int farthest = first;
    double distance = 0.0;
    for (int i = first + 1; i < last; ++i) {
        const QPointF p = line[i];
        // The cross product over the length is the distance from the line: for (5, 2) and a line
        // from (0, 0) to (10, 0) it is 20 / 10 = 2. Where both ends coincide there is no line, and
        // the distance to that point counts.
        const double d = length > 0.0
            ? std::abs((b.x() - a.x()) * (a.y() - p.y()) - (a.x() - p.x()) * (b.y() - a.y()))
                / length
            : std::hypot(p.x() - a.x(), p.y() - a.y());
        if (d > distance) {
            distance = d;
            farthest = i;
        }
    }
    // The points between stay unmarked and so are dropped.
    if (distance <= kTolerance)
        return;
    keep[std::size_t(farthest)] = true;
    // The farthest point ends one half and begins the other, so both are measured against a point
    // that is kept.
    keepFarPoints(line, first, farthest, keep);
    keepFarPoints(line, farthest, last, keep);
}

QPolygonF simplified(const QPolygonF &line)
{
    if (line.size() < 3)
        return line;
    // Both ends are kept from the start, so the simplified line still meets the panel's edge
    // exactly.
    std::vector<bool> keep(std::size_t(line.size()), false);
    keep.front() = true;
    keep.back() = true;
    keepFarPoints(line, 0, int(line.size()) - 1, keep);
    QPolygonF kept;
    for (int i = 0; i < line.size(); ++i)
        if (keep[std::size_t(i)])
            kept << line[i];
    return kept;
}

} // namespace

double frequencyOf(const ChartData &data, double rtOhm, double ctFarad)
{
    return operatingPoint(rtOhm, ctFarad, chartChip(data)).frequencyHz;
}

std::vector<QPolygonF> frequencyCurve(
    const ChartData &data, const Plane &plane, const RtColumns &columns, double ctFarad)
{
    const auto f = [&](double rt) {
        return frequencyOf(data, rt, ctFarad);
    };
    const double bottom = plane.value.low;
    const double top = plane.value.high;
    const auto inRange = [&](double value) {
        return value >= bottom && value <= top;
    };
    // The point where the curve crosses an edge of the range between two samples.
    const auto edgePoint = [&](double fromRt, double toRt, double edge) {
        return QPointF(plane.x(crossing(f, fromRt, toRt, edge)), plane.y(edge));
    };
    const PlaneHeights y(plane);
    std::vector<QPolygonF> lines;
    QPolygonF line;
    // Zero stands for no sample yet: a curve that is already inside at the first column gets no
    // edge point.
    double previousRt = 0.0;
    double previousF = std::nan("");
    for (std::size_t i = 0; i < columns.rtOhm.size(); ++i) {
        const double rt = columns.rtOhm[i];
        const double value = f(rt);
        // NaN fails both comparisons and so counts as outside.
        const bool inside = inRange(value);
        if (inside && line.isEmpty() && previousRt > 0.0) {
            // Coming into the range: through the top edge where the curve falls into it.
            const double edge = value >= top || previousF > value ? top : bottom;
            // After a NaN sample the comparison with the previous value is false, so the curve
            // enters through the bottom edge unless it is at the top already. That agrees with
            // crossing(), which takes NaN as below.
            line << edgePoint(previousRt, rt, edge);
        }
        if (inside) {
            line << QPointF(columns.x[i], y(value));
        } else if (!line.isEmpty()) {
            const double edge = value > top ? top : bottom;
            line << edgePoint(previousRt, rt, edge);
            lines.push_back(simplified(line));
            // An empty line means that the curve is outside the range; the next sample inside
            // starts a new polyline.
            line.clear();
        }
        // Kept for samples outside too, since the next edge point is sought from the last one.
        previousRt = rt;
        previousF = value;
    }
    // A curve still inside at the last column ends there, without an edge point. A single point
    // would draw nothing.
    if (line.size() > 1)
        lines.push_back(simplified(line));
    return lines;
}

QPolygonF dutyCurve(const ChartData &data, const Plane &plane)
{
    const ChipModel chip = chartChip(data);
    const double stallOhm = stallResistanceOhm(chip);
    const PlaneHeights y(plane);
    QPolygonF line;
    // The samples need not hit the stall resistance, so the zero point is put in exactly, unless
    // it lies left of the panel.
    if (stallOhm >= plane.rt.low)
        line << QPointF(plane.x(stallOhm), plane.y(0.0));
    for (double rt : rtSamples(plane)) {
        const double duty = dutyPercentOf(rt, chip);
        // Strictly above the stall, so that its point is not doubled and the line runs from left
        // to right.
        if (rt > stallOhm && std::isfinite(duty))
            line << QPointF(plane.x(rt), y(duty));
    }
    return simplified(line);
}

} // namespace tamberlo::plot
