// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration.h"

#include "core/chip.h"
#include "core/timing.h"

#include <cmath>
#include <limits>

namespace tamberlo {

namespace {

// Where the thresholds sit: c, VREF less their centre (with the swing s the voltages across RT
// at the ends of CT's swing are c + s/2 and c − s/2), and the widest swing about that centre.
struct Centre {
    double belowReferenceV;
    double maxSwingV;
};

Centre centreOf(const ThresholdBasis &basis) noexcept
{
    return { basis.referenceV - thresholdCentreV(basis), std::fmin(kMaxSwingV, maxSwingV(basis)) };
}

// A cycle in time constants RT·CT: the charge 2·atanh(s/(2c)) and the discharge
// 2·atanh(s/(2(x − c))) with x = k·RT.
double chargeConstants(double swingV, const Centre &centre) noexcept
{
    return 2.0 * std::atanh(swingV / (2.0 * centre.belowReferenceV));
}

double cycleConstants(double swingV, double sinkV, const Centre &centre) noexcept
{
    const double over = sinkV - centre.belowReferenceV;
    if (!(swingV < 2.0 * over))
        return std::numeric_limits<double>::infinity();
    return chargeConstants(swingV, centre) + 2.0 * std::atanh(swingV / (2.0 * over));
}

// The swing whose cycle lasts `constants` time constants with the sink at sinkV: the cycle
// rises with the swing, from 0 at none.
std::optional<double> swingForCycle(double constants, double sinkV, const Centre &centre) noexcept
{
    const double highest
        = std::fmin(centre.maxSwingV, 2.0 * (sinkV - centre.belowReferenceV)) * (1.0 - 1e-12);
    if (!(highest > 0.0) || !(cycleConstants(highest, sinkV, centre) > constants))
        return std::nullopt;
    double low = 0.0;
    double high = highest;
    for (int step = 0; step < 200 && low < high; ++step) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high)
            break;
        (cycleConstants(middle, sinkV, centre) < constants ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

struct Fit {
    double swingV;
    double currentA;
};

// The closed form of a frequency and a duty cycle: the charge gives the swing, the discharge
// the current.
std::optional<Fit> fitBoth(Family family, double rtOhm, double ctFarad, double frequencyHz,
    double dutyPercent, const Centre &centre) noexcept
{
    const double tau = rtOhm * ctFarad;
    const double charge = (dutyPercent / 100.0) / frequencyHz / tau;
    const double discharge = 1.0 / oscillatorFrequencyHz(frequencyHz, family) / tau - charge;
    if (!(discharge > 0.0))
        return std::nullopt;
    const double swingV = 2.0 * centre.belowReferenceV * std::tanh(0.5 * charge);
    const double over = swingV / (2.0 * std::tanh(0.5 * discharge));
    return Fit { swingV, (centre.belowReferenceV + over) / rtOhm };
}

} // namespace

std::variant<Calibration, CalibrationFailure> calibrate(Family family, double rtOhm, double ctFarad,
    const Measurement &measured, double nominalCurrentA, const ThresholdBasis &basis) noexcept
{
    const Centre centre = centreOf(basis);
    const double tau = rtOhm * ctFarad;
    const auto swingAt = [&](double frequencyHz, double currentA) {
        return swingForCycle(
            1.0 / oscillatorFrequencyHz(frequencyHz, family) / tau, currentA * rtOhm, centre);
    };
    Calibration result {};
    result.currentPercentPerTenthDutyPoint = std::nan("");
    if (measured.dutyPercent) {
        const double maxDutyPercent = familyTraits(family).maxDutyPercent;
        const std::optional<Fit> fit = *measured.dutyPercent < maxDutyPercent
            ? fitBoth(family, rtOhm, ctFarad, measured.frequencyHz, *measured.dutyPercent, centre)
            : std::nullopt;
        if (!fit)
            return CalibrationFailure { CalibrationFault::NoDischargeTime, maxDutyPercent };
        if (!(fit->swingV < centre.maxSwingV))
            return CalibrationFailure { CalibrationFault::SlowerThanAnySwing,
                1.0
                    / (oscillatorFrequencyHz(1.0, family) * tau
                        * chargeConstants(centre.maxSwingV, centre)) };
        // The charge alone gives the swing: at this duty cycle it lasts long enough for the
        // narrowest swing up to this frequency.
        if (!(fit->swingV > kMinSwingV))
            return CalibrationFailure { CalibrationFault::FasterThanAnySwing,
                (*measured.dutyPercent / 100.0) / (tau * chargeConstants(kMinSwingV, centre)) };
        result.swingV = fit->swingV;
        result.dischargeCurrentA = fit->currentA;
        result.currentFitted = true;
        // How far a tenth of a point of duty, and 1 % of frequency, move the fit.
        const double tenth = *measured.dutyPercent < maxDutyPercent - 0.1 ? 0.1 : -0.1;
        if (const std::optional<Fit> moved = fitBoth(family, rtOhm, ctFarad, measured.frequencyHz,
                *measured.dutyPercent + tenth, centre))
            result.currentPercentPerTenthDutyPoint
                = 100.0 * std::abs(moved->currentA / fit->currentA - 1.0);
        const std::optional<Fit> faster = fitBoth(
            family, rtOhm, ctFarad, 1.01 * measured.frequencyHz, *measured.dutyPercent, centre);
        result.swingPercentPerFrequencyPercent
            = faster ? 100.0 * std::abs(faster->swingV / fit->swingV - 1.0) : std::nan("");
        return result;
    }
    const std::optional<double> swingV = swingAt(measured.frequencyHz, nominalCurrentA);
    if (!swingV) {
        // The slowest the parts run: the widest swing the model admits.
        const double widest
            = std::fmin(centre.maxSwingV, 2.0 * (nominalCurrentA * rtOhm - centre.belowReferenceV))
            * (1.0 - 1e-12);
        const double constants = cycleConstants(widest, nominalCurrentA * rtOhm, centre);
        return CalibrationFailure { CalibrationFault::SlowerThanAnySwing,
            std::isfinite(constants) && widest > 0.0
                ? 1.0 / (oscillatorFrequencyHz(1.0, family) * tau * constants)
                : std::numeric_limits<double>::infinity() };
    }
    if (!(*swingV > kMinSwingV)) {
        // The fastest the parts run: the narrowest swing the model admits.
        const double constants = cycleConstants(kMinSwingV, nominalCurrentA * rtOhm, centre);
        return CalibrationFailure { CalibrationFault::FasterThanAnySwing,
            1.0 / (oscillatorFrequencyHz(1.0, family) * tau * constants) };
    }
    result.swingV = *swingV;
    result.dischargeCurrentA = nominalCurrentA;
    result.currentFitted = false;
    const std::optional<double> faster = swingAt(1.01 * measured.frequencyHz, nominalCurrentA);
    result.swingPercentPerFrequencyPercent
        = faster ? 100.0 * std::abs(*faster / *swingV - 1.0) : std::nan("");
    return result;
}

} // namespace tamberlo
