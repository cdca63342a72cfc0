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
// pairs, and "Check parts" with the parts written in. They start at
// the defaults of SheetSettings, every time. Their captions, names, descriptions and order
// are sheetcontrols.ui's; what comes from the engine (the series, the ranges, the defaults)
// is filled in here.
class SheetControls : public QWidget {
    Q_OBJECT

public:
    explicit SheetControls(QWidget *parent = nullptr);
    ~SheetControls() override;

    const SheetSettings &settings() const { return m_settings; }

signals:
    // On every change of a control, m_settings already read.
    void changed();

private:
    void read();
    // A tolerance's text as it reads, marked where it does not; NaN then.
    static double readTolerance(QDoubleSpinBox *box);

    SheetSettings m_settings;
    std::unique_ptr<Ui::SheetControls> ui;
};

} // namespace tamberlo::gui
