// SPDX-License-Identifier: GPL-3.0-or-later
// The timing model in SI units: forward (RT and CT for a design), inverse (what parts do),
// and the stall below which the oscillator cannot discharge CT; against the reference
// designs and against the oscillator worked out afresh from its circuit.
#include "core/timing.h"
#include "oracle/oscillator.h"
#include "reference_designs.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using tamberlo::computeTiming;
using tamberlo::Family;
using tamberlo::OperatingPoint;
using tamberlo::TimingParts;

Q_DECLARE_METATYPE(tamberlo::Family)

namespace {

using reference::kInf;
using reference::kNaN;

// Compares to the ten significant digits the reference figures are given in; NaN matches
// NaN, infinities match by sign and a zero matches only a positive zero.
bool matchesReference(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    if (std::isinf(expected) || expected == 0.0)
        return actual == expected && std::signbit(actual) == std::signbit(expected);
    return std::abs(actual - expected) <= 1e-9 * std::abs(expected);
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The dialog's computation as written in kHz, kOhm and nF, step by step, with the constants
// of its description: what the result fields have always shown. Not a model of the
// oscillator (the oracle is that), but the identity of the window's doubles.
TimingParts displayedByTheSteps(double f, double d, int chipIndex)
{
    f += 0.0;
    d += 0.0;
    const double t = 1.0 / (f * 1000.0);
    const double ton = (d / 100.0) * t;
    const double toff = t - ton;
    const double td = chipIndex == 0 ? toff : t * -0.5 + toff;
    const double k = chipIndex == 0 ? 0.0083 : 0.01;
    const double tau = -(ton / -0.5465437063680699);
    const double e = std::exp(-(td / tau));
    const double r = (3.8 - 2.2 * e) / ((1.0 - e) * k);
    return { r / 1000.0, (tau / r) * 1000000000.0 };
}

} // namespace

class tst_Timing : public QObject {
    Q_OBJECT

private slots:
    void workedExampleIsBitExact();
    void forward_data();
    void forward();
    void negativeZeroCountsAsZero_data();
    void negativeZeroCountsAsZero();
    void dialogUnitsShowTheSameDoubles();
    void acceptedInputsStayInDisplayRange();
    void realizable_data();
    void realizable();
    void dischargeCurrentScales();
    void inverse_data();
    void inverse();
    void inverseReproducesForward();
    void forwardMatchesTheCircuit_data();
    void forwardMatchesTheCircuit();
    void inverseMatchesTheCircuit_data();
    void inverseMatchesTheCircuit();
    void stall_data();
    void stall();
    void oscillatorFrequency_data();
    void oscillatorFrequency();
    void dutyDependsOnRtAlone_data();
    void dutyDependsOnRtAlone();

    void times_data();
    void times();
};

void tst_Timing::workedExampleIsBitExact()
{
    const TimingParts parts = computeTiming(100e3, 50.0, Family::UC3842);
    QCOMPARE(parts.rtOhm, 722.8915662650602);
    QCOMPARE(parts.ctFarad, 1.2655285544553756e-08);
}

void tst_Timing::forward_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        QTest::newRow(reference::kDesigns[i].name) << int(i);
}

void tst_Timing::forward()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    const TimingParts parts = computeTiming(
        d.frequencyKHz * 1e3, d.dutyPercent, d.chipIndex == 0 ? Family::UC3842 : Family::UC3844);
    QVERIFY2(matchesReference(parts.rtOhm, d.rtKiloOhm * 1e3),
        qPrintable(QString::number(parts.rtOhm, 'g', 17)));
    QVERIFY2(matchesReference(parts.ctFarad, d.ctNanoFarad * 1e-9),
        qPrintable(QString::number(parts.ctFarad, 'g', 17)));
}

// A spin box takes a typed "-0" as negative zero; it means 0.
void tst_Timing::negativeZeroCountsAsZero_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyHz");
    QTest::addColumn<double>("duty");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::newRow("3842 100k -0%") << Family::UC3842 << 100e3 << -0.0 << 457.8313253 << 0.0;
    QTest::newRow("3844 100k -0%") << Family::UC3844 << 100e3 << -0.0 << 380.0 << 0.0;
    QTest::newRow("3844 -0 Hz 25%") << Family::UC3844 << -0.0 << 25.0 << kNaN << kNaN;
}

void tst_Timing::negativeZeroCountsAsZero()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, duty);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    const TimingParts parts = computeTiming(frequencyHz, duty, family);
    QVERIFY(matchesReference(parts.rtOhm, rtOhm));
    QVERIFY(matchesReference(parts.ctFarad, ctFarad));
}

// Every input the dialog accepts, and the chip indices it never has: the SI model with the
// dialog's conversions gives the very doubles of the steps in kHz, kOhm and nF.
void tst_Timing::dialogUnitsShowTheSameDoubles()
{
    int compared = 0;
    for (int chipIndex : { 0, 1, 2, -1 }) {
        const double maxF = chipIndex == 0 ? 500.0 : 250.0;
        const double maxD = chipIndex == 0 ? 100.0 : 50.0;
        for (double f = -0.0; f <= maxF; f += 1.0) {
            for (double d = -0.0; d <= maxD; d += 1.0) {
                const TimingParts si
                    = computeTiming(f * 1000.0, d, tamberlo::familyFromIndex(chipIndex));
                const TimingParts steps = displayedByTheSteps(f, d, chipIndex);
                if (!sameBits(si.rtOhm / 1000.0, steps.rtOhm)
                    || !sameBits(si.ctFarad * 1000000000.0, steps.ctFarad))
                    QFAIL(qPrintable(
                        QStringLiteral("chip %1, %2 kHz, %3 %%").arg(chipIndex).arg(f).arg(d)));
                ++compared;
            }
        }
    }
    QCOMPARE(compared, 501 * 101 + 3 * 251 * 51);
}

// Every whole-number input the dialog accepts: a result is a real design everywhere but at
// frequency 0 and at the family's maximum duty, is never negative, and fits the result
// fields (RT up to 100 kOhm, CT up to 9999.99 nF) so that none is shown clipped.
void tst_Timing::acceptedInputsStayInDisplayRange()
{
    double largestCt = 0.0;
    double largestCtFrequency = 0.0;
    double largestCtDuty = 0.0;
    double largestRt = 0.0;
    for (Family family : tamberlo::kFamilies) {
        const double maxF = family == Family::UC3842 ? 500.0 : 250.0;
        const double maxD = family == Family::UC3842 ? 100.0 : 50.0;
        for (double f = 0.0; f <= maxF; f += 1.0) {
            for (double d = 0.0; d <= maxD; d += 1.0) {
                const TimingParts parts = computeTiming(f * 1000.0, d, family);
                const bool expectRealizable = f > 0.0 && d < maxD;
                if (tamberlo::isRealizable(parts) != expectRealizable)
                    QFAIL(qPrintable(QStringLiteral("%1, %2 kHz, %3 %%: realizable is %4")
                                         .arg(QLatin1String(tamberlo::familyName(family)))
                                         .arg(f)
                                         .arg(d)
                                         .arg(!expectRealizable)));
                if (!expectRealizable)
                    continue;
                if (!(parts.rtOhm > 0.0 && parts.ctFarad >= 0.0))
                    QFAIL(qPrintable(QStringLiteral("%1, %2 kHz, %3 %%: negative part")
                                         .arg(QLatin1String(tamberlo::familyName(family)))
                                         .arg(f)
                                         .arg(d)));
                largestRt = std::max(largestRt, parts.rtOhm);
                if (parts.ctFarad > largestCt) {
                    largestCt = parts.ctFarad;
                    largestCtFrequency = f;
                    largestCtDuty = d;
                }
            }
        }
    }
    QVERIFY(matchesReference(largestRt, 35279.76173));
    QVERIFY(matchesReference(largestCt, 1266.217087e-9));
    QCOMPARE(largestCtFrequency, 1.0);
    QCOMPARE(largestCtDuty, 51.0);
}

void tst_Timing::realizable_data()
{
    QTest::addColumn<double>("rt");
    QTest::addColumn<double>("ct");
    QTest::addColumn<bool>("expected");
    QTest::newRow("finite parts") << 722.9 << 12.66e-9 << true;
    QTest::newRow("zero CT is a design") << 457.8 << 0.0 << true;
    QTest::newRow("infinite RT, zero CT") << kInf << 0.0 << false;
    QTest::newRow("NaN both") << kNaN << kNaN << false;
    QTest::newRow("finite RT, NaN CT") << 1.0 << kNaN << false;
    QTest::newRow("negative infinity CT") << 1.0 << -kInf << false;
}

void tst_Timing::realizable()
{
    QFETCH(double, rt);
    QFETCH(double, ct);
    QFETCH(bool, expected);
    QCOMPARE(tamberlo::isRealizable({ rt, ct }), expected);
}

// Twice the discharge current: with k * RT and RT * CT unchanged the same design needs half
// the RT and twice the CT, exactly, since scaling by two rounds nothing; and those parts do
// with 2k what the nominal ones do with k.
void tst_Timing::dischargeCurrentScales()
{
    for (Family family : tamberlo::kFamilies) {
        const double k = tamberlo::familyTraits(family).dischargeCurrentA;
        for (double duty : { 10.0, 30.0, 45.0 }) {
            const TimingParts nominal = computeTiming(65e3, duty, family);
            const TimingParts doubled = computeTiming(65e3, duty, family, 2.0 * k);
            QCOMPARE(doubled.rtOhm, nominal.rtOhm / 2.0);
            QCOMPARE(doubled.ctFarad, nominal.ctFarad * 2.0);
            const OperatingPoint a
                = tamberlo::operatingPoint(nominal.rtOhm, nominal.ctFarad, family);
            const OperatingPoint b
                = tamberlo::operatingPoint(doubled.rtOhm, doubled.ctFarad, family, 2.0 * k);
            QCOMPARE(b.frequencyHz, a.frequencyHz);
            QCOMPARE(b.dutyPercent, a.dutyPercent);
        }
        QCOMPARE(tamberlo::stallResistanceOhm(2.0 * k), tamberlo::stallResistanceOhm(family) / 2.0);
    }
}

// The reference designs' ten-digit parts give back their frequency and duty cycle, to the
// precision ten digits carry (the duty cycle's sensitivity grows near the stall).
void tst_Timing::inverse_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i) {
        const reference::Design &d = reference::kDesigns[i];
        if (d.cliExit == 0)
            QTest::newRow(d.name) << int(i);
    }
}

void tst_Timing::inverse()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    const OperatingPoint op = tamberlo::operatingPoint(d.rtKiloOhm * 1e3, d.ctNanoFarad * 1e-9,
        d.chipIndex == 0 ? Family::UC3842 : Family::UC3844);
    QVERIFY2(std::abs(op.frequencyHz - d.frequencyKHz * 1e3) <= 1e-8 * d.frequencyKHz * 1e3,
        qPrintable(QString::number(op.frequencyHz, 'g', 17)));
    QVERIFY2(std::abs(op.dutyPercent - d.dutyPercent) <= 1e-7 * d.dutyPercent,
        qPrintable(QString::number(op.dutyPercent, 'g', 17)));
}

// Designs across the accepted range of both families come back from their RT and CT to a
// relative 1e-9. At small duty cycles RT lies so close to the stall resistance that the
// double holding it keeps fewer digits of the margin (RT - stall); there the round trip
// must still be as good as that margin allows.
void tst_Timing::inverseReproducesForward()
{
    int exact = 0;
    int nearStall = 0;
    for (Family family : tamberlo::kFamilies) {
        const double maxF = family == Family::UC3842 ? 500e3 : 250e3;
        const double maxD = family == Family::UC3842 ? 100.0 : 50.0;
        const double stall = family == Family::UC3842 ? 457.8313253012048 : 380.0;
        for (double f = 500.0; f <= maxF; f += 500.0) {
            for (double d = 0.25; d < maxD; d += 0.75) {
                const TimingParts parts = computeTiming(f, d, family);
                const OperatingPoint op
                    = tamberlo::operatingPoint(parts.rtOhm, parts.ctFarad, family);
                const double margin = (parts.rtOhm - stall) / stall;
                if (margin == 0.0) {
                    // RT rounded onto the stall resistance: no oscillation is the answer.
                    QVERIFY(std::isnan(op.frequencyHz));
                    continue;
                }
                const double tolerance = margin >= 1e-7 ? 1e-9 : 1e-15 / margin;
                (margin >= 1e-7 ? exact : nearStall) += 1;
                const double frequencyError = std::abs(op.frequencyHz - f) / f;
                const double dutyError = std::abs(op.dutyPercent - d) / d;
                if (!(frequencyError <= tolerance && dutyError <= tolerance))
                    QFAIL(qPrintable(QStringLiteral("%1, %2 Hz, %3 %: back as %4 Hz, %5 %")
                                         .arg(QLatin1String(tamberlo::familyName(family)))
                                         .arg(f)
                                         .arg(d)
                                         .arg(op.frequencyHz, 0, 'g', 17)
                                         .arg(op.dutyPercent, 0, 'g', 17)));
            }
        }
    }
    QVERIFY(exact > 50000);
    QVERIFY(nearStall > 0);
}

void tst_Timing::forwardMatchesTheCircuit_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("currentA");
    QTest::newRow("3842/43 at its nominal 8.3 mA") << Family::UC3842 << oracle::kNominalCurrent3842;
    QTest::newRow("3844/45 at its nominal 10 mA") << Family::UC3844 << oracle::kNominalCurrent3844;
    QTest::newRow("3842/43 at 7.8 mA") << Family::UC3842 << 7.8e-3;
    QTest::newRow("3844/45 at 8.8 mA") << Family::UC3844 << 8.8e-3;
    QTest::newRow("3842/43 at the least current, 1 mA") << Family::UC3842 << 1e-3;
    QTest::newRow("3844/45 at the most current, 100 mA") << Family::UC3844 << 100e-3;
}

// RT and CT of designs from 1 Hz to the family's maximum and from a small duty cycle to close
// below the family's maximum, as the circuit needs them: RT with the duty cycle asked for,
// CT with the frequency, to a relative 1e-9.
void tst_Timing::forwardMatchesTheCircuit()
{
    QFETCH(Family, family);
    QFETCH(double, currentA);
    const tamberlo::FamilyTraits &traits = tamberlo::familyTraits(family);
    const bool halved = family == Family::UC3844;
    int compared = 0;
    for (double f : { 1.0, 1e3, 65e3, 100e3, traits.maxFrequencyHz }) {
        for (double share : { 0.05, 0.1, 0.3, 0.45, 0.5, 0.7, 0.9, 0.99, 0.999 }) {
            const double d = share * traits.maxDutyPercent;
            const TimingParts parts = computeTiming(f, d, family, currentA);
            const oracle::Parts circuit = oracle::design(f, d, halved, currentA);
            if (!matchesReference(parts.rtOhm, circuit.rtOhm)
                || !matchesReference(parts.ctFarad, circuit.ctFarad))
                QFAIL(qPrintable(QStringLiteral("%1 Hz, %2 %: RT %3, CT %4; the circuit's %5, %6")
                                     .arg(f)
                                     .arg(d)
                                     .arg(parts.rtOhm, 0, 'g', 17)
                                     .arg(parts.ctFarad, 0, 'g', 17)
                                     .arg(circuit.rtOhm, 0, 'g', 17)
                                     .arg(circuit.ctFarad, 0, 'g', 17)));
            ++compared;
        }
    }
    QCOMPARE(compared, 45);
}

void tst_Timing::inverseMatchesTheCircuit_data()
{
    forwardMatchesTheCircuit_data();
}

// The frequency and duty cycle of parts from just above the stall resistance to 100 MOhm and
// CT from 1 pF to 1 F, as the circuit makes them. Close to the stall the voltage across RT
// at the discharge's end, k * RT - 3.8 V, keeps fewer digits; the tolerance grows with it.
void tst_Timing::inverseMatchesTheCircuit()
{
    QFETCH(Family, family);
    QFETCH(double, currentA);
    const bool halved = family == Family::UC3844;
    const double stall = oracle::stallResistanceOhm(currentA);
    QVERIFY(std::abs(tamberlo::stallResistanceOhm(currentA) - stall) <= 4e-16 * stall);
    for (double margin : { 1e-6, 1e-3, 0.05, 0.5, 1.0, 10.0, 1e3, 1e5 }) {
        const double rt = stall * (1.0 + margin);
        if (rt > 100e6)
            continue;
        const double tolerance = 1e-12 + 1e-15 * (1.0 + margin) / margin;
        for (double ct : { 1e-12, 3.3e-9, 1e-6, 1.0 }) {
            const OperatingPoint op = tamberlo::operatingPoint(rt, ct, family, currentA);
            const oracle::Point circuit = oracle::operatingPoint(rt, ct, halved, currentA);
            const auto close = [tolerance](double a, double b) {
                return std::abs(a - b) <= tolerance * std::abs(b);
            };
            if (!close(op.frequencyHz, circuit.frequencyHz)
                || !close(op.dutyPercent, circuit.dutyPercent))
                QFAIL(qPrintable(
                    QStringLiteral("RT %1, CT %2: %3 Hz, %4 %; the circuit's %5 Hz, %6 %")
                        .arg(rt, 0, 'g', 17)
                        .arg(ct)
                        .arg(op.frequencyHz, 0, 'g', 17)
                        .arg(op.dutyPercent, 0, 'g', 17)
                        .arg(circuit.frequencyHz, 0, 'g', 17)
                        .arg(circuit.dutyPercent, 0, 'g', 17)));
        }
    }
    // Below the stall resistance neither oscillates.
    QVERIFY(std::isnan(tamberlo::operatingPoint(stall * 0.99, 1e-9, family, currentA).frequencyHz));
    QVERIFY(std::isnan(oracle::operatingPoint(stall * 0.99, 1e-9, halved, currentA).frequencyHz));
}

void tst_Timing::stall_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("stall");
    QTest::newRow("3842/43: 3.8 V / 8.3 mA") << Family::UC3842 << 457.8313253012048;
    QTest::newRow("3844/45: 3.8 V / 10 mA") << Family::UC3844 << 380.0;
}

void tst_Timing::stall()
{
    QFETCH(Family, family);
    QFETCH(double, stall);
    QCOMPARE(tamberlo::stallResistanceOhm(family), stall);
    for (double rt : { stall, stall * 0.5, 1.0 }) {
        const OperatingPoint op = tamberlo::operatingPoint(rt, 1e-9, family);
        QVERIFY(std::isnan(op.frequencyHz) && std::isnan(op.dutyPercent));
    }
    const OperatingPoint justAbove = tamberlo::operatingPoint(stall * 1.001, 1e-9, family);
    QVERIFY(std::isfinite(justAbove.frequencyHz) && justAbove.frequencyHz > 0.0);
    // Below about 1.4 % (3842/43) or 0.7 % (3844/45) the design's RT rounds onto the stall.
    const TimingParts tiny = computeTiming(100e3, 1e-60, family);
    QCOMPARE(tiny.rtOhm, stall);
    const TimingParts one = computeTiming(100e3, family == Family::UC3842 ? 1.0 : 0.5, family);
    QCOMPARE(one.rtOhm, stall);
}

void tst_Timing::oscillatorFrequency_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("output");
    QTest::addColumn<double>("oscillator");
    QTest::newRow("3842/43 runs at its output frequency") << Family::UC3842 << 100e3 << 100e3;
    QTest::newRow("3844/45 runs at twice it") << Family::UC3844 << 100e3 << 200e3;
    QTest::newRow("3844/45 at its 250 kHz limit") << Family::UC3844 << 250e3 << 500e3;
}

void tst_Timing::oscillatorFrequency()
{
    QFETCH(Family, family);
    QFETCH(double, output);
    QFETCH(double, oscillator);
    QCOMPARE(tamberlo::oscillatorFrequencyHz(output, family), oscillator);
}

// The duty cycle that RT gives is the circuit's, with any CT; at or below the stall
// resistance there is none.
void tst_Timing::dutyDependsOnRtAlone_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("rt");
    QTest::addColumn<bool>("stalls");
    const double stall3842 = 3.8 / 0.0083;
    QTest::newRow("3842/43 just above the stall")
        << Family::UC3842 << 0.0083 << stall3842 * 1.001 << false;
    QTest::newRow("3842/43 at 723 ohm") << Family::UC3842 << 0.0083 << 722.8915663 << false;
    QTest::newRow("3842/43 at 35 kohm") << Family::UC3842 << 0.0083 << 35279.76173 << false;
    QTest::newRow("3842/43 at 1 kohm, 7.8 mA") << Family::UC3842 << 0.0078 << 1000.0 << false;
    QTest::newRow("3844/45 at 600 ohm") << Family::UC3844 << 0.01 << 600.0 << false;
    QTest::newRow("3844/45 at 14.6 kohm") << Family::UC3844 << 0.01 << 14644.83865 << false;
    QTest::newRow("3842/43 at the stall") << Family::UC3842 << 0.0083 << stall3842 << true;
    QTest::newRow("3844/45 below the stall") << Family::UC3844 << 0.01 << 200.0 << true;
}

void tst_Timing::dutyDependsOnRtAlone()
{
    QFETCH(Family, family);
    QFETCH(double, current);
    QFETCH(double, rt);
    QFETCH(bool, stalls);
    const double duty = tamberlo::dutyPercentOf(rt, family, current);
    if (stalls) {
        QVERIFY(std::isnan(duty));
        return;
    }
    const double expected
        = oracle::operatingPoint(rt, 1e-9, family == Family::UC3844, current).dutyPercent;
    QVERIFY2(std::abs(duty - expected) <= 1e-9 * expected,
        qPrintable(QStringLiteral("%1 %, the circuit gives %2 %").arg(duty).arg(expected)));
    for (double ct : { 100e-12, 10e-6 }) {
        const double withCt = tamberlo::operatingPoint(rt, ct, family, current).dutyPercent;
        QVERIFY(std::abs(withCt - duty) <= 1e-12 * duty);
    }
}

void tst_Timing::times_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<double>("currentA");
    QTest::newRow("3842 the worked example")
        << Family::UC3842 << 722.8915662650602 << 1.2655285544553756e-08 << 0.0083;
    QTest::newRow("3842 E96/E12 715 ohm 12n") << Family::UC3842 << 715.0 << 12e-9 << 0.0083;
    QTest::newRow("3842 high duty, 100k 1n") << Family::UC3842 << 100e3 << 1e-9 << 0.0083;
    QTest::newRow("3842 near the stall, 1e-6 above it")
        << Family::UC3842 << 457.8313253012048 * (1.0 + 1e-6) << 2.2e-9 << 0.0083;
    QTest::newRow("3844 the test point 10k 3.3n") << Family::UC3844 << 10e3 << 3.3e-9 << 0.01;
    QTest::newRow("3844 low duty, 383 ohm 2.2n") << Family::UC3844 << 383.0 << 2.2e-9 << 0.01;
    QTest::newRow("3844 with the datasheets' 8.3 mA") << Family::UC3844 << 4.7e3 << 1e-9 << 0.0083;
    QTest::newRow("3842 at the stall") << Family::UC3842 << 3.8 / 0.0083 << 1e-9 << 0.0083;
    QTest::newRow("3844 below the stall") << Family::UC3844 << 300.0 << 1e-9 << 0.01;
}

// One charge, one discharge, and the output's off time, as the oracle works them out from
// the capacitor's exponentials: off is the discharge for 3842/43, and a charge and two
// discharges for 3844/45. Parts that stall have none.
void tst_Timing::times()
{
    QFETCH(Family, family);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(double, currentA);
    const tamberlo::OscillatorTimes times
        = tamberlo::oscillatorTimes(rtOhm, ctFarad, family, currentA);
    const bool halved = family == Family::UC3844;
    const oracle::Point expected = oracle::operatingPoint(rtOhm, ctFarad, halved, currentA);
    if (std::isnan(expected.dischargeSeconds)) {
        QVERIFY(std::isnan(times.chargeSeconds) && std::isnan(times.dischargeSeconds)
            && std::isnan(times.outputOffSeconds));
        return;
    }
    const auto close = [](double actual, double wanted) {
        return std::abs(actual - wanted) <= 1e-9 * wanted;
    };
    QVERIFY(close(times.chargeSeconds, expected.chargeSeconds));
    QVERIFY(close(times.dischargeSeconds, expected.dischargeSeconds));
    QVERIFY(close(times.outputOffSeconds,
        halved ? expected.chargeSeconds + 2.0 * expected.dischargeSeconds
               : expected.dischargeSeconds));
    // On and off make the output's period.
    QVERIFY(close(times.chargeSeconds + times.outputOffSeconds, 1.0 / expected.frequencyHz));
}

QTEST_APPLESS_MAIN(tst_Timing)
#include "tst_timing.moc"
