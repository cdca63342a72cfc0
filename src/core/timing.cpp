// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timing.h"

#include <cmath>

namespace tamberlo {

namespace {

// ln(2.2 / 3.8): the voltage across RT falls from 3.8 V to 2.2 V while CT charges.
constexpr double kLnChargeRatio = -0.5465437063680699;

} // namespace

TimingParts computeTiming(double frequencyHz, double dutyPercent, Family family) noexcept
{
    return computeTiming(frequencyHz, dutyPercent, family, familyTraits(family).dischargeCurrentA);
}

TimingParts computeTiming(
    double frequencyHz, double dutyPercent, Family family, double dischargeCurrentA) noexcept
{
    // A spin box with a minimum of 0 takes a typed "-0" as negative zero; it means 0, and
    // would otherwise flip the sign of the time constant and leave no result. Adding +0.0
    // changes no other number.
    frequencyHz += 0.0;
    dutyPercent += 0.0;

    // The order and grouping of every operation below is deliberate: the on time is the
    // duty fraction times the period, so that the maximum duty leaves exactly zero
    // discharge time, and the signs of zeros and infinities fall out as IEEE 754 says.
    const double period = 1.0 / frequencyHz;
    const double onTime = (dutyPercent / 100.0) * period;
    const double offTime = period - onTime;

    // One charge and one discharge take the whole period for 3842/43, half of it for
    // 3844/45, whose output runs at half the oscillator's frequency.
    const double dischargeTime = family == Family::UC3842 ? offTime : period * -0.5 + offTime;

    const double tau = -(onTime / kLnChargeRatio);
    const double exponent = -(dischargeTime / tau);
    const double decay = std::exp(exponent);

    // While discharging, RT keeps charging CT against the sink current, and the voltage
    // across RT climbs back from 2.2 V to 3.8 V.
    const double resistance
        = (kRtVoltageHigh - kRtVoltageLow * decay) / ((1.0 - decay) * dischargeCurrentA);
    const double capacitance = tau / resistance;

    return { resistance, capacitance };
}

bool isRealizable(const TimingParts &parts) noexcept
{
    return std::isfinite(parts.rtOhm) && std::isfinite(parts.ctFarad);
}

double stallResistanceOhm(Family family) noexcept
{
    return stallResistanceOhm(familyTraits(family).dischargeCurrentA);
}

double stallResistanceOhm(double dischargeCurrentA) noexcept
{
    return kRtVoltageHigh / dischargeCurrentA;
}

OperatingPoint operatingPoint(double rtOhm, double ctFarad, Family family) noexcept
{
    return operatingPoint(rtOhm, ctFarad, family, familyTraits(family).dischargeCurrentA);
}

OperatingPoint operatingPoint(
    double rtOhm, double ctFarad, Family family, double dischargeCurrentA) noexcept
{
    const double sinkVoltage = dischargeCurrentA * rtOhm;
    const double tau = rtOhm * ctFarad;
    const double charge = tau * -kLnChargeRatio;
    const double discharge
        = tau * std::log((sinkVoltage - kRtVoltageLow) / (sinkVoltage - kRtVoltageHigh));
    // Compared as resistances, so that RT given as exactly 3.8 V / k stalls however the
    // product k * RT rounds.
    if (!(rtOhm > stallResistanceOhm(dischargeCurrentA)) || !std::isfinite(discharge))
        return { std::nan(""), std::nan("") };
    const double period
        = family == Family::UC3842 ? charge + discharge : 2.0 * (charge + discharge);
    return { 1.0 / period, 100.0 * charge / period };
}

double dutyPercentOf(double rtOhm, Family family, double dischargeCurrentA) noexcept
{
    return operatingPoint(rtOhm, kProbeCtFarad, family, dischargeCurrentA).dutyPercent;
}

double oscillatorFrequencyHz(double outputFrequencyHz, Family family) noexcept
{
    return family == Family::UC3842 ? outputFrequencyHz : 2.0 * outputFrequencyHz;
}

} // namespace tamberlo
