// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetinput.h"

#include "gui/sheetwords.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QVariant>

namespace tamberlo::gui {

namespace {

// Turns the text typed into the sheet's fields into numbers within a range, or into a translated
// sentence saying why it gives none. readField() does the reading: it refuses group separators,
// rewrites the locale's decimal separator as '.', and leaves the notation to parseQuantity().
// PercentBox routes its validation and its value through that same reading, so that a text counts
// as acceptable exactly when it has a value. Its textShown() tells of a new text, and markField()
// can then show or clear the reading's problem on a field.
QString tr(const char *text)
{
    return QCoreApplication::translate("DesignSheet", text);
}

QString noun(Unit unit)
{
    switch (unit) {
    case Unit::Ohm:
        return tr("a resistance");
    case Unit::Farad:
        return tr("a capacitance");
    case Unit::Ampere:
        return tr("a current");
    case Unit::Percent:
        return tr("a percentage");
    case Unit::Hertz:
        return tr("a frequency");
    case Unit::Second:
        return tr("a time");
    }
    return QString();
}

// Whether text[at] is a thousands' separator: digits before it, exactly three after it.
bool looksLikeGrouping(const QString &text, int at)
{
    if (at == 0 || !text[at - 1].isDigit())
        return false;
    int digits = 0;
    for (int i = at + 1; i < text.size() && text[i].isDigit(); ++i)
        ++digits;
    return digits == 3;
}

} // namespace

FieldReading readField(
    const QString &text, Unit unit, double low, double high, const QLocale &locale)
{
    const QString written = text.trimmed();
    const QString quoted = QStringLiteral("\u201C%1\u201D").arg(written);
    if (written.isEmpty())
        return { std::nullopt, tr("Nothing is written here.") };
    // A separator is compared below only where it is a single QChar; an empty or longer one
    // matches no character.
    const QString decimal = QString(locale.decimalPoint());
    const QString group = QString(locale.groupSeparator());
    const QChar point = QLatin1Char('.');
    QString number = written;
    // Counts decimal marks of both kinds together, so that "1.2,3" is refused like "1,2,3" where
    // ',' is the decimal separator.
    int marks = 0;
    for (int i = 0; i < number.size(); ++i) {
        const QChar c = number[i];
        const bool isPoint = c == point;
        const bool isDecimal = decimal.size() == 1 && c == decimal[0];
        const bool isGroup = group.size() == 1 && c == group[0];
        // On a desktop that groups thousands with '.', "1.000" may mean a thousand.
        if (isPoint && isGroup && !isDecimal && looksLikeGrouping(number, i))
            return { std::nullopt,
                tr("%1 reads as a thousands' separator here: write numbers without one, "
                   "and decimals with “%2”.")
                    .arg(quoted, decimal) };
        if (isPoint || isDecimal) {
            ++marks;
            number[i] = point;
        } else if (isGroup) {
            return { std::nullopt,
                tr("%1: “%2” is no decimal separator here; write “%3”, and "
                   "no thousands' separator.")
                    .arg(quoted, group, decimal) };
        }
    }
    if (marks > 1)
        return { std::nullopt, tr("%1 has more than one decimal separator.").arg(quoted) };
    const std::optional<double> value = parseQuantity(number.toStdString(), unit);
    if (!value)
        return { std::nullopt, tr("%1 cannot be read as %2.").arg(quoted, noun(unit)) };
    // Both limits are allowed. The negated form also refuses a NaN, for which every comparison is
    // false.
    if (!(*value >= low && *value <= high))
        return { std::nullopt,
            tr("%1 lies outside %2.")
                .arg(quoted,
                    tr("from %1 to %2").arg(conciseText(low, unit), conciseText(high, unit))) };
    return { value, QString() };
}

// Returns early where the mark and its reason already stand, as setting a style sheet makes Qt
// style the widget anew. A field never marked has no "unreadable" property, which reads as false.
// The selector names the field's class, with "--" for "::" as Qt style sheets require:
// tamberlo::gui::PercentBox becomes tamberlo--gui--PercentBox.
void markField(QWidget *field, const QString &problem)
{
    const bool marked = !problem.isEmpty();
    if (field->property("unreadable").toBool() == marked && field->toolTip() == problem)
        return;
    field->setProperty("unreadable", marked);
    field->setToolTip(problem);
    // A frame in the colour of an error, which stands out on light and dark palettes alike.
    field->setStyleSheet(marked ? QStringLiteral("%1 { border: 2px solid #d32f2f; }")
                                      .arg(QString::fromUtf8(field->metaObject()->className())
                                               .replace(QStringLiteral("::"), QStringLiteral("--")))
                                : QString());
}

PercentBox::PercentBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // One change may arrive through several of these signals; noteText() compares texts and
    // reports it once.
    connect(lineEdit(), &QLineEdit::textChanged, this, &PercentBox::noteText);
    connect(this, &QDoubleSpinBox::textChanged, this, &PercentBox::noteText);
    // Text that does not read goes back to the value on leaving the field, silently.
    connect(this, &QAbstractSpinBox::editingFinished, this, &PercentBox::noteText);
}

void PercentBox::noteText()
{
    if (lineEdit()->text() == m_shown)
        return;
    // Stored before the signal goes out, so that a slot which leads back here with the same text
    // ends at the check above.
    m_shown = lineEdit()->text();
    emit textShown();
}

// Gives Intermediate rather than Invalid for unreadable text: an Invalid result would make the
// line edit reject the keystroke.
QValidator::State PercentBox::validate(QString &text, int &pos) const
{
    Q_UNUSED(pos)
    // Anything may stand while it is typed; only what reads is a value.
    return reading(text).value ? QValidator::Acceptable : QValidator::Intermediate;
}

// Falls back to the present value, so unreadable text changes nothing.
double PercentBox::valueFromText(const QString &text) const
{
    return reading(text).value.value_or(value());
}

FieldReading PercentBox::reading(const QString &text) const
{
    QString number = text;
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    return readField(number, Unit::Percent, minimum(), maximum(), locale());
}

// Omits group separators because readField() refuses them: the box must be able to read what it
// wrote itself.
QString PercentBox::textFromValue(double value) const
{
    QLocale written = locale();
    written.setNumberOptions(QLocale::OmitGroupSeparator);
    return written.toString(value, 'f', decimals());
}

// Replaces QDoubleSpinBox's own fixup(), which strips group separators and could so turn a refused
// text into a number.
void PercentBox::fixup(QString &text) const
{
    // Nothing is guessed: what does not read goes back to the value.
    Q_UNUSED(text)
}

} // namespace tamberlo::gui
