// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing.h"

#include <QtTest>

#include <cmath>
#include <limits>

using tamberlo::computeTiming;
using tamberlo::TimingParts;

namespace {

// Stands for an undefined result in the expected columns. NaN compares unequal even to itself, so
// these rows can't be checked with == and rely on the isnan branch of matchesReference.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compares to the ten significant digits the reference figures are given in; NaN matches
// NaN, infinities match by sign and a zero matches only a positive zero.
bool matchesReference(double actual, double expected)
{
    // Has to come first, because every later comparison with a NaN expectation would be false,
    // even for a NaN result.
    if (std::isnan(expected))
        return std::isnan(actual);
    // A relative tolerance is useless here: infinity minus infinity is NaN, and a zero expectation
    // gives a zero tolerance. The sign bit is compared as well because -0.0 == 0.0 holds.
    if (std::isinf(expected) || expected == 0.0)
        return actual == expected && std::signbit(actual) == std::signbit(expected);
    // The tolerance scales with the expected value: for 0.7228915663 it is about 7.2e-10, so
    // 0.7228915662650602 passes with a difference of about 3.5e-11. A NaN or infinite result fails
    // against a finite expectation.
    return std::abs(actual - expected) <= 1e-9 * std::abs(expected);
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name; that slot then runs once per row. Renaming one of a pair therefore
// means renaming both.
class tst_Timing : public QObject {
    Q_OBJECT

private slots:
    void workedExampleIsBitExact();
    void referenceTable_data();
    void referenceTable();
    void unknownChipIndexUsesSecondFamily_data();
    void unknownChipIndexUsesSecondFamily();
    void acceptedInputsStayInDisplayRange();
    void realizable_data();
    void realizable();
};

void tst_Timing::workedExampleIsBitExact()
{
    // Called directly in hertz with ohms and farads returned, so this check doesn't depend on the
    // unit scaling in referenceTable. QCOMPARE on doubles allows a relative difference of about
    // 1e-12, tighter than matchesReference.
    const TimingParts parts = computeTiming(100e3, 50.0, tamberlo::Family::UC3842);
    QCOMPARE(parts.rtOhm, 722.8915662650602);
    QCOMPARE(parts.ctFarad, 1.2655285544553756e-08);
}

void tst_Timing::referenceTable_data()
{
    // Rows hold kHz, percent, kOhm and nF. Column names and types must agree with the QFETCH lines
    // in referenceTable.
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("duty");
    QTest::addColumn<double>("rt");
    QTest::addColumn<double>("ct");

    QTest::newRow("3842 100k 50%") << 0 << 100.0 << 50.0 << 0.7228915663 << 12.65528554;
    QTest::newRow("3842 100k 0% no charge") << 0 << 100.0 << 0.0 << 0.4578313253 << 0.0;
    // The expected CT is a positive zero, so a result of -0.0 fails this row.
    QTest::newRow("3842 100k -0% counts as 0%") << 0 << 100.0 << -0.0 << 0.4578313253 << 0.0;
    QTest::newRow("3842 100k 99% largest RT") << 0 << 100.0 << 99.0 << 35.27976173 << 0.5134340342;
    QTest::newRow("3842 100k 100% no discharge") << 0 << 100.0 << 100.0 << kInf << 0.0;
    QTest::newRow("3842 50k 90%") << 0 << 50.0 << 90.0 << 3.536805555 << 9.311859689;
    QTest::newRow("3842 500k 45% top frequency")
        << 0 << 500.0 << 45.0 << 0.6606780958 << 2.492457165;
    QTest::newRow("3842 20k 70%") << 0 << 20.0 << 70.0 << 1.188193648 << 53.89592382;
    // At the same duty RT stays as at 100 kHz while CT grows a hundredfold, from 12.65528554 to
    // 1265.528554 nF.
    QTest::newRow("3842 1k 50% CT above 100n") << 0 << 1.0 << 50.0 << 0.7228915663 << 1265.528554;
    QTest::newRow("3842 0k 50% no period") << 0 << 0.0 << 50.0 << kNaN << kNaN;
    QTest::newRow("3842 0k 0% zero times infinity") << 0 << 0.0 << 0.0 << kNaN << kNaN;
    QTest::newRow("3844 100k 45%") << 1 << 100.0 << 45.0 << 2.935548611 << 2.804777015;
    QTest::newRow("3844 100k 0% no charge") << 1 << 100.0 << 0.0 << 0.38 << 0.0;
    QTest::newRow("3844 100k -0% counts as 0%") << 1 << 100.0 << -0.0 << 0.38 << 0.0;
    QTest::newRow("3844 -0k 25% no period") << 1 << -0.0 << 25.0 << kNaN << kNaN;
    QTest::newRow("3844 100k 49%") << 1 << 100.0 << 49.0 << 14.64483865 << 0.6121905076;
    QTest::newRow("3844 100k 50% no discharge") << 1 << 100.0 << 50.0 << kInf << 0.0;
    QTest::newRow("3844 250k 40% top frequency")
        << 1 << 250.0 << 40.0 << 1.472816342 << 1.987680105;
    // The parts differ from the 3842 row but their product agrees: 0.6 x 15.24733198 and
    // 0.7228915663 x 12.65528554 both give about 9.1484 microseconds.
    QTest::newRow("3844 50k 25% same timing as 3842 100k 50%")
        << 1 << 50.0 << 25.0 << 0.6 << 15.24733198;
    QTest::newRow("3844 0k 25% no period") << 1 << 0.0 << 25.0 << kNaN << kNaN;
    // A chip switch back from 3844/45 at its limits.
    QTest::newRow("3842 250k 50%") << 0 << 250.0 << 50.0 << 0.7228915663 << 5.062114218;
}

void tst_Timing::referenceTable()
{
    QFETCH(int, chip);
    QFETCH(double, frequency);
    QFETCH(double, duty);
    QFETCH(double, rt);
    QFETCH(double, ct);

    const TimingParts parts
        = computeTiming(frequency * 1000.0, duty, tamberlo::familyFromIndex(chip));
    // Ohms are scaled to the table's kOhm for the comparison, while the failure message shows the
    // unscaled value with 17 digits, enough to identify a double exactly.
    QVERIFY2(matchesReference(parts.rtOhm / 1000.0, rt),
        qPrintable(QString::number(parts.rtOhm, 'g', 17)));
    QVERIFY2(matchesReference(parts.ctFarad * 1e9, ct),
        qPrintable(QString::number(parts.ctFarad, 'g', 17)));
}

void tst_Timing::unknownChipIndexUsesSecondFamily_data()
{
    QTest::addColumn<int>("chip");
    QTest::newRow("index 2") << 2;
    QTest::newRow("index -1, no selection") << -1;
    QTest::newRow("index INT_MAX") << std::numeric_limits<int>::max();
}

void tst_Timing::unknownChipIndexUsesSecondFamily()
{
    QFETCH(int, chip);
    QVERIFY(tamberlo::familyFromIndex(chip) == tamberlo::Family::UC3844);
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
    for (tamberlo::Family family : tamberlo::kFamilies) {
        const int chip = int(family);
        const tamberlo::FamilySpec &limits = tamberlo::familySpec(family);
        // Whole numbers of this size are exact in a double, so steps of 1.0 accumulate no error
        // and a whole-number limit is itself tested.
        for (double f = 0.0; f <= limits.maxFrequencyHz / 1000.0; f += 1.0) {
            for (double d = 0.0; d <= limits.maxDutyPercent; d += 1.0) {
                const TimingParts parts = computeTiming(f * 1000.0, d, family);
                const double rtKiloOhm = parts.rtOhm / 1000.0;
                const double ctNanoFarad = parts.ctFarad * 1000000000.0;
                const bool expectRealizable = f > 0.0 && d < limits.maxDutyPercent;
                // QFAIL returns from the function, so the first bad point ends the sweep. The
                // message can print !expectRealizable as the actual answer because the two differ
                // here.
                if (tamberlo::isRealizable(parts) != expectRealizable)
                    QFAIL(qPrintable(QStringLiteral("chip %1, %2 kHz, %3 %%: realizable is %4")
                                         .arg(chip)
                                         .arg(f)
                                         .arg(d)
                                         .arg(!expectRealizable)));
                // Without this skip, the infinite RT at maximum duty would become largestRt.
                if (!expectRealizable)
                    continue;
                // Zero CT is allowed since 0% duty yields it, but RT must be above zero. The
                // negated form also rejects NaN.
                if (!(rtKiloOhm > 0.0 && ctNanoFarad >= 0.0))
                    QFAIL(qPrintable(QStringLiteral("chip %1, %2 kHz, %3 %%: negative part")
                                         .arg(chip)
                                         .arg(f)
                                         .arg(d)));
                largestRt = std::max(largestRt, rtKiloOhm);
                // The strict comparison keeps the first point reached if several share the largest
                // CT.
                if (ctNanoFarad > largestCt) {
                    largestCt = ctNanoFarad;
                    largestCtFrequency = f;
                    largestCtDuty = d;
                }
            }
        }
    }
    QVERIFY(matchesReference(largestRt, 35.27976173));
    // Rounded to two decimals before comparing. The peak lies at 51% duty, slightly above the
    // 1265.53 nF that the reference table has for 1 kHz and 50%.
    QCOMPARE(std::round(largestCt * 100.0) / 100.0, 1266.22);
    QCOMPARE(largestCtFrequency, 1.0);
    QCOMPARE(largestCtDuty, 51.0);
}

void tst_Timing::realizable_data()
{
    QTest::addColumn<double>("rt");
    QTest::addColumn<double>("ct");
    QTest::addColumn<bool>("expected");
    QTest::newRow("finite parts") << 0.7 << 12.66 << true;
    QTest::newRow("zero CT is a design") << 0.4578 << 0.0 << true;
    QTest::newRow("infinite RT, zero CT") << kInf << 0.0 << false;
    QTest::newRow("NaN both") << kNaN << kNaN << false;
    // Only CT is bad here, so a check that looked at RT alone would fail this row.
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

// Runs the tests without creating an application object. The .moc include after it is needed
// because a class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(tst_Timing)
#include "tst_timing.moc"
