// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

#include <memory>

class QAction;
class QComboBox;
class QDialog;
class QDoubleSpinBox;

namespace tamberlo::gui {

class DesignSheet;

// Where a window of the wanted frame size goes beside the calculator window's frame, within
// the screen's available area: right of it, left of it, below it or above it, the first side
// where it fits whole; where it fits on none, on the side with the most room, made as small
// as that side. The window is always on top: the sheet never goes under it.
QRect besideWindow(const QRect &window, const QRect &screen, QSize wanted);

// What ties the design sheet to the calculator window: the action "Design sheet…" (Ctrl+D in
// the window, and in the result fields' menu), the sheet built on its first use, and the
// window's design passed on to it on every change. Until the sheet is first opened it
// listens to nothing, so that the window works as it did without it.
class SheetLink : public QObject {
    Q_OBJECT

public:
    SheetLink(QDialog *window, QComboBox *chip, QDoubleSpinBox *frequency, QDoubleSpinBox *duty);
    ~SheetLink() override;

    QAction *openAction() const { return m_open; }
    // Nothing until first opened.
    DesignSheet *sheet() const { return m_sheet.get(); }

    // Builds the sheet where it is not yet, shows it and brings it to the front.
    void openSheet();

private:
    // The sheet beside the window, within the screen, never over it.
    void place();
    void follow();
    void closeSheet();

    QComboBox *m_chip;
    QDoubleSpinBox *m_frequency;
    QDoubleSpinBox *m_duty;
    QAction *m_open;
    std::unique_ptr<DesignSheet> m_sheet;
};

} // namespace tamberlo::gui
