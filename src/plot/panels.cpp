// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/panels.h"

#include "core/timing.h"
#include "plot/curves.h"
#include "plot/layout.h"
#include "plot/marks.h"
#include "plot/style.h"
#include "plot/text.h"

#include <algorithm>
#include <vector>

namespace tamberlo::plot {

namespace {

struct CurveLabel {
    double y;
    QString text;
    bool bold; // the design's own CT
};

bool showsFamilyMaximum(const ChartData &data, const ChartLayout &layout)
{
    return familyTraits(data.family).maxFrequencyHz <= layout.frequencyMaxHz;
}

void drawFrame(QPainter &painter, const QRectF &panel)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(hairlinePen(kInkColour));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel);
    painter.restore();
}

// The stall resistance as a line, over the band where it moves from part to part.
void drawStall(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, const QRectF &panel)
{
    if (data.stallSpread)
        painter.fillRect(QRectF(QPointF(layout.x(data.stallSpread->lowOhm), panel.top()),
                             QPointF(layout.x(data.stallSpread->highOhm), panel.bottom())),
            tintColour(kStallBandTint));
    const double x = layout.x(stallResistanceOhm(data.dischargeCurrentA));
    painter.setPen(strokePen(kLimitStroke));
    painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
}

// The family's highest switching frequency, where the axis reaches it, and the stall.
void drawFrequencyLimits(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &panel = layout.frequencyPanel;
    painter.setPen(strokePen(kLimitStroke));
    if (showsFamilyMaximum(data, layout)) {
        const double y = layout.yFrequency(familyTraits(data.family).maxFrequencyHz);
        painter.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
    }
    drawStall(painter, data, layout, panel);
}

void drawFrequencyCurve(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, double ctFarad)
{
    for (const QPolygonF &line : frequencyCurve(data, layout, ctFarad))
        painter.drawPolyline(line);
}

// Where a curve's label goes: a little above the curve's right end.
double labelHeight(const ChartData &data, const ChartLayout &layout, double ctFarad, double lift)
{
    return layout.yFrequency(frequencyOf(data, layout.rtMaxOhm, ctFarad)) - lift;
}

// The capacitor steps, thin; the best pair's CT, dashed, where it is neither a step nor the
// design's CT; and the design's own capacitor, bold. Gives the curves' labels.
std::vector<CurveLabel> drawCapacitorCurves(
    QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    std::vector<CurveLabel> labels;
    const std::vector<CtStep> steps = ctSteps(data.ctFarad);
    for (const CtStep &step : steps) {
        painter.setPen(strokePen(kStepCurveStroke));
        drawFrequencyCurve(painter, data, layout, step.farad);
        if (!step.isDesign)
            labels.push_back({ labelHeight(data, layout, step.farad, 8),
                exactLabel(step.tenths, step.exponent, Unit::Farad), false });
    }
    if (!data.standardPairs.empty()) {
        const double ct = data.standardPairs.front().ctFarad;
        const bool isStep = std::any_of(steps.begin(), steps.end(),
            [&](const CtStep &step) { return sameValue(step.farad, ct); });
        if (!isStep && !sameValue(data.ctFarad, ct)) {
            painter.setPen(strokePen(kBestPairCurveStroke));
            drawFrequencyCurve(painter, data, layout, ct);
            labels.push_back({ labelHeight(data, layout, ct, 8),
                quantityText(ct, Unit::Farad) + QLatin1Char(' ')
                    + QString::fromStdString(data.seriesName),
                false });
        }
    }
    painter.setPen(strokePen(kDesignCurveStroke));
    drawFrequencyCurve(painter, data, layout, data.ctFarad);
    labels.push_back({ labelHeight(data, layout, data.ctFarad, 9),
        QStringLiteral("CT ") + quantityText(data.ctFarad, Unit::Farad), true });
    return labels;
}

// Curve labels at the right end, pushed apart where curves end close together.
void drawCurveLabels(QPainter &painter, const QRectF &panel, std::vector<CurveLabel> labels)
{
    constexpr double kSpacing = 15.0;
    std::sort(labels.begin(), labels.end(),
        [](const CurveLabel &a, const CurveLabel &b) { return a.y < b.y; });
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i].y = std::max(labels[i].y, labels[i - 1].y + kSpacing);
    const double overflow = labels.empty() ? 0.0 : labels.back().y - (panel.bottom() - 10.0);
    if (overflow > 0)
        for (CurveLabel &label : labels)
            label.y -= overflow;
    for (const CurveLabel &label : labels) {
        painter.setFont(textFont(label.bold ? kDesignLabelText : kLabelText));
        drawLabel(painter, QPointF(panel.right() - 6, label.y), label.text,
            Qt::AlignRight | Qt::AlignVCenter,
            QColor(label.bold ? kDesignCurveColour : kMutedColour));
    }
}

void drawFrequencyLimitLabels(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &panel = layout.frequencyPanel;
    painter.setFont(textFont(kLabelText));
    if (showsFamilyMaximum(data, layout)) {
        const double maximumHz = familyTraits(data.family).maxFrequencyHz;
        drawLabel(painter, QPointF(panel.right() - 6, layout.yFrequency(maximumHz) - 3),
            familyText(data.family) + QStringLiteral(" maximum ")
                + quantityText(maximumHz, Unit::Hertz),
            Qt::AlignRight | Qt::AlignBottom, QColor(kLimitColour));
    }
    const double stall = stallResistanceOhm(data.dischargeCurrentA);
    const QString stallText = data.stallSpread
        ? QStringLiteral("stall %1, from part to part %2")
              .arg(quantityText(stall, Unit::Ohm),
                  rangeText(data.stallSpread->lowOhm, data.stallSpread->highOhm, Unit::Ohm))
        : QStringLiteral("stall ") + quantityText(stall, Unit::Ohm);
    drawLabel(painter,
        QPointF(
            layout.x(data.stallSpread ? data.stallSpread->highOhm : stall) + 5, panel.top() + 6),
        stallText, Qt::AlignLeft | Qt::AlignTop, QColor(kLimitColour));
}

void drawDutyLabels(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &panel = layout.dutyPanel;
    painter.setFont(textFont(kLabelText));
    const double y = layout.yDuty(data.dutyPercent);
    const bool high = y - panel.top() < 24; // too near the top for the label above the line
    const int vertical = high ? Qt::AlignTop : Qt::AlignBottom;
    drawLabel(painter, QPointF(panel.left() + 6, y + (high ? 3 : -3)),
        (data.fromParts ? QStringLiteral("D ") : QStringLiteral("Dmax "))
            + quantityText(data.dutyPercent, Unit::Percent),
        Qt::AlignLeft | vertical, QColor(kDmaxColour));
    drawLabel(painter, QPointF(panel.right() - 6, panel.bottom() - 5),
        QStringLiteral("the duty cycle depends on RT alone"), Qt::AlignRight | Qt::AlignBottom,
        QColor(kDesignCurveColour));
}

} // namespace

void drawFrequencyPanel(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    painter.save();
    painter.setClipRect(layout.frequencyPanel);
    drawFrequencyLimits(painter, data, layout);
    drawCurveLabels(painter, layout.frequencyPanel, drawCapacitorCurves(painter, data, layout));
    drawFrequencyLimitLabels(painter, data, layout);
    painter.restore();
    drawFrame(painter, layout.frequencyPanel);
    // Marks are never cut at a panel's edge.
    drawMarks(painter, data, [&](const ChartPair &pair) {
        return QPointF(layout.x(pair.rtOhm), layout.yFrequency(pair.frequencyHz));
    });
}

void drawDutyPanel(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &panel = layout.dutyPanel;
    painter.save();
    painter.setClipRect(panel.adjusted(0, -2, 0, 0)); // room for the curve's width at the top
    drawStall(painter, data, layout, panel);
    painter.setPen(strokePen(kDmaxStroke));
    const double y = layout.yDuty(data.dutyPercent);
    painter.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
    painter.setPen(strokePen(kDesignCurveStroke));
    painter.drawPolyline(dutyCurve(data, layout));
    drawDutyLabels(painter, data, layout);
    painter.restore();
    drawFrame(painter, panel);
    drawMarks(painter, data, [&](const ChartPair &pair) {
        return QPointF(layout.x(pair.rtOhm), layout.yDuty(pair.dutyPercent));
    });
}

} // namespace tamberlo::plot
