// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/designsheet.h"
#include "ui_designsheet.h"

#include "core/family.h"
#include "gui/pairstable.h"
#include "gui/sheetcontrols.h"
#include "gui/sheetlabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

#ifdef TAMBERLO_PLOT
#include "gui/sheetchart.h"
#include "gui/sheetreport.h"
#endif

#include <algorithm>
#include <vector>

namespace tamberlo::gui {

DesignSheet::DesignSheet(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::DesignSheet>())
{
    ui->setupUi(this);
    // Closing the sheet hides it, and it never keeps the program running: that ends with the
    // calculator window, as it always has.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The heading: bold, a fifth larger than the desktop's font, whatever its size.
    QFont heading = ui->subject->font();
    heading.setBold(true);
    if (heading.pointSizeF() > 0)
        heading.setPointSizeF(heading.pointSizeF() * 1.2);
    else
        heading.setPixelSize(heading.pixelSize() * 6 / 5);
    ui->subject->setFont(heading);

    connect(ui->controls, &SheetControls::changed, this, &DesignSheet::evaluate);
    m_figureNames = { ui->figureName1, ui->figureName2, ui->figureName3, ui->figureName4,
        ui->figureName5, ui->figureName6, ui->figureName7, ui->figureName8 };
    m_figureValues = { ui->figureValue1, ui->figureValue2, ui->figureValue3, ui->figureValue4,
        ui->figureValue5, ui->figureValue6, ui->figureValue7, ui->figureValue8 };
    m_worstNames = { ui->worstName1, ui->worstName2 };
    m_worstValues = { ui->worstValue1, ui->worstValue2 };
    m_pairs = new PairsModel(this);
    ui->pairs->setModel(m_pairs);
    connect(ui->pairs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &DesignSheet::pairSelected);
    connect(ui->pairs, &PairsView::copyRequested, this, &DesignSheet::copySelection);

    // Wide enough for the pairs' table, whose columns are as wide as the widest figures.
    QScrollArea *scroll = ui->figuresArea;
    const QFontMetrics metrics(ui->pairs->font());
    int tableWidth = metrics.horizontalAdvance(QStringLiteral("50")) + 24;
    for (const QString &column : SheetModel::pairColumns())
        tableWidth += std::max(metrics.horizontalAdvance(column),
                          metrics.horizontalAdvance(QStringLiteral("-100.00 %")))
            + 14;
    scroll->setMinimumWidth(
        tableWidth + scroll->verticalScrollBar()->sizeHint().width() + 2 * ui->pairs->frameWidth());

#ifdef TAMBERLO_PLOT
    // The chart takes the place the form keeps for it beside the figures, with its names and
    // its stretch.
    m_chart = new ChartView;
    m_chart->setObjectName(ui->chart->objectName());
    m_chart->setAccessibleName(ui->chart->accessibleName());
    m_chart->setAccessibleDescription(ui->chart->accessibleDescription());
    // In a scroll area of its own: it is never drawn smaller than its least size, where its
    // smallest text is still legible, and on a small screen it scrolls instead.
    auto *chartArea = new QScrollArea;
    chartArea->setObjectName(QStringLiteral("chartArea"));
    chartArea->setFrameShape(QFrame::NoFrame);
    chartArea->setWidgetResizable(true);
    chartArea->setFocusPolicy(Qt::NoFocus);
    chartArea->setSizePolicy(ui->chart->sizePolicy());
    chartArea->setWidget(m_chart);
    delete ui->chart;
    ui->splitter->addWidget(chartArea);
    connect(ui->saveChart, &QPushButton::clicked, this, &DesignSheet::askForChartPath);
    connect(ui->saveReport, &QPushButton::clicked, this, &DesignSheet::askForReportPath);
#else
    // No chart in this build: neither its place nor "Save chart…".
    delete ui->chart;
    delete ui->saveChart;
    ui->saveChart = nullptr;
    delete ui->saveReport;
    ui->saveReport = nullptr;
#endif
    ui->chart = nullptr;
    // Escape and Ctrl+W (and the desktop's own key to close a document) close the sheet,
    // wherever the focus is in it; the window stays.
    auto *close = new QAction(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeSheet"));
    QList<QKeySequence> closeKeys { QKeySequence(Qt::Key_Escape),
        QKeySequence(Qt::CTRL | Qt::Key_W) };
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Close))
        if (!closeKeys.contains(keys))
            closeKeys << keys;
    close->setShortcuts(closeKeys);
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(ui->copy, &QPushButton::clicked, this, &DesignSheet::copySelection);
    connect(ui->copyTable, &QPushButton::clicked, this, &DesignSheet::copyTable);
    connect(ui->copyCommand, &QPushButton::clicked, this, &DesignSheet::copyCommand);

    // As large as the chart wants beside the figures (three quarters of its own size, where
    // its text is still legible), within the screen. The splitter counts the figures at their
    // scroll area's hint, which is less than the least width they get, and the chart's
    // scroll area at a hint of its own, less than the chart's.
    QSize size = sizeHint();
    size.rwidth() += std::max(0, scroll->minimumWidth() - scroll->sizeHint().width());
    if (const auto *area = findChild<QScrollArea *>(QStringLiteral("chartArea"))) {
        const QSize areaHint = area->sizeHint();
        size += QSize(std::max(0, m_chart->sizeHint().width() - areaHint.width()),
            std::max(0, m_chart->sizeHint().height() - areaHint.height()));
    }
    size = size.expandedTo(QSize(1240, 780));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // The figures at their least width, the chart with all the rest.
    const QMargins margins = layout()->contentsMargins();
    const int figures = std::max(scroll->minimumWidth(), scroll->sizeHint().width());
    if (m_chart) {
        const int wide = margins.left() + margins.right() + figures + ui->splitter->handleWidth()
            + m_chart->sizeHint().width() + 4;
        size.setWidth(std::max(size.width(), wide));
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
        resize(size);
    }
    ui->splitter->setSizes({ figures,
        std::max(0,
            size.width() - margins.left() - margins.right() - figures
                - ui->splitter->handleWidth()) });
}

DesignSheet::~DesignSheet() = default;

void DesignSheet::setWindowDesign(const WindowDesign &design)
{
    m_design = design;
    // The parts are listed by the window's family; renaming them changes no setting.
    ui->controls->setFamily(familyFromIndex(design.chipIndex));
    evaluate();
}

void DesignSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        evaluate();
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Where the figures' column is higher than the screen allows, it opens on the pairs
        // and their worst case, rather than on the controls alone.
        QTimer::singleShot(0, this, [this] {
            ui->figuresArea->ensureWidgetVisible(
                ui->messages->isVisible() ? ui->messages : ui->worstValue2, 0, 8);
            ui->figuresArea->ensureWidgetVisible(ui->pairsCaption, 0, 8);
        });
    }
}

void DesignSheet::evaluate()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    m_model.update(m_design, ui->controls->settings());
    showModel();
}

void DesignSheet::showModel()
{
    const SheetModel &model = m_model;
    ui->subject->setText(model.subject());
    ui->reason->setText(model.reason());
    ui->reason->setVisible(!model.hasFigures());
    const std::vector<Figure> &figures = model.figures();
    for (std::size_t i = 0; i < m_figureNames.size(); ++i) {
        const bool shown = i < figures.size();
        m_figureNames[i]->setText(shown ? figures[i].name : QString());
        m_figureValues[i]->setText(shown ? figures[i].value : QString());
        m_figureNames[i]->setVisible(shown);
        m_figureValues[i]->setVisible(shown);
    }
    ui->pairsCaption->setText(model.pairsCaption());
    ui->pairsCaption->setVisible(!model.pairRows().empty());
    m_pairs->setRows(SheetModel::pairColumns(), model.pairRows());
    ui->pairs->setVisible(!model.pairRows().empty());
    if (model.selectedPair() >= 0
        && ui->pairs->selectionModel()->currentIndex().row() != model.selectedPair())
        ui->pairs->selectionModel()->setCurrentIndex(m_pairs->index(model.selectedPair(), 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->copy->setEnabled(model.hasFigures());
    ui->copyTable->setEnabled(!model.pairRows().empty());
    if (ui->saveChart)
        ui->saveChart->setEnabled(model.hasFigures());
    if (ui->saveReport)
        ui->saveReport->setEnabled(model.hasFigures());
    ui->copyCommand->setEnabled(model.hasFigures());
    showSelection();
}

void DesignSheet::showSelection()
{
    const SheetModel &model = m_model;
    ui->worstCaption->setText(model.worstCaseCaption());
    ui->worstCaption->setVisible(model.hasFigures());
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
    ui->messages->setText(lines.join(QLatin1Char('\n')));
    ui->messages->setVisible(!lines.isEmpty());
#ifdef TAMBERLO_PLOT
    if (model.hasFigures())
        m_chart->showChart(chartData(model));
    else
        m_chart->showNoChart(model.reason());
#endif
}

void DesignSheet::pairSelected()
{
    const int row = ui->pairs->selectionModel()->currentIndex().row();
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

void DesignSheet::copyCommand()
{
    const QString text = m_model.commandText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

QString DesignSheet::saveReport(const QString &path)
{
#ifdef TAMBERLO_PLOT
    if (const std::optional<std::string> error = writeSheetReport(m_model, path))
        return QString::fromStdString(*error);
    return QString();
#else
    Q_UNUSED(path)
    return tr("this build writes no reports");
#endif
}

void DesignSheet::askForReportPath()
{
    QFileDialog dialog(this, tr("Save report"));
    dialog.setObjectName(QStringLiteral("saveReportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({ tr("PDF document (*.pdf)") });
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(m_model.fileStem() + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString error = saveReport(dialog.selectedFiles().constFirst());
    if (!error.isEmpty())
        QMessageBox::warning(
            this, tr("Save report"), tr("The report could not be saved: %1.").arg(error));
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
    // Above the calculator window, which stays on top of every other.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
#ifdef TAMBERLO_SVG
    const QString svg = tr("SVG image (*.svg)");
    dialog.setNameFilters({ svg, tr("PNG image (*.png)") });
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, svg](const QString &filter) {
        dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    dialog.selectFile(m_model.fileStem() + QStringLiteral(".svg"));
#else
    // A build without Qt SVG writes its charts as PNG only.
    dialog.setNameFilters({ tr("PNG image (*.png)") });
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(m_model.fileStem() + QStringLiteral(".png"));
#endif
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const QString error = saveChart(path);
    if (!error.isEmpty()) {
        QMessageBox message(QMessageBox::Warning, tr("Save chart"),
            tr("The chart could not be saved: %1.").arg(error), QMessageBox::Ok, this);
        message.setWindowFlag(Qt::WindowStaysOnTopHint);
        message.exec();
    }
}

} // namespace tamberlo::gui
