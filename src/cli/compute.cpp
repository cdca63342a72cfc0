// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/compute.h"

#include "cli/calc.h"
#include "cli/output.h"
#include "core/quantity.h"
#include "core/timing.h"

#include <cmath>

namespace tamberlo::cli {

namespace {

// How closely the inverse must return a forward design for the design to count as one that
// oscillates: half a unit in the last of the four digits printed. Where RT lies so close to
// the stall resistance that a double keeps hardly a digit of the difference, the parts cannot
// be told from parts that stall.
constexpr double kRoundTripTolerance = 5e-5;

// Closer than this to the stall resistance, RT is at the mercy of any real part's spread.
constexpr double kStallMarginWithoutTolerancePercent = 1.0;

bool returnsDesign(const Request &request, const TimingParts &parts)
{
    const OperatingPoint back
        = operatingPoint(parts.rtOhm, parts.ctFarad, request.family, nominalCurrentA(request));
    return std::abs(back.frequencyHz - request.frequencyHz)
        <= kRoundTripTolerance * request.frequencyHz
        && std::abs(back.dutyPercent - request.dutyPercent)
        <= kRoundTripTolerance * request.dutyPercent;
}

std::string percentText(double percent)
{
    return conciseText(percent, Unit::Percent);
}

// The worst case of the parts that would be built, or the corner of the box that stalls.
std::optional<Failure> addWorstCase(const Request &request, Result &result)
{
    if (!wantsWorstCase(request))
        return std::nullopt;
    const bool standard = !result.standard.empty();
    const double rtOhm = standard ? result.standard.front().pair.rtOhm : result.rtOhm;
    const double ctFarad = standard ? result.standard.front().pair.ctFarad : result.ctFarad;
    const double rtTolerance = request.rtTolerancePercent.value_or(0.0) / 100.0;
    const double ctTolerance = request.ctTolerancePercent.value_or(0.0) / 100.0;
    const double nominalA = nominalCurrentA(request);
    const CurrentRange currents
        = request.dischargeCurrentRange.value_or(CurrentRange { nominalA, nominalA });
    const WorstCase worst = worstCase({ request.family, rtOhm, ctFarad, rtTolerance, ctTolerance,
        currents.lowA, currents.highA });
    if (!worst.oscillates) {
        std::string corner = "RT " + formatEngineering(rtOhm, Unit::Ohm);
        if (rtTolerance > 0.0)
            corner += " less " + percentText(100.0 * rtTolerance) + ", "
                + formatEngineering(worst.stalledRtOhm, Unit::Ohm) + ",";
        return Failure { kExitNoOscillation,
            "no oscillation at a corner of the tolerances: " + corner + " with "
                + conciseText(worst.stalledCurrentA, Unit::Ampere)
                + " discharge current is at or below "
                + formatEngineering(stallResistanceOhm(worst.stalledCurrentA), Unit::Ohm)
                + " (3.8 V over the current), so the " + familyName(request.family)
                + " cannot discharge CT" };
    }
    const FamilyTraits &limits = familyTraits(request.family);
    if (worst.frequencyHzMax > limits.maxFrequencyHz)
        result.warnings.push_back("at worst the frequency reaches "
            + formatEngineering(worst.frequencyHzMax, Unit::Hertz) + ", above "
            + conciseText(limits.maxFrequencyHz, Unit::Hertz) + ", the most for " + limits.name);
    result.worstCase = WorstCaseResult { rtOhm, ctFarad, worst };
    return std::nullopt;
}

// A warning where RT lies closer to the stall resistance than the tolerances allow, or, with
// none given, closer than 1 %.
void warnOfStall(const Request &request, const std::string &what, double rtOhm, double margin,
    std::vector<std::string> &warnings)
{
    const bool tolerances = request.rtTolerancePercent || request.dischargeCurrentRange;
    const double nominalA = nominalCurrentA(request);
    const double lowestA
        = request.dischargeCurrentRange ? request.dischargeCurrentRange->lowA : nominalA;
    const double needed = tolerances ? requiredStallMarginPercent(
                              request.rtTolerancePercent.value_or(0.0) / 100.0, lowestA, nominalA)
                                     : kStallMarginWithoutTolerancePercent;
    if (margin > needed)
        return;
    std::string line = what + " " + formatEngineering(rtOhm, Unit::Ohm) + " lies only "
        + formatEngineering(margin, Unit::Percent) + " above the stall resistance "
        + formatEngineering(stallResistanceOhm(nominalA), Unit::Ohm) + ": ";
    if (tolerances)
        line += "its tolerance and the discharge current's spread need more than "
            + formatEngineering(needed, Unit::Percent);
    else
        line += "a resistor's tolerance or a chip's lower discharge current can stop the "
                "oscillator";
    warnings.push_back(line);
}

std::variant<Result, Failure> forward(const Request &request)
{
    const double currentA = nominalCurrentA(request);
    const TimingParts parts
        = computeTiming(request.frequencyHz, request.dutyPercent, request.family, currentA);
    // Close below the maximum duty cycle almost no time is left to discharge CT, and RT grows
    // without bound.
    if (!(parts.rtOhm <= kMaxRtOhm))
        return Failure { kExitUsage,
            "--duty: " + shortestDecimal(request.dutyPercent)
                + " % leaves too little time to discharge CT: RT would be above "
                + conciseText(kMaxRtOhm, Unit::Ohm) + " (its range is " + rtRangeText() + ")" };
    if (!(parts.rtOhm > stallResistanceOhm(currentA)) || !returnsDesign(request, parts))
        return Failure { kExitNoOscillation, stallMessage(parts.rtOhm, request.family, currentA) };
    if (!(parts.ctFarad >= kMinCtFarad && parts.ctFarad <= kMaxCtFarad))
        return Failure { kExitUsage,
            "--freq and --duty: the design needs CT "
                + formatEngineering(parts.ctFarad, Unit::Farad) + ", outside " + ctRangeText() };

    Result result;
    const double stall = stallResistanceOhm(currentA);
    const std::string printedRt = formatEngineering(parts.rtOhm, Unit::Ohm);
    const bool printedStalls = !(parseQuantity(printedRt, Unit::Ohm).value_or(0.0) > stall);
    if (printedStalls)
        result.warnings.push_back("RT as printed, " + printedRt
            + ", would not oscillate: the design's RT lies only "
            + formatEngineering(parts.rtOhm - stall, Unit::Ohm) + " above the stall resistance, "
            + formatEngineering(stall, Unit::Ohm));
    result.family = request.family;
    result.frequencyHz = request.frequencyHz;
    result.dutyPercent = request.dutyPercent;
    result.rtOhm = parts.rtOhm;
    result.ctFarad = parts.ctFarad;
    result.stallMarginPercent = stallMarginPercent(result.rtOhm, currentA);
    // Where RT as printed stalls already, that warning says more.
    if (!printedStalls)
        warnOfStall(request, "RT", result.rtOhm, result.stallMarginPercent, result.warnings);
    if (request.series) {
        const std::vector<StandardPair> pairs = bestStandardPairs(
            { request.family, request.frequencyHz, request.dutyPercent, currentA }, *request.series,
            request.top);
        if (pairs.empty())
            return Failure { kExitNoOscillation,
                std::string("no pair of ") + seriesName(*request.series)
                    + " parts oscillates with a duty cycle of at most "
                    + formatEngineering(request.dutyPercent, Unit::Percent) + " and at most "
                    + conciseText(familyTraits(request.family).maxFrequencyHz, Unit::Hertz) };
        for (const StandardPair &pair : pairs)
            result.standard.push_back({ pair, stallMarginPercent(pair.rtOhm, currentA) });
        const RankedPair &best = result.standard.front();
        warnOfStall(request, std::string(seriesName(*request.series)) + " RT", best.pair.rtOhm,
            best.stallMarginPercent, result.warnings);
    }
    return result;
}

std::variant<Result, Failure> inverse(const Request &request)
{
    const double currentA = nominalCurrentA(request);
    const OperatingPoint op
        = operatingPoint(request.rtOhm, request.ctFarad, request.family, currentA);
    if (!std::isfinite(op.frequencyHz) || !std::isfinite(op.dutyPercent))
        return Failure { kExitNoOscillation,
            stallMessage(request.rtOhm, request.family, currentA) };

    Result result;
    result.family = request.family;
    result.frequencyHz = op.frequencyHz;
    result.dutyPercent = op.dutyPercent;
    result.rtOhm = request.rtOhm;
    result.ctFarad = request.ctFarad;
    result.stallMarginPercent = stallMarginPercent(result.rtOhm, currentA);
    warnOfStall(request, "RT", result.rtOhm, result.stallMarginPercent, result.warnings);
    const FamilyTraits &limits = familyTraits(request.family);
    if (op.frequencyHz > limits.maxFrequencyHz)
        result.warnings.push_back("the frequency " + formatEngineering(op.frequencyHz, Unit::Hertz)
            + " is above " + conciseText(limits.maxFrequencyHz, Unit::Hertz) + ", the most for "
            + limits.name);
    return result;
}

} // namespace

std::string stallMessage(double rtOhm, Family family, double dischargeCurrentA)
{
    return "no oscillation: RT " + formatEngineering(rtOhm, Unit::Ohm) + " is at or below "
        + formatEngineering(stallResistanceOhm(dischargeCurrentA), Unit::Ohm) + " (3.8 V over the "
        + conciseText(dischargeCurrentA, Unit::Ampere) + " discharge current), so the "
        + familyName(family) + " cannot discharge CT";
}

std::variant<Result, Failure> compute(const Request &request)
{
    std::variant<Result, Failure> outcome
        = request.mode == Mode::Inverse ? inverse(request) : forward(request);
    Result *result = std::get_if<Result>(&outcome);
    if (!result)
        return outcome;
    result->oscillatorHz = oscillatorFrequencyHz(result->frequencyHz, result->family);
    if (auto failure = addWorstCase(request, *result))
        return *failure;
    return outcome;
}

} // namespace tamberlo::cli
