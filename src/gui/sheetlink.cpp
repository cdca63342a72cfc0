// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetlink.h"

#include "gui/designsheet.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QScreen>

#include <algorithm>

namespace tamberlo::gui {

// Places the design sheet beside the calculator window and keeps it fed with the window's design.
// The first openSheet() builds the sheet, has place() find its position through besideWindow(),
// connects the three input fields to follow() and calls that once for the present values. Later
// calls bring the same sheet forward where it was left. Closing the window hides the sheet.
QRect besideWindow(const QRect &window, const QRect &screen, QSize wanted)
{
    constexpr int kGap = 8;
    // The order is the order of preference. QRect's right() is its last pixel, not the one after:
    // with a window ending at 499, the right side starts at 508 and pixels 500 to 507 stay free.
    const QRect sides[] = {
        QRect(QPoint(window.right() + 1 + kGap, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(window.left() - 1 - kGap, screen.bottom())),
        QRect(QPoint(screen.left(), window.bottom() + 1 + kGap), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), window.top() - 1 - kGap)),
    };
    const QRect *roomiest = &sides[0];
    for (const QRect &side : sides) {
        // The first side that fits ends the search, even if a later one is larger. Until then the
        // largest area so far is kept.
        if (side.width() >= wanted.width() && side.height() >= wanted.height()) {
            roomiest = &side;
            break;
        }
        // A window at the screen's edge leaves a side of no valid size, which counts as no area.
        // The product is taken in 64 bits so that it cannot overflow an int.
        const auto area = [](const QRect &r) {
            return r.isValid() ? qint64(r.width()) * r.height() : 0;
        };
        if (area(side) > area(*roomiest))
            roomiest = &side;
    }
    const QRect &side = *roomiest;
    wanted = wanted.boundedTo(side.size());
    // Level with the window where the side is beside it, else at the side's start.
    QPoint at = side.topLeft();
    // Example: a sheet 600 high on a side ending at 1039 starts at 440 at the lowest, so that its
    // bottom stays on the screen.
    if (&side == &sides[0] || &side == &sides[1])
        at.setY(std::clamp(window.top(), side.top(), side.bottom() + 1 - wanted.height()));
    else
        at.setX(std::clamp(window.left(), side.left(), side.right() + 1 - wanted.width()));
    // On the left and above, the sheet is pushed against the gap instead of the screen's far edge.
    if (&side == &sides[1])
        at.setX(side.right() + 1 - wanted.width());
    if (&side == &sides[3])
        at.setY(side.bottom() + 1 - wanted.height());
    return QRect(at, wanted);
}

SheetLink::SheetLink(
    QDialog *window, QComboBox *chip, QDoubleSpinBox *frequency, QDoubleSpinBox *duty)
    : QObject(window)
    , m_chip(chip)
    , m_frequency(frequency)
    , m_duty(duty)
    , m_open(new QAction(tr("Design sheet\u2026"), window))
{
    m_open->setObjectName(QStringLiteral("openDesignSheet"));
    m_open->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    // Anywhere in the window, whichever field has the focus.
    m_open->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works only once the action belongs to a widget of the window.
    window->addAction(m_open);
    connect(m_open, &QAction::triggered, this, &SheetLink::openSheet);
    // The window ends the program when it closes: the sheet goes with it.
    connect(window, &QDialog::finished, this, &SheetLink::closeSheet);
}

// Defined here, where DesignSheet is complete, as its unique_ptr needs.
SheetLink::~SheetLink() = default;

void SheetLink::openSheet()
{
    if (!m_sheet) {
        m_sheet = std::make_unique<DesignSheet>();
        place();
        // After the window's own connections, so that the sheet sees what the window shows.
        connect(m_chip, qOverload<int>(&QComboBox::currentIndexChanged), this, &SheetLink::follow);
        // qOverload picks one signature, as these signals are overloaded in Qt 5.
        connect(m_frequency, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &SheetLink::follow);
        connect(m_duty, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SheetLink::follow);
        // The signals report later changes only, so the present design is passed on here.
        follow();
    }
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
}

void SheetLink::place()
{
    // The constructor makes the dialog this object's parent, which the cast relies on.
    const QWidget *window = static_cast<QWidget *>(parent());
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // The sheet's frame is taken to be as wide as the window's, which the desktop drew.
    const QRect frame = window->frameGeometry();
    // besideWindow() works with frames, resize() with the area inside one. A frame top at 100 and
    // an inner top at 130 give a top margin of 30, added to the wanted size and taken off the
    // placed one.
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize wanted = m_sheet->size().grownBy(margins);
    const QRect placed = besideWindow(frame, screen->availableGeometry(), wanted);
    m_sheet->resize(placed.size().shrunkBy(margins).expandedTo(m_sheet->minimumSizeHint()));
    // move() takes the frame's corner, so no margin is subtracted here.
    m_sheet->move(placed.topLeft());
}

// Needs the sheet to exist, which holds because the signals are connected only after it is built.
void SheetLink::follow()
{
    m_sheet->setWindowDesign({ m_chip->currentIndex(), m_frequency->value(), m_duty->value() });
}

void SheetLink::closeSheet()
{
    if (m_sheet)
        m_sheet->hide();
}

} // namespace tamberlo::gui
