// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/compute.h"

#include "cli/calc.h"
#include "cli/output.h"
#include "core/quantity.h"
#include "core/timing.h"

#include <cmath>

namespace tamberlo::cli {

namespace {

// Stands between the command line's request and the timing engine, and puts the engine's verdicts
// into sentences. compute() translates the request with designRequest(), evaluates it, and turns a
// failure into an exit status and a line from verdictText(). Otherwise the result passes through
// unchanged, its warnings still verdicts that a caller words with the same function. Nothing is
// kept between calls.
std::string percentText(double percent)
{
    return conciseText(percent, Unit::Percent);
}

std::string ohms(double value)
{
    return formatEngineering(value, Unit::Ohm);
}

// The two findings listed blame the requested values and exit as usage mistakes. Any other
// finding, including one added later, falls to the default and exits with kExitNoOscillation.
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

// Equality counts as a stall, hence "at or below". The 3.8 V is fixed text while stallOhm comes
// from the verdict, so the two must agree: at 8.3 mA, 3.8 V gives about 458 ohms.
std::string stallText(const Verdict &v)
{
    return std::string("no oscillation: RT ") + ohms(v.rtOhm) + " is at or below "
        + ohms(v.stallOhm) + " (3.8 V over the " + conciseText(v.currentA, Unit::Ampere)
        + " discharge current), so the " + familyName(v.family) + " cannot discharge CT";
}

} // namespace

DesignRequest designRequest(const Request &request)
{
    DesignRequest design;
    // Any mode but Inverse becomes a forward design, so a mode that computes nothing has to be
    // handled before this call.
    design.mode = request.mode == Mode::Inverse ? DesignMode::Parts : DesignMode::Forward;
    design.family = request.family;
    design.frequencyHz = request.frequencyHz;
    design.dutyPercent = request.dutyPercent;
    design.rtOhm = request.rtOhm;
    design.ctFarad = request.ctFarad;
    design.dischargeCurrentA = request.dischargeCurrentA;
    design.dischargeCurrentRange = request.dischargeCurrentRange;
    // The engine takes a series for RT and one for CT; this request has a single series, which
    // serves both.
    design.rtSeries = request.series;
    design.ctSeries = request.series;
    design.pairCount = request.top;
    design.rtTolerancePercent = request.rtTolerancePercent;
    design.ctTolerancePercent = request.ctTolerancePercent;
    return design;
}

std::string verdictText(const Verdict &v)
{
    const std::string family = familyName(v.family);
    // Without a default label, a compiler can warn of a finding that has no sentence here. Such a
    // finding would leave the switch and return an empty line.
    switch (v.finding) {
    case Finding::NoDischargeTime:
        return "--duty: " + shortestDecimal(v.dutyPercent)
            + " % leaves too little time to discharge CT: RT would be above "
            + conciseText(v.limit, Unit::Ohm) + " (its range is " + rtRangeText() + ")";
    case Finding::Stalls:
        return stallText(v);
    case Finding::CtOutOfRange:
        return "--freq and --duty: the design needs CT " + formatEngineering(v.ctFarad, Unit::Farad)
            + ", outside " + ctRangeText();
    // The series is read without a check, so a verdict with this finding must carry one.
    case Finding::NoStandardPair:
        return std::string("no pair of ") + seriesName(*v.series)
            + " parts oscillates with a duty cycle of at most "
            + formatEngineering(v.dutyPercent, Unit::Percent) + " and at most "
            + conciseText(v.limit, Unit::Hertz);
    case Finding::CornerStalls: {
        std::string corner = "RT " + ohms(v.rtOhm);
        // NaN means there is no RT tolerance to name, and the sentence gives RT alone. Otherwise
        // it also shows the lowered value that stalls: 460 ohms less 1 % is 455.4 ohms.
        if (!std::isnan(v.tolerancePercent))
            corner
                += " less " + percentText(v.tolerancePercent) + ", " + ohms(v.stalledRtOhm) + ",";
        return "no oscillation at a corner of the tolerances: " + corner + " with "
            + conciseText(v.currentA, Unit::Ampere) + " discharge current is at or below "
            + ohms(v.stallOhm) + " (3.8 V over the current), so the " + family
            + " cannot discharge CT";
    }
    case Finding::RoundedRtStalls:
        return "RT as printed, " + ohms(v.rtOhm)
            + ", would not oscillate: the design's RT lies only " + ohms(v.rtOhm - v.stallOhm)
            + " above the stall resistance, " + ohms(v.stallOhm);
    case Finding::NearStall: {
        // A series in the verdict marks RT as a standard part, so the line names the series in
        // front of it.
        const std::string what
            = v.series ? std::string(seriesName(*v.series)) + " RT" : std::string("RT");
        std::string line = what + " " + ohms(v.rtOhm) + " lies only "
            + formatEngineering(v.marginPercent, Unit::Percent) + " above the stall resistance "
            + ohms(v.stallOhm) + ": ";
        // A known required margin is quoted as the reason; NaN means there is none to quote, and
        // the general reason stands instead.
        if (!std::isnan(v.requiredMarginPercent))
            line += "its tolerance and the discharge current's spread need more than "
                + formatEngineering(v.requiredMarginPercent, Unit::Percent);
        else
            line += "a resistor's tolerance or a chip's lower discharge current can stop the "
                    "oscillator";
        return line;
    }
    case Finding::WorstCaseAboveMaximumFrequency:
        return "at worst the frequency reaches " + formatEngineering(v.frequencyHz, Unit::Hertz)
            + ", above " + conciseText(v.limit, Unit::Hertz) + ", the most for " + family;
    case Finding::AboveMaximumFrequency:
        return "the frequency " + formatEngineering(v.frequencyHz, Unit::Hertz) + " is above "
            + conciseText(v.limit, Unit::Hertz) + ", the most for " + family;
    }
    return {};
}

std::variant<Result, Failure> compute(const Request &request)
{
    Result result = evaluateDesign(designRequest(request));
    if (result.failure)
        return Failure { exitCode(result.failure->finding), verdictText(*result.failure) };
    return result;
}

} // namespace tamberlo::cli
