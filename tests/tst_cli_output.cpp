// SPDX-License-Identifier: GPL-3.0-or-later
// What tamberlo-calc prints of a design, in this process: the table and the JSON for the
// reference designs, the worked example's doubles, given parts, round trips, the ranked
// standard pairs and the worst case, against the oscillator worked out from its circuit.
#include "calc_run.h"
#include "oracle/oscillator.h"
#include "reference_designs.h"

#include <QJsonArray>
#include <QtTest>

#include <clocale>

using namespace calctest;

namespace {

// Runs the calculator on argument lists and checks its exit status, stderr, table and JSON against
// fixed texts, a list of reference designs and an independently computed oscillator. Arguments go
// to calc, which yields a Run with the exit code and both output streams, or to calcJson, which
// yields the parsed object; cells of the table are picked out by their row label. Where a test has
// a _data companion, that one fills the rows and the test body runs once for each. The runs happen
// inside the test process, so init sets the locale beforehand.
oracle::Point pointOf(double rtOhm, double ctFarad, bool uc3844, double currentA)
{
    return oracle::operatingPoint(rtOhm, ctFarad, uc3844, currentA);
}

// Sorts the names so that a whole object can be compared with a literal list in alphabetical
// order. Equality of QStringList needs the same length and order, so a missing key and an extra
// one both fail.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

// Qt Test finds the tests through the private slots, so a function moved out of that section no
// longer runs. A slot ending in _data is not a test itself: it is called first and supplies the
// rows for the slot named without that suffix.
class tst_CliOutput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void referenceDesigns_data();
    void referenceDesigns();
    void workedExampleJsonIsTheModelsDoubles();
    void datasheetInitialAccuracy();
    void table();
    void oscillatorFrequency_data();
    void oscillatorFrequency();
    void roundTrip_data();
    void roundTrip();
    void topListsPairsBestFirst_data();
    void topListsPairsBestFirst();
    void jsonKeysOfPairsAndWorstCase();
    void tableListsRankedPairs();
    void worstCaseOfBuiltParts_data();
    void worstCaseOfBuiltParts();
    void singleCurrentReplacesNominal();
};

// Qt Test calls this before each test function and each data row. Both Qt's default locale and the
// C library's are set, since number formatting can go through either; a decimal comma in "722.9"
// would break the literal comparisons below.
void tst_CliOutput::init()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

void tst_CliOutput::referenceDesigns_data()
{
    QTest::addColumn<int>("index");
    // Only the index goes into the row; the test looks the design up again, so its fields need no
    // columns of their own.
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        QTest::newRow(reference::kDesigns[i].name) << int(i);
}

// Runs a design twice, once for the table and once for the JSON, and ties the two together through
// the number of warnings.
void tst_CliOutput::referenceDesigns()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    const Run run = calc(design(d.chipName, d.frequencyKHz, d.dutyPercent));
    QCOMPARE(run.exitCode, d.cliExit);
    // An empty text from oneLineRefusal means that the refusal has the expected form; otherwise it
    // becomes the failure message. A refused design has no figures to compare, so the row ends
    // here.
    if (d.cliExit != 0) {
        QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
        return;
    }
    // No warning but of the parts outside the recommended 5 kOhm to 100 kOhm and 1 nF to
    // 100 nF, and the 3844/45's parts for a 3842/43 design below 5 kOhm.
    const int outside = int(d.rtKiloOhm < 5.0 || d.rtKiloOhm > 100.0)
        + int(d.ctNanoFarad < 1.0 || d.ctNanoFarad > 100.0);
    // A part can be outside on one side only, so the sum runs from 0 to 2. RT 0.7229 kOhm with CT
    // 12.66 nF gives 1 + 0 = 1.
    QCOMPARE(int(run.err.count(" lies below the recommended ")
                 + run.err.count(" lies above the recommended ")),
        outside);
    // Each warning takes one line on stderr, so the newlines count them.
    const int warnings = int(run.err.count('\n'));
    // Equality and not a lower bound: a warning of another kind adds a newline without adding to
    // either term, and the row fails.
    QCOMPARE(warnings, outside + int(run.err.count("warning: a 3844/45 makes ")));
    QCOMPARE(rowValue(run.out, QStringLiteral("chip")), QString::fromLatin1(d.chipName));
    QCOMPARE(rowValue(run.out, QStringLiteral("RT")), QString::fromUtf8(d.cliRt));
    QCOMPARE(rowValue(run.out, QStringLiteral("CT")), QString::fromUtf8(d.cliCt));

    const QJsonObject json = calcJson(design(d.chipName, d.frequencyKHz, d.dutyPercent));
    QCOMPARE(json.value(QStringLiteral("chip")).toString(), QString::fromLatin1(d.chipName));
    // QCOMPARE of doubles allows a relative difference of about 1e-12, so the product need not
    // round exactly as the program's own arithmetic does.
    QCOMPARE(json.value(QStringLiteral("frequency_hz")).toDouble(), d.frequencyKHz * 1000.0);
    QCOMPARE(json.value(QStringLiteral("duty_percent")).toDouble(), d.dutyPercent);
    const double rt = json.value(QStringLiteral("rt_ohm")).toDouble();
    const double ct = json.value(QStringLiteral("ct_farad")).toDouble();
    // The reference list is in kilohms and nanofarads, and converting it adds a rounding error.
    // The 1e-9 leaves room for that and is still far finer than the four digits of the table.
    QVERIFY2(close(rt, d.rtKiloOhm * 1e3, 1e-9), qPrintable(shortest(rt)));
    QVERIFY2(close(ct, d.ctNanoFarad * 1e-9, 1e-9), qPrintable(shortest(ct)));
    // The JSON must carry as many warnings as the table run wrote to stderr.
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray().size(), warnings);
}

// The worked example to the last bit, as text: RT 722.8915662650602 ohm and CT
// 1.2655285544553756e-08 F are the doubles the model's arithmetic gives.
void tst_CliOutput::workedExampleJsonIsTheModelsDoubles()
{
    // At the 3842/43's 8.3 mA, RT is 6.0 V / 8.3 mA = 722.89 ohm.
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    // k·RT is 6.0 V here: RT lies 6.0 / 3.8 - 1 above the stall resistance.
    QByteArray out = run.out;
    // The margin is cut out of the text and checked with a tolerance, so that the rest can be
    // compared byte for byte. The key is searched with its leading comma, which lets the cut leave
    // well-formed JSON.
    const QByteArray marginKey = ",\"stall_margin_percent\":";
    const auto margin = out.indexOf(marginKey);
    QVERIFY(margin > 0);
    // Starting one past the key's own comma finds the one behind the value. This relies on another
    // key following; the keys come in alphabetical order, so that is "warnings".
    const auto marginEnd = out.indexOf(',', margin + 1);
    QVERIFY(
        close(out.mid(margin + marginKey.size(), marginEnd - margin - marginKey.size()).toDouble(),
            100.0 * (6.0 / 3.8 - 1.0), 1e-13));
    // Takes out the comma, the key and the value but keeps the comma after them, so that RT's
    // value is followed directly by ,"warnings".
    out.remove(margin, marginEnd - margin);
    QCOMPARE(out,
        QByteArray("{\"chip\":\"3842/43\",\"ct_farad\":1.2655285544553756e-08,\"duty_percent\":50,"
                   "\"frequency_hz\":100000,\"oscillator_hz\":100000,"
                   "\"rt_ohm\":722.8915662650602,\"warnings\":[\"RT 722.9 \xCE\xA9 lies below "
                   "the recommended 5 k\xCE\xA9: below it the frequency drifts with temperature, "
                   "part tolerances and process\"]}\n"));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    // These two look at the values after parsing. The last bit is held by the text comparison
    // above, as QCOMPARE of doubles is not exact.
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), 722.8915662650602);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), 1.2655285544553756e-08);
}

// The controllers' datasheets give 47 to 57 kHz for RT 10 kOhm and CT 3.3 nF.
void tst_CliOutput::datasheetInitialAccuracy()
{
    // With --rt and --ct in place of --freq and --duty the program works out the frequency, under
    // the same key that holds the requested one in a design.
    const QJsonObject json
        = calcJson({ QStringLiteral("--chip"), QStringLiteral("3842"), QStringLiteral("--rt"),
            QStringLiteral("10k"), QStringLiteral("--ct"), QStringLiteral("3.3n") });
    const double f = json.value(QStringLiteral("frequency_hz")).toDouble();
    QVERIFY2(f >= 47e3 && f <= 57e3, qPrintable(QString::number(f)));
}

// Holds the whole table character by character, so a change to a label, a column width or the
// rounding has to be made here too.
void tst_CliOutput::table()
{
    const Run run
        = calc({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--series"), QStringLiteral("E24") });
    QCOMPARE(run.exitCode, 0);
    // Two warnings, because the exact RT and the E24 pair's RT are judged separately. CT, at 12.66
    // nF and 13.00 nF, is inside its range both times.
    QCOMPARE(QString::fromUtf8(run.err),
        QString::fromUtf8("tamberlo-calc: warning: RT 722.9 \u03A9 lies below the recommended "
                          "5 k\u03A9: below it the frequency drifts with temperature, part "
                          "tolerances and process\n"
                          "tamberlo-calc: warning: E24 RT 680.0 \u03A9 lies below the recommended "
                          "5 k\u03A9: below it the frequency drifts with temperature, part "
                          "tolerances and process\n"));
    // The pair's errors are relative to the request: 96.58 kHz against 100 kHz is -3.42 %, and a
    // duty cycle of 46.66 % against 50 % shows as -6.67 %, not as -3.34 points. Its stall margin
    // is 680 / 457.8 - 1, or 48.53 %.
    QCOMPARE(QString::fromUtf8(run.out),
        QString::fromUtf8("chip            3842/43\n"
                          "frequency       100.0 kHz\n"
                          "duty cycle      50.00 %\n"
                          "RT              722.9 \u03A9\n"
                          "CT              12.66 nF\n"
                          "stall margin    57.89 % above 457.8 \u03A9\n"
                          "E24 pairs       RT        CT        frequency  error     duty     "
                          "error     stall margin\n"
                          "  1             680.0 \u03A9   13.00 nF  96.58 kHz  -3.42 %   46.66 %  "
                          "-6.67 %   48.53 %\n"));
}

// The 3844/45's oscillator runs at twice its output frequency; the 3842/43's at it.
void tst_CliOutput::oscillatorFrequency_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("row"); // "" where the table has none
    // Given parts, with the prefix in place of the decimal point: 4k7 is 4.7 kOhm and 2n2 is 2.2
    // nF. The output runs at half of 165.9 kHz, about 82.95 kHz.
    QTest::newRow("3845 parts") << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2" }
                                << 2.0 << "165.9 kHz";
    QTest::newRow("3844 design") << QStringList { "--chip", "3844/45", "--freq", "100k", "--duty",
        "45" } << 2.0 << "200.0 kHz";
    // With a factor of 1 an oscillator row would only repeat the frequency, and the table is
    // expected to leave it out.
    QTest::newRow("3842 design") << QStringList { "--freq", "100k", "--duty", "45" } << 1.0 << "";
}

void tst_CliOutput::oscillatorFrequency()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, factor);
    QFETCH(QString, row);
    const QJsonObject json = calcJson(arguments);
    // The JSON has oscillator_hz for both families, whereas the table has the row only where the
    // factor is 2.
    QCOMPARE(json.value(QStringLiteral("oscillator_hz")).toDouble(),
        factor * json.value(QStringLiteral("frequency_hz")).toDouble());
    const Run run = calc(arguments);
    // A label that is not in the table gives an empty text, which is what the 3842 row expects.
    QCOMPARE(rowValue(run.out, QStringLiteral("oscillator")), row);
}

// What the forward mode prints, the inverse takes back to the design: the JSON's doubles to
// a relative 1e-9 (as far as RT's distance from the stall resistance lets a double carry it),
// the table's four digits to within their precision.
void tst_CliOutput::roundTrip_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<double>("frequencyKHz");
    QTest::addColumn<double>("duty");
    // Relative error allowed once the JSON's doubles have gone round. The rows near the stall need
    // more: at 2 %, RT is just 4.5e-10 ohm above the stall resistance, while doubles near 457.8
    // lie about 5.7e-14 ohm apart, so one rounding step changes that distance by about 1e-4 of
    // itself.
    QTest::addColumn<double>("jsonTolerance");
    QTest::newRow("3842 100k 50%") << "3842" << 100.0 << 50.0 << 1e-9;
    QTest::newRow("3842 52.5k 96.5%") << "3842" << 52.5 << 96.5 << 1e-9;
    QTest::newRow("3842 1 Hz 30%") << "3842" << 0.001 << 30.0 << 1e-9;
    QTest::newRow("3842 500k 99.9%") << "3842" << 500.0 << 99.9 << 1e-9;
    QTest::newRow("3842 near the stall, 1.9%") << "3842" << 100.0 << 1.9 << 5e-5;
    // The name goes to --chip as it stands, so this row and the 3845B one also cover a prefix and
    // a suffix.
    QTest::newRow("3843 200k 20%") << "UC3843" << 200.0 << 20.0 << 1e-9;
    QTest::newRow("3844 250k 49.9%") << "3844" << 250.0 << 49.9 << 1e-9;
    QTest::newRow("3845 65k 45%") << "3845B" << 65.0 << 45.0 << 1e-9;
    QTest::newRow("3844 near the stall, 0.95%") << "3844" << 100.0 << 0.95 << 5e-5;
}

void tst_CliOutput::roundTrip()
{
    QFETCH(QString, chip);
    QFETCH(double, frequencyKHz);
    QFETCH(double, duty);
    QFETCH(double, jsonTolerance);
    // The same arguments serve the JSON run here and the table run further down.
    const QStringList forward = design(chip.toLatin1().constData(), frequencyKHz, duty);
    const QJsonObject json = calcJson(forward);
    QVERIFY(!json.isEmpty());
    // RT and CT go back as text, in place of the frequency and duty cycle they came from; the
    // current stays at the chip's own in both directions.
    const QJsonObject back = calcJson({ QStringLiteral("--chip"), chip, QStringLiteral("--rt"),
        shortest(json.value(QStringLiteral("rt_ohm")).toDouble()), QStringLiteral("--ct"),
        shortest(json.value(QStringLiteral("ct_farad")).toDouble()) });
    QVERIFY(!back.isEmpty());
    const double f = back.value(QStringLiteral("frequency_hz")).toDouble();
    const double d = back.value(QStringLiteral("duty_percent")).toDouble();
    // The tolerance is relative: at 100 kHz, 1e-9 allows 0.0001 Hz and 5e-5 allows 5 Hz.
    QVERIFY2(close(f, frequencyKHz * 1e3, jsonTolerance), qPrintable(shortest(f)));
    QVERIFY2(close(d, duty, jsonTolerance), qPrintable(shortest(d)));

    if (jsonTolerance > 1e-9)
        return; // the table's RT of a design this close to the stall is refused, see below
    const Run table = calc(forward);
    // The cells are passed back as printed, unit included, for instance "722.9 Ω" and "12.66 nF",
    // so --rt and --ct must accept what the table writes.
    const Run tableBack = calc({ QStringLiteral("--chip"), chip, QStringLiteral("--rt"),
        rowValue(table.out, QStringLiteral("RT")), QStringLiteral("--ct"),
        rowValue(table.out, QStringLiteral("CT")), QStringLiteral("--json") });
    QCOMPARE(tableBack.exitCode, 0);
    const QJsonObject fromTable = QJsonDocument::fromJson(tableBack.out).object();
    // Four digits of RT and of CT, each within half a unit of the last, move the frequency
    // and, for these designs, the duty cycle by less than 1e-3.
    QVERIFY(close(
        fromTable.value(QStringLiteral("frequency_hz")).toDouble(), frequencyKHz * 1e3, 1e-3));
    QVERIFY(close(fromTable.value(QStringLiteral("duty_percent")).toDouble(), duty, 1e-3));
}

// --top N: the N best pairs in rank order, the first the standard one, none above Dmax.
void tst_CliOutput::topListsPairsBestFirst_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The highest duty cycle a pair may have, equal to the requested one in each row: a pair may
    // fall short of the request but not exceed it.
    QTest::addColumn<double>("maxDuty");
    QTest::addColumn<int>("top");
    QTest::newRow("3842 52 kHz 90 %, E24, top 5") << QStringList { "--freq", "52k", "--duty", "90",
        "--series", "E24", "--top", "5" } << 90.0 << 5;
    QTest::newRow("3842 300 kHz 60 %, E12, top 50")
        << QStringList { "--freq", "300k", "--duty", "60", "--series", "E12", "--top", "50" }
        << 60.0 << 50;
    // Without --top the list is still there and holds one pair.
    QTest::newRow("3842 100 kHz 50 %, E96, no --top: one")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E96" } << 50.0 << 1;
    QTest::newRow("3845 200 kHz 45 %, E192, top 8") << QStringList { "--chip", "UC3845", "--freq",
        "200k", "--duty", "45", "--series", "E192", "--top", "8" }
                                                    << 45.0 << 8;
}

void tst_CliOutput::topListsPairsBestFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, maxDuty);
    QFETCH(int, top);
    const QJsonObject json = calcJson(arguments);
    const QJsonArray alternatives = json.value(QStringLiteral("alternatives")).toArray();
    // Has to come before first() below: QCOMPARE leaves the function on a mismatch, and each row
    // asks for at least one pair, so the array is not empty there.
    QCOMPARE(alternatives.size(), top);
    QCOMPARE(alternatives.first().toObject(), json.value(QStringLiteral("standard")).toObject());
    double previous = 0.0;
    for (const QJsonValue &value : alternatives) {
        const QJsonObject pair = value.toObject();
        const double frequencyError
            = pair.value(QStringLiteral("frequency_error_percent")).toDouble();
        const double dutyError = pair.value(QStringLiteral("duty_error_percent")).toDouble();
        // A pair ranks by the worse of its two errors. The duty error is zero or negative, as
        // checked below, hence the minus sign: errors of -3.42 % and -6.67 % score 6.67.
        const double score = std::max(std::abs(frequencyError), -dutyError);
        // The scores are worked out again from the JSON's percentages, so pairs of equal rank may
        // differ by rounding; 1e-10 absorbs that.
        QVERIFY2(score >= previous - 1e-10, qPrintable(QString::number(score)));
        previous = score;
        // No slack here: a pair at 50.0001 % for a request of 50 % fails.
        QVERIFY(pair.value(QStringLiteral("duty_percent")).toDouble() <= maxDuty);
        QVERIFY(dutyError <= 0.0);
    }
}

void tst_CliOutput::jsonKeysOfPairsAndWorstCase()
{
    // Also covers the spellings of the options: a tolerance with and without the percent sign, and
    // a current range written as low:high.
    const QJsonObject json = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--series"),
        QStringLiteral("E96"), QStringLiteral("--top"), QStringLiteral("3"),
        QStringLiteral("--rt-tolerance"), QStringLiteral("1%"), QStringLiteral("--ct-tolerance"),
        QStringLiteral("5"), QStringLiteral("--discharge-current"), QStringLiteral("7.8m:8.8m") });
    QVERIFY(!json.isEmpty());
    // In alphabetical order, as keysOf returns them; a new key has to be inserted at its sorted
    // place.
    const QStringList pairKeys { "ct_farad", "duty_error_percent", "duty_percent",
        "frequency_error_percent", "frequency_hz", "rt_ohm", "series", "stall_margin_percent" };
    QCOMPARE(keysOf(json.value(QStringLiteral("standard")).toObject()), pairKeys);
    for (const QJsonValue &pair : json.value(QStringLiteral("alternatives")).toArray())
        QCOMPARE(keysOf(pair.toObject()), pairKeys);
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    QCOMPARE(keysOf(worst),
        QStringList({ "ct_farad", "duty_percent_max", "duty_percent_min", "frequency_hz_max",
            "frequency_hz_min", "rt_ohm" }));
    // Taken for the parts to buy.
    const QJsonObject standard = json.value(QStringLiteral("standard")).toObject();
    QCOMPARE(worst.value(QStringLiteral("rt_ohm")), standard.value(QStringLiteral("rt_ohm")));
    QCOMPARE(worst.value(QStringLiteral("ct_farad")), standard.value(QStringLiteral("ct_farad")));
    QVERIFY(json.value(QStringLiteral("stall_margin_percent")).isDouble());
    // RT 722.9 ohm and the E96 pair's 715 ohm lie below 5 kOhm, and 1 % of RT with the
    // current's spread takes the duty cycle above 50 %.
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray().size(), 3);
}

void tst_CliOutput::tableListsRankedPairs()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("52k"),
        QStringLiteral("--duty"), QStringLiteral("90"), QStringLiteral("--series"),
        QStringLiteral("E12"), QStringLiteral("--top"), QStringLiteral("3"),
        QStringLiteral("--rt-tolerance"), QStringLiteral("1") });
    QCOMPARE(run.exitCode, 0);
    // Only that RT 3.537 kOhm and the E12 pair's 3.3 kOhm lie below 5 kOhm.
    QCOMPARE(run.err.count("tamberlo-calc: warning: "), 2);
    // Both warnings must be about RT's lower limit, which rules out one about CT or the stall
    // margin.
    QCOMPARE(run.err.count(" lies below the recommended 5 k"), 2);
    const QString header = rowValue(run.out, QStringLiteral("E12 pairs"));
    // Collapsing the padding holds the column names and their order but not the widths, which the
    // table test covers.
    QCOMPARE(header.simplified(), QStringLiteral("RT CT frequency error duty error stall margin"));
    for (const char *rank : { "1", "2", "3" }) {
        // Ranks are indented by two spaces. The row is split at double spaces because a cell has a
        // single one inside, as in "96.58 kHz"; a gap of three leaves one in front of the next
        // cell, which is why the cells are trimmed below.
        const QStringList cells = rowValue(run.out, QStringLiteral("  ") + QLatin1String(rank))
                                      .split(QStringLiteral("  "), Qt::SkipEmptyParts);
        // RT, CT, the frequency and its error, the duty cycle and its error, and the stall margin.
        QCOMPARE(cells.size(), 7);
        QVERIFY(cells.at(0).trimmed().endsWith(QStringLiteral("\u03A9")));
        QVERIFY(cells.at(1).trimmed().endsWith(QLatin1String("F")));
    }
    QVERIFY(rowValue(run.out, QStringLiteral("  4")).isEmpty());
    QVERIFY(rowValue(run.out, QStringLiteral("worst case")).startsWith(QStringLiteral("RT ")));
    // The indented label belongs to the worst case and holds a range; the unindented "frequency"
    // row holds the single requested value.
    QVERIFY(rowValue(run.out, QStringLiteral("  frequency")).contains(QLatin1String(" to ")));
}

// The worst case for the parts that would be built, against a dense sweep of the box.
void tst_CliOutput::worstCaseOfBuiltParts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uc3844");
    // Tolerances as fractions, where the arguments have percent: "5" becomes 0.05.
    QTest::addColumn<double>("rtTolerance");
    QTest::addColumn<double>("ctTolerance");
    // The ends of the discharge current in ampere. Both are the family's 8.3 mA where the
    // arguments give no range.
    QTest::addColumn<double>("lowA");
    QTest::addColumn<double>("highA");
    // k·RT = 6.0 V; the frequency peaks near 6.13 V, inside the band.
    QTest::newRow("exact parts of 100 kHz 50 %, RT 5 %: peak inside")
        << QStringList { "--freq", "100k", "--duty", "50", "--rt-tolerance", "5" } << false << 0.05
        << 0.0 << 8.3e-3 << 8.3e-3;
    QTest::newRow("E24 pair of 100 kHz 50 %, 1 %, 5 %, 7.8 to 8.8 mA")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E24", "--rt-tolerance", "1",
               "--ct-tolerance", "5", "--discharge-current", "7.8m:8.8m" }
        << false << 0.01 << 0.05 << 7.8e-3 << 8.8e-3;
    QTest::newRow("given 3845 parts, RT 2 %, CT 10 %, 9 to 11 mA")
        << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2", "--rt-tolerance", "2",
               "--ct-tolerance", "10", "--discharge-current", "9m:11m" }
        << true << 0.02 << 0.10 << 9e-3 << 11e-3;
}

void tst_CliOutput::worstCaseOfBuiltParts()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uc3844);
    QFETCH(double, rtTolerance);
    QFETCH(double, ctTolerance);
    QFETCH(double, lowA);
    QFETCH(double, highA);
    const QJsonObject json = calcJson(arguments);
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    QVERIFY(!worst.isEmpty());
    const double rt = worst.value(QStringLiteral("rt_ohm")).toDouble();
    const double ct = worst.value(QStringLiteral("ct_farad")).toDouble();
    // With a series asked for, the standard pair is what would be built; otherwise the top level
    // holds the parts, exact or given.
    const QJsonObject built = json.contains(QStringLiteral("standard"))
        ? json.value(QStringLiteral("standard")).toObject()
        : json;
    QCOMPARE(rt, built.value(QStringLiteral("rt_ohm")).toDouble());
    QCOMPARE(ct, built.value(QStringLiteral("ct_farad")).toDouble());

    double fMin = INFINITY, fMax = 0.0, dMin = INFINITY, dMax = 0.0;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        // i = 0 and i = n land on the ends of the band and i = n / 2 on the nominal value. For 5 %
        // the 2001 points lie 0.005 % of RT apart.
        const double r = rt * (1.0 - rtTolerance + 2.0 * rtTolerance * i / n);
        // CT and the current take only their ends and middle; RT gets the dense sweep, as the
        // frequency can peak inside its band.
        for (double c : { ct * (1.0 - ctTolerance), ct, ct * (1.0 + ctTolerance) }) {
            for (double k : { lowA, 0.5 * (lowA + highA), highA }) {
                const oracle::Point p = pointOf(r, c, uc3844, k);
                fMin = std::min(fMin, p.frequencyHz);
                fMax = std::max(fMax, p.frequencyHz);
                dMin = std::min(dMin, p.dutyPercent);
                dMax = std::max(dMax, p.dutyPercent);
            }
        }
    }
    // The lowest frequency and both duty extremes are expected at points the sweep visits, so they
    // must agree to 1e-12.
    QVERIFY(close(worst.value(QStringLiteral("frequency_hz_min")).toDouble(), fMin, 1e-12));
    // The peak may fall between two steps of RT, where the sweep comes out slightly too low; hence
    // the wider 1e-8.
    QVERIFY(close(worst.value(QStringLiteral("frequency_hz_max")).toDouble(), fMax, 1e-8));
    // One-sided: the reported maximum may exceed the sweep's but must not fall below it by more
    // than rounding.
    QVERIFY(worst.value(QStringLiteral("frequency_hz_max")).toDouble() >= fMax * (1.0 - 1e-14));
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_min")).toDouble(), dMin, 1e-12));
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_max")).toDouble(), dMax, 1e-12));
}

// One current in place of the nominal one: k·RT = 6.0 V at 100 kHz and 50 % for any k.
void tst_CliOutput::singleCurrentReplacesNominal()
{
    // 6.0 V / 10 mA is 600 ohm, where the nominal 8.3 mA gives 722.9 ohm. The stall resistance
    // shrinks by the same factor, so the margin stays at 57.89 %.
    const QJsonObject forward
        = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--discharge-current"), QStringLiteral("10m") });
    QVERIFY(close(forward.value(QStringLiteral("rt_ohm")).toDouble(), 600.0, 1e-13));
    // 600 ohm against 3.8 V / 10 mA = 380 ohm.
    QVERIFY(close(forward.value(QStringLiteral("stall_margin_percent")).toDouble(),
        100.0 * 600 / 380 - 100, 1e-12));
    // A single current is not a range, and with no part tolerance either there is no spread to
    // report.
    QVERIFY(!forward.contains(QStringLiteral("worst_case")));

    // The same option from parts to frequency, at a current other than the nominal one, so
    // ignoring the option would show up against the oracle.
    const QJsonObject inverse = calcJson({ QStringLiteral("--rt"), QStringLiteral("10k"),
        QStringLiteral("--ct"), QStringLiteral("3.3n"), QStringLiteral("--discharge-current"),
        QStringLiteral("8.8m") });
    const oracle::Point p = pointOf(10e3, 3.3e-9, false, 8.8e-3);
    QVERIFY(close(inverse.value(QStringLiteral("frequency_hz")).toDouble(), p.frequencyHz, 1e-13));
    QVERIFY(close(inverse.value(QStringLiteral("duty_percent")).toDouble(), p.dutyPercent, 1e-13));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include that follows
// is required because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_CliOutput)
#include "tst_cli_output.moc"
