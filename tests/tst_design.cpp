// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a design evaluation held against the oscillator worked out afresh from its
// circuit (tests/oracle): the times of a cycle, the digits each printed figure needs, the
// discharge current inside a given range, the recommended ranges and the 3844/45 parts for a
// 3842/43 design.
#include "core/design.h"
#include "core/quantity.h"
#include "oracle/oscillator.h"
#include "oracle/program.h"

#include <QtTest>

#include <cmath>
#include <string>

using namespace tamberlo;
using oracle::close;

// Evaluates designs through evaluateDesign and checks the figures it returns, with the oscillator
// recomputed by the oracle as the independent side. Requests come from forward or, for given
// parts, are filled in by hand. compareTimes checks a result's durations, and printedPartsReturn
// formats RT and CT, parses them again and recomputes the operating point to see whether the
// printed digits are enough. Other tests call the rules for the current and the recommended ranges
// directly. The enums declared as metatypes here can then travel through the tests' data columns.
Q_DECLARE_METATYPE(tamberlo::ESeries)
Q_DECLARE_METATYPE(tamberlo::Family)
Q_DECLARE_METATYPE(tamberlo::RangeSide)

namespace {

// One unit in the last digit of a printed figure, read from its text: "100.0 kHz" 100 Hz,
// "99.9996 %" 0.0001 %, "1.000e-5 %" 1e-8 %.
double lastDigitUnit(const std::string &printed, Unit unit)
{
    // The text must have a space between number and unit: without one, the substr(space) below
    // would throw.
    const std::size_t space = printed.find(' ');
    const std::string number = printed.substr(0, space);
    // When there is no exponent, find gives npos, and substr(0, npos) then takes the whole number
    // as the mantissa.
    const std::size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    const std::size_t point = mantissa.find('.');
    // Digits after the point: "100.0" has size 5 and its point at 3, so 5 - 3 - 1 = 1.
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(number.substr(e + 1));
    // Lets the parser turn the unit into a factor: "1 kHz" reads as 1000. A unit it cannot read
    // gives NAN, with which the comparisons in printedPartsReturn are false.
    const double prefix = parseQuantity("1" + printed.substr(space), unit).value_or(NAN);
    // For "100.0 kHz" this is 10^(0 - 1) * 1000 = 100 Hz; for "1.000e-5 %" it is 10^(-5 - 3) =
    // 1e-8 %.
    return std::pow(10.0, exponent - decimals) * prefix;
}

// Whether RT and CT printed with the given digits, read back and run through the oracle, give
// the printed frequency (four digits) and duty cycle to within a unit of their last digit.
bool printedPartsReturn(Family family, double currentA, double rtOhm, double ctFarad,
    double frequencyHz, double dutyPercent, int rtDigits, int ctDigits, int dutyDigits)
{
    // The optional is dereferenced unchecked, so formatEngineering must write only what
    // parseQuantity can read for the same unit.
    const double rt = *parseQuantity(formatEngineering(rtOhm, Unit::Ohm, rtDigits), Unit::Ohm);
    const double ct
        = *parseQuantity(formatEngineering(ctFarad, Unit::Farad, ctDigits), Unit::Farad);
    const std::string frequency = formatEngineering(frequencyHz, Unit::Hertz, 4);
    const std::string duty = formatEngineering(dutyPercent, Unit::Percent, dutyDigits);
    const oracle::Point back
        = oracle::operatingPoint(rt, ct, oracle::halvedOutput(family), currentA);
    // Compares with the printed figures read back, not with the exact ones passed in, since a
    // reader has only the printed ones to go by.
    return std::abs(back.frequencyHz - *parseQuantity(frequency, Unit::Hertz))
        <= lastDigitUnit(frequency, Unit::Hertz)
        && std::abs(back.dutyPercent - *parseQuantity(duty, Unit::Percent))
        <= lastDigitUnit(duty, Unit::Percent);
}

// A request for parts from a frequency and duty cycle. Mode, series, tolerances and current keep
// their defaults; callers set what they need on the returned copy.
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
    // The 3844/45's output period spans two oscillator cycles, so two charges and two discharges;
    // the output is on for one of the charges, which leaves one charge and two discharges.
    const double off = oracle::halvedOutput(family)
        ? expected.chargeSeconds + 2.0 * expected.dischargeSeconds
        : expected.dischargeSeconds;
    QVERIFY2(close(times.chargeSeconds, expected.chargeSeconds, 1e-12),
        oracle::digits(times.chargeSeconds));
    // Wider than the charge's 1e-12, because the discharge time depends on how far RT lies above
    // the stall resistance, and that small difference carries fewer digits.
    QVERIFY2(close(times.dischargeSeconds, expected.dischargeSeconds, 1e-9),
        oracle::digits(times.dischargeSeconds));
    QVERIFY2(close(times.outputOffSeconds, off, 1e-9), oracle::digits(times.outputOffSeconds));
}

// The three columns shared by several tests. Rows must stream their values in this order, and a
// test that needs another column adds it afterwards.
void addDesignColumns()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyHz");
    QTest::addColumn<double>("dutyPercent");
}

} // namespace

// Each _data slot fills the table for the test of the same name. There is no init slot and no
// state is kept between rows: each test builds its request and result afresh.
class tst_Design : public QObject {
    Q_OBJECT

private slots:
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
};

void tst_Design::timesOfTheExactParts_data()
{
    addDesignColumns();
    // k·RT is 6.0 V here, and the 10 µs period splits into 5 µs on and 5 µs off.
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
    // No series is asked for, so the exact parts are checked, at the current the evaluation itself
    // chose.
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    compareTimes(result.times, family, result.rtOhm, result.ctFarad, result.dischargeCurrentA);
    // One output period: on for a charge, off for the rest.
    QVERIFY(
        close(result.times.chargeSeconds + result.times.outputOffSeconds, 1.0 / frequencyHz, 1e-9));
    // The output is on for exactly one charge in both families: 5 µs at 100 kHz gives 5e-6 * 100e3
    // * 100 = 50 %.
    QVERIFY(close(result.times.chargeSeconds * frequencyHz * 100.0, dutyPercent, 1e-9));
}

void tst_Design::timesAndDigitsOfEachSeriesPair_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<ESeries>("rtSeries");
    QTest::addColumn<ESeries>("ctSeries");
    // Each family is combined with each RT series and each CT series, so an entry added to
    // kFamilies or kSeries is covered without a new row here.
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
    // The 3844/45 gets 40 % because its duty cycle stays below 50 %; both requests leave room for
    // standard pairs underneath.
    DesignRequest request = forward(family, 100e3, family == Family::UC3842 ? 45.0 : 40.0);
    request.rtSeries = rtSeries;
    request.ctSeries = ctSeries;
    request.pairCount = 3;
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    // Without this check a short or empty list would pass, as the loop below would have less or
    // nothing to compare.
    QCOMPARE(int(result.standard.size()), 3);
    for (const RankedPair &ranked : result.standard) {
        const StandardPair &pair = ranked.pair;
        // Pairs are timed with their own rounded parts, but at the one discharge current of the
        // whole result.
        compareTimes(ranked.times, family, pair.rtOhm, pair.ctFarad, result.dischargeCurrentA);
        // Standard values have at most three digits: four print them exactly.
        QCOMPARE(ranked.digits.rt, kMinFigureDigits);
        QCOMPARE(ranked.digits.ct, kMinFigureDigits);
        // The pair's own frequency and duty cycle are the target, not the requested ones, which a
        // standard pair generally misses.
        QVERIFY(printedPartsReturn(family, result.dischargeCurrentA, pair.rtOhm, pair.ctFarad,
            pair.frequencyHz, pair.dutyPercent, ranked.digits.rt, ranked.digits.ct,
            ranked.digits.duty));
    }
}

void tst_Design::digitsReturnThePrintedFigures_data()
{
    addDesignColumns();
    // Whether the digits needed are few enough for parts that can be had, compared with
    // buildable() at the end of the test.
    QTest::addColumn<bool>("buildable");
    QTest::newRow("3842 100k 50%") << Family::UC3842 << 100e3 << 50.0 << true;
    QTest::newRow("3842 100k 6%: four digits of RT give 107 kHz")
        << Family::UC3842 << 100e3 << 6.0 << true;
    QTest::newRow("3842 470k 12%: four digits of CT give 470.3 kHz")
        << Family::UC3842 << 470e3 << 12.0 << true;
    QTest::newRow("3842 500k 99%, high duty") << Family::UC3842 << 500e3 << 99.0 << true;
    // Four digits print 999.0 Hz, whose last digit is about 1e-4 of the value; for 100.0 kHz it is
    // 1e-3. The parts must therefore return this frequency about ten times more closely.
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
    // Four digits are the floor for each figure, so a design that would need fewer still gets
    // four.
    QVERIFY(d.rt >= kMinFigureDigits && d.ct >= kMinFigureDigits && d.duty >= kMinFigureDigits);
    // Varies only the digits of the two parts; the duty cycle keeps its own count, so the target
    // stays the same in each call.
    const auto returns = [&](int rtDigits, int ctDigits) {
        return printedPartsReturn(family, result.dischargeCurrentA, result.rtOhm, result.ctFarad,
            frequencyHz, dutyPercent, rtDigits, ctDigits, d.duty);
    };
    QVERIFY2(returns(d.rt, d.ct), qPrintable(QStringLiteral("%1 and %2").arg(d.rt).arg(d.ct)));
    // RT and CT are shortened one at a time with the other left as it is, which shows that neither
    // count is larger than needed. At four digits there is nothing to show, since that is the
    // minimum.
    if (d.rt > kMinFigureDigits)
        QVERIFY(!returns(d.rt - 1, d.ct));
    if (d.ct > kMinFigureDigits)
        QVERIFY(!returns(d.rt, d.ct - 1));
    // The namespace is required: the column fetched above is a local bool of the same name and
    // hides the function.
    QCOMPARE(tamberlo::buildable(d), buildable);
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
    // Such a design is still evaluated without a failure; what sets it apart is only the number of
    // digits its RT needs.
    QVERIFY(!result.failure);
    QVERIFY(result.digits.rt > kMaxBuildableDigits);
    QVERIFY(!buildable(result.digits));
    // Even the most digits print what the design needs, and seven do not.
    QVERIFY(!printedPartsReturn(family, result.dischargeCurrentA, result.rtOhm, result.ctFarad,
        frequencyHz, dutyPercent, kMaxBuildableDigits, kMaxBuildableDigits, result.digits.duty));
}

void tst_Design::dutyPrintsBelowTheMaximum_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<QString>("printedDuty");
    // 99.999647 % and 49.999854 % in 40-digit decimal arithmetic (k·RT is 830 kV and 1 MV);
    // four digits would print "100.0 %" and "50.00 %", and five "100.00 %" and "50.000 %".
    QTest::newRow("3842 100M 1F") << Family::UC3842 << 100e6 << 1.0 << QStringLiteral("99.9996 %");
    QTest::newRow("3844 100M 1F") << Family::UC3844 << 100e6 << 1.0 << QStringLiteral("49.9999 %");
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
    // Turns the evaluation round: RT and CT are given, and the frequency and duty cycle are
    // results.
    request.mode = DesignMode::Parts;
    request.family = family;
    request.rtOhm = rtOhm;
    request.ctFarad = ctFarad;
    // A tolerance is what makes the evaluation produce a worst case, which the end of the test
    // needs.
    request.rtTolerancePercent = 1.0;
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    const oracle::Point expected = oracle::operatingPoint(
        rtOhm, ctFarad, oracle::halvedOutput(family), result.dischargeCurrentA);
    QVERIFY(close(result.dutyPercent, expected.dutyPercent, 1e-12));
    // Formats with the digits the result asks for. A fixed four would round 99.999647 % up to
    // 100.0 %, a duty cycle the family cannot reach.
    QCOMPARE(QString::fromStdString(
                 formatEngineering(result.dutyPercent, Unit::Percent, result.digits.duty)),
        printedDuty);
    // The worst case's extremes print below the maximum with its digits as well.
    const double maxDuty = familyTraits(family).maxDutyPercent;
    QVERIFY(result.worstCase);
    // Parses the printed text again, because it is the rounded figure that must stay below 100 %
    // or 50 %, not the double behind it. The comparison is strict, so a printed "100.0 %" fails.
    for (double duty :
        { result.worstCase->range.dutyPercentMin, result.worstCase->range.dutyPercentMax })
        QVERIFY(*parseQuantity(formatEngineering(duty, Unit::Percent, result.worstCase->dutyDigits),
                    Unit::Percent)
            < maxDuty);
}

void tst_Design::currentInsideTheRange_data()
{
    QTest::addColumn<Family>("family");
    // Zero stands for an absent value in this table; the test then leaves the request's optional
    // field unset.
    QTest::addColumn<double>("givenA"); // 0: none
    QTest::addColumn<double>("lowA"); // 0: no range
    QTest::addColumn<double>("highA");
    QTest::addColumn<double>("expectedA");
    QTest::addColumn<bool>("excludes");
    QTest::newRow("3842, the datasheets' range holds 8.3 mA")
        << Family::UC3842 << 0.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << false;
    // The family's 10 mA is above 8.8 mA, so the middle is taken: (7.8 + 8.8) / 2 = 8.3 mA. That
    // this equals the 3842/43's nominal current is a coincidence of the numbers.
    QTest::newRow("3844, the datasheets' range leaves out 10 mA: its middle")
        << Family::UC3844 << 0.0 << 7.8e-3 << 8.8e-3 << 8.3e-3 << true;
    QTest::newRow("3844, a range around 10 mA")
        << Family::UC3844 << 0.0 << 9e-3 << 11e-3 << 10e-3 << false;
    // The ends belong to the range: a nominal current equal to the upper one is kept and not
    // replaced by the middle, 9 mA.
    QTest::newRow("3844, 10 mA at the range's top")
        << Family::UC3844 << 0.0 << 8e-3 << 10e-3 << 10e-3 << false;
    // The middle again, (9 + 12) / 2 = 10.5 mA, and not the end nearest to 8.3 mA.
    QTest::newRow("3842, a range above 8.3 mA")
        << Family::UC3842 << 0.0 << 9e-3 << 12e-3 << 10.5e-3 << true;
    QTest::newRow("3842, one current given")
        << Family::UC3842 << 9e-3 << 0.0 << 0.0 << 9e-3 << false;
    QTest::newRow("3844, nothing given") << Family::UC3844 << 0.0 << 0.0 << 0.0 << 10e-3 << false;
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
    // Assigned only when given, so that "no current" and "no range" reach the functions as empty
    // optionals and not as zero ampere.
    if (givenA > 0.0)
        request.dischargeCurrentA = givenA;
    if (lowA > 0.0)
        request.dischargeCurrentRange = CurrentRange { lowA, highA };
    // Both functions need only the request, so no design is evaluated here. The first picks the
    // current and the second tells whether the family's own was left out.
    QVERIFY(close(nominalCurrentInRangeA(request), expectedA, 1e-15));
    QCOMPARE(rangeExcludesFamilyCurrent(request), excludes);
}

void tst_Design::recommendedRanges_data()
{
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<RangeSide>("rtSide");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<RangeSide>("ctSide");
    // The limits themselves count as inside, at this end and at the upper one in the next row.
    QTest::newRow("both at their lowest") << 5e3 << RangeSide::Inside << 1e-9 << RangeSide::Inside;
    QTest::newRow("both at their highest")
        << 100e3 << RangeSide::Inside << 100e-9 << RangeSide::Inside;
    QTest::newRow("the README's 722.9 ohm, 12.66 nF")
        << 722.9 << RangeSide::Below << 12.66e-9 << RangeSide::Inside;
    // RT and CT are judged independently; the rows before and after this one show the two sides
    // agreeing and differing.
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

void tst_Design::partsOn3844_data()
{
    addDesignColumns();
    QTest::addColumn<bool>("offered");
    QTest::newRow("3842 100k 45%: RT below 5k") << Family::UC3842 << 100e3 << 45.0 << true;
    // The limit is inclusive: 250 kHz is still offered, and 10 % is well below the 3844/45's 50 %.
    QTest::newRow("3842 250k 10%, the 3844's top frequency")
        << Family::UC3842 << 250e3 << 10.0 << true;
    // 50 % is the 3844/45's maximum, which its duty cycle approaches but does not reach, so
    // equality is already too much.
    QTest::newRow("3842 100k 50%: the 3844 cannot") << Family::UC3842 << 100e3 << 50.0 << false;
    QTest::newRow("3842 300k 45%: above the 3844's 250k")
        << Family::UC3842 << 300e3 << 45.0 << false;
    QTest::newRow("3842 100k 95%: RT above 5k") << Family::UC3842 << 100e3 << 95.0 << false;
    QTest::newRow("3844 100k 45%: already a 3844") << Family::UC3844 << 100e3 << 45.0 << false;
}

// A 3842/43 design whose RT lies below the recommended 5 kΩ carries the 3844/45 parts for the
// same output frequency and duty cycle (at the 3844/45's 10 mA), where that family can.
void tst_Design::partsOn3844()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(bool, offered);
    const DesignResult result = evaluateDesign(forward(family, frequencyHz, dutyPercent));
    QVERIFY(!result.failure);
    // The parts are optional, and whether they are there is the answer to the question; rows
    // without an offer end below, before the dereference.
    QCOMPARE(bool(result.uc3844Parts), offered);
    if (!offered)
        return;
    // The oracle designs for the same output frequency and duty cycle with the halved output, so
    // its oscillator runs at twice that frequency, 200 kHz for the 100 kHz row.
    const oracle::Parts expected
        = oracle::design(frequencyHz, dutyPercent, true, oracle::kNominalCurrent3844);
    QVERIFY2(close(result.uc3844Parts->rtOhm, expected.rtOhm, 1e-9),
        oracle::digits(result.uc3844Parts->rtOhm));
    QVERIFY2(close(result.uc3844Parts->ctFarad, expected.ctFarad, 1e-9),
        oracle::digits(result.uc3844Parts->ctFarad));
}

// No application object is created, so code tested here must not need an event loop or a
// QCoreApplication instance.
QTEST_APPLESS_MAIN(tst_Design)
#include "tst_design.moc"
