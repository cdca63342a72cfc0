// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetwords.h"

#include "words/figures.h"
#include "words/findings.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace tamberlo::gui {

namespace {

// Words numbers and verdicts for the sheet by passing them to the engine's formatters, which write
// a decimal point, and then sending the finished text through localeFigures(). The separator is
// thus exchanged in one place, after the text is complete.
QString tr(const char *text)
{
    return QCoreApplication::translate("DesignSheet", text);
}

} // namespace

QString localeFigures(QString text)
{
    const QString decimal = QString(QLocale().decimalPoint());
    if (decimal == QLatin1String("."))
        return text;
    // Both neighbours are read, so the first and last characters are left out; texts under three
    // characters pass unchanged.
    for (int i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('.') && text[i - 1].isDigit() && text[i + 1].isDigit()) {
            text.replace(i, 1, decimal);
            // Steps over the rest of a separator longer than one character.
            i += int(decimal.size()) - 1;
        }
    }
    return text;
}

QString quantityText(double value, Unit unit)
{
    return localeFigures(QString::fromStdString(formatEngineering(value, unit)));
}

QString conciseText(double value, Unit unit)
{
    return localeFigures(QString::fromStdString(tamberlo::conciseText(value, unit)));
}

QString voltsText(double volts)
{
    // The qualifier is needed: plain voltsText() would name this very function.
    return localeFigures(QString::fromStdString(tamberlo::voltsText(volts)));
}

QString celsiusText(double celsius)
{
    return localeFigures(
        QString::fromStdString(shortestDecimal(celsius)) + QStringLiteral(" \u00B0C"));
}

QString signedPercentText(double percent)
{
    // The sign is put on separately so that gains show a "+" too; zero also takes it, as "+0.00
    // %".
    const QString magnitude = QString::number(std::abs(percent), 'f', 2);
    return localeFigures((percent < 0.0 ? QStringLiteral("-") : QStringLiteral("+")) + magnitude
        + QStringLiteral(" %"));
}

QString rangeText(double low, double high, Unit unit)
{
    return tr("from %1 to %2").arg(quantityText(low, unit), quantityText(high, unit));
}

QString verdictText(const Verdict &verdict, const VerdictVoice &voice)
{
    // Filled by position, so the order here must match that of words::SheetNames.
    const words::SheetNames names { voice.mode, voice.designRt.toStdString(),
        voice.bestPairRt.toStdString(), voice.ctSeries, voice.designCt.toStdString(),
        voice.bestPairCt.toStdString() };
    return localeFigures(QString::fromStdString(words::sheetLine(verdict, names)));
}

} // namespace tamberlo::gui
