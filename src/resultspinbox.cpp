// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultspinbox.h"

ResultSpinBox::ResultSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

void ResultSpinBox::showNumber(double value)
{
    m_hasNumber = true;
    // Redraws the text even when the value is unchanged, ending an empty state.
    setValue(value);
}

void ResultSpinBox::showNoNumber()
{
    m_hasNumber = false;
    clear();
}

QString ResultSpinBox::textFromValue(double value) const
{
    return m_hasNumber ? QDoubleSpinBox::textFromValue(value) : QString();
}
