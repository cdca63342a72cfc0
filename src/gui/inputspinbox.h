// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDoubleSpinBox>

// An input field that treats a click like Tab: when a click gives it the focus, its number
// is selected, so that the digits typed next replace it rather than land beside it. A click
// into the field that already has the focus places the cursor as usual, so that a digit can
// still be edited in place, and a drag still selects what it covers.
//
// It takes only what it can hold: the digits of a whole number up to its maximum, or no
// number at all while it is being emptied.
class InputSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit InputSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // The focus came by mouse and the press that brought it has not reached the text yet.
    bool m_focusByMouse = false;
    // That press did reach the text: its release selects the number again.
    bool m_selectOnRelease = false;
};
