// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timing.h"

#include <cmath>

namespace tamberlo {

namespace {

// One charge and one discharge of CT, and whether the discharge ever ends.
struct Cycle {
    double charge;
    double discharge;
    bool oscillates;
};

Cycle cycleOf(double rtOhm, double ctFarad, const ChipModel &chip) noexcept
{
    const RtVoltages v = rtVoltages(chip);
    const double sinkVoltage = chip.dischargeCurrentA * rtOhm;
    const double tau = rtOhm * ctFarad;
    const double charge = tau * chargeTimeConstants(chip);
    const double discharge = tau * std::log((sinkVoltage - v.atUpper) / (sinkVoltage - v.atLower));
    // Compared as resistances, so that RT given as exactly (VREF − VL) / k stalls however the
    // product k * RT rounds.
    const bool oscillates = rtOhm > v.atLower / chip.dischargeCurrentA && std::isfinite(discharge);
    return { charge, discharge, oscillates };
}

ChipModel nominalChip(Family family, double dischargeCurrentA) noexcept
{
    return chipModel(family, dischargeCurrentA);
}

} // namespace

TimingParts computeTiming(double frequencyHz, double dutyPercent, Family family) noexcept
{
    return computeTiming(frequencyHz, dutyPercent, family, familyTraits(family).dischargeCurrentA);
}

TimingParts computeTiming(
    double frequencyHz, double dutyPercent, Family family, double dischargeCurrentA) noexcept
{
    return computeTiming(frequencyHz, dutyPercent, nominalChip(family, dischargeCurrentA));
}

TimingParts computeTiming(double frequencyHz, double dutyPercent, const ChipModel &chip) noexcept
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
    const double dischargeTime = !chip.halvesOutput ? offTime : period * -0.5 + offTime;

    const RtVoltages v = rtVoltages(chip);
    const double tau = onTime / chargeTimeConstants(chip);
    const double exponent = -(dischargeTime / tau);
    const double decay = std::exp(exponent);

    // While discharging, RT keeps charging CT against the sink current, and the voltage
    // across RT climbs back from VREF − VH to VREF − VL.
    const double resistance
        = (v.atLower - v.atUpper * decay) / ((1.0 - decay) * chip.dischargeCurrentA);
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
    return operatingPoint(rtOhm, ctFarad, nominalChip(family, dischargeCurrentA));
}

OperatingPoint operatingPoint(double rtOhm, double ctFarad, const ChipModel &chip) noexcept
{
    const Cycle cycle = cycleOf(rtOhm, ctFarad, chip);
    if (!cycle.oscillates)
        return { std::nan(""), std::nan("") };
    const double period = !chip.halvesOutput ? cycle.charge + cycle.discharge
                                             : 2.0 * (cycle.charge + cycle.discharge);
    return { 1.0 / period, 100.0 * cycle.charge / period };
}

OscillatorTimes oscillatorTimes(
    double rtOhm, double ctFarad, Family family, double dischargeCurrentA) noexcept
{
    return oscillatorTimes(rtOhm, ctFarad, nominalChip(family, dischargeCurrentA));
}

OscillatorTimes oscillatorTimes(double rtOhm, double ctFarad, const ChipModel &chip) noexcept
{
    const Cycle cycle = cycleOf(rtOhm, ctFarad, chip);
    if (!cycle.oscillates)
        return { std::nan(""), std::nan(""), std::nan("") };
    const double off = !chip.halvesOutput ? cycle.discharge : cycle.charge + 2.0 * cycle.discharge;
    return { cycle.charge, cycle.discharge, off };
}

double dutyPercentOf(double rtOhm, Family family, double dischargeCurrentA) noexcept
{
    return dutyPercentOf(rtOhm, nominalChip(family, dischargeCurrentA));
}

double dutyPercentOf(double rtOhm, const ChipModel &chip) noexcept
{
    return operatingPoint(rtOhm, kProbeCtFarad, chip).dutyPercent;
}

double oscillatorFrequencyHz(double outputFrequencyHz, Family family) noexcept
{
    return family == Family::UC3842 ? outputFrequencyHz : 2.0 * outputFrequencyHz;
}

} // namespace tamberlo
