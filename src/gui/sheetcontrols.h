// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/sheetmodel.h"

#include <QWidget>

#include <memory>

class QDoubleSpinBox;

namespace tamberlo::gui {

namespace Ui {
class SheetControls;
}

// The design sheet's own controls: the series and tolerances of RT and CT, the discharge
// current, the thresholds' swing and the temperatures the worst case covers, the number of
// pairs, the part on the board, and "Check parts" with the parts written in. They start at
// the defaults of SheetSettings, every time. Their captions, names, descriptions and order
// are sheetcontrols.ui's; what comes from the engine (the series, the ranges, the defaults)
// is filled in here.
class SheetControls : public QWidget {
    Q_OBJECT

public:
    explicit SheetControls(QWidget *parent = nullptr);
    ~SheetControls() override;

    const SheetSettings &settings() const { return m_settings; }

    // The window's family: the parts are listed by its part numbers ("UCC28C44/45"), the line
    // selected staying selected.
    void setFamily(Family family);

signals:
    // On every change of a control, m_settings already read.
    void changed();

private:
    void read();
    // The line's own figures where the part changes: its spread in the current's item, the
    // fields' descriptions and placeholders, and in each field that still holds the figure of
    // the line before, the new line's.
    void showLine(PartLine line);
    // A tolerance's text as it reads, marked where it does not; NaN then.
    static double readTolerance(QDoubleSpinBox *box);

    SheetSettings m_settings;
    Family m_family = Family::UC3842;
    PartLine m_shownLine = PartLine::UC384x; // whose figures the fields were given
    std::unique_ptr<Ui::SheetControls> ui;
};

} // namespace tamberlo::gui
