// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's verdicts as tamberlo-calc words them, in this process: parts that cannot
// oscillate and corners of the tolerances that stall, exit status 1 with one line; warnings
// of a stall margin too small or a frequency above the family's, exit status 0 with the
// answer, on stderr and in the JSON.
#include "calc_run.h"

#include <QJsonArray>
#include <QtTest>

#include <clocale>

using namespace calctest;

class tst_CliVerdicts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void nearStallWarns();
    void beyondFamilyLimitsWarns();
    void cannotOscillate_data();
    void cannotOscillate();
    void forwardAndInverseSayStallAlike();
    void boxCrossingTheStallExitsOne_data();
    void boxCrossingTheStallExitsOne();
    void noFeasiblePairExitsOne();
    void stallMarginWarning_data();
    void stallMarginWarning();
};

void tst_CliVerdicts::init()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

// At 2 % the 3842/43's RT lies 4.5e-10 ohm above the stall resistance: the four digits
// printed, 457.8 ohm, would not oscillate, and the tool says so.
void tst_CliVerdicts::nearStallWarns()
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

void tst_CliVerdicts::beyondFamilyLimitsWarns()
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

// Exit 1 only where RT is at or below 3.8 V / k.
void tst_CliVerdicts::cannotOscillate_data()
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

void tst_CliVerdicts::cannotOscillate()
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

void tst_CliVerdicts::forwardAndInverseSayStallAlike()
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

void tst_CliVerdicts::boxCrossingTheStallExitsOne_data()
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

void tst_CliVerdicts::boxCrossingTheStallExitsOne()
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
void tst_CliVerdicts::noFeasiblePairExitsOne()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("15"), QStringLiteral("--series"),
        QStringLiteral("E24"), QStringLiteral("--top"), QStringLiteral("5") });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(run.err.contains("no pair of E24 parts"), run.err.constData());
}

// At 10 % the 3842/43's RT lies 0.31 % above the stall resistance: too close without a
// tolerance, close enough for 0.1 % parts.
void tst_CliVerdicts::stallMarginWarning_data()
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

void tst_CliVerdicts::stallMarginWarning()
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

QTEST_GUILESS_MAIN(tst_CliVerdicts)
#include "tst_cli_verdicts.moc"
