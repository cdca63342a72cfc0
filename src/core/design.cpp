// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/design.h"

#include "core/quantity.h"
#include "core/timing.h"

#include <algorithm>
#include <cmath>

namespace tamberlo {

namespace {

// How closely the inverse must return a forward design for the design to count as one that
// oscillates: half a unit in the last of four significant digits. Where RT lies so close to
// the stall resistance that a double keeps hardly a digit of the difference, the parts cannot
// be told from parts that stall.
constexpr double kRoundTripTolerance = 5e-5;

bool returnsDesign(const DesignRequest &request, const TimingParts &parts, const ChipModel &chip)
{
    const OperatingPoint back = operatingPoint(parts.rtOhm, parts.ctFarad, chip);
    return std::abs(back.frequencyHz - request.frequencyHz)
        <= kRoundTripTolerance * request.frequencyHz
        && std::abs(back.dutyPercent - request.dutyPercent)
        <= kRoundTripTolerance * request.dutyPercent;
}

Verdict stalls(double rtOhm, const ChipModel &chip)
{
    Verdict v(Finding::Stalls);
    v.rtOhm = rtOhm;
    v.currentA = chip.dischargeCurrentA;
    v.stallOhm = stallResistanceOhm(chip);
    v.stallVoltageV = rtVoltages(chip).atLower;
    return v;
}

// The box of the worst case around parts: the tolerances, the current's and swing's spread.
ToleranceBox boxOf(
    const DesignRequest &request, const ChipSpread &spread, double rtOhm, double ctFarad) noexcept
{
    return { request.family, rtOhm, ctFarad, request.rtTolerancePercent.value_or(0.0) / 100.0,
        request.ctTolerancePercent.value_or(0.0) / 100.0, spread.dischargeCurrentA.low,
        spread.dischargeCurrentA.high, spread.swingV.low, spread.swingV.high,
        partLineTraits(request.part).thresholds };
}

// RT rounded to four significant digits, as a front end shows it.
double roundedToFourDigits(double rtOhm)
{
    return parseQuantity(formatEngineering(rtOhm, Unit::Ohm), Unit::Ohm).value_or(0.0);
}

// A warning where RT at its low tolerance lies closer than kStallMarginWithoutTolerancePercent
// above the stall resistance of the worst corner. Where it lies at or below it, the worst
// case's CornerStalls says so.
void warnOfStall(const ToleranceBox &box, Subject subject, std::optional<ESeries> series,
    double marginPercent, const FigureDigits &digits, std::vector<Verdict> &warnings)
{
    if (!(marginPercent > 0.0) || marginPercent > kStallMarginWithoutTolerancePercent)
        return;
    Verdict v(Finding::NearStall, subject);
    v.series = series;
    v.rtOhm = box.rtOhm;
    v.digits = digits;
    v.marginPercent = marginPercent;
    v.stallOhm = stallResistanceOhm(stallCorner(box));
    warnings.push_back(v);
}

// Parts whose figures need more digits than any part can be bought or trimmed to: the warning
// that they are too close to the stall to build, which says more than a small margin does.
// Otherwise the warning of a small margin, where there is one.
void warnOfStallOrBuild(const ToleranceBox &box, const ChipModel &nominal, Subject subject,
    std::optional<ESeries> series, const FigureDigits &digits, std::vector<Verdict> &warnings)
{
    if (buildable(digits)) {
        warnOfStall(box, subject, series, cornerStallMarginPercent(box), digits, warnings);
        return;
    }
    const double stallOhm = stallResistanceOhm(nominal);
    Verdict v(Finding::TooCloseToStallToBuild, subject);
    v.series = series;
    v.rtOhm = box.rtOhm;
    v.digits = digits;
    v.marginPercent = 100.0 * (box.rtOhm - stallOhm) / stallOhm;
    v.stallOhm = stallOhm;
    warnings.push_back(v);
}

// Warnings where RT or CT lies outside its recommended range.
void warnOfRanges(Subject subject, double rtOhm, double ctFarad, const FigureDigits &digits,
    std::optional<ESeries> rtSeries, std::optional<ESeries> ctSeries,
    std::vector<Verdict> &warnings)
{
    if (const RangeSide side = recommendedRtSide(rtOhm); side != RangeSide::Inside) {
        Verdict v(Finding::RtOutsideRecommendedRange, subject);
        v.series = rtSeries;
        v.rtOhm = rtOhm;
        v.digits = digits;
        v.limit = side == RangeSide::Below ? kRecommendedMinRtOhm : kRecommendedMaxRtOhm;
        warnings.push_back(v);
    }
    if (const RangeSide side = recommendedCtSide(ctFarad); side != RangeSide::Inside) {
        Verdict v(Finding::CtOutsideRecommendedRange, subject);
        v.series = ctSeries;
        v.ctFarad = ctFarad;
        v.digits = digits;
        v.limit = side == RangeSide::Below ? kRecommendedMinCtFarad : kRecommendedMaxCtFarad;
        warnings.push_back(v);
    }
}

// What is said of the request before any part is worked out: the current the nominal figures
// take, and a frequency that looks like kilohertz without the "k".
void warnOfRequest(const DesignRequest &request, DesignResult &result)
{
    if (!request.dischargeCurrentA && rangeExcludesFamilyCurrent(request)) {
        Verdict v(Finding::FamilyCurrentOutsideRange);
        v.currentA = result.dischargeCurrentA;
        v.familyCurrentA = partLineTraits(request.part).dischargeCurrentA;
        result.warnings.push_back(v);
    }
    if (spreadAt25CelsiusOnly(request.part, result.temperature)) {
        Verdict v(Finding::SpreadAt25CelsiusOnly);
        v.limit = kDatasheetTemperatureC;
        result.warnings.push_back(v);
    }
    if (request.mode == DesignMode::Forward && request.frequencyHz < kPrefixHintBelowHz
        && request.frequencyHz * 1e3 <= lineMaxFrequencyHz(request.part, request.family)) {
        Verdict v(Finding::FrequencyWithoutPrefix);
        v.frequencyHz = request.frequencyHz;
        result.warnings.push_back(v);
    }
}

// The exact parts of a forward design, or why there are none.
void forward(const DesignRequest &request, DesignResult &result)
{
    const ChipModel &chip = result.chip;
    const TimingParts parts = computeTiming(request.frequencyHz, request.dutyPercent, chip);
    // Close below the maximum duty cycle almost no time is left to discharge CT, and RT grows
    // without bound.
    if (!(parts.rtOhm <= kMaxRtOhm)) {
        Verdict v(Finding::NoDischargeTime);
        v.dutyPercent = request.dutyPercent;
        v.limit = kMaxRtOhm;
        result.failure = v;
        return;
    }
    if (!(parts.rtOhm > result.stallOhm) || !returnsDesign(request, parts, chip)) {
        result.failure = stalls(parts.rtOhm, chip);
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
}

// What given parts do, or that they stall.
void parts(const DesignRequest &request, DesignResult &result)
{
    const OperatingPoint op = operatingPoint(request.rtOhm, request.ctFarad, result.chip);
    if (!std::isfinite(op.frequencyHz) || !std::isfinite(op.dutyPercent)) {
        result.failure = stalls(request.rtOhm, result.chip);
        return;
    }
    result.frequencyHz = op.frequencyHz;
    result.dutyPercent = op.dutyPercent;
    result.rtOhm = request.rtOhm;
    result.ctFarad = request.ctFarad;
}

// The warnings on the design's own parts (the exact ones, or the given ones): the stall, the
// digits, the family's maximum frequency, the recommended ranges, and for a 3842/43 design
// whose RT lies below the recommended range the 3844/45's parts.
void warnOfDesignParts(const DesignRequest &request, DesignResult &result)
{
    const double rounded = roundedToFourDigits(result.rtOhm);
    const bool roundedStalls = request.mode == DesignMode::Forward && !(rounded > result.stallOhm);
    if (roundedStalls) {
        Verdict v(Finding::RoundedRtStalls);
        v.rtOhm = result.rtOhm;
        v.roundedRtOhm = rounded;
        v.stallOhm = result.stallOhm;
        result.warnings.push_back(v);
    }
    // Where the rounded RT stalls already, that warning says more than a small margin would;
    // that the parts cannot be built says more still.
    if (!roundedStalls || !buildable(result.digits))
        warnOfStallOrBuild(boxOf(request, result.spread, result.rtOhm, result.ctFarad), result.chip,
            Subject::Design, std::nullopt, result.digits, result.warnings);
    if (result.oscillatorHz > kDelayFreeOscillatorHz) {
        Verdict v(Finding::OscillatorDelays);
        v.frequencyHz = result.oscillatorHz;
        v.limit = kDelayFreeOscillatorHz;
        result.warnings.push_back(v);
    }
    const double maxFrequencyHz = lineMaxFrequencyHz(request.part, request.family);
    if (request.mode == DesignMode::Parts && result.frequencyHz > maxFrequencyHz) {
        Verdict v(Finding::AboveMaximumFrequency);
        v.frequencyHz = result.frequencyHz;
        v.limit = maxFrequencyHz;
        result.warnings.push_back(v);
    }
    warnOfRanges(Subject::Design, result.rtOhm, result.ctFarad, result.digits, std::nullopt,
        std::nullopt, result.warnings);
    if (request.mode == DesignMode::Forward && request.family == Family::UC3842
        && result.rtOhm < kRecommendedMinRtOhm) {
        result.uc3844Parts = partsOnFamily(request, Family::UC3844);
        // Close to the stall the 3844/45's RT is the smaller one, at its larger current: no
        // help then.
        if (result.uc3844Parts && result.uc3844Parts->rtOhm > result.rtOhm) {
            Verdict v(Finding::PartsOn3844);
            v.frequencyHz = request.frequencyHz;
            v.dutyPercent = request.dutyPercent;
            v.rtOhm = result.uc3844Parts->rtOhm;
            v.ctFarad = result.uc3844Parts->ctFarad;
            result.warnings.push_back(v);
        }
    }
}

// The best standard pairs with the warnings on the best one, or that there is none.
void addStandardPairs(const DesignRequest &request, DesignResult &result)
{
    if (!wantsStandardPairs(request))
        return;
    const ToleranceBox corners = boxOf(request, result.spread, 0.0, 0.0);
    const std::vector<StandardPair> pairs
        = bestStandardPairs({ request.family, request.frequencyHz, request.dutyPercent, result.chip,
                                corners.rtTolerance, stallResistanceOhm(stallCorner(corners)),
                                lineMaxFrequencyHz(request.part, request.family) },
            { *request.rtSeries, *request.ctSeries }, request.pairCount);
    if (pairs.empty()) {
        Verdict v(Finding::NoStandardPair, Subject::BestPair);
        v.series = request.rtSeries;
        v.dutyPercent = request.dutyPercent;
        v.limit = lineMaxFrequencyHz(request.part, request.family);
        result.failure = v;
        return;
    }
    for (const StandardPair &pair : pairs)
        result.standard.push_back({ pair,
            cornerStallMarginPercent(boxOf(request, result.spread, pair.rtOhm, pair.ctFarad)),
            oscillatorTimes(pair.rtOhm, pair.ctFarad, result.chip),
            figureDigits(
                result.chip, pair.rtOhm, pair.ctFarad, pair.frequencyHz, pair.dutyPercent) });
    const RankedPair &best = result.standard.front();
    warnOfStallOrBuild(boxOf(request, result.spread, best.pair.rtOhm, best.pair.ctFarad),
        result.chip, Subject::BestPair, request.rtSeries, best.digits, result.warnings);
    warnOfRanges(Subject::BestPair, best.pair.rtOhm, best.pair.ctFarad, best.digits,
        request.rtSeries, request.ctSeries, result.warnings);
}

// The worst case of the parts that would be built, or the corner of the box that stalls.
void addWorstCase(const DesignRequest &request, DesignResult &result)
{
    if (!wantsWorstCase(request))
        return;
    const bool standard = !result.standard.empty();
    const double rtOhm = standard ? result.standard.front().pair.rtOhm : result.rtOhm;
    const double ctFarad = standard ? result.standard.front().pair.ctFarad : result.ctFarad;
    const ToleranceBox box = boxOf(request, result.spread, rtOhm, ctFarad);
    const WorstCase worst = worstCase(box);
    if (!worst.oscillates) {
        Verdict v(Finding::CornerStalls, standard ? Subject::BestPair : Subject::Design);
        v.rtOhm = rtOhm;
        if (box.rtTolerance > 0.0)
            v.tolerancePercent = 100.0 * box.rtTolerance;
        v.stalledRtOhm = worst.stalledRtOhm;
        v.currentA = worst.stalledCurrentA;
        v.swingV = worst.stalledSwingV;
        v.stallOhm = stallResistanceOhm(stallCorner(box));
        result.warnings.push_back(v);
        return;
    }
    const double maxFrequencyHz = lineMaxFrequencyHz(request.part, request.family);
    if (worst.frequencyHzMax > maxFrequencyHz) {
        Verdict v(Finding::WorstCaseAboveMaximumFrequency);
        v.frequencyHz = worst.frequencyHzMax;
        v.limit = maxFrequencyHz;
        result.warnings.push_back(v);
    }
    // As printed: the exact parts meet the duty cycle asked for only to within rounding, and
    // a worst case without any spread of RT or current lies on it.
    if (request.mode == DesignMode::Forward
        && printedValue(worst.dutyPercentMax, Unit::Percent, kMinFigureDigits)
            > printedValue(request.dutyPercent, Unit::Percent, kMinFigureDigits)) {
        Verdict v(
            Finding::WorstCaseAboveMaximumDuty, standard ? Subject::BestPair : Subject::Design);
        v.dutyPercent = worst.dutyPercentMax;
        v.limit = request.dutyPercent;
        result.warnings.push_back(v);
    }
    const double maxDutyPercent = familyTraits(request.family).maxDutyPercent;
    const int dutyDigits = std::max(
        digitsBelow(worst.dutyPercentMin, maxDutyPercent, Unit::Percent, kMinFigureDigits),
        digitsBelow(worst.dutyPercentMax, maxDutyPercent, Unit::Percent, kMinFigureDigits));
    // The built parts' duty cycle and its worst case print with the same digits, so that the
    // nominal never reads as outside its worst case ("49.999 %" beside "49.9993 % to 49.9996 %").
    FigureDigits &built = standard ? result.standard.front().digits : result.digits;
    built.duty = std::max(built.duty, dutyDigits);
    result.worstCase = BuiltWorstCase { rtOhm, ctFarad, worst, built.duty };
}

} // namespace

bool isFailure(Finding finding) noexcept
{
    switch (finding) {
    case Finding::NoDischargeTime:
    case Finding::Stalls:
    case Finding::CtOutOfRange:
    case Finding::NoStandardPair:
        return true;
    case Finding::RoundedRtStalls:
    case Finding::NearStall:
    case Finding::WorstCaseAboveMaximumFrequency:
    case Finding::AboveMaximumFrequency:
    case Finding::FamilyCurrentOutsideRange:
    case Finding::FrequencyWithoutPrefix:
    case Finding::TooCloseToStallToBuild:
    case Finding::RtOutsideRecommendedRange:
    case Finding::CtOutsideRecommendedRange:
    case Finding::PartsOn3844:
    case Finding::WorstCaseAboveMaximumDuty:
    case Finding::CornerStalls:
    case Finding::OscillatorDelays:
    case Finding::SpreadAt25CelsiusOnly:
    case Finding::WindowPartsRunDifferently:
    case Finding::WindowPartsStall:
        return false;
    }
    return false;
}

const char *findingCode(const Verdict &verdict) noexcept
{
    switch (verdict.finding) {
    case Finding::NoDischargeTime:
        return "no-discharge-time";
    case Finding::Stalls:
        return "stalls";
    case Finding::CtOutOfRange:
        return "ct-out-of-range";
    case Finding::NoStandardPair:
        return "no-standard-pair";
    case Finding::CornerStalls:
        return "corner-stalls";
    case Finding::RoundedRtStalls:
        return "rounded-rt-stalls";
    case Finding::NearStall:
        return "near-stall";
    case Finding::WorstCaseAboveMaximumFrequency:
        return "worst-case-above-max-frequency";
    case Finding::AboveMaximumFrequency:
        return "above-max-frequency";
    case Finding::FamilyCurrentOutsideRange:
        return "family-current-outside-range";
    case Finding::FrequencyWithoutPrefix:
        return "frequency-without-prefix";
    case Finding::TooCloseToStallToBuild:
        return "too-close-to-stall-to-build";
    case Finding::RtOutsideRecommendedRange:
        return verdict.rtOhm < verdict.limit ? "rt-below-recommended" : "rt-above-recommended";
    case Finding::CtOutsideRecommendedRange:
        return verdict.ctFarad < verdict.limit ? "ct-below-recommended" : "ct-above-recommended";
    case Finding::PartsOn3844:
        return "parts-on-3844";
    case Finding::WorstCaseAboveMaximumDuty:
        return "worst-case-above-max-duty";
    case Finding::OscillatorDelays:
        return "oscillator-delays";
    case Finding::SpreadAt25CelsiusOnly:
        return "spread-at-25c-only";
    case Finding::WindowPartsRunDifferently:
        return "window-parts-run-differently";
    case Finding::WindowPartsStall:
        return "window-parts-stall";
    }
    return "";
}

double nominalCurrentA(const DesignRequest &request) noexcept
{
    return request.dischargeCurrentA.value_or(partLineTraits(request.part).dischargeCurrentA);
}

bool wantsWorstCase(const DesignRequest &request) noexcept
{
    return request.rtTolerancePercent || request.ctTolerancePercent || request.dischargeCurrentRange
        || !request.dischargeCurrentA || request.thresholdSwingRange || !request.thresholdSwingV;
}

double nominalSwingV(const DesignRequest &request) noexcept
{
    if (request.thresholdSwingV)
        return *request.thresholdSwingV;
    const double typicalV = partLineTraits(request.part).thresholds.swingV;
    if (!request.thresholdSwingRange)
        return typicalV;
    const Span &range = *request.thresholdSwingRange;
    if (typicalV >= range.low && typicalV <= range.high)
        return typicalV;
    return 0.5 * (range.low + range.high);
}

ChipModel nominalChip(const DesignRequest &request) noexcept
{
    return chipModel(request.family, nominalCurrentInRangeA(request), nominalSwingV(request),
        partLineTraits(request.part).thresholds);
}

ChipSpread coveredSpread(const DesignRequest &request) noexcept
{
    ChipSpread spread = lineSpread(request.part,
        request.temperature.value_or(
            TemperatureRange { kDatasheetTemperatureC, kDatasheetTemperatureC }));
    if (request.dischargeCurrentRange)
        spread.dischargeCurrentA
            = { request.dischargeCurrentRange->lowA, request.dischargeCurrentRange->highA };
    else if (request.dischargeCurrentA)
        spread.dischargeCurrentA = { *request.dischargeCurrentA, *request.dischargeCurrentA };
    if (request.thresholdSwingRange)
        spread.swingV = *request.thresholdSwingRange;
    else if (request.thresholdSwingV)
        spread.swingV = { *request.thresholdSwingV, *request.thresholdSwingV };
    return spread;
}

bool wantsStandardPairs(const DesignRequest &request) noexcept
{
    return request.mode == DesignMode::Forward && request.rtSeries && request.ctSeries;
}

double nominalCurrentInRangeA(const DesignRequest &request) noexcept
{
    if (request.dischargeCurrentA || !request.dischargeCurrentRange)
        return nominalCurrentA(request);
    const CurrentRange &range = *request.dischargeCurrentRange;
    if (rangeExcludesFamilyCurrent(request))
        return 0.5 * (range.lowA + range.highA);
    return partLineTraits(request.part).dischargeCurrentA;
}

bool rangeExcludesFamilyCurrent(const DesignRequest &request) noexcept
{
    if (!request.dischargeCurrentRange)
        return false;
    const double familyA = partLineTraits(request.part).dischargeCurrentA;
    return !(familyA >= request.dischargeCurrentRange->lowA
        && familyA <= request.dischargeCurrentRange->highA);
}

RangeSide recommendedRtSide(double rtOhm) noexcept
{
    return rtOhm < kRecommendedMinRtOhm ? RangeSide::Below
        : rtOhm > kRecommendedMaxRtOhm  ? RangeSide::Above
                                        : RangeSide::Inside;
}

RangeSide recommendedCtSide(double ctFarad) noexcept
{
    return ctFarad < kRecommendedMinCtFarad ? RangeSide::Below
        : ctFarad > kRecommendedMaxCtFarad  ? RangeSide::Above
                                            : RangeSide::Inside;
}

std::optional<TimingParts> partsOnFamily(const DesignRequest &request, Family family)
{
    const FamilyTraits &traits = familyTraits(family);
    if (request.mode != DesignMode::Forward || !(request.dutyPercent < traits.maxDutyPercent)
        || !(request.frequencyHz <= lineMaxFrequencyHz(request.part, family)))
        return std::nullopt;
    // The exact parts alone: no standard pairs and no worst case, the current the nominal
    // figures take on that family.
    DesignRequest onFamily = request;
    onFamily.family = family;
    DesignRequest other;
    other.family = family;
    other.part = request.part;
    other.frequencyHz = request.frequencyHz;
    other.dutyPercent = request.dutyPercent;
    other.dischargeCurrentA = nominalCurrentInRangeA(onFamily);
    other.thresholdSwingV = nominalSwingV(onFamily);
    const DesignResult result = evaluateDesign(other);
    if (result.failure)
        return std::nullopt;
    return TimingParts { result.rtOhm, result.ctFarad };
}

std::optional<Verdict> windowPartsVerdict(const DesignRequest &request)
{
    if (request.mode != DesignMode::Forward)
        return std::nullopt;
    const TimingParts window
        = computeTiming(request.frequencyHz, request.dutyPercent, request.family);
    const TimingParts design
        = computeTiming(request.frequencyHz, request.dutyPercent, nominalChip(request));
    if (!isRealizable(window) || (window.rtOhm == design.rtOhm && window.ctFarad == design.ctFarad))
        return std::nullopt;
    // The window's parts on the sheet's chip, as given parts: no pairs.
    DesignRequest asked = request;
    asked.mode = DesignMode::Parts;
    asked.rtOhm = window.rtOhm;
    asked.ctFarad = window.ctFarad;
    asked.rtSeries.reset();
    asked.ctSeries.reset();
    const DesignResult onChip = evaluateDesign(asked);
    const auto verdict = [&](Finding finding) {
        Verdict v(finding);
        v.family = request.family;
        v.rtOhm = window.rtOhm;
        v.ctFarad = window.ctFarad;
        v.familyCurrentA = familyTraits(request.family).dischargeCurrentA;
        return v;
    };
    if (onChip.failure) {
        if (onChip.failure->finding != Finding::Stalls)
            return std::nullopt;
        Verdict v = verdict(Finding::WindowPartsStall);
        v.stalledRtOhm = window.rtOhm;
        v.currentA = onChip.chip.dischargeCurrentA;
        v.swingV = nominalSwingV(asked); // as given: VH − VL of 2.8 V and 1.2 V is not 1.6
        v.stallOhm = onChip.stallOhm;
        return v;
    }
    for (const Verdict &warning : onChip.warnings) {
        if (warning.finding != Finding::CornerStalls)
            continue;
        Verdict v = verdict(Finding::WindowPartsStall);
        v.stalledRtOhm = warning.stalledRtOhm;
        v.tolerancePercent = warning.tolerancePercent;
        v.currentA = warning.currentA;
        v.swingV = warning.swingV;
        v.stallOhm = warning.stallOhm;
        return v;
    }
    const auto printed = [](double value, Unit unit) {
        return printedValue(value, unit, kMinFigureDigits);
    };
    if (printed(onChip.frequencyHz, Unit::Hertz) == printed(request.frequencyHz, Unit::Hertz)
        && printed(onChip.dutyPercent, Unit::Percent)
            == printed(request.dutyPercent, Unit::Percent))
        return std::nullopt;
    Verdict v = verdict(Finding::WindowPartsRunDifferently);
    v.currentA = onChip.chip.dischargeCurrentA;
    v.frequencyHz = onChip.frequencyHz;
    v.dutyPercent = onChip.dutyPercent;
    return v;
}

DesignResult evaluateDesign(const DesignRequest &request)
{
    DesignResult result;
    result.family = request.family;
    result.part = request.part;
    result.dischargeCurrentA = nominalCurrentInRangeA(request);
    result.chip = nominalChip(request);
    result.spread = coveredSpread(request);
    if (request.temperature)
        result.temperature = *request.temperature;
    result.stallOhm = stallResistanceOhm(result.chip);
    result.cornerStallOhm = stallResistanceOhm(stallCorner(boxOf(request, result.spread, 0, 0)));
    warnOfRequest(request, result);
    if (request.mode == DesignMode::Forward)
        forward(request, result);
    else
        parts(request, result);
    if (!result.failure) {
        result.oscillatorHz = oscillatorFrequencyHz(result.frequencyHz, result.family);
        result.stallMarginPercent
            = cornerStallMarginPercent(boxOf(request, result.spread, result.rtOhm, result.ctFarad));
        result.times = oscillatorTimes(result.rtOhm, result.ctFarad, result.chip);
        result.digits = figureDigits(
            result.chip, result.rtOhm, result.ctFarad, result.frequencyHz, result.dutyPercent);
        warnOfDesignParts(request, result);
        addStandardPairs(request, result);
    }
    if (!result.failure)
        addWorstCase(request, result);
    for (Verdict &warning : result.warnings) {
        warning.family = request.family;
        warning.part = request.part;
    }
    if (result.failure) {
        result.failure->family = request.family;
        result.failure->part = request.part;
    }
    return result;
}

} // namespace tamberlo
