// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/panels.h"

#include "core/timing.h"
#include "plot/curves.h"
#include "plot/guides.h"
#include "plot/labels.h"
#include "plot/layout.h"
#include "plot/marks.h"
#include "plot/style.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tamberlo::plot {

namespace {

// A label waiting to be placed: y is the middle of its text in pixels, growing downwards, and may
// still be moved by drawCurveLabels before it is drawn.
struct CurveLabel {
    double y;
    QString text;
    bool bold; // the design's own CT
};

// Where the detail lies in a panel of the overview: a dotted frame around its ranges.
void drawDetailFrame(QPainter &painter, const Plane &plane, const ChartDetail &detail,
    double lowValue, double highValue)
{
    painter.save();
    painter.setPen(strokePen(kDetailFrameStroke));
    painter.setBrush(Qt::NoBrush);
    // The high value gives the top edge and the low value the bottom one, as y grows downwards
    // while the axes' values grow upwards.
    painter.drawRect(QRectF(QPointF(plane.x(detail.rtLowOhm), plane.y(highValue)),
        QPointF(plane.x(detail.rtHighOhm), plane.y(lowValue))));
    painter.restore();
}

// One capacitor's curve can come as several separate lines. They are drawn with whatever pen is
// set, so the caller chooses the pen first.
void drawFrequencyCurve(QPainter &painter, const ChartData &data, const Plane &plane,
    const RtColumns &columns, double ctFarad)
{
    for (const QPolygonF &line : frequencyCurve(data, plane, columns, ctFarad))
        painter.drawPolyline(line);
}

// Where a curve's label goes: a little above the curve's right end. A curve that leaves the
// panel before its right end gets no label there, where it would name another curve.
std::optional<double> labelHeight(
    const ChartData &data, const ChartLayout &layout, double ctFarad, double lift)
{
    // The curve's right end is its frequency at the largest RT of the axis.
    const double end = frequencyOf(data, layout.rtMaxOhm, ctFarad);
    // Written as a negated range test so that a NaN, which fails both comparisons, also gets no
    // label. On an axis from 10 to 500 kHz, a curve ending at 8 kHz gets none either.
    if (!(end >= layout.frequencyMinHz && end <= layout.frequencyMaxHz))
        return std::nullopt;
    return layout.yFrequency(end) - lift;
}

// Takes labelHeight's result as it is: no height means no label, so the callers need no test of
// their own.
void addLabel(
    std::vector<CurveLabel> &labels, std::optional<double> y, const QString &text, bool bold)
{
    if (y)
        labels.push_back({ *y, text, bold });
}

// The capacitor steps, thin; the best pair's CT, dashed, where it is neither a step nor the
// design's CT; and the design's own capacitor, bold. Gives the curves' labels.
std::vector<CurveLabel> drawCapacitorCurves(
    QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    std::vector<CurveLabel> labels;
    const Plane plane = frequencyPlane(layout);
    // Worked out once and shared by all the curves, which have the same plane.
    const RtColumns columns = rtColumns(plane);
    const std::vector<CtStep> steps = ctSteps(data.ctFarad);
    for (const CtStep &step : steps) {
        painter.setPen(thinCurvePen(kStepCurveStroke, painter));
        drawFrequencyCurve(painter, data, plane, columns, step.farad);
        // The design's own step is drawn here but not labelled, since the bold curve below brings
        // the label for that CT.
        if (!step.isDesign)
            addLabel(labels, labelHeight(data, layout, step.farad, 8),
                exactLabel(step.tenths, step.exponent, Unit::Farad), false);
    }
    if (!data.standardPairs.empty()) {
        const double ct = selectedPair(data).ctFarad;
        // Compared with sameValue rather than ==, as a step and a series value for the same
        // capacitor may differ in their last bits. A pair on a step already has its curve from the
        // loop above.
        const bool isStep = std::any_of(steps.begin(), steps.end(),
            [&](const CtStep &step) { return sameValue(step.farad, ct); });
        if (!isStep && !sameValue(data.ctFarad, ct)) {
            painter.setPen(thinCurvePen(kBestPairCurveStroke, painter));
            drawFrequencyCurve(painter, data, plane, columns, ct);
            // The series name sets this label apart from the steps' labels; it falls back to the
            // common series where the capacitors have none of their own.
            addLabel(labels, labelHeight(data, layout, ct, 8),
                quantityText(ct, Unit::Farad) + QLatin1Char(' ')
                    + QString::fromStdString(
                        data.ctSeriesName.empty() ? data.seriesName : data.ctSeriesName),
                false);
        }
    }
    // Drawn last so that the bold curve lies over the thin ones, including a step with the same
    // CT.
    painter.setPen(strokePen(kDesignCurveStroke));
    drawFrequencyCurve(painter, data, plane, columns, data.ctFarad);
    addLabel(labels, labelHeight(data, layout, data.ctFarad, 9),
        QStringLiteral("CT ") + quantityText(data.ctFarad, Unit::Farad), true);
    return labels;
}

// Curve labels at the right end, pushed apart where curves end close together.
void drawCurveLabels(QPainter &painter, const QRectF &panel, std::vector<CurveLabel> labels)
{
    constexpr double kSpacing = 16.0;
    // Sorted from top to bottom, because the next pass compares each label only with the one above
    // it.
    std::sort(labels.begin(), labels.end(),
        [](const CurveLabel &a, const CurveLabel &b) { return a.y < b.y; });
    // Pushes labels down only, and each push carries on to the next: heights of 100, 105 and 130
    // become 100, 116 and 132.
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
    // The label stands just above the maximum's line, so it is written only where
    // showsFamilyMaximum says that the line is in the panel.
    if (showsFamilyMaximum(data, frequencyPlane(layout))) {
        const double maximumHz = chartMaxFrequencyHz(data);
        drawLabel(painter, QPointF(panel.right() - 6, layout.yFrequency(maximumHz) - 3),
            chartPartName(data) + QStringLiteral(" maximum ")
                + quantityText(maximumHz, Unit::Hertz),
            Qt::AlignRight | Qt::AlignBottom, QColor(kLimitColour));
    }
    // Right of the band and the line, whichever reaches further.
    double rightmost = chartStallOhm(data);
    // The spread is optional; without it the label stands beside the stall line itself.
    if (data.stallSpread)
        rightmost = std::max(rightmost, data.stallSpread->highOhm);
    drawLabel(painter, QPointF(layout.x(rightmost) + 5, panel.top() + 6), stallText(data),
        Qt::AlignLeft | Qt::AlignTop, QColor(kLimitColour));
}

void drawDutyLabels(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &panel = layout.dutyPanel;
    painter.setFont(textFont(kLabelText));
    const double y = layout.yDuty(data.dutyPercent);
    // With the panel's top at 100, a line at 110 gets its label below, starting at 113, and a line
    // at 130 gets it above, ending at 127.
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

// Bands, curves and labels are clipped to the panel between save and restore; the frame and the
// marks follow once the clip is lifted.
void drawFrequencyPanel(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const Plane plane = frequencyPlane(layout);
    painter.save();
    painter.setClipRect(layout.frequencyPanel);
    drawRtBands(painter, data, plane);
    drawFamilyMaximum(painter, data, plane);
    // The inner call runs first, so all the curves are drawn before any label, and no curve
    // crosses a label's text.
    drawCurveLabels(painter, layout.frequencyPanel, drawCapacitorCurves(painter, data, layout));
    drawFrequencyLimitLabels(painter, data, layout);
    if (layout.detail)
        drawDetailFrame(painter, plane, *layout.detail, layout.detail->frequencyLowHz,
            layout.detail->frequencyHighHz);
    painter.restore();
    drawFrame(painter, layout.frequencyPanel);
    // Marks are never cut at a panel's edge.
    drawMarks(painter, data, [&](const ChartPair &pair) {
        // Reads only RT and frequency, so the worst-case corners that drawMarks passes with a CT
        // of 0 are placed correctly.
        return QPointF(layout.x(pair.rtOhm), layout.yFrequency(pair.frequencyHz));
    });
}

// Built like the frequency panel, but with a single curve, since dutyCurve takes no CT.
void drawDutyPanel(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const QRectF &panel = layout.dutyPanel;
    const Plane plane = dutyPlane(layout);
    painter.save();
    painter.setClipRect(panel.adjusted(0, -2, 0, 0)); // room for the curve's width at the top
    drawRtBands(painter, data, plane);
    painter.setPen(thinCurvePen(kDmaxStroke, painter));
    // The design's duty cycle as a level line across the whole panel; drawDutyLabels works out the
    // same height for its label.
    const double y = layout.yDuty(data.dutyPercent);
    painter.drawLine(QPointF(panel.left(), y), QPointF(panel.right(), y));
    painter.setPen(strokePen(kDesignCurveStroke));
    painter.drawPolyline(dutyCurve(data, plane));
    drawDutyLabels(painter, data, layout);
    if (layout.detail)
        drawDetailFrame(painter, plane, *layout.detail, layout.detail->dutyLowPercent,
            layout.detail->dutyHighPercent);
    painter.restore();
    drawFrame(painter, panel);
    // The same marks as in the frequency panel, now placed by duty cycle, so each pair keeps its
    // horizontal position in both panels.
    drawMarks(painter, data, [&](const ChartPair &pair) {
        return QPointF(layout.x(pair.rtOhm), layout.yDuty(pair.dutyPercent));
    });
    // Comes after the restore and the marks, so it is neither clipped to the panel nor covered by
    // a mark.
    drawRecommendedLabel(painter, data, layout);
}

} // namespace tamberlo::plot
