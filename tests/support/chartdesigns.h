// SPDX-License-Identifier: GPL-3.0-or-later
// What the chart tests draw: designs worked out by the tests' oracle from the circuit, not
// by the engine, as the chart's data, with their standard pairs and worst cases.
#pragma once

#include "plot/chart.h"

#include <QMetaType>

#include <vector>

namespace charttest {

using tamberlo::Family;
using tamberlo::plot::ChartData;
using tamberlo::plot::ChartPair;
using tamberlo::plot::WorstCaseBox;

// The oscillator as the shared oracle works it out from the circuit; the 3844/45 output
// toggles, so its period is two oscillator cycles and its duty cycle at most half.
double modelFrequency(Family family, double k, double rt, double ct);

double modelDuty(Family family, double k, double rt);

struct Design {
    Family family;
    double frequencyHz;
    double dutyPercent;
    double rtOhm;
    double ctFarad;
};

double nominalCurrent(Family family);

ChartData chartOf(const Design &design);

// A standard pair, with what the equations say it does.
ChartPair pairOf(const ChartData &data, double rt, double ct);

// The worst case over the tolerances of a pair at the chart's current, from the oracle: the
// extremes over the corners of RT and CT.
WorstCaseBox boxOf(
    const ChartData &data, double rt, double ct, double rtTolerance, double ctTolerance);

// The stall's spread for discharge currents from lowA to highA: 3.8 V over each.
ChartData::OhmRange stallSpreadOf(double lowA, double highA);

// Designs from the worked examples (RT and CT to ten digits), each with the capacitor steps
// its chart draws around its CT.
struct Row {
    const char *name;
    Design design;
    std::vector<double> steps;
};

const std::vector<Row> &designRows();

} // namespace charttest

Q_DECLARE_METATYPE(tamberlo::plot::ChartData)
Q_DECLARE_METATYPE(tamberlo::plot::ChartFormat)
Q_DECLARE_METATYPE(charttest::Design)
Q_DECLARE_METATYPE(std::vector<double>)
