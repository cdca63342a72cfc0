// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's chart: the sheet's design as the chart module draws it, on a widget.
// Built only where the chart module is (TAMBERLO_PLOT).
#pragma once

#include "gui/sheetmodel.h"
#include "plot/chart.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <string>

namespace tamberlo::gui {

// What the chart shows of the sheet: the design or the parts, the ranked pairs, the worst
// case of the selected pair, the recommended RTs, and the sheet's messages as notes, all in
// the chart's own notation ('.' in every locale, as `--plot` draws it). Only for a model
// with figures.
plot::ChartData chartData(const SheetModel &model);

// The chart drawn as large as the widget allows at the chart's proportions, on white, and
// never below three quarters of its own size; where there is no design, the reason in words.
class ChartView : public QWidget {
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    void showChart(const plot::ChartData &chart);
    void showNoChart(const QString &reason);
    const std::optional<plot::ChartData> &chart() const { return m_data; }

    // Writes the chart shown to path, as SVG or PNG by its name; why not, where it cannot.
    std::optional<std::string> save(const QString &path) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<plot::ChartData> m_data;
    QString m_reason;
};

} // namespace tamberlo::gui
