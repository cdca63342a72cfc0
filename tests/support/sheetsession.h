// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window and its design sheet for the widget tests: their widgets found as a
// user finds them, by their names, and the ways a user works them.
#pragma once

#include "gui/designsheet.h"
#include "gui/dialog.h"
#include "gui/sheetlink.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace sheettest {

using tamberlo::gui::DesignSheet;
using tamberlo::gui::SheetLink;

// The window, and the sheet once it is built, with their widgets found as a user finds
// them: by their names.
struct Session {
    Session();

    DesignSheet *sheet() const;
    void type(QDoubleSpinBox *field, const QString &digits) const;
    void design(int chipIndex, const QString &frequency, const QString &dutyCycle) const;
    bool show() const;
    void openSheet() const;

    // The window shown with a design typed in, and the sheet opened on it: false where a
    // window did not appear.
    bool sheetOn(int chipIndex, const QString &frequency, const QString &dutyCycle) const;

    // A control of the sheet by the name a screen reader announces.
    template <typename W> W *control(const QString &name) const
    {
        for (W *w : sheet()->findChildren<W *>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }

    // The value beside a figure's name, as the sheet shows it.
    QString figure(const QString &name) const;

    std::unique_ptr<Dialog> dialog;
    QDoubleSpinBox *freq;
    QDoubleSpinBox *duty;
    QDoubleSpinBox *rt;
    QDoubleSpinBox *ct;
    QComboBox *chip;
};

void triggerFromContextMenu(QWidget *field, const QString &text);

QTableView *pairsTable(const Session &s);

void clickRow(QTableView *table, int row);

} // namespace sheettest
