// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_figures.h"

#include "core/calibration.h"
#include "core/chip.h"
#include "core/quantity.h"
#include "core/timing.h"
#include "fuzzcheck.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <variant>

namespace tamberlo::fuzz {

namespace {

// Holds the figures of a design, and of bare parts, against the timing model and against what
// printing makes of them. checkFigures takes a request with its result and goes from the digits
// over the ranked pairs and the worst case to the times and the 3844/45 parts; checkMeasuredParts
// takes the input's fields and leads to checkTimes and checkCalibration. Those two first call the
// model with whatever doubles they get, so that a crash shows, and return before the properties
// that hold only inside the ranges.
constexpr double kEpsilon = DBL_EPSILON;
// How closely a forward design's parts return it (the engine refuses designs that return
// less well): half a unit in the fourth digit, and a little rounding.
constexpr double kDesignReturn = 1e-4;

// A NaN in any of the three gives false, since inside() compares it false.
bool partsInRange(double rtOhm, double ctFarad, double currentA)
{
    return inside(rtOhm, kMinRtOhm, kMaxRtOhm) && inside(ctFarad, kMinCtFarad, kMaxCtFarad)
        && inside(currentA, kMinDischargeCurrentA, kMaxDischargeCurrentA);
}

// The error is relative to the expected value, so an expected 0 accepts only 0. A NaN on either
// side gives false.
bool near(double value, double expected, double relative)
{
    return std::abs(value - expected) <= relative * std::abs(expected);
}

std::string chip(Family family, double rtOhm, double ctFarad, double currentA)
{
    return std::string(familyName(family)) + ", RT " + exact(rtOhm) + " Ω, CT " + exact(ctFarad)
        + " F, k " + exact(currentA) + " A";
}

// A figure as printed with its digits, and one unit in its last digit.
struct Shown {
    double value;
    double unit;
};

// The unit follows from the decimal exponent: 52340 with four digits has exponent 4, so the unit
// is 10 to the power 4 - 4 + 1, which is 10. The value must not be 0, whose logarithm is minus
// infinity.
Shown shown(double value, Unit unit, int digits)
{
    // The exponent is taken from the printed value because rounding may carry into the next power
    // of ten: 9999.6 with four digits prints as 10000, whose unit is 10 and not 1.
    const double printed = printedValue(value, unit, digits);
    // Just below a power of ten log10 may round up to it: then the unit comes out ten times
    // larger, never smaller.
    const double exponent = std::floor(std::log10(std::abs(printed)));
    return { printed, std::pow(10.0, exponent - digits + 1) };
}

// Parts and what they make the oscillator do, as a design's result or a ranked pair has them.
struct Figures {
    // Both users fill this by position, and five doubles follow one another: a change of their
    // order compiles without complaint and mixes up the figures.
    Family family;
    double currentA;
    double rtOhm;
    double ctFarad;
    double frequencyHz;
    double dutyPercent;
    FigureDigits digits;
    double swingV = kChipSwingV; // the chip's thresholds' swing about the basis's centre
    ThresholdBasis basis = {};
};

// Tests the digits themselves first, then puts the printed parts back through the model on the
// same chip and compares with the printed figures.
void checkDigits(const Figures &figures)
{
    const FigureDigits &d = figures.digits;
    const std::string what = chip(figures.family, figures.rtOhm, figures.ctFarad, figures.currentA)
        + " for " + exact(figures.frequencyHz) + " Hz, " + exact(figures.dutyPercent)
        + " %: digits " + std::to_string(d.rt) + ", " + std::to_string(d.ct) + ", "
        + std::to_string(d.duty);
    TAMBERLO_FUZZ_CHECK(inside(d.rt, kMinFigureDigits, kMaxSignificantDigits)
            && inside(d.ct, kMinFigureDigits, kMaxSignificantDigits)
            && inside(d.duty, kMinFigureDigits, kMaxSignificantDigits),
        "figures print with four to seventeen digits", what);
    // The digits of the duty cycle do not count here: only RT and CT have to be bought or built.
    TAMBERLO_FUZZ_CHECK(
        buildable(d) == (d.rt <= kMaxBuildableDigits && d.ct <= kMaxBuildableDigits),
        "a design is buildable where no part needs more than seven digits", what);
    const double maxDuty = familyTraits(figures.family).maxDutyPercent;
    // With a maximum of 50 %, a duty cycle of 49.996 % needs five digits: with four it would print
    // as 50.00, a value the family cannot reach.
    TAMBERLO_FUZZ_CHECK(printedValue(figures.dutyPercent, Unit::Percent, d.duty) < maxDuty,
        "a duty cycle below the maximum prints below it", what);
    // Parts that need more digits than can be built are not held to giving the figures back.
    if (!buildable(d))
        return;
    // The printed parts give back the printed figures, to a unit of their last digit.
    const OperatingPoint back = operatingPoint(printedValue(figures.rtOhm, Unit::Ohm, d.rt),
        printedValue(figures.ctFarad, Unit::Farad, d.ct),
        chipModel(figures.family, figures.currentA, figures.swingV, figures.basis));
    // The frequency has no digits of its own in FigureDigits and is taken with the fewest, four:
    // 52340 Hz may come back up to 10 Hz off.
    const Shown f = shown(figures.frequencyHz, Unit::Hertz, kMinFigureDigits);
    const Shown duty = shown(figures.dutyPercent, Unit::Percent, d.duty);
    TAMBERLO_FUZZ_CHECK(std::abs(back.frequencyHz - f.value) <= f.unit
            && std::abs(back.dutyPercent - duty.value) <= duty.unit,
        "the printed parts give back the printed figures",
        what + ", back as " + exact(back.frequencyHz) + " Hz, " + exact(back.dutyPercent) + " %");
}

// A ranked pair's times and digits: standard values print whole with four digits.
void checkPair(const DesignResult &result, const RankedPair &ranked)
{
    const StandardPair &pair = ranked.pair;
    const std::string what
        = chip(result.family, pair.rtOhm, pair.ctFarad, result.dischargeCurrentA);
    TAMBERLO_FUZZ_CHECK(
        ranked.digits.rt == kMinFigureDigits && ranked.digits.ct == kMinFigureDigits,
        "standard values print with four digits", what);
    // The pair runs on the chip of the design, so current, swing and thresholds come from the
    // result, and only parts, figures and digits from the pair.
    checkDigits({ result.family, result.dischargeCurrentA, pair.rtOhm, pair.ctFarad,
        pair.frequencyHz, pair.dutyPercent, ranked.digits, swingOf(result.chip),
        partLineTraits(result.part).thresholds });
    // Computed anew from the pair's RT and CT on the same chip and compared by equality, so that
    // times taken over from the design or from another pair are found.
    const OscillatorTimes times = oscillatorTimes(pair.rtOhm, pair.ctFarad, result.chip);
    TAMBERLO_FUZZ_CHECK(ranked.times.chargeSeconds == times.chargeSeconds
            && ranked.times.dischargeSeconds == times.dischargeSeconds
            && ranked.times.outputOffSeconds == times.outputOffSeconds,
        "a ranked pair carries its own times", what);
}

// Takes any doubles. The times and the operating point come from two separate calls of the model,
// which have to agree on whether the parts oscillate before anything else is compared.
void checkTimes(Family family, double rtOhm, double ctFarad, double currentA)
{
    const OscillatorTimes times = oscillatorTimes(rtOhm, ctFarad, family, currentA);
    const OperatingPoint point = operatingPoint(rtOhm, ctFarad, family, currentA);
    const std::string what = chip(family, rtOhm, ctFarad, currentA) + ": charge "
        + exact(times.chargeSeconds) + " s, discharge " + exact(times.dischargeSeconds) + " s, off "
        + exact(times.outputOffSeconds) + " s";
    // Compares whether each is NaN, not the values, and so fails both for times without a
    // frequency and for a frequency without times.
    TAMBERLO_FUZZ_CHECK(std::isnan(times.dischargeSeconds) == std::isnan(point.frequencyHz)
            && std::isnan(times.chargeSeconds) == std::isnan(point.frequencyHz)
            && std::isnan(times.outputOffSeconds) == std::isnan(point.frequencyHz),
        "the times exist exactly where the parts oscillate", what);
    if (!partsInRange(rtOhm, ctFarad, currentA) || std::isnan(point.frequencyHz))
        return;
    // This family's output is on in one of two oscillator cycles. A charge of 8 µs and a discharge
    // of 2 µs leave it on for 8 µs and off for 12, a period of 20 µs and 40 % duty; the other
    // family has 10 µs and 80 %.
    const bool halved = family == Family::UC3844;
    TAMBERLO_FUZZ_CHECK(times.chargeSeconds > 0.0 && times.dischargeSeconds > 0.0
            && times.outputOffSeconds
                == (halved ? times.chargeSeconds + 2.0 * times.dischargeSeconds
                           : times.dischargeSeconds),
        "the output is off for the discharge, or for 3844/45 a charge and two discharges", what);
    // The output is on for one charge in either family. The tolerance leaves room for a few
    // roundings, as both sides come from the same parts by different arithmetic.
    TAMBERLO_FUZZ_CHECK(
        near((times.chargeSeconds + times.outputOffSeconds) * point.frequencyHz, 1.0, 8 * kEpsilon)
            && near(
                100.0 * times.chargeSeconds * point.frequencyHz, point.dutyPercent, 8 * kEpsilon),
        "on and off make the output's period, and on its duty cycle", what);
}

// Works in two steps: the input's own measurement, which may fit no chip and is held only to
// bounds, then figures computed from a known chip, which must lead back to that chip.
void checkCalibration(Family family, const ThresholdBasis &basis, double rtOhm, double ctFarad,
    double currentA, std::optional<double> measuredHz, std::optional<double> measuredPercent)
{
    // Any measurement: nothing crashes, and a swing found lies between 0 and the widest the
    // thresholds' centre leaves (4 V for the UC384x).
    if (measuredHz) {
        // Called before any range is tested, so that calibrate also meets NaN, infinities and
        // negative values.
        const auto any
            = calibrate(family, rtOhm, ctFarad, { *measuredHz, measuredPercent }, currentA, basis);
        // Null where calibrate gives something other than a calibration, which is a permitted
        // answer to an arbitrary measurement.
        const Calibration *found = std::get_if<Calibration>(&any);
        // The lowest current is passed only to satisfy partsInRange, so that this line tests RT
        // and CT; the current itself is tested at the end. The 1e-300 makes the inclusive inside()
        // leave out 0 and subnormal percentages.
        const bool sane = partsInRange(rtOhm, ctFarad, kMinDischargeCurrentA)
            && std::isfinite(*measuredHz) && *measuredHz > 0.0
            && (!measuredPercent || inside(*measuredPercent, 1e-300, 100.0))
            && inside(currentA, kMinDischargeCurrentA, kMaxDischargeCurrentA);
        if (found && sane)
            TAMBERLO_FUZZ_CHECK(found->swingV > 0.0 && found->swingV < maxSwingV(basis)
                    && std::isfinite(found->dischargeCurrentA),
                "a fitted swing lies between 0 and the widest, and the current is finite",
                chip(family, rtOhm, ctFarad, found->dischargeCurrentA) + " measured "
                    + exact(*measuredHz) + " Hz, swing " + exact(found->swingV));
    }

    const ChipModel typical = chipModel(family, currentA, basis.swingV, basis);
    const OscillatorTimes times = oscillatorTimes(rtOhm, ctFarad, typical);
    // Parts that stall on this chip have no frequency, and so nothing that could be measured.
    if (!partsInRange(rtOhm, ctFarad, currentA) || std::isnan(times.dischargeSeconds))
        return;
    // Within rounding of the stall resistance every wider swing stalls: the nominal swing is
    // the edge of the ones that run, which no fit in doubles can be asked to find.
    if (rtOhm <= stallResistanceOhm(typical) * (1.0 + 1e-9))
        return;
    const OperatingPoint point = operatingPoint(rtOhm, ctFarad, typical);
    const std::string what = chip(family, rtOhm, ctFarad, currentA) + ", measured "
        + exact(point.frequencyHz) + " Hz, " + exact(point.dutyPercent) + " %";
    // The typical chip's own figures give back its swing (1.6 V for the UC384x; and with the
    // duty cycle its current), to the cycle's rounding magnified by how little the cycle moves
    // with them.
    const double cycle = times.chargeSeconds + times.dischargeSeconds;
    // The shorter the discharge is within the cycle, the less it shows in the figures and the
    // wider the tolerance: with a charge nine times the discharge, the cycle is ten discharges and
    // the tolerance 1.1e-5.
    const double tolerance = 1e-6 * (1.0 + cycle / times.dischargeSeconds);
    // Frequency alone has to give back the swing. The current is compared only when the duty cycle
    // is measured as well, because one figure cannot settle two unknowns.
    for (const bool withDuty : { false, true }) {
        const Measurement measured { point.frequencyHz,
            withDuty ? std::optional<double>(point.dutyPercent) : std::nullopt };
        // Kept in a variable because found points into it and is read by both checks below.
        const auto answer = calibrate(family, rtOhm, ctFarad, measured, currentA, basis);
        const Calibration *found = std::get_if<Calibration>(&answer);
        // Has to stand before the next check, which reads through the pointer.
        TAMBERLO_FUZZ_CHECK(found, "what the parts do on the nominal chip, some swing gives", what);
        TAMBERLO_FUZZ_CHECK(near(found->swingV, basis.swingV, tolerance)
                && (!withDuty || near(found->dischargeCurrentA, currentA, tolerance)),
            "the nominal chip's swing (and current) comes back",
            what + (withDuty ? " with the duty cycle" : "") + ": " + exact(found->swingV) + " V, "
                + exact(found->dischargeCurrentA) + " A, tolerance " + exact(tolerance));
    }
}

} // namespace

// The order matters: the current inside a range depends on the request alone and comes before the
// test for a failure; everything after it reads the figures of an answer.
void checkFigures(const DesignRequest &request, const DesignResult &result)
{
    // The zeros only fill in for a missing range; the condition below tests for the range before
    // it uses them.
    const double lowA = request.dischargeCurrentRange ? request.dischargeCurrentRange->lowA : 0.0;
    const double highA = request.dischargeCurrentRange ? request.dischargeCurrentRange->highA : 0.0;
    // Only a range without a current leaves the nominal current to be derived from it. Passing
    // highA as the upper bound of lowA also makes sure that the range is in order.
    if (request.dischargeCurrentRange && !request.dischargeCurrentA
        && inside(lowA, kMinDischargeCurrentA, highA) && highA <= kMaxDischargeCurrentA)
        TAMBERLO_FUZZ_CHECK(inside(nominalCurrentInRangeA(request), lowA, highA),
            "the nominal figures' current lies inside the range",
            exact(lowA) + " to " + exact(highA) + " A: " + exact(nominalCurrentInRangeA(request)));
    if (result.failure)
        return;
    const FamilyTraits &traits = familyTraits(request.family);
    const bool forward = request.mode == DesignMode::Forward;
    // For given parts the current is the result's, since the request may carry none.
    const bool inRange = forward
        ? inside(request.frequencyHz, kMinFrequencyHz, traits.maxFrequencyHz)
            && request.dutyPercent > 0.0 && request.dutyPercent < traits.maxDutyPercent
        : partsInRange(request.rtOhm, request.ctFarad, result.dischargeCurrentA);
    if (!inRange)
        return;
    checkDigits({ result.family, result.dischargeCurrentA, result.rtOhm, result.ctFarad,
        result.frequencyHz, result.dutyPercent, result.digits, swingOf(result.chip),
        partLineTraits(result.part).thresholds });
    for (const RankedPair &ranked : result.standard)
        checkPair(result, ranked);
    if (result.worstCase) {
        const WorstCase &range = result.worstCase->range;
        // Both ends print with the same number of digits, so these must be enough for the end
        // nearest the maximum.
        for (const double duty : { range.dutyPercentMin, range.dutyPercentMax })
            TAMBERLO_FUZZ_CHECK(printedValue(duty, Unit::Percent, result.worstCase->dutyDigits)
                    < traits.maxDutyPercent,
                "the worst case's duty cycles print below the maximum", exact(duty));
    }
    // Given parts have no requested period or duty cycle that their times could be compared with.
    if (!forward)
        return;
    const std::string what = std::string(familyName(request.family)) + ", "
        + exact(request.frequencyHz) + " Hz, " + exact(request.dutyPercent) + " %";
    // At 100 kHz the on and off times together may miss the 10 µs period by about 1 ns.
    TAMBERLO_FUZZ_CHECK(
        near((result.times.chargeSeconds + result.times.outputOffSeconds) * request.frequencyHz,
            1.0, kDesignReturn)
            && near(100.0 * result.times.chargeSeconds * request.frequencyHz, request.dutyPercent,
                kDesignReturn),
        "a design's times make its period and duty cycle", what);

    // The 3844/45 parts: for a 3842/43 design below 5 kΩ, where that family can make them.
    const bool wanted = request.family == Family::UC3842 && result.rtOhm < kRecommendedMinRtOhm;
    // The same request for the other family, so that nominalChip below keeps its current and
    // thresholds' swing where they were given.
    DesignRequest other = request;
    other.family = Family::UC3844;
    // This and the next check go one way only: parts that are given must be allowed, but their
    // absence is never a failure.
    TAMBERLO_FUZZ_CHECK(
        !result.uc3844Parts || wanted, "only a 3842/43 design below 5 kΩ gets 3844/45 parts", what);
    if (!wanted)
        return;
    // An output that is off in every other oscillator cycle stays below 50 %, so the same duty
    // cycle has to lie below that for the family to make it.
    const bool possible = request.dutyPercent < 50.0
        && request.frequencyHz <= lineMaxFrequencyHz(request.part, Family::UC3844);
    TAMBERLO_FUZZ_CHECK(!result.uc3844Parts || possible,
        "3844/45 parts only below 50 % and at most the line's 3844/45 limit", what);
    if (!result.uc3844Parts)
        return;
    // The output's frequency, not the oscillator's, so it compares directly with the request
    // although the oscillator runs twice as fast.
    const OperatingPoint back = operatingPoint(
        result.uc3844Parts->rtOhm, result.uc3844Parts->ctFarad, nominalChip(other));
    TAMBERLO_FUZZ_CHECK(near(back.frequencyHz, request.frequencyHz, kDesignReturn)
            && near(back.dutyPercent, request.dutyPercent, kDesignReturn),
        "the 3844/45 parts give the same output",
        what + ": back as " + exact(back.frequencyHz) + " Hz, " + exact(back.dutyPercent) + " %");
}

// Tests no ranges itself: any RT and CT that read as numbers go on, and the two checks sort out
// which properties apply.
void checkMeasuredParts(Family family, PartLine line, const Fields &fields)
{
    const auto rtOhm = fields.number(3);
    const auto ctFarad = fields.number(4);
    if (!rtOhm || !ctFarad)
        return;
    // An unreadable current falls back to the family's nominal one, while a NaN or a negative
    // number counts as read and is passed on.
    const double currentA = fields.number(5).value_or(familyTraits(family).dischargeCurrentA);
    checkTimes(family, *rtOhm, *ctFarad, currentA);
    // The measurements go on as optionals: a "-" is no number and arrives as none. A duty cycle
    // without a frequency is not used.
    checkCalibration(family, partLineTraits(line).thresholds, *rtOhm, *ctFarad, currentA,
        fields.number(12), fields.number(13));
}

} // namespace tamberlo::fuzz
