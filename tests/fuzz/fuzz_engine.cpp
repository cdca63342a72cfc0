// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary doubles through the timing model, inside and outside the documented ranges:
// frequency 1 Hz up to the family's maximum, duty cycle above 0 and below the family's
// maximum, RT 1 Ω to 100 MΩ, CT 1 pF to 1 F, discharge current 1 mA to 100 mA.
//
// - Nothing crashes or is undefined, whatever the input (NaN, infinities, negatives).
// - Inside the ranges every result is finite: RT and CT of a design, the frequency and duty
//   cycle of parts that oscillate, and parts oscillate exactly when RT is above 3.8 V / k.
// - A design that oscillates comes back from its RT and CT, and parts come back from their
//   frequency and duty cycle, each as precisely as the arithmetic's conditioning allows.
// - The standard-pair search ranks the pairs of a small series (E6, E12) as ranking every
//   pair does, and the worst case over a tolerance box brackets the nominal result and
//   every point of a grid over the box, or names a corner that stalls exactly when the
//   lowest RT at the lowest current does.
// - The one evaluation of a design that both front ends call answers a request inside the
//   ranges with a failing verdict, or with finite figures: for a design the model's own
//   parts, ranked pairs within the limits, an ordered worst case; its warnings fail nothing
//   (designcheck.h).
// - What a design gives the bench (engine_figures.h): the times of a cycle, the digits of
//   the printed figures, the current inside a range and the 3844/45 parts of a 3842/43
//   design, for every evaluation above; and the parts' times and the calibration from a
//   measurement of them.
// The input's fields: engineinput.h.
#include "core/design.h"
#include "core/family.h"
#include "core/standardparts.h"
#include "core/timing.h"
#include "core/worstcase.h"
#include "designcheck.h"
#include "engine_figures.h"
#include "engineinput.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace tamberlo;
using tamberlo::fuzz::exact;
using tamberlo::fuzz::Fields;
using tamberlo::fuzz::inside;
using tamberlo::fuzz::parts;

namespace {

// The ranges are the engine's (core/design.h), the voltages across RT the model's
// (core/timing.h).
constexpr double kMinCurrentA = kMinDischargeCurrentA;
constexpr double kMaxCurrentA = kMaxDischargeCurrentA;
constexpr double kEpsilon = DBL_EPSILON;

constexpr double kMaxTolerance = tamberlo::fuzz::kMaxToleranceFraction;
// Scores of standard pairs within this of each other rank as equal in the search.
constexpr double kTie = 1e-12;

std::string design(Family family, double frequencyHz, double dutyPercent, double currentA)
{
    return std::string(familyName(family)) + ", " + exact(frequencyHz) + " Hz, "
        + exact(dutyPercent) + " %, k " + exact(currentA) + " A";
}

double relativeError(double value, double expected)
{
    return std::abs(value - expected) / std::abs(expected);
}

// How much a relative rounding error in k·RT grows in the duty cycle, through the discharge
// time tau·ln((x − 2.2) / (x − 3.8)): x·(1/(x − 3.8) − 1/(x − 2.2)) / ln(...).
double stallConditioning(double sinkVoltage)
{
    const double logRatio
        = std::log((sinkVoltage - kRtVoltageLow) / (sinkVoltage - kRtVoltageHigh));
    const double slope = sinkVoltage
        * (1.0 / (sinkVoltage - kRtVoltageHigh) - 1.0 / (sinkVoltage - kRtVoltageLow));
    return 1.0 + slope / logRatio;
}

void forward(
    Family family, double frequencyHz, double dutyPercent, double currentA, bool nominalCurrent)
{
    const FamilyTraits &traits = familyTraits(family);
    const TimingParts result = nominalCurrent
        ? computeTiming(frequencyHz, dutyPercent, family)
        : computeTiming(frequencyHz, dutyPercent, family, currentA);
    TAMBERLO_FUZZ_CHECK(
        isRealizable(result) == (std::isfinite(result.rtOhm) && std::isfinite(result.ctFarad)),
        "realizable means both parts finite", parts(result.rtOhm, result.ctFarad));
    const bool inRange = inside(frequencyHz, kMinFrequencyHz, traits.maxFrequencyHz)
        && dutyPercent > 0.0 && dutyPercent < traits.maxDutyPercent
        && inside(currentA, kMinCurrentA, kMaxCurrentA);
    if (!inRange)
        return;

    const std::string what = design(family, frequencyHz, dutyPercent, currentA) + " gives "
        + parts(result.rtOhm, result.ctFarad);
    // The discharge time over the time constant is -ln(2.2 / 3.8) * (Dmax - D) / D. Where
    // that is below the double's resolution of 1, exp() of its negative rounds to 1 and the
    // model's arithmetic leaves RT infinite: only within a few units in the last place of
    // the maximum duty cycle. The command line must refuse those; elsewhere RT is finite.
    const double dischargeOverTau
        = 0.5465437063680699 * (traits.maxDutyPercent - dutyPercent) / dutyPercent;
    const bool belowResolution = dischargeOverTau < 4.0 * kEpsilon;
    TAMBERLO_FUZZ_CHECK((isRealizable(result) || (belowResolution && result.rtOhm == HUGE_VAL))
            && result.ctFarad >= 0.0,
        "a design inside the ranges has finite parts", what);
    if (!isRealizable(result))
        return;
    const double stall = kRtVoltageHigh / currentA;
    // Rounding may put RT a few units in the last place below 3.8 V / k; never further.
    TAMBERLO_FUZZ_CHECK(result.rtOhm >= stall * (1.0 - 4.0 * kEpsilon),
        "a design's RT is never below the stall resistance", what + ", stall at " + exact(stall));

    const OperatingPoint back = operatingPoint(result.rtOhm, result.ctFarad, family, currentA);
    if (!(result.rtOhm > stall)) {
        TAMBERLO_FUZZ_CHECK(std::isnan(back.frequencyHz) && std::isnan(back.dutyPercent),
            "parts at the stall resistance do not oscillate",
            what + ", back as " + exact(back.frequencyHz) + " Hz");
        return;
    }
    if (!std::isfinite(back.frequencyHz)) {
        // RT above 3.8 V / k whose product with k still rounds to 3.8 V: that is the stall.
        TAMBERLO_FUZZ_CHECK(currentA * result.rtOhm <= kRtVoltageHigh,
            "parts above the stall resistance oscillate",
            what + ", back as " + exact(back.frequencyHz) + " Hz");
        return;
    }
    // k·RT and the time constant carry a few rounding errors each; near the stall the
    // logarithm magnifies those of k·RT, and a subnormal CT keeps fewer digits.
    const double conditioning = stallConditioning(currentA * result.rtOhm);
    const double tolerance = 16.0 * kEpsilon * conditioning
        + (result.ctFarad < DBL_MIN ? DBL_TRUE_MIN / result.ctFarad : 0.0);
    const std::string trip = what + ", back as " + exact(back.frequencyHz) + " Hz, "
        + exact(back.dutyPercent) + " %, tolerance " + exact(tolerance);
    TAMBERLO_FUZZ_CHECK(relativeError(back.frequencyHz, frequencyHz) <= tolerance
            && relativeError(back.dutyPercent, dutyPercent) <= tolerance,
        "forward then inverse returns the design", trip);
}

void inverse(Family family, double rtOhm, double ctFarad, double currentA, bool nominalCurrent)
{
    const FamilyTraits &traits = familyTraits(family);
    const OperatingPoint result = nominalCurrent ? operatingPoint(rtOhm, ctFarad, family)
                                                 : operatingPoint(rtOhm, ctFarad, family, currentA);
    const double oscillator = oscillatorFrequencyHz(result.frequencyHz, family);
    TAMBERLO_FUZZ_CHECK(std::isnan(oscillator) == std::isnan(result.frequencyHz),
        "the oscillator frequency exists where the output frequency does", exact(oscillator));
    const bool inRange = inside(rtOhm, kMinRtOhm, kMaxRtOhm)
        && inside(ctFarad, kMinCtFarad, kMaxCtFarad)
        && inside(currentA, kMinCurrentA, kMaxCurrentA);
    if (!inRange)
        return;

    const std::string what = std::string(familyName(family)) + ", " + parts(rtOhm, ctFarad) + ", k "
        + exact(currentA) + " A give " + exact(result.frequencyHz) + " Hz, "
        + exact(result.dutyPercent) + " %";
    // RT at or below 3.8 V / k stalls; so does RT just above it whose product with k still
    // rounds to 3.8 V, where the discharge would never end.
    if (!(rtOhm > kRtVoltageHigh / currentA)) {
        TAMBERLO_FUZZ_CHECK(std::isnan(result.frequencyHz) && std::isnan(result.dutyPercent),
            "parts at or below the stall resistance do not oscillate", what);
        return;
    }
    if (!(currentA * rtOhm > kRtVoltageHigh))
        return;
    TAMBERLO_FUZZ_CHECK(std::isfinite(result.frequencyHz) && result.frequencyHz > 0.0
            && result.dutyPercent > 0.0 && result.dutyPercent < traits.maxDutyPercent,
        "parts inside the ranges above the stall give a finite frequency and duty cycle", what);
    TAMBERLO_FUZZ_CHECK(oscillator == (family == Family::UC3842 ? 1.0 : 2.0) * result.frequencyHz,
        "the 3844/45 oscillator runs at twice the output frequency", what);

    const TimingParts back
        = computeTiming(result.frequencyHz, result.dutyPercent, family, currentA);
    // The discharge time is the period less the on time: what the duty cycle leaves to it is
    // known only to the period's rounding, relative to that rest.
    const double rest = traits.maxDutyPercent / (traits.maxDutyPercent - result.dutyPercent);
    const double tolerance = 16.0 * kEpsilon * rest * stallConditioning(currentA * rtOhm);
    TAMBERLO_FUZZ_CHECK(relativeError(back.rtOhm, rtOhm) <= tolerance
            && relativeError(back.ctFarad, ctFarad) <= tolerance,
        "inverse then forward returns the parts",
        what + ", back as " + parts(back.rtOhm, back.ctFarad) + ", tolerance " + exact(tolerance));
}

struct Ranked {
    double rtOhm;
    double ctFarad;
    double score;
    double frequencyError; // |f - F| / F
};

// Every feasible pair of the series' standard values, ranked: the yardstick for the search.
std::vector<Ranked> rankEveryPair(const PartsTarget &target, ESeries series)
{
    const FamilyTraits &traits = familyTraits(target.family);
    std::vector<Ranked> ranked;
    for (const double rt : standardResistorsOhm(series)) {
        for (const double ct : standardCapacitorsFarad(series)) {
            const OperatingPoint op = operatingPoint(rt, ct, target.chip);
            if (!std::isfinite(op.frequencyHz) || !(op.dutyPercent <= target.maxDutyPercent)
                || !(op.frequencyHz <= traits.maxFrequencyHz))
                continue;
            const double frequencyError
                = std::abs(op.frequencyHz - target.frequencyHz) / target.frequencyHz;
            const double shortfall
                = (target.maxDutyPercent - op.dutyPercent) / target.maxDutyPercent;
            ranked.push_back({ rt, ct, std::max(frequencyError, shortfall), frequencyError });
        }
    }
    // By score, then frequency error, then RT, then CT. Scores within kTie rank as
    // equal in the search, so that ranks compare by score within a few times that.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return std::tie(a.score, a.frequencyError, a.rtOhm, a.ctFarad)
            < std::tie(b.score, b.frequencyError, b.rtOhm, b.ctFarad);
    });
    return ranked;
}

void standardPairs(const PartsTarget &target, ESeries series, int count)
{
    const FamilyTraits &traits = familyTraits(target.family);
    const std::vector<StandardPair> found = bestStandardPairs(target, series, count);
    const bool inRange = inside(target.frequencyHz, kMinFrequencyHz, traits.maxFrequencyHz)
        && target.maxDutyPercent > 0.0 && target.maxDutyPercent < traits.maxDutyPercent
        && inside(target.chip.dischargeCurrentA, kMinCurrentA, kMaxCurrentA);
    if (!inRange)
        return;

    const std::vector<Ranked> every = rankEveryPair(target, series);
    const std::string what = design(target.family, target.frequencyHz, target.maxDutyPercent,
                                 target.chip.dischargeCurrentA)
        + ", " + seriesName(series) + ", best " + std::to_string(count);
    const std::size_t expected = std::min(every.size(), std::size_t(count));
    TAMBERLO_FUZZ_CHECK(found.size() == expected, "the search finds as many pairs as there are",
        what + ": " + std::to_string(found.size()) + " found, " + std::to_string(expected)
            + " feasible");
    for (std::size_t i = 0; i < found.size(); ++i) {
        const StandardPair &pair = found[i];
        const std::string rank = what + ", rank " + std::to_string(i + 1) + ": "
            + parts(pair.rtOhm, pair.ctFarad) + " score " + exact(pair.score) + ", every pair's "
            + parts(every[i].rtOhm, every[i].ctFarad) + " score " + exact(every[i].score);
        TAMBERLO_FUZZ_CHECK(std::abs(pair.score - every[i].score) <= 4.0 * kTie,
            "the search ranks as ranking every pair does", rank);
        TAMBERLO_FUZZ_CHECK(
            pair.dutyPercent <= target.maxDutyPercent && pair.frequencyHz <= traits.maxFrequencyHz,
            "no chosen pair exceeds the maximum duty cycle or the family's frequency", rank);
        // Where the score alone decides, the very same pair.
        const bool alone = (i == 0 || every[i - 1].score < every[i].score - kTie)
            && (i + 1 == every.size() || every[i + 1].score > every[i].score + kTie);
        TAMBERLO_FUZZ_CHECK(
            !alone || (pair.rtOhm == every[i].rtOhm && pair.ctFarad == every[i].ctFarad),
            "a pair whose score is its own is the one ranking every pair finds", rank);
    }
}

void worst(const ToleranceBox &box, double nominalCurrentA)
{
    const WorstCase result = worstCase(box);
    const bool inRange = inside(box.rtOhm, kMinRtOhm, kMaxRtOhm)
        && inside(box.ctFarad, kMinCtFarad, kMaxCtFarad)
        && inside(box.rtTolerance, 0.0, kMaxTolerance)
        && inside(box.ctTolerance, 0.0, kMaxTolerance)
        && inside(box.dischargeCurrentMinA, kMinCurrentA, kMaxCurrentA)
        && inside(box.dischargeCurrentMaxA, box.dischargeCurrentMinA, kMaxCurrentA)
        && inside(nominalCurrentA, box.dischargeCurrentMinA, box.dischargeCurrentMaxA)
        && box.swingMinV > kMinSwingV && box.swingMaxV < kMaxSwingV
        && box.swingMinV <= box.swingMaxV;
    if (!inRange)
        return;

    const std::string what = std::string(familyName(box.family)) + ", "
        + parts(box.rtOhm, box.ctFarad) + " ± " + exact(box.rtTolerance) + ", "
        + exact(box.ctTolerance) + ", k " + exact(box.dischargeCurrentMinA) + " to "
        + exact(box.dischargeCurrentMaxA) + " A, swing " + exact(box.swingMinV) + " to "
        + exact(box.swingMaxV) + " V";
    // The lowest RT at the lowest current and the widest swing (the lowest lower threshold,
    // the centre less half the swing, the most voltage across RT) is the first point to stall.
    const double lowestRt = box.rtOhm * (1.0 - box.rtTolerance);
    // Within rounding of the stall either answer may stand.
    const double centreV = 0.5 * (box.basis.lowerThresholdV + box.basis.upperThresholdV);
    const double stall
        = (box.basis.referenceV - (centreV - 0.5 * box.swingMaxV)) / box.dischargeCurrentMinA;
    const bool surelyStalls = lowestRt < stall * (1.0 - 1e-9);
    const bool surelyOscillates = lowestRt > stall * (1.0 + 1e-9);
    if (!result.oscillates) {
        TAMBERLO_FUZZ_CHECK(!surelyOscillates,
            "a box whose every point oscillates is not said to stall",
            what + ": said to stall at " + parts(result.stalledRtOhm, 0.0) + ", k "
                + exact(result.stalledCurrentA));
        const OperatingPoint at
            = operatingPoint(result.stalledRtOhm, box.ctFarad * (1.0 - box.ctTolerance),
                chipModel(box.family, result.stalledCurrentA, result.stalledSwingV, box.basis));
        TAMBERLO_FUZZ_CHECK(std::isnan(at.frequencyHz), "the corner said to stall stalls",
            what + ": said to stall at " + parts(result.stalledRtOhm, 0.0) + ", k "
                + exact(result.stalledCurrentA) + ", which gives " + exact(at.frequencyHz) + " Hz");
        return;
    }
    TAMBERLO_FUZZ_CHECK(
        !surelyStalls, "a box with a point at or below the stall resistance stalls", what);
    const std::string range = what + ": " + exact(result.frequencyHzMin) + " to "
        + exact(result.frequencyHzMax) + " Hz, " + exact(result.dutyPercentMin) + " to "
        + exact(result.dutyPercentMax) + " %";
    TAMBERLO_FUZZ_CHECK(std::isfinite(result.frequencyHzMin) && std::isfinite(result.frequencyHzMax)
            && std::isfinite(result.dutyPercentMin) && std::isfinite(result.dutyPercentMax)
            && result.frequencyHzMin <= result.frequencyHzMax
            && result.dutyPercentMin <= result.dutyPercentMax,
        "the worst case of parts that oscillate is a finite range", range);

    // The nominal parts, and a grid over the box, corners included, lie within the range.
    const auto within = [&](double rt, double ct, double k, double swing) {
        const OperatingPoint op
            = operatingPoint(rt, ct, chipModel(box.family, k, swing, box.basis));
        if (!std::isfinite(op.frequencyHz))
            return; // k·RT rounds onto 3.8 V at the very edge of the stall
        const double slack = 1e-12;
        TAMBERLO_FUZZ_CHECK(op.frequencyHz >= result.frequencyHzMin * (1.0 - slack)
                && op.frequencyHz <= result.frequencyHzMax * (1.0 + slack)
                && op.dutyPercent >= result.dutyPercentMin * (1.0 - slack)
                && op.dutyPercent <= result.dutyPercentMax * (1.0 + slack),
            "the worst case brackets every point of the box",
            range + "; " + parts(rt, ct) + ", k " + exact(k) + ", swing " + exact(swing)
                + " V gives " + exact(op.frequencyHz) + " Hz, " + exact(op.dutyPercent) + " %");
    };
    const double typicalSwingV = box.basis.swingV;
    if (box.swingMinV <= typicalSwingV && typicalSwingV <= box.swingMaxV)
        within(box.rtOhm, box.ctFarad, nominalCurrentA, typicalSwingV);
    constexpr int kSteps = 4;
    for (int r = 0; r <= kSteps; ++r) {
        const double rt = box.rtOhm * (1.0 + box.rtTolerance * (2.0 * r / kSteps - 1.0));
        for (int c = 0; c <= kSteps; c += kSteps / 2) {
            const double ct = box.ctFarad * (1.0 + box.ctTolerance * (2.0 * c / kSteps - 1.0));
            for (int k = 0; k <= 1; ++k)
                for (const double swing : { box.swingMinV, box.swingMaxV })
                    within(rt, ct, k == 0 ? box.dischargeCurrentMinA : box.dischargeCurrentMaxA,
                        swing);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fields fields(std::string_view(reinterpret_cast<const char *>(data), size));
    if (fields.words.empty())
        return 0;
    // A part number names its line; a family name, or what only parseFamily reads, the UC384x.
    const std::optional<Part> part = parsePart(fields.words[0]);
    const std::optional<Family> family
        = part ? std::optional<Family>(part->family) : parseFamily(fields.words[0]);
    if (!family)
        return 0;
    const PartLine line = part ? part->line : PartLine::UC384x;
    const FamilyTraits &traits = familyTraits(*family);
    const std::optional<double> current = fields.number(5);
    const double currentA = current.value_or(traits.dischargeCurrentA);

    if (const auto frequencyHz = fields.number(1), dutyPercent = fields.number(2);
        frequencyHz && dutyPercent) {
        // The duty cycle and its neighbours a unit in the last place either side: the model
        // is most sensitive to it near the stall and near the family's maximum.
        for (const double duty : { *dutyPercent, std::nextafter(*dutyPercent, -HUGE_VAL),
                 std::nextafter(*dutyPercent, HUGE_VAL) })
            forward(*family, *frequencyHz, duty, currentA, !current);
    }
    const auto rtOhm = fields.number(3);
    const auto ctFarad = fields.number(4);
    if (rtOhm && ctFarad)
        inverse(*family, *rtOhm, *ctFarad, currentA, !current);

    const std::optional<ESeries> series = parseSeries(fields.word(6));
    const auto frequencyHz = fields.number(1);
    const auto dutyPercent = fields.number(2);
    // Small series only: ranking every pair of E12 is already some ten thousand pairs.
    if (series && (*series == ESeries::E6 || *series == ESeries::E12) && frequencyHz
        && dutyPercent) {
        const double count = fields.number(7).value_or(1.0);
        if (count >= 1.0 && count <= kMaxRankedPairs)
            standardPairs({ *family, *frequencyHz, *dutyPercent, chipModel(*family, currentA) },
                *series, int(count));
    }
    tamberlo::fuzz::checkEvaluations(*family, line, fields);
    tamberlo::fuzz::checkMeasuredParts(*family, line, fields);
    if (rtOhm && ctFarad) {
        const double lowest = fields.number(10).value_or(currentA);
        const double highest = fields.number(11).value_or(currentA);
        worst(
            { *family, *rtOhm, *ctFarad, fields.number(8).value_or(0.0),
                fields.number(9).value_or(0.0), lowest, highest,
                fields.number(14).value_or(kChipSwingV), fields.number(15).value_or(kChipSwingV) },
            currentA);
        // And always a box of 5 % parts on chips whose current spreads as the datasheets'
        // 7.8 to 8.8 mA about 8.3 mA: about 6 % either way.
        // And the same with the datasheets' swing of the thresholds, 1.5 to 1.81 V.
        worst(
            { *family, *rtOhm, *ctFarad, 0.05, 0.05, currentA * 0.94, currentA * 1.06 }, currentA);
        worst({ *family, *rtOhm, *ctFarad, 0.05, 0.05, currentA * 0.94, currentA * 1.06,
                  kChipSwingMinV, kChipSwingMaxV },
            currentA);
        // And the line's own: its thresholds and its spread.
        const PartLineTraits &traits = partLineTraits(line);
        worst({ *family, *rtOhm, *ctFarad, 0.05, 0.05, traits.dischargeCurrentSpreadA.low,
                  traits.dischargeCurrentSpreadA.high, traits.swingSpreadV.low,
                  traits.swingSpreadV.high, traits.thresholds },
            traits.dischargeCurrentA);
    }
    return 0;
}
