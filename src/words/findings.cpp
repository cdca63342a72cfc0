// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/findings.h"

#include "core/digits.h"
#include "core/eseries.h"
#include "core/family.h"
#include "core/part.h"
#include "core/quantity.h"
#include "core/timing.h"
#include "words/figures.h"

#include <cmath>

namespace tamberlo::words {

namespace {

// Who speaks: the command line, or the sheet with the names it gives the parts.
class Voice {
public:
    Voice() = default; // the command line's
    explicit Voice(const SheetNames &names)
        : m_sheet(true)
        , m_names(names)
    {
    }

    // What only one of the two says, or how each says it.
    std::string either(const std::string &command, const std::string &sheet) const
    {
        return m_sheet ? sheet : command;
    }

    // The sheet's forward design, which says the design does not oscillate where parts stall.
    bool ofForwardDesign() const { return m_sheet && m_names.mode == DesignMode::Forward; }

    ESeries ctSeries() const { return m_names.ctSeries; }

    // The RT a verdict speaks of, with its figure: "E96 RT 457.8682 Ω", with the digits the
    // table prints it with; on the sheet "The RT of pair 1, 464.0 Ω,".
    std::string rt(const Verdict &v) const
    {
        return part("RT", v.series,
            v.subject == Subject::BestPair ? m_names.bestPairRt : m_names.designRt, v.rtOhm,
            Unit::Ohm, v.digits.rt);
    }

    // The CT likewise: "E12 CT 1.500 µF", "The design's CT, 12.66 µF,".
    std::string ct(const Verdict &v) const
    {
        return part("CT", v.series,
            v.subject == Subject::BestPair ? m_names.bestPairCt : m_names.designCt, v.ctFarad,
            Unit::Farad, v.digits.ct);
    }

    // The stall resistance below that RT, on the command line to the place of RT's last digit.
    std::string stall(const Verdict &v) const
    {
        return formatEngineering(v.stallOhm, Unit::Ohm,
            m_sheet ? kMinFigureDigits : stallDigits(v.rtOhm, v.digits.rt, v.stallOhm));
    }

    // The sheet's line a sentence of its own: a capital and a full stop.
    std::string finished(std::string words) const
    {
        if (!m_sheet)
            return words;
        if (!words.empty() && words.front() >= 'a' && words.front() <= 'z')
            words.front() = char(words.front() - 'a' + 'A');
        return words + ".";
    }

private:
    std::string part(const char *symbol, const std::optional<ESeries> &series,
        const std::string &name, double value, Unit unit, int digits) const
    {
        if (m_sheet)
            return name + ", " + formatEngineering(value, unit) + ",";
        const std::string named
            = series ? std::string(seriesName(*series)) + " " + symbol : std::string(symbol);
        return named + " " + formatEngineering(value, unit, digits);
    }

    bool m_sheet = false;
    SheetNames m_names;
};

std::string ohms(double value)
{
    return formatEngineering(value, Unit::Ohm);
}

// The chip a verdict speaks of: "3842/43" for the UC384x, whose family names its figures;
// "UCC28C42/43" for a part of another line.
std::string family(const Verdict &v)
{
    return familyOrPartName(v.part, v.family);
}

// "1 pF to 1 F".
std::string rangeOf(double low, double high, Unit unit)
{
    return conciseText(low, unit) + " to " + conciseText(high, unit);
}

// "(3.8 V over the 8.3 mA discharge current)": the voltage across RT at which the sink's
// current just balances RT's, the chip's own VREF − VL (the UC384x's 3.8 V where the verdict
// names none).
std::string stallReason(const Verdict &v)
{
    const double volts = std::isnan(v.stallVoltageV) ? kRtVoltageHigh : v.stallVoltageV;
    return "(" + voltsText(volts) + " over the " + conciseText(v.currentA, Unit::Ampere)
        + " discharge current)";
}

// "RT 457.8682 Ω lies only 0.008049 % above the stall resistance 457.8313 Ω".
std::string marginText(const Verdict &v, const Voice &voice)
{
    return voice.rt(v) + " lies only " + formatEngineering(v.marginPercent, Unit::Percent)
        + " above the stall resistance " + voice.stall(v);
}

// "... lies below the recommended 5 kΩ: below it the frequency drifts ...", after the part.
std::string recommendedText(double value, double bound, Unit unit)
{
    const std::string side = value < bound ? "below" : "above";
    return " lies " + side + " the recommended " + conciseText(bound, unit) + ": " + side
        + " it the frequency drifts with temperature, part tolerances and process";
}

// ", the most for 3842/43"; on the sheet "the 3842/43".
std::string mostFor(const Verdict &v, const Voice &voice)
{
    return ", the most for " + voice.either("", "the ") + family(v);
}

// "The window's RT 2.740 kΩ and CT 3.000 nF, from its 10 mA model of the 3844/45,".
std::string windowParts(const Verdict &v, const Voice &voice)
{
    return voice.either("the window's RT ", "The window's RT ") + ohms(v.rtOhm) + " and CT "
        + formatEngineering(v.ctFarad, Unit::Farad) + ", from its "
        + conciseText(v.familyCurrentA, Unit::Ampere) + " model of the " + familyName(v.family)
        + ",";
}

// Every finding, worded once. The switch has no default: a finding without words does not
// compile (-Werror=switch).
std::string words(const Verdict &v, const Voice &voice)
{
    switch (v.finding) {
    case Finding::NoDischargeTime: {
        const std::string above = "RT would be above " + conciseText(v.limit, Unit::Ohm);
        return voice.either("--duty: " + shortestDecimal(v.dutyPercent)
                + " % leaves too little time to discharge CT: " + above + " (its range is "
                + rangeOf(kMinRtOhm, kMaxRtOhm, Unit::Ohm) + ")",
            "At " + formatEngineering(v.dutyPercent, Unit::Percent)
                + " too little time is left to discharge CT: " + above);
    }
    case Finding::Stalls:
        if (voice.ofForwardDesign())
            return "This design does not oscillate: its RT, " + ohms(v.rtOhm)
                + ", lies at or too close above " + ohms(v.stallOhm) + " " + stallReason(v)
                + " for the " + family(v) + " to discharge CT";
        return voice.either("no oscillation: ", "These parts do not oscillate: ") + "RT "
            + ohms(v.rtOhm) + " is at or below " + ohms(v.stallOhm) + " " + stallReason(v)
            + ", so the " + family(v) + " cannot discharge CT";
    case Finding::CtOutOfRange:
        return voice.either("--freq and --duty: ", "") + "the design needs CT "
            + formatEngineering(v.ctFarad, Unit::Farad) + ", outside "
            + rangeOf(kMinCtFarad, kMaxCtFarad, Unit::Farad);
    case Finding::NoStandardPair: {
        const std::string rtSeries = seriesName(v.series.value_or(ESeries::E6));
        return "no pair of "
            + voice.either(rtSeries + " parts",
                rtSeries + " resistors and " + seriesName(voice.ctSeries()) + " capacitors")
            + " oscillates with a duty cycle of at most "
            + formatEngineering(v.dutyPercent, Unit::Percent) + " and at most "
            + conciseText(v.limit, Unit::Hertz);
    }
    case Finding::CornerStalls: {
        std::string corner = "RT " + ohms(v.rtOhm);
        if (!std::isnan(v.tolerancePercent))
            corner += " less " + conciseText(v.tolerancePercent, Unit::Percent) + ", "
                + ohms(v.stalledRtOhm) + ",";
        return voice.either("", "it ")
            + "stalls at a corner of the worst case, so no worst-case figures: " + corner + " with "
            + conciseText(v.currentA, Unit::Ampere) + " discharge current and a threshold swing of "
            + voltsText(v.swingV) + " is at or below that chip's stall resistance "
            + ohms(v.stallOhm) + ", where the " + family(v) + " cannot discharge CT";
    }
    case Finding::RoundedRtStalls:
        return "RT rounded to four digits, " + ohms(v.roundedRtOhm)
            + ", would not oscillate: the design's RT lies only " + ohms(v.rtOhm - v.stallOhm)
            + " above the stall resistance, " + ohms(v.stallOhm);
    case Finding::NearStall:
        return voice.rt(v) + " at its low tolerance lies only "
            + formatEngineering(v.marginPercent, Unit::Percent)
            + " above the stall resistance of the worst corner, " + voice.stall(v)
            + ": a part or chip just outside its spread can stop the oscillator";
    case Finding::WorstCaseAboveMaximumFrequency:
        return "at worst the frequency reaches " + formatEngineering(v.frequencyHz, Unit::Hertz)
            + ", above " + conciseText(v.limit, Unit::Hertz) + mostFor(v, voice);
    case Finding::AboveMaximumFrequency:
        return "the frequency " + formatEngineering(v.frequencyHz, Unit::Hertz) + " is above "
            + conciseText(v.limit, Unit::Hertz) + mostFor(v, voice);
    case Finding::FamilyCurrentOutsideRange:
        return voice.either("--discharge-current", "the range of discharge currents")
            + " leaves out the " + family(v) + "'s nominal "
            + conciseText(v.familyCurrentA, Unit::Ampere) + ": the "
            + voice.either("nominal figures take the range's middle", "figures take its middle")
            + ", " + conciseText(v.currentA, Unit::Ampere);
    case Finding::FrequencyWithoutPrefix: {
        // "65 Hz: for 65 kHz write 65k", as it was typed.
        const std::string number = shortestDecimal(v.frequencyHz);
        return voice.either(number + " Hz: for " + number + " kHz write " + number + "k",
            "At " + formatEngineering(v.frequencyHz, Unit::Hertz)
                + " the switching frequency is unusually low: "
                + conciseText(1e3 * v.frequencyHz, Unit::Hertz) + " may have been meant");
    }
    case Finding::TooCloseToStallToBuild:
        return marginText(v, voice)
            + ": too close to the stall to build, as its figures need more than "
            + std::to_string(kMaxBuildableDigits)
            + " significant digits, which no part can be bought or trimmed to";
    case Finding::RtOutsideRecommendedRange:
        return voice.rt(v) + recommendedText(v.rtOhm, v.limit, Unit::Ohm);
    case Finding::CtOutsideRecommendedRange:
        return voice.ct(v) + recommendedText(v.ctFarad, v.limit, Unit::Farad);
    case Finding::PartsOn3844:
        return "a " + familyOrPartName(v.part, Family::UC3844) + " makes "
            + conciseText(v.frequencyHz, Unit::Hertz) + " at "
            + conciseText(v.dutyPercent, Unit::Percent) + " with RT " + ohms(v.rtOhm) + " and CT "
            + formatEngineering(v.ctFarad, Unit::Farad);
    case Finding::WorstCaseAboveMaximumDuty:
        return "at worst the duty cycle reaches "
            + formatEngineering(v.dutyPercent, Unit::Percent,
                digitsBelow(v.dutyPercent, familyTraits(v.family).maxDutyPercent, Unit::Percent,
                    kMinFigureDigits))
            + ", above the " + voice.either("", "Dmax of ") + conciseText(v.limit, Unit::Percent)
            + " asked for";
    case Finding::OscillatorDelays:
        return "the oscillator runs at " + formatEngineering(v.frequencyHz, Unit::Hertz)
            + ", above " + conciseText(v.limit, Unit::Hertz)
            + ": the model leaves out the comparator's and the discharge's delays, which lower "
              "the frequency by several percent there"
            + voice.either("; measure the board and calibrate with --measured-freq",
                ". Measure the board and calibrate");
    case Finding::SpreadAt25CelsiusOnly:
        return voice.either("--temperature: the datasheets give the chip's spread at "
                + shortestDecimal(v.limit)
                + " °C only; the worst case takes that spread at every temperature asked for",
            "The datasheets give the chip's spread at " + shortestDecimal(v.limit)
                + " °C only: the worst case takes it at every temperature");
    case Finding::WindowPartsRunDifferently:
        return windowParts(v, voice) + " give " + formatEngineering(v.frequencyHz, Unit::Hertz)
            + " at " + formatEngineering(v.dutyPercent, Unit::Percent) + " on a typical "
            + (v.part == PartLine::UC384x ? std::string("chip") : family(v)) + " ("
            + conciseText(v.currentA, Unit::Ampere) + ")";
    case Finding::WindowPartsStall: {
        std::string corner = "RT " + ohms(v.rtOhm);
        if (!std::isnan(v.tolerancePercent) && v.stalledRtOhm != v.rtOhm)
            corner += " less " + conciseText(v.tolerancePercent, Unit::Percent) + ", "
                + ohms(v.stalledRtOhm) + ",";
        return windowParts(v, voice) + " stall on a chip within its datasheet's limits: " + corner
            + " with " + conciseText(v.currentA, Unit::Ampere)
            + " discharge current and a threshold swing of " + voltsText(v.swingV)
            + " is at or below that chip's stall resistance " + ohms(v.stallOhm);
    }
    }
    return {};
}

} // namespace

std::string commandSentence(const Verdict &verdict)
{
    const Voice voice;
    return voice.finished(words(verdict, voice));
}

std::string sheetLine(const Verdict &verdict, const SheetNames &names)
{
    const Voice voice(names);
    return voice.finished(words(verdict, voice));
}

} // namespace tamberlo::words
