// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/axes.h"

#include "plot/labels.h"
#include "plot/layout.h"
#include "plot/style.h"

#include <QFontMetricsF>

#include <functional>

namespace tamberlo::plot {

namespace {

// A logarithmic axis' grid lines across a panel: one pixel wide, without antialiasing, so
// that they stay crisp.
void drawLogGrid(QPainter &painter, const QRectF &panel, const std::vector<Tick> &ticks,
    const std::function<double(double)> &position, bool vertical)
{
    // The hint and the pens set below must not reach what the caller draws next, so restore() at
    // the end puts the painter's state back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Tick &tick : ticks) {
        // The mantissa is asked before the rank, so a power of ten takes the decade colour
        // whatever its rank. Of the others, rank 1 takes the labelled colour and the rest the
        // minor one.
        const QRgb colour = tick.mantissa == 1 ? kDecadeGridColour
            : tick.rank == 1                   ? kLabelledGridColour
                                               : kMinorGridColour;
        painter.setPen(hairlinePen(colour));
        // The position is a pixel x for vertical lines and a pixel y for horizontal ones. It must
        // come from the mapping that belongs to the ticks' own axis.
        const double p = position(tick.value);
        if (vertical)
            painter.drawLine(QPointF(p, panel.top()), QPointF(p, panel.bottom()));
        else
            painter.drawLine(QPointF(panel.left(), p), QPointF(panel.right(), p));
    }
    painter.restore();
}

// The duty axis is linear and has no decades, so one colour serves all its lines.
void drawDutyGrid(QPainter &painter, const ChartLayout &layout)
{
    const QRectF &panel = layout.dutyPanel;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(hairlinePen(kLabelledGridColour));
    for (int percent : dutyTicks(layout))
        painter.drawLine(QPointF(panel.left(), layout.yDuty(percent)),
            QPointF(panel.right(), layout.yDuty(percent)));
    painter.restore();
}

// Rewrites the tick with a mantissa ten times as large and an exponent one lower, which leaves its
// value as it is: 2 with exponent 3 goes in as 20 with exponent 2, still 2000.
QString tickLabel(const Tick &tick, Unit unit)
{
    return exactLabel(tick.mantissa * 10, tick.exponent - 1, unit);
}

// Beside the panels: frequency and duty cycle at the left, RT below.
void drawFrequencyLabels(QPainter &painter, const ChartLayout &layout)
{
    // Measured in the painter's current font, so drawAxes() has to set the tick font before it
    // calls this.
    const double height = QFontMetricsF(painter.font()).height();
    const auto y = [&](const Tick &tick) {
        return layout.yFrequency(tick.value);
    };
    // labelledTicks() is given each label's place and its extent along the axis. On this vertical
    // axis the extent is the line height, the same for each tick.
    for (const Tick &tick :
        labelledTicks(frequencyTicks(layout), y, [&](const Tick &) { return height; }))
        drawText(painter, QPointF(layout.frequencyPanel.left() - 8, y(tick)),
            tickLabel(tick, Unit::Hertz), Qt::AlignRight | Qt::AlignVCenter);
}

void drawDutyLabels(QPainter &painter, const ChartLayout &layout)
{
    for (int percent : dutyTicks(layout))
        drawText(painter, QPointF(layout.dutyPanel.left() - 8, layout.yDuty(percent)),
            QStringLiteral("%1 %").arg(percent), Qt::AlignRight | Qt::AlignVCenter);
}

// Labels on a horizontal axis differ in extent, so each is measured from the very text that
// tickLabel() gives for drawing.
void drawRtLabels(QPainter &painter, const ChartLayout &layout)
{
    const QFontMetricsF metrics(painter.font());
    const auto x = [&](const Tick &tick) {
        return layout.x(tick.value);
    };
    const auto width = [&](const Tick &tick) {
        return metrics.horizontalAdvance(tickLabel(tick, Unit::Ohm));
    };
    // The labels stand under the lower panel alone, as both panels share the RT axis.
    for (const Tick &tick : labelledTicks(rtTicks(layout), x, width))
        drawText(painter, QPointF(x(tick), layout.dutyPanel.bottom() + 6),
            tickLabel(tick, Unit::Ohm), Qt::AlignHCenter | Qt::AlignTop);
}

// The datasheets give the oscillator's frequency: twice the switching frequency.
void drawOscillatorAxis(QPainter &painter, const ChartLayout &layout)
{
    const double height = QFontMetricsF(painter.font()).height();
    const double right = layout.frequencyPanel.right();
    // These ticks hold oscillator frequencies while the panel is scaled in switching frequency,
    // hence the half: the 200 kHz tick stands at the height of 100 kHz.
    const auto y = [&](const Tick &tick) {
        return layout.yFrequency(tick.value / 2.0);
    };
    for (const Tick &tick :
        labelledTicks(oscillatorTicks(layout), y, [&](const Tick &) { return height; })) {
        // The panel's grid lines belong to the switching frequency, so this axis gets short marks
        // of its own outside the right edge. The label starts 3 pixels after the mark's end.
        painter.drawLine(QPointF(right, y(tick)), QPointF(right + 5, y(tick)));
        drawText(painter, QPointF(right + 8, y(tick)), tickLabel(tick, Unit::Hertz),
            Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void drawAxisTitles(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &fp = layout.frequencyPanel;
    const QRectF &dp = layout.dutyPanel;
    drawText(painter, QPointF((dp.left() + dp.right()) / 2, dp.bottom() + 30),
        QStringLiteral("timing resistor RT"), Qt::AlignHCenter | Qt::AlignTop);
    drawRotatedText(
        painter, QPointF(22, (fp.top() + fp.bottom()) / 2), QStringLiteral("switching frequency"));
    drawRotatedText(
        painter, QPointF(22, (dp.top() + dp.bottom()) / 2), QStringLiteral("maximum duty cycle"));
    // The same condition as in drawAxes(), so that the title and the oscillator axis appear
    // together.
    if (data.family == Family::UC3844)
        drawRotatedText(painter, QPointF(fp.right() + 86, (fp.top() + fp.bottom()) / 2),
            QStringLiteral("oscillator frequency"));
}

} // namespace

void drawGrids(QPainter &painter, const ChartLayout &layout)
{
    const auto x = [&](double rt) {
        return layout.x(rt);
    };
    const auto y = [&](double f) {
        return layout.yFrequency(f);
    };
    // Both panels take the same RT ticks through the same mapping, so the vertical lines of one
    // continue in the other.
    drawLogGrid(painter, layout.frequencyPanel, rtTicks(layout), x, true);
    drawLogGrid(painter, layout.frequencyPanel, frequencyTicks(layout), y, false);
    drawLogGrid(painter, layout.dutyPanel, rtTicks(layout), x, true);
    drawDutyGrid(painter, layout);
}

// Sets the pen and the fonts without saving the painter's state, so they stay changed for the
// caller. The tick font has to come before the labels, which measure themselves with it, and the
// title font after them.
void drawAxes(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    painter.setPen(QColor(kInkColour));
    painter.setFont(textFont(kTickText));
    drawFrequencyLabels(painter, layout);
    drawDutyLabels(painter, layout);
    drawRtLabels(painter, layout);
    if (data.family == Family::UC3844)
        drawOscillatorAxis(painter, layout);
    painter.setFont(textFont(kAxisTitleText));
    drawAxisTitles(painter, data, layout);
}

} // namespace tamberlo::plot
