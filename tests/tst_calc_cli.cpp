// SPDX-License-Identifier: GPL-3.0-or-later
// The tamberlo-calc program as scripts run it: arguments in, JSON or a table out, one line
// on stderr and an exit status for every mistake.
#include "reference_designs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <clocale>
#include <cmath>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run calc(const QStringList &arguments, const QProcessEnvironment &environment = {},
    const QString &outputFile = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(TAMBERLO_CALC), arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QJsonObject calcJson(const QStringList &arguments)
{
    const Run run = calc(arguments + QStringList { QStringLiteral("--json") });
    if (run.exitCode != 0)
        return {};
    return QJsonDocument::fromJson(run.out).object();
}

bool close(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

// The value of a table row: "RT              722.9 Ω" gives "722.9 Ω".
QString rowValue(const QByteArray &table, const QString &label)
{
    for (const QString &line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        if (line.startsWith(label + QLatin1Char(' ')))
            return line.mid(label.size()).trimmed();
    }
    return {};
}

// One line on stderr, nothing on stdout: how every refusal looks.
QString oneLineRefusal(const Run &run)
{
    const QString err = QString::fromUtf8(run.err);
    if (!run.out.isEmpty())
        return QStringLiteral("stdout not empty: ") + QString::fromUtf8(run.out);
    if (!err.endsWith(QLatin1Char('\n')) || err.count(QLatin1Char('\n')) != 1)
        return QStringLiteral("not one line: ") + err;
    if (!err.startsWith(QLatin1String("tamberlo-calc: ")))
        return QStringLiteral("no program name: ") + err;
    return {};
}

// Exit 2 with one line on stderr that says `message`, nothing on stdout.
void verifyUsageRefusal(const QStringList &arguments, const QString &message)
{
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

QStringList design(const char *chip, double frequencyKHz, double duty)
{
    return { QStringLiteral("--chip"), QString::fromLatin1(chip), QStringLiteral("--freq"),
        QString::number(frequencyKHz, 'g', 17) + QLatin1Char('k'), QStringLiteral("--duty"),
        QString::number(duty, 'g', 17) };
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The oscillator afresh: CT charges through RT while the voltage across RT falls from 3.8 V to
// 2.2 V, and the current sink k discharges it against RT back to 3.8 V; the 3844/45's output
// takes two oscillator cycles.
struct Point {
    double frequencyHz;
    double dutyPercent;
};

Point pointOf(double rtOhm, double ctFarad, bool uc3844, double currentA)
{
    const double tau = rtOhm * ctFarad;
    const double charge = tau * std::log(3.8 / 2.2);
    const double discharge = tau * std::log((currentA * rtOhm - 2.2) / (currentA * rtOhm - 3.8));
    const double period = (uc3844 ? 2.0 : 1.0) * (charge + discharge);
    return { 1.0 / period, 100.0 * charge / period };
}

QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

} // namespace

class tst_CalcCli : public QObject {
    Q_OBJECT

private slots:
    void referenceDesigns_data();
    void referenceDesigns();
    void workedExampleJsonIsTheModelsDoubles();
    void prefixesApplyToTheDecimalNumber_data();
    void prefixesApplyToTheDecimalNumber();
    void spellingsOfOneDesign_data();
    void spellingsOfOneDesign();
    void datasheetInitialAccuracy();
    void table();
    void oscillatorFrequency_data();
    void oscillatorFrequency();
    void roundTrip_data();
    void roundTrip();
    void nearStallWarns();
    void beyondFamilyLimitsWarns();
    void usageOrRange_data();
    void usageOrRange();
    void cannotOscillate_data();
    void cannotOscillate();
    void forwardAndInverseSayStallAlike();
    void echoedTextIsOneSafeLine_data();
    void echoedTextIsOneSafeLine();
    void unwritableOutput();
    void help_data();
    void help();
    void version();
    void germanLocaleKeepsThePoint();
    void foundByFuzzing_data();
    void foundByFuzzing();

    // Standard pairs, tolerances and the stall margin.
    void topListsPairsBestFirst_data();
    void topListsPairsBestFirst();
    void jsonKeysOfPairsAndWorstCase();
    void tableListsRankedPairs();
    void worstCaseOfBuiltParts_data();
    void worstCaseOfBuiltParts();
    void singleCurrentReplacesNominal();
    void boxCrossingTheStallExitsOne_data();
    void boxCrossingTheStallExitsOne();
    void noFeasiblePairExitsOne();
    void toleranceOptionsOutOfRange_data();
    void toleranceOptionsOutOfRange();
    void stallMarginWarning_data();
    void stallMarginWarning();
    void helpNamesToleranceOptions();

    // What the program printed for a table of argument vectors when they were recorded.
    void recordedOutputs_data();
    void recordedOutputs();
};

void tst_CalcCli::referenceDesigns_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        QTest::newRow(reference::kDesigns[i].name) << int(i);
}

void tst_CalcCli::referenceDesigns()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    const Run run = calc(design(d.chipName, d.frequencyKHz, d.dutyPercent));
    QCOMPARE(run.exitCode, d.cliExit);
    if (d.cliExit != 0) {
        QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
        return;
    }
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(rowValue(run.out, QStringLiteral("chip")), QString::fromLatin1(d.chipName));
    QCOMPARE(rowValue(run.out, QStringLiteral("RT")), QString::fromUtf8(d.cliRt));
    QCOMPARE(rowValue(run.out, QStringLiteral("CT")), QString::fromUtf8(d.cliCt));

    const QJsonObject json = calcJson(design(d.chipName, d.frequencyKHz, d.dutyPercent));
    QCOMPARE(json.value(QStringLiteral("chip")).toString(), QString::fromLatin1(d.chipName));
    QCOMPARE(json.value(QStringLiteral("frequency_hz")).toDouble(), d.frequencyKHz * 1000.0);
    QCOMPARE(json.value(QStringLiteral("duty_percent")).toDouble(), d.dutyPercent);
    const double rt = json.value(QStringLiteral("rt_ohm")).toDouble();
    const double ct = json.value(QStringLiteral("ct_farad")).toDouble();
    QVERIFY2(close(rt, d.rtKiloOhm * 1e3, 1e-9), qPrintable(shortest(rt)));
    QVERIFY2(close(ct, d.ctNanoFarad * 1e-9, 1e-9), qPrintable(shortest(ct)));
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray(), QJsonArray());
}

// The worked example to the last bit, as text: RT 722.8915662650602 ohm and CT
// 1.2655285544553756e-08 F are the doubles the model's arithmetic gives.
void tst_CalcCli::workedExampleJsonIsTheModelsDoubles()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    // k·RT is 6.0 V here: RT lies 6.0 / 3.8 - 1 above the stall resistance.
    QByteArray out = run.out;
    const QByteArray marginKey = ",\"stall_margin_percent\":";
    const auto margin = out.indexOf(marginKey);
    QVERIFY(margin > 0);
    const auto marginEnd = out.indexOf(',', margin + 1);
    QVERIFY(
        close(out.mid(margin + marginKey.size(), marginEnd - margin - marginKey.size()).toDouble(),
            100.0 * (6.0 / 3.8 - 1.0), 1e-13));
    out.remove(margin, marginEnd - margin);
    QCOMPARE(out,
        QByteArray("{\"chip\":\"3842/43\",\"ct_farad\":1.2655285544553756e-08,\"duty_percent\":50,"
                   "\"frequency_hz\":100000,\"oscillator_hz\":100000,"
                   "\"rt_ohm\":722.8915662650602,\"warnings\":[]}\n"));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), 722.8915662650602);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), 1.2655285544553756e-08);
}

// Each the correctly rounded double of the decimal number: 2.01k is 2010, not 2009.9999999999998.
void tst_CalcCli::prefixesApplyToTheDecimalNumber_data()
{
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::newRow("2.01k and 3300p") << "2.01k"
                                     << "3300p" << 2010.0 << 3.3e-09;
    QTest::newRow("4k7 and 100u") << "4k7"
                                  << "100u" << 4700.0 << 1e-04;
    QTest::newRow("470R and 1p5") << "470R"
                                  << "1p5" << 470.0 << 1.5e-12;
    QTest::newRow("4M7 and 0.1u") << "4M7"
                                  << "0.1u" << 4.7e6 << 1e-07;
}

void tst_CalcCli::prefixesApplyToTheDecimalNumber()
{
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    const QJsonObject json = calcJson({ QStringLiteral("--rt"), rt, QStringLiteral("--ct"), ct,
        QStringLiteral("--chip"), QStringLiteral("3844") });
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), rtOhm);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), ctFarad);
}

void tst_CalcCli::spellingsOfOneDesign_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("prefixes") << QStringList { "--rt", "10k", "--ct", "3.3n" };
    QTest::newRow("units") << QStringList { "--rt", QString::fromUtf8("10k\u03A9"), "--ct",
        "3.3nF" };
    QTest::newRow("ohm, micro") << QStringList { "--rt", "10kohm", "--ct",
        QString::fromUtf8("0.0033\u00B5") };
    QTest::newRow("plain numbers, --option=value")
        << QStringList { "--rt=10000", "--ct=0.0000000033", "--chip=UC3842" };
    QTest::newRow("RKM") << QStringList { "--rt", "10k0", "--ct", "3n3" };
    QTest::newRow("capitals") << QStringList { "--rt", "10KOHM", "--ct", "3.3NF" };
    QTest::newRow("spaces between the parts, a plus")
        << QStringList { "--rt", "+10 k ohm", "--ct", "3.3 n F" };
    QTest::newRow("CR LF and tabs around") << QStringList { "--rt", "\t10k\r\n", "--ct", " 3n3\n" };
    QTest::newRow("part number with suffix, lower case")
        << QStringList { "--rt", "10k", "--ct", "3n3", "--chip", "uc3843b" };
    QTest::newRow("grade 1 part") << QStringList { "--rt", "10k", "--ct", "3n3", "--chip",
        "UC1842A" };
}

void tst_CalcCli::spellingsOfOneDesign()
{
    QFETCH(QStringList, arguments);
    const QJsonObject json = calcJson(arguments);
    QVERIFY(!json.isEmpty());
    QCOMPARE(json.value(QStringLiteral("chip")).toString(), QStringLiteral("3842/43"));
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), 10e3);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), 3.3e-9);
}

// The controllers' datasheets give 47 to 57 kHz for RT 10 kOhm and CT 3.3 nF.
void tst_CalcCli::datasheetInitialAccuracy()
{
    const QJsonObject json
        = calcJson({ QStringLiteral("--chip"), QStringLiteral("3842"), QStringLiteral("--rt"),
            QStringLiteral("10k"), QStringLiteral("--ct"), QStringLiteral("3.3n") });
    const double f = json.value(QStringLiteral("frequency_hz")).toDouble();
    QVERIFY2(f >= 47e3 && f <= 57e3, qPrintable(QString::number(f)));
}

void tst_CalcCli::table()
{
    const Run run
        = calc({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--series"), QStringLiteral("E24") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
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
void tst_CalcCli::oscillatorFrequency_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("row"); // "" where the table has none
    QTest::newRow("3845 parts") << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2" }
                                << 2.0 << "165.9 kHz";
    QTest::newRow("3844 design") << QStringList { "--chip", "3844/45", "--freq", "100k", "--duty",
        "45" } << 2.0 << "200.0 kHz";
    QTest::newRow("3842 design") << QStringList { "--freq", "100k", "--duty", "45" } << 1.0 << "";
}

void tst_CalcCli::oscillatorFrequency()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, factor);
    QFETCH(QString, row);
    const QJsonObject json = calcJson(arguments);
    QCOMPARE(json.value(QStringLiteral("oscillator_hz")).toDouble(),
        factor * json.value(QStringLiteral("frequency_hz")).toDouble());
    const Run run = calc(arguments);
    QCOMPARE(rowValue(run.out, QStringLiteral("oscillator")), row);
}

// What the forward mode prints, the inverse takes back to the design: the JSON's doubles to
// a relative 1e-9 (as far as RT's distance from the stall resistance lets a double carry it),
// the table's four digits to within their precision.
void tst_CalcCli::roundTrip_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<double>("frequencyKHz");
    QTest::addColumn<double>("duty");
    QTest::addColumn<double>("jsonTolerance");
    QTest::newRow("3842 100k 50%") << "3842" << 100.0 << 50.0 << 1e-9;
    QTest::newRow("3842 52.5k 96.5%") << "3842" << 52.5 << 96.5 << 1e-9;
    QTest::newRow("3842 1 Hz 30%") << "3842" << 0.001 << 30.0 << 1e-9;
    QTest::newRow("3842 500k 99.9%") << "3842" << 500.0 << 99.9 << 1e-9;
    QTest::newRow("3842 near the stall, 1.9%") << "3842" << 100.0 << 1.9 << 5e-5;
    QTest::newRow("3843 200k 20%") << "UC3843" << 200.0 << 20.0 << 1e-9;
    QTest::newRow("3844 250k 49.9%") << "3844" << 250.0 << 49.9 << 1e-9;
    QTest::newRow("3845 65k 45%") << "3845B" << 65.0 << 45.0 << 1e-9;
    QTest::newRow("3844 near the stall, 0.95%") << "3844" << 100.0 << 0.95 << 5e-5;
}

void tst_CalcCli::roundTrip()
{
    QFETCH(QString, chip);
    QFETCH(double, frequencyKHz);
    QFETCH(double, duty);
    QFETCH(double, jsonTolerance);
    const QStringList forward = design(chip.toLatin1().constData(), frequencyKHz, duty);
    const QJsonObject json = calcJson(forward);
    QVERIFY(!json.isEmpty());
    const QJsonObject back = calcJson({ QStringLiteral("--chip"), chip, QStringLiteral("--rt"),
        shortest(json.value(QStringLiteral("rt_ohm")).toDouble()), QStringLiteral("--ct"),
        shortest(json.value(QStringLiteral("ct_farad")).toDouble()) });
    QVERIFY(!back.isEmpty());
    const double f = back.value(QStringLiteral("frequency_hz")).toDouble();
    const double d = back.value(QStringLiteral("duty_percent")).toDouble();
    QVERIFY2(close(f, frequencyKHz * 1e3, jsonTolerance), qPrintable(shortest(f)));
    QVERIFY2(close(d, duty, jsonTolerance), qPrintable(shortest(d)));

    if (jsonTolerance > 1e-9)
        return; // the table's RT of a design this close to the stall is refused, see below
    const Run table = calc(forward);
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

// At 2 % the 3842/43's RT lies 4.5e-10 ohm above the stall resistance: the four digits
// printed, 457.8 ohm, would not oscillate, and the tool says so.
void tst_CalcCli::nearStallWarns()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("2"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("tamberlo-calc: warning: RT as printed"), run.err.constData());
    const QJsonArray warnings
        = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("warnings")).toArray();
    QCOMPARE(warnings.size(), 1);
}

void tst_CalcCli::beyondFamilyLimitsWarns()
{
    const Run run = calc({ QStringLiteral("--rt"), QStringLiteral("1k"), QStringLiteral("--ct"),
        QStringLiteral("100p"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err,
        QByteArray("tamberlo-calc: warning: the frequency 11.75 MHz is above 500 kHz, the most "
                   "for 3842/43\n"));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonArray warnings = json.value(QStringLiteral("warnings")).toArray();
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings.at(0).toString().contains(QLatin1String("above 500 kHz")));
    QVERIFY(json.value(QStringLiteral("frequency_hz")).toDouble() > 11.7e6);
}

// Each input outside its stated range, and every usage mistake: exit 2, one line that names
// the option and, for a number, its range.
void tst_CalcCli::usageOrRange_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("frequency 1e-305") << QStringList { "--freq", "1e-305", "--duty", "50" }
                                      << "--freq: '1e-305' is out of range: 1 Hz to 500 kHz";
    QTest::newRow("frequency 1e-320, subnormal")
        << QStringList { "--freq", "1e-320", "--duty", "50" } << "--freq: '1e-320' is out of range";
    QTest::newRow("frequency 1e-400, below any double")
        << QStringList { "--freq", "1e-400", "--duty", "50" } << "--freq: '1e-400' is out of range";
    QTest::newRow("frequency 0.5 Hz")
        << QStringList { "--freq", "0.5", "--duty", "50" } << "--freq: '0.5' is out of range";
    QTest::newRow("frequency -0") << QStringList { "--freq=-0", "--duty", "50" }
                                  << "--freq: '-0' is out of range";
    QTest::newRow("frequency above 3842/43's 500 kHz") << QStringList { "--freq", "500.001k",
        "--duty", "5" } << "--freq: '500.001k' is out of range: 1 Hz to 500 kHz for 3842/43";
    QTest::newRow("frequency above 3844/45's 250 kHz") << QStringList { "--chip", "3844", "--freq",
        "300k", "--duty", "5" } << "--freq: '300k' is out of range: 1 Hz to 250 kHz for 3844/45";
    QTest::newRow("frequency 1e400, beyond any double")
        << QStringList { "--freq", "1e400", "--duty", "5" } << "the range is 1 Hz to 500 kHz";
    QTest::newRow("duty 0") << QStringList { "--freq", "1k", "--duty", "0" }
                            << "--duty: '0' is out of range: above 0 and below 100 %";
    QTest::newRow("duty negative")
        << QStringList { "--freq", "1k", "--duty=-5" } << "--duty: '-5' is out of range";
    QTest::newRow("duty 100 on 3842")
        << QStringList { "--freq", "1k", "--duty", "100" } << "--duty: '100' is out of range";
    QTest::newRow("duty 50 on 3844") << QStringList { "--chip", "3844", "--freq", "1k", "--duty",
        "50" } << "below 50 % for 3844/45";
    QTest::newRow("duty so close to 100 % that RT exceeds 100 MOhm")
        << QStringList { "--freq", "100k", "--duty", "99.99999999" }
        << "--duty: 99.99999999 % leaves too little time to discharge CT";
    QTest::newRow("duty one step below 100 %, RT infinite") << QStringList { "--freq", "100k",
        "--duty", "99.99999999999999" } << "RT would be above 100 M\u03A9";
    QTest::newRow("rt 0") << QStringList { "--rt", "0", "--ct", "1n" }
                          << "--rt: '0' is out of range: 1 \u03A9 to 100 M\u03A9";
    QTest::newRow("rt 0.5") << QStringList { "--rt", "0R5", "--ct", "1n" }
                            << "--rt: '0R5' is out of range";
    QTest::newRow("rt above 100M")
        << QStringList { "--rt", "100.1M", "--ct", "1n" } << "--rt: '100.1M' is out of range";
    QTest::newRow("rt and ct 1e300")
        << QStringList { "--rt", "1e300", "--ct", "1e300" } << "--rt: '1e300' is out of range";
    QTest::newRow("ct 1e303") << QStringList { "--rt", "10k", "--ct", "1e303" }
                              << "--ct: '1e303' is out of range: 1 pF to 1 F";
    QTest::newRow("rt 1M, ct 1e303")
        << QStringList { "--rt", "1M", "--ct", "1e303" } << "--ct: '1e303' is out of range";
    QTest::newRow("ct 1e-320") << QStringList { "--rt", "1k", "--ct", "1e-320" }
                               << "--ct: '1e-320' is out of range";
    QTest::newRow("ct below 1 pF")
        << QStringList { "--rt", "1k", "--ct", "0.99p" } << "--ct: '0.99p' is out of range";
    QTest::newRow("ct above 1 F") << QStringList { "--rt", "1k", "--ct", "1.01" }
                                  << "--ct: '1.01' is out of range";
    QTest::newRow("ct negative") << QStringList { "--rt", "1k", "--ct=-1n" }
                                 << "--ct: '-1n' is out of range";

    // Usage mistakes.
    QTest::newRow("nothing") << QStringList {} << "give --freq and --duty, or --rt and --ct";
    QTest::newRow("both modes") << QStringList { "--freq", "1k", "--duty", "5", "--rt", "1k" }
                                << "not both";
    QTest::newRow("duty missing") << QStringList { "--freq", "100k" } << "--duty: missing";
    QTest::newRow("ct missing") << QStringList { "--rt", "10k" } << "--ct: missing";
    QTest::newRow("value missing") << QStringList { "--freq" } << "--freq: missing value";
    QTest::newRow("unknown option")
        << QStringList { "--bogus" } << "tamberlo-calc: --bogus: unknown option\n";
    QTest::newRow("unknown option with a value")
        << QStringList { "--frequency", "1k" } << "tamberlo-calc: --frequency: unknown option\n";
    QTest::newRow("value to a switch")
        << QStringList { "--rt", "1k", "--ct", "1n", "--json=yes" } << "--json: takes no value";
    QTest::newRow("stray argument")
        << QStringList { "--rt", "1k", "--ct", "1n", "extra" } << "unexpected argument 'extra'";
    QTest::newRow("option twice") << QStringList { "--freq", "1k", "--freq", "2k", "--duty", "5" }
                                  << "--freq: given more than once";
    QTest::newRow("unknown chip") << QStringList { "--chip", "3846", "--rt", "1k", "--ct", "1n" }
                                  << "--chip: unknown chip '3846' (use 3842/43, 3844/45, or";
    QTest::newRow("grade 4 is no part") << QStringList { "--chip", "UC4842", "--rt", "1k", "--ct",
        "1n" } << "--chip: unknown chip 'UC4842'";
    QTest::newRow("unknown series") << QStringList { "--freq", "1k", "--duty", "5", "--series",
        "E7" } << "--series: unknown series 'E7'";
    QTest::newRow("series with parts") << QStringList { "--rt", "1k", "--ct", "1n", "--series",
        "E6" } << "--series: only with --freq and --duty";
    QTest::newRow("decimal comma")
        << QStringList { "--freq", "1,5k", "--duty", "5" } << "--freq: '1,5k' is not a frequency";
    QTest::newRow("not a number") << QStringList { "--freq", "1k", "--duty", "half" }
                                  << "--duty: 'half' is not a duty cycle in %";
    QTest::newRow("prefix on a duty cycle") << QStringList { "--freq", "1k", "--duty", "5k" }
                                            << "--duty: '5k' is not a duty cycle in %";
    QTest::newRow("wrong unit") << QStringList { "--rt", "10kF", "--ct", "1n" }
                                << "--rt: '10kF' is not a resistance";
    QTest::newRow("nan") << QStringList { "--rt", "10k", "--ct", "nan" }
                         << "--ct: 'nan' is not a capacitance";
    QTest::newRow("inf") << QStringList { "--freq", "inf", "--duty", "5" }
                         << "--freq: 'inf' is not a frequency";
}

void tst_CalcCli::usageOrRange()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    verifyUsageRefusal(arguments, message);
}

// Exit 1 only where RT is at or below 3.8 V / k.
void tst_CalcCli::cannotOscillate_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("rt");
    QTest::newRow("3842 design at 1 %, RT on the stall")
        << QStringList { "--freq", "100k", "--duty", "1" } << "457.8 \u03A9";
    QTest::newRow("3842 design at 1e-60 %")
        << QStringList { "--freq", "100k", "--duty", "1e-60" } << "457.8 \u03A9";
    QTest::newRow("3844 design at 0.5 %")
        << QStringList { "--chip", "3844", "--freq", "100k", "--duty", "0.5" } << "380.0 \u03A9";
    QTest::newRow("3842 parts at 457.8 ohm")
        << QStringList { "--rt", "457.8", "--ct", "1n" } << "457.8 \u03A9";
    QTest::newRow("3844 parts at exactly 380 ohm")
        << QStringList { "--chip", "3844", "--rt", "380", "--ct", "1n" } << "380.0 \u03A9";
    QTest::newRow("3842 parts at 1 ohm, the least RT")
        << QStringList { "--rt", "1", "--ct", "1" } << "1.000 \u03A9";
}

void tst_CalcCli::cannotOscillate()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, rt);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(
        QString::fromUtf8(run.err).startsWith(QStringLiteral("tamberlo-calc: no oscillation: RT ")
            + rt + QStringLiteral(" is at or below ")),
        run.err.constData());
}

void tst_CalcCli::forwardAndInverseSayStallAlike()
{
    const Run forward = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("1") });
    // 3.8 V / 8.3 mA
    const Run inverse = calc({ QStringLiteral("--rt"), QStringLiteral("457.8313253012048"),
        QStringLiteral("--ct"), QStringLiteral("1n") });
    QCOMPARE(forward.exitCode, 1);
    QCOMPARE(inverse.exitCode, 1);
    QCOMPARE(forward.err, inverse.err);
}

// Whatever the user typed comes back on one line, without control characters, and short.
void tst_CalcCli::echoedTextIsOneSafeLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("newline") << "1\n2"
                             << "'1\\n2'";
    QTest::newRow("terminal escape") << "\x1B[31m5"
                                     << "'\\x1B[31m5'";
    QTest::newRow("carriage return inside") << "1\r2"
                                            << "'1\\r2'";
    QTest::newRow("C1 next line") << QString::fromUtf8("1\u00852") << "'1\\u00852'";
    // Linux takes one argument of up to 128 KiB.
    QTest::newRow("100 KiB") << QString(100 * 1024, QLatin1Char('9')) + QLatin1Char('x')
                             << QString(60, QLatin1Char('9')) + QString::fromUtf8("\u2026'");
}

void tst_CalcCli::echoedTextIsOneSafeLine()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const Run run
        = calc({ QStringLiteral("--freq"), value, QStringLiteral("--duty"), QStringLiteral("5") });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY(run.err.size() < 400);
    for (char c : run.err.chopped(1))
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, run.err.constData());
    QVERIFY2(QString::fromUtf8(run.err).contains(shown), run.err.constData());
}

void tst_CalcCli::unwritableOutput()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
                             QStringLiteral("--duty"), QStringLiteral("50") },
        {}, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("tamberlo-calc: cannot write the output"), run.err.constData());
}

void tst_CalcCli::help_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help-all") << "--help-all";
}

void tst_CalcCli::help()
{
    QFETCH(QString, option);
    const Run run = calc({ option });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString text = QString::fromUtf8(run.out);
    for (const char *expected : { "Usage: tamberlo-calc", "--chip <CHIP>", "--freq <HZ>",
             "--duty <PERCENT>", "--rt <OHMS>", "--ct <FARADS>", "--series <SERIES>",
             "Exit status: 0 done; 1", "3 the output", "tamberlo-calc --freq 100k --duty 50",
             "tamberlo-calc --chip 3845 --rt", "1 Hz to 500 kHz", "twice", "4k7" })
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QVERIFY(!text.contains(QLatin1String("--help-all")));
}

void tst_CalcCli::version()
{
    const Run run = calc({ QStringLiteral("--version") });
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.value(0), QByteArray("tamberlo-calc " TAMBERLO_VERSION));
    QVERIFY(lines.value(1).startsWith("Copyright (C) "));
    QVERIFY(run.out.contains("GPL-3.0-or-later"));
}

// The process takes its locale from the environment; numbers still use '.'.
void tst_CalcCli::germanLocaleKeepsThePoint()
{
    const char *previous = std::setlocale(LC_ALL, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    const bool available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_ALL, saved.constData());
    if (!available)
        QSKIP("the locale de_DE.UTF-8 is not generated on this machine (scripts/test.sh makes it)");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const QStringList arguments { QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50") };
    const Run table = calc(arguments, environment);
    QCOMPARE(table.exitCode, 0);
    QCOMPARE(rowValue(table.out, QStringLiteral("RT")), QString::fromUtf8("722.9 \u03A9"));
    QCOMPARE(rowValue(table.out, QStringLiteral("duty cycle")), QStringLiteral("50.00 %"));
    const Run json = calc(arguments + QStringList { QStringLiteral("--json") }, environment);
    QVERIFY(json.out.contains("\"rt_ohm\":722.8915662650602"));
    const Run refused = calc({ QStringLiteral("--freq"), QStringLiteral("1,5k"),
                                 QStringLiteral("--duty"), QStringLiteral("5") },
        environment);
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.err.contains("1 Hz to 500 kHz"));
}

// --top N: the N best pairs in rank order, the first the standard one, none above Dmax.
void tst_CalcCli::topListsPairsBestFirst_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("maxDuty");
    QTest::addColumn<int>("top");
    QTest::newRow("3842 52 kHz 90 %, E24, top 5") << QStringList { "--freq", "52k", "--duty", "90",
        "--series", "E24", "--top", "5" } << 90.0 << 5;
    QTest::newRow("3842 300 kHz 60 %, E12, top 50")
        << QStringList { "--freq", "300k", "--duty", "60", "--series", "E12", "--top", "50" }
        << 60.0 << 50;
    QTest::newRow("3842 100 kHz 50 %, E96, no --top: one")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E96" } << 50.0 << 1;
    QTest::newRow("3845 200 kHz 45 %, E192, top 8") << QStringList { "--chip", "UC3845", "--freq",
        "200k", "--duty", "45", "--series", "E192", "--top", "8" }
                                                    << 45.0 << 8;
}

void tst_CalcCli::topListsPairsBestFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, maxDuty);
    QFETCH(int, top);
    const QJsonObject json = calcJson(arguments);
    const QJsonArray alternatives = json.value(QStringLiteral("alternatives")).toArray();
    QCOMPARE(alternatives.size(), top);
    QCOMPARE(alternatives.first().toObject(), json.value(QStringLiteral("standard")).toObject());
    double previous = 0.0;
    for (const QJsonValue &value : alternatives) {
        const QJsonObject pair = value.toObject();
        const double frequencyError
            = pair.value(QStringLiteral("frequency_error_percent")).toDouble();
        const double dutyError = pair.value(QStringLiteral("duty_error_percent")).toDouble();
        const double score = std::max(std::abs(frequencyError), -dutyError);
        QVERIFY2(score >= previous - 1e-10, qPrintable(QString::number(score)));
        previous = score;
        QVERIFY(pair.value(QStringLiteral("duty_percent")).toDouble() <= maxDuty);
        QVERIFY(dutyError <= 0.0);
    }
}

void tst_CalcCli::jsonKeysOfPairsAndWorstCase()
{
    const QJsonObject json = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--series"),
        QStringLiteral("E96"), QStringLiteral("--top"), QStringLiteral("3"),
        QStringLiteral("--rt-tolerance"), QStringLiteral("1%"), QStringLiteral("--ct-tolerance"),
        QStringLiteral("5"), QStringLiteral("--discharge-current"), QStringLiteral("7.8m:8.8m") });
    QVERIFY(!json.isEmpty());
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
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray().size(), 0);
}

void tst_CalcCli::tableListsRankedPairs()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("52k"),
        QStringLiteral("--duty"), QStringLiteral("90"), QStringLiteral("--series"),
        QStringLiteral("E12"), QStringLiteral("--top"), QStringLiteral("3"),
        QStringLiteral("--rt-tolerance"), QStringLiteral("1") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString header = rowValue(run.out, QStringLiteral("E12 pairs"));
    QCOMPARE(header.simplified(), QStringLiteral("RT CT frequency error duty error stall margin"));
    for (const char *rank : { "1", "2", "3" }) {
        const QStringList cells = rowValue(run.out, QStringLiteral("  ") + QLatin1String(rank))
                                      .split(QStringLiteral("  "), Qt::SkipEmptyParts);
        QCOMPARE(cells.size(), 7);
        QVERIFY(cells.at(0).trimmed().endsWith(QStringLiteral("\u03A9")));
        QVERIFY(cells.at(1).trimmed().endsWith(QLatin1String("F")));
    }
    QVERIFY(rowValue(run.out, QStringLiteral("  4")).isEmpty());
    QVERIFY(rowValue(run.out, QStringLiteral("worst case")).startsWith(QStringLiteral("RT ")));
    QVERIFY(rowValue(run.out, QStringLiteral("  frequency")).contains(QLatin1String(" to ")));
}

// The worst case for the parts that would be built, against a dense sweep of the box.
void tst_CalcCli::worstCaseOfBuiltParts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uc3844");
    QTest::addColumn<double>("rtTolerance");
    QTest::addColumn<double>("ctTolerance");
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

void tst_CalcCli::worstCaseOfBuiltParts()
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
    const QJsonObject built = json.contains(QStringLiteral("standard"))
        ? json.value(QStringLiteral("standard")).toObject()
        : json;
    QCOMPARE(rt, built.value(QStringLiteral("rt_ohm")).toDouble());
    QCOMPARE(ct, built.value(QStringLiteral("ct_farad")).toDouble());

    double fMin = INFINITY, fMax = 0.0, dMin = INFINITY, dMax = 0.0;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double r = rt * (1.0 - rtTolerance + 2.0 * rtTolerance * i / n);
        for (double c : { ct * (1.0 - ctTolerance), ct, ct * (1.0 + ctTolerance) }) {
            for (double k : { lowA, 0.5 * (lowA + highA), highA }) {
                const Point p = pointOf(r, c, uc3844, k);
                fMin = std::min(fMin, p.frequencyHz);
                fMax = std::max(fMax, p.frequencyHz);
                dMin = std::min(dMin, p.dutyPercent);
                dMax = std::max(dMax, p.dutyPercent);
            }
        }
    }
    QVERIFY(close(worst.value(QStringLiteral("frequency_hz_min")).toDouble(), fMin, 1e-12));
    QVERIFY(close(worst.value(QStringLiteral("frequency_hz_max")).toDouble(), fMax, 1e-8));
    QVERIFY(worst.value(QStringLiteral("frequency_hz_max")).toDouble() >= fMax * (1.0 - 1e-14));
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_min")).toDouble(), dMin, 1e-12));
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_max")).toDouble(), dMax, 1e-12));
}

// One current in place of the nominal one: k·RT = 6.0 V at 100 kHz and 50 % for any k.
void tst_CalcCli::singleCurrentReplacesNominal()
{
    const QJsonObject forward
        = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--discharge-current"), QStringLiteral("10m") });
    QVERIFY(close(forward.value(QStringLiteral("rt_ohm")).toDouble(), 600.0, 1e-13));
    // 600 ohm against 3.8 V / 10 mA = 380 ohm.
    QVERIFY(close(forward.value(QStringLiteral("stall_margin_percent")).toDouble(),
        100.0 * 600 / 380 - 100, 1e-12));
    QVERIFY(!forward.contains(QStringLiteral("worst_case")));

    const QJsonObject inverse = calcJson({ QStringLiteral("--rt"), QStringLiteral("10k"),
        QStringLiteral("--ct"), QStringLiteral("3.3n"), QStringLiteral("--discharge-current"),
        QStringLiteral("8.8m") });
    const Point p = pointOf(10e3, 3.3e-9, false, 8.8e-3);
    QVERIFY(close(inverse.value(QStringLiteral("frequency_hz")).toDouble(), p.frequencyHz, 1e-13));
    QVERIFY(close(inverse.value(QStringLiteral("duty_percent")).toDouble(), p.dutyPercent, 1e-13));
}

void tst_CalcCli::boxCrossingTheStallExitsOne_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("corner");
    // RT 482.2 ohm; at 7.8 mA it stalls at or below 487.2 ohm.
    QTest::newRow("3842 100 kHz 20 %, 7.8 to 8.8 mA")
        << QStringList { "--freq", "100k", "--duty", "20", "--discharge-current", "7.8m:8.8m" }
        << "RT 482.2 \u03A9 with 7.8 mA discharge current is at or below 487.2 \u03A9";
    // 470 ohm less 5 % is 446.5 ohm, below 457.8 ohm.
    QTest::newRow("3842 parts 470 ohm, RT 5 %")
        << QStringList { "--rt", "470", "--ct", "10n", "--rt-tolerance", "5" }
        << "RT 470.0 \u03A9 less 5 %, 446.5 \u03A9, with 8.3 mA discharge current is at or below "
           "457.8 \u03A9";
    // The E24 pair 680 ohm less 50 % is 340 ohm; at 10 mA it stalls at 380 ohm.
    QTest::newRow("E24 pair of 100 kHz 50 %, RT 50 %, 10 to 20 mA") << QStringList { "--freq",
        "100k", "--duty", "50", "--series", "E24", "--rt-tolerance", "50", "--discharge-current",
        "10m:20m" } << "RT 680.0 \u03A9 less 50 %, 340.0 \u03A9, with 10 mA discharge current";
}

void tst_CalcCli::boxCrossingTheStallExitsOne()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, corner);
    for (const bool json : { false, true }) {
        const Run run
            = calc(json ? arguments + QStringList { QStringLiteral("--json") } : arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
        QVERIFY2(QString::fromUtf8(run.err).contains(corner), run.err.constData());
    }
}

// Just above the stall resistance of 3842/43 the duty cycle is already 16 % with E24.
void tst_CalcCli::noFeasiblePairExitsOne()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("15"), QStringLiteral("--series"),
        QStringLiteral("E24"), QStringLiteral("--top"), QStringLiteral("5") });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(run.err.contains("no pair of E24 parts"), run.err.constData());
}

void tst_CalcCli::toleranceOptionsOutOfRange_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList design { "--freq", "100k", "--duty", "45" };
    const QStringList series = design + QStringList { "--series", "E24" };
    QTest::newRow("--top 0") << series + QStringList { "--top", "0" }
                             << "--top: '0' is out of range: 1 to 50";
    QTest::newRow("--top 51") << series + QStringList { "--top", "51" }
                              << "--top: '51' is out of range: 1 to 50";
    QTest::newRow("--top 2.5") << series + QStringList { "--top", "2.5" }
                               << "--top: '2.5' is not a whole number; the range is 1 to 50";
    QTest::newRow("--top without --series")
        << design + QStringList { "--top", "3" } << "--top: only with --series";
    QTest::newRow("--rt-tolerance 50.1") << design + QStringList { "--rt-tolerance", "50.1" }
                                         << "--rt-tolerance: '50.1' is out of range: 0 to 50 %";
    QTest::newRow("--ct-tolerance -1%") << design + QStringList { "--ct-tolerance", "-1%" }
                                        << "--ct-tolerance: '-1%' is out of range: 0 to 50 %";
    QTest::newRow("--ct-tolerance in ohms") << design + QStringList { "--ct-tolerance", "5k" }
                                            << "--ct-tolerance: '5k' is not a tolerance in %";
    QTest::newRow("--discharge-current 0.9m")
        << design + QStringList { "--discharge-current", "0.9m" }
        << "--discharge-current: '0.9m' is out of range: 1 mA to 100 mA";
    QTest::newRow("--discharge-current 7.8m:101m")
        << design + QStringList { "--discharge-current", "7.8m:101m" }
        << "--discharge-current: '7.8m:101m' is out of range: 1 mA to 100 mA";
    QTest::newRow("--discharge-current highest first")
        << design + QStringList { "--discharge-current", "8.8m:7.8m" }
        << "--discharge-current: '8.8m:7.8m' gives the highest current first";
    QTest::newRow("--discharge-current three values")
        << design + QStringList { "--discharge-current", "7m:8m:9m" }
        << "--discharge-current: '7m:8m:9m' is not a current or a range IMIN:IMAX";
    QTest::newRow("--rt-tolerance twice")
        << design + QStringList { "--rt-tolerance", "1", "--rt-tolerance", "2" }
        << "--rt-tolerance: given more than once";
}

void tst_CalcCli::toleranceOptionsOutOfRange()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    verifyUsageRefusal(arguments, message);
}

// At 10 % the 3842/43's RT lies 0.31 % above the stall resistance: too close without a
// tolerance, close enough for 0.1 % parts.
void tst_CalcCli::stallMarginWarning_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("warnings");
    QTest::newRow("no tolerance, 0.31 %") << QStringList { "--freq", "100k", "--duty", "10" } << 1;
    QTest::newRow("RT 0.1 %, 0.31 %")
        << QStringList { "--freq", "100k", "--duty", "10", "--rt-tolerance", "0.1" } << 0;
    QTest::newRow("no tolerance, E192 pair 459 ohm too")
        << QStringList { "--freq", "100k", "--duty", "10", "--series", "E192" } << 2;
    QTest::newRow("no tolerance, 5.3 % at 20 %")
        << QStringList { "--freq", "100k", "--duty", "20" } << 0;
    QTest::newRow("given parts 460 ohm") << QStringList { "--rt", "460", "--ct", "1n" } << 1;
}

void tst_CalcCli::stallMarginWarning()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, warnings);
    const Run run = calc(arguments + QStringList { QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(int(run.err.count("tamberlo-calc: warning: ")), warnings);
    QCOMPARE(int(run.err.count("above the stall resistance")), warnings);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray().size(), warnings);
}

void tst_CalcCli::helpNamesToleranceOptions()
{
    const Run run = calc({ QStringLiteral("--help") });
    QCOMPARE(run.exitCode, 0);
    for (const char *option : { "--top N", "--rt-tolerance PERCENT", "--ct-tolerance PERCENT",
             "--discharge-current AMPS" })
        QVERIFY2(run.out.contains(option), option);
    QVERIFY(run.out.contains("--top   1 to 50"));
}

// tests/fixtures/calc_outputs.json: argument vectors (designs, every option, every refusal)
// with the exit status, stdout and stderr they gave when recorded. Any change of a byte
// fails here; a change that is meant is re-recorded with record_calc_outputs.py and its
// diff read. "{dir}" stands for a folder of the run's own.
void tst_CalcCli::recordedOutputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QFile file(QStringLiteral(TAMBERLO_CALC_FIXTURE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
    QVERIFY(cases.size() >= 200);
    int row = 0;
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        QStringList arguments;
        for (const QJsonValue &argument : c.value(QStringLiteral("args")).toArray())
            arguments << argument.toString();
        const QString name
            = QString::number(++row) + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')).left(70);
        QTest::newRow(qPrintable(name)) << arguments << c.value(QStringLiteral("exit")).toInt()
                                        << c.value(QStringLiteral("stdout")).toString().toUtf8()
                                        << c.value(QStringLiteral("stderr")).toString().toUtf8();
    }
}

void tst_CalcCli::recordedOutputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList real;
    for (const QString &argument : arguments)
        real << QString(argument).replace(QLatin1String("{dir}"), folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    Run run = calc(real, environment);
    run.out.replace(folder.path().toUtf8(), "{dir}");
    run.err.replace(folder.path().toUtf8(), "{dir}");
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

QTEST_GUILESS_MAIN(tst_CalcCli)
// Inputs on which the request fuzz target once failed, or that the engine target found to
// leave the model without a finite answer: each is refused on one line, and says why.
void tst_CalcCli::foundByFuzzing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");
    // exp(-td / tau) rounds to 1 where td / tau = 0.5465 * (Dmax - D) / D is below 2^-53.
    QTest::newRow("3844 at 1 Hz, duty one step below 50 %")
        << QStringList { "--chip", "3844", "--freq", "1", "--duty", "49.999999999999993" } << 2
        << "--duty: 49.99999999999999 % leaves too little time to discharge CT";
    QTest::newRow("3842 at 500 kHz, duty one step below 100 %")
        << QStringList { "--freq", "500k", "--duty", "99.99999999999999" } << 2
        << "--duty: 99.99999999999999 % leaves too little time to discharge CT";
    // Bytes that are no UTF-8 arrive as U+FFFD; SOH bytes are shown escaped.
    QTest::newRow("frequency of replacement characters and SOH bytes") << QStringList { "--chip",
        "uc3845b", "--freq",
        QStringLiteral("10") + QString(37, QChar(0xFFFD)) + QString(6, QChar(1))
            + QString(15, QChar(0xFFFD)) } << 2 << QStringLiteral("\\x01");
}

void tst_CalcCli::foundByFuzzing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    for (char c : run.err.chopped(1))
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, run.err.constData());
    QVERIFY2(QString::fromUtf8(run.err).contains(shown), run.err.constData());
}

#include "tst_calc_cli.moc"
