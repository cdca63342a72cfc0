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

    // One charge and one discharge take the whole period for 3842/43, half of it for
    // 3844/45, whose output runs at half the oscillator's frequency.
    const double dischargeTime = chipIndex == 0 ? offTime : period * -0.5 + offTime;
    const double sinkCurrent = dischargeCurrent(chipIndex);

    const double tau = -(onTime / kLnChargeRatio);
    const double exponent = -(dischargeTime / tau);
    const double decay = std::exp(exponent);

    // While discharging, RT keeps charging CT against the sink current, and the voltage
    // across RT climbs back from 2.2 V to 3.8 V.
    const double resistance
        = (kRtVoltageHigh - kRtVoltageLow * decay) / ((1.0 - decay) * sinkCurrent);
    const double capacitance = tau / resistance;

    return { resistance / 1000.0, capacitance * 1000000000.0 };
}

bool isRealizable(const TimingParts &parts) noexcept
{
    return std::isfinite(parts.rtKiloOhm) && std::isfinite(parts.ctNanoFarad);
}

double dischargeCurrent(int chipIndex) noexcept
{
    return chipIndex == 0 ? kDischargeCurrent3842 : kDischargeCurrent3844;
}

double stallResistanceOhm(int chipIndex) noexcept
{
    return kRtVoltageHigh / dischargeCurrent(chipIndex);
}

OperatingPoint operatingPoint(double rtOhm, double ctFarad, int chipIndex) noexcept
{
    const double sinkVoltage = dischargeCurrent(chipIndex) * rtOhm;
    const double tau = rtOhm * ctFarad;
    const double charge = tau * -kLnChargeRatio;
    const double discharge
        = tau * std::log((sinkVoltage - kRtVoltageLow) / (sinkVoltage - kRtVoltageHigh));
    // Compared as resistances, so that RT given as exactly 3.8 V / k stalls however the
    // product k * RT rounds.
    if (!(rtOhm > stallResistanceOhm(chipIndex)) || !std::isfinite(discharge))
        return { std::nan(""), std::nan("") };
    const double period = chipIndex == 0 ? charge + discharge : 2.0 * (charge + discharge);
    return { 1.0 / period, 100.0 * charge / period };
}

} // namespace tamberlo
