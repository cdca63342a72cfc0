// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetlink.h"

#include "gui/designsheet.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>

namespace tamberlo::gui {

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
    window->addAction(m_open);
    connect(m_open, &QAction::triggered, this, &SheetLink::openSheet);
    // The window ends the program when it closes: the sheet goes with it.
    connect(window, &QDialog::finished, this, &SheetLink::closeSheet);
}

SheetLink::~SheetLink() = default;

void SheetLink::openSheet()
{
    if (!m_sheet) {
        m_sheet = std::make_unique<DesignSheet>();
        // After the window's own connections, so that the sheet sees what the window shows.
        connect(m_chip, qOverload<int>(&QComboBox::currentIndexChanged), this, &SheetLink::follow);
        connect(m_frequency, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &SheetLink::follow);
        connect(m_duty, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SheetLink::follow);
        follow();
    }
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
}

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
