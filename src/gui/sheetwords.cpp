// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetwords.h"

#include "words/figures.h"
#include "words/findings.h"

#include <QCoreApplication>

#include <cmath>

namespace tamberlo::gui {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DesignSheet", text);
}

} // namespace

QString quantityText(double value, Unit unit)
{
    return QString::fromStdString(formatEngineering(value, unit));
}

QString conciseText(double value, Unit unit)
{
    return QString::fromStdString(tamberlo::conciseText(value, unit));
}

QString voltsText(double volts)
{
    return QString::fromStdString(tamberlo::voltsText(volts));
}

QString celsiusText(double celsius)
{
    return QString::fromStdString(shortestDecimal(celsius)) + QStringLiteral(" \u00B0C");
}

QString signedPercentText(double percent)
{
    const QString magnitude = QString::number(std::abs(percent), 'f', 2);
    return (percent < 0.0 ? QStringLiteral("-") : QStringLiteral("+")) + magnitude
        + QStringLiteral(" %");
}

QString rangeText(double low, double high, Unit unit)
{
    return tr("from %1 to %2").arg(quantityText(low, unit), quantityText(high, unit));
}

QString verdictText(const Verdict &verdict, const VerdictVoice &voice)
{
    const words::SheetNames names { voice.mode, voice.designRt.toStdString(),
        voice.bestPairRt.toStdString(), voice.ctSeries, voice.designCt.toStdString(),
        voice.bestPairCt.toStdString() };
    return QString::fromStdString(words::sheetLine(verdict, names));
}

} // namespace tamberlo::gui
