// SPDX-License-Identifier: GPL-3.0-or-later
// The tamberlo-calc program as scripts run it: arguments in, JSON or a table out, one line
// on stderr and an exit code for every mistake.
#include "timing.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <cmath>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run calc(const QStringList &arguments)
{
    QProcess process;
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

} // namespace

class tst_CalcCli : public QObject {
    Q_OBJECT

private slots:
    void forwardMatchesWorkedExamples_data();
    void forwardMatchesWorkedExamples();
    void jsonKeepsFullPrecision();
    void spellingsOfOneDesign_data();
    void spellingsOfOneDesign();
    void datasheetInitialAccuracy();
    void table();
    void badInputs_data();
    void badInputs();
    void helpAndVersion();
};

void tst_CalcCli::forwardMatchesWorkedExamples_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<double>("rtKiloOhm");
    QTest::addColumn<double>("ctNanoFarad");
    QTest::newRow("3842 100k 50%") << "3842"
                                   << "100k"
                                   << "50" << 0.7228915663 << 12.65528554;
    QTest::newRow("3843 100k 99%") << "3843"
                                   << "100k"
                                   << "99" << 35.27976173 << 0.5134340342;
    QTest::newRow("3842/43 50k 90%") << "3842/43"
                                     << "50k"
                                     << "90" << 3.536805555 << 9.311859689;
    QTest::newRow("3842 500k 45%") << "3842"
                                   << "500kHz"
                                   << "45%" << 0.6606780958 << 2.492457165;
    QTest::newRow("3842 20k 70%") << "3842"
                                  << "20000"
                                  << "70" << 1.188193648 << 53.89592382;
    QTest::newRow("3842 1k 50%") << "3842"
                                 << "1k"
                                 << "50" << 0.7228915663 << 1265.528554;
    QTest::newRow("3844 100k 45%") << "3844"
                                   << "100k"
                                   << "45" << 2.935548611 << 2.804777015;
    QTest::newRow("3845 100k 49%") << "3845"
                                   << "100k"
                                   << "49" << 14.64483865 << 0.6121905076;
    QTest::newRow("3844/45 250k 40%") << "3844/45"
                                      << "250k"
                                      << "40" << 1.472816342 << 1.987680105;
    QTest::newRow("3844 50k 25%") << "3844"
                                  << "50k"
                                  << "25" << 0.6 << 15.24733198;
}

void tst_CalcCli::forwardMatchesWorkedExamples()
{
    QFETCH(QString, chip);
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(double, rtKiloOhm);
    QFETCH(double, ctNanoFarad);
    const QJsonObject json = calcJson({ QStringLiteral("--chip"), chip, QStringLiteral("--freq"),
        freq, QStringLiteral("--duty"), duty });
    QVERIFY(!json.isEmpty());
    QCOMPARE(json.value(QStringLiteral("chip")).toString(),
        chip.startsWith(QLatin1String("3842")) || chip == QLatin1String("3843")
            ? QStringLiteral("3842/43")
            : QStringLiteral("3844/45"));
    QVERIFY(close(json.value(QStringLiteral("rt_ohm")).toDouble(), rtKiloOhm * 1e3, 1e-9));
    QVERIFY(close(json.value(QStringLiteral("ct_farad")).toDouble(), ctNanoFarad * 1e-9, 1e-9));
    QVERIFY(!json.contains(QStringLiteral("standard")));
}

// Scripts read the numbers back as the very doubles the model computed.
void tst_CalcCli::jsonKeepsFullPrecision()
{
    const QJsonObject json
        = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--series"), QStringLiteral("E96") });
    const tamberlo::TimingParts parts
        = tamberlo::computeTiming(100e3, 50.0, tamberlo::Family::UC3842);
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), parts.rtOhm);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), parts.ctFarad);
    QCOMPARE(json.value(QStringLiteral("frequency_hz")).toDouble(), 100000.0);
    QCOMPARE(json.value(QStringLiteral("duty_percent")).toDouble(), 50.0);

    const QJsonObject standard = json.value(QStringLiteral("standard")).toObject();
    QCOMPARE(standard.value(QStringLiteral("series")).toString(), QStringLiteral("E96"));
    const double rt = standard.value(QStringLiteral("rt_ohm")).toDouble();
    const double ct = standard.value(QStringLiteral("ct_farad")).toDouble();
    const tamberlo::OperatingPoint op = tamberlo::operatingPoint(rt, ct, tamberlo::Family::UC3842);
    QCOMPARE(standard.value(QStringLiteral("frequency_hz")).toDouble(), op.frequencyHz);
    QCOMPARE(standard.value(QStringLiteral("duty_percent")).toDouble(), op.dutyPercent);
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
}

void tst_CalcCli::spellingsOfOneDesign()
{
    QFETCH(QStringList, arguments);
    const QJsonObject json = calcJson(arguments);
    QVERIFY(!json.isEmpty());
    QVERIFY(close(json.value(QStringLiteral("rt_ohm")).toDouble(), 10e3, 1e-15));
    QVERIFY(close(json.value(QStringLiteral("ct_farad")).toDouble(), 3.3e-9, 1e-15));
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
                          "E24 choice      RT 680.0 \u03A9, CT 13.00 nF\n"
                          "  frequency     96.58 kHz, -3.42 %\n"
                          "  duty cycle    46.66 %, -6.67 %\n"));
}

void tst_CalcCli::badInputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("nothing") << QStringList {} << 2 << "give --freq and --duty, or --rt and --ct";
    QTest::newRow("both modes") << QStringList { "--freq", "1k", "--duty", "5", "--rt", "1k" } << 2
                                << "not both";
    QTest::newRow("duty missing") << QStringList { "--freq", "100k" } << 2 << "--duty: missing";
    QTest::newRow("ct missing") << QStringList { "--rt", "10k" } << 2 << "--ct: missing";
    QTest::newRow("value missing")
        << QStringList { "--freq" } << 2 << "Missing value after '--freq'";
    QTest::newRow("unknown option")
        << QStringList { "--frequency", "1k" } << 2 << "Unknown option 'frequency'";
    QTest::newRow("stray argument") << QStringList { "--rt", "1k", "--ct", "1n", "extra" } << 2
                                    << "unexpected argument 'extra'";
    QTest::newRow("option twice") << QStringList { "--freq", "1k", "--freq", "2k", "--duty", "5" }
                                  << 2 << "--freq: given more than once";
    QTest::newRow("unknown chip") << QStringList { "--chip", "3846", "--rt", "1k", "--ct", "1n" }
                                  << 2 << "--chip: unknown chip '3846'";
    QTest::newRow("unknown series") << QStringList { "--freq", "1k", "--duty", "5", "--series",
        "E7" } << 2 << "--series: unknown series 'E7'";
    QTest::newRow("series with parts") << QStringList { "--rt", "1k", "--ct", "1n", "--series",
        "E6" } << 2 << "--series: only with --freq and --duty";
    QTest::newRow("decimal comma") << QStringList { "--freq", "1,5k", "--duty", "5" } << 2
                                   << "--freq: '1,5k' is not a number in Hz";
    QTest::newRow("not a number") << QStringList { "--freq", "1k", "--duty", "half" } << 2
                                  << "--duty: 'half' is not a number in %";
    QTest::newRow("wrong unit") << QStringList { "--rt", "10kF", "--ct", "1n" } << 2
                                << "--rt: '10kF' is not a number";
    QTest::newRow("frequency 0") << QStringList { "--freq", "0", "--duty", "5" } << 2
                                 << "--freq: must be above 0 Hz";
    QTest::newRow("frequency over 3842 limit") << QStringList { "--freq", "500.001k", "--duty",
        "5" } << 2 << "--freq: '500.001k' is above 500.0 kHz, the most for 3842/43";
    QTest::newRow("frequency over 3844 limit") << QStringList { "--chip", "3844", "--freq", "300k",
        "--duty", "5" } << 2 << "--freq: '300k' is above 250.0 kHz, the most for 3844/45";
    QTest::newRow("duty 0") << QStringList { "--freq", "1k", "--duty", "0" } << 2
                            << "--duty: must be above 0 %";
    QTest::newRow("duty negative")
        << QStringList { "--freq", "1k", "--duty=-5" } << 2 << "--duty: must be above 0 %";
    QTest::newRow("duty 100 on 3842")
        << QStringList { "--freq", "1k", "--duty", "100" } << 2
        << "--duty: '100' leaves no time to discharge CT; stay below 100.0 % for 3842/43";
    QTest::newRow("duty 50 on 3844") << QStringList { "--chip", "3844", "--freq", "1k", "--duty",
        "50" } << 2 << "stay below 50.00 % for 3844/45";
    QTest::newRow("rt 0") << QStringList { "--rt", "0", "--ct", "1n" } << 2
                          << "--rt: must be above 0";
    QTest::newRow("ct negative") << QStringList { "--rt", "1k", "--ct=-1n" } << 2
                                 << "--ct: must be above 0";
    QTest::newRow("rt at the 3842 stall")
        << QStringList { "--rt", "457.8", "--ct", "1n" } << 1 << "no oscillation";
    QTest::newRow("rt exactly 380 on 3844")
        << QStringList { "--chip", "3844", "--rt", "380", "--ct", "1n" } << 1 << "no oscillation";
}

void tst_CalcCli::badInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
    QVERIFY2(err.startsWith(QLatin1String("tamberlo-calc: ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
}

void tst_CalcCli::helpAndVersion()
{
    const Run help = calc({ QStringLiteral("--help") });
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--freq <F>"));
    const Run version = calc({ QStringLiteral("--version") });
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("tamberlo-calc " TAMBERLO_VERSION "\n"));
}

QTEST_GUILESS_MAIN(tst_CalcCli)
#include "tst_calc_cli.moc"
