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

} // namespace oracle
