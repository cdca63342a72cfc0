// SPDX-License-Identifier: GPL-3.0-or-later
// The design on the datasheets' two figures: switching frequency against RT for a family of
// timing capacitors, and the maximum duty cycle against RT, one above the other.
#include "plot/paint.h"

#include "plot/axes.h"
#include "plot/detailpanels.h"
#include "plot/labels.h"
#include "plot/marks.h"
#include "plot/notes.h"
#include "plot/panels.h"
#include "plot/style.h"

#include <QFontMetricsF>

#include <functional>

namespace tamberlo::plot {

namespace {

// Where the texts above the panels stand, in pixels from the top.
constexpr double kTitleTop = 16.0;
constexpr double kSubtitleTop = 46.0;
// The legend's middle rather than its top: marks and texts are both centred on this height.
constexpr double kLegendMiddle = 82.0;

// The render hints stay set on the painter, so they hold for whatever paintChart draws afterwards.
void drawBackground(QPainter &painter)
{
    painter.fillRect(QRectF(0, 0, kChartWidth, kChartHeight), QColor(kBackgroundColour));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// Whether the chart's chosen pair is another than the best, which a front end selected.
bool otherPairSelected(const ChartData &data)
{
    // Index 0 is the best pair, and an index past the end counts as no selection: of three pairs,
    // 1 and 2 give true, 0 and 3 false.
    return data.selectedPair > 0 && data.selectedPair < data.standardPairs.size();
}

// RT and CT appear here only where the design was given as parts; otherwise subtitleText names
// them, so that they are written once in either case.
QString titleText(const ChartData &data)
{
    const QString frequency = quantityText(data.frequencyHz, Unit::Hertz);
    const QString duty = quantityText(data.dutyPercent, Unit::Percent);
    const QString design = data.fromParts
        ? QStringLiteral("RT %1, CT %2: %3 at %4 maximum duty")
              .arg(quantityText(data.rtOhm, Unit::Ohm), quantityText(data.ctFarad, Unit::Farad),
                  frequency, duty)
        : QStringLiteral("%1 at %2 maximum duty").arg(frequency, duty);
    // Without a chip name of its own, the chart is titled with the part name that chartPartName
    // gives.
    const QString chip
        = data.chipName.empty() ? chartPartName(data) : QString::fromStdString(data.chipName);
    QString title = chip + QStringLiteral(" oscillator: ") + design;
    // Pairs are counted from 1 for the reader, so index 2 is written as pair 3. The legend counts
    // the same way.
    if (otherPairSelected(data))
        title += QStringLiteral(", pair %1").arg(data.selectedPair + 1);
    return title;
}

QString subtitleText(const ChartData &data)
{
    const QString current = milliamperesText(data.dischargeCurrentA);
    // The discharge current is named in both forms, since the curves are drawn for it.
    QString subtitle = data.fromParts
        ? QStringLiteral("Curves for a discharge current of %1").arg(current)
        : QStringLiteral("Exact parts RT %1, CT %2; curves for a discharge current of %3")
              .arg(quantityText(data.rtOhm, Unit::Ohm), quantityText(data.ctFarad, Unit::Farad),
                  current);
    if (data.family == Family::UC3844)
        subtitle += QStringLiteral("; the oscillator runs at twice the switching frequency");
    return subtitle;
}

// The family and the design, and what the curves are drawn for.
void drawTitle(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    // Title, subtitle, legend and footnote share this left edge, the frequency panel's.
    const double left = layout.frequencyPanel.left();
    painter.setPen(QColor(kInkColour));
    painter.setFont(textFont(kTitleText));
    drawText(painter, QPointF(left, kTitleTop), titleText(data), Qt::AlignLeft | Qt::AlignTop);
    painter.setFont(textFont(kSubtitleText));
    painter.setPen(QColor(kMutedColour));
    drawText(
        painter, QPointF(left, kSubtitleTop), subtitleText(data), Qt::AlignLeft | Qt::AlignTop);
}

// A row of legend entries, each a mark and its text, left to right.
class LegendRow {
public:
    // The metrics are taken from the painter's font at this moment, so the legend's font must be
    // set before the row is made and must not change while entries are added.
    explicit LegendRow(QPainter &painter, double left)
        : m_painter(painter)
        , m_x(left)
        , m_metrics(painter.font())
    {
    }

    // Places the mark's centre 8 pixels into the entry and the text 22, then moves on by the
    // text's width and a gap of 26. A text 100 pixels wide puts the next entry 148 pixels further
    // right.
    void add(const std::function<void(QPainter &, const QPointF &)> &mark, const QString &text)
    {
        mark(m_painter, QPointF(m_x + 8, kLegendMiddle));
        // Set again for each entry, because the mark functions leave their own pen on the painter.
        m_painter.setPen(QColor(kInkColour));
        drawText(
            m_painter, QPointF(m_x + 22, kLegendMiddle), text, Qt::AlignLeft | Qt::AlignVCenter);
        m_x += 22 + m_metrics.horizontalAdvance(text) + 26;
    }

private:
    QPainter &m_painter;
    double m_x;
    QFontMetricsF m_metrics;
};

// Describes the selected pair, which is the best one unless a front end chose another. There must
// be at least one pair; drawLegend checks that before the call.
QString bestPairText(const ChartData &data)
{
    const ChartPair &best = selectedPair(data);
    QString series = QString::fromStdString(data.seriesName);
    // The capacitors' series is added only where it differs: E96 with E12 gives E96/E12, while E24
    // with E24, or with no CT series, gives E24.
    if (!data.ctSeriesName.empty() && data.ctSeriesName != data.seriesName)
        series += QLatin1Char('/') + QString::fromStdString(data.ctSeriesName);
    const QString which = otherPairSelected(data)
        ? QStringLiteral("%1 pair %2").arg(series).arg(data.selectedPair + 1)
        : QStringLiteral("best %1 pair").arg(series);
    return QStringLiteral("%1: %2, %3 give %4, %5")
        .arg(which, quantityText(best.rtOhm, Unit::Ohm), quantityText(best.ctFarad, Unit::Farad),
            quantityText(best.frequencyHz, Unit::Hertz),
            quantityText(best.dutyPercent, Unit::Percent));
}

// What the marks are.
void drawLegend(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    // Must come before the LegendRow, which measures its texts in the painter's current font.
    painter.setFont(textFont(kLegendText));
    LegendRow legend(painter, layout.frequencyPanel.left());
    legend.add(drawDesignMark,
        data.fromParts ? QStringLiteral("the parts") : QStringLiteral("design (exact RT)"));
    if (!data.standardPairs.empty())
        legend.add(drawBestMark, bestPairText(data));
    // The selected pair has its own entry, so one is taken off: five pairs give "next 4". After
    // another selection the rest include the best pair, hence "other" instead of "next".
    if (data.standardPairs.size() > 1)
        legend.add(drawPairMark,
            (otherPairSelected(data) ? QStringLiteral("other %1") : QStringLiteral("next %1"))
                .arg(data.standardPairs.size() - 1));
    if (data.worstCase)
        legend.add(drawWorstCaseSample,
            otherPairSelected(data)
                ? QStringLiteral("worst case of pair %1").arg(data.selectedPair + 1)
                : QStringLiteral("worst case"));
}

} // namespace

// The order is the stacking: the background fills the whole chart and must come first, the grids
// lie under the curves, and the axes follow the panels. Pen, brush, font and hints are left
// changed, so a caller that needs them must save the painter itself.
void paintChart(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    drawBackground(painter);
    drawTitle(painter, data, layout);
    drawLegend(painter, data, layout);
    drawGrids(painter, layout);
    drawFrequencyPanel(painter, data, layout);
    drawDutyPanel(painter, data, layout);
    if (layout.detail)
        drawDetail(painter, data, *layout.detail);
    drawAxes(painter, data, layout);
    drawFootnoteAndNotes(painter, data, layout);
}

// Works out the layout from the data and gives the painter back in the state it came in, which
// paintChart alone does not do.
void drawChart(QPainter &painter, const ChartData &data)
{
    painter.save();
    paintChart(painter, data, chartLayout(data));
    painter.restore();
}

} // namespace tamberlo::plot
