// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/design.h"

#include "core/quantity.h"
#include "core/timing.h"

#include <cmath>

namespace tamberlo {

namespace {

// How closely the inverse must return a forward design for the design to count as one that
// oscillates: half a unit in the last of four significant digits. Where RT lies so close to
// the stall resistance that a double keeps hardly a digit of the difference, the parts cannot
// be told from parts that stall.
constexpr double kRoundTripTolerance = 5e-5;

bool returnsDesign(const DesignRequest &request, const TimingParts &parts, double currentA)
{
    const OperatingPoint back
        = operatingPoint(parts.rtOhm, parts.ctFarad, request.family, currentA);
    return std::abs(back.frequencyHz - request.frequencyHz)
        <= kRoundTripTolerance * request.frequencyHz
        && std::abs(back.dutyPercent - request.dutyPercent)
        <= kRoundTripTolerance * request.dutyPercent;
}

Verdict stalls(double rtOhm, double currentA)
{
    Verdict v(Finding::Stalls);
    v.rtOhm = rtOhm;
    v.currentA = currentA;
    v.stallOhm = stallResistanceOhm(currentA);
    return v;
}

// RT rounded to four significant digits, as a front end shows it.
double roundedToFourDigits(double rtOhm)
{
    return parseQuantity(formatEngineering(rtOhm, Unit::Ohm), Unit::Ohm).value_or(0.0);
}

// A warning where RT lies closer to the stall resistance than the tolerances allow, or, with
// none given, closer than kStallMarginWithoutTolerancePercent.
void warnOfStall(const DesignRequest &request, Subject subject, std::optional<ESeries> series,
    double rtOhm, double marginPercent, std::vector<Verdict> &warnings)
{
    const bool tolerances = request.rtTolerancePercent || request.dischargeCurrentRange;
    const double nominalA = nominalCurrentA(request);
    const double lowestA
        = request.dischargeCurrentRange ? request.dischargeCurrentRange->lowA : nominalA;
    const double needed = tolerances ? requiredStallMarginPercent(
                              request.rtTolerancePercent.value_or(0.0) / 100.0, lowestA, nominalA)
                                     : kStallMarginWithoutTolerancePercent;
    if (marginPercent > needed)
        return;
    Verdict v(Finding::NearStall, subject);
    v.series = series;
    v.rtOhm = rtOhm;
    v.marginPercent = marginPercent;
    v.stallOhm = stallResistanceOhm(nominalA);
    if (tolerances)
        v.requiredMarginPercent = needed;
    warnings.push_back(v);
}

void forward(const DesignRequest &request, DesignResult &result)
{
    const double currentA = result.dischargeCurrentA;
    const TimingParts parts
        = computeTiming(request.frequencyHz, request.dutyPercent, request.family, currentA);
    // Close below the maximum duty cycle almost no time is left to discharge CT, and RT grows
    // without bound.
    if (!(parts.rtOhm <= kMaxRtOhm)) {
        Verdict v(Finding::NoDischargeTime);
        v.dutyPercent = request.dutyPercent;
        v.limit = kMaxRtOhm;
        result.failure = v;
        return;
    }
    if (!(parts.rtOhm > result.stallOhm) || !returnsDesign(request, parts, currentA)) {
        result.failure = stalls(parts.rtOhm, currentA);
        return;
    }
    if (!(parts.ctFarad >= kMinCtFarad && parts.ctFarad <= kMaxCtFarad)) {
        Verdict v(Finding::CtOutOfRange);
        v.ctFarad = parts.ctFarad;
        result.failure = v;
        return;
    }

    result.frequencyHz = request.frequencyHz;
    result.dutyPercent = request.dutyPercent;
    result.rtOhm = parts.rtOhm;
    result.ctFarad = parts.ctFarad;
    result.stallMarginPercent = stallMarginPercent(result.rtOhm, currentA);
    const double rounded = roundedToFourDigits(parts.rtOhm);
    if (!(rounded > result.stallOhm)) {
        Verdict v(Finding::RoundedRtStalls);
        v.rtOhm = parts.rtOhm;
        v.roundedRtOhm = rounded;
        v.stallOhm = result.stallOhm;
        result.warnings.push_back(v);
    } else {
        // Where the rounded RT stalls already, that warning says more.
        warnOfStall(request, Subject::Design, std::nullopt, result.rtOhm, result.stallMarginPercent,
            result.warnings);
    }

    if (!wantsStandardPairs(request))
        return;
    const std::vector<StandardPair> pairs
        = bestStandardPairs({ request.family, request.frequencyHz, request.dutyPercent, currentA },
            { *request.rtSeries, *request.ctSeries }, request.pairCount);
    if (pairs.empty()) {
        Verdict v(Finding::NoStandardPair, Subject::BestPair);
        v.series = request.rtSeries;
        v.dutyPercent = request.dutyPercent;
        v.limit = familyTraits(request.family).maxFrequencyHz;
        result.failure = v;
        return;
    }
    for (const StandardPair &pair : pairs)
        result.standard.push_back({ pair, stallMarginPercent(pair.rtOhm, currentA) });
    const RankedPair &best = result.standard.front();
    warnOfStall(request, Subject::BestPair, request.rtSeries, best.pair.rtOhm,
        best.stallMarginPercent, result.warnings);
}

void parts(const DesignRequest &request, DesignResult &result)
{
    const double currentA = result.dischargeCurrentA;
    const OperatingPoint op
        = operatingPoint(request.rtOhm, request.ctFarad, request.family, currentA);
    if (!std::isfinite(op.frequencyHz) || !std::isfinite(op.dutyPercent)) {
        result.failure = stalls(request.rtOhm, currentA);
        return;
    }
    result.frequencyHz = op.frequencyHz;
    result.dutyPercent = op.dutyPercent;
    result.rtOhm = request.rtOhm;
    result.ctFarad = request.ctFarad;
    result.stallMarginPercent = stallMarginPercent(result.rtOhm, currentA);
    warnOfStall(request, Subject::Design, std::nullopt, result.rtOhm, result.stallMarginPercent,
        result.warnings);
    const double maxFrequencyHz = familyTraits(request.family).maxFrequencyHz;
    if (op.frequencyHz > maxFrequencyHz) {
        Verdict v(Finding::AboveMaximumFrequency);
        v.frequencyHz = op.frequencyHz;
        v.limit = maxFrequencyHz;
        result.warnings.push_back(v);
    }
}

// The worst case of the parts that would be built, or the corner of the box that stalls.
void addWorstCase(const DesignRequest &request, DesignResult &result)
{
    if (!wantsWorstCase(request))
        return;
    const bool standard = !result.standard.empty();
    const double rtOhm = standard ? result.standard.front().pair.rtOhm : result.rtOhm;
    const double ctFarad = standard ? result.standard.front().pair.ctFarad : result.ctFarad;
    const double rtTolerance = request.rtTolerancePercent.value_or(0.0) / 100.0;
    const double ctTolerance = request.ctTolerancePercent.value_or(0.0) / 100.0;
    const double nominalA = result.dischargeCurrentA;
    const CurrentRange currents
        = request.dischargeCurrentRange.value_or(CurrentRange { nominalA, nominalA });
    const WorstCase worst = worstCase({ request.family, rtOhm, ctFarad, rtTolerance, ctTolerance,
        currents.lowA, currents.highA });
    if (!worst.oscillates) {
        Verdict v(Finding::CornerStalls);
        v.rtOhm = rtOhm;
        if (rtTolerance > 0.0)
            v.tolerancePercent = 100.0 * rtTolerance;
        v.stalledRtOhm = worst.stalledRtOhm;
        v.currentA = worst.stalledCurrentA;
        v.stallOhm = stallResistanceOhm(worst.stalledCurrentA);
        result.failure = v;
        return;
    }
    const double maxFrequencyHz = familyTraits(request.family).maxFrequencyHz;
    if (worst.frequencyHzMax > maxFrequencyHz) {
        Verdict v(Finding::WorstCaseAboveMaximumFrequency);
        v.frequencyHz = worst.frequencyHzMax;
        v.limit = maxFrequencyHz;
        result.warnings.push_back(v);
    }
    result.worstCase = BuiltWorstCase { rtOhm, ctFarad, worst };
}

} // namespace

bool isFailure(Finding finding) noexcept
{
    switch (finding) {
    case Finding::NoDischargeTime:
    case Finding::Stalls:
    case Finding::CtOutOfRange:
    case Finding::NoStandardPair:
    case Finding::CornerStalls:
        return true;
    case Finding::RoundedRtStalls:
    case Finding::NearStall:
    case Finding::WorstCaseAboveMaximumFrequency:
    case Finding::AboveMaximumFrequency:
        return false;
    }
    return false;
}

double nominalCurrentA(const DesignRequest &request) noexcept
{
    return request.dischargeCurrentA.value_or(familyTraits(request.family).dischargeCurrentA);
}

bool wantsWorstCase(const DesignRequest &request) noexcept
{
    return request.rtTolerancePercent || request.ctTolerancePercent
        || request.dischargeCurrentRange;
}

bool wantsStandardPairs(const DesignRequest &request) noexcept
{
    return request.mode == DesignMode::Forward && request.rtSeries && request.ctSeries;
}

DesignResult evaluateDesign(const DesignRequest &request)
{
    DesignResult result;
    result.family = request.family;
    result.dischargeCurrentA = nominalCurrentA(request);
    result.stallOhm = stallResistanceOhm(result.dischargeCurrentA);
    if (request.mode == DesignMode::Forward)
        forward(request, result);
    else
        parts(request, result);
    if (!result.failure) {
        result.oscillatorHz = oscillatorFrequencyHz(result.frequencyHz, result.family);
        addWorstCase(request, result);
    }
    for (Verdict &warning : result.warnings)
        warning.family = request.family;
    if (result.failure)
        result.failure->family = request.family;
    return result;
}

} // namespace tamberlo
