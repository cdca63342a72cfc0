// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/inputspinbox.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

InputSpinBox::InputSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // A click lands on the spin box's text editor, not on the spin box itself.
    lineEdit()->installEventFilter(this);
}

QValidator::State InputSpinBox::validate(QString &text, int &pos) const
{
    // The number between prefix and suffix, as the spin box reads it. The toolkit would let a
    // sign, a decimal point, an exponent or "nan" stand as text on the way to a number, while
    // the field still holds its previous one: only digits may stand there.
    QStringView number(text);
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number = number.mid(prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    for (const QChar c : number.trimmed()) {
        if (!c.isDigit())
            return QValidator::Invalid;
    }
    return QDoubleSpinBox::validate(text, pos);
}

bool InputSpinBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Qt gives the focus before it delivers the press, and the editor then moves
            // the cursor to the click, which undoes the selection made on focus.
            const bool focusPress = std::exchange(m_focusByMouse, false);
            m_selectOnRelease = focusPress && event->type() == QEvent::MouseButtonPress
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (std::exchange(m_selectOnRelease, false)) {
                // The editor handles the release first: selecting before it would hand
                // the number to the X11 primary selection, in place of what the user
                // last selected elsewhere. A drag keeps what it selected.
                static_cast<QObject *>(lineEdit())->event(event);
                if (!lineEdit()->hasSelectedText())
                    selectAll();
                return true;
            }
            break;
        case QEvent::Wheel:
            m_focusByMouse = false;
            break;
        default:
            break;
        }
    }
    return QDoubleSpinBox::eventFilter(watched, event);
}

void InputSpinBox::focusInEvent(QFocusEvent *event)
{
    QDoubleSpinBox::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason) {
        // Focus by the mouse wheel, or by a click on the frame, brings no press to the
        // editor: the number is selected now, and a press on the text selects it again.
        m_focusByMouse = true;
        selectAll();
    }
}

void InputSpinBox::focusOutEvent(QFocusEvent *event)
{
    m_focusByMouse = false;
    m_selectOnRelease = false;
    QDoubleSpinBox::focusOutEvent(event);
}

void InputSpinBox::keyPressEvent(QKeyEvent *event)
{
    m_focusByMouse = false;
    QDoubleSpinBox::keyPressEvent(event);
}

void InputSpinBox::mousePressEvent(QMouseEvent *event)
{
    // A press on the frame, outside the text: the focus it gave is used up.
    m_focusByMouse = false;
    QDoubleSpinBox::mousePressEvent(event);
}

void InputSpinBox::wheelEvent(QWheelEvent *event)
{
    m_focusByMouse = false;
    QDoubleSpinBox::wheelEvent(event);
}
