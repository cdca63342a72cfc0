// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration.h"

#include "core/timing.h"

#include <cmath>

namespace tamberlo {

namespace {

// ln(3.8 / 2.2): the charge lasts this many time constants.
const double kChargeTimeConstants = std::log(kRtVoltageHigh / kRtVoltageLow);

} // namespace

double chargeOnlyFrequencyHz(double rtOhm, double ctFarad, Family family) noexcept
{
    const double charge = rtOhm * ctFarad * kChargeTimeConstants;
    return (family == Family::UC3842 ? 1.0 : 0.5) / charge;
}

std::variant<Calibration, CalibrationFailure> calibrate(
    Family family, double rtOhm, double ctFarad, const Measurement &measured) noexcept
{
    Calibration result {};
    double chargeSeconds = rtOhm * ctFarad * kChargeTimeConstants;
    double ctFaradUsed = ctFarad;
    if (measured.dutyPercent) {
        const double maxDutyPercent = familyTraits(family).maxDutyPercent;
        if (!(*measured.dutyPercent < maxDutyPercent))
            return CalibrationFailure { CalibrationFault::NoDischargeTime, maxDutyPercent };
        // The output is on for one charge in each of its periods, on both families.
        chargeSeconds = (*measured.dutyPercent / 100.0) / measured.frequencyHz;
        ctFaradUsed = chargeSeconds / (rtOhm * kChargeTimeConstants);
        result.ctEffectiveFarad = ctFaradUsed;
    } else if (!(measured.frequencyHz < chargeOnlyFrequencyHz(rtOhm, ctFarad, family))) {
        return CalibrationFailure { CalibrationFault::AboveChargeOnlyFrequency,
            chargeOnlyFrequencyHz(rtOhm, ctFarad, family) };
    }
    const double cycleSeconds = 1.0 / oscillatorFrequencyHz(measured.frequencyHz, family);
    const double dischargeSeconds = cycleSeconds - chargeSeconds;
    if (!(dischargeSeconds > 0.0)) {
        // Only rounding leaves no time here, at the very edge of what is allowed.
        if (measured.dutyPercent)
            return CalibrationFailure { CalibrationFault::NoDischargeTime,
                familyTraits(family).maxDutyPercent };
        return CalibrationFailure { CalibrationFault::AboveChargeOnlyFrequency,
            chargeOnlyFrequencyHz(rtOhm, ctFarad, family) };
    }
    // While the sink k is on, the voltage across RT climbs from 2.2 V towards k·RT and reaches
    // 3.8 V after td = τ·ln((k·RT − 2.2)/(k·RT − 3.8)). Solved for k, with x = td/τ:
    // k·RT = 3.8 + 1.6 / (e^x − 1). expm1 keeps the digits of a short discharge.
    const double timeConstants = dischargeSeconds / (rtOhm * ctFaradUsed);
    result.dischargeCurrentA
        = (kRtVoltageHigh + (kRtVoltageHigh - kRtVoltageLow) / std::expm1(timeConstants)) / rtOhm;
    return result;
}

} // namespace tamberlo
