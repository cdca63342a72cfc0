// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetwords.h"

#include "core/eseries.h"
#include "core/family.h"
#include "core/timing.h"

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

// "3.8 V": the voltage across RT at which the sink's current just balances RT's.
QString stallVolts()
{
    return QString::number(kRtVoltageHigh) + QStringLiteral(" V");
}

// "3.8 V over the 8.3 mA discharge current".
QString stallReason(double currentA)
{
    return tr("%1 over the %2 discharge current")
        .arg(stallVolts(), conciseText(currentA, Unit::Ampere));
}

QString percentFigure(double percent, int digits)
{
    return QString::fromStdString(formatEngineering(percent, Unit::Percent, digits));
}

// "The design's RT, 722.9 Ω, lies below the recommended 5 kΩ: below it ...".
QString recommendedText(const QString &part, double value, double bound, Unit unit)
{
    const QString sentence = value < bound
        ? tr("%1, %2, lies below the recommended %3: below it the frequency drifts with "
             "temperature, part tolerances and process.")
        : tr("%1, %2, lies above the recommended %3: above it the frequency drifts with "
             "temperature, part tolerances and process.");
    return sentence.arg(part, quantityText(value, unit), conciseText(bound, unit));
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
    const bool ofPair = v.subject == Subject::BestPair;
    const QString rt = ofPair ? voice.bestPairRt : voice.designRt;
    const QString ct = ofPair ? voice.bestPairCt : voice.designCt;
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
        return tr("It stalls at a corner of the worst case, so no worst-case figures: %1 with %2 "
                  "discharge current and a threshold swing of %3 V is at or below that chip's "
                  "stall resistance %4, where the %5 cannot discharge CT.")
            .arg(corner, conciseText(v.currentA, Unit::Ampere), QString::number(v.swingV, 'g', 4),
                ohms(v.stallOhm), family(v));
    }
    case Finding::RoundedRtStalls:
        return tr("RT rounded to four digits, %1, would not oscillate: the design's RT lies only "
                  "%2 above the stall resistance, %3.")
            .arg(ohms(v.roundedRtOhm), ohms(v.rtOhm - v.stallOhm), ohms(v.stallOhm));
    case Finding::NearStall:
        return tr("%1, %2, at its low tolerance lies only %3 above the stall resistance of the "
                  "worst corner, %4: a part or chip just outside its spread can stop the "
                  "oscillator.")
            .arg(rt, ohms(v.rtOhm), quantityText(v.marginPercent, Unit::Percent), ohms(v.stallOhm));
    case Finding::WorstCaseAboveMaximumFrequency:
        return tr("At worst the frequency reaches %1, above %2, the most for the %3.")
            .arg(quantityText(v.frequencyHz, Unit::Hertz), conciseText(v.limit, Unit::Hertz),
                family(v));
    case Finding::AboveMaximumFrequency:
        return tr("The frequency %1 is above %2, the most for the %3.")
            .arg(quantityText(v.frequencyHz, Unit::Hertz), conciseText(v.limit, Unit::Hertz),
                family(v));
    case Finding::FamilyCurrentOutsideRange:
        return tr("The range of discharge currents leaves out the %1's nominal %2: the figures "
                  "take its middle, %3.")
            .arg(family(v), conciseText(v.familyCurrentA, Unit::Ampere),
                conciseText(v.currentA, Unit::Ampere));
    case Finding::FrequencyWithoutPrefix:
        return tr("At %1 the switching frequency is unusually low: %2 may have been meant.")
            .arg(quantityText(v.frequencyHz, Unit::Hertz),
                conciseText(1e3 * v.frequencyHz, Unit::Hertz));
    case Finding::TooCloseToStallToBuild:
        return tr("%1, %2, lies only %3 above the stall resistance %4: too close to the stall to "
                  "build, as its figures need more than %5 significant digits, which no part "
                  "can be bought or trimmed to.")
            .arg(rt, ohms(v.rtOhm), quantityText(v.marginPercent, Unit::Percent), ohms(v.stallOhm),
                QString::number(kMaxBuildableDigits));
    case Finding::RtOutsideRecommendedRange:
        return recommendedText(rt, v.rtOhm, v.limit, Unit::Ohm);
    case Finding::CtOutsideRecommendedRange:
        return recommendedText(ct, v.ctFarad, v.limit, Unit::Farad);
    case Finding::PartsOn3844:
        return tr("A %1 makes %2 at %3 with RT %4 and CT %5.")
            .arg(QString::fromUtf8(familyName(Family::UC3844)),
                conciseText(v.frequencyHz, Unit::Hertz), conciseText(v.dutyPercent, Unit::Percent),
                ohms(v.rtOhm), quantityText(v.ctFarad, Unit::Farad));
    case Finding::WorstCaseAboveMaximumDuty:
        return tr("At worst the duty cycle reaches %1, above the Dmax of %2 asked for.")
            .arg(percentFigure(v.dutyPercent,
                     digitsBelow(v.dutyPercent, familyTraits(v.family).maxDutyPercent,
                         Unit::Percent, kMinFigureDigits)),
                conciseText(v.limit, Unit::Percent));
    case Finding::OscillatorDelays:
        return tr("The oscillator runs at %1, above %2: the model leaves out the comparator's "
                  "and the discharge's delays, which lower the frequency by several percent "
                  "there. Measure the board and calibrate.")
            .arg(quantityText(v.frequencyHz, Unit::Hertz), conciseText(v.limit, Unit::Hertz));
    case Finding::SpreadAt25CelsiusOnly:
        return tr("The datasheets give the chip's spread at %1 °C only: the worst case takes "
                  "it at every temperature.")
            .arg(QString::number(v.limit));
    }
    return QString();
}

} // namespace tamberlo::gui
