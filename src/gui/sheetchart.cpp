// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetchart.h"

#include "core/eseries.h"
#include "core/timing.h"

#include <QPainter>

#include <algorithm>

namespace tamberlo::gui {

plot::ChartData chartData(const SheetModel &model)
{
    const DesignRequest &request = model.request();
    const DesignResult &result = *model.result();
    plot::ChartData data;
    data.family = result.family;
    data.dischargeCurrentA = result.dischargeCurrentA;
    data.frequencyHz = result.frequencyHz;
    data.dutyPercent = result.dutyPercent;
    data.rtOhm = result.rtOhm;
    data.ctFarad = result.ctFarad;
    data.fromParts = request.mode == DesignMode::Parts;
    if (request.rtSeries && request.ctSeries) {
        data.seriesName = seriesName(*request.rtSeries);
        if (*request.ctSeries != *request.rtSeries)
            data.seriesName += std::string("/") + seriesName(*request.ctSeries);
    }
    for (const RankedPair &ranked : result.standard)
        data.standardPairs.push_back({ ranked.pair.rtOhm, ranked.pair.ctFarad,
            ranked.pair.frequencyHz, ranked.pair.dutyPercent });
    if (request.dischargeCurrentRange)
        data.stallSpread
            = plot::ChartData::OhmRange { stallResistanceOhm(request.dischargeCurrentRange->highA),
                  stallResistanceOhm(request.dischargeCurrentRange->lowA) };
    if (const std::optional<BuiltWorstCase> &worst = model.selectedWorstCase()) {
        // The box spans the built RT's tolerance; its frequency and duty cycle the whole box
        // of RT, CT and discharge current.
        const double rtTolerance = request.rtTolerancePercent.value_or(0.0) / 100.0;
        data.worstCase = plot::WorstCaseBox { worst->rtOhm * (1.0 - rtTolerance),
            worst->rtOhm * (1.0 + rtTolerance), worst->range.frequencyHzMin,
            worst->range.frequencyHzMax, worst->range.dutyPercentMin, worst->range.dutyPercentMax };
    }
    return data;
}

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    // Everything is painted: nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartView::showChart(const plot::ChartData &chart)
{
    m_data = chart;
    m_reason.clear();
    update();
}

void ChartView::showNoChart(const QString &reason)
{
    m_data.reset();
    m_reason = reason;
    update();
}

std::optional<std::string> ChartView::save(const QString &path) const
{
    if (!m_data)
        return std::string("there is no chart without a design");
    return plot::writeChart(*m_data, path);
}

QSize ChartView::sizeHint() const
{
    // Three quarters of the chart's own size: its smallest text about 10 pixels high.
    return QSize(plot::kChartWidth * 3 / 4, plot::kChartHeight * 3 / 4);
}

QSize ChartView::minimumSizeHint() const
{
    return QSize(plot::kChartWidth / 4, plot::kChartHeight / 4);
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_data) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(
            rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, m_reason);
        return;
    }
    const double scale
        = std::min(double(width()) / plot::kChartWidth, double(height()) / plot::kChartHeight);
    painter.translate(
        (width() - plot::kChartWidth * scale) / 2.0, (height() - plot::kChartHeight * scale) / 2.0);
    painter.scale(scale, scale);
    plot::drawChart(painter, *m_data);
}

} // namespace tamberlo::gui
