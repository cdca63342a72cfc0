// SPDX-License-Identifier: GPL-3.0-or-later
// Calibration from a measurement on the bench, held against the oscillator worked out afresh
// from its circuit (tests/support/oracle): the oracle runs known parts on a simulated chip
// (thresholds, reference and current of its own, and a stray capacitance on the CT pin), and from
// what it measures the calibration fits the chip model. The redesign for the frequency and duty
// cycle the parts give on the nominal chip, built on that same simulated chip, must hit them: the
// frequency within 0.5 %, and where the duty cycle was measured, the duty within 0.5 points.
#include "core/calibration.h"
#include "core/chip.h"
#include "core/timing.h"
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
    void redesignHitsTheTarget_data();
    void redesignHitsTheTarget();
    void fitsTheSwingOfAChipOnTheModel_data();
    void fitsTheSwingOfAChipOnTheModel();
    void refusals_data();
    void refusals();
    void fasterThanAnySwing_data();
    void fasterThanAnySwing();
};

void tst_Calibration::redesignHitsTheTarget_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<double>("lowerV"); // the simulated chip's
    QTest::addColumn<double>("upperV");
    QTest::addColumn<double>("currentA");
    QTest::addColumn<double>("strayFarad");
    QTest::addColumn<bool>("dutyMeasured");

    for (const bool duty : { false, true }) {
        const char *with = duty ? ", frequency and duty" : ", frequency alone";
        QTest::newRow(qPrintable(QStringLiteral("3842 10k 3.3n, the Cherry thresholds 1.0/2.7 V, "
                                                "8.3 mA, 20 pF stray")
            + QLatin1String(with)))
            << Family::UC3842 << 10e3 << 3.3e-9 << 1.0 << 2.7 << 8.3e-3 << 20e-12 << duty;
        QTest::newRow(qPrintable(
            QStringLiteral("3842 4.7k 2.2n, a wide swing 1.1/2.9 V, 7.8 mA") + QLatin1String(with)))
            << Family::UC3842 << 4.7e3 << 2.2e-9 << 1.1 << 2.9 << 7.8e-3 << 0.0 << duty;
        QTest::newRow(qPrintable(QStringLiteral("3844 3.3k 2.7n, a narrow swing 1.25/2.75 V, "
                                                "8.8 mA, 10 pF stray")
            + QLatin1String(with)))
            << Family::UC3844 << 3.3e3 << 2.7e-9 << 1.25 << 2.75 << 8.8e-3 << 10e-12 << duty;
        QTest::newRow(qPrintable(QStringLiteral("3844 20k 1n, thresholds off centre 1.3/2.95 V, "
                                                "8.0 mA, 15 pF stray")
            + QLatin1String(with)))
            << Family::UC3844 << 20e3 << 1e-9 << 1.3 << 2.95 << 8.0e-3 << 15e-12 << duty;
    }
    // Low duty cycles, where the current moves the cycle most.
    QTest::newRow("3842 1k 10n, 1.15/2.85 V, 8.6 mA, duty measured")
        << Family::UC3842 << 1e3 << 10e-9 << 1.15 << 2.85 << 8.6e-3 << 30e-12 << true;
    QTest::newRow("3844 820 ohm 6.8n, 1.22/2.78 V, 8.1 mA, duty measured")
        << Family::UC3844 << 820.0 << 6.8e-9 << 1.22 << 2.78 << 8.1e-3 << 0.0 << true;
}

void tst_Calibration::redesignHitsTheTarget()
{
    QFETCH(Family, family);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(double, lowerV);
    QFETCH(double, upperV);
    QFETCH(double, currentA);
    QFETCH(double, strayFarad);
    QFETCH(bool, dutyMeasured);
    const bool halved = oracle::halvedOutput(family);
    oracle::Chip simulated;
    simulated.lowerVolts = lowerV;
    simulated.upperVolts = upperV;
    simulated.currentA = currentA;
    simulated.strayFarad = strayFarad;
    const oracle::Point measured = oracle::operatingPointOn(rtOhm, ctFarad, halved, simulated);
    QVERIFY(std::isfinite(measured.frequencyHz));
    // The target: what the parts give on the nominal chip (1.2 V / 2.8 V, 8.3 mA).
    const oracle::Point target = oracle::operatingPointOn(rtOhm, ctFarad, halved, oracle::Chip {});

    Measurement measurement { measured.frequencyHz, std::nullopt };
    if (dutyMeasured)
        measurement.dutyPercent = measured.dutyPercent;
    const auto answer = calibrate(family, rtOhm, ctFarad, measurement, 8.3e-3);
    const Calibration *fit = std::get_if<Calibration>(&answer);
    QVERIFY(fit);
    QCOMPARE(fit->currentFitted, dutyMeasured);
    if (!dutyMeasured)
        QCOMPARE(fit->dischargeCurrentA, 8.3e-3);
    QVERIFY(fit->swingPercentPerFrequencyPercent > 0.0);
    QCOMPARE(std::isnan(fit->currentPercentPerTenthDutyPoint), !dutyMeasured);

    // The fitted model reproduces the measurement itself (the oracle on the fitted chip).
    const oracle::Chip fitted = oracle::chipWithSwing(fit->swingV, fit->dischargeCurrentA);
    const oracle::Point again = oracle::operatingPointOn(rtOhm, ctFarad, halved, fitted);
    QVERIFY2(
        close(again.frequencyHz, measured.frequencyHz, 1e-9), oracle::digits(again.frequencyHz));
    if (dutyMeasured)
        QVERIFY2(close(again.dutyPercent, measured.dutyPercent, 1e-9),
            oracle::digits(again.dutyPercent));

    // The redesign: the engine's exact parts for the target on the fitted chip, built on the
    // simulated one.
    const TimingParts redesign = computeTiming(target.frequencyHz, target.dutyPercent,
        chipModel(family, fit->dischargeCurrentA, fit->swingV));
    QVERIFY(isRealizable(redesign));
    const oracle::Point built
        = oracle::operatingPointOn(redesign.rtOhm, redesign.ctFarad, halved, simulated);
    QVERIFY2(std::abs(built.frequencyHz / target.frequencyHz - 1.0) <= 5e-3,
        qPrintable(QStringLiteral("built %1 Hz for %2 Hz")
                       .arg(built.frequencyHz, 0, 'g', 7)
                       .arg(target.frequencyHz, 0, 'g', 7)));
    if (dutyMeasured)
        QVERIFY2(std::abs(built.dutyPercent - target.dutyPercent) <= 0.5,
            qPrintable(QStringLiteral("built %1 % for %2 %")
                           .arg(built.dutyPercent, 0, 'g', 7)
                           .arg(target.dutyPercent, 0, 'g', 7)));
}

// A chip that is the model's own, a swing about 2 V and a current: the frequency and duty
// cycle give both back, the frequency alone the swing with the current known.
void tst_Calibration::fitsTheSwingOfAChipOnTheModel_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<double>("swingV");
    QTest::addColumn<double>("currentA");
    QTest::newRow("3842 the test point, swing 1.7 V, 8.3 mA")
        << Family::UC3842 << 10e3 << 3.3e-9 << 1.7 << 8.3e-3;
    QTest::newRow("3842 720 ohm 12n, swing 1.5 V, 7.8 mA")
        << Family::UC3842 << 720.0 << 12e-9 << 1.5 << 7.8e-3;
    QTest::newRow("3844 2.7k 2.2n, swing 1.81 V, 8.8 mA")
        << Family::UC3844 << 2.7e3 << 2.2e-9 << 1.81 << 8.8e-3;
}

void tst_Calibration::fitsTheSwingOfAChipOnTheModel()
{
    QFETCH(Family, family);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(double, swingV);
    QFETCH(double, currentA);
    const bool halved = oracle::halvedOutput(family);
    const oracle::Point measured
        = oracle::operatingPointOn(rtOhm, ctFarad, halved, oracle::chipWithSwing(swingV, currentA));
    const auto alone
        = calibrate(family, rtOhm, ctFarad, { measured.frequencyHz, std::nullopt }, currentA);
    QVERIFY(std::holds_alternative<Calibration>(alone));
    QVERIFY2(close(std::get<Calibration>(alone).swingV, swingV, 1e-9),
        oracle::digits(std::get<Calibration>(alone).swingV));
    const auto both
        = calibrate(family, rtOhm, ctFarad, { measured.frequencyHz, measured.dutyPercent }, 8.3e-3);
    QVERIFY(std::holds_alternative<Calibration>(both));
    const Calibration &fit = std::get<Calibration>(both);
    QVERIFY2(close(fit.swingV, swingV, 1e-9), oracle::digits(fit.swingV));
    QVERIFY2(close(fit.dischargeCurrentA, currentA, 1e-8), oracle::digits(fit.dischargeCurrentA));
}

void tst_Calibration::refusals_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyFactor"); // of the slowest the parts can run
    QTest::addColumn<double>("dutyPercent"); // 0: not measured
    QTest::addColumn<CalibrationFault>("fault");
    QTest::addColumn<double>("limit"); // 0: the slowest frequency
    QTest::newRow("3842 slower than a 4 V swing")
        << Family::UC3842 << 0.999 << 0.0 << CalibrationFault::SlowerThanAnySwing << 0.0;
    QTest::newRow("3844 far slower than a 4 V swing")
        << Family::UC3844 << 0.1 << 0.0 << CalibrationFault::SlowerThanAnySwing << 0.0;
    QTest::newRow("3842 duty 100%")
        << Family::UC3842 << 2.0 << 100.0 << CalibrationFault::NoDischargeTime << 100.0;
    QTest::newRow("3844 duty 50%")
        << Family::UC3844 << 2.0 << 50.0 << CalibrationFault::NoDischargeTime << 50.0;
    QTest::newRow("3844 duty 60%")
        << Family::UC3844 << 2.0 << 60.0 << CalibrationFault::NoDischargeTime << 50.0;
}

// The slowest the parts run on any swing the model admits: the thresholds at 0 V and 4 V.
void tst_Calibration::refusals()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyFactor);
    QFETCH(double, dutyPercent);
    QFETCH(CalibrationFault, fault);
    QFETCH(double, limit);
    const double rtOhm = 2.2e3;
    const double ctFarad = 4.7e-9;
    const double slowestHz = oracle::operatingPointOn(
        rtOhm, ctFarad, oracle::halvedOutput(family), oracle::chipWithSwing(4.0L, 8.3e-3L))
                                 .frequencyHz;
    Measurement measurement { slowestHz * frequencyFactor, std::nullopt };
    if (dutyPercent > 0.0)
        measurement.dutyPercent = dutyPercent;
    const auto answer = calibrate(family, rtOhm, ctFarad, measurement, 8.3e-3);
    const CalibrationFailure *refused = std::get_if<CalibrationFailure>(&answer);
    QVERIFY(refused);
    QCOMPARE(refused->fault, fault);
    QVERIFY2(close(refused->limit, limit > 0.0 ? limit : slowestHz, 1e-9),
        oracle::digits(refused->limit));
    // Just above the slowest frequency a swing exists, below 4 V.
    if (dutyPercent == 0.0) {
        measurement.frequencyHz = slowestHz * 1.001;
        const auto above = calibrate(family, rtOhm, ctFarad, measurement, 8.3e-3);
        QVERIFY(std::holds_alternative<Calibration>(above));
        QVERIFY(std::get<Calibration>(above).swingV < 4.0);
    }
}

void tst_Calibration::fasterThanAnySwing_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyFactor"); // of the fastest on a 0.1 V swing
    QTest::addColumn<double>("dutyPercent"); // 0: not measured
    QTest::newRow("3842 frequency alone, just faster") << Family::UC3842 << 1.001 << 0.0;
    QTest::newRow("3844 frequency alone, far faster") << Family::UC3844 << 1e30 << 0.0;
    QTest::newRow("3842 with a duty cycle of 1e-300 %") << Family::UC3842 << 1.0 << 1e-300;
    QTest::newRow("3844 with a duty cycle of 0.01 %") << Family::UC3844 << 1.0 << 0.01;
}

// A measurement that only a swing at or below 0.1 V would give is refused, with the fastest
// frequency a wider swing gives, rather than fitted to a swing that no chip has.
void tst_Calibration::fasterThanAnySwing()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyFactor);
    QFETCH(double, dutyPercent);
    const double rtOhm = 2.2e3;
    const double ctFarad = 4.7e-9;
    const double fastestHz = oracle::operatingPointOn(
        rtOhm, ctFarad, oracle::halvedOutput(family), oracle::chipWithSwing(0.1L, 8.3e-3L))
                                 .frequencyHz;
    Measurement measurement { fastestHz * frequencyFactor, std::nullopt };
    // With a duty cycle the charge alone gives the swing, 2·3 V·tanh(charge / 2): at most
    // 0.1 V up to duty / (RT·CT·2·atanh(0.1 / 6)).
    double limitHz = fastestHz;
    if (dutyPercent > 0.0) {
        measurement.dutyPercent = dutyPercent;
        limitHz = (dutyPercent / 100.0) / (rtOhm * ctFarad * 2.0 * std::atanh(0.1 / 6.0));
    }
    const auto answer = calibrate(family, rtOhm, ctFarad, measurement, 8.3e-3);
    const CalibrationFailure *refused = std::get_if<CalibrationFailure>(&answer);
    QVERIFY(refused);
    QCOMPARE(refused->fault, CalibrationFault::FasterThanAnySwing);
    QVERIFY2(close(refused->limit, limitHz, 1e-9), oracle::digits(refused->limit));
    // Just below the fastest frequency a swing exists, above 0.1 V.
    if (dutyPercent == 0.0) {
        measurement.frequencyHz = fastestHz * 0.999;
        const auto below = calibrate(family, rtOhm, ctFarad, measurement, 8.3e-3);
        QVERIFY(std::holds_alternative<Calibration>(below));
        QVERIFY(std::get<Calibration>(below).swingV > 0.1);
    }
}

QTEST_APPLESS_MAIN(tst_Calibration)
#include "tst_calibration.moc"
