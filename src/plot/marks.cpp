// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/marks.h"

#include "plot/style.h"

#include <optional>

namespace tamberlo::plot {

namespace {

// Needs no particular order of corners: normalized() swaps them where the width or height would be
// negative. The pen is off so that the edge is left to drawBoxOutline.
void drawBoxFill(QPainter &painter, const QRectF &box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(tintColour(kWorstCaseTint));
    painter.drawRect(box.normalized());
}

void drawBoxOutline(QPainter &painter, const QRectF &box)
{
    painter.setPen(strokePen(kWorstCaseStroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.normalized());
}

} // namespace

void drawDesignMark(QPainter &painter, const QPointF &at)
{
    painter.setPen(strokePen(kDesignMarkStroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, 6.5, 6.5);
}

void drawBestMark(QPainter &painter, const QPointF &at)
{
    painter.setPen(strokePen(kBestMarkStroke));
    painter.setBrush(QColor(kBestPairColour));
    painter.drawRect(QRectF(at.x() - 6.0, at.y() - 6.0, 12.0, 12.0));
}

void drawPairMark(QPainter &painter, const QPointF &at)
{
    painter.setPen(strokePen(kPairMarkStroke));
    painter.setBrush(QColor(kBackgroundColour));
    painter.drawEllipse(at, 4.5, 4.5);
}

void drawWorstCaseSample(QPainter &painter, const QPointF &at)
{
    const QRectF sample(at.x() - 7, at.y() - 6, 14, 12);
    drawBoxFill(painter, sample);
    drawBoxOutline(painter, sample);
}

void drawMarks(QPainter &painter, const ChartData &data,
    const std::function<QPointF(const ChartPair &)> &at,
    const std::function<bool(const ChartPair &)> &shows)
{
    // With no filter given, shows is empty and lets each pair through; an empty std::function must
    // not be called, so it is tested first.
    const auto shown = [&](const ChartPair &pair) {
        return !shows || shows(pair);
    };
    std::optional<QRectF> box;
    if (data.worstCase) {
        const WorstCaseBox &w = *data.worstCase;
        // Least RT goes with the highest frequency and duty cycle, so the two points are opposite
        // corners of the box. The CT is passed as 0 because the box has none of its own.
        box = QRectF(at({ w.rtMinOhm, 0.0, w.frequencyMaxHz, w.dutyMaxPercent }),
            at({ w.rtMaxOhm, 0.0, w.frequencyMinHz, w.dutyMinPercent }));
        drawBoxFill(painter, *box);
    }
    // Runs backwards so that earlier pairs lie over later ones: three pairs are visited as 2, 1,
    // 0, and an empty list not at all. The selected pair is told apart by its address, since
    // another pair could hold equal values.
    for (std::size_t i = data.standardPairs.size(); i-- > 0;)
        if (&data.standardPairs[i] != &selectedPair(data) && shown(data.standardPairs[i]))
            drawPairMark(painter, at(data.standardPairs[i]));
    // Drawn after the others so that no pair mark covers it.
    if (!data.standardPairs.empty() && shown(selectedPair(data)))
        drawBestMark(painter, at(selectedPair(data)));
    if (box)
        drawBoxOutline(painter, *box);
    // The design goes through the same map as the pairs, but not through the filter.
    drawDesignMark(painter, at({ data.rtOhm, data.ctFarad, data.frequencyHz, data.dutyPercent }));
}

} // namespace tamberlo::plot
