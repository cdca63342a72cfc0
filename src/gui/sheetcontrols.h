// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/sheetmodel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace tamberlo::gui {

// A screen reader announces a control by its name and explains it by its description.
template <typename W> W *described(W *widget, const QString &name, const QString &description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
    return widget;
}

// The design sheet's own controls: the series and tolerances of RT and CT, the discharge
// current, the number of pairs, and "Check parts" with the parts written in. They start at
// the defaults of SheetSettings, every time.
class SheetControls : public QWidget {
    Q_OBJECT

public:
    explicit SheetControls(QWidget *parent = nullptr);

    const SheetSettings &settings() const { return m_settings; }

signals:
    // On every change of a control, m_settings already read.
    void changed();

private:
    void read();

    SheetSettings m_settings;
    QComboBox *m_rtSeries = nullptr;
    QDoubleSpinBox *m_rtTolerance = nullptr;
    QComboBox *m_ctSeries = nullptr;
    QDoubleSpinBox *m_ctTolerance = nullptr;
    QComboBox *m_current = nullptr;
    QLineEdit *m_currentValue = nullptr;
    QLineEdit *m_currentLow = nullptr;
    QLineEdit *m_currentHigh = nullptr;
    QSpinBox *m_pairCount = nullptr;
    QCheckBox *m_checkParts = nullptr;
    QLineEdit *m_rtText = nullptr;
    QLineEdit *m_ctText = nullptr;
};

} // namespace tamberlo::gui
