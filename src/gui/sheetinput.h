// SPDX-License-Identifier: GPL-3.0-or-later
// How the design sheet's fields read what is typed into them: the command line's notation
// ("4k7", "2n2", "8.3m", "0.5 %"), with the desktop's decimal separator as well as '.', and
// never a group separator, so that no text is read as another number than the one meant.
#pragma once

#include "core/quantity.h"

#include <QDoubleSpinBox>
#include <QLocale>
#include <QString>

#include <optional>

namespace tamberlo::gui {

// A field's text read: its value within the field's range, or why there is none, in a
// sentence that quotes the text ("“1,2,3” has more than one decimal separator.").
struct FieldReading {
    std::optional<double> value;
    QString problem;
};

// Reads text as a quantity in unit from low to high. The decimal separator is the locale's
// or '.'; at most one of them stands in a number. A group separator of the locale is never
// read: on a desktop whose decimal separator is ',' a '.' followed by three digits at the
// end of the number ("1.000") is refused as a thousands' separator, as is a ',' where '.'
// is the locale's decimal separator ("1,5" in English).
FieldReading readField(
    const QString &text, Unit unit, double low, double high, const QLocale &locale = QLocale());

// Marks a field whose text cannot be read (a frame and a tool tip saying why), or clears
// the mark where problem is empty. The mark is also the field's property "unreadable".
void markField(QWidget *field, const QString &problem);

// A spin box of the sheet for a percentage: written with the locale's decimal separator and
// no group separator, read as readField() reads. Text it cannot read stays in it, so that
// the field can be marked, until it loses the focus, when it shows its value again.
class PercentBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit PercentBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString &text) const override;

signals:
    // Once on every change of the text shown: typed, also where it does not read (which
    // textChanged() does not report), or set with a value.
    void textShown();

private:
    void noteText();
    // The text without its suffix, read.
    FieldReading reading(const QString &text) const;

    QString m_shown;
};

} // namespace tamberlo::gui
