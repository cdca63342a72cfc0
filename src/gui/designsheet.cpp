// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/designsheet.h"

#include "gui/pairstable.h"
#include "gui/sheetcontrols.h"
#include "gui/sheetlabel.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#ifdef TAMBERLO_PLOT
#include "gui/sheetchart.h"
#endif

#include <algorithm>
#include <vector>

namespace tamberlo::gui {

DesignSheet::DesignSheet(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DesignSheet"));
    setWindowTitle(tr("Design \u2014 Tamberlo"));
    // Closing the sheet hides it, and it never keeps the program running: that ends with the
    // calculator window, as it always has.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *layout = new QVBoxLayout(this);
    m_subject = new SheetLabel;
    QFont heading = m_subject->font();
    heading.setBold(true);
    if (heading.pointSizeF() > 0)
        heading.setPointSizeF(heading.pointSizeF() * 1.2);
    else
        heading.setPixelSize(heading.pixelSize() * 6 / 5);
    m_subject->setFont(heading);
    layout->addWidget(m_subject);

    auto *splitter = new QSplitter(Qt::Horizontal);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 6, 0);
    m_controls = new SheetControls;
    leftLayout->addWidget(m_controls);
    connect(m_controls, &SheetControls::changed, this, &DesignSheet::evaluate);
    leftLayout->addWidget(buildResults());
    leftLayout->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(left);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Wide enough for the pairs' table, whose columns are as wide as the widest figures.
    const QFontMetrics metrics(m_table->font());
    int tableWidth = metrics.horizontalAdvance(QStringLiteral("50")) + 24;
    for (const QString &column : SheetModel::pairColumns())
        tableWidth += std::max(metrics.horizontalAdvance(column),
                          metrics.horizontalAdvance(QStringLiteral("-100.00 %")))
            + 14;
    scroll->setMinimumWidth(
        tableWidth + scroll->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth());
    splitter->addWidget(scroll);
#ifdef TAMBERLO_PLOT
    m_chart = described(new ChartView, tr("Chart"),
        tr("switching frequency and maximum duty cycle against RT, with the design, the pairs "
           "and the worst case"));
    m_chart->setObjectName(QStringLiteral("chart"));
    splitter->addWidget(m_chart);
    splitter->setStretchFactor(1, 1);
#endif
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    m_copy = described(new QPushButton(tr("Copy")), tr("Copy"),
        tr("copy the selected pair, or the parts, with its figures as text"));
    m_copyTable = described(new QPushButton(tr("Copy table")), tr("Copy table"),
        tr("copy every pair as tab-separated text, for a spreadsheet or a parts list"));
    buttons->addWidget(m_copy);
    buttons->addWidget(m_copyTable);
    connect(m_copy, &QPushButton::clicked, this, &DesignSheet::copySelection);
    connect(m_copyTable, &QPushButton::clicked, this, &DesignSheet::copyTable);
#ifdef TAMBERLO_PLOT
    m_saveChart = described(new QPushButton(tr("Save chart\u2026")), tr("Save chart"),
        tr("save the chart as an SVG or PNG file"));
    buttons->addWidget(m_saveChart);
    connect(m_saveChart, &QPushButton::clicked, this, &DesignSheet::askForChartPath);
#endif
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // As large as the chart wants beside the figures (three quarters of its own size, where
    // its text is still legible), within the screen. The splitter counts the figures at their
    // scroll area's hint, which is less than the least width they get.
    QSize size = sizeHint();
    size.rwidth() += std::max(0, scroll->minimumWidth() - scroll->sizeHint().width());
    size = size.expandedTo(QSize(1240, 780));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

DesignSheet::~DesignSheet() = default;

QWidget *DesignSheet::buildResults()
{
    auto *results = new QWidget;
    auto *layout = new QVBoxLayout(results);
    layout->setContentsMargins(0, 0, 0, 0);
    m_reason = new SheetLabel(SheetLabel::Wrapped | SheetLabel::Copyable);
    layout->addWidget(m_reason);

    auto *figures = new QGridLayout;
    for (int i = 0; i < kFigureRows; ++i) {
        m_figureNames[std::size_t(i)] = new SheetLabel;
        m_figureValues[std::size_t(i)] = new SheetLabel(SheetLabel::Copyable);
        figures->addWidget(m_figureNames[std::size_t(i)], i, 0);
        figures->addWidget(m_figureValues[std::size_t(i)], i, 1);
    }
    figures->setColumnStretch(1, 1);
    layout->addLayout(figures);

    m_pairsCaption = new SheetLabel(SheetLabel::Wrapped);
    layout->addWidget(m_pairsCaption);
    m_pairs = new PairsModel(this);
    auto *view = new PairsView;
    m_table = described<QTableView>(view, tr("Standard pairs"),
        tr("the ranked standard pairs, best first; the worst case below is of the selected one"));
    m_table->setModel(m_pairs);
    layout->addWidget(m_table);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &DesignSheet::pairSelected);
    connect(view, &PairsView::copyRequested, this, &DesignSheet::copySelection);

    m_worstCaption = new SheetLabel(SheetLabel::Wrapped);
    layout->addWidget(m_worstCaption);
    auto *worst = new QGridLayout;
    for (std::size_t i = 0; i < m_worstNames.size(); ++i) {
        m_worstNames[i] = new SheetLabel;
        m_worstValues[i] = new SheetLabel(SheetLabel::Copyable);
        worst->addWidget(m_worstNames[i], int(i), 0);
        worst->addWidget(m_worstValues[i], int(i), 1);
    }
    worst->setColumnStretch(1, 1);
    layout->addLayout(worst);

    m_messages = new SheetLabel(SheetLabel::Wrapped | SheetLabel::Copyable);
    layout->addWidget(m_messages);
    return results;
}

void DesignSheet::setWindowDesign(const WindowDesign &design)
{
    m_design = design;
    evaluate();
}

void DesignSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        evaluate();
}

void DesignSheet::evaluate()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    m_model.update(m_design, m_controls->settings());
    showModel();
}

void DesignSheet::showModel()
{
    const SheetModel &model = m_model;
    m_subject->setText(model.subject());
    m_reason->setText(model.reason());
    m_reason->setVisible(!model.hasFigures());
    const std::vector<Figure> &figures = model.figures();
    for (std::size_t i = 0; i < m_figureNames.size(); ++i) {
        const bool shown = i < figures.size();
        m_figureNames[i]->setText(shown ? figures[i].name : QString());
        m_figureValues[i]->setText(shown ? figures[i].value : QString());
        m_figureNames[i]->setVisible(shown);
        m_figureValues[i]->setVisible(shown);
    }
    m_pairsCaption->setText(model.pairsCaption());
    m_pairsCaption->setVisible(!model.pairRows().empty());
    m_pairs->setRows(SheetModel::pairColumns(), model.pairRows());
    m_table->setVisible(!model.pairRows().empty());
    if (model.selectedPair() >= 0
        && m_table->selectionModel()->currentIndex().row() != model.selectedPair())
        m_table->selectionModel()->setCurrentIndex(m_pairs->index(model.selectedPair(), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_copy->setEnabled(model.hasFigures());
    m_copyTable->setEnabled(!model.pairRows().empty());
    if (m_saveChart)
        m_saveChart->setEnabled(model.hasFigures());
    showSelection();
}

void DesignSheet::showSelection()
{
    const SheetModel &model = m_model;
    m_worstCaption->setText(model.worstCaseCaption());
    m_worstCaption->setVisible(model.hasFigures());
    const std::vector<Figure> &worst = model.worstCase();
    for (std::size_t i = 0; i < m_worstNames.size(); ++i) {
        const bool shown = i < worst.size();
        m_worstNames[i]->setText(shown ? worst[i].name : QString());
        m_worstValues[i]->setText(shown ? worst[i].value : QString());
        m_worstNames[i]->setVisible(shown);
        m_worstValues[i]->setVisible(shown);
    }
    QStringList lines;
    for (const Message &message : model.messages())
        lines << (message.failure ? tr("Failure: %1") : tr("Warning: %1")).arg(message.text);
    m_messages->setText(lines.join(QLatin1Char('\n')));
    m_messages->setVisible(!lines.isEmpty());
#ifdef TAMBERLO_PLOT
    if (model.hasFigures())
        m_chart->showChart(chartData(model));
    else
        m_chart->showNoChart(model.reason());
#endif
}

void DesignSheet::pairSelected()
{
    const int row = m_table->selectionModel()->currentIndex().row();
    if (row < 0 || row == m_model.selectedPair())
        return;
    m_model.selectPair(row);
    showSelection();
}

void DesignSheet::copySelection()
{
    const QString text = m_model.selectionText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void DesignSheet::copyTable()
{
    const QString text = m_model.tableText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QString DesignSheet::saveChart(const QString &path)
{
#ifdef TAMBERLO_PLOT
    if (const std::optional<std::string> error = m_chart->save(path))
        return QString::fromStdString(*error);
    return QString();
#else
    Q_UNUSED(path)
    return tr("this build draws no charts");
#endif
}

void DesignSheet::askForChartPath()
{
    QFileDialog dialog(this, tr("Save chart"));
    dialog.setObjectName(QStringLiteral("saveChartDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString svg = tr("SVG image (*.svg)");
    dialog.setNameFilters({ svg, tr("PNG image (*.png)") });
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, svg](const QString &filter) {
        dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    dialog.selectFile(QStringLiteral("chart.svg"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const QString error = saveChart(path);
    if (!error.isEmpty())
        QMessageBox::warning(
            this, tr("Save chart"), tr("The chart could not be saved: %1.").arg(error));
}

} // namespace tamberlo::gui
