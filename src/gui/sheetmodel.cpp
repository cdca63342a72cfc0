// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetmodel.h"

#include "core/family.h"
#include "core/quantity.h"
#include "gui/sheetinput.h"
#include "gui/sheetwords.h"
#include "words/command.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace tamberlo::gui {

namespace {

// Turns the window's design and the sheet's settings into the texts the sheet shows: figures,
// pairs, worst case, messages, or the one reason why there are none. update() starts from an empty
// model, fills m_request through readSettings() and readWindowDesign(), has the engine evaluate
// it, then runs showResult() and showSelection(), which both need m_result. selectPair() repeats
// the last step alone. The texts to copy or save come from the stored request and result, and most
// are empty while there is no result.
QString tr(const char *text)
{
    return QCoreApplication::translate("DesignSheet", text);
}

QString series(ESeries s)
{
    return QString::fromUtf8(seriesName(s));
}

// What a field's refusal adds to the sheet's reason: why its text does not read, where
// something is written.
QString problemOf(const QString &text, const FieldReading &reading)
{
    // The leading space joins the sentence to the reason before it. An empty field adds nothing,
    // as the reason already says what to write.
    return text.trimmed().isEmpty() || reading.value ? QString()
                                                     : QLatin1Char(' ') + reading.problem;
}

// One plain number, or two as MIN:MAX, each with an optional symbol after it ("1.7 V",
// "85 °C"), as tamberlo-calc reads --threshold-swing and --temperature.
std::optional<Span> readSpan(const QString &text, const char *symbol)
{
    const QString unit = QString::fromUtf8(symbol);
    const auto number = [&unit](QString part) -> std::optional<double> {
        part = part.trimmed();
        // Without regard to case, so "1.7 v" reads like "1.7 V".
        if (part.endsWith(unit, Qt::CaseInsensitive))
            part.chop(unit.size());
        else if (unit.size() == 2 && part.endsWith(unit.back(), Qt::CaseInsensitive))
            part.chop(1); // "85 C" for "85 °C"
        // The number is read as a percentage only to get a plain one, so a percent sign has to be
        // refused here: "25 %" is no temperature. The range passed on is as wide as a double, and
        // the callers set the real bounds.
        if (part.trimmed().isEmpty() || part.contains(QLatin1Char('%')))
            return std::nullopt;
        // The locale's decimal separator or '.', never a group separator, as every field.
        return readField(part, Unit::Percent, -std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max())
            .value;
    };
    // Without a colon the first and the last part are the same, so "25" gives 25 to 25. "0:70"
    // gives two numbers, "1:2:3" is refused, and so is "5:" for its empty part.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return std::nullopt;
    const std::optional<double> low = number(parts.front());
    const std::optional<double> high = number(parts.back());
    if (!low || !high)
        return std::nullopt;
    return Span { *low, *high };
}

QString rangeWords(double low, double high, Unit unit)
{
    return tr("from %1 to %2").arg(conciseText(low, unit), conciseText(high, unit));
}

// "±1 %", or nothing where no tolerance is given.
QString tolerance(const std::optional<double> &percent)
{
    return percent ? QStringLiteral(" \u00B1") + conciseText(*percent, Unit::Percent) : QString();
}

// The order must stay that of pairColumns(), and selectionText() picks cells by index. The errors
// are fractions in the engine's result: 0.012 is shown as 1.2 %.
QStringList pairCells(const RankedPair &ranked)
{
    const StandardPair &p = ranked.pair;
    return { quantityText(p.rtOhm, Unit::Ohm), quantityText(p.ctFarad, Unit::Farad),
        quantityText(p.frequencyHz, Unit::Hertz), signedPercentText(100.0 * p.frequencyError),
        quantityText(p.dutyPercent, Unit::Percent), signedPercentText(100.0 * p.dutyError),
        quantityText(ranked.stallMarginPercent, Unit::Percent) };
}

// Compares the doubles exactly and in order, so a list with the same pairs in another order counts
// as a different one.
bool samePairs(const std::vector<std::pair<double, double>> &parts, const DesignResult &result)
{
    if (parts.size() != result.standard.size())
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].first != result.standard[i].pair.rtOhm
            || parts[i].second != result.standard[i].pair.ctFarad)
            return false;
    }
    return true;
}

// The shortest figures that read back as the same double, as the command line takes them.
QString fieldNumber(double value)
{
    // Fifteen significant digits drop the rounding noise a product such as 0.0083 * 1e3 may carry,
    // and 'g' drops trailing zeros, which leaves 8.3.
    return QString::number(value, 'g', 15);
}

} // namespace

QString chipWords(PartLine line, Family family)
{
    return QString::fromStdString(familyOrPartName(line, family));
}

// The bounds readSettings() holds the temperature field to; the grade is parsed from the family's
// name.
TemperatureRange sheetTemperatureRange(PartLine line, Family family)
{
    return partTemperatureRange(Part { line, family, parseGrade(familyName(family)) });
}

// Currents are written in milliamperes with the suffix the fields read: 0.0083 A becomes "8.3m".
// The swing text is also compared with the field in readSettings() to tell the part's own spread
// from a typed one, so both must come from here.
LineFieldTexts lineFieldTexts(PartLine line)
{
    const PartLineTraits &traits = partLineTraits(line);
    const auto milli = [](double amperes) {
        return fieldNumber(amperes * 1e3) + QLatin1Char('m');
    };
    return { milli(traits.dischargeCurrentA), milli(traits.dischargeCurrentSpreadA.low),
        milli(traits.dischargeCurrentSpreadA.high),
        fieldNumber(traits.swingSpreadV.low) + QLatin1Char(':')
            + fieldNumber(traits.swingSpreadV.high) };
}

QStringList SheetModel::pairColumns()
{
    return { tr("RT"), tr("CT"), tr("Frequency"), tr("Frequency error"), tr("Duty cycle"),
        tr("Duty error"), tr("Stall margin") };
}

// Every early return leaves m_result empty and a sentence in m_reason. The subject is set before
// the fields are read, so it stands even when one of them is refused.
void SheetModel::update(const WindowDesign &design, const SheetSettings &settings)
{
    // The old pairs and the selected row are saved first, because the reset below wipes them and
    // the selection may have to be restored.
    std::vector<std::pair<double, double>> shownParts;
    if (m_result)
        for (const RankedPair &ranked : m_result->standard)
            shownParts.emplace_back(ranked.pair.rtOhm, ranked.pair.ctFarad);
    const int shownSelection = m_selected;

    *this = SheetModel();
    // Kept because showResult(), showSelection() and the copied texts need the series and the
    // typed texts later.
    m_settings = settings;
    m_request.family = familyFromIndex(design.chipIndex);
    m_request.part = settings.part;
    m_request.mode = settings.checkParts ? DesignMode::Parts : DesignMode::Forward;
    const QString family = chipWords(m_request.part, m_request.family);
    m_subject = settings.checkParts
        ? tr("Check parts on the %1").arg(family)
        : tr("%1, %2 kHz, Dmax %3 %")
              .arg(family, localeFigures(QString::number(design.frequencyKHz)),
                  localeFigures(QString::number(design.dutyPercent)));

    if (!readSettings(settings))
        return;
    if (!settings.checkParts && !readWindowDesign(design, settings))
        return;
    DesignResult result = evaluateDesign(m_request);
    const VerdictVoice voice { m_request.mode, tr("The design's RT"), tr("The RT of pair 1"),
        settings.ctSeries, tr("The design's CT"), tr("The CT of pair 1") };
    // What the window's own parts do on the sheet's chip, whether or not the design has figures.
    if (const std::optional<Verdict> window = windowPartsVerdict(m_request))
        m_windowNote = verdictText(*window, voice);
    if (result.failure) {
        m_reason = verdictText(*result.failure, voice);
        if (!m_windowNote.isEmpty())
            m_reason += QLatin1Char(' ') + m_windowNote;
        return;
    }
    // From here on r and m_rows can be indexed by m_selected, so showResult() must come before the
    // selection is shown.
    m_result = std::move(result);
    showResult();
    // A row stays selected only while the list is the same. With row 2 selected, a change that
    // leaves all pairs as they were keeps row 2; one that alters a single pair goes back to row 0,
    // the best.
    if (!m_result->standard.empty())
        m_selected = samePairs(shownParts, *m_result) && shownSelection >= 0 ? shownSelection : 0;
    showSelection();
}

// Rows outside the table are ignored, and so is the row already selected, which saves another run
// of the engine.
void SheetModel::selectPair(int row)
{
    if (!m_result || row < 0 || row >= int(m_result->standard.size()) || row == m_selected)
        return;
    m_selected = row;
    showSelection();
}

// Checks the fields one after the other and stops at the first that is refused, so the order here
// decides which reason is shown. Needs m_request.part and m_request.family to be set, as the
// bounds of swing and temperature depend on them.
bool SheetModel::readSettings(const SheetSettings &settings)
{
    const std::pair<double, QString> tolerances[]
        = { { settings.rtTolerancePercent, tr("RT tolerance") },
              { settings.ctTolerancePercent, tr("CT tolerance") } };
    for (const auto &[percent, name] : tolerances) {
        // The negated form refuses a NaN as well; 0 and the maximum itself are allowed.
        if (!(percent >= 0.0 && percent <= kMaxTolerancePercent)) {
            m_reason
                = localeFigures(tr("%1: write a percentage from 0 to %2, such as 0.5.")
                                    .arg(name, conciseText(kMaxTolerancePercent, Unit::Percent)));
            return false;
        }
    }
    m_request.rtTolerancePercent = settings.rtTolerancePercent;
    m_request.ctTolerancePercent = settings.ctTolerancePercent;
    const QString currents = rangeWords(kMinDischargeCurrentA, kMaxDischargeCurrentA, Unit::Ampere);
    // Nominal sets neither current in the request. Of the other two choices, one sets the single
    // current and the other the range.
    switch (settings.current) {
    case CurrentChoice::Nominal:
        break;
    case CurrentChoice::Value: {
        const FieldReading value = readField(
            settings.currentText, Unit::Ampere, kMinDischargeCurrentA, kMaxDischargeCurrentA);
        if (!value.value) {
            m_reason = localeFigures(
                           tr("Discharge current: write a current %1, such as 8.3m.").arg(currents))
                + problemOf(settings.currentText, value);
            return false;
        }
        m_request.dischargeCurrentA = value.value;
        break;
    }
    case CurrentChoice::Range: {
        // Both ends are read before either is judged, so that the reason can quote the problems of
        // both.
        const FieldReading lowest = readField(
            settings.currentLowText, Unit::Ampere, kMinDischargeCurrentA, kMaxDischargeCurrentA);
        const FieldReading highest = readField(
            settings.currentHighText, Unit::Ampere, kMinDischargeCurrentA, kMaxDischargeCurrentA);
        if (!lowest.value || !highest.value) {
            m_reason = localeFigures(tr(
                           "Discharge current range: write two currents %1, such as 7.8m and 8.8m.")
                                         .arg(currents))
                + problemOf(settings.currentLowText, lowest)
                + problemOf(settings.currentHighText, highest);
            return false;
        }
        const double low = *lowest.value;
        const double high = *highest.value;
        // Equal ends pass and make a range of a single current.
        if (low > high) {
            m_reason = tr("Discharge current range: the lowest current comes first.");
            return false;
        }
        m_request.dischargeCurrentRange = CurrentRange { low, high };
        break;
    }
    }
    // The swing and the temperatures as tamberlo-calc takes them: one value, or MIN:MAX; a
    // swing above kMinSwingV and below the widest the part's thresholds allow.
    const double maxSwing = maxSwingV(partLineTraits(m_request.part).thresholds);
    const std::optional<Span> swing = readSpan(settings.swingText, "V");
    // The two lines together hold both ends strictly between the limits, whichever comes first.
    // The first line alone would let a reversed pair through with its low end above the maximum
    // and its high end below the minimum. A reversed pair within the limits goes on to the check
    // of the order.
    if (!swing || !(swing->low > kMinSwingV && swing->high < maxSwing)
        || !(swing->high > kMinSwingV && swing->low < maxSwing)) {
        m_reason = tr("Threshold swing: write a swing in volts above %1 and below %2, or two "
                      "as MIN:MAX, such as %3.")
                       .arg(voltsText(kMinSwingV), voltsText(maxSwing),
                           lineFieldTexts(m_request.part).swing);
        return false;
    }
    if (swing->low > swing->high) {
        m_reason = tr("Threshold swing: the lowest swing comes first.");
        return false;
    }
    // The part's own spread as the field first shows it is the part's spread: the engine takes
    // it at 25 °C, and where the part gives one, its spread over the temperatures asked for.
    const bool partsOwnSpread
        = settings.swingText.trimmed() == lineFieldTexts(m_request.part).swing;
    // The part's own spread sets neither field of the request. Otherwise the colon decides:
    // "1.6:1.8" sets a range, "1.7" a single swing.
    if (!partsOwnSpread && settings.swingText.contains(QLatin1Char(':')))
        m_request.thresholdSwingRange = *swing;
    else if (!partsOwnSpread)
        m_request.thresholdSwingV = swing->low;
    // Within the part's range, as tamberlo-calc --chip bounds it.
    const TemperatureRange grades = sheetTemperatureRange(m_request.part, m_request.family);
    const std::optional<Span> celsius = readSpan(settings.temperatureText, "\u00B0C");
    if (!celsius) {
        m_reason = tr("Temperature: write a temperature in \u00B0C, or two as MIN:MAX, such as "
                      "0:70.");
        return false;
    }
    // Checked before the part's limits: the test below looks at the low end against the lower
    // limit and the high end against the upper one, which bounds both only if they are in order.
    if (celsius->low > celsius->high) {
        m_reason = tr("Temperature: the lowest temperature comes first.");
        return false;
    }
    // The limits themselves are allowed: for a part that runs from 0 to 70, "0:70" passes and
    // "-5:70" is refused.
    if (!(celsius->low >= grades.lowC && celsius->high <= grades.highC)) {
        m_reason = tr("Temperature: the %1 runs from %2 to %3.")
                       .arg(chipWords(m_request.part, m_request.family), celsiusText(grades.lowC),
                           celsiusText(grades.highC));
        return false;
    }
    m_request.temperature = TemperatureRange { celsius->low, celsius->high };
    // RT and CT are typed only when parts are checked; otherwise readWindowDesign() supplies what
    // the request still lacks.
    if (!settings.checkParts)
        return true;

    // Both are read first, but RT is reported first, so a problem with CT shows once RT reads.
    const FieldReading rt = readField(settings.rtText, Unit::Ohm, kMinRtOhm, kMaxRtOhm);
    const FieldReading ct = readField(settings.ctText, Unit::Farad, kMinCtFarad, kMaxCtFarad);
    if (!rt.value) {
        m_reason = tr("RT: write a resistance %1, such as 4k7.")
                       .arg(rangeWords(kMinRtOhm, kMaxRtOhm, Unit::Ohm))
            + problemOf(settings.rtText, rt);
        return false;
    }
    if (!ct.value) {
        m_reason = tr("CT: write a capacitance %1, such as 2n2.")
                       .arg(rangeWords(kMinCtFarad, kMaxCtFarad, Unit::Farad))
            + problemOf(settings.ctText, ct);
        return false;
    }
    m_request.rtOhm = *rt.value;
    m_request.ctFarad = *ct.value;
    return true;
}

// Takes over the frequency and duty cycle of the calculator window for a forward design. Refuses
// values that leave no timing to solve, each with its own reason, and needs m_request.family for
// the duty limit.
bool SheetModel::readWindowDesign(const WindowDesign &design, const SheetSettings &settings)
{
    const FamilyTraits &traits = familyTraits(m_request.family);
    const QString family = QString::fromUtf8(traits.name);
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!(design.frequencyKHz > 0.0)) {
        m_reason = tr("At 0 kHz there is no period to time, so there is no RT or CT: type a "
                      "switching frequency in the window.");
        return false;
    }
    if (!(design.dutyPercent > 0.0)) {
        m_reason = tr("At 0 % the output is never on, so there is no RT or CT to build: type a "
                      "maximum duty cycle above 0 in the window.");
        return false;
    }
    // The limit itself is refused: a family with a maximum of 50 % accepts 49.9 but not 50.
    if (!(design.dutyPercent < traits.maxDutyPercent)) {
        m_reason = tr("At %1 %, the %2's maximum duty cycle, no time is left to discharge CT, "
                      "so there is no RT or CT.")
                       .arg(localeFigures(QString::number(traits.maxDutyPercent)), family);
        return false;
    }
    // The window counts in kilohertz, the request in hertz: 100 becomes 100000.
    m_request.frequencyHz = design.frequencyKHz * 1000.0;
    m_request.dutyPercent = design.dutyPercent;
    m_request.rtSeries = settings.rtSeries;
    m_request.ctSeries = settings.ctSeries;
    // A count of 0 or less becomes 1, and one above the maximum becomes the maximum.
    m_request.pairCount = std::clamp(settings.pairCount, 1, kMaxRankedPairs);
    return true;
}

// Fills what does not depend on the selected pair. It only appends, so it relies on update()
// having emptied the model first; a second call would double every figure.
void SheetModel::showResult()
{
    const DesignResult &r = *m_result;
    const bool parts = m_request.mode == DesignMode::Parts;
    m_figures.push_back({ parts ? tr("RT") : tr("Exact RT"), quantityText(r.rtOhm, Unit::Ohm) });
    m_figures.push_back(
        { parts ? tr("CT") : tr("Exact CT"), quantityText(r.ctFarad, Unit::Farad) });
    m_figures.push_back({ tr("Frequency"), quantityText(r.frequencyHz, Unit::Hertz) });
    // The oscillator gets a line of its own only where its frequency differs from the one shown
    // above.
    if (r.oscillatorHz != r.frequencyHz)
        m_figures.push_back({ tr("Oscillator"), quantityText(r.oscillatorHz, Unit::Hertz) });
    m_figures.push_back({ parts ? tr("Duty cycle") : tr("Maximum duty cycle"),
        quantityText(r.dutyPercent, Unit::Percent) });
    m_figures.push_back({ tr("Stall margin"),
        tr("%1 above %2 at the worst corner")
            .arg(quantityText(r.stallMarginPercent, Unit::Percent),
                quantityText(r.cornerStallOhm, Unit::Ohm)) });
    // Shows the range where one was asked for, else the single current the engine used.
    m_figures.push_back({ tr("Discharge current"),
        m_request.dischargeCurrentRange ? rangeText(m_request.dischargeCurrentRange->lowA,
            m_request.dischargeCurrentRange->highA, Unit::Ampere)
                                        : quantityText(r.dischargeCurrentA, Unit::Ampere) });

    // Rows keep the order of r.standard, so one index serves for both.
    for (const RankedPair &ranked : r.standard)
        m_rows.push_back(pairCells(ranked));
    // Names the number of pairs found, not the number asked for.
    if (!parts)
        m_pairsCaption = tr("The best %1 pairs of %2 resistors and %3 capacitors, best first")
                             .arg(QString::number(r.standard.size()), series(m_settings.rtSeries),
                                 series(m_settings.ctSeries));
}

// Rebuilds the messages and the worst case for the selected pair. It clears them first, since
// selectPair() calls it again on the same result. m_selected below 0 means that no pair is
// selected; then the exact or the typed parts are meant.
void SheetModel::showSelection()
{
    m_worst.clear();
    m_selectedWorst.reset();
    m_messages.clear();
    const DesignResult &r = *m_result;
    const bool parts = m_request.mode == DesignMode::Parts;
    // The design's warnings; those about the best pair's parts only while it is selected.
    const VerdictVoice designVoice { m_request.mode, parts ? tr("RT") : tr("The design's RT"),
        tr("The RT of pair 1"), m_settings.ctSeries, parts ? tr("CT") : tr("The design's CT"),
        tr("The CT of pair 1") };
    for (const Verdict &warning : r.warnings) {
        const bool ofBestPair = warning.subject == Subject::BestPair
            || warning.finding == Finding::WorstCaseAboveMaximumFrequency;
        // With pair 3 selected, a warning about pair 1 would mislead, so it is left out; that
        // pair's own warnings are added below.
        if (m_selected <= 0 || !ofBestPair)
            m_messages.push_back({ false, verdictText(warning, designVoice) });
    }
    if (!m_windowNote.isEmpty())
        m_messages.push_back({ false, m_windowNote });
    QString which = parts ? tr("the parts") : tr("pair %1").arg(m_selected + 1);
    if (m_selected <= 0) {
        // The engine's worst case is that of the parts it would build: the best pair's.
        if (!parts && m_selected < 0)
            which = tr("the exact parts");
        m_selectedWorst = r.worstCase;
    } else {
        // Another pair: the engine asked about those parts on their own.
        DesignRequest asked = m_request;
        asked.mode = DesignMode::Parts;
        asked.rtOhm = r.standard[std::size_t(m_selected)].pair.rtOhm;
        asked.ctFarad = r.standard[std::size_t(m_selected)].pair.ctFarad;
        const DesignResult pair = evaluateDesign(asked);
        // Counted from 1 for the reader: row 2 is called pair 3.
        const QString rtName = tr("The RT of pair %1").arg(m_selected + 1);
        const QString ctName = tr("The CT of pair %1").arg(m_selected + 1);
        const VerdictVoice voice { DesignMode::Parts, rtName, rtName, m_settings.ctSeries, ctName,
            ctName };
        // The flag marks a failure; the warnings carry false.
        if (pair.failure)
            m_messages.push_back({ true, verdictText(*pair.failure, voice) });
        // The current the figures take is the design's, and said with its warnings already.
        for (const Verdict &warning : pair.warnings)
            if (warning.finding != Finding::FamilyCurrentOutsideRange)
                m_messages.push_back({ false, verdictText(warning, voice) });
        m_selectedWorst = pair.worstCase;
    }
    // Returns with m_worst empty, by which selectionText() knows to leave the worst case out.
    if (!m_selectedWorst) {
        m_worstCaption = tr("No worst case of %1: a corner of the tolerances stops the oscillator.")
                             .arg(which);
        return;
    }
    const BuiltWorstCase &w = *m_selectedWorst;
    // What the worst case covers, as the command line's table names it.
    const auto span = [](const Span &range, const QString &low, const QString &high) {
        return range.low == range.high ? low : tr("%1 to %2").arg(low, high);
    };
    const Span &currents = r.spread.dischargeCurrentA;
    const Span &swings = r.spread.swingV;
    const Span temperatures { r.temperature.lowC, r.temperature.highC };
    // No space stands between a part and its tolerance in the pattern, because tolerance() brings
    // its own and is empty where none is given.
    m_worstCaption
        = tr("Worst case of %1: RT %2%3, CT %4%5, %6, swing %7, %8")
              .arg(which, quantityText(w.rtOhm, Unit::Ohm), tolerance(m_request.rtTolerancePercent),
                  quantityText(w.ctFarad, Unit::Farad), tolerance(m_request.ctTolerancePercent),
                  span(currents, conciseText(currents.low, Unit::Ampere),
                      conciseText(currents.high, Unit::Ampere)),
                  span(swings, voltsText(swings.low), voltsText(swings.high)),
                  span(
                      temperatures, celsiusText(temperatures.low), celsiusText(temperatures.high)));
    // Frequency first, duty cycle second: selectionText() reads the two by index.
    m_worst.push_back({ tr("Frequency"),
        rangeText(w.range.frequencyHzMin, w.range.frequencyHzMax, Unit::Hertz) });
    m_worst.push_back({ tr("Duty cycle"),
        rangeText(w.range.dutyPercentMin, w.range.dutyPercentMax, Unit::Percent) });
}

// Written from the request, so it gives the command for the whole design whichever pair is
// selected.
QString SheetModel::commandText() const
{
    if (!m_result)
        return QString();
    return QString::fromStdString(commandLine(commandArguments(m_request)));
}

// Describes the selected pair, or the design's own parts where none is selected, in one line of
// text. The pair's figures are taken from the table's cells, so that the copied text and the table
// agree.
QString SheetModel::selectionText() const
{
    if (!m_result)
        return QString();
    const DesignResult &r = *m_result;
    QString text;
    if (m_selected >= 0) {
        const QStringList &cells = m_rows[std::size_t(m_selected)];
        // The first arg() call fills the nine lowest placeholders, and the second fills %10 and
        // %11, which are left.
        text = tr("Pair %1 (%2 and %3) on the %4: RT %5, CT %6; frequency %7 (%8), duty cycle %9 "
                  "(%10), stall margin %11")
                   .arg(QString::number(m_selected + 1), series(m_settings.rtSeries),
                       series(m_settings.ctSeries), chipWords(r.part, r.family), cells[0], cells[1],
                       cells[2], cells[3], cells[4])
                   .arg(cells[5], cells[6]);
    } else {
        text = tr("RT %1, CT %2 on the %3: frequency %4, duty cycle %5, stall margin %6")
                   .arg(quantityText(r.rtOhm, Unit::Ohm), quantityText(r.ctFarad, Unit::Farad),
                       chipWords(r.part, r.family), quantityText(r.frequencyHz, Unit::Hertz),
                       quantityText(r.dutyPercent, Unit::Percent),
                       quantityText(r.stallMarginPercent, Unit::Percent));
    }
    // m_worst holds either nothing or both lines, so the second index is valid whenever the first
    // is.
    if (!m_worst.empty())
        text += tr("; worst case frequency %1, duty cycle %2")
                    .arg(m_worst[0].value, m_worst[1].value);
    return text;
}

// Builds a file name without an extension, such as "UC3842-100kHz-45pct" for a forward design or
// "UC3842-RT4k7-CT2n2" for checked parts. What is not an ASCII letter, a digit, '.' or '-' becomes
// '_', so a typed "4.7 k" gives "4.7_k".
QString SheetModel::fileStem() const
{
    if (!m_result)
        return QString();
    // The part's first part number ("UC3842", "UCC28C44", "UC3842B"); figures as typed, in
    // the C notation, so that the name is the same on every desktop.
    const QString chip = QString::fromStdString(partName(m_request.part, m_request.family));
    // Where the name has no slash, indexOf() gives -1, and left(-1) returns the whole name.
    QString stem = chip.left(chip.indexOf(QLatin1Char('/')));
    if (m_request.mode == DesignMode::Parts)
        stem += QStringLiteral("-RT%1-CT%2")
                    .arg(m_settings.rtText.trimmed(), m_settings.ctText.trimmed());
    else
        stem += QStringLiteral("-%1kHz-%2pct")
                    .arg(QString::number(m_request.frequencyHz / 1000.0, 'g', 12),
                        QString::number(m_request.dutyPercent, 'g', 12));
    // Nothing that a file system or a shell reads otherwise.
    for (QChar &c : stem)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.')
            && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return stem;
}

// The headings name the units that tableText() converts to; order and units have to be changed in
// both together.
QStringList SheetModel::tableColumns()
{
    return { tr("RT (\u03A9)"), tr("CT (nF)"), tr("Frequency (kHz)"), tr("Frequency error (%)"),
        tr("Duty cycle (%)"), tr("Duty error (%)"), tr("Stall margin (%)") };
}

// Gives a heading line and one line for each pair, with tabs between cells and a newline after
// every line, the last included. All pairs are written, whatever is selected.
QString SheetModel::tableText() const
{
    if (!m_result || m_result->standard.empty())
        return QString();
    // Plain numbers, each column in the unit its heading names, as a spreadsheet of the
    // desktop's locale reads them: its decimal separator, no group separator, and digits
    // enough for any figure of the table.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto number = [&locale](double value) {
        return locale.toString(value, 'g', 10);
    };
    QString text = tableColumns().join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const RankedPair &ranked : m_result->standard) {
        const StandardPair &p = ranked.pair;
        // Converts to the units of the headings: 2.2e-9 F becomes 2.2 nF, 100000 Hz becomes 100
        // kHz, and an error of 0.012 becomes 1.2 %.
        const QStringList cells { number(p.rtOhm), number(p.ctFarad * 1e9),
            number(p.frequencyHz / 1e3), number(100.0 * p.frequencyError), number(p.dutyPercent),
            number(100.0 * p.dutyError), number(ranked.stallMarginPercent) };
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace tamberlo::gui
