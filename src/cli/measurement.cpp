// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/measurement.h"

#include "cli/options.h"
#include "cli/plaintext.h"
#include "core/quantity.h"
#include "words/findings.h"

#include <QStringList>

#include <cmath>

namespace tamberlo::cli {

namespace {

// The fewest digits, four at least, with which a frequency prints apart from a lower one.
int digitsApart(double frequencyHz, double lowerHz)
{
    int digits = kMinFigureDigits;
    // Compares the values as they print, not as they are: 80.004 kHz and 80.001 kHz both round to
    // 80.00 at four digits and part at five. Equal values never part, so the upper limit on digits
    // is what ends the loop for them.
    while (digits < kMaxSignificantDigits
        && !(printedValue(lowerHz, Unit::Hertz, digits)
            < printedValue(frequencyHz, Unit::Hertz, digits)))
        ++digits;
    return digits;
}

// Words a calibration that found no chip to match. A measured duty cycle that leaves no discharge
// time is reported as a usage mistake with its range; a frequency out of the parts' reach exits
// with kExitNoOscillation.
Failure noFit(const Request &request, const DesignResult &result, const CalibrationFailure &failure)
{
    if (failure.fault == CalibrationFault::NoDischargeTime) {
        const Option &duty = option("measured-duty");
        return { kExitUsage,
            optionName(duty) + ": " + shortestDecimal(request.measuredDutyPercent.value_or(0.0))
                + " % leaves no time to discharge CT at the measured frequency (its range is "
                + rangeText(duty, ChipChoice { result.part, result.family }) + ")" };
    }
    // The measured frequency beyond the one the parts reach at the model's narrowest or
    // widest swing, each printed with the digits that set the two apart.
    const double measuredHz = request.measuredFrequencyHz.value_or(0.0);
    // Every fault other than this one and the one handled above is worded as too slow, so a new
    // CalibrationFault needs its own branch.
    const bool faster = failure.fault == CalibrationFault::FasterThanAnySwing;
    // digitsApart() takes the higher frequency first: the measured one when it is too fast, the
    // limit when it is too slow.
    const int digits
        = faster ? digitsApart(measuredHz, failure.limit) : digitsApart(failure.limit, measuredHz);
    // The upper swing named is the smaller of the model's limit and what this part's thresholds
    // allow.
    const std::string bound = faster ? std::string(" run no faster than ")
            + formatEngineering(failure.limit, Unit::Hertz, digits)
            + (request.measuredDutyPercent ? " at the measured duty cycle" : "")
            + " with a swing above " + voltsText(kMinSwingV)
                                     : std::string(" run no slower than ")
            + formatEngineering(failure.limit, Unit::Hertz, digits) + " with a swing below "
            + voltsText(std::fmin(kMaxSwingV, maxSwingV(partLineTraits(result.part).thresholds)));
    return { kExitNoOscillation,
        optionName(option("measured-freq")) + ": no threshold swing gives "
            + formatEngineering(measuredHz, Unit::Hertz, digits) + ": RT "
            + formatEngineering(result.rtOhm, Unit::Ohm, result.digits.rt) + " and CT "
            + formatEngineering(result.ctFarad, Unit::Farad, result.digits.ct) + bound };
}

// The command line of the design that the parts' figures make on the nominal chip, as
// printed, with every parameter fitted; checked as tamberlo-calc would take it. Its chip is
// the part --chip named, else the family's first part.
void addRedesign(const Request &request, const DesignResult &result, BenchCheck &check)
{
    // The program name comes first because readRequest() takes arguments with argv[0] in front.
    // The same list is checked below and then joined into the printed line, so what is shown is
    // what was checked.
    QStringList arguments { QStringLiteral("tamberlo-calc") };
    const auto add = [&](const char *name, const std::string &value) {
        arguments << QString::fromStdString(optionName(option(name)))
                  << QString::fromStdString(value);
    };
    add("chip",
        !request.partNumber.empty()           ? request.partNumber
            : result.family == Family::UC3842 ? "3842"
                                              : "3844");
    // Frequency and duty cycle each carry one digit more than their base count, so that rounding
    // shifts the redesign less.
    add("freq", argumentText(result.frequencyHz, Unit::Hertz, kMinFigureDigits + 1));
    add("duty", argumentText(result.dutyPercent, Unit::Percent, result.digits.duty + 1));
    // swingV is in volts but is rounded under Unit::Percent, and shortestDecimal() writes it as a
    // bare number without a unit.
    add("threshold-swing",
        shortestDecimal(
            printedValue(check.calibration.swingV, Unit::Percent, kMinFigureDigits + 1)));
    // A current that was not fitted is left off the line, which then carries the swing as its only
    // fitted value.
    if (check.calibration.currentFitted)
        add("discharge-current",
            argumentText(check.calibration.dischargeCurrentA, Unit::Ampere, kMinFigureDigits + 1));

    // Holds the first reason against the command line, from parsing or, if that succeeds, from
    // evaluating the design. Empty means accepted, so either redesign or noRedesign gets set. A
    // refusal does not fail the bench check, whose calibration still stands.
    std::string refusal;
    const std::variant<Request, Failure> read = readRequest(arguments);
    if (const Failure *refused = std::get_if<Failure>(&read))
        refusal = refused->message;
    else if (const std::optional<Verdict> failure
        = evaluateDesign(std::get<Request>(read).design).failure)
        refusal = words::commandSentence(*failure);
    if (refusal.empty())
        check.redesign = arguments.join(QLatin1Char(' ')).toStdString();
    else
        check.noRedesign = "no command line redesigns with the fitted chip: " + refusal;
}

} // namespace

// Fits the chip to the measurement, using the RT, CT, chip current and part thresholds of the
// evaluated design. Call it only with a result that has no failure and a request that has a
// measured frequency, as run() does; a missing frequency would enter the fit as 0 Hz. A missing
// duty cycle is passed on as missing.
std::variant<BenchCheck, Failure> checkBench(const Request &request, const DesignResult &result)
{
    const Measurement measured { request.measuredFrequencyHz.value_or(0.0),
        request.measuredDutyPercent };
    const std::variant<Calibration, CalibrationFailure> calibrated
        = calibrate(result.family, result.rtOhm, result.ctFarad, measured,
            result.chip.dischargeCurrentA, partLineTraits(result.part).thresholds);
    if (const CalibrationFailure *failure = std::get_if<CalibrationFailure>(&calibrated))
        return noFit(request, result, *failure);
    // The last two members start empty, and addRedesign() fills one of them from the calibration
    // stored here.
    BenchCheck check { measured, std::get<Calibration>(calibrated), {}, {} };
    addRedesign(request, result, check);
    return check;
}

} // namespace tamberlo::cli
