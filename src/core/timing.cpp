// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing.h"

#include <cmath>

namespace tamberlo {

namespace {

    // ln(2.2 / 3.8): the voltage across RT falls from 3.8 V to 2.2 V while CT charges.
    constexpr double kLnChargeRatio = -0.5465437063680699;
    constexpr double kRtVoltageHigh = 3.8;
    constexpr double kRtVoltageLow = 2.2;

    constexpr double kDischargeCurrent3842 = 0.0083; // amperes
    constexpr double kDischargeCurrent3844 = 0.01; // amperes

} // namespace

ChipLimits chipLimits(int chipIndex) noexcept
{
    if (chipIndex == 0)
        return { 500.0, 100.0 };
    return { 250.0, 50.0 };
}

TimingParts computeTiming(double frequencyKHz, double dutyPercent, int chipIndex) noexcept
{
    // A spin box with a minimum of 0 takes a typed "-0" as negative zero; it means 0, and
    // would otherwise flip the sign of the time constant and leave no result. Adding +0.0
    // changes no other number.
    frequencyKHz += 0.0;
    dutyPercent += 0.0;

    // The order and grouping of every operation below is deliberate: the on time is the
    // duty fraction times the period, so that the maximum duty leaves exactly zero
    // discharge time, and the signs of zeros and infinities fall out as IEEE 754 says.
    const double period = 1.0 / (frequencyKHz * 1000.0);
    const double onTime = (dutyPercent / 100.0) * period;
    const double offTime = period - onTime;

    double dischargeTime;
    double dischargeCurrent;
    if (chipIndex == 0) {
        dischargeTime = offTime;
        dischargeCurrent = kDischargeCurrent3842;
    } else {
        // One charge and one discharge take half the output period.
        dischargeTime = period * -0.5 + offTime;
        dischargeCurrent = kDischargeCurrent3844;
    }

    const double tau = -(onTime / kLnChargeRatio);
    const double exponent = -(dischargeTime / tau);
    const double decay = std::exp(exponent);

    // While discharging, RT keeps charging CT against the sink current, and the voltage
    // across RT climbs back from 2.2 V to 3.8 V.
    const double resistance
        = (kRtVoltageHigh - kRtVoltageLow * decay) / ((1.0 - decay) * dischargeCurrent);
    const double capacitance = tau / resistance;

    return { resistance / 1000.0, capacitance * 1000000000.0 };
}

bool isRealizable(const TimingParts &parts) noexcept
{
    return std::isfinite(parts.rtKiloOhm) && std::isfinite(parts.ctNanoFarad);
}

} // namespace tamberlo
