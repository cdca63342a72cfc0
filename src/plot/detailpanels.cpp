// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/detailpanels.h"

#include "plot/curves.h"
#include "plot/detail.h"
#include "plot/guides.h"
#include "plot/labels.h"
#include "plot/layout.h"
#include "plot/marks.h"
#include "plot/plane.h"
#include "plot/style.h"

#include <QFontMetricsF>

#include <vector>

namespace tamberlo::plot {

namespace {

// The grid values of the detail's three axes.
struct DetailTicks {
    // A list stays empty when linearTicks finds no step whose labels keep clear; that axis then
    // gets neither grid lines nor labels.
    std::vector<LinearTick> rt;
    std::vector<LinearTick> frequency;
    std::vector<LinearTick> duty;
};

QString tickLabel(const LinearTick &tick, Unit unit)
{
    return decimalLabel(tick.digits, tick.exponent, unit);
}

// Measures the labels in the font drawScales later writes them in, so the room linearTicks
// reserves is the room the text takes; the two fonts must change together.
DetailTicks detailTicks(const ChartDetail &detail)
{
    const QFontMetricsF metrics(textFont(kTickText));
    const double height = metrics.height();
    // Labels of the vertical axes stack, so each takes the font's height along its axis whatever
    // it says; RT labels stand side by side and take their own width.
    const auto tall = [&](const LinearTick &) {
        return height;
    };
    DetailTicks ticks;
    // RT labels stand below the duty panel only, but their grid lines cross both panels:
    // chartLayout gives the two the same left and right edge, so one list fits both.
    ticks.rt = linearTicks(
        detail.rtLowOhm, detail.rtHighOhm, detail.dutyPanel.width(), [&](const LinearTick &tick) {
            return metrics.horizontalAdvance(tickLabel(tick, Unit::Ohm));
        });
    ticks.frequency = linearTicks(
        detail.frequencyLowHz, detail.frequencyHighHz, detail.frequencyPanel.height(), tall);
    ticks.duty = linearTicks(
        detail.dutyLowPercent, detail.dutyHighPercent, detail.dutyPanel.height(), tall);
    return ticks;
}

void drawGrid(QPainter &painter, const Plane &plane, const std::vector<LinearTick> &across,
    const std::vector<LinearTick> &up)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(hairlinePen(kLabelledGridColour));
    const QRectF &panel = plane.panel;
    for (const LinearTick &tick : across)
        painter.drawLine(QPointF(plane.x(tick.value), panel.top()),
            QPointF(plane.x(tick.value), panel.bottom()));
    for (const LinearTick &tick : up)
        painter.drawLine(QPointF(panel.left(), plane.y(tick.value)),
            QPointF(panel.right(), plane.y(tick.value)));
    painter.restore();
}

// The pairs that lie inside both panels of the detail get their marks there: the same pairs
// in each.
void drawDetailMarks(QPainter &painter, const ChartData &data, const ChartDetail &detail,
    const Plane &plane, double ChartPair::*value)
{
    // Both planes are needed whichever panel is being drawn: a pair whose frequency fits but whose
    // duty cycle lies outside must get no mark in either.
    const Plane frequency = frequencyPlane(detail);
    const Plane duty = dutyPlane(detail);
    // The member pointer picks the vertical quantity and must match the plane: frequencyHz with
    // the frequency plane, dutyPercent with the duty plane.
    drawMarks(
        painter, data,
        [&](const ChartPair &pair) { return QPointF(plane.x(pair.rtOhm), plane.y(pair.*value)); },
        [&](const ChartPair &pair) {
            return frequency.contains(pair.rtOhm, pair.frequencyHz)
                && duty.contains(pair.rtOhm, pair.dutyPercent);
        });
}

void drawFrequencyDetail(
    QPainter &painter, const ChartData &data, const ChartDetail &detail, const Plane &plane)
{
    painter.save();
    // The clip holds for the bands, the limit and the curves, and ends at restore. The frame and
    // the marks come after it, so a mark near the panel's edge is drawn whole and over the frame.
    painter.setClipRect(plane.panel);
    drawRtBands(painter, data, plane);
    drawFamilyMaximum(painter, data, plane);
    const RtColumns columns = rtColumns(plane);
    // With the same CT the pair's curve would lie on the design's, so it is drawn only where the
    // two differ by more than a millionth: 1 nF beside a design's 1.05 nF gets its own. It goes
    // first, which leaves the design's curve on top.
    if (!data.standardPairs.empty() && !sameValue(selectedPair(data).ctFarad, data.ctFarad)) {
        painter.setPen(thinCurvePen(kBestPairCurveStroke, painter));
        for (const QPolygonF &line :
            frequencyCurve(data, plane, columns, selectedPair(data).ctFarad))
            painter.drawPolyline(line);
    }
    painter.setPen(strokePen(kDesignCurveStroke));
    for (const QPolygonF &line : frequencyCurve(data, plane, columns, data.ctFarad))
        painter.drawPolyline(line);
    painter.restore();
    drawFrame(painter, plane.panel);
    drawDetailMarks(painter, data, detail, plane, &ChartPair::frequencyHz);
}

void drawDutyDetail(
    QPainter &painter, const ChartData &data, const ChartDetail &detail, const Plane &plane)
{
    painter.save();
    painter.setClipRect(plane.panel);
    drawRtBands(painter, data, plane);
    // placeDetail builds the duty range around this same value, the design's duty cycle.
    const double y = plane.y(data.dutyPercent);
    painter.setPen(thinCurvePen(kDmaxStroke, painter));
    painter.drawLine(QPointF(plane.panel.left(), y), QPointF(plane.panel.right(), y));
    painter.setPen(strokePen(kDesignCurveStroke));
    painter.drawPolyline(dutyCurve(data, plane));
    painter.restore();
    drawFrame(painter, plane.panel);
    drawDetailMarks(painter, data, detail, plane, &ChartPair::dutyPercent);
}

// The detail's own scales: frequency and duty cycle at the right, RT below.
void drawScales(QPainter &painter, const ChartDetail &detail, const DetailTicks &ticks)
{
    painter.setPen(QColor(kInkColour));
    painter.setFont(textFont(kTickText));
    // One x serves both vertical scales because the two panels end at the same right edge.
    const double right = detail.frequencyPanel.right() + 6;
    for (const LinearTick &tick : ticks.frequency)
        drawText(painter, QPointF(right, detail.yFrequency(tick.value)),
            tickLabel(tick, Unit::Hertz), Qt::AlignLeft | Qt::AlignVCenter);
    for (const LinearTick &tick : ticks.duty)
        drawText(painter, QPointF(right, detail.yDuty(tick.value)), tickLabel(tick, Unit::Percent),
            Qt::AlignLeft | Qt::AlignVCenter);
    for (const LinearTick &tick : ticks.rt)
        drawText(painter, QPointF(detail.x(tick.value), detail.dutyPanel.bottom() + 6),
            tickLabel(tick, Unit::Ohm), Qt::AlignHCenter | Qt::AlignTop);
    painter.setFont(textFont(kAxisTitleText));
    drawText(painter,
        QPointF((detail.dutyPanel.left() + detail.dutyPanel.right()) / 2,
            detail.dutyPanel.bottom() + 30),
        QStringLiteral("timing resistor RT"), Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace

// The ticks are worked out once and passed to the grids and the scales, so each label stands at
// its line. The grids go first because everything after them is painted over them. The painter
// keeps the pen and font of the last text, so a caller sets its own afterwards.
void drawDetail(QPainter &painter, const ChartData &data, const ChartDetail &detail)
{
    painter.setPen(QColor(kInkColour));
    painter.setFont(textFont(kDetailTitleText));
    drawText(painter, QPointF(detail.frequencyPanel.left(), detail.frequencyPanel.top() - 5),
        QStringLiteral("Around the design, enlarged"), Qt::AlignLeft | Qt::AlignBottom);
    const DetailTicks ticks = detailTicks(detail);
    const Plane frequency = frequencyPlane(detail);
    const Plane duty = dutyPlane(detail);
    drawGrid(painter, frequency, ticks.rt, ticks.frequency);
    drawGrid(painter, duty, ticks.rt, ticks.duty);
    drawFrequencyDetail(painter, data, detail, frequency);
    drawDutyDetail(painter, data, detail, duty);
    drawScales(painter, detail, ticks);
}

} // namespace tamberlo::plot
