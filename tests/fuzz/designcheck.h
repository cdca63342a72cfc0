// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine fuzz target checks of the one evaluation of a design that both front ends
// call: a request inside the ranges is answered with a failing verdict, or with finite
// figures (for a design the model's own parts), ranked pairs within the limits and an ordered
// worst case; its warnings fail nothing; and its figures for the bench (engine_figures.h).
#pragma once

#include "core/design.h"
#include "core/timing.h"
#include "engine_figures.h"
#include "engineinput.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

namespace tamberlo::fuzz {

// Turns the fields of an input into requests, has evaluateDesign answer them and checks the
// answers. checkEvaluations gathers what the requests share in one base, then copies it for a
// design from frequency and duty cycle and for given RT and CT, and hands each copy to
// checkEvaluation. There the warnings come first, then a failure ends the work, and an answer goes
// on through its figures, pairs and worst case to checkFigures. Values outside their ranges are
// dropped before the evaluation, since the checks hold only for requests inside them.
inline bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Optional parts of the request are named only where they are set, so that a failed check can be
// told from one with defaults; a tolerance that was not given reads as 0 %.
inline std::string describe(const DesignRequest &r)
{
    std::string text = partName(r.part, r.family) + ", ";
    text += r.mode == DesignMode::Forward
        ? exact(r.frequencyHz) + " Hz, " + exact(r.dutyPercent) + " %"
        : parts(r.rtOhm, r.ctFarad);
    text += ", k " + (r.dischargeCurrentA ? exact(*r.dischargeCurrentA) : std::string("nominal"));
    if (r.dischargeCurrentRange)
        text += ", " + exact(r.dischargeCurrentRange->lowA) + " to "
            + exact(r.dischargeCurrentRange->highA) + " A";
    if (r.rtSeries)
        text
            += std::string(", ") + seriesName(*r.rtSeries) + " best " + std::to_string(r.pairCount);
    text += ", tolerances " + exact(r.rtTolerancePercent.value_or(0.0)) + " % and "
        + exact(r.ctTolerancePercent.value_or(0.0)) + " %";
    if (r.thresholdSwingRange)
        text += ", swing " + exact(r.thresholdSwingRange->low) + " to "
            + exact(r.thresholdSwingRange->high) + " V";
    if (r.temperature)
        text += ", " + exact(r.temperature->lowC) + " to " + exact(r.temperature->highC) + " °C";
    return text;
}

// The request must lie inside the ranges already, as checkEvaluations sees to: nothing here tests
// it again.
inline void checkEvaluation(const DesignRequest &r)
{
    const DesignResult result = evaluateDesign(r);
    const std::string what = describe(r);
    // Looked at before the failure, so that the warnings of a refused request are checked too.
    for (const Verdict &warning : result.warnings)
        TAMBERLO_FUZZ_CHECK(!isFailure(warning.finding), "a warning fails nothing", what);
    if (result.failure) {
        TAMBERLO_FUZZ_CHECK(isFailure(result.failure->finding),
            "a design without an answer has a failing verdict", what);
        return;
    }
    const std::string answer = what + ": " + parts(result.rtOhm, result.ctFarad) + ", "
        + exact(result.frequencyHz) + " Hz, " + exact(result.dutyPercent) + " %";
    // RT has to be strictly above the stall resistance, because at that value the discharge would
    // never end.
    TAMBERLO_FUZZ_CHECK(
        finite({ result.frequencyHz, result.oscillatorHz, result.dutyPercent, result.rtOhm,
            result.ctFarad, result.stallOhm, result.stallMarginPercent })
            && result.rtOhm > result.stallOhm,
        "an answer's figures are finite, its RT above the stall resistance", answer);
    // The temperatures taken are those asked for, and beyond 25 °C the worst case says that it
    // takes the spread at 25 °C.
    const TemperatureRange asked = r.temperature.value_or(
        TemperatureRange { kDatasheetTemperatureC, kDatasheetTemperatureC });
    // Both ends are compared exactly. A request without temperatures gets the datasheet's for both
    // and is never beyond; 0 to 25 °C is beyond on a line without a spread over temperature.
    const bool beyond
        = (asked.lowC != kDatasheetTemperatureC || asked.highC != kDatasheetTemperatureC)
        && !partLineTraits(r.part).overTemperature;
    // The equality of the two truth values works both ways: a warning that is missing fails, and
    // so does one given without need.
    TAMBERLO_FUZZ_CHECK(result.temperature.lowC == asked.lowC
            && result.temperature.highC == asked.highC
            && beyond
                == std::any_of(result.warnings.begin(), result.warnings.end(),
                    [](const Verdict &w) { return w.finding == Finding::SpreadAt25CelsiusOnly; }),
        "the temperatures asked for are the ones taken, and named beyond 25 °C where the line "
        "has no spread over temperature",
        answer);
    // The nominal chip's swing lies within the swing's spread that the worst case covers.
    TAMBERLO_FUZZ_CHECK(swingOf(result.chip) >= result.spread.swingV.low * (1.0 - 1e-12)
            && swingOf(result.chip) <= result.spread.swingV.high * (1.0 + 1e-12),
        "the nominal swing lies within the spread covered", answer);
    // Given parts have no frequency and duty cycle asked for, so there is nothing to compute the
    // model's parts from.
    if (r.mode == DesignMode::Forward) {
        // The window's parts on the sheet's chip: a warning with finite figures, if any.
        if (const std::optional<Verdict> window = windowPartsVerdict(r))
            TAMBERLO_FUZZ_CHECK(!isFailure(window->finding)
                    && (window->finding == Finding::WindowPartsStall
                        || finite({ window->frequencyHz, window->dutyPercent })),
                "the window's parts are a warning with finite figures", answer);
        // The answer is compared with the model by equality below, so the model has to be computed
        // by the route that suits the chip: from family and current where all three voltages are
        // exactly the window's, else from the chip itself. A route that rounds differently would
        // fail the comparison.
        const bool windowChip = result.chip.referenceV == kChipReferenceV
            && result.chip.lowerThresholdV == kChipLowerThresholdV
            && result.chip.upperThresholdV == kChipUpperThresholdV;
        const TimingParts model = windowChip
            ? computeTiming(r.frequencyHz, r.dutyPercent, r.family, result.dischargeCurrentA)
            : computeTiming(r.frequencyHz, r.dutyPercent, result.chip);
        // Equality, not closeness: the answer repeats the frequency and duty cycle of the request
        // and does not recompute them from the parts.
        TAMBERLO_FUZZ_CHECK(result.rtOhm == model.rtOhm && result.ctFarad == model.ctFarad
                && result.frequencyHz == r.frequencyHz && result.dutyPercent == r.dutyPercent,
            "a design's answer holds the model's parts for it", answer);
    }
    // Fewer pairs pass, since the limits may leave fewer that are feasible.
    TAMBERLO_FUZZ_CHECK(
        result.standard.size() <= std::size_t(r.pairCount), "no more pairs than asked for", answer);
    for (std::size_t i = 0; i < result.standard.size(); ++i) {
        const StandardPair &pair = result.standard[i].pair;
        // Neighbours are compared so that the later pair must not rank before the earlier one; two
        // that rank equal pass. The test for the first index keeps the look back from running off
        // the front.
        TAMBERLO_FUZZ_CHECK(pair.dutyPercent <= r.dutyPercent
                && pair.frequencyHz <= lineMaxFrequencyHz(r.part, r.family)
                && (i == 0 || !ranksBefore(pair, result.standard[i - 1].pair)),
            "the pairs keep within the limits, best first",
            answer + ", rank " + std::to_string(i + 1) + ": " + parts(pair.rtOhm, pair.ctFarad));
    }
    // Equal ends pass, as where nothing spreads. A corner that stalls may not appear in an answer
    // that has no failure.
    if (result.worstCase) {
        const WorstCase &range = result.worstCase->range;
        TAMBERLO_FUZZ_CHECK(range.oscillates
                && finite({ range.frequencyHzMin, range.frequencyHzMax, range.dutyPercentMin,
                    range.dutyPercentMax })
                && range.frequencyHzMin <= range.frequencyHzMax
                && range.dutyPercentMin <= range.dutyPercentMax,
            "an answer's worst case is a finite, ordered range", answer);
    }
    // Comes last because it takes logarithms of the figures and prints them, which needs them
    // finite.
    checkFigures(r, result);
}

// The design and the given parts of the input, as the engine takes them, where every value
// lies inside its range.
inline void checkEvaluations(Family family, PartLine line, const Fields &fields)
{
    const FamilyTraits &traits = familyTraits(family);
    // The limit of the line for this family, which the design below has to keep; checkFigures
    // tests against the family's own.
    const double maxFrequencyHz = lineMaxFrequencyHz(line, family);
    DesignRequest base;
    base.family = family;
    base.part = line;
    // A missing or unreadable current leaves the request without one. A "nan" does read as a
    // number, but compares false in inside() and ends the work here.
    if (const auto current = fields.number(5)) {
        if (!inside(*current, kMinDischargeCurrentA, kMaxDischargeCurrentA))
            return;
        base.dischargeCurrentA = *current;
    }
    // A tolerance field, a fraction, as the percentage the engine takes; false outside.
    const auto tolerance = [&fields](std::size_t index, std::optional<double> &percent) {
        // A missing tolerance is no error and leaves the percentage unset; 0.05 becomes 5 %.
        const std::optional<double> fraction = fields.number(index);
        if (fraction && !inside(*fraction, 0.0, kMaxToleranceFraction))
            return false;
        if (fraction)
            percent = 100.0 * *fraction;
        return true;
    };
    if (!tolerance(8, base.rtTolerancePercent) || !tolerance(9, base.ctTolerancePercent))
        return;
    const auto lowest = fields.number(10);
    const auto highest = fields.number(11);
    // One end alone is ignored. The lower end serves as the lower bound of the upper, which also
    // keeps the order: 0.0078 and 0.0088 A pass, the same two swapped do not.
    if (lowest && highest) {
        if (!inside(*lowest, kMinDischargeCurrentA, kMaxDischargeCurrentA)
            || !inside(*highest, *lowest, kMaxDischargeCurrentA))
            return;
        base.dischargeCurrentRange = CurrentRange { *lowest, *highest };
    }
    const auto swingLow = fields.number(14);
    const auto swingHigh = fields.number(15);
    if (swingLow && swingHigh) {
        // These bounds are strict, and the condition is negated as a whole so that a NaN, for
        // which every comparison is false, is refused as well.
        if (!(*swingLow > kMinSwingV && *swingHigh < maxSwingV(partLineTraits(line).thresholds)
                && *swingLow <= *swingHigh))
            return;
        base.thresholdSwingRange = Span { *swingLow, *swingHigh };
    }
    const auto coldest = fields.number(16);
    const auto hottest = fields.number(17);
    if (coldest && hottest) {
        if (!inside(*coldest, kAnyGradeRange.lowC, kAnyGradeRange.highC)
            || !inside(*hottest, *coldest, kAnyGradeRange.highC))
            return;
        base.temperature = TemperatureRange { *coldest, *hottest };
    }

    const auto frequencyHz = fields.number(1);
    const auto dutyPercent = fields.number(2);
    // A design outside the ranges is skipped without returning, so that the parts below still get
    // their evaluation.
    if (frequencyHz && dutyPercent && inside(*frequencyHz, kMinFrequencyHz, maxFrequencyHz)
        && *dutyPercent > 0.0 && *dutyPercent < traits.maxDutyPercent) {
        // A copy, so that the series and count set here do not reach the request for the given
        // parts.
        DesignRequest design = base;
        design.frequencyHz = *frequencyHz;
        design.dutyPercent = *dutyPercent;
        // Small series only, as for the search above.
        const std::optional<ESeries> series = parseSeries(fields.word(6));
        const double count = fields.number(7).value_or(1.0);
        // The count is bounded while still a double, because converting a NaN or a value too large
        // for int is undefined. 2.9 asks for two pairs; a count outside the bounds drops the
        // series but not the design.
        if (series && (*series == ESeries::E6 || *series == ESeries::E12) && count >= 1.0
            && count <= kMaxRankedPairs) {
            design.rtSeries = design.ctSeries = series;
            design.pairCount = int(count);
        }
        checkEvaluation(design);
    }
    const auto rtOhm = fields.number(3);
    const auto ctFarad = fields.number(4);
    // RT may still lie at or below the stall resistance here. Such parts can pass checkEvaluation
    // only by a failing verdict, as an answer needs RT above it.
    if (rtOhm && ctFarad && inside(*rtOhm, kMinRtOhm, kMaxRtOhm)
        && inside(*ctFarad, kMinCtFarad, kMaxCtFarad)) {
        DesignRequest given = base;
        given.mode = DesignMode::Parts;
        given.rtOhm = *rtOhm;
        given.ctFarad = *ctFarad;
        checkEvaluation(given);
    }
}

} // namespace tamberlo::fuzz
