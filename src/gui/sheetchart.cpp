// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetchart.h"

#include "plot/designchart.h"
#include "plot/style.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace tamberlo::gui {

namespace {

// The chart writes its figures as the command line's chart does, with '.', in every
// locale, like a datasheet's figure: a message of the sheet in the chart's notation.
QString chartNotation(QString text)
{
    const QString decimal = QString(QLocale().decimalPoint());
    if (decimal == QLatin1String("."))
        return text;
    for (int i = 1; i + int(decimal.size()) < text.size(); ++i) {
        if (text.mid(i, decimal.size()) == decimal && text[i - 1].isDigit()
            && text[i + int(decimal.size())].isDigit())
            text.replace(i, decimal.size(), QStringLiteral("."));
    }
    return text;
}

} // namespace

plot::ChartData chartData(const SheetModel &model)
{
    // The notes are the sheet's own messages: the design's, and the selected pair's.
    std::vector<std::string> notes;
    for (const Message &message : model.messages())
        notes.push_back(chartNotation(message.text).toStdString());
    plot::ChartData data = plot::designChartData(
        model.request(), *model.result(), model.selectedWorstCase(), std::move(notes));
    // The selected pair is the one the chart names, marks and boxes.
    if (model.selectedPair() > 0)
        data.selectedPair = std::size_t(model.selectedPair());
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
    // Three quarters of the chart's own size: its smallest text (13 pixels) 9.75 pixels high,
    // in logical pixels, whatever the screen's scale.
    return QSize(plot::kChartWidth * 3 / 4, plot::kChartHeight * 3 / 4);
}

QSize ChartView::minimumSizeHint() const
{
    // Never smaller: the scroll area around it scrolls.
    return sizeHint();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(plot::kBackgroundColour));
    if (!m_data) {
        // On the chart's own paper, in its own muted ink, whatever the desktop's palette.
        painter.setPen(QColor(plot::kMutedColour));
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
