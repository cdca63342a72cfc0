// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's verdicts as tamberlo-calc words them, in this process: parts that cannot
// oscillate and corners of the tolerances that stall, exit status 1 with one line; warnings
// of a stall margin too small, a frequency above the family's, parts outside the recommended
// ranges, a worst-case duty cycle above Dmax, a range of currents without the family's, and
// the hints, exit status 0 with the answer, on stderr and in the JSON.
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
    void boxCrossingTheStallWarns_data();
    void boxCrossingTheStallWarns();
    void noPairStallsAtACorner();
    void noFeasiblePairExitsOne();
    void stallMarginWarning_data();
    void stallMarginWarning();
    void warningsInWords_data();
    void warningsInWords();
    void noWarningInsideEveryRange();
};

namespace {

// The warnings of a run on stderr, without the program's prefix.
QStringList warningLines(const Run &run)
{
    QStringList lines;
    const QString prefix = QStringLiteral("tamberlo-calc: warning: ");
    for (const QString &line : QString::fromUtf8(run.err).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            lines << line.mid(prefix.size());
    }
    return lines;
}

// The JSON's warnings: their words, or their codes.
QStringList jsonWarnings(const Run &run, const QString &key = QStringLiteral("text"))
{
    QStringList texts;
    const QJsonArray warnings
        = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("warnings")).toArray();
    for (const QJsonValue &warning : warnings)
        texts << warning.toObject().value(key).toString();
    return texts;
}

QStringList jsonCodes(const Run &run)
{
    return jsonWarnings(run, QStringLiteral("code"));
}

} // namespace

void tst_CliVerdicts::init()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

// At 2 % the 3842/43's RT lies 4.5e-10 ohm above the stall resistance: rounded to four
// digits, 457.8 ohm, it would not oscillate, and the tool says so first; no part can be built
// that close either, and RT and CT 799.3 pF lie below their recommended ranges; the 3844/45
// makes it with a larger RT; and RT less 1 % stalls at the worst corner of the chip's spread.
void tst_CliVerdicts::nearStallWarns()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("2"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count('\n'), 6);
    QVERIFY2(
        run.err.startsWith("tamberlo-calc: warning: RT rounded to four digits, 457.8 \xCE\xA9,"),
        run.err.constData());
    const QStringList lines = warningLines(run);
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[5].startsWith(QLatin1String("stalls at a corner of the worst case")));
    QVERIFY(lines[1].contains(QLatin1String("too close to the stall to build")));
    // RT with the digits the table prints it with.
    QVERIFY(lines[2].startsWith(
        QStringLiteral("RT 457.83132530166 \u03A9 lies below the recommended")));
    QVERIFY(lines[3].startsWith(QLatin1String("CT 799.3 pF lies below the recommended")));
    QCOMPARE(jsonWarnings(run), lines);
    QCOMPARE(jsonCodes(run),
        QStringList(
            { QStringLiteral("rounded-rt-stalls"), QStringLiteral("too-close-to-stall-to-build"),
                QStringLiteral("rt-below-recommended"), QStringLiteral("ct-below-recommended"),
                QStringLiteral("parts-on-3844"), QStringLiteral("corner-stalls") }));
}

void tst_CliVerdicts::beyondFamilyLimitsWarns()
{
    const Run run = calc({ QStringLiteral("--rt"), QStringLiteral("1k"), QStringLiteral("--ct"),
        QStringLiteral("100p"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    // 1 kOhm and 100 pF lie below the recommended ranges as well.
    QCOMPARE(run.err,
        QByteArray("tamberlo-calc: warning: the oscillator runs at 11.75 MHz, above 250 kHz: the "
                   "model leaves out the comparator's and the discharge's delays, which lower "
                   "the frequency by several percent there; measure the board and calibrate "
                   "with --measured-freq\n"
                   "tamberlo-calc: warning: the frequency 11.75 MHz is above 500 kHz, the most "
                   "for 3842/43\n"
                   "tamberlo-calc: warning: RT 1.000 k\xCE\xA9 lies below the recommended "
                   "5 k\xCE\xA9: below it the frequency drifts with temperature, part tolerances "
                   "and process\n"
                   "tamberlo-calc: warning: CT 100.0 pF lies below the recommended 1 nF: below "
                   "it the frequency drifts with temperature, part tolerances and process\n"
                   // RT 1 % either way, CT 5 % low, 8.8 mA and a 1.5 V swing.
                   "tamberlo-calc: warning: at worst the frequency reaches 13.72 MHz, above "
                   "500 kHz, the most for 3842/43\n"));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonArray warnings = json.value(QStringLiteral("warnings")).toArray();
    QCOMPARE(warnings.size(), 5);
    QVERIFY(warnings.at(1)
                .toObject()
                .value(QStringLiteral("text"))
                .toString()
                .contains(QLatin1String("above 500 kHz")));
    QCOMPARE(jsonCodes(run),
        QStringList({ QStringLiteral("oscillator-delays"), QStringLiteral("above-max-frequency"),
            QStringLiteral("rt-below-recommended"), QStringLiteral("ct-below-recommended"),
            QStringLiteral("worst-case-above-max-frequency") }));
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
    // 3.8 V over the chip's 8.3 mA, as on 3842/43.
    QTest::newRow("3844 design at 0.5 %")
        << QStringList { "--chip", "3844", "--freq", "100k", "--duty", "0.5" } << "457.8 \u03A9";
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

void tst_CliVerdicts::boxCrossingTheStallWarns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("corner");
    // The worst corner: RT 1 % low (unless told), 7.8 mA and the widest swing 1.81 V, whose
    // lower threshold 2 - 0.905 V leaves 3.905 V across RT: it stalls at or below
    // 3.905 V / 7.8 mA = 500.6 ohm.
    // RT 482.2 ohm (20 % at 8.3 mA), less 1 % 477.4 ohm.
    QTest::newRow("3842 100 kHz 20 %, 7.8 to 8.8 mA")
        << QStringList { "--freq", "100k", "--duty", "20", "--discharge-current", "7.8m:8.8m" }
        << "RT 482.2 \u03A9 less 1 %, 477.4 \u03A9, with 7.8 mA discharge current and a threshold "
           "swing of 1.81 V is at or below that chip's stall resistance 500.6 \u03A9";
    // The 3844/45's oscillator charges for twice the output's share: 10 % takes the RT of
    // 20 % on 3842/43.
    QTest::newRow("3844 100 kHz 10 %, the defaults")
        << QStringList { "--chip", "3844", "--freq", "100k", "--duty", "10" }
        << "RT 482.2 \u03A9 less 1 %, 477.4 \u03A9, with 7.8 mA discharge current and a threshold "
           "swing of 1.81 V is at or below that chip's stall resistance 500.6 \u03A9";
    // 470 ohm less 5 % is 446.5 ohm.
    QTest::newRow("3842 parts 470 ohm, RT 5 %")
        << QStringList { "--rt", "470", "--ct", "10n", "--rt-tolerance", "5" }
        << "RT 470.0 \u03A9 less 5 %, 446.5 \u03A9, with 7.8 mA discharge current and a threshold "
           "swing of 1.81 V is at or below that chip's stall resistance 500.6 \u03A9";
}

// Parts that run on the nominal chip but stall at a corner: exit 0, a warning that names the
// corner, and no worst-case figures.
void tst_CliVerdicts::boxCrossingTheStallWarns()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, corner);
    for (const bool json : { false, true }) {
        const Run run
            = calc(json ? arguments + QStringList { QStringLiteral("--json") } : arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("stalls at a corner")),
            run.err.constData());
        QVERIFY2(QString::fromUtf8(run.err).contains(corner), run.err.constData());
        QVERIFY2(!run.out.contains("\nworst case ") && !run.out.contains("\"worst_case\""),
            run.out.constData());
    }
}

// 10 to 20 mA leaves out 8.3 mA: the pairs are those of its middle, 15 mA, at which 50 %
// takes k·RT = 6.0 V, 400 ohm; 50 % less leaves 200 ohm, which stalls at 10 mA and a 1.81 V
// swing (390.5 ohm): no pair is offered that stalls at a corner.
void tst_CliVerdicts::noPairStallsAtACorner()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--series"),
        QStringLiteral("E24"), QStringLiteral("--rt-tolerance"), QStringLiteral("50"),
        QStringLiteral("--discharge-current"), QStringLiteral("10m:20m") });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("no pair of E24 parts oscillates"), run.err.constData());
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

// The margin at the worst corner (RT less its tolerance against 3.905 V / 7.8 mA =
// 500.64 ohm) below 1 % warns; a corner that stalls says so in its own words instead.
void tst_CliVerdicts::stallMarginWarning_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("warnings");
    // 508 ohm less 1 %, 502.9 ohm: 0.455 %.
    QTest::newRow("given parts 508 ohm, RT 1 %")
        << QStringList { "--rt", "508", "--ct", "1n" } << 1;
    // 508 ohm exactly: 1.47 %.
    QTest::newRow("given parts 508 ohm, RT 0 %")
        << QStringList { "--rt", "508", "--ct", "1n", "--rt-tolerance", "0" } << 0;
    // 503 ohm: 0.47 %.
    QTest::newRow("given parts 503 ohm, RT 0 %")
        << QStringList { "--rt", "503", "--ct", "1n", "--rt-tolerance", "0" } << 1;
    QTest::newRow("10 %, a corner stalls") << QStringList { "--freq", "100k", "--duty", "10" } << 0;
    QTest::newRow("RT 0.1 %, a corner stalls")
        << QStringList { "--freq", "100k", "--duty", "10", "--rt-tolerance", "0.1" } << 0;
    // 722.9 ohm less 1 %: 42.9 % above.
    QTest::newRow("50 %, far from the stall")
        << QStringList { "--freq", "100k", "--duty", "50" } << 0;
}

void tst_CliVerdicts::stallMarginWarning()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, warnings);
    const Run run = calc(arguments + QStringList { QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    // Beside the warnings of RTs below the recommended 5 kOhm.
    const QStringList stall
        = warningLines(run).filter(QStringLiteral("above the stall resistance"));
    QCOMPARE(int(stall.size()), warnings);
    QCOMPARE(int(jsonWarnings(run).filter(QStringLiteral("above the stall resistance")).size()),
        warnings);
    QCOMPARE(int(jsonCodes(run).count(QStringLiteral("near-stall"))), warnings);
}

// Each warning in the tool's words, on stderr and alike in the JSON, where the answer comes
// with exit status 0. The figures are the worked examples' (docs/model.md, the README).
void tst_CliVerdicts::warningsInWords_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("code");
    const QString drifts
        = QStringLiteral(" it the frequency drifts with temperature, part tolerances and process");
    QTest::newRow("exact RT below 5 kOhm")
        << QStringList { "--freq", "100k", "--duty", "50" }
        << "RT 722.9 \u03A9 lies below the recommended 5 k\u03A9: below" + drifts
        << QStringLiteral("rt-below-recommended");
    QTest::newRow("E96 pair's RT below 5 kOhm")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E96" }
        << "E96 RT 715.0 \u03A9 lies below the recommended 5 k\u03A9: below" + drifts
        << QStringLiteral("rt-below-recommended");
    QTest::newRow("given RT above 100 kOhm")
        << QStringList { "--rt", "200k", "--ct", "1n" }
        << "RT 200.0 k\u03A9 lies above the recommended 100 k\u03A9: above" + drifts
        << QStringLiteral("rt-above-recommended");
    QTest::newRow("exact CT above 100 nF at 1 kHz")
        << QStringList { "--freq", "1k", "--duty", "50" }
        << "CT 1.266 \u00B5F lies above the recommended 100 nF: above" + drifts
        << QStringLiteral("ct-above-recommended");
    QTest::newRow("exact CT below 1 nF at 100 kHz 99 %")
        << QStringList { "--freq", "100k", "--duty", "99" }
        << "CT 513.4 pF lies below the recommended 1 nF: below" + drifts
        << QStringLiteral("ct-below-recommended");
    QTest::newRow("E6 pair's CT above 100 nF at 1 kHz")
        << QStringList { "--freq", "1k", "--duty", "50", "--series", "E6" }
        << "E6 CT 1.500 \u00B5F lies above the recommended 100 nF: above" + drifts
        << QStringLiteral("ct-above-recommended");
    QTest::newRow("3843 at 45 %: the 3844/45's parts")
        << QStringList { "--chip", "3843", "--freq", "100k", "--duty", "45" }
        << "a 3844/45 makes 100 kHz at 45 % with RT 3.537 k\u03A9 and CT 2.328 nF"
        << QStringLiteral("parts-on-3844");
    // The highest duty cycle: RT 1 % up at 8.8 mA, and at k·RT above 6 V the widest swing.
    QTest::newRow("worst-case duty above 80 %")
        << QStringList { "--chip", "3843", "--freq", "100k", "--duty", "80", "--series", "E96",
               "--rt-tolerance", "1", "--ct-tolerance", "10", "--discharge-current", "7.8m:8.8m" }
        << "at worst the duty cycle reaches 81.06 %, above the 80 % asked for"
        << QStringLiteral("worst-case-above-max-duty");
    QTest::newRow("worst-case duty of the exact parts, RT 1 %")
        << QStringList { "--freq", "100k", "--duty", "50", "--rt-tolerance", "1" }
        << "at worst the duty cycle reaches 53.50 %, above the 50 % asked for"
        << QStringLiteral("worst-case-above-max-duty");
    QTest::newRow("3844 with 9 to 12 mA")
        << QStringList { "--chip", "3844", "--freq", "100k", "--duty", "40", "--discharge-current",
               "9m:12m" }
        << "--discharge-current leaves out the 3844/45's nominal 8.3 mA: the nominal figures "
           "take the range's middle, 10.5 mA"
        << QStringLiteral("family-current-outside-range");
    QTest::newRow("the oscillator above 250 kHz")
        << QStringList { "--chip", "3844", "--freq", "200k", "--duty", "40" }
        << "the oscillator runs at 400.0 kHz, above 250 kHz: the model leaves out the "
           "comparator's and the discharge's delays, which lower the frequency by several "
           "percent there; measure the board and calibrate with --measured-freq"
        << QStringLiteral("oscillator-delays");
    QTest::newRow("temperatures beyond 25 degrees")
        << QStringList { "--chip", "UC2843", "--freq", "100k", "--duty", "50", "--temperature",
               "-40:85" }
        << "--temperature: the datasheets give the chip's spread at 25 \u00B0C only; the worst "
           "case takes that spread at every temperature asked for"
        << QStringLiteral("spread-at-25c-only");
    QTest::newRow("3842 parts with 9 to 12 mA")
        << QStringList { "--rt", "10k", "--ct", "1n", "--discharge-current", "9m:12m" }
        << "--discharge-current leaves out the 3842/43's nominal 8.3 mA: the nominal figures "
           "take the range's middle, 10.5 mA"
        << QStringLiteral("family-current-outside-range");
    QTest::newRow("65 Hz") << QStringList { "--freq", "65", "--duty", "50" }
                           << "65 Hz: for 65 kHz write 65k"
                           << QStringLiteral("frequency-without-prefix");
    QTest::newRow("65 Hz written 6.5e1")
        << QStringList { "--freq", "6.5e1", "--duty", "50" } << "65 Hz: for 65 kHz write 65k"
        << QStringLiteral("frequency-without-prefix");
    QTest::newRow("2.5 Hz") << QStringList { "--freq", "2.5", "--duty", "30" }
                            << "2.5 Hz: for 2.5 kHz write 2.5k"
                            << QStringLiteral("frequency-without-prefix");
    QTest::newRow("250 Hz on the 3844, its top in kHz")
        << QStringList { "--chip", "3844", "--freq", "250", "--duty", "40" }
        << "250 Hz: for 250 kHz write 250k" << QStringLiteral("frequency-without-prefix");
}

void tst_CliVerdicts::warningsInWords()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QFETCH(QString, code);
    const Run table = calc(arguments);
    QCOMPARE(table.exitCode, 0);
    QVERIFY2(warningLines(table).contains(line), table.err.constData());
    const Run json = calc(arguments + QStringList { QStringLiteral("--json") });
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(jsonWarnings(json), warningLines(table));
    // The warning's code beside its words, as a script reads it.
    QCOMPARE(jsonCodes(json).value(int(jsonWarnings(json).indexOf(line))), code);
}

// Near the stall the words say the parts cannot be built; at 95 % everything lies inside its
// range (7.063 kOhm, 2.461 nF) and nothing is said; a frequency whose kilohertz the family
// cannot make gets no hint.
void tst_CliVerdicts::noWarningInsideEveryRange()
{
    const Run near
        = calc({ QStringLiteral("--chip"), QStringLiteral("3844"), QStringLiteral("--freq"),
            QStringLiteral("100k"), QStringLiteral("--duty"), QStringLiteral("1") });
    QCOMPARE(near.exitCode, 0);
    const QStringList build = warningLines(near).filter(QStringLiteral("to build"));
    QCOMPARE(build.size(), 1);
    // RT and the stall resistance with the digits that tell them apart, as the table prints them.
    // 3.8 V / 8.3 mA = 457.831325301205 ohm.
    QVERIFY2(build[0].startsWith(QStringLiteral("RT 457.8313253")), qPrintable(build[0]));
    QVERIFY2(build[0].endsWith(
                 QStringLiteral(" above the stall resistance 457.83132530120 \u03A9: too close "
                                "to the stall to build, as its figures need more "
                                "than 7 significant digits, which no part can be "
                                "bought or trimmed to")),
        qPrintable(build[0]));

    const Run inside
        = calc({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("95"), QStringLiteral("--series"), QStringLiteral("E96"),
            // No spread: every spread takes the duty cycle above the 95 % asked for.
            QStringLiteral("--rt-tolerance"), QStringLiteral("0"),
            QStringLiteral("--discharge-current"), QStringLiteral("8.3m"),
            QStringLiteral("--threshold-swing"), QStringLiteral("1.6") });
    QCOMPARE(inside.exitCode, 0);
    QCOMPARE(inside.err, QByteArray());

    const Run noHint = calc({ QStringLiteral("--freq"), QStringLiteral("700"),
        QStringLiteral("--duty"), QStringLiteral("95") });
    QCOMPARE(noHint.exitCode, 0);
    QVERIFY2(!noHint.err.contains(" write "), noHint.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliVerdicts)
#include "tst_cli_verdicts.moc"
