// SPDX-License-Identifier: GPL-3.0-or-later
// Calibration from a measurement on the bench, held against the oscillator worked out afresh
// from its circuit (tests/support/oracle): the oracle runs known parts on a chip with a known
// discharge current, and from what it measures the calibration must find that current (and
// the CT that is really fitted); measurements that no current can give are refused with
// their limit.
#include "core/calibration.h"
#include "oracle/oscillator.h"
#include "oracle/program.h"

#include <QtTest>

#include <cmath>
#include <variant>

using namespace tamberlo;
using oracle::close;

Q_DECLARE_METATYPE(tamberlo::Family)
Q_DECLARE_METATYPE(tamberlo::CalibrationFault)

class tst_Calibration : public QObject {
    Q_OBJECT

private slots:
    void findsTheChipsCurrent_data();
    void findsTheChipsCurrent();
    void benchExample();
    void refusals_data();
    void refusals();
};

void tst_Calibration::findsTheChipsCurrent_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("fittedCtFarad"); // what the board says
    QTest::addColumn<double>("realCtFarad"); // what the oscillator runs with
    QTest::addColumn<double>("currentA"); // the chip's
    QTest::addColumn<bool>("dutyMeasured");

    // The frequency alone: the fitted CT is the real one.
    QTest::newRow("3842 100k 50% design, a chip at 7 mA")
        << Family::UC3842 << 722.8915662650602 << 12.655285544553756e-9 << 12.655285544553756e-9
        << 7e-3 << false;
    QTest::newRow("3842 E96/E12 pair 715 ohm 12n, the datasheets' 8.3 mA")
        << Family::UC3842 << 715.0 << 12e-9 << 12e-9 << 8.3e-3 << false;
    QTest::newRow("3842 high duty: 10k 3.3n, the datasheets' test point, 8.8 mA")
        << Family::UC3842 << 10e3 << 3.3e-9 << 3.3e-9 << 8.8e-3 << false;
    QTest::newRow("3842 low duty near the stall: RT 1e-6 above 3.8 V / 7.8 mA")
        << Family::UC3842 << 3.8 / 7.8e-3 * (1.0 + 1e-6) << 2.2e-9 << 2.2e-9 << 7.8e-3 << false;
    QTest::newRow("3844 E24/E6 pair 2.7k 2.2n, 10 mA")
        << Family::UC3844 << 2.7e3 << 2.2e-9 << 2.2e-9 << 10e-3 << false;
    QTest::newRow("3844 high duty: 100k 1n, 8.3 mA")
        << Family::UC3844 << 100e3 << 1e-9 << 1e-9 << 8.3e-3 << false;
    QTest::newRow("3844 near the stall: 381 ohm 4.7n, 10 mA")
        << Family::UC3844 << 381.0 << 4.7e-9 << 4.7e-9 << 10e-3 << false;
    // With the duty cycle: a CT off its value, found as well.
    QTest::newRow("3842 100k 50% design, CT 8% low, 7.8 mA")
        << Family::UC3842 << 722.8915662650602 << 12.655285544553756e-9
        << 12.655285544553756e-9 * 0.92 << 7.8e-3 << true;
    QTest::newRow("3842 E192/E12 pair 4.99k 1.5n, CT 5% high, 8.8 mA")
        << Family::UC3842 << 4.99e3 << 1.5e-9 << 1.5e-9 * 1.05 << 8.8e-3 << true;
    QTest::newRow("3842 low duty 470 ohm 10n, stray 30 pF, 8.3 mA")
        << Family::UC3842 << 470.0 << 10e-9 << 10.03e-9 << 8.3e-3 << true;
    QTest::newRow("3844 E48/E24 pair 1.21k 3.3n, CT 10% low, 9 mA")
        << Family::UC3844 << 1.21e3 << 3.3e-9 << 2.97e-9 << 9e-3 << true;
    QTest::newRow("3844 high duty 47k 1n, 10 mA")
        << Family::UC3844 << 47e3 << 1e-9 << 1e-9 << 10e-3 << true;
}

void tst_Calibration::findsTheChipsCurrent()
{
    QFETCH(Family, family);
    QFETCH(double, rtOhm);
    QFETCH(double, fittedCtFarad);
    QFETCH(double, realCtFarad);
    QFETCH(double, currentA);
    QFETCH(bool, dutyMeasured);
    const oracle::Point measured
        = oracle::operatingPoint(rtOhm, realCtFarad, oracle::halvedOutput(family), currentA);
    QVERIFY(std::isfinite(measured.frequencyHz));
    Measurement measurement { measured.frequencyHz, std::nullopt };
    if (dutyMeasured)
        measurement.dutyPercent = measured.dutyPercent;

    const auto answer = calibrate(family, rtOhm, fittedCtFarad, measurement);
    const Calibration *found = std::get_if<Calibration>(&answer);
    QVERIFY(found);
    QVERIFY2(
        close(found->dischargeCurrentA, currentA, 1e-9), oracle::digits(found->dischargeCurrentA));
    QCOMPARE(bool(found->ctEffectiveFarad), dutyMeasured);
    if (dutyMeasured)
        QVERIFY2(close(*found->ctEffectiveFarad, realCtFarad, 1e-9),
            oracle::digits(*found->ctEffectiveFarad));
    // The current lies above the stall current of the fitted RT.
    QVERIFY(found->dischargeCurrentA * rtOhm > 3.8);
}

// A design for 100 kHz on 3842/43 that runs at 80 kHz: the chip sinks less than the model's
// 8.3 mA. The current found, fed to the oracle with the same parts, gives the 80 kHz again;
// the oracle's design for 100 kHz with that current then runs at 100 kHz on that chip.
void tst_Calibration::benchExample()
{
    const oracle::Parts built = oracle::design(100e3, 50.0, false, oracle::kNominalCurrent3842);
    const auto answer
        = calibrate(Family::UC3842, built.rtOhm, built.ctFarad, { 80e3, std::nullopt });
    const Calibration *found = std::get_if<Calibration>(&answer);
    QVERIFY(found);
    QVERIFY(found->dischargeCurrentA < oracle::kNominalCurrent3842);
    const oracle::Point again
        = oracle::operatingPoint(built.rtOhm, built.ctFarad, false, found->dischargeCurrentA);
    QVERIFY2(close(again.frequencyHz, 80e3, 1e-12), oracle::digits(again.frequencyHz));
    const oracle::Parts redesign = oracle::design(100e3, 50.0, false, found->dischargeCurrentA);
    const oracle::Point onTheChip
        = oracle::operatingPoint(redesign.rtOhm, redesign.ctFarad, false, found->dischargeCurrentA);
    QVERIFY(close(onTheChip.frequencyHz, 100e3, 1e-12));
    QVERIFY(close(onTheChip.dutyPercent, 50.0, 1e-12));
}

void tst_Calibration::refusals_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyFactor"); // of the charge-only frequency
    QTest::addColumn<double>("dutyPercent"); // 0: not measured
    QTest::addColumn<CalibrationFault>("fault");
    QTest::addColumn<double>("limit"); // 0: the charge-only frequency
    QTest::newRow("3842 at the charge-only frequency")
        << Family::UC3842 << 1.0 << 0.0 << CalibrationFault::AboveChargeOnlyFrequency << 0.0;
    QTest::newRow("3842 above it")
        << Family::UC3842 << 1.25 << 0.0 << CalibrationFault::AboveChargeOnlyFrequency << 0.0;
    QTest::newRow("3844 at the charge-only frequency")
        << Family::UC3844 << 1.0 << 0.0 << CalibrationFault::AboveChargeOnlyFrequency << 0.0;
    QTest::newRow("3844 far above it")
        << Family::UC3844 << 10.0 << 0.0 << CalibrationFault::AboveChargeOnlyFrequency << 0.0;
    QTest::newRow("3842 duty 100%")
        << Family::UC3842 << 0.5 << 100.0 << CalibrationFault::NoDischargeTime << 100.0;
    QTest::newRow("3844 duty 50%")
        << Family::UC3844 << 0.5 << 50.0 << CalibrationFault::NoDischargeTime << 50.0;
    QTest::newRow("3844 duty 60%")
        << Family::UC3844 << 0.5 << 60.0 << CalibrationFault::NoDischargeTime << 50.0;
}

// The charge-only frequency from the oracle's charge time: the output period is one charge
// (3842/43) or two (3844/45) when the discharge takes no time.
void tst_Calibration::refusals()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyFactor);
    QFETCH(double, dutyPercent);
    QFETCH(CalibrationFault, fault);
    QFETCH(double, limit);
    const double rtOhm = 2.2e3;
    const double ctFarad = 4.7e-9;
    const double charge
        = oracle::operatingPoint(rtOhm, ctFarad, oracle::halvedOutput(family), 0.01).chargeSeconds;
    const double chargeOnlyHz = 1.0 / ((oracle::halvedOutput(family) ? 2.0 : 1.0) * charge);
    QVERIFY(close(chargeOnlyFrequencyHz(rtOhm, ctFarad, family), chargeOnlyHz, 1e-14));
    Measurement measurement { chargeOnlyFrequencyHz(rtOhm, ctFarad, family) * frequencyFactor,
        std::nullopt };
    if (dutyPercent > 0.0)
        measurement.dutyPercent = dutyPercent;
    const auto answer = calibrate(family, rtOhm, ctFarad, measurement);
    const CalibrationFailure *refused = std::get_if<CalibrationFailure>(&answer);
    QVERIFY(refused);
    QCOMPARE(refused->fault, fault);
    QVERIFY(close(refused->limit, limit > 0.0 ? limit : chargeOnlyHz, 1e-14));

    // Just below the limit a current exists, large and finite.
    if (dutyPercent == 0.0 && frequencyFactor == 1.0) {
        measurement.frequencyHz = chargeOnlyHz * (1.0 - 1e-9);
        const auto below = calibrate(family, rtOhm, ctFarad, measurement);
        QVERIFY(std::holds_alternative<Calibration>(below));
        QVERIFY(std::isfinite(std::get<Calibration>(below).dischargeCurrentA));
    }
}

QTEST_APPLESS_MAIN(tst_Calibration)
#include "tst_calibration.moc"
