// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDoubleSpinBox>

class ResultFieldAccessible;

// A result field: a number with the field's decimals, or no number at all where the
// design has no real answer. The empty state survives everything that makes a spin box
// redraw its value (losing the focus, Enter, a show event), which clear() alone does not.
//
// Assistive technology is told what the window shows: the field presents itself as
// read-only text holding exactly its shown text, and offers no numeric value that could
// outlive an empty state.
class ResultSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit ResultSpinBox(QWidget *parent = nullptr);

    void showNumber(double value);
    void showNoNumber();

protected:
    QString textFromValue(double value) const override;

private:
    friend class ResultFieldAccessible;

    bool m_hasNumber = true;
};
