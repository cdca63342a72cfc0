// SPDX-License-Identifier: GPL-3.0-or-later
#include "oracle/oscillator.h"

#include <cmath>
#include <limits>

namespace oracle {

// Computes the oscillator's times from exponential relaxation and searches for the parts that meet
// a design. times applies relaxTime to the charge and the discharge, and dutyOf turns the two into
// a percentage; operatingPoint and design both rest on these. An infinite discharge stands for a
// stalled oscillator: operatingPoint reports it as NaN, while the search in design lets it count
// as a duty cycle of 0.
long double relaxTime(long double tau, long double from, long double to, long double target)
{
    const long double ratio = (from - target) / (to - target);
    // A ratio of 1 or less, or a negative one, means that the target lies short of the end point
    // or on the wrong side. The negated test catches NaN as well.
    if (!(ratio > 1.0L))
        return std::numeric_limits<long double>::infinity();
    return tau * std::log(ratio);
}

namespace {

struct Times {
    long double charge;
    long double discharge; // infinite where CT never discharges
};

Times times(long double rt, long double ct, long double currentA)
{
    const long double tau = rt * ct;
    const long double charge
        = relaxTime(tau, kLowerThresholdVolts, kUpperThresholdVolts, kReferenceVolts);
    // With the sink on, CT relaxes towards the voltage at which RT carries the sink's current.
    const long double sinkTarget = kReferenceVolts - rt * currentA;
    // At 722.9 Ω and 8.3 mA, RT drops 6 V and the target is -1 V. The discharge ratio 3.8 / 2.2
    // then equals the charge's, hence 50 %.
    return { charge, relaxTime(tau, kUpperThresholdVolts, kLowerThresholdVolts, sinkTarget) };
}

long double dutyOf(const Times &t, bool halvedOutput)
{
    const long double cycle = t.charge + t.discharge;
    return 100.0L * t.charge / (halvedOutput ? 2.0L * cycle : cycle);
}

} // namespace

Point operatingPoint(double rtOhm, double ctFarad, bool halvedOutput, double currentA)
{
    const Times t = times(rtOhm, ctFarad, currentA);
    // Without this return, dividing by the infinite period would report 0 Hz and 0 %, which look
    // like real results.
    if (!std::isfinite(t.discharge)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return { nan, nan, static_cast<double>(t.charge), nan };
    }
    const long double cycle = t.charge + t.discharge;
    const long double period = halvedOutput ? 2.0L * cycle : cycle;
    return { static_cast<double>(1.0L / period), static_cast<double>(dutyOf(t, halvedOutput)),
        static_cast<double>(t.charge), static_cast<double>(t.discharge) };
}

double stallResistanceOhm(double currentA)
{
    return static_cast<double>((kReferenceVolts - kLowerThresholdVolts) / currentA);
}

Parts design(double frequencyHz, double dutyPercent, bool halvedOutput, double currentA)
{
    const long double stall = (kReferenceVolts - kLowerThresholdVolts) / currentA;
    // CT cancels out of the duty cycle, so any value serves for the search.
    const long double probeCt = 1e-9L;
    const auto duty = [&](long double logMargin) {
        const long double rt = stall * (1.0L + std::pow(10.0L, logMargin));
        return dutyOf(times(rt, probeCt, currentA), halvedOutput);
    };
    // Bisection on the logarithm of the margin, which spans many decades near the stall.
    long double low = -40.0L; // margin 1e-40
    long double high = 12.0L; // margin 1e12
    // The count is fixed, with no convergence test: 300 halvings of a range of 52 go far beyond
    // long double's precision.
    for (int i = 0; i < 300; ++i) {
        const long double mid = 0.5L * (low + high);
        if (duty(mid) < dutyPercent)
            low = mid;
        else
            high = mid;
    }
    const long double rt = stall * (1.0L + std::pow(10.0L, 0.5L * (low + high)));
    const Times t = times(rt, probeCt, currentA);
    const long double cycle = t.charge + t.discharge;
    const long double frequency = 1.0L / (halvedOutput ? 2.0L * cycle : cycle);
    // Frequency goes as 1 / CT, so the probe scales directly: 722.9 Ω with 1 nF runs at about 1266
    // kHz, and 100 kHz therefore takes 12.66 nF.
    return { static_cast<double>(rt), static_cast<double>(probeCt * frequency / frequencyHz) };
}

} // namespace oracle
