// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetsession.h"

namespace sheettest {

// Drives the calculator window through simulated keys and clicks, and reads the results from its
// labels. The constructor looks the input widgets up by object name; the Dialog owns them, so the
// pointers last as long as the session. sheetOn() runs the whole path: show, type the design, open
// the sheet, wait for it. figure() and control() use sheet() unchecked, so the sheet must exist
// before they are called.
Session::Session()
    : dialog(new Dialog)
    , freq(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_freq")))
    , duty(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_duty")))
    , rt(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_rt")))
    , ct(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_ct")))
    , chip(dialog->findChild<QComboBox *>(QStringLiteral("comboBox")))
{
}

DesignSheet *Session::sheet() const
{
    const auto *link = dialog->findChild<SheetLink *>();
    return link ? link->sheet() : nullptr;
}

void Session::type(QDoubleSpinBox *field, const QString &digits) const
{
    // Select the old content first, so that the digits replace it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, digits);
}

void Session::design(int chipIndex, const QString &frequency, const QString &dutyCycle) const
{
    chip->setCurrentIndex(chipIndex);
    type(freq, frequency);
    type(duty, dutyCycle);
}

bool Session::show() const
{
    dialog->show();
    return QTest::qWaitForWindowActive(dialog.get());
}

void Session::openSheet() const
{
    QTest::keyClick(freq, Qt::Key_D, Qt::ControlModifier);
}

bool Session::sheetOn(int chipIndex, const QString &frequency, const QString &dutyCycle) const
{
    if (!show())
        return false;
    design(chipIndex, frequency, dutyCycle);
    openSheet();
    // sheet() is tested first because it is null without a link.
    return sheet() && QTest::qWaitForWindowExposed(sheet());
}

QString Session::figure(const QString &name) const
{
    const QList<QLabel *> labels = sheet()->findChildren<QLabel *>();
    // The value is taken from the label that follows the name in child order; stopping one short
    // keeps i + 1 in range.
    for (int i = 0; i + 1 < labels.size(); ++i)
        if (labels[i]->isVisible() && labels[i]->text() == name)
            return labels[i + 1]->text();
    return QString();
}

void triggerFromContextMenu(QWidget *field, const QString &text)
{
    // Queued before the event is sent: a menu that runs its own event loop blocks sendEvent()
    // until it closes, and the timer fires inside that loop.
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

QTableView *pairsTable(const Session &s)
{
    return s.control<QTableView>(QStringLiteral("Standard pairs"));
}

void clickRow(QTableView *table, int row)
{
    // visualRect() gives viewport coordinates, so the click goes to the viewport.
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace sheettest
