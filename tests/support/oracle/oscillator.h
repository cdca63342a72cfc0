// SPDX-License-Identifier: GPL-3.0-or-later
// The UC384x oscillator worked out afresh from its circuit, for the tests to check the
// program against. Nothing here comes from the program's code or its order of operations:
// the times come from the capacitor's exponential charge and discharge, in long double, and
// the parts of a design are found by bisection on those times, not by inverting them.
//
// The circuit: RT runs from the 5 V reference to CT. While the output is on, CT charges
// through RT from the lower threshold 1.2 V to the upper one, 2.8 V. Then the chip's current
// sink pulls CT back down to 1.2 V against the current that RT keeps feeding it. A UC3842/43
// output is on for one charge of each oscillator cycle; a UC3844/45's toggle flip-flop takes
// every other cycle, so its output runs at half the oscillator's frequency and is on for one
// charge in two cycles.
#pragma once

#include <cmath>
#include <limits>

namespace oracle {

inline constexpr long double kReferenceVolts = 5.0L;
inline constexpr long double kUpperThresholdVolts = 2.8L;
inline constexpr long double kLowerThresholdVolts = 1.2L;

// The discharge currents of the model: 8.3 mA for 3842/43, 10 mA for 3844/45.
inline constexpr double kNominalCurrent3842 = 0.0083;
inline constexpr double kNominalCurrent3844 = 0.01;

struct Point {
    double frequencyHz; // the output's
    double dutyPercent; // the output's largest duty cycle
    double chargeSeconds; // one charge of CT
    double dischargeSeconds; // one discharge of CT
};

// The time for an RC node to move from `from` to `to` while relaxing towards `target`, with
// time constant tau: infinite where it never gets there.
long double relaxTime(long double tau, long double from, long double to, long double target);

// What parts make the oscillator do; NaN where CT never discharges (RT at or below the
// stall resistance: RT alone then feeds at least the sink's current at 1.2 V).
Point operatingPoint(double rtOhm, double ctFarad, bool halvedOutput, double currentA);

// The RT at which the sink just balances RT's current at the lower threshold: 3.8 V / k.
double stallResistanceOhm(double currentA);

struct Parts {
    double rtOhm;
    double ctFarad;
};

// The parts of a design: the RT whose duty cycle is the one asked for (the duty cycle
// depends on RT alone and rises with it), found by bisection on RT's margin above the stall
// resistance; then the CT that gives the frequency (the frequency is inversely proportional
// to CT). The duty cycle must lie above 0 and below the family's maximum.
Parts design(double frequencyHz, double dutyPercent, bool halvedOutput, double currentA);

// A chip of any thresholds, reference and discharge current, with a stray capacitance on the
// CT pin that adds to CT: the same circuit as above, its numbers given.
struct Chip {
    long double referenceVolts = kReferenceVolts;
    long double lowerVolts = kLowerThresholdVolts;
    long double upperVolts = kUpperThresholdVolts;
    long double currentA = 0.0083L;
    long double strayFarad = 0.0L;
};

// The thresholds of a swing about 2 V.
inline Chip chipWithSwing(long double swingVolts, long double currentA)
{
    Chip chip;
    chip.lowerVolts = 2.0L - 0.5L * swingVolts;
    chip.upperVolts = 2.0L + 0.5L * swingVolts;
    chip.currentA = currentA;
    return chip;
}

inline Point operatingPointOn(double rtOhm, double ctFarad, bool halvedOutput, const Chip &chip)
{
    const long double tau = static_cast<long double>(rtOhm) * (ctFarad + chip.strayFarad);
    const long double charge
        = relaxTime(tau, chip.lowerVolts, chip.upperVolts, chip.referenceVolts);
    const long double discharge = relaxTime(
        tau, chip.upperVolts, chip.lowerVolts, chip.referenceVolts - rtOhm * chip.currentA);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(discharge))
        return { nan, nan, static_cast<double>(charge), nan };
    const long double cycle = charge + discharge;
    const long double period = halvedOutput ? 2.0L * cycle : cycle;
    return { static_cast<double>(1.0L / period), static_cast<double>(100.0L * charge / period),
        static_cast<double>(charge), static_cast<double>(discharge) };
}

// The design sheet's and the command line's chip, the same for all four parts: the datasheets'
// 8.3 mA (7.8 to 8.8 mA at 25 °C), and the thresholds' swing about 2 V spread over
// 1.50 V to 1.81 V (the spread that covers the datasheets' 47 to 57 kHz at 10 kΩ, 3.3 nF).
inline constexpr double kChipCurrent = 0.0083;
inline constexpr double kChipCurrentMin = 0.0078;
inline constexpr double kChipCurrentMax = 0.0088;
inline constexpr double kChipSwingMin = 1.50;
inline constexpr double kChipSwingMax = 1.81;

// The stall resistance of the slowest corner: the lowest current and the widest swing, whose
// lower threshold lies lowest.
inline double cornerStallResistanceOhm(
    long double currentA = kChipCurrentMin, long double swingVolts = kChipSwingMax)
{
    return static_cast<double>((kReferenceVolts - (2.0L - 0.5L * swingVolts)) / currentA);
}

// RT less its tolerance (a fraction) above that resistance, in percent.
inline double cornerStallMarginPercent(double rtOhm, double rtTolerance)
{
    return 100.0 * (rtOhm * (1.0 - rtTolerance) / cornerStallResistanceOhm() - 1.0);
}

} // namespace oracle
