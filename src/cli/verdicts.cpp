// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/verdicts.h"

#include "cli/options.h"
#include "cli/text.h"
#include "core/quantity.h"
#include "core/timing.h"

#include <cmath>

namespace tamberlo::cli {

namespace {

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

std::string stallText(const Verdict &v)
{
    return std::string("no oscillation: RT ") + ohms(v.rtOhm) + " is at or below "
        + ohms(v.stallOhm) + " (" + stallVolts() + " over the "
        + conciseText(v.currentA, Unit::Ampere) + " discharge current), so the "
        + familyName(v.family) + " cannot discharge CT";
}

std::string nearStallText(const Verdict &v)
{
    const std::string what
        = v.series ? std::string(seriesName(*v.series)) + " RT" : std::string("RT");
    std::string line = what + " " + ohms(v.rtOhm) + " lies only "
        + formatEngineering(v.marginPercent, Unit::Percent) + " above the stall resistance "
        + ohms(v.stallOhm) + ": ";
    if (!std::isnan(v.requiredMarginPercent))
        return line + "its tolerance and the discharge current's spread need more than "
            + formatEngineering(v.requiredMarginPercent, Unit::Percent);
    return line
        + "a resistor's tolerance or a chip's lower discharge current can stop the oscillator";
}

} // namespace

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
        return "--freq and --duty: the design needs CT " + formatEngineering(v.ctFarad, Unit::Farad)
            + ", outside " + rangeText(option("ct"), v.family);
    case Finding::NoStandardPair:
        return std::string("no pair of ") + seriesName(*v.series)
            + " parts oscillates with a duty cycle of at most "
            + formatEngineering(v.dutyPercent, Unit::Percent) + " and at most "
            + conciseText(v.limit, Unit::Hertz);
    case Finding::CornerStalls: {
        std::string corner = "RT " + ohms(v.rtOhm);
        if (!std::isnan(v.tolerancePercent))
            corner
                += " less " + percentText(v.tolerancePercent) + ", " + ohms(v.stalledRtOhm) + ",";
        return "no oscillation at a corner of the tolerances: " + corner + " with "
            + conciseText(v.currentA, Unit::Ampere) + " discharge current is at or below "
            + ohms(v.stallOhm) + " (" + stallVolts() + " over the current), so the " + family
            + " cannot discharge CT";
    }
    case Finding::RoundedRtStalls:
        return "RT as printed, " + ohms(v.rtOhm)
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
    }
    return {};
}

Failure failureOf(const Verdict &failure)
{
    return { exitCode(failure.finding), verdictText(failure) };
}

} // namespace tamberlo::cli
