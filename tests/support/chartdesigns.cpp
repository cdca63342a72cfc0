// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartdesigns.h"

#include "oracle/oscillator.h"

#include <algorithm>
#include <limits>

namespace charttest {

// Turns designs into chart data and works out, through the oracle, the pairs, worst cases and
// stall ranges to go with it. chartOf puts the family's nominal discharge current into the data;
// pairOf and boxOf then read the current from there, so changing it in the data changes their
// results too. Resistances are in ohms, capacitances in farads and duty cycles in percent, while
// tolerances are fractions: 0.05 for 5 %.
double modelFrequency(Family family, double k, double rt, double ct)
{
    return oracle::operatingPoint(rt, ct, family == Family::UC3844, k).frequencyHz;
}

double modelDuty(Family family, double k, double rt)
{
    // The duty cycle depends on RT alone; any CT gives it.
    return oracle::operatingPoint(rt, 10e-9, family == Family::UC3844, k).dutyPercent;
}

double nominalCurrent(Family family)
{
    return family == Family::UC3844 ? oracle::kNominalCurrent3844 : oracle::kNominalCurrent3842;
}

ChartData chartOf(const Design &design)
{
    // Any member not assigned here stays as default construction leaves it.
    ChartData data;
    data.family = design.family;
    data.dischargeCurrentA = nominalCurrent(design.family);
    data.frequencyHz = design.frequencyHz;
    data.dutyPercent = design.dutyPercent;
    data.rtOhm = design.rtOhm;
    data.ctFarad = design.ctFarad;
    return data;
}

ChartPair pairOf(const ChartData &data, double rt, double ct)
{
    return { rt, ct, modelFrequency(data.family, data.dischargeCurrentA, rt, ct),
        modelDuty(data.family, data.dischargeCurrentA, rt) };
}

WorstCaseBox boxOf(
    const ChartData &data, double rt, double ct, double rtTolerance, double ctTolerance)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The extremes start at the infinities, so the first finite corner replaces them. A corner
    // where CT never discharges gives NaN, which std::min and std::max pass over in this argument
    // order; if both RT corners stall, the infinities remain.
    WorstCaseBox box { rt * (1.0 - rtTolerance), rt * (1.0 + rtTolerance), inf, -inf, inf, -inf };
    for (double r : { box.rtMinOhm, box.rtMaxOhm }) {
        // CT has no part in the duty cycle, so one value for each RT corner is enough.
        const double duty = modelDuty(data.family, data.dischargeCurrentA, r);
        box.dutyMinPercent = std::min(box.dutyMinPercent, duty);
        box.dutyMaxPercent = std::max(box.dutyMaxPercent, duty);
        // 10 nF at 0.05 gives the corners 9.5 nF and 10.5 nF.
        for (double c : { ct * (1.0 - ctTolerance), ct * (1.0 + ctTolerance) }) {
            const double f = modelFrequency(data.family, data.dischargeCurrentA, r, c);
            box.frequencyMinHz = std::min(box.frequencyMinHz, f);
            box.frequencyMaxHz = std::max(box.frequencyMaxHz, f);
        }
    }
    return box;
}

ChartData::OhmRange stallSpreadOf(double lowA, double highA)
{
    // The higher current stalls at the lower resistance, so the ends swap: 7.8 mA to 8.8 mA gives
    // about 431.8 Ω to 487.2 Ω.
    return { oracle::stallResistanceOhm(highA), oracle::stallResistanceOhm(lowA) };
}

const std::vector<Row> &designRows()
{
    // Built on the first call and kept until the program ends, so references to the rows stay
    // valid. The 3844 row at 50 kHz and 25 % has the oscillator timing of the 3842 row at 100 kHz
    // and 50 %: at 10 mA instead of 8.3 mA, RT is 722.89 * 8.3 / 10 = 600 Ω.
    static const std::vector<Row> rows = {
        { "3842 100 kHz 50 %", { Family::UC3842, 100e3, 50.0, 722.8915663, 12.65528554e-9 },
            { 4.7e-9, 10e-9, 22e-9, 47e-9 } },
        { "3842 100 kHz 99 %", { Family::UC3842, 100e3, 99.0, 35279.76173, 0.5134340342e-9 },
            { 0.22e-9, 0.47e-9, 1e-9, 2.2e-9 } },
        { "3842 500 kHz 45 %", { Family::UC3842, 500e3, 45.0, 660.6780958, 2.492457165e-9 },
            { 1e-9, 2.2e-9, 4.7e-9, 10e-9 } },
        { "3842 20 kHz 70 %", { Family::UC3842, 20e3, 70.0, 1188.193648, 53.89592382e-9 },
            { 22e-9, 47e-9, 100e-9, 220e-9 } },
        { "3844 50 kHz 25 %", { Family::UC3844, 50e3, 25.0, 600.0, 15.24733198e-9 },
            { 4.7e-9, 10e-9, 22e-9, 47e-9 } },
        { "3844 250 kHz 40 %", { Family::UC3844, 250e3, 40.0, 1472.816342, 1.987680105e-9 },
            { 0.47e-9, 1e-9, 2.2e-9, 4.7e-9 } },
        { "3844 100 kHz 49 %", { Family::UC3844, 100e3, 49.0, 14644.83865, 0.6121905076e-9 },
            { 0.22e-9, 0.47e-9, 1e-9, 2.2e-9 } },
    };
    return rows;
}

} // namespace charttest
