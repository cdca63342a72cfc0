// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetwords.h"

#include "core/eseries.h"
#include "core/family.h"

#include <QCoreApplication>

#include <cmath>

namespace tamberlo::gui {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DesignSheet", text);
}

QString ohms(double value)
{
    return quantityText(value, Unit::Ohm);
}

QString family(const Verdict &v)
{
    return QString::fromUtf8(familyName(v.family));
}

// "3.8 V over the 8.3 mA discharge current".
QString stallReason(double currentA)
{
    return tr("3.8 V over the %1 discharge current").arg(conciseText(currentA, Unit::Ampere));
}

} // namespace

QString quantityText(double value, Unit unit)
{
    return QString::fromStdString(formatEngineering(value, unit));
}

QString conciseText(double value, Unit unit)
{
    // A farad and more reads better in farads than in millions of microfarads.
    if (unit == Unit::Farad && value >= 1.0)
        return QString::number(value, 'g', 4) + QStringLiteral(" F");
    const QString text = quantityText(value, unit);
    const auto space = text.indexOf(QLatin1Char(' '));
    QString number = text.left(space);
    if (number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    return number + text.mid(space);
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

QString verdictText(const Verdict &v, const VerdictVoice &voice)
{
    const QString rt = v.subject == Subject::BestPair ? voice.bestPairRt : voice.designRt;
    switch (v.finding) {
    case Finding::NoDischargeTime:
        return tr("At %1 too little time is left to discharge CT: RT would be above %2.")
            .arg(quantityText(v.dutyPercent, Unit::Percent), conciseText(v.limit, Unit::Ohm));
    case Finding::Stalls:
        if (voice.mode == DesignMode::Parts)
            return tr("These parts do not oscillate: RT %1 is at or below %2 (%3), so the %4 "
                      "cannot discharge CT.")
                .arg(ohms(v.rtOhm), ohms(v.stallOhm), stallReason(v.currentA), family(v));
        return tr("This design does not oscillate: its RT, %1, lies at or too close above %2 "
                  "(%3) for the %4 to discharge CT.")
            .arg(ohms(v.rtOhm), ohms(v.stallOhm), stallReason(v.currentA), family(v));
    case Finding::CtOutOfRange:
        return tr("The design needs CT %1, outside %2 to %3.")
            .arg(quantityText(v.ctFarad, Unit::Farad), conciseText(kMinCtFarad, Unit::Farad),
                conciseText(kMaxCtFarad, Unit::Farad));
    case Finding::NoStandardPair:
        return tr("No pair of %1 resistors and %2 capacitors oscillates with a duty cycle of at "
                  "most %3 and at most %4.")
            .arg(QString::fromUtf8(seriesName(v.series.value_or(ESeries::E6))),
                QString::fromUtf8(seriesName(voice.ctSeries)),
                quantityText(v.dutyPercent, Unit::Percent), conciseText(v.limit, Unit::Hertz));
    case Finding::CornerStalls: {
        QString corner = tr("RT %1").arg(ohms(v.rtOhm));
        if (!std::isnan(v.tolerancePercent))
            corner = tr("RT %1 less %2, %3,")
                         .arg(ohms(v.rtOhm), conciseText(v.tolerancePercent, Unit::Percent),
                             ohms(v.stalledRtOhm));
        return tr("At a corner of the tolerances the oscillator stops: %1 with %2 discharge "
                  "current is at or below %3 (3.8 V over the current), so the %4 cannot "
                  "discharge CT.")
            .arg(corner, conciseText(v.currentA, Unit::Ampere), ohms(v.stallOhm), family(v));
    }
    case Finding::RoundedRtStalls:
        return tr("RT rounded to four digits, %1, would not oscillate: the design's RT lies only "
                  "%2 above the stall resistance, %3.")
            .arg(ohms(v.roundedRtOhm), ohms(v.rtOhm - v.stallOhm), ohms(v.stallOhm));
    case Finding::NearStall: {
        const QString what
            = tr("%1, %2, lies only %3 above the stall resistance %4: ")
                  .arg(rt, ohms(v.rtOhm), quantityText(v.marginPercent, Unit::Percent),
                      ohms(v.stallOhm));
        if (!std::isnan(v.requiredMarginPercent))
            return what
                + tr("its tolerance and the discharge current's spread need more than %1.")
                      .arg(quantityText(v.requiredMarginPercent, Unit::Percent));
        return what
            + tr("a resistor's tolerance or a chip's lower discharge current can stop the "
                 "oscillator.");
    }
    case Finding::WorstCaseAboveMaximumFrequency:
        return tr("At worst the frequency reaches %1, above %2, the most for the %3.")
            .arg(quantityText(v.frequencyHz, Unit::Hertz), conciseText(v.limit, Unit::Hertz),
                family(v));
    case Finding::AboveMaximumFrequency:
        return tr("The frequency %1 is above %2, the most for the %3.")
            .arg(quantityText(v.frequencyHz, Unit::Hertz), conciseText(v.limit, Unit::Hertz),
                family(v));
    }
    return QString();
}

} // namespace tamberlo::gui
