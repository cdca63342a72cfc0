// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/guides.h"

#include "core/timing.h"
#include "plot/labels.h"
#include "plot/style.h"

#include <QFontMetricsF>

#include <algorithm>

namespace tamberlo::plot {

namespace {

// A band of RTs across the panel, cut to what its RT axis shows; nothing where it shows none.
void fillRtBand(
    QPainter &painter, const Plane &plane, double lowOhm, double highOhm, const Tint &tint)
{
    // Cutting both ends also settles the case of no overlap: with a panel from 900 to 1150, a band
    // from 850 to 1000 fills 900 to 1000, while one from 700 to 850 gives left 900 and right 850
    // and is skipped.
    const double left = std::max(plane.x(lowOhm), plane.panel.left());
    const double right = std::min(plane.x(highOhm), plane.panel.right());
    if (right > left)
        painter.fillRect(
            QRectF(QPointF(left, plane.panel.top()), QPointF(right, plane.panel.bottom())),
            tintColour(tint));
}

} // namespace

// The stall's spread is painted after the recommended RTs and the dashed line last, so each stays
// visible where they overlap.
void drawRtBands(QPainter &painter, const ChartData &data, const Plane &plane)
{
    if (data.recommendedRt)
        fillRtBand(painter, plane, data.recommendedRt->lowOhm, data.recommendedRt->highOhm,
            kRecommendedTint);
    if (data.stallSpread)
        fillRtBand(
            painter, plane, data.stallSpread->lowOhm, data.stallSpread->highOhm, kStallBandTint);
    const double stall = chartStallOhm(data);
    // The overview's axis starts at 0.9 times the stall or the spread's lower end, so the line
    // falls inside; a detail around a much larger RT leaves it out.
    if (stall >= plane.rt.low && stall <= plane.rt.high) {
        const double x = plane.x(stall);
        painter.setPen(thinCurvePen(kLimitStroke, painter));
        painter.drawLine(QPointF(x, plane.panel.top()), QPointF(x, plane.panel.bottom()));
    }
}

// Needs a plane whose vertical axis is frequency. It can be false in the overview too:
// placeFrequencyAxis leaves out a maximum more than 30 times above the marks and curves, as 500
// kHz over 10 kHz.
bool showsFamilyMaximum(const ChartData &data, const Plane &plane)
{
    const double maximum = chartMaxFrequencyHz(data);
    return maximum >= plane.value.low && maximum <= plane.value.high;
}

void drawFamilyMaximum(QPainter &painter, const ChartData &data, const Plane &plane)
{
    if (!showsFamilyMaximum(data, plane))
        return;
    const double y = plane.y(chartMaxFrequencyHz(data));
    painter.setPen(thinCurvePen(kLimitStroke, painter));
    painter.drawLine(QPointF(plane.panel.left(), y), QPointF(plane.panel.right(), y));
}

void drawRecommendedLabel(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    if (!data.recommendedRt)
        return;
    const QRectF &panel = layout.frequencyPanel;
    const double left = std::max(layout.x(data.recommendedRt->lowOhm), panel.left());
    const double right = std::min(layout.x(data.recommendedRt->highOhm), panel.right());
    if (!(right > left))
        return;
    // The font must be set before the width is measured, since the metrics are taken from the
    // painter.
    painter.setFont(textFont(kLabelText));
    const QString text = QStringLiteral("recommended RT %1 to %2")
                             .arg(roundQuantityText(data.recommendedRt->lowOhm, Unit::Ohm),
                                 roundQuantityText(data.recommendedRt->highOhm, Unit::Ohm));
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(text);
    // Starts 4 pixels inside the band, but slides left to end 4 pixels before the panel's edge:
    // with a panel from 100 to 500, a band from 350 and a text 180 wide, x is 316, not 354. A text
    // too wide for that starts at the panel's left.
    const double x = std::max(panel.left(), std::min(left + 4, panel.right() - 4 - width));
    painter.setPen(QColor(kRecommendedColour));
    drawText(painter, QPointF(x, (panel.bottom() + layout.dutyPanel.top()) / 2), text,
        Qt::AlignLeft | Qt::AlignVCenter);
}

QString stallText(const ChartData &data)
{
    const double stall = chartStallOhm(data);
    const QString nominal = quantityText(stall, Unit::Ohm);
    if (!data.stallSpread)
        return QStringLiteral("stall ") + nominal;
    // The stall lies at VREF − VL over the current: the lowest resistance at the highest
    // current.
    const ChartData::OhmRange &spread = *data.stallSpread;
    // Dividing by the resistances swaps their order: at 3.8 V, 487.2 Ω gives the lower 7.8 mA and
    // 431.8 Ω the upper 8.8 mA.
    const double volts = chartStallVoltage(data);
    return QStringLiteral("stall %1 (%2), %3 at %4")
        .arg(rangeText(spread.lowOhm, spread.highOhm, Unit::Ohm),
            milliamperesRangeText(volts / spread.highOhm, volts / spread.lowOhm), nominal,
            milliamperesText(data.dischargeCurrentA));
}

void drawFrame(QPainter &painter, const QRectF &panel)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(hairlinePen(kInkColour));
    // A brush left on the painter would fill the rectangle and cover the curves already drawn.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel);
    painter.restore();
}

} // namespace tamberlo::plot
