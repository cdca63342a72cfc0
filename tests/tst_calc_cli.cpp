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
    QCOMPARE(run.out,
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
                          "E24 RT          680.0 \u03A9 or 750.0 \u03A9\n"
                          "E24 CT          12.00 nF or 13.00 nF\n"
                          "E24 choice      RT 750.0 \u03A9, CT 13.00 nF\n"
                          "  frequency     97.38 kHz, -2.62 %\n"
                          "  duty cycle    51.89 %, +3.78 %\n"));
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
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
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

QTEST_GUILESS_MAIN(tst_CalcCli)
#include "tst_calc_cli.moc"
