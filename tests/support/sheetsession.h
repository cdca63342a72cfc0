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
    Session()
        : dialog(new Dialog)
        , freq(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_freq")))
        , duty(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_duty")))
        , rt(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_rt")))
        , ct(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_ct")))
        , chip(dialog->findChild<QComboBox *>(QStringLiteral("comboBox")))
    {
    }

    DesignSheet *sheet() const
    {
        const auto *link = dialog->findChild<SheetLink *>();
        return link ? link->sheet() : nullptr;
    }

    void type(QDoubleSpinBox *field, const QString &digits) const
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, digits);
    }

    void design(int chipIndex, const QString &frequency, const QString &dutyCycle) const
    {
        chip->setCurrentIndex(chipIndex);
        type(freq, frequency);
        type(duty, dutyCycle);
    }

    bool show() const
    {
        dialog->show();
        return QTest::qWaitForWindowActive(dialog.get());
    }

    void openSheet() const { QTest::keyClick(freq, Qt::Key_D, Qt::ControlModifier); }

    // The window shown with a design typed in, and the sheet opened on it: false where a
    // window did not appear.
    bool sheetOn(int chipIndex, const QString &frequency, const QString &dutyCycle) const
    {
        if (!show())
            return false;
        design(chipIndex, frequency, dutyCycle);
        openSheet();
        return sheet() && QTest::qWaitForWindowExposed(sheet());
    }

    // A control of the sheet by the name a screen reader announces.
    template <typename W> W *control(const QString &name) const
    {
        for (W *w : sheet()->findChildren<W *>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }

    // The value beside a figure's name, as the sheet shows it.
    QString figure(const QString &name) const
    {
        const QList<QLabel *> labels = sheet()->findChildren<QLabel *>();
        for (int i = 0; i + 1 < labels.size(); ++i)
            if (labels[i]->isVisible() && labels[i]->text() == name)
                return labels[i + 1]->text();
        return QString();
    }

    std::unique_ptr<Dialog> dialog;
    QDoubleSpinBox *freq;
    QDoubleSpinBox *duty;
    QDoubleSpinBox *rt;
    QDoubleSpinBox *ct;
    QComboBox *chip;
};

inline void triggerFromContextMenu(QWidget *field, const QString &text)
{
    QTimer::singleShot(0, field, [text] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                if (action->text() == text)
                    action->trigger();
            menu->close();
        }
    });
    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &event);
}

inline QTableView *pairsTable(const Session &s)
{
    return s.control<QTableView>(QStringLiteral("Standard pairs"));
}

inline void clickRow(QTableView *table, int row)
{
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace sheettest
