// SPDX-License-Identifier: GPL-3.0-or-later
#include "compute.h"

#include "calc.h"
#include "output.h"
#include "quantity.h"
#include "timing.h"

#include <cmath>

namespace tamberlo::cli {

namespace {

// How closely the inverse must return a forward design for the design to count as one that
// oscillates: half a unit in the last of the four digits printed. Where RT lies so close to
// the stall resistance that a double keeps hardly a digit of the difference, the parts cannot
// be told from parts that stall.
constexpr double kRoundTripTolerance = 5e-5;

bool returnsDesign(const Request &request, const TimingParts &parts)
{
    const OperatingPoint back = operatingPoint(parts.rtOhm, parts.ctFarad, request.family);
    return std::abs(back.frequencyHz - request.frequencyHz)
        <= kRoundTripTolerance * request.frequencyHz
        && std::abs(back.dutyPercent - request.dutyPercent)
        <= kRoundTripTolerance * request.dutyPercent;
}

std::variant<Result, Failure> forward(const Request &request)
{
    const TimingParts parts
        = computeTiming(request.frequencyHz, request.dutyPercent, request.family);
    // Close below the maximum duty cycle almost no time is left to discharge CT, and RT grows
    // without bound.
    if (!(parts.rtOhm <= kMaxRtOhm))
        return Failure { kExitUsage,
            "--duty: " + shortestDecimal(request.dutyPercent)
                + " % leaves too little time to discharge CT: RT would be above "
                + conciseText(kMaxRtOhm, Unit::Ohm) + " (its range is " + rtRangeText() + ")" };
    if (!(parts.rtOhm > stallResistanceOhm(request.family)) || !returnsDesign(request, parts))
        return Failure { kExitNoOscillation, stallMessage(parts.rtOhm, request.family) };
    if (!(parts.ctFarad >= kMinCtFarad && parts.ctFarad <= kMaxCtFarad))
        return Failure { kExitUsage,
            "--freq and --duty: the design needs CT "
                + formatEngineering(parts.ctFarad, Unit::Farad) + ", outside " + ctRangeText() };

    Result result;
    const double stall = stallResistanceOhm(request.family);
    const std::string printedRt = formatEngineering(parts.rtOhm, Unit::Ohm);
    if (!(parseQuantity(printedRt, Unit::Ohm).value_or(0.0) > stall))
        result.warnings.push_back("RT as printed, " + printedRt
            + ", would not oscillate: the design's RT lies only "
            + formatEngineering(parts.rtOhm - stall, Unit::Ohm) + " above the stall resistance, "
            + formatEngineering(stall, Unit::Ohm));
    result.family = request.family;
    result.frequencyHz = request.frequencyHz;
    result.dutyPercent = request.dutyPercent;
    result.rtOhm = parts.rtOhm;
    result.ctFarad = parts.ctFarad;
    if (request.series)
        result.standard = chooseStandardParts(result.rtOhm, result.ctFarad, result.frequencyHz,
            result.dutyPercent, result.family, *request.series);
    return result;
}

std::variant<Result, Failure> inverse(const Request &request)
{
    const OperatingPoint op = operatingPoint(request.rtOhm, request.ctFarad, request.family);
    if (!std::isfinite(op.frequencyHz) || !std::isfinite(op.dutyPercent))
        return Failure { kExitNoOscillation, stallMessage(request.rtOhm, request.family) };

    Result result;
    result.family = request.family;
    result.frequencyHz = op.frequencyHz;
    result.dutyPercent = op.dutyPercent;
    result.rtOhm = request.rtOhm;
    result.ctFarad = request.ctFarad;
    const FamilySpec &limits = familySpec(request.family);
    if (op.frequencyHz > limits.maxFrequencyHz)
        result.warnings.push_back("the frequency " + formatEngineering(op.frequencyHz, Unit::Hertz)
            + " is above " + conciseText(limits.maxFrequencyHz, Unit::Hertz) + ", the most for "
            + limits.name);
    return result;
}

} // namespace

std::string stallMessage(double rtOhm, Family family)
{
    const FamilySpec &spec = familySpec(family);
    return "no oscillation: RT " + formatEngineering(rtOhm, Unit::Ohm) + " is at or below "
        + formatEngineering(stallResistanceOhm(family), Unit::Ohm) + " (3.8 V over the "
        + conciseText(spec.dischargeCurrentA, Unit::Ampere) + " discharge current), so the "
        + spec.name + " cannot discharge CT";
}

std::variant<Result, Failure> compute(const Request &request)
{
    std::variant<Result, Failure> outcome
        = request.mode == Mode::Inverse ? inverse(request) : forward(request);
    if (Result *result = std::get_if<Result>(&outcome))
        result->oscillatorHz = oscillatorFrequencyHz(result->frequencyHz, result->family);
    return outcome;
}

} // namespace tamberlo::cli
