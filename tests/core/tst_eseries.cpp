// SPDX-License-Identifier: GPL-3.0-or-later
// The IEC 60063 preferred-number series, against the standard's own lists and formula.
#include "core/eseries.h"
#include "oracle/eseries.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace tamberlo;

// Checks the preferred-number series code from both sides: the values it generates and the names
// it reads and prints. Generated values are compared with an independent oracle and with short
// hand-written lists, first over one decade and then over ranges of powers of ten. Qt Test pairs
// each slot with the `_data` slot of the same name and runs it once per row, passing cells by
// column name and type. ESeries is declared as a metatype so that it can be such a cell.
Q_DECLARE_METATYPE(tamberlo::ESeries)

class tst_ESeries : public QObject {
    Q_OBJECT

private slots:
    void seriesTables_data();
    void seriesTables();
    void parseNames_data();
    void parseNames();
    void seriesValuesAreDecimalValues_data();
    void seriesValuesAreDecimalValues();
    void acceptedNames();
};

void tst_ESeries::seriesTables_data()
{
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("members");
    QTest::addColumn<QList<double>>("nonMembers");
    // Non-members are chosen close to real values or from another series: 1.2 and 5.6 belong to
    // E12, so an E6 table that was too dense would fail here.
    QTest::newRow("E6") << ESeries::E6 << 6 << QList<double> { 1.0, 2.2, 4.7, 6.8 }
                        << QList<double> { 1.2, 5.6 };
    QTest::newRow("E12") << ESeries::E12 << 12 << QList<double> { 1.2, 2.7, 5.6, 8.2 }
                         << QList<double> { 1.1, 9.1 };
    QTest::newRow("E24, with its historical 2.7 to 4.7")
        << ESeries::E24 << 24 << QList<double> { 1.1, 2.7, 3.0, 4.3, 4.7, 9.1 }
        << QList<double> { 2.8, 4.6 };
    QTest::newRow("E48") << ESeries::E48 << 48 << QList<double> { 1.0, 1.05, 4.64, 9.53 }
                         << QList<double> { 1.02, 4.7 };
    QTest::newRow("E96") << ESeries::E96 << 96 << QList<double> { 1.02, 4.99, 7.87, 9.76 }
                         << QList<double> { 1.01, 4.7 };
    QTest::newRow("E192, with 9.20 where the formula gives 9.19")
        << ESeries::E192 << 192 << QList<double> { 1.01, 4.99, 9.2, 9.88 }
        << QList<double> { 9.19, 1.03 };
}

void tst_ESeries::seriesTables()
{
    QFETCH(ESeries, series);
    QFETCH(int, count);
    QFETCH(QList<double>, members);
    QFETCH(QList<double>, nonMembers);
    // One decade from 1 and its end, 10.
    std::vector<double> decade = seriesValues(series, 0, 1);
    QCOMPARE(decade.back(), 10.0);
    // The closing 10 starts the next decade, so it is dropped before counting: E6 gives seven
    // values here, and six remain.
    decade.pop_back();
    QCOMPARE(int(decade.size()), count);
    const std::vector<int> expected = oracle::decadeMantissas(series);
    // A failed QCOMPARE returns from the test, so the loop below can't index past the end of the
    // oracle's list.
    QCOMPARE(decade.size(), expected.size());
    // The oracle holds whole hundredths, so 470 stands for 4.7.
    for (std::size_t i = 0; i < decade.size(); ++i)
        QCOMPARE(decade[i], expected[i] / 100.0);
    // The tolerance absorbs rounding only; it is far below the 0.01 step that separates 9.19 from
    // 9.2.
    const auto contains = [&](double v) {
        return std::any_of(
            decade.begin(), decade.end(), [v](double x) { return std::abs(x - v) < 1e-12; });
    };
    for (double m : members)
        QVERIFY2(contains(m), qPrintable(QString::number(m)));
    for (double m : nonMembers)
        QVERIFY2(!contains(m), qPrintable(QString::number(m)));
    QCOMPARE(parseSeries(seriesName(series)), std::optional<ESeries>(series));
}

void tst_ESeries::seriesValuesAreDecimalValues_data()
{
    // The bounds are powers of ten. The upper one adds a single closing value, so 1 to 7 covers
    // six full decades and then 1e7.
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("E12 resistors, 10 ohm to 10 Mohm")
        << ESeries::E12 << 1 << 7 << QStringList { "10", "12", "15", "18" };
    QTest::newRow("E24 capacitors, 1 pF to 1 mF")
        << ESeries::E24 << -12 << -3 << QStringList { "1e-12", "1.1e-12", "1.2e-12", "1.3e-12" };
    QTest::newRow("E192 capacitors, 1 pF to 1 mF")
        << ESeries::E192 << -12 << -3
        << QStringList { "1e-12", "1.01e-12", "1.02e-12", "1.04e-12" };
    QTest::newRow("E6, one decade")
        << ESeries::E6 << 0 << 1 << QStringList { "1", "1.5", "2.2", "3.3", "4.7", "6.8", "10" };
}

// Each value is the double that its decimal text reads as: 4.7 kohm is 4700, 3.3 nF is 3.3e-9.
void tst_ESeries::seriesValuesAreDecimalValues()
{
    QFETCH(ESeries, series);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QStringList, first);
    const std::vector<double> values = seriesValues(series, lowest, highest);
    const std::vector<double> decade = oracle::decade(series);
    // For E12 from 1 to 7 this is 12 * 6 + 1 = 73 values.
    QCOMPARE(values.size(), decade.size() * std::size_t(highest - lowest) + 1);
    // Rows may list just the leading values; the E6 row lists all seven, including the closing 10.
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(values[std::size_t(i)], first[i].toDouble());
    std::size_t i = 0;
    for (int exponent = lowest; exponent < highest; ++exponent) {
        for (double mantissa : decade) {
            // Three significant digits hold any mantissa in hundredths below 10, so 4.7 with
            // exponent 3 becomes "4.7e3" and reads as 4700.
            const QString text
                = QString::number(mantissa, 'g', 3) + QLatin1Char('e') + QString::number(exponent);
            QCOMPARE(values[i++], text.toDouble());
        }
    }
    // The loop stops one short of the end, leaving the closing power of ten to be checked here.
    QCOMPARE(values.back(), (QStringLiteral("1e") + QString::number(highest)).toDouble());
}

void tst_ESeries::parseNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::newRow("E24") << "E24" << true;
    QTest::newRow("e24, lower case") << "e24" << true;
    QTest::newRow("E192") << "E192" << true;
    QTest::newRow("E7") << "E7" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("24 without E") << "24" << false;
    // E2 is the start of E24, and E1920 begins with E192, so matching on a prefix in either
    // direction would fail these rows.
    QTest::newRow("E2") << "E2" << false;
    QTest::newRow("E1920") << "E1920" << false;
}

void tst_ESeries::parseNames()
{
    QFETCH(QString, text);
    QFETCH(bool, known);
    const std::optional<ESeries> series = parseSeries(text.toStdString());
    QCOMPARE(bool(series), known);
    // A rejected name has no series to print. Upper-casing the input lets "e24" be compared with
    // the canonical "E24".
    if (series)
        QCOMPARE(QString::fromLatin1(seriesName(*series)), text.toUpper());
}

// What the help and the command line's messages list.
void tst_ESeries::acceptedNames()
{
    QCOMPARE(QString::fromStdString(acceptedSeriesNames()),
        QStringLiteral("E6, E12, E24, E48, E96 or E192"));
}

QTEST_APPLESS_MAIN(tst_ESeries)
#include "tst_eseries.moc"
