// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/sheetmodel.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace tamberlo::gui {

namespace Ui {
class DesignSheet;
}

class ChartView;
class PairsModel;

// The design sheet, "Design — Tamberlo": everything the engine says of the window's design,
// or of parts written in, in a resizable window of its own. It keeps no settings: each run
// starts from the defaults of SheetSettings. Its parts, their names and their order are
// designsheet.ui's.
class DesignSheet : public QWidget {
    Q_OBJECT

public:
    explicit DesignSheet(QWidget *parent = nullptr);
    ~DesignSheet() override;

    // The window's design, on every change there; evaluated at once while the sheet is
    // shown, else when it is shown next.
    void setWindowDesign(const WindowDesign &design);

    const SheetModel &model() const { return m_model; }

    // Writes the chart to path (SVG or PNG by its name); an empty text where it did, else
    // why not. "Save chart…" asks for the path and calls this.
    QString saveChart(const QString &path);
    // Copy: the selected pair (or the parts) with its figures; Copy table: every pair as
    // tab-separated text.
    void copySelection();
    void copyTable();
    // Copy command: the tamberlo-calc command line that gives the sheet's figures.
    void copyCommand();
    // Writes the report to path (PDF); an empty text where it did, else why not. "Save
    // report…" asks for the path, offering a name from the design, and calls this.
    QString saveReport(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void evaluate();
    void showModel();
    void showSelection();
    void pairSelected();
    void askForChartPath();
    void askForReportPath();

    SheetModel m_model;
    WindowDesign m_design;
    bool m_stale = true;
    bool m_shownOnce = false;

    std::unique_ptr<Ui::DesignSheet> ui;
    static constexpr int kFigureRows = 8;
    std::array<QLabel *, kFigureRows> m_figureNames {};
    std::array<QLabel *, kFigureRows> m_figureValues {};
    std::array<QLabel *, 2> m_worstNames {};
    std::array<QLabel *, 2> m_worstValues {};
    PairsModel *m_pairs = nullptr;
    ChartView *m_chart = nullptr;
};

} // namespace tamberlo::gui
