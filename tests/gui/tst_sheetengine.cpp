// SPDX-License-Identifier: GPL-3.0-or-later
// One engine behind the window and the command line: the design sheet shows, digit for
// digit, what tamberlo-calc prints in JSON for the same design, for both families, given
// parts, a discharge current or its range, and every series.
#include "sheetfigures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace sheettest;

namespace {

QJsonObject calcJson(const QStringList &arguments)
{
    QProcess process;
    process.start(
        QStringLiteral(TAMBERLO_CALC), arguments + QStringList { QStringLiteral("--json") });
    // The exit code is read only once waitForFinished() has returned true, since before that there
    // is none. A program that cannot be started takes the same way out as one that runs too long.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // Text that does not parse gives a null document, and object() of that is empty, so bad output
    // needs no branch of its own.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The sheet's settings of a row: both series alike, and the current chosen (9 mA as a value).
SheetSettings rowSettings(int series, int current)
{
    SheetSettings settings;
    // The index is not checked here: the rows pass 0 to 5, with 4 for E96. RT and CT share one
    // series because the command built by hand names a single --series for both.
    settings.rtSeries = settings.ctSeries = kSeries[std::size_t(series)];
    // 0 leaves the current to the default, 1 takes the text below and 2 takes the datasheets'
    // range. The text is set for each row, whatever the choice.
    settings.current = CurrentChoice(current);
    settings.currentText = QStringLiteral("9m");
    return settings;
}

// The sheet's figures, pairs, worst case and warnings, digit for digit those of the JSON.
void sameFigures(const SheetModel &model, const QJsonObject &json, bool checkParts)
{
    // The sheet labels its parts "RT" and "CT" when checking given ones and "Exact RT" and "Exact
    // CT" when designing, while the JSON keys are the same in both cases.
    const QString prefix = checkParts ? QString() : QStringLiteral("Exact ");
    QCOMPARE(figure(model, prefix + QStringLiteral("RT")),
        text(json[QStringLiteral("rt_ohm")].toDouble(), Unit::Ohm));
    QCOMPARE(figure(model, prefix + QStringLiteral("CT")),
        text(json[QStringLiteral("ct_farad")].toDouble(), Unit::Farad));
    QCOMPARE(figure(model, QStringLiteral("Frequency")),
        text(json[QStringLiteral("frequency_hz")].toDouble(), Unit::Hertz));
    QCOMPARE(figure(model,
                 checkParts ? QStringLiteral("Duty cycle") : QStringLiteral("Maximum duty cycle")),
        text(json[QStringLiteral("duty_percent")].toDouble(), Unit::Percent));
    // Only the start of this figure is compared, up to and including " above "; what the sheet
    // writes after that has no counterpart here.
    QVERIFY(
        figure(model, QStringLiteral("Stall margin"))
            .startsWith(text(json[QStringLiteral("stall_margin_percent")].toDouble(), Unit::Percent)
                + QStringLiteral(" above ")));

    const QJsonArray pairs = json[QStringLiteral("alternatives")].toArray();
    // Comparing the sizes first keeps the index in the loop below within pairRows(), because a
    // failing QCOMPARE returns from this function. It returns from this function only: the test
    // that called it goes on with its next statement.
    QCOMPARE(int(model.pairRows().size()), int(pairs.size()));
    for (int i = 0; i < pairs.size(); ++i) {
        const QJsonObject p = pairs[i].toObject();
        const auto number = [&p](const char *key) {
            return p[QLatin1String(key)].toDouble();
        };
        // The order here is that of the sheet's columns, since the row is compared as a whole
        // list. The two errors go through signedPercent() and the other cells through text().
        const QStringList expected = { text(number("rt_ohm"), Unit::Ohm),
            text(number("ct_farad"), Unit::Farad), text(number("frequency_hz"), Unit::Hertz),
            signedPercent(number("frequency_error_percent")),
            text(number("duty_percent"), Unit::Percent),
            signedPercent(number("duty_error_percent")),
            text(number("stall_margin_percent"), Unit::Percent) };
        QCOMPARE(model.pairRows()[std::size_t(i)], expected);
    }

    const QJsonObject worst = json[QStringLiteral("worst_case")].toObject();
    // Both ends are written with their unit. Passing them to one arg() call fills the two places
    // in a single pass, so nothing in the first text can be taken for a place marker.
    const auto range = [&worst](const char *low, const char *high, Unit unit) {
        return QStringLiteral("from %1 to %2")
            .arg(text(worst[QLatin1String(low)].toDouble(), unit),
                text(worst[QLatin1String(high)].toDouble(), unit));
    };
    // The size check guards the two subscripts below, which also fix the order: frequency first,
    // duty cycle second.
    QCOMPARE(model.worstCase().size(), std::size_t(2));
    QCOMPARE(
        model.worstCase()[0].value, range("frequency_hz_min", "frequency_hz_max", Unit::Hertz));
    QCOMPARE(
        model.worstCase()[1].value, range("duty_percent_min", "duty_percent_max", Unit::Percent));
    // As many warnings, each about the same figure, and the sheet's word on the window's own
    // parts where it has one.
    const QJsonArray warnings = json[QStringLiteral("warnings")].toArray();
    // The window's note is a message the command line does not have, so it is added to the
    // expected count: two warnings and a note make three messages.
    QCOMPARE(int(model.messages().size()),
        int(warnings.size()) + (model.windowNote().isEmpty() ? 0 : 1));
}

} // namespace

// Two tests over one table of designs, approaching the same comparison from opposite ends. One
// translates each row into command line arguments by hand; the other takes the arguments from the
// model's own commandText(). Both then hand the model and the JSON to sameFigures(), so a new
// figure needs adding only there.
class tst_SheetEngine : public QObject {
    Q_OBJECT

private slots:
    void init();
    void sameFiguresAsTamberloCalc_data();
    void sameFiguresAsTamberloCalc();
    void copiedCommandGivesTheSheetsFigures_data();
    void copiedCommandGivesTheSheetsFigures();
};

void tst_SheetEngine::init()
{
    // The default locale belongs to the whole process and decides how the sheet writes decimals.
    // Qt Test calls init() before each row, so the desktop's own setting never reaches a
    // comparison.
    QLocale::setDefault(QLocale::c());
}

void tst_SheetEngine::sameFiguresAsTamberloCalc_data()
{
    // 0 asks the command for the 3842 and any other value for the 3844, which is also how the row
    // named 3845 runs.
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("current"); // CurrentChoice
    QTest::addColumn<QString>("rt"); // Check parts where given
    QTest::addColumn<QString>("ct");
    QTest::addColumn<QString>("swing"); // MIN:MAX, the sheet's and the command line's default
    QTest::addColumn<QString>("temperature"); // where empty

    // Adds a row in design mode: RT and CT stay empty, and an empty RT is what both tests take as
    // the sign to design rather than check. The values must be streamed in the order and with the
    // types of the columns above.
    const auto design = [](const char *name, int chip, const char *f, const char *d, int series,
                            int current, const char *swing = "", const char *temperature = "") {
        QTest::newRow(name) << chip << QString::fromLatin1(f) << QString::fromLatin1(d) << series
                            << current << QString() << QString() << QString::fromLatin1(swing)
                            << QString::fromLatin1(temperature);
    };
    design("3842 100k 50% E96", 0, "100", "50", 4, 0);
    design("3842 100k 50% E12, datasheets' range", 0, "100", "50", 1, 2);
    design("3842 500k 45% E192, worst case above 500 kHz", 0, "500", "45", 5, 0);
    design("3842 20k 90% E24, 9 mA", 0, "20", "90", 2, 1);
    design("3842 1k 51% E6", 0, "1", "51", 0, 0);
    design("3844 100k 45% E96", 1, "100", "45", 4, 0);
    design("3844 250k 40% E48, datasheets' range", 1, "250", "40", 3, 2);
    design("3844 50k 25% E192", 1, "50", "25", 5, 1);
    design("3842 100k 50% E96, swing 1.55 to 1.9 V", 0, "100", "50", 4, 0, "1.55:1.9");
    design("3842 100k 45% E24, swing 1.7 to 1.8 V, without 1.6 V", 0, "100", "45", 2, 0, "1.7:1.8");
    design("3844 100k 45% E96, 0 to 70 degrees", 1, "100", "45", 4, 0, "", "0:70");
    design(
        "3842 100k 45% E96, one swing of 1.7 V at 60 degrees", 0, "100", "45", 4, 1, "1.7", "60");
    design("3844 60k 40% E48, a range, swing and temperatures", 1, "60", "40", 3, 2, "1.45:1.85",
        "10:50");
    QTest::newRow("check 3845 4k7 2n2") << 1 << QString() << QString() << 4 << 0 << "4k7"
                                        << "2n2" << QString() << QString();
    QTest::newRow("check 3842 600 100p above 500 kHz")
        << 0 << QString() << QString() << 4 << 2 << "600"
        << "100p" << QString() << QString();
    QTest::newRow("check 3842 10k 3n3, swing 1.6 to 1.7 V, 0 to 70 degrees")
        << 0 << QString() << QString() << 4 << 0 << "10k"
        << "3n3"
        << "1.6:1.7"
        << "0:70";
}

// One engine: the sheet shows, digit for digit, what tamberlo-calc prints in JSON for the
// same design, both series set alike.
void tst_SheetEngine::sameFiguresAsTamberloCalc()
{
    QFETCH(int, chip);
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(int, series);
    QFETCH(int, current);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(QString, swing);
    QFETCH(QString, temperature);

    SheetSettings settings = rowSettings(series, current);
    // The tolerances are spelled out for the command but not set on the sheet, so the worst cases
    // agree only as long as SheetSettings starts out with 1 % and 5 %.
    QStringList arguments = { QStringLiteral("--chip"),
        chip ? QStringLiteral("3844") : QStringLiteral("3842"), QStringLiteral("--rt-tolerance"),
        QStringLiteral("1"), QStringLiteral("--ct-tolerance"), QStringLiteral("5") };
    if (current == 1)
        arguments << QStringLiteral("--discharge-current") << QStringLiteral("9m");
    // The sheet is given only the choice and the command the numbers, so this text has to match
    // the range the engine uses for that choice.
    if (current == 2)
        arguments << QStringLiteral("--discharge-current") << QStringLiteral("7.8m:8.8m");
    if (!swing.isEmpty()) {
        settings.swingText = swing;
        arguments << QStringLiteral("--threshold-swing") << swing;
    }
    if (!temperature.isEmpty()) {
        settings.temperatureText = temperature;
        arguments << QStringLiteral("--temperature") << temperature;
    }
    // A design row of "100" becomes "100k" for the command, while the model takes the plain number
    // of kilohertz. --top carries the sheet's pair count, without which the two lists of pairs
    // could differ in length.
    if (rt.isEmpty()) {
        arguments << QStringLiteral("--freq") << freq + QLatin1Char('k') << QStringLiteral("--duty")
                  << duty << QStringLiteral("--series")
                  << QString::fromUtf8(seriesName(settings.rtSeries)) << QStringLiteral("--top")
                  << QString::number(settings.pairCount);
    } else {
        settings.checkParts = true;
        settings.rtText = rt;
        settings.ctText = ct;
        arguments << QStringLiteral("--rt") << rt << QStringLiteral("--ct") << ct;
    }
    const QJsonObject json = calcJson(arguments);
    // Stops here when calcJson() failed, and prints the arguments so that the run can be repeated
    // by hand.
    QVERIFY2(!json.isEmpty(), qPrintable(arguments.join(QLatin1Char(' '))));
    const SheetModel model = evaluated(chip, freq.toDouble(), duty.toDouble(), settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));

    sameFigures(model, json, settings.checkParts);
}

void tst_SheetEngine::copiedCommandGivesTheSheetsFigures_data()
{
    // Sharing the table means that a row added for one test runs in both.
    sameFiguresAsTamberloCalc_data();
}

// The command line that Copy command copies, run with --json, gives the sheet's figures and
// the engine's very doubles: with tolerances other than the command line's own 1 % and 5 %,
// so that the command must carry them.
void tst_SheetEngine::copiedCommandGivesTheSheetsFigures()
{
    QFETCH(int, chip);
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(int, series);
    QFETCH(int, current);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(QString, swing);
    QFETCH(QString, temperature);

    SheetSettings settings = rowSettings(series, current);
    if (!swing.isEmpty())
        settings.swingText = swing;
    if (!temperature.isEmpty())
        settings.temperatureText = temperature;
    settings.rtTolerancePercent = 0.5;
    settings.ctTolerancePercent = 10.0;
    // The texts are copied even when empty; this flag alone decides whether the sheet checks parts
    // or designs them.
    settings.checkParts = !rt.isEmpty();
    settings.rtText = rt;
    settings.ctText = ct;
    const SheetModel model = evaluated(chip, freq.toDouble(), duty.toDouble(), settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));

    // splitCommand() undoes the quoting of the copied line. The program's name is then checked and
    // taken off, because calcJson() starts the built program by its own path and wants only the
    // arguments.
    QStringList arguments = QProcess::splitCommand(model.commandText());
    QCOMPARE(arguments.takeFirst(), QStringLiteral("tamberlo-calc"));
    const QJsonObject json = calcJson(arguments);
    QVERIFY2(!json.isEmpty(), qPrintable(model.commandText()));
    sameFigures(model, json, settings.checkParts);

    const DesignResult &result = *model.result();
    // Raw numbers are compared here, so a difference that rounding hides in the displayed figures
    // still fails. QCOMPARE on doubles allows a relative difference of about one part in 10^12,
    // which suits farads as well as hertz.
    QCOMPARE(json[QStringLiteral("rt_ohm")].toDouble(), result.rtOhm);
    QCOMPARE(json[QStringLiteral("ct_farad")].toDouble(), result.ctFarad);
    QCOMPARE(json[QStringLiteral("frequency_hz")].toDouble(), result.frequencyHz);
    QCOMPARE(json[QStringLiteral("duty_percent")].toDouble(), result.dutyPercent);
    // worstCase is optional and is dereferenced below, so its presence is checked first.
    QVERIFY(result.worstCase);
    const QJsonObject worst = json[QStringLiteral("worst_case")].toObject();
    QCOMPARE(worst[QStringLiteral("frequency_hz_min")].toDouble(),
        result.worstCase->range.frequencyHzMin);
    QCOMPARE(worst[QStringLiteral("frequency_hz_max")].toDouble(),
        result.worstCase->range.frequencyHzMax);
    const QJsonObject covers = worst[QStringLiteral("covers")].toObject();
    // The command reports which tolerances its worst case covers. Reading back 0.5 and 10 shows
    // that they travelled through the copied text.
    QCOMPARE(covers[QStringLiteral("rt_tolerance_percent")].toDouble(), 0.5);
    QCOMPARE(covers[QStringLiteral("ct_tolerance_percent")].toDouble(), 10.0);
}

// The model needs no widgets, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_SheetEngine)
#include "tst_sheetengine.moc"
