// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line calculator's model: the inverse of the timing model, the IEC 60063
// series, and reading and writing quantities.
#include "eseries.h"
#include "quantity.h"
#include "timing.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace tamberlo;

// Checks the model's functions against literal values and against one another: parts computed from
// a design are fed back to recover it, and series values are compared with their decimal text. Qt
// Test runs the function ending in _data before the test of the same name, and QFETCH then picks
// the columns by name, so names and types must agree in both. The declarations here let the
// model's own types serve as such columns. The tests share no state and can run in any order.
Q_DECLARE_METATYPE(tamberlo::ESeries)
Q_DECLARE_METATYPE(tamberlo::Unit)
Q_DECLARE_METATYPE(tamberlo::Family)

class tst_CalcModel : public QObject {
    Q_OBJECT

private slots:
    void inverseReproducesForward();
    void stallResistance_data();
    void stallResistance();
    void seriesTables_data();
    void seriesTables();
    void seriesValuesAreDecimalValues_data();
    void seriesValuesAreDecimalValues();
    void neighbours_data();
    void neighbours();
    void parse_data();
    void parse();
    void format_data();
    void format();
};

// Designs across the accepted range of both families come back from their RT and CT to a
// relative 1e-9. At small duty cycles RT lies so close to the stall resistance that the
// double holding it keeps fewer digits of the margin (RT - stall); there the round trip
// must still be as good as that margin allows.
void tst_CalcModel::inverseReproducesForward()
{
    // Count the two kinds of comparison, so that the end of the test can prove both took place.
    int exact = 0;
    int nearStall = 0;
    for (Family chip : kFamilies) {
        const FamilySpec &limits = familySpec(chip);
        const double stall = stallResistanceOhm(chip);
        // f is in kHz and d in percent. The starts and steps are exact in binary, so the repeated
        // additions gather no rounding error.
        for (double f = 0.5; f <= limits.maxFrequencyHz / 1000.0; f += 0.5) {
            for (double d = 0.25; d < limits.maxDutyPercent; d += 0.75) {
                const TimingParts parts = computeTiming(f * 1000.0, d, chip);
                const double rt = parts.rtOhm;
                const OperatingPoint op = operatingPoint(rt, parts.ctFarad, chip);
                // The relative distance of RT above the stall resistance; it decides how much of
                // the design can be recovered.
                const double margin = (rt - stall) / stall;
                if (margin == 0.0) {
                    // RT rounded onto the stall resistance: no oscillation is the answer.
                    QVERIFY(std::isnan(op.frequencyHz));
                    // Skipped before the tolerance is worked out, which would otherwise divide by
                    // zero.
                    continue;
                }
                // A margin of 1e-10 allows a relative error of 1e-15 / 1e-10 = 1e-5, while a
                // margin of 1e-7 or more must meet 1e-9.
                const double tolerance = margin >= 1e-7 ? 1e-9 : 1e-15 / margin;
                (margin >= 1e-7 ? exact : nearStall) += 1;
                const double frequencyError = std::abs(op.frequencyHz - f * 1e3) / (f * 1e3);
                const double dutyError = std::abs(op.dutyPercent - d) / d;
                // Written as a negated conjunction so that a NaN result fails; testing for an
                // error above the tolerance would let NaN through.
                if (!(frequencyError <= tolerance && dutyError <= tolerance))
                    QFAIL(qPrintable(QStringLiteral("chip %1, %2 kHz, %3 %: back as %4 Hz, %5 %")
                                         .arg(familyName(chip))
                                         .arg(f)
                                         .arg(d)
                                         .arg(op.frequencyHz, 0, 'g', 17)
                                         .arg(op.dutyPercent, 0, 'g', 17)));
            }
        }
    }
    // Guards against a test that passes by comparing too little, for instance if the limits shrank
    // or most designs landed near the stall.
    QVERIFY(exact > 50000);
    QVERIFY(nearStall > 0);
}

void tst_CalcModel::stallResistance_data()
{
    QTest::addColumn<Family>("chip");
    QTest::addColumn<double>("stall");
    // The expected values are the quotients in the row names: 3.8 / 0.0083 = 457.83 and 3.8 /
    // 0.010 = 380.
    QTest::newRow("3842/43: 3.8 V / 8.3 mA") << Family::UC3842 << 457.8313253012048;
    QTest::newRow("3844/45: 3.8 V / 10 mA") << Family::UC3844 << 380.0;
}

void tst_CalcModel::stallResistance()
{
    QFETCH(Family, chip);
    QFETCH(double, stall);
    QCOMPARE(stallResistanceOhm(chip), stall);
    // The stall resistance itself counts as stalled, so the boundary is tested along with values
    // below it.
    for (double rt : { stall, stall * 0.5, 1.0 })
        QVERIFY(std::isnan(operatingPoint(rt, 1e-9, chip).frequencyHz));
    // A tenth of a percent above the boundary must oscillate again, which pins the limit from the
    // other side.
    const OperatingPoint justAbove = operatingPoint(stall * 1.001, 1e-9, chip);
    QVERIFY(std::isfinite(justAbove.frequencyHz) && justAbove.frequencyHz > 0.0);
}

void tst_CalcModel::seriesTables_data()
{
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("members");
    QTest::addColumn<QList<double>>("nonMembers");
    // The non-members are values a mix-up of tables would let in: 1.2 and 5.6 belong to E12, not
    // to E6.
    QTest::newRow("E6") << ESeries::E6 << 6 << QList<double> { 1.0, 2.2, 4.7, 6.8 }
                        << QList<double> { 1.2, 5.6 };
    QTest::newRow("E12") << ESeries::E12 << 12 << QList<double> { 1.2, 2.7, 5.6, 8.2 }
                         << QList<double> { 1.1, 9.1 };
    // The rule of rounding 10^(n/24) would give 4.6 for n = 16, where the standard has 4.7; hence
    // 4.6 among the non-members.
    QTest::newRow("E24, with its historical 2.7 to 4.7")
        << ESeries::E24 << 24 << QList<double> { 1.1, 2.7, 3.0, 4.3, 4.7, 9.1 }
        << QList<double> { 2.8, 4.6 };
    // 1.02 first appears in E96, and 4.7 belongs to the coarser series but not to E48.
    QTest::newRow("E48") << ESeries::E48 << 48 << QList<double> { 1.0, 1.05, 4.64, 9.53 }
                         << QList<double> { 1.02, 4.7 };
    QTest::newRow("E96") << ESeries::E96 << 96 << QList<double> { 1.02, 4.99, 7.87, 9.76 }
                         << QList<double> { 1.01, 4.7 };
    // 10^(185/192) is 9.195 cut to three figures as 9.19, so a table generated by formula alone
    // fails on both lists.
    QTest::newRow("E192, with 9.20 where the formula gives 9.19")
        << ESeries::E192 << 192 << QList<double> { 1.01, 4.99, 9.2, 9.88 }
        << QList<double> { 9.19, 1.03 };
}

void tst_CalcModel::seriesTables()
{
    QFETCH(ESeries, series);
    QFETCH(int, count);
    QFETCH(QList<double>, members);
    QFETCH(QList<double>, nonMembers);
    const std::vector<double> &decade = seriesDecade(series);
    QCOMPARE(int(decade.size()), count);
    QCOMPARE(decade.front(), 1.0);
    QVERIFY(std::is_sorted(decade.begin(), decade.end()));
    // A decade stops short of 10, which is the 1.0 of the next one; including it would duplicate a
    // value when decades are joined.
    QVERIFY(decade.back() < 10.0);
    // Compares with a small tolerance, far below the spacing of neighbouring values, so that the
    // last bits of a double do not matter.
    const auto contains = [&](double v) {
        return std::any_of(
            decade.begin(), decade.end(), [v](double x) { return std::abs(x - v) < 1e-12; });
    };
    for (double m : members)
        QVERIFY2(contains(m), qPrintable(QString::number(m)));
    for (double m : nonMembers)
        QVERIFY2(!contains(m), qPrintable(QString::number(m)));
    // The name must read back as the same series, which ties seriesName() and parseSeries()
    // together.
    QCOMPARE(parseSeries(seriesName(series)), std::optional<ESeries>(series));
}

void tst_CalcModel::seriesValuesAreDecimalValues_data()
{
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QStringList>("first");
    // lowest and highest are powers of ten: 1 to 7 runs from 10 ohm to 10 Mohm.
    QTest::newRow("E12 resistors, 10 ohm to 10 Mohm")
        << ESeries::E12 << 1 << 7 << QStringList { "10", "12", "15", "18" };
    QTest::newRow("E24 capacitors, 1 pF to 1 mF")
        << ESeries::E24 << -12 << -3 << QStringList { "1e-12", "1.1e-12", "1.2e-12", "1.3e-12" };
    QTest::newRow("E192 capacitors, 1 pF to 1 mF")
        << ESeries::E192 << -12 << -3
        << QStringList { "1e-12", "1.01e-12", "1.02e-12", "1.04e-12" };
    // Small enough to list in full, with the closing 10 that ends the range.
    QTest::newRow("E6, one decade")
        << ESeries::E6 << 0 << 1 << QStringList { "1", "1.5", "2.2", "3.3", "4.7", "6.8", "10" };
}

// Each value is the double that its decimal text reads as: 4.7 kohm is 4700, 3.3 nF is 3.3e-9.
void tst_CalcModel::seriesValuesAreDecimalValues()
{
    QFETCH(ESeries, series);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QStringList, first);
    const std::vector<double> values = seriesValues(series, lowest, highest);
    const std::vector<double> &decade = seriesDecade(series);
    // One value per series member and decade, plus the closing power of ten: E24 from -12 to -3
    // gives 24 * 9 + 1 = 217. A wrong size ends the test here, which keeps the indexing below in
    // range.
    QCOMPARE(values.size(), decade.size() * std::size_t(highest - lowest) + 1);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(values[std::size_t(i)], first[i].toDouble());
    std::size_t i = 0;
    for (int exponent = lowest; exponent < highest; ++exponent) {
        for (double mantissa : decade) {
            // Three significant digits hold any mantissa of these series. The expected value is
            // parsed from text such as "4.7e3", not multiplied out, since a product with a power
            // of ten may round differently.
            const QString text
                = QString::number(mantissa, 'g', 3) + QLatin1Char('e') + QString::number(exponent);
            QCOMPARE(values[i++], text.toDouble());
        }
    }
    // The upper end is a member too, though the loop above stops one decade before it.
    QCOMPARE(values.back(), (QStringLiteral("1e") + QString::number(highest)).toDouble());
}

void tst_CalcModel::neighbours_data()
{
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("below");
    QTest::addColumn<double>("above");
    QTest::newRow("722.9 ohm in E24") << ESeries::E24 << 722.89 << 680.0 << 750.0;
    QTest::newRow("12.66 nF in E24") << ESeries::E24 << 12.655e-9 << 12e-9 << 13e-9;
    // A value that is itself standard is its own neighbour on both sides.
    QTest::newRow("a standard value is both") << ESeries::E12 << 4.7e-9 << 4.7e-9 << 4.7e-9;
    // The upper neighbour lies in the next decade: after 9.1k, E24 goes on with 10k.
    QTest::newRow("just under a decade") << ESeries::E24 << 9.95e3 << 9.1e3 << 10e3;
    QTest::newRow("just over a decade") << ESeries::E6 << 1.01e-6 << 1e-6 << 1.5e-6;
    // The factor puts the value a few last bits above 3.3e-9. It must still count as 3.3 nF, not
    // as a value between 3.3 nF and 4.7 nF.
    QTest::newRow("computed 3.3n with rounding")
        << ESeries::E6 << 3.3e-9 * (1 + 1e-15) << 3.3e-9 << 3.3e-9;
    // 9.195 lies between 9.19 and 9.20, so a table holding 9.19 would return that as the lower
    // neighbour instead of 9.09.
    QTest::newRow("E192 around 9.20") << ESeries::E192 << 9.195 << 9.09 << 9.2;
}

void tst_CalcModel::neighbours()
{
    QFETCH(ESeries, series);
    QFETCH(double, value);
    QFETCH(double, below);
    QFETCH(double, above);
    const Neighbours n = standardNeighbours(value, series);
    // The tolerance is relative because the rows run from nanofarads to kilohms; an absolute one
    // would be meaningless for the small values.
    QVERIFY2(std::abs(n.below - below) <= 1e-12 * below, qPrintable(QString::number(n.below)));
    QVERIFY2(std::abs(n.above - above) <= 1e-12 * above, qPrintable(QString::number(n.above)));
}

void tst_CalcModel::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<double>("expected"); // NaN: refused

    const double refused = std::nan("");
    QTest::newRow("100k") << "100k" << Unit::Hertz << 100e3;
    QTest::newRow("100kHz") << "100kHz" << Unit::Hertz << 100e3;
    QTest::newRow("100 kHz with a space") << "100 kHz" << Unit::Hertz << 100e3;
    QTest::newRow("100000") << "100000" << Unit::Hertz << 100e3;
    QTest::newRow("1e5") << "1e5" << Unit::Hertz << 100e3;
    QTest::newRow("0.25M") << "0.25M" << Unit::Hertz << 250e3;
    QTest::newRow("50") << "50" << Unit::Percent << 50.0;
    QTest::newRow("50%") << "50%" << Unit::Percent << 50.0;
    QTest::newRow("49.5 %") << "49.5 %" << Unit::Percent << 49.5;
    QTest::newRow("10k") << "10k" << Unit::Ohm << 10e3;
    QTest::newRow("10K") << "10K" << Unit::Ohm << 10e3;
    // Omega and the ohm sign look alike but are different code points, U+03A9 and U+2126; both
    // must be accepted. The micro sign and Greek mu below are such a pair too.
    QTest::newRow("10kΩ omega") << QString::fromUtf8("10k\u03A9") << Unit::Ohm << 10e3;
    QTest::newRow("10kΩ ohm sign") << QString::fromUtf8("10k\u2126") << Unit::Ohm << 10e3;
    QTest::newRow("10kohm") << "10kohm" << Unit::Ohm << 10e3;
    QTest::newRow("4.7k") << "4.7k" << Unit::Ohm << 4.7e3;
    QTest::newRow("1M") << "1M" << Unit::Ohm << 1e6;
    QTest::newRow("3.3n") << "3.3n" << Unit::Farad << 3.3e-9;
    QTest::newRow("3.3nF") << "3.3nF" << Unit::Farad << 3.3e-9;
    QTest::newRow("0.0033u") << "0.0033u" << Unit::Farad << 3.3e-9;
    QTest::newRow("0.0033µ micro sign")
        << QString::fromUtf8("0.0033\u00B5") << Unit::Farad << 3.3e-9;
    QTest::newRow("0.0033μ Greek mu")
        << QString::fromUtf8("0.0033\u03BCF") << Unit::Farad << 3.3e-9;
    QTest::newRow("470p") << "470p" << Unit::Farad << 470e-12;

    // From here on the rows must be refused; the comma is not taken as a decimal point, nor is the
    // text cut short at it.
    QTest::newRow("decimal comma") << "1,5k" << Unit::Hertz << refused;
    QTest::newRow("empty") << "" << Unit::Hertz << refused;
    QTest::newRow("unit only") << "kHz" << Unit::Hertz << refused;
    QTest::newRow("wrong unit") << "10kF" << Unit::Ohm << refused;
    QTest::newRow("unknown prefix") << "10x" << Unit::Ohm << refused;
    QTest::newRow("prefix on percent") << "50k" << Unit::Percent << refused;
    QTest::newRow("two prefixes") << "1kk" << Unit::Hertz << refused;
    QTest::newRow("trailing garbage") << "100kHzz" << Unit::Hertz << refused;
    QTest::newRow("inf") << "inf" << Unit::Hertz << refused;
    QTest::newRow("nan") << "nan" << Unit::Hertz << refused;
    // 1e308 alone fits in a double, but the factor 1e9 of the prefix takes it past the largest
    // finite value, so the check must follow the scaling.
    QTest::newRow("overflow") << "1e308G" << Unit::Hertz << refused;
    // The number must not be read as 3.3 with the rest ignored.
    QTest::newRow("incomplete exponent") << "3.3e" << Unit::Farad << refused;
}

void tst_CalcModel::parse()
{
    QFETCH(QString, text);
    QFETCH(Unit, unit);
    QFETCH(double, expected);
    const std::optional<double> value = parseQuantity(text.toStdString(), unit);
    // NaN marks a refusal and equals nothing, itself included, so it is handled before the
    // comparison.
    if (std::isnan(expected)) {
        QVERIFY2(!value, qPrintable(QString::number(value.value_or(0.0))));
        return;
    }
    QVERIFY(value);
    // Leaves room for a few last bits lost when number and prefix are multiplied. The bound scales
    // with expected, which is positive in the accepted rows.
    QVERIFY2(std::abs(*value - expected) <= 1e-15 * expected, qPrintable(QString::number(*value)));
}

void tst_CalcModel::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("722.9 ohm") << 722.8915662650602 << Unit::Ohm
                               << QString::fromUtf8("722.9 \u03A9");
    QTest::newRow("12.66 nF") << 1.2655285544553756e-08 << Unit::Farad << "12.66 nF";
    QTest::newRow("99.37 kHz") << 99370.4 << Unit::Hertz << "99.37 kHz";
    QTest::newRow("95.59 %") << 95.5949 << Unit::Percent << "95.59 %";
    QTest::newRow("100.0 kHz") << 100e3 << Unit::Hertz << "100.0 kHz";
    QTest::newRow("3.300 nF") << 3.3e-9 << Unit::Farad << "3.300 nF";
    QTest::newRow("1.000 µF") << 1e-6 << Unit::Farad << QString::fromUtf8("1.000 \u00B5F");
    // Rounding to four digits gives 1000, which must move on to the next prefix and not print as
    // "1000 Ω". The prefix therefore depends on the rounded value.
    QTest::newRow("999.96 carries into k")
        << 999.96 << Unit::Ohm << QString::fromUtf8("1.000 k\u03A9");
    QTest::newRow("99.996 carries a digit")
        << 99.996 << Unit::Ohm << QString::fromUtf8("100.0 \u03A9");
    // Three decimals would suit a value below 10, but rounding reaches 10, so one decimal is
    // dropped to keep four digits.
    QTest::newRow("9.99996 % carries a digit") << 9.99996 << Unit::Percent << "10.00 %";
    // Percent takes no prefix, so a small value gets more decimals instead of a "m".
    QTest::newRow("0.5 %") << 0.5 << Unit::Percent << "0.5000 %";
    // Zero has no leading digit to count from and needs a fixed form.
    QTest::newRow("zero") << 0.0 << Unit::Hertz << "0.000 Hz";
}

void tst_CalcModel::format()
{
    QFETCH(double, value);
    QFETCH(Unit, unit);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatEngineering(value, unit)), expected);
}

// No application object is created, so tests added here cannot rely on one or on its event loop.
QTEST_APPLESS_MAIN(tst_CalcModel)
#include "tst_calc_model.moc"
