// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheetfigures.h"

#include <QLocale>

namespace sheettest {

// Bridges the sheet's displayed text and plain numbers, so that tests can compare what is shown
// with what is computed. figure() fetches a text, read() and readRange() parse it, and
// fourDigits() judges the number. A text that does not parse becomes NaN, which fourDigits()
// rejects because comparisons with NaN are false.
QString figure(const SheetModel &model, const QString &name)
{
    for (const Figure &f : model.figures())
        if (f.name == name)
            return f.value;
    return QStringLiteral("(no figure named %1)").arg(name);
}

double read(const QString &text, Unit unit)
{
    // The sheet writes its decimals as the locale does: read back with the C notation.
    QString c = text;
    c.replace(QString(QLocale().decimalPoint()), QStringLiteral("."));
    return parseQuantity(c.toStdString(), unit).value_or(std::nan(""));
}

std::pair<double, double> readRange(const QString &text, Unit unit)
{
    const QStringList words = text.split(QLatin1Char(' '));
    // The split leaves number and unit as separate words, so they are rejoined: words 1 and 2 give
    // "88.00kHz".
    if (words.size() != 6 || words[0] != QLatin1String("from") || words[3] != QLatin1String("to"))
        return { std::nan(""), std::nan("") };
    return { read(words[1] + words[2], unit), read(words[4] + words[5], unit) };
}

bool fourDigits(double shown, double exact)
{
    // For 722.89 the logarithm floors to 2, so unit is 0.1 and 722.9 passes.
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(exact))) - 3.0);
    return std::abs(shown - exact) <= 0.5 * unit * (1.0 + 1e-9);
}

SheetModel evaluated(int chip, double frequencyKHz, double duty, const SheetSettings &settings)
{
    SheetModel model;
    model.update({ chip, frequencyKHz, duty }, settings);
    return model;
}

QString text(double value, Unit unit)
{
    return QString::fromStdString(formatEngineering(value, unit));
}

QString signedPercent(double value)
{
    return (value < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        + QString::number(std::abs(value), 'f', 2) + QStringLiteral(" %");
}

} // namespace sheettest
