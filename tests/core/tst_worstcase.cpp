// SPDX-License-Identifier: GPL-3.0-or-later
// The worst case over the tolerances of RT and CT and the spread of the discharge current,
// held against a dense grid over the whole box with the oscillator worked out afresh from its
// circuit; and the stall margin.
#include "core/chip.h"
#include "core/family.h"
#include "core/worstcase.h"
#include "oracle/oscillator.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tamberlo;

Q_DECLARE_METATYPE(tamberlo::Family)

namespace {

using oracle::Point;

Point pointOf(double rtOhm, double ctFarad, Family family, double currentA)
{
    return oracle::operatingPoint(rtOhm, ctFarad, family == Family::UC3844, currentA);
}

// The same with the thresholds' swing about 2 V; 1.6 V is the nominal chip.
Point pointOf(double rtOhm, double ctFarad, Family family, double currentA, double swingV)
{
    return oracle::operatingPointOn(
        rtOhm, ctFarad, family == Family::UC3844, oracle::chipWithSwing(swingV, currentA));
}

// n points from low to high, both ends included.
std::vector<double> grid(double low, double high, int n)
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(n == 1 ? low : low + (high - low) * i / (n - 1));
    return values;
}

struct Extremes {
    double frequencyMin = INFINITY;
    double frequencyMax = 0.0;
    double dutyMin = INFINITY;
    double dutyMax = 0.0;
    double rtAtFrequencyMax = 0.0;
    double ctAtFrequencyMax = 0.0;
    double currentAtFrequencyMax = 0.0;
    double swingAtFrequencyMax = 1.6;

    void add(double rt, double ct, double k, const Point &p, double swing = 1.6)
    {
        frequencyMin = std::min(frequencyMin, p.frequencyHz);
        dutyMin = std::min(dutyMin, p.dutyPercent);
        dutyMax = std::max(dutyMax, p.dutyPercent);
        if (p.frequencyHz > frequencyMax) {
            frequencyMax = p.frequencyHz;
            rtAtFrequencyMax = rt;
            ctAtFrequencyMax = ct;
            currentAtFrequencyMax = k;
            swingAtFrequencyMax = swing;
        }
    }
};

// Every point of a grid over the box, then a finer grid in RT around the highest frequency.
Extremes overGrid(const ToleranceBox &box)
{
    const int rtPoints = 4001;
    const double rtLow = box.rtOhm * (1.0 - box.rtTolerance);
    const double rtHigh = box.rtOhm * (1.0 + box.rtTolerance);
    Extremes e;
    for (double rt : grid(rtLow, rtHigh, rtPoints)) {
        for (double ct :
            grid(box.ctFarad * (1.0 - box.ctTolerance), box.ctFarad * (1.0 + box.ctTolerance), 5)) {
            for (double k : grid(box.dischargeCurrentMinA, box.dischargeCurrentMaxA, 11)) {
                if (box.swingMinV == 1.6 && box.swingMaxV == 1.6) {
                    e.add(rt, ct, k, pointOf(rt, ct, box.family, k));
                    continue;
                }
                // Inside the swing's span as well as at its ends.
                for (double swing :
                    grid(box.swingMinV, box.swingMaxV, box.swingMinV == box.swingMaxV ? 1 : 7))
                    e.add(rt, ct, k, pointOf(rt, ct, box.family, k, swing), swing);
            }
        }
    }
    const double step = (rtHigh - rtLow) / (rtPoints - 1);
    const double ct = e.ctAtFrequencyMax;
    const double k = e.currentAtFrequencyMax;
    const double swing = e.swingAtFrequencyMax;
    const double centre = e.rtAtFrequencyMax;
    for (double rt : grid(std::max(rtLow, centre - step), std::min(rtHigh, centre + step), 2001))
        e.add(rt, ct, k, pointOf(rt, ct, box.family, k, swing), swing);
    return e;
}

bool close(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

} // namespace

Q_DECLARE_METATYPE(tamberlo::ToleranceBox)

class tst_WorstCase : public QObject {
    Q_OBJECT

private slots:
    void matchesDenseGrid_data();
    void matchesDenseGrid();
    void frequencyPeaksNearSixPointOneVolts_data();
    void frequencyPeaksNearSixPointOneVolts();
    void datasheetTestPoint_data();
    void datasheetTestPoint();
    void narrowBoxIsOrdered_data();
    void narrowBoxIsOrdered();
    void boxCrossingTheStall_data();
    void boxCrossingTheStall();
    void stallMargin_data();
    void stallMargin();
    void requiredStallMargin_data();
    void requiredStallMargin();
};

void tst_WorstCase::matchesDenseGrid_data()
{
    QTest::addColumn<ToleranceBox>("box");
    QTest::addColumn<bool>("peakInside"); // the highest frequency lies inside the RT band

    // k·RT = 6.0 V at the centre, and the frequency peaks near 6.13 V.
    const double rt100k = 722.8915662650602;
    const double ct100k = 12.655285544553756e-9;
    QTest::newRow("3842 100 kHz 50 %, RT 5 %: peak inside")
        << ToleranceBox { Family::UC3842, rt100k, ct100k, 0.05, 0.0, 8.3e-3, 8.3e-3 } << true;
    QTest::newRow("3842 100 kHz 50 %, RT 1 %, CT 5 %, 7.8 to 8.8 mA: peak below the band")
        << ToleranceBox { Family::UC3842, rt100k, ct100k, 0.01, 0.05, 7.8e-3, 8.8e-3 } << false;
    QTest::newRow("3842 100 kHz 50 %, RT 10 %, CT 10 %, 7.8 to 8.8 mA: peak inside")
        << ToleranceBox { Family::UC3842, rt100k, ct100k, 0.10, 0.10, 7.8e-3, 8.8e-3 } << true;
    QTest::newRow("3844 50 kHz 25 %, RT 5 %: peak inside")
        << ToleranceBox { Family::UC3844, 600.0, 15.24733198e-9, 0.05, 0.0, 10e-3, 10e-3 } << true;
    QTest::newRow("3842 10 kOhm 3.3 nF, RT 1 %, CT 10 %: falls across the band")
        << ToleranceBox { Family::UC3842, 10e3, 3.3e-9, 0.01, 0.10, 8.3e-3, 8.3e-3 } << false;
    QTest::newRow("3842 482.2 Ohm, RT 0.5 %, near the stall: rises across the band")
        << ToleranceBox { Family::UC3842, 482.2, 4.7e-9, 0.005, 0.02, 8.3e-3, 8.3e-3 } << false;
    QTest::newRow("3844 1.5 kOhm 2.2 nF, RT 20 %, CT 10 %, 9 to 11 mA")
        << ToleranceBox { Family::UC3844, 1.5e3, 2.2e-9, 0.20, 0.10, 9e-3, 11e-3 } << false;
    QTest::newRow("3842 1.2 kOhm 1 nF, RT 50 %, CT 50 %, 7 to 8.3 mA: peak inside")
        << ToleranceBox { Family::UC3842, 1.2e3, 1e-9, 0.50, 0.50, 7e-3, 8.3e-3 } << true;
    QTest::newRow("3842 10 kOhm 1 nF, RT 50 %, CT 50 %, 1 to 100 mA")
        << ToleranceBox { Family::UC3842, 10e3, 1e-9, 0.50, 0.50, 1e-3, 100e-3 } << false;
    QTest::newRow("3842 no tolerance, one current: a single point")
        << ToleranceBox { Family::UC3842, 4.7e3, 2.2e-9, 0.0, 0.0, 8.3e-3, 8.3e-3 } << false;
    // The chip's spread: the swing about 2 V from 1.50 V to 1.81 V with 7.8 to 8.8 mA.
    QTest::newRow("3842 the chip's spread, 100 kHz 50 %, RT 1 %, CT 5 %")
        << ToleranceBox { Family::UC3842, rt100k, ct100k, 0.01, 0.05, 7.8e-3, 8.8e-3, 1.50, 1.81 }
        << false;
    // k·RT from 5.6 V to 6.4 V: the duty cycle's direction in the swing turns at 6 V.
    QTest::newRow("3842 the chip's spread across k·RT = 6 V, RT 5 %")
        << ToleranceBox { Family::UC3842, rt100k, ct100k, 0.05, 0.0, 7.8e-3, 8.8e-3, 1.50, 1.81 }
        << true;
    QTest::newRow("3844 the chip's spread, 3.3 kOhm 2.7 nF, RT 1 %, CT 5 %")
        << ToleranceBox { Family::UC3844, 3.3e3, 2.7e-9, 0.01, 0.05, 7.8e-3, 8.8e-3, 1.50, 1.81 }
        << false;
    QTest::newRow("3842 a wide swing span 1.0 to 3.0 V near the stall, 700 ohm")
        << ToleranceBox { Family::UC3842, 700.0, 4.7e-9, 0.01, 0.0, 8.3e-3, 8.3e-3, 1.0, 3.0 }
        << false;
    QTest::newRow("3844 high duty 47 kOhm 1 nF, the chip's spread")
        << ToleranceBox { Family::UC3844, 47e3, 1e-9, 0.02, 0.05, 7.8e-3, 8.8e-3, 1.50, 1.81 }
        << false;
}

void tst_WorstCase::matchesDenseGrid()
{
    QFETCH(ToleranceBox, box);
    QFETCH(bool, peakInside);
    const Extremes expected = overGrid(box);
    const WorstCase worst = worstCase(box);
    QVERIFY(worst.oscillates);
    QVERIFY2(close(worst.frequencyHzMin, expected.frequencyMin, 1e-12),
        qPrintable(QString::number(worst.frequencyHzMin, 'g', 17)));
    QVERIFY2(close(worst.frequencyHzMax, expected.frequencyMax, 1e-12),
        qPrintable(QStringLiteral("%1, grid %2")
                       .arg(worst.frequencyHzMax, 0, 'g', 17)
                       .arg(expected.frequencyMax, 0, 'g', 17)));
    QVERIFY(close(worst.dutyPercentMin, expected.dutyMin, 1e-12));
    QVERIFY(close(worst.dutyPercentMax, expected.dutyMax, 1e-12));

    // Where the peak lies inside, no corner comes near it.
    const double ctLow = box.ctFarad * (1.0 - box.ctTolerance);
    const double kHigh = box.dischargeCurrentMaxA;
    const double corners = std::max(
        pointOf(box.rtOhm * (1.0 - box.rtTolerance), ctLow, box.family, kHigh, box.swingMinV)
            .frequencyHz,
        pointOf(box.rtOhm * (1.0 + box.rtTolerance), ctLow, box.family, kHigh, box.swingMinV)
            .frequencyHz);
    QCOMPARE(expected.frequencyMax > corners * (1.0 + 1e-6), peakInside);
}

// At fixed CT and current the frequency over RT peaks at one k·RT whatever the CT, the
// current and the family.
void tst_WorstCase::frequencyPeaksNearSixPointOneVolts_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("currentA");
    QTest::newRow("3842 8.3 mA") << Family::UC3842 << 8.3e-3;
    QTest::newRow("3844 10 mA") << Family::UC3844 << 10e-3;
    QTest::newRow("3842 1 mA") << Family::UC3842 << 1e-3;
}

void tst_WorstCase::frequencyPeaksNearSixPointOneVolts()
{
    QFETCH(Family, family);
    QFETCH(double, currentA);
    // A band from 4 V to 12 V: the highest frequency is the peak's.
    const double rt = 8.0 / currentA;
    const WorstCase worst = worstCase({ family, rt, 1e-9, 0.5, 0.0, currentA, currentA });
    double bestVolts = 0.0;
    double best = 0.0;
    for (double volts : grid(4.0, 12.0, 80001)) {
        const double f = pointOf(volts / currentA, 1e-9, family, currentA).frequencyHz;
        if (f > best) {
            best = f;
            bestVolts = volts;
        }
    }
    QVERIFY2(std::abs(bestVolts - 6.1347) < 1e-3, qPrintable(QString::number(bestVolts)));
    QVERIFY(close(worst.frequencyHzMax, best, 1e-9));
    QVERIFY(worst.frequencyHzMax >= best * (1.0 - 1e-15));
}

// Boxes far narrower than the model's rounding near the stall or near 100 % duty, where the
// extremes are computed at points whose results differ only in their last bits.
void tst_WorstCase::datasheetTestPoint_data()
{
    QTest::addColumn<Family>("family");
    QTest::newRow("3842/43") << Family::UC3842;
    QTest::newRow("3844/45, at half the oscillator's frequency") << Family::UC3844;
}

// The datasheets guarantee 47 to 57 kHz at RT 10 kOhm, CT 3.3 nF, 25 °C (the oscillator's;
// the 3844/45's output runs at half). The worst case of exact parts over the chip's spread,
// 7.8 to 8.8 mA and a swing of 1.50 to 1.81 V about 2 V, covers that and is at most a tenth
// wider; its ends lie at the slowest corner (7.8 mA, 1.81 V) and the fastest (8.8 mA, 1.5 V).
void tst_WorstCase::datasheetTestPoint()
{
    QFETCH(Family, family);
    const double output = family == Family::UC3844 ? 0.5 : 1.0;
    const WorstCase worst = worstCase({ family, 10e3, 3.3e-9, 0.0, 0.0, kChipDischargeCurrentMinA,
        kChipDischargeCurrentMaxA, kChipSwingMinV, kChipSwingMaxV });
    QVERIFY(worst.oscillates);
    QVERIFY2(
        worst.frequencyHzMin <= 47e3 * output, qPrintable(QString::number(worst.frequencyHzMin)));
    QVERIFY2(
        worst.frequencyHzMax >= 57e3 * output, qPrintable(QString::number(worst.frequencyHzMax)));
    QVERIFY(worst.frequencyHzMax - worst.frequencyHzMin <= 1.1 * 10e3 * output);
    QVERIFY(close(
        worst.frequencyHzMin, pointOf(10e3, 3.3e-9, family, 7.8e-3, 1.81).frequencyHz, 1e-12));
    QVERIFY(close(
        worst.frequencyHzMax, pointOf(10e3, 3.3e-9, family, 8.8e-3, 1.50).frequencyHz, 1e-12));
}

void tst_WorstCase::narrowBoxIsOrdered_data()
{
    QTest::addColumn<ToleranceBox>("box");
    QTest::newRow("3842 96.916 kOhm 0.3 F, CT 4.5e-15: duty 99.64 %")
        << ToleranceBox { Family::UC3842, 96916.0, 0.3, 0.0, 4.5e-15, 8.3e-3, 8.3e-3 };
    QTest::newRow("3842 96.916 kOhm 0.3 F, RT 4.5e-15: duty 99.64 % (found by fuzzing)")
        << ToleranceBox { Family::UC3842, 96916.0, 0.3, 4.5e-15, 0.0, 8.3e-3, 8.3e-3 };
    QTest::newRow("3842 96.916 kOhm 0.3 F, current one ulp apart") << ToleranceBox { Family::UC3842,
        96916.0, 0.3, 0.0, 0.0, 8.3e-3, std::nextafter(8.3e-3, 1.0) };
    QTest::newRow("3844 1 MOhm 1 uF, RT and CT 1e-15")
        << ToleranceBox { Family::UC3844, 1e6, 1e-6, 1e-15, 1e-15, 10e-3, 10e-3 };
}

void tst_WorstCase::narrowBoxIsOrdered()
{
    QFETCH(ToleranceBox, box);
    const WorstCase worst = worstCase(box);
    QVERIFY(worst.oscillates);
    QVERIFY2(worst.dutyPercentMin <= worst.dutyPercentMax,
        qPrintable(QStringLiteral("%1 to %2 %")
                       .arg(worst.dutyPercentMin, 0, 'g', 17)
                       .arg(worst.dutyPercentMax, 0, 'g', 17)));
    QVERIFY(worst.frequencyHzMin <= worst.frequencyHzMax);
    // The box is a point to within rounding: so is its range.
    QVERIFY(close(worst.dutyPercentMin, worst.dutyPercentMax, 1e-12));
    QVERIFY(close(worst.frequencyHzMin, worst.frequencyHzMax, 1e-12));
}

void tst_WorstCase::boxCrossingTheStall_data()
{
    QTest::addColumn<ToleranceBox>("box");
    QTest::addColumn<double>("stalledRtOhm");
    QTest::addColumn<double>("stalledCurrentA");
    // 3842 at 100 kHz and 20 %: RT 482.2 Ohm; at 7.8 mA it stalls at or below 487.2 Ohm.
    QTest::newRow("3842 482.2 Ohm, 7.8 to 8.8 mA") << ToleranceBox { Family::UC3842, 482.2, 4.7e-9,
        0.0, 0.05, 7.8e-3, 8.8e-3 } << 482.2 << 7.8e-3;
    // 470 Ohm less 5 % is 446.5 Ohm, below 3.8 V / 8.3 mA = 457.8 Ohm.
    QTest::newRow("3842 470 Ohm, RT 5 %") << ToleranceBox { Family::UC3842, 470.0, 10e-9, 0.05, 0.0,
        8.3e-3, 8.3e-3 } << 446.5 << 8.3e-3;
    // 390 Ohm less 5 % is 370.5 Ohm, below 3.8 V / 10 mA = 380 Ohm.
    QTest::newRow("3844 390 Ohm, RT 5 %, 9 to 11 mA")
        << ToleranceBox { Family::UC3844, 390.0, 10e-9, 0.05, 0.10, 9e-3, 11e-3 } << 370.5 << 9e-3;
    // 3.8 V / 7.6 mA is 500 Ohm: exactly at the stall.
    QTest::newRow("3842 500 Ohm at 7.6 mA: at the stall resistance")
        << ToleranceBox { Family::UC3842, 500.0, 1e-9, 0.0, 0.0, 7.6e-3, 8.3e-3 } << 500.0
        << 7.6e-3;
}

void tst_WorstCase::boxCrossingTheStall()
{
    QFETCH(ToleranceBox, box);
    QFETCH(double, stalledRtOhm);
    QFETCH(double, stalledCurrentA);
    const WorstCase worst = worstCase(box);
    QVERIFY(!worst.oscillates);
    QVERIFY(close(worst.stalledRtOhm, stalledRtOhm, 1e-12));
    QCOMPARE(worst.stalledCurrentA, stalledCurrentA);
}

void tst_WorstCase::stallMargin_data()
{
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("currentA");
    QTest::addColumn<double>("percent");
    // 3.8 V / 10 mA = 380 Ohm.
    QTest::newRow("760 Ohm at 10 mA: twice") << 760.0 << 10e-3 << 100.0;
    QTest::newRow("418 Ohm at 10 mA") << 418.0 << 10e-3 << 10.0;
    QTest::newRow("380 Ohm at 10 mA: at the stall") << 380.0 << 10e-3 << 0.0;
    QTest::newRow("342 Ohm at 10 mA: below") << 342.0 << 10e-3 << -10.0;
    // 482.2 Ohm x 8.3 mA = 4.00226 V, over 3.8 V.
    QTest::newRow("482.2 Ohm at 8.3 mA") << 482.2 << 8.3e-3 << 5.322631578947368;
    // 4.7 kOhm x 1 mA = 4.7 V.
    QTest::newRow("4.7 kOhm at 1 mA") << 4.7e3 << 1e-3 << 23.68421052631579;
}

void tst_WorstCase::stallMargin()
{
    QFETCH(double, rtOhm);
    QFETCH(double, currentA);
    QFETCH(double, percent);
    const double margin = stallMarginPercent(rtOhm, currentA);
    QVERIFY2(std::abs(margin - percent) <= 1e-12 * std::max(1.0, std::abs(percent)),
        qPrintable(QString::number(margin, 'g', 17)));
}

void tst_WorstCase::requiredStallMargin_data()
{
    QTest::addColumn<double>("rtTolerance");
    QTest::addColumn<double>("lowestCurrentA");
    QTest::addColumn<double>("nominalCurrentA");
    QTest::addColumn<double>("percent");
    QTest::newRow("nothing strays") << 0.0 << 8.3e-3 << 8.3e-3 << 0.0;
    // 1 / 0.95 - 1
    QTest::newRow("RT 5 %") << 0.05 << 8.3e-3 << 8.3e-3 << 5.263157894736842;
    // 8.3 / 7.8 - 1
    QTest::newRow("7.8 mA under 8.3 mA") << 0.0 << 7.8e-3 << 8.3e-3 << 6.41025641025641;
    // 8.3 / (7.8 x 0.99) - 1
    QTest::newRow("RT 1 %, 7.8 mA under 8.3 mA") << 0.01 << 7.8e-3 << 8.3e-3 << 7.485107485107485;
    // A lowest current above the nominal one lets RT sit below the nominal stall resistance.
    QTest::newRow("11 mA over 10 mA") << 0.0 << 11e-3 << 10e-3 << -9.090909090909091;
}

void tst_WorstCase::requiredStallMargin()
{
    QFETCH(double, rtTolerance);
    QFETCH(double, lowestCurrentA);
    QFETCH(double, nominalCurrentA);
    QFETCH(double, percent);
    const double margin = requiredStallMarginPercent(rtTolerance, lowestCurrentA, nominalCurrentA);
    QVERIFY2(std::abs(margin - percent) <= 1e-12 * std::max(1.0, std::abs(percent)),
        qPrintable(QString::number(margin, 'g', 17)));
}

QTEST_APPLESS_MAIN(tst_WorstCase)
#include "tst_worstcase.moc"
