// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/verdicts.h"

#include "cli/options.h"
#include "cli/plaintext.h"
#include "core/quantity.h"
#include "core/timing.h"

#include <cmath>
#include <optional>
#include <string>

namespace tamberlo::cli {

namespace {

// Gives percentages such as a tolerance, a limit or a duty cycle through conciseText; margins and
// worst-case duty figures call formatEngineering directly instead, some with a digit count of
// their own.
std::string percentText(double percent)
{
    return conciseText(percent, Unit::Percent);
}

std::string ohms(double value)
{
    return formatEngineering(value, Unit::Ohm);
}

// "3.8 V": the voltage across RT at which the sink's current just balances RT's.
std::string stallVolts()
{
    return voltsText(kRtVoltageHigh);
}

// Only these two findings count as a mistake in the request's values. The default takes whatever
// else failureOf is handed, so a new finding exits with kExitNoOscillation unless it gets a case
// here.
int exitCode(Finding finding)
{
    switch (finding) {
    case Finding::NoDischargeTime:
    case Finding::CtOutOfRange:
        return kExitUsage;
    default:
        return kExitNoOscillation;
    }
}

// The text quotes the voltage and the current so that a reader can redo the division: 3.8 V over
// 8.3 mA is 457.8 Ω. Equality stalls too, since RT then supplies all that the sink draws.
std::string stallText(const Verdict &v)
{
    return std::string("no oscillation: RT ") + ohms(v.rtOhm) + " is at or below "
        + ohms(v.stallOhm) + " (" + stallVolts() + " over the "
        + conciseText(v.currentA, Unit::Ampere) + " discharge current), so the "
        + familyName(v.family) + " cannot discharge CT";
}

// "RT" or "E96 RT", "CT" or "E12 CT": the part a verdict speaks of.
std::string partName(const char *part, const std::optional<ESeries> &series)
{
    return series ? std::string(seriesName(*series)) + " " + part : std::string(part);
}

// "RT 457.8682 Ω lies only 0.008049 % above the stall resistance 457.8313 Ω": RT with the
// digits the table prints it with, the resistance to the place of its last digit.
std::string marginText(const Verdict &v)
{
    // stallDigits gets both resistances and RT's digit count, so that the small gap stays visible:
    // to three digits 457.8682 and 457.8313 would both read 458.
    return partName("RT", v.series) + " " + formatEngineering(v.rtOhm, Unit::Ohm, v.digits.rt)
        + " lies only " + formatEngineering(v.marginPercent, Unit::Percent)
        + " above the stall resistance "
        + formatEngineering(v.stallOhm, Unit::Ohm, stallDigits(v.rtOhm, v.digits.rt, v.stallOhm));
}

std::string nearStallText(const Verdict &v)
{
    // RT is printed before its tolerance is taken off, but the margin is counted after, so the two
    // resistances shown need not differ by that margin.
    return partName("RT", v.series) + " " + formatEngineering(v.rtOhm, Unit::Ohm, v.digits.rt)
        + " at its low tolerance lies only " + formatEngineering(v.marginPercent, Unit::Percent)
        + " above the stall resistance of the worst corner, "
        + formatEngineering(v.stallOhm, Unit::Ohm, stallDigits(v.rtOhm, v.digits.rt, v.stallOhm))
        + ": a part or chip just outside its spread can stop the oscillator";
}

std::string buildText(const Verdict &v)
{
    return marginText(v) + ": too close to the stall to build, as its figures need more than "
        + std::to_string(kMaxBuildableDigits)
        + " significant digits, which no part can be bought or trimmed to";
}

// "RT 722.9 Ω lies below the recommended 5 kΩ: below it ...".
// The part with the digits the table prints it with.
std::string recommendedText(
    const std::string &part, double value, int digits, double bound, Unit unit)
{
    // One word serves both halves of the sentence and both ends of the range. A value equal to the
    // bound would read "above", so the verdict must hold a value strictly outside it.
    const std::string side = value < bound ? "below" : "above";
    return part + " " + formatEngineering(value, unit, digits) + " lies " + side
        + " the recommended " + conciseText(bound, unit) + ": " + side
        + " it the frequency drifts with temperature, part tolerances and process";
}

std::string partsOn3844Text(const Verdict &v)
{
    // Names the 3844 outright instead of v.family, because the sentence is about what that family
    // does with these parts.
    return std::string("a ") + familyName(Family::UC3844) + " makes "
        + conciseText(v.frequencyHz, Unit::Hertz) + " at " + percentText(v.dutyPercent)
        + " with RT " + ohms(v.rtOhm) + " and CT " + formatEngineering(v.ctFarad, Unit::Farad);
}

// "65 Hz: for 65 kHz write 65k".
std::string prefixText(const Verdict &v)
{
    // The same digits stand before "Hz", "kHz" and "k", so they must carry no prefix of their own.
    const std::string number = shortestDecimal(v.frequencyHz);
    return number + " Hz: for " + number + " kHz write " + number + "k";
}

} // namespace

// Each case reads only the fields its finding needs. v.limit has no fixed unit: it is ohms,
// farads, hertz, percent or °C depending on the finding, so a case must format it with the unit
// that finding stores.
std::string verdictText(const Verdict &v)
{
    const std::string family = familyName(v.family);
    switch (v.finding) {
    case Finding::NoDischargeTime:
        return "--duty: " + shortestDecimal(v.dutyPercent)
            + " % leaves too little time to discharge CT: RT would be above "
            + conciseText(v.limit, Unit::Ohm) + " (its range is "
            + rangeText(option("rt"), v.family) + ")";
    case Finding::Stalls:
        return stallText(v);
    case Finding::CtOutOfRange:
        // CT is a result here, so the message names the two options it follows from.
        return "--freq and --duty: the design needs CT " + formatEngineering(v.ctFarad, Unit::Farad)
            + ", outside " + rangeText(option("ct"), v.family);
    case Finding::NoStandardPair:
        // The series is dereferenced unchecked: a verdict with this finding must carry one,
        // whereas partName accepts none.
        return std::string("no pair of ") + seriesName(*v.series)
            + " parts oscillates with a duty cycle of at most "
            + formatEngineering(v.dutyPercent, Unit::Percent) + " and at most "
            + conciseText(v.limit, Unit::Hertz);
    case Finding::CornerStalls: {
        std::string corner = "RT " + ohms(v.rtOhm);
        // NaN means there is no RT tolerance to quote. With 1 % the phrase becomes "RT 470 Ω less
        // 1 %, 465.3 Ω,", its last comma closing the insertion; with NaN it stays "RT 470 Ω".
        if (!std::isnan(v.tolerancePercent))
            corner
                += " less " + percentText(v.tolerancePercent) + ", " + ohms(v.stalledRtOhm) + ",";
        return "stalls at a corner of the worst case, so no worst-case figures: " + corner
            + " with " + conciseText(v.currentA, Unit::Ampere)
            + " discharge current and a threshold swing of " + voltsText(v.swingV)
            + " is at or below that chip's stall resistance " + ohms(v.stallOhm) + ", where the "
            + family + " cannot discharge CT";
    }
    case Finding::RoundedRtStalls:
        // Rounding down can cross the stall: with a stall resistance of 457.8313 Ω, an RT of
        // 457.84 Ω oscillates, but its rounded 457.8 Ω does not. The gap quoted is that of the
        // unrounded RT.
        return "RT rounded to four digits, " + ohms(v.roundedRtOhm)
            + ", would not oscillate: the design's RT lies only " + ohms(v.rtOhm - v.stallOhm)
            + " above the stall resistance, " + ohms(v.stallOhm);
    case Finding::NearStall:
        return nearStallText(v);
    case Finding::WorstCaseAboveMaximumFrequency:
        return "at worst the frequency reaches " + formatEngineering(v.frequencyHz, Unit::Hertz)
            + ", above " + conciseText(v.limit, Unit::Hertz) + ", the most for " + family;
    case Finding::AboveMaximumFrequency:
        return "the frequency " + formatEngineering(v.frequencyHz, Unit::Hertz) + " is above "
            + conciseText(v.limit, Unit::Hertz) + ", the most for " + family;
    case Finding::FamilyCurrentOutsideRange:
        // Two currents are in play: familyCurrentA is the family's nominal, currentA the middle of
        // the range given. For 9 to 10 mA the latter is 9.5 mA.
        return "--discharge-current leaves out the " + family + "'s nominal "
            + conciseText(v.familyCurrentA, Unit::Ampere)
            + ": the nominal figures take the range's middle, "
            + conciseText(v.currentA, Unit::Ampere);
    case Finding::FrequencyWithoutPrefix:
        return prefixText(v);
    case Finding::TooCloseToStallToBuild:
        return buildText(v);
    case Finding::RtOutsideRecommendedRange:
        return recommendedText(partName("RT", v.series), v.rtOhm, v.digits.rt, v.limit, Unit::Ohm);
    case Finding::CtOutsideRecommendedRange:
        return recommendedText(
            partName("CT", v.series), v.ctFarad, v.digits.ct, v.limit, Unit::Farad);
    case Finding::PartsOn3844:
        return partsOn3844Text(v);
    case Finding::WorstCaseAboveMaximumDuty:
        // The digit count depends on the family's maximum duty cycle, not on the limit asked for,
        // so that a figure just under that maximum is not rounded up to it: 99.97 % to three
        // digits would read 100 %.
        return "at worst the duty cycle reaches "
            + formatEngineering(v.dutyPercent, Unit::Percent,
                digitsBelow(v.dutyPercent, familyTraits(v.family).maxDutyPercent, Unit::Percent,
                    kMinFigureDigits))
            + ", above the " + percentText(v.limit) + " asked for";
    case Finding::OscillatorDelays:
        // The frequency quoted is still the model's own, with no correction for the delays; the
        // text only says which way the real one differs.
        return "the oscillator runs at " + formatEngineering(v.frequencyHz, Unit::Hertz)
            + ", above " + conciseText(v.limit, Unit::Hertz)
            + ": the model leaves out the comparator's and the discharge's delays, which lower "
              "the frequency by several percent there; measure the board and calibrate with "
              "--measured-freq";
    case Finding::SpreadAt25CelsiusOnly:
        return "--temperature: the datasheets give the chip's spread at " + shortestDecimal(v.limit)
            + " °C only; the worst case takes that spread at every temperature asked for";
    }
    // Every case above returns, so only a finding without a case gets here, and its text is empty.
    return {};
}

Failure failureOf(const Verdict &failure)
{
    return { exitCode(failure.finding), verdictText(failure) };
}

} // namespace tamberlo::cli
