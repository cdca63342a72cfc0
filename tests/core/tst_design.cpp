// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a design evaluation held against the oscillator worked out afresh from its
// circuit (tests/support/oracle): the times of a cycle, the digits each printed figure needs, the
// discharge current inside a given range, the recommended ranges and the 3844/45 parts for a
// 3842/43 design; and the warnings on them: parts too close to the stall to build, parts
// outside the recommended ranges, a worst-case duty cycle above Dmax, a range of currents
// without the family's, and a frequency that lacks its "k".
#include "core/design.h"
#include "core/quantity.h"
#include "core/timing.h"
#include "oracle/oscillator.h"
#include "oracle/program.h"

#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

using namespace tamberlo;
using oracle::close;

Q_DECLARE_METATYPE(tamberlo::DesignMode)
Q_DECLARE_METATYPE(tamberlo::ESeries)
Q_DECLARE_METATYPE(tamberlo::Family)
Q_DECLARE_METATYPE(tamberlo::RangeSide)

namespace {

// One unit in the last digit of a printed figure, read from its text: "100.0 kHz" 100 Hz,
// "99.9996 %" 0.0001 %, "1.000e-5 %" 1e-8 %.
double lastDigitUnit(const std::string &printed, Unit unit)
{
    const std::size_t space = printed.find(' ');
    const std::string number = printed.substr(0, space);
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(number.substr(e + 1));
    const double prefix = parseQuantity("1" + printed.substr(space), unit).value_or(NAN);
    return std::pow(10.0, exponent - decimals) * prefix;
}

// Whether RT and CT printed with the given digits, read back and run through the oracle, give
// the printed frequency (four digits) and duty cycle to within a unit of their last digit.
bool printedPartsReturn(Family family, double currentA, double rtOhm, double ctFarad,
    double frequencyHz, double dutyPercent, int rtDigits, int ctDigits, int dutyDigits)
{
    const double rt = *parseQuantity(formatEngineering(rtOhm, Unit::Ohm, rtDigits), Unit::Ohm);
    const double ct
        = *parseQuantity(formatEngineering(ctFarad, Unit::Farad, ctDigits), Unit::Farad);
    const std::string frequency = formatEngineering(frequencyHz, Unit::Hertz, 4);
    const std::string duty = formatEngineering(dutyPercent, Unit::Percent, dutyDigits);
    const oracle::Point back
        = oracle::operatingPoint(rt, ct, oracle::halvedOutput(family), currentA);
    return std::abs(back.frequencyHz - *parseQuantity(frequency, Unit::Hertz))
        <= lastDigitUnit(frequency, Unit::Hertz)
        && std::abs(back.dutyPercent - *parseQuantity(duty, Unit::Percent))
        <= lastDigitUnit(duty, Unit::Percent);
}

DesignRequest forward(Family family, double frequencyHz, double dutyPercent)
{
    DesignRequest request;
    request.family = family;
    request.frequencyHz = frequencyHz;
    request.dutyPercent = dutyPercent;
    return request;
}

// The times of a cycle against the oracle's: the output is off for the discharge on 3842/43,
// and for a charge and two discharges on 3844/45.
void compareTimes(
    const OscillatorTimes &times, Family family, double rtOhm, double ctFarad, double currentA)
{
    const oracle::Point expected
        = oracle::operatingPoint(rtOhm, ctFarad, oracle::halvedOutput(family), currentA);
    const double off = oracle::halvedOutput(family)
        ? expected.chargeSeconds + 2.0 * expected.dischargeSeconds
        : expected.dischargeSeconds;
    QVERIFY2(close(times.chargeSeconds, expected.chargeSeconds, 1e-12),
        oracle::digits(times.chargeSeconds));
    QVERIFY2(close(times.dischargeSeconds, expected.dischargeSeconds, 1e-9),
        oracle::digits(times.dischargeSeconds));
    QVERIFY2(close(times.outputOffSeconds, off, 1e-9), oracle::digits(times.outputOffSeconds));
}

void addDesignColumns()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyHz");
    QTest::addColumn<double>("dutyPercent");
}

// The warnings of one finding, in order.
std::vector<Verdict> warningsOf(const DesignResult &result, Finding finding)
{
    std::vector<Verdict> found;
    for (const Verdict &v : result.warnings)
        if (v.finding == finding)
            found.push_back(v);
    return found;
}

// The chip's nominal current in the sheet and the command line: 8.3 mA for all four parts.
double familyCurrentA(Family)
{
    return oracle::kChipCurrent;
}

} // namespace

class tst_Design : public QObject {
    Q_OBJECT

private slots:
    void chipCurrentForAllFourParts_data();
    void chipCurrentForAllFourParts();
    void noOfferedPairStallsAtACorner_data();
    void noOfferedPairStallsAtACorner();
    void timesOfTheExactParts_data();
    void timesOfTheExactParts();
    void timesAndDigitsOfEachSeriesPair_data();
    void timesAndDigitsOfEachSeriesPair();
    void digitsReturnThePrintedFigures_data();
    void digitsReturnThePrintedFigures();
    void partsTooCloseToTheStallToBuild_data();
    void partsTooCloseToTheStallToBuild();
    void dutyPrintsBelowTheMaximum_data();
    void dutyPrintsBelowTheMaximum();
    void currentInsideTheRange_data();
    void currentInsideTheRange();
    void recommendedRanges_data();
    void recommendedRanges();
    void partsOn3844_data();
    void partsOn3844();
    void partsOn3844KeepTheLine_data();
    void partsOn3844KeepTheLine();
    void recommendedRangeWarnings_data();
    void recommendedRangeWarnings();
    void worstCaseDutyAboveDmax_data();
    void worstCaseDutyAboveDmax();
    void nominalFiguresTakeTheCurrentInsideTheRange_data();
    void nominalFiguresTakeTheCurrentInsideTheRange();
    void frequencyWithoutPrefix_data();
    void frequencyWithoutPrefix();
};

void tst_Design::chipCurrentForAllFourParts_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("halved");
    QTest::newRow("UC3842") << "UC3842" << false;
    QTest::newRow("UC3843") << "UC3843" << false;
    QTest::newRow("UC3844") << "UC3844" << true;
    QTest::newRow("UC3845") << "UC3845" << true;
}

// The datasheets give one discharge current for all four parts, 8.3 mA typical: the sheet's
// and the command line's figures take it on each, while the window's quick formula keeps
// 10 mA for 3844/45.
void tst_Design::chipCurrentForAllFourParts()
{
    QFETCH(QString, part);
    QFETCH(bool, halved);
    const std::optional<Family> family = parseFamily(part.toStdString());
    QVERIFY(family);
    DesignRequest request;
    request.family = *family;
    request.mode = DesignMode::Parts;
    request.rtOhm = 10e3;
    request.ctFarad = 3.3e-9;
    const DesignResult parts = evaluateDesign(request);
    QVERIFY(!parts.failure);
    QCOMPARE(parts.dischargeCurrentA, 8.3e-3);
    const oracle::Point expected = oracle::operatingPoint(10e3, 3.3e-9, halved, 8.3e-3);
    QVERIFY(close(parts.frequencyHz, expected.frequencyHz, 1e-12));
    QVERIFY(close(parts.stallOhm, 3.8 / 8.3e-3, 1e-15));
    const DesignResult design = evaluateDesign(forward(*family, 100e3, 40.0));
    const oracle::Parts exact = oracle::design(100e3, 40.0, halved, 8.3e-3);
    QVERIFY(close(design.rtOhm, exact.rtOhm, 1e-9));
    QVERIFY(close(design.ctFarad, exact.ctFarad, 1e-9));
    const TimingParts window = computeTiming(100e3, 40.0, *family);
    const oracle::Parts quick = oracle::design(100e3, 40.0, halved, halved ? 10e-3 : 8.3e-3);
    QVERIFY(close(window.rtOhm, quick.rtOhm, 1e-9));
}

void tst_Design::noOfferedPairStallsAtACorner_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyHz");
    QTest::addColumn<double>("dutyPercent");
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<double>("rtTolerancePercent");
    for (Family family : kFamilies) {
        const double top = familyTraits(family).maxDutyPercent;
        for (double duty : { 0.2 * top, 0.25 * top, 0.3 * top, 0.5 * top, 0.9 * top, 0.98 * top }) {
            for (ESeries series : { ESeries::E6, ESeries::E24, ESeries::E96 }) {
                for (double tolerance : { 1.0, 5.0 }) {
                    const QByteArray name = QByteArray(familyName(family)) + " 100k "
                        + QByteArray::number(duty) + "% " + seriesName(series) + " RT "
                        + QByteArray::number(tolerance) + "%";
                    QTest::newRow(name.constData())
                        << family << 100e3 << duty << series << tolerance;
                }
            }
        }
    }
}

// Every offered pair oscillates at the worst corner: RT at its low tolerance, 7.8 mA and the
// widest swing 1.81 V about 2 V (the oracle's own circuit); where none does, none is offered.
void tst_Design::noOfferedPairStallsAtACorner()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(ESeries, series);
    QFETCH(double, rtTolerancePercent);
    DesignRequest request = forward(family, frequencyHz, dutyPercent);
    request.rtSeries = request.ctSeries = series;
    request.pairCount = 10;
    request.rtTolerancePercent = rtTolerancePercent;
    const DesignResult result = evaluateDesign(request);
    if (result.failure) {
        QCOMPARE(result.failure->finding, Finding::NoStandardPair);
        return;
    }
    const oracle::Chip corner = oracle::chipWithSwing(1.81L, 7.8e-3L);
    for (const RankedPair &ranked : result.standard) {
        const double rt = ranked.pair.rtOhm * (1.0 - rtTolerancePercent / 100.0);
        const oracle::Point p = oracle::operatingPointOn(
            rt, ranked.pair.ctFarad, oracle::halvedOutput(family), corner);
        QVERIFY2(std::isfinite(p.frequencyHz), qPrintable(QString::number(ranked.pair.rtOhm)));
        QVERIFY(ranked.stallMarginPercent > 0.0);
    }
    QVERIFY(result.worstCase);
    QVERIFY(warningsOf(result, Finding::CornerStalls).empty());
}

void tst_Design::timesOfTheExactParts_data()
{
    addDesignColumns();
    QTest::newRow("3842 100k 50%") << Family::UC3842 << 100e3 << 50.0;
    QTest::newRow("3842 100k 5%, low duty") << Family::UC3842 << 100e3 << 5.0;
    QTest::newRow("3842 500k 95%, high duty") << Family::UC3842 << 500e3 << 95.0;
    QTest::newRow("3842 20k 3.5%, near the stall") << Family::UC3842 << 20e3 << 3.5;
    QTest::newRow("3844 100k 45%") << Family::UC3844 << 100e3 << 45.0;
    QTest::newRow("3844 250k 2.5%, low duty") << Family::UC3844 << 250e3 << 2.5;
    QTest::newRow("3844 50k 49.5%, high duty") << Family::UC3844 << 50e3 << 49.5;
    QTest::newRow("3844 1k 1.75%, near the stall") << Family::UC3844 << 1e3 << 1.75;
}

void tst_Design::timesOfTheExactParts()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    compareTimes(result.times, family, result.rtOhm, result.ctFarad, result.dischargeCurrentA);
    // One output period: on for a charge, off for the rest.
    QVERIFY(
        close(result.times.chargeSeconds + result.times.outputOffSeconds, 1.0 / frequencyHz, 1e-9));
    QVERIFY(close(result.times.chargeSeconds * frequencyHz * 100.0, dutyPercent, 1e-9));
}

void tst_Design::timesAndDigitsOfEachSeriesPair_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<ESeries>("rtSeries");
    QTest::addColumn<ESeries>("ctSeries");
    for (Family family : kFamilies) {
        for (ESeries rt : kSeries) {
            for (ESeries ct : kSeries) {
                const QByteArray name = QByteArray(familyName(family)) + " RT " + seriesName(rt)
                    + ", CT " + seriesName(ct);
                QTest::newRow(name.constData()) << family << rt << ct;
            }
        }
    }
}

// The ranked pairs of every RT series with every CT series: their times as the oracle has
// them, and digits that give back their printed frequency and duty cycle.
void tst_Design::timesAndDigitsOfEachSeriesPair()
{
    QFETCH(Family, family);
    QFETCH(ESeries, rtSeries);
    QFETCH(ESeries, ctSeries);
    // 50 % on 3842/43: at 45 % the E6 RTs either exceed the duty cycle or stall at the worst
    // corner of the chip's spread (470 ohm less 1 % against 500.6 ohm).
    DesignRequest request = forward(family, 100e3, family == Family::UC3842 ? 50.0 : 40.0);
    request.rtSeries = rtSeries;
    request.ctSeries = ctSeries;
    request.pairCount = 3;
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    QCOMPARE(int(result.standard.size()), 3);
    for (const RankedPair &ranked : result.standard) {
        const StandardPair &pair = ranked.pair;
        compareTimes(ranked.times, family, pair.rtOhm, pair.ctFarad, result.dischargeCurrentA);
        // Standard values have at most three digits: four print them exactly.
        QCOMPARE(ranked.digits.rt, kMinFigureDigits);
        QCOMPARE(ranked.digits.ct, kMinFigureDigits);
        QVERIFY(printedPartsReturn(family, result.dischargeCurrentA, pair.rtOhm, pair.ctFarad,
            pair.frequencyHz, pair.dutyPercent, ranked.digits.rt, ranked.digits.ct,
            ranked.digits.duty));
    }
}

void tst_Design::digitsReturnThePrintedFigures_data()
{
    addDesignColumns();
    QTest::addColumn<bool>("buildable");
    QTest::newRow("3842 100k 50%") << Family::UC3842 << 100e3 << 50.0 << true;
    QTest::newRow("3842 100k 6%: four digits of RT give 107 kHz")
        << Family::UC3842 << 100e3 << 6.0 << true;
    QTest::newRow("3842 470k 12%: four digits of CT give 470.3 kHz")
        << Family::UC3842 << 470e3 << 12.0 << true;
    QTest::newRow("3842 500k 99%, high duty") << Family::UC3842 << 500e3 << 99.0 << true;
    QTest::newRow("3842 999 Hz 8.3%, the finest frequency digit")
        << Family::UC3842 << 999.0 << 8.3 << true;
    // RT 1.2e-7 above the stall resistance: eight digits or more.
    QTest::newRow("3842 1k 3.5%, near the stall") << Family::UC3842 << 1e3 << 3.5 << false;
    QTest::newRow("3844 20k 3%: four digits of RT stall") << Family::UC3844 << 20e3 << 3.0 << true;
    QTest::newRow("3844 250k 49.9%, high duty") << Family::UC3844 << 250e3 << 49.9 << true;
    QTest::newRow("3844 65k 4.44%, low duty") << Family::UC3844 << 65e3 << 4.44 << true;
}

// The digits are enough, and one fewer of a part that needs more than four is not.
void tst_Design::digitsReturnThePrintedFigures()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(bool, buildable);
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    const FigureDigits &d = result.digits;
    QVERIFY(d.rt >= kMinFigureDigits && d.ct >= kMinFigureDigits && d.duty >= kMinFigureDigits);
    const auto returns = [&](int rtDigits, int ctDigits) {
        return printedPartsReturn(family, result.dischargeCurrentA, result.rtOhm, result.ctFarad,
            frequencyHz, dutyPercent, rtDigits, ctDigits, d.duty);
    };
    QVERIFY2(returns(d.rt, d.ct), qPrintable(QStringLiteral("%1 and %2").arg(d.rt).arg(d.ct)));
    if (d.rt > kMinFigureDigits)
        QVERIFY(!returns(d.rt - 1, d.ct));
    if (d.ct > kMinFigureDigits)
        QVERIFY(!returns(d.rt, d.ct - 1));
    QCOMPARE(tamberlo::buildable(d), buildable);
    // Which the warnings say.
    QCOMPARE(warningsOf(result, Finding::TooCloseToStallToBuild).empty(), buildable);
}

void tst_Design::partsTooCloseToTheStallToBuild_data()
{
    addDesignColumns();
    // RT within 1e-12 and 1e-10 of the stall resistance: a part would need twelve digits.
    QTest::newRow("3842 100k 2%") << Family::UC3842 << 100e3 << 2.0;
    QTest::newRow("3842 100k 2.5%") << Family::UC3842 << 100e3 << 2.5;
    QTest::newRow("3844 10k 1.1%") << Family::UC3844 << 10e3 << 1.1;
}

void tst_Design::partsTooCloseToTheStallToBuild()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    QVERIFY(result.digits.rt > kMaxBuildableDigits);
    QVERIFY(!buildable(result.digits));
    // Even the most digits print what the design needs, and seven do not.
    QVERIFY(!printedPartsReturn(family, result.dischargeCurrentA, result.rtOhm, result.ctFarad,
        frequencyHz, dutyPercent, kMaxBuildableDigits, kMaxBuildableDigits, result.digits.duty));
    // A warning says so, in place of the smaller one of a margin too small.
    const std::vector<Verdict> build = warningsOf(result, Finding::TooCloseToStallToBuild);
    QCOMPARE(int(build.size()), 1);
    QCOMPARE(build[0].subject, Subject::Design);
    QVERIFY(close(build[0].stallOhm, oracle::stallResistanceOhm(familyCurrentA(family)), 1e-15));
    QVERIFY(build[0].marginPercent < 1e-5); // within 1e-7 of the stall resistance
    QVERIFY(warningsOf(result, Finding::NearStall).empty());
}

void tst_Design::dutyPrintsBelowTheMaximum_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<QString>("printedDuty");
    // 99.999647 % and 49.999824 % in 40-digit decimal arithmetic (k·RT is 830 kV on both);
    // four digits would print "100.0 %" and "50.00 %", and five "100.00 %" and "50.000 %".
    QTest::newRow("3842 100M 1F") << Family::UC3842 << 100e6 << 1.0 << QStringLiteral("99.9996 %");
    QTest::newRow("3844 100M 1F") << Family::UC3844 << 100e6 << 1.0 << QStringLiteral("49.9998 %");
    // 96.4697 %: four digits do.
    QTest::newRow("3842 10k 1n") << Family::UC3842 << 10e3 << 1e-9 << QStringLiteral("96.47 %");
}

void tst_Design::dutyPrintsBelowTheMaximum()
{
    QFETCH(Family, family);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(QString, printedDuty);
    DesignRequest request;
    request.mode = DesignMode::Parts;
    request.family = family;
    request.rtOhm = rtOhm;
    request.ctFarad = ctFarad;
    request.rtTolerancePercent = 1.0;
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    const oracle::Point expected = oracle::operatingPoint(
        rtOhm, ctFarad, oracle::halvedOutput(family), result.dischargeCurrentA);
    QVERIFY(close(result.dutyPercent, expected.dutyPercent, 1e-12));
    QCOMPARE(QString::fromStdString(
                 formatEngineering(result.dutyPercent, Unit::Percent, result.digits.duty)),
        printedDuty);
    // The worst case's extremes print below the maximum with its digits as well.
    const double maxDuty = familyTraits(family).maxDutyPercent;
    QVERIFY(result.worstCase);
    for (double duty :
        { result.worstCase->range.dutyPercentMin, result.worstCase->range.dutyPercentMax })
        QVERIFY(*parseQuantity(formatEngineering(duty, Unit::Percent, result.worstCase->dutyDigits),
                    Unit::Percent)
            < maxDuty);
}

void tst_Design::currentInsideTheRange_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("givenA"); // 0: none
    QTest::addColumn<double>("lowA"); // 0: no range
    QTest::addColumn<double>("highA");
    QTest::addColumn<double>("expectedA");
    QTest::addColumn<bool>("excludes");
    QTest::newRow("3842, the datasheets' range holds 8.3 mA")
        << Family::UC3842 << 0.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << false;
    QTest::newRow("3844, the datasheets' range holds its 8.3 mA")
        << Family::UC3844 << 0.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << false;
    QTest::newRow("3844, a range around 10 mA leaves out 8.3 mA: its middle")
        << Family::UC3844 << 0.0 << 9e-3 << 11e-3 << 10e-3 << true;
    QTest::newRow("3844, 8.3 mA at the range's top")
        << Family::UC3844 << 0.0 << 7e-3 << 8.3e-3 << 8.3e-3 << false;
    QTest::newRow("3842, a range above 8.3 mA")
        << Family::UC3842 << 0.0 << 9e-3 << 12e-3 << 10.5e-3 << true;
    QTest::newRow("3842, one current given")
        << Family::UC3842 << 9e-3 << 0.0 << 0.0 << 9e-3 << false;
    QTest::newRow("3844, nothing given") << Family::UC3844 << 0.0 << 0.0 << 0.0 << 8.3e-3 << false;
}

void tst_Design::currentInsideTheRange()
{
    QFETCH(Family, family);
    QFETCH(double, givenA);
    QFETCH(double, lowA);
    QFETCH(double, highA);
    QFETCH(double, expectedA);
    QFETCH(bool, excludes);
    DesignRequest request = forward(family, 100e3, 40.0);
    if (givenA > 0.0)
        request.dischargeCurrentA = givenA;
    if (lowA > 0.0)
        request.dischargeCurrentRange = CurrentRange { lowA, highA };
    QVERIFY(close(nominalCurrentInRangeA(request), expectedA, 1e-15));
    QCOMPARE(rangeExcludesFamilyCurrent(request), excludes);
}

void tst_Design::recommendedRanges_data()
{
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<RangeSide>("rtSide");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<RangeSide>("ctSide");
    QTest::newRow("both at their lowest") << 5e3 << RangeSide::Inside << 1e-9 << RangeSide::Inside;
    QTest::newRow("both at their highest")
        << 100e3 << RangeSide::Inside << 100e-9 << RangeSide::Inside;
    QTest::newRow("the README's 722.9 ohm, 12.66 nF")
        << 722.9 << RangeSide::Below << 12.66e-9 << RangeSide::Inside;
    QTest::newRow("just below both") << 4999.0 << RangeSide::Below << 0.99e-9 << RangeSide::Below;
    QTest::newRow("just above both") << 100.1e3 << RangeSide::Above << 101e-9 << RangeSide::Above;
    QTest::newRow("500k 98%: 0.20 nF") << 60e3 << RangeSide::Inside << 0.2e-9 << RangeSide::Below;
}

void tst_Design::recommendedRanges()
{
    QFETCH(double, rtOhm);
    QFETCH(RangeSide, rtSide);
    QFETCH(double, ctFarad);
    QFETCH(RangeSide, ctSide);
    QCOMPARE(recommendedRtSide(rtOhm), rtSide);
    QCOMPARE(recommendedCtSide(ctFarad), ctSide);
}

void tst_Design::partsOn3844KeepTheLine_data()
{
    QTest::addColumn<double>("frequencyHz");
    QTest::addColumn<double>("dutyPercent");
    QTest::newRow("UCC28C42 100k 45%") << 100e3 << 45.0;
    // Above the UC3844's 250 kHz, within the UCC28C44's 500 kHz.
    QTest::newRow("UCC28C42 300k 45%") << 300e3 << 45.0;
}

// The 3844/45 parts offered beside a design on the UCC line are that line's (VREF 5 V, VL
// 0.50 V, VH 2.40 V, 8.4 mA): on its UCC28C44 they give back the output asked for.
void tst_Design::partsOn3844KeepTheLine()
{
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    DesignRequest request = forward(Family::UC3842, frequencyHz, dutyPercent);
    request.part = PartLine::UCC28C4x;
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    QVERIFY(result.uc3844Parts);
    oracle::Chip ucc;
    ucc.lowerVolts = 0.50L;
    ucc.upperVolts = 2.40L;
    ucc.currentA = 0.0084L;
    const oracle::Point back = oracle::operatingPointOn(
        result.uc3844Parts->rtOhm, result.uc3844Parts->ctFarad, true, ucc);
    QVERIFY2(close(back.frequencyHz, frequencyHz, 1e-9), oracle::digits(back.frequencyHz));
    QVERIFY2(close(back.dutyPercent, dutyPercent, 1e-9), oracle::digits(back.dutyPercent));
}

void tst_Design::partsOn3844_data()
{
    addDesignColumns();
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("hinted"); // the warning that offers them: where the RT is larger
    QTest::newRow("3842 100k 45%: RT below 5k") << Family::UC3842 << 100e3 << 45.0 << true << true;
    // With the same 8.3 mA on both, the 3844's RT is the larger at any duty cycle: its
    // charge takes twice the share of an oscillator cycle.
    QTest::newRow("3842 250k 10%, the 3844's top frequency")
        << Family::UC3842 << 250e3 << 10.0 << true << true;
    QTest::newRow("3842 100k 2%: near the stall") << Family::UC3842 << 100e3 << 2.0 << true << true;
    QTest::newRow("3842 20k 30%: 1.6 kOhm against 537 ohm")
        << Family::UC3842 << 20e3 << 30.0 << true << true;
    QTest::newRow("3842 100k 50%: the 3844 cannot")
        << Family::UC3842 << 100e3 << 50.0 << false << false;
    QTest::newRow("3842 300k 45%: above the 3844's 250k")
        << Family::UC3842 << 300e3 << 45.0 << false << false;
    QTest::newRow("3842 100k 95%: RT above 5k")
        << Family::UC3842 << 100e3 << 95.0 << false << false;
    QTest::newRow("3844 100k 45%: already a 3844")
        << Family::UC3844 << 100e3 << 45.0 << false << false;
}

// A 3842/43 design whose RT lies below the recommended 5 kΩ carries the 3844/45 parts for the
// same output frequency and duty cycle (at the 3844/45's 10 mA), where that family can.
void tst_Design::partsOn3844()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(bool, offered);
    QFETCH(bool, hinted);
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    QCOMPARE(bool(result.uc3844Parts), offered);
    const std::vector<Verdict> hints = warningsOf(result, Finding::PartsOn3844);
    QCOMPARE(hints.size(), std::size_t(hinted ? 1 : 0));
    if (!offered)
        return;
    const oracle::Parts expected
        = oracle::design(frequencyHz, dutyPercent, true, oracle::kChipCurrent);
    QVERIFY2(close(result.uc3844Parts->rtOhm, expected.rtOhm, 1e-9),
        oracle::digits(result.uc3844Parts->rtOhm));
    QVERIFY2(close(result.uc3844Parts->ctFarad, expected.ctFarad, 1e-9),
        oracle::digits(result.uc3844Parts->ctFarad));
    const oracle::Parts own
        = oracle::design(frequencyHz, dutyPercent, false, oracle::kNominalCurrent3842);
    QCOMPARE(expected.rtOhm > own.rtOhm, hinted);
    if (!hinted)
        return;
    const Verdict &hint = hints.front();
    QCOMPARE(hint.frequencyHz, frequencyHz);
    QCOMPARE(hint.dutyPercent, dutyPercent);
    QVERIFY2(close(hint.rtOhm, expected.rtOhm, 1e-9), oracle::digits(hint.rtOhm));
    QVERIFY2(close(hint.ctFarad, expected.ctFarad, 1e-9), oracle::digits(hint.ctFarad));
}

void tst_Design::recommendedRangeWarnings_data()
{
    QTest::addColumn<DesignMode>("mode");
    addDesignColumns(); // Forward
    QTest::addColumn<double>("rtOhm"); // Parts: the given ones
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<QString>("rtSeries"); // Forward: empty without pairs
    QTest::addColumn<QString>("ctSeries");
    QTest::addColumn<double>("pairRtOhm"); // the best pair, where there is one
    QTest::addColumn<double>("pairCtFarad");
    // "design RT below": the warnings, in order, by subject, part and side.
    QTest::addColumn<QStringList>("expected");
    const auto design = [](const char *name, double f, double d, const QStringList &expected) {
        QTest::newRow(name) << DesignMode::Forward << Family::UC3842 << f << d << 0.0 << 0.0
                            << QString() << QString() << 0.0 << 0.0 << expected;
    };
    const auto pairs
        = [](const char *name, double f, double d, const char *rtSeries, const char *ctSeries,
              double pairRt, double pairCt, const QStringList &expected) {
              QTest::newRow(name) << DesignMode::Forward << Family::UC3842 << f << d << 0.0 << 0.0
                                  << QString::fromLatin1(rtSeries) << QString::fromLatin1(ctSeries)
                                  << pairRt << pairCt << expected;
          };
    const auto given
        = [](const char *name, Family family, double rt, double ct, const QStringList &expected) {
              QTest::newRow(name) << DesignMode::Parts << family << 0.0 << 0.0 << rt << ct
                                  << QString() << QString() << 0.0 << 0.0 << expected;
          };
    design("3842 100k 50%: 722.9 ohm below 5k", 100e3, 50.0, { "design RT below" });
    design("3842 100k 95%: 7.063k and 2.461n inside", 100e3, 95.0, {});
    design("3842 1k 50%: 1.266 uF above 100n", 1e3, 50.0, { "design RT below", "design CT above" });
    design("3842 100k 99%: 513.4 pF below 1n", 100e3, 99.0, { "design CT below" });
    pairs("3842 100k 50% E96: the pair's 715 ohm as well", 100e3, 50.0, "E96", "E96", 715.0,
        12.7e-9, { "design RT below", "pair RT below" });
    pairs("3842 1k 50% E6: 680 ohm and 1.5 uF", 1e3, 50.0, "E6", "E6", 680.0, 1.5e-6,
        { "design RT below", "design CT above", "pair RT below", "pair CT above" });
    pairs("3842 100k 99% E96 and E12: the E12 CT below 1n", 100e3, 99.0, "E96", "E12", 34.8e3,
        560e-12, { "design CT below", "pair CT below" });
    given("parts 200k 1n: RT above 100k", Family::UC3842, 200e3, 1e-9, { "design RT above" });
    given("parts 10k 3.3n, the datasheets' test point", Family::UC3844, 10e3, 3.3e-9, {});
    given("parts at the bounds, 5k and 100n", Family::UC3842, 5e3, 100e-9, {});
    given("parts 4.99k 100.1n: just outside", Family::UC3844, 4.99e3, 100.1e-9,
        { "design RT below", "design CT above" });
}

// Each part outside the recommended RT 5 kOhm to 100 kOhm or CT 1 nF to 100 nF has its
// warning: the design's (exact or given) and the best pair's, with the part's value, its
// series and the bound it lies beyond.
void tst_Design::recommendedRangeWarnings()
{
    QFETCH(DesignMode, mode);
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(QString, rtSeries);
    QFETCH(QString, ctSeries);
    QFETCH(double, pairRtOhm);
    QFETCH(double, pairCtFarad);
    QFETCH(QStringList, expected);
    DesignRequest request = forward(family, frequencyHz, dutyPercent);
    request.mode = mode;
    request.rtOhm = rtOhm;
    request.ctFarad = ctFarad;
    if (!rtSeries.isEmpty()) {
        request.rtSeries = parseSeries(rtSeries.toStdString());
        request.ctSeries = parseSeries(ctSeries.toStdString());
    }
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    // The design's parts, as the oracle has them.
    oracle::Parts own { rtOhm, ctFarad };
    if (mode == DesignMode::Forward)
        own = oracle::design(
            frequencyHz, dutyPercent, oracle::halvedOutput(family), familyCurrentA(family));

    QStringList found;
    for (const Verdict &v : result.warnings) {
        const bool rt = v.finding == Finding::RtOutsideRecommendedRange;
        if (!rt && v.finding != Finding::CtOutsideRecommendedRange)
            continue;
        const bool pair = v.subject == Subject::BestPair;
        const double value = rt ? v.rtOhm : v.ctFarad;
        const double low = rt ? 5e3 : 1e-9;
        const double high = rt ? 100e3 : 100e-9;
        const bool below = value < low;
        QVERIFY(below || value > high);
        QCOMPARE(v.limit, below ? low : high);
        const double part = pair ? (rt ? pairRtOhm : pairCtFarad) : (rt ? own.rtOhm : own.ctFarad);
        QVERIFY2(close(value, part, 1e-9), oracle::digits(value));
        const QString series = rt ? rtSeries : ctSeries;
        QCOMPARE(v.series.has_value(), pair);
        if (pair)
            QCOMPARE(QString::fromLatin1(seriesName(*v.series)), series);
        found << QStringLiteral("%1 %2 %3")
                     .arg(pair ? QStringLiteral("pair") : QStringLiteral("design"),
                         rt ? QStringLiteral("RT") : QStringLiteral("CT"),
                         below ? QStringLiteral("below") : QStringLiteral("above"));
    }
    QCOMPARE(found, expected);
}

void tst_Design::worstCaseDutyAboveDmax_data()
{
    addDesignColumns();
    QTest::addColumn<QString>("series"); // empty: the exact parts are built
    QTest::addColumn<double>("rtTolerancePercent");
    QTest::addColumn<double>("ctTolerancePercent");
    QTest::addColumn<double>("lowA"); // 0: no range
    QTest::addColumn<double>("highA");
    QTest::addColumn<double>("nominalA"); // the current of the nominal figures
    QTest::addColumn<double>("builtRtOhm"); // the pair's; 0: the exact RT, from the oracle
    QTest::addColumn<bool>("warns");
    QTest::newRow("3843 100k 80% E96 1.74k, RT 1 %, CT 10 %, 7.8 to 8.8 mA")
        << Family::UC3842 << 100e3 << 80.0 << "E96" << 1.0 << 10.0 << 7.8e-3 << 8.8e-3 << 8.3e-3
        << 1740.0 << true;
    QTest::newRow("3842 100k 50% exact parts, RT 1 %")
        << Family::UC3842 << 100e3 << 50.0 << "" << 1.0 << 0.0 << 0.0 << 0.0 << 8.3e-3 << 0.0
        << true;
    QTest::newRow("3842 100k 50% exact parts, CT 5 % alone: on Dmax")
        << Family::UC3842 << 100e3 << 50.0 << "" << 0.0 << 5.0 << 0.0 << 0.0 << 8.3e-3 << 0.0
        << false;
    QTest::newRow("3842 100k 50% exact parts, 7.8 to 8.3 mA: the nominal at the top")
        << Family::UC3842 << 100e3 << 50.0 << "" << 0.0 << 0.0 << 7.8e-3 << 8.3e-3 << 8.3e-3 << 0.0
        << false;
    // 715 ohm + 1 % is 722.15 ohm, still below the exact 722.9 ohm; + 2 % is not.
    QTest::newRow("3842 100k 50% E96 715 ohm, RT 1 %")
        << Family::UC3842 << 100e3 << 50.0 << "E96" << 1.0 << 0.0 << 0.0 << 0.0 << 8.3e-3 << 715.0
        << false;
    QTest::newRow("3842 100k 50% E96 715 ohm, RT 2 %")
        << Family::UC3842 << 100e3 << 50.0 << "E96" << 2.0 << 0.0 << 0.0 << 0.0 << 8.3e-3 << 715.0
        << true;
    QTest::newRow("3844 100k 40% exact parts at 8.3 mA, 7.8 to 8.8 mA")
        << Family::UC3844 << 100e3 << 40.0 << "" << 0.0 << 0.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << 0.0
        << true;
}

// The worst case's highest duty cycle, at the highest RT and current, against the Dmax asked
// for: where it prints above it, a warning gives it.
void tst_Design::worstCaseDutyAboveDmax()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(QString, series);
    QFETCH(double, rtTolerancePercent);
    QFETCH(double, ctTolerancePercent);
    QFETCH(double, lowA);
    QFETCH(double, highA);
    QFETCH(double, nominalA);
    QFETCH(double, builtRtOhm);
    QFETCH(bool, warns);
    DesignRequest request = forward(family, frequencyHz, dutyPercent);
    if (!series.isEmpty())
        request.rtSeries = request.ctSeries = parseSeries(series.toStdString());
    if (rtTolerancePercent > 0.0)
        request.rtTolerancePercent = rtTolerancePercent;
    if (ctTolerancePercent > 0.0)
        request.ctTolerancePercent = ctTolerancePercent;
    if (lowA > 0.0)
        request.dischargeCurrentRange = CurrentRange { lowA, highA };
    else
        request.dischargeCurrentA = nominalA; // no spread of the current
    request.thresholdSwingV = 1.6; // nor of the thresholds
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    QVERIFY(result.worstCase);
    const bool halved = oracle::halvedOutput(family);
    const double rt = builtRtOhm > 0.0
        ? builtRtOhm
        : oracle::design(frequencyHz, dutyPercent, halved, nominalA).rtOhm;
    const double highest = oracle::operatingPoint(
        rt * (1.0 + rtTolerancePercent / 100.0), 1e-9, halved, lowA > 0.0 ? highA : nominalA)
                               .dutyPercent;
    QVERIFY2(close(result.worstCase->range.dutyPercentMax, highest, 1e-9),
        oracle::digits(result.worstCase->range.dutyPercentMax));
    const std::vector<Verdict> found = warningsOf(result, Finding::WorstCaseAboveMaximumDuty);
    QCOMPARE(found.size(), std::size_t(warns ? 1 : 0));
    if (!warns) {
        // At most on Dmax, to within rounding.
        QVERIFY2(highest <= dutyPercent * (1.0 + 1e-9), oracle::digits(highest));
        return;
    }
    QVERIFY2(highest > dutyPercent + 0.005, oracle::digits(highest));
    QVERIFY2(close(found[0].dutyPercent, highest, 1e-9), oracle::digits(found[0].dutyPercent));
    QCOMPARE(found[0].limit, dutyPercent);
    QCOMPARE(found[0].subject, series.isEmpty() ? Subject::Design : Subject::BestPair);
}

void tst_Design::nominalFiguresTakeTheCurrentInsideTheRange_data()
{
    addDesignColumns();
    QTest::addColumn<double>("lowA");
    QTest::addColumn<double>("highA");
    QTest::addColumn<double>("expectedA");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<double>("uc3844A"); // the 3844/45's parts' current; 0: none offered
    QTest::newRow("3844 100k 40%, 7.8 to 8.8 mA holds 8.3 mA")
        << Family::UC3844 << 100e3 << 40.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << false << 0.0;
    QTest::newRow("3842 100k 40%, 7.8 to 8.8 mA holds 8.3 mA; so does the 3844")
        << Family::UC3842 << 100e3 << 40.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << false << 8.3e-3;
    QTest::newRow("3842 100k 40%, 9 to 12 mA: its middle, 10.5 mA; the 3844 as well")
        << Family::UC3842 << 100e3 << 40.0 << 9e-3 << 12e-3 << 10.5e-3 << true << 10.5e-3;
    QTest::newRow("3844 50k 30%, 9 to 11 mA: its middle, 10 mA")
        << Family::UC3844 << 50e3 << 30.0 << 9e-3 << 11e-3 << 10e-3 << true << 0.0;
    QTest::newRow("3844 200k 45%, 12 to 20 mA: its middle, 16 mA")
        << Family::UC3844 << 200e3 << 45.0 << 12e-3 << 20e-3 << 16e-3 << true << 0.0;
}

// With a range of currents the nominal figures all take the one current inside it: the exact
// parts, the stall, the pairs and the 3844/45's parts; the worst case spans the nominal
// figures; and a warning names both currents where the family's lies outside.
void tst_Design::nominalFiguresTakeTheCurrentInsideTheRange()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(double, lowA);
    QFETCH(double, highA);
    QFETCH(double, expectedA);
    QFETCH(bool, warns);
    QFETCH(double, uc3844A);
    DesignRequest request = forward(family, frequencyHz, dutyPercent);
    request.dischargeCurrentRange = CurrentRange { lowA, highA };
    request.rtSeries = request.ctSeries = ESeries::E96;
    request.pairCount = 3;
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    const bool halved = oracle::halvedOutput(family);
    QVERIFY(close(result.dischargeCurrentA, expectedA, 1e-15));
    const oracle::Parts parts = oracle::design(frequencyHz, dutyPercent, halved, expectedA);
    QVERIFY2(close(result.rtOhm, parts.rtOhm, 1e-9), oracle::digits(result.rtOhm));
    QVERIFY2(close(result.ctFarad, parts.ctFarad, 1e-9), oracle::digits(result.ctFarad));
    QVERIFY(close(result.stallOhm, oracle::stallResistanceOhm(expectedA), 1e-15));
    QCOMPARE(int(result.standard.size()), 3);
    for (const RankedPair &ranked : result.standard) {
        const oracle::Point point
            = oracle::operatingPoint(ranked.pair.rtOhm, ranked.pair.ctFarad, halved, expectedA);
        QVERIFY(close(ranked.pair.frequencyHz, point.frequencyHz, 1e-9));
        QVERIFY(close(ranked.pair.dutyPercent, point.dutyPercent, 1e-9));
        QVERIFY(ranked.pair.dutyPercent <= dutyPercent);
    }
    // The best pair's nominal figures lie inside its worst case over the range.
    QVERIFY(result.worstCase);
    const WorstCase &worst = result.worstCase->range;
    const StandardPair &best = result.standard.front().pair;
    QVERIFY(best.frequencyHz >= worst.frequencyHzMin && best.frequencyHz <= worst.frequencyHzMax);
    QVERIFY(best.dutyPercent >= worst.dutyPercentMin && best.dutyPercent <= worst.dutyPercentMax);

    QCOMPARE(bool(result.uc3844Parts), uc3844A > 0.0);
    if (result.uc3844Parts) {
        const oracle::Parts expected = oracle::design(frequencyHz, dutyPercent, true, uc3844A);
        QVERIFY2(close(result.uc3844Parts->rtOhm, expected.rtOhm, 1e-9),
            oracle::digits(result.uc3844Parts->rtOhm));
    }

    const std::vector<Verdict> found = warningsOf(result, Finding::FamilyCurrentOutsideRange);
    QCOMPARE(found.size(), std::size_t(warns ? 1 : 0));
    if (warns) {
        QVERIFY(close(found[0].currentA, expectedA, 1e-15));
        QCOMPARE(found[0].familyCurrentA, familyCurrentA(family));
    }
}

void tst_Design::frequencyWithoutPrefix_data()
{
    addDesignColumns();
    QTest::addColumn<bool>("hinted");
    QTest::newRow("3842 65 Hz") << Family::UC3842 << 65.0 << 50.0 << true;
    QTest::newRow("3842 1 Hz, the lowest") << Family::UC3842 << 1.0 << 50.0 << true;
    QTest::newRow("3842 500 Hz: 500 kHz is its top") << Family::UC3842 << 500.0 << 50.0 << true;
    QTest::newRow("3842 501 Hz: 501 kHz it cannot") << Family::UC3842 << 501.0 << 50.0 << false;
    QTest::newRow("3842 999.9 Hz") << Family::UC3842 << 999.9 << 50.0 << false;
    QTest::newRow("3842 1 kHz") << Family::UC3842 << 1e3 << 50.0 << false;
    QTest::newRow("3844 250 Hz: 250 kHz is its top") << Family::UC3844 << 250.0 << 40.0 << true;
    QTest::newRow("3844 300 Hz: 300 kHz it cannot") << Family::UC3844 << 300.0 << 40.0 << false;
}

// A forward frequency below 1 kHz whose kilohertz the family could make: the hint gives the
// frequency asked for.
void tst_Design::frequencyWithoutPrefix()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(bool, hinted);
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    const std::vector<Verdict> found = warningsOf(result, Finding::FrequencyWithoutPrefix);
    QCOMPARE(found.size(), std::size_t(hinted ? 1 : 0));
    if (hinted)
        QCOMPARE(found[0].frequencyHz, frequencyHz);

    // Given parts that run that slowly were meant to.
    DesignRequest parts;
    parts.mode = DesignMode::Parts;
    parts.family = family;
    parts.rtOhm = result.rtOhm;
    parts.ctFarad = result.ctFarad;
    QVERIFY(warningsOf(evaluateDesign(parts), Finding::FrequencyWithoutPrefix).empty());
}

QTEST_APPLESS_MAIN(tst_Design)
#include "tst_design.moc"
