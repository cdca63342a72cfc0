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
inline long double relaxTime(long double tau, long double from, long double to, long double target)
{
    const long double ratio = (from - target) / (to - target);
    if (!(ratio > 1.0L))
        return std::numeric_limits<long double>::infinity();
    return tau * std::log(ratio);
}

namespace detail {

struct Times {
    long double charge;
    long double discharge; // infinite where CT never discharges
};

inline Times times(long double rt, long double ct, long double currentA)
{
    const long double tau = rt * ct;
    const long double charge
        = relaxTime(tau, kLowerThresholdVolts, kUpperThresholdVolts, kReferenceVolts);
    // With the sink on, CT relaxes towards the voltage at which RT carries the sink's current.
    const long double sinkTarget = kReferenceVolts - rt * currentA;
    return { charge, relaxTime(tau, kUpperThresholdVolts, kLowerThresholdVolts, sinkTarget) };
}

inline long double dutyPercent(const Times &t, bool halvedOutput)
{
    const long double cycle = t.charge + t.discharge;
    return 100.0L * t.charge / (halvedOutput ? 2.0L * cycle : cycle);
}

} // namespace detail

// What parts make the oscillator do; NaN where CT never discharges (RT at or below the
// stall resistance: RT alone then feeds at least the sink's current at 1.2 V).
inline Point operatingPoint(double rtOhm, double ctFarad, bool halvedOutput, double currentA)
{
    const detail::Times t = detail::times(rtOhm, ctFarad, currentA);
    if (!std::isfinite(t.discharge)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return { nan, nan, static_cast<double>(t.charge), nan };
    }
    const long double cycle = t.charge + t.discharge;
    const long double period = halvedOutput ? 2.0L * cycle : cycle;
    return { static_cast<double>(1.0L / period),
        static_cast<double>(detail::dutyPercent(t, halvedOutput)), static_cast<double>(t.charge),
        static_cast<double>(t.discharge) };
}

// The RT at which the sink just balances RT's current at the lower threshold: 3.8 V / k.
inline double stallResistanceOhm(double currentA)
{
    return static_cast<double>((kReferenceVolts - kLowerThresholdVolts) / currentA);
}

struct Parts {
    double rtOhm;
    double ctFarad;
};

// The parts of a design: the RT whose duty cycle is the one asked for (the duty cycle
// depends on RT alone and rises with it), found by bisection on RT's margin above the stall
// resistance; then the CT that gives the frequency (the frequency is inversely proportional
// to CT). The duty cycle must lie above 0 and below the family's maximum.
inline Parts design(double frequencyHz, double dutyPercent, bool halvedOutput, double currentA)
{
    const long double stall = (kReferenceVolts - kLowerThresholdVolts) / currentA;
    const long double probeCt = 1e-9L;
    const auto duty = [&](long double logMargin) {
        const long double rt = stall * (1.0L + std::pow(10.0L, logMargin));
        return detail::dutyPercent(detail::times(rt, probeCt, currentA), halvedOutput);
    };
    // Bisection on the logarithm of the margin, which spans many decades near the stall.
    long double low = -40.0L; // margin 1e-40
    long double high = 12.0L; // margin 1e12
    for (int i = 0; i < 300; ++i) {
        const long double mid = 0.5L * (low + high);
        if (duty(mid) < dutyPercent)
            low = mid;
        else
            high = mid;
    }
    const long double rt = stall * (1.0L + std::pow(10.0L, 0.5L * (low + high)));
    const detail::Times t = detail::times(rt, probeCt, currentA);
    const long double cycle = t.charge + t.discharge;
    const long double frequency = 1.0L / (halvedOutput ? 2.0L * cycle : cycle);
    return { static_cast<double>(rt), static_cast<double>(probeCt * frequency / frequencyHz) };
}

} // namespace oracle

namespace oracle {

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

} // namespace oracle

namespace oracle {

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
