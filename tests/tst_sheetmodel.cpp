// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's model: what it shows for the window's design and its own settings,
// checked against the reference designs, the oscillator worked out afresh, and what
// tamberlo-calc --json says of the same designs (one engine behind both).
#include "core/quantity.h"
#include "gui/sheetmodel.h"
#include "gui/sheetwords.h"
#include "oracle/oscillator.h"
#include "reference_designs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tamberlo;
using namespace tamberlo::gui;

namespace {

// Returns the first figure with that name. For a missing name it returns a marker text rather than
// an empty string, so a failed comparison prints which figure was sought. The check that the
// 3842/43 has no oscillator line looks for the start of this marker, "(no figure", so the two
// wordings must change together.
QString figure(const SheetModel &model, const QString &name)
{
    for (const Figure &f : model.figures())
        if (f.name == name)
            return f.value;
    return QStringLiteral("(no figure named %1)").arg(name);
}

// Text that does not parse as the unit becomes NaN. NaN is neither equal to a finite expected
// value nor within any bound in fourDigits, so an unreadable figure fails its check instead of
// passing as some default number.
double read(const QString &text, Unit unit)
{
    return parseQuantity(text.toStdString(), unit).value_or(std::nan(""));
}

// "from 88.00 kHz to 111.2 kHz": both ends.
std::pair<double, double> readRange(const QString &text, Unit unit)
{
    // The example splits into from, 88.00, kHz, to, 111.2, kHz: six words, with the numbers at 1
    // and 4 and their units at 2 and 5. This relies on a space between each number and its unit.
    const QStringList words = text.split(QLatin1Char(' '));
    // Any other shape gives NaN at both ends, which fourDigits then refuses. Testing the size
    // first also keeps the indexing below within the list.
    if (words.size() != 6 || words[0] != QLatin1String("from") || words[3] != QLatin1String("to"))
        return { std::nan(""), std::nan("") };
    // Number and unit are joined again without the space, "88.00" and "kHz" to "88.00kHz", and
    // read as one quantity.
    return { read(words[1] + words[2], unit), read(words[4] + words[5], unit) };
}

// Four significant digits: within half a unit of the last one.
bool fourDigits(double shown, double exact)
{
    // The place value of the fourth digit. For 457.83, log10 is about 2.66, its floor 2, less 3
    // gives -1, so the unit is 0.1 and a shown 457.8 may be off by 0.05.
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(exact))) - 3.0);
    // The factor just above 1 admits values that lie on the half-way point but land a hair outside
    // it in binary arithmetic. With NaN on either side the comparison is false.
    return std::abs(shown - exact) <= 0.5 * unit * (1.0 + 1e-9);
}

// Builds a new model and updates it once, so nothing from an earlier design can be in it. Chip 0
// stands for the 3842/43 and 1 for the 3844/45, the frequency is in kHz and the duty cycle in
// percent. Without settings the sheet's defaults apply.
SheetModel evaluated(int chip, double frequencyKHz, double duty, const SheetSettings &settings = {})
{
    SheetModel model;
    model.update({ chip, frequencyKHz, duty }, settings);
    return model;
}

// Puts a raw number from the JSON through the engine's own formatter, so that it can be compared
// with the sheet's text character by character rather than within a tolerance.
QString text(double value, Unit unit)
{
    return QString::fromStdString(formatEngineering(value, unit));
}

QString signedPercent(double value)
{
    return (value < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        + QString::number(std::abs(value), 'f', 2) + QStringLiteral(" %");
}

// Runs the command line tool and parses its standard output; what it writes to standard error
// stays out of the JSON. The result is an empty object if the tool does not start, takes over 30
// seconds, exits with an error or prints no JSON object, so callers must test for emptiness before
// they read any key.
QJsonObject calcJson(const QStringList &arguments)
{
    QProcess process;
    process.start(
        QStringLiteral(TAMBERLO_CALC), arguments + QStringList { QStringLiteral("--json") });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the test of the same name, which then runs once per row. Most tests build a model with
// evaluated() and look at its texts, since those are what the user reads; the numbers are read
// back from them where a calculation is to be checked.
class tst_SheetModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exactPartsOfReferenceDesigns_data();
    void exactPartsOfReferenceDesigns();
    void noFigureWhereThereIsNoDesign_data();
    void noFigureWhereThereIsNoDesign();
    void pairsAndWorstCaseAgainstTheCircuit_data();
    void pairsAndWorstCaseAgainstTheCircuit();
    void checkPartsAgainstTheCircuit_data();
    void checkPartsAgainstTheCircuit();
    void sameFiguresAsTamberloCalc_data();
    void sameFiguresAsTamberloCalc();
    void settingsRefusedInWords_data();
    void settingsRefusedInWords();
    void warningsInWords_data();
    void warningsInWords();
    void everyFindingInWords_data();
    void everyFindingInWords();
    void selectionStaysWhileThePairsDo();
    void copiedTexts();
};

// Qt Test calls this before each test function and again before each row of its table.
void tst_SheetModel::init()
{
    // The expected texts are written with a decimal point. On a machine set to a language with
    // decimal commas, anything formatted through the default locale could otherwise differ from
    // them.
    QLocale::setDefault(QLocale::c());
}

void tst_SheetModel::exactPartsOfReferenceDesigns_data()
{
    // A row carries only the position of its design in the reference table, and the test fetches
    // the design from there. Designs whose expected exit code is not 0 are left out, as this test
    // demands figures.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        if (reference::kDesigns[i].cliExit == 0)
            QTest::newRow(reference::kDesigns[i].name) << int(i);
}

// The exact parts in tamberlo-calc's notation, as worked out independently.
void tst_SheetModel::exactPartsOfReferenceDesigns()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    const SheetModel model = evaluated(d.chipIndex, d.frequencyKHz, d.dutyPercent);
    // The model's own reason is printed on failure, which tells a refused design from a wrong
    // figure. Without this check a refused design would show up only as missing names below.
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QCOMPARE(figure(model, QStringLiteral("Exact RT")), QString::fromUtf8(d.cliRt));
    QCOMPARE(figure(model, QStringLiteral("Exact CT")), QString::fromUtf8(d.cliCt));
    // The frequency is read back from its shown text and compared almost exactly, so a reference
    // design's frequency and duty cycle must fit into the digits the sheet shows.
    QCOMPARE(
        read(figure(model, QStringLiteral("Frequency")), Unit::Hertz), d.frequencyKHz * 1000.0);
    QCOMPARE(
        read(figure(model, QStringLiteral("Maximum duty cycle")), Unit::Percent), d.dutyPercent);
    // 3844/45: the oscillator at twice the output; 3842/43 has no such line.
    const QString oscillator = figure(model, QStringLiteral("Oscillator"));
    // The factor 2000 holds both the change from kHz to Hz and the doubling: a 100 kHz output
    // needs the oscillator to read 200 kHz.
    if (d.chipIndex == 1)
        QCOMPARE(read(oscillator, Unit::Hertz), 2000.0 * d.frequencyKHz);
    else
        QVERIFY(oscillator.startsWith(QLatin1String("(no figure")));
    // A reason belongs only to a sheet without figures. The next test checks the other side: a
    // reason, and nothing else.
    QVERIFY(model.reason().isEmpty());
}

// The reason column holds only the beginning of the expected sentence, so the wording after it is
// free to change without touching these rows.
void tst_SheetModel::noFigureWhereThereIsNoDesign_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<QString>("reason");

    QTest::newRow("3842 at 0 kHz") << 0 << 0.0 << 50.0 << "At 0 kHz there is no period";
    // Both inputs are unusable here, and the sentence about the frequency is the one expected: it
    // takes precedence over the one about the duty cycle.
    QTest::newRow("3844 at 0 kHz, 0 %") << 1 << 0.0 << 0.0 << "At 0 kHz there is no period";
    QTest::newRow("3842 at 100 %") << 0 << 100.0 << 100.0 << "At 100 %, the 3842/43's maximum";
    QTest::newRow("3844 at 50 %") << 1 << 250.0 << 50.0 << "At 50 %, the 3844/45's maximum";
    QTest::newRow("0 %: never on") << 0 << 100.0 << 0.0 << "At 0 % the output is never on";
    QTest::newRow("3842 at 1 % stalls")
        << 0 << 100.0 << 1.0 << "This design does not oscillate: its RT, 457.8 \u03A9,";
    // A lack of standard pairs is enough to leave the sheet without any figures, the exact parts
    // included.
    QTest::newRow("3844 at 3 %: no pair")
        << 1 << 100.0 << 3.0
        << "No pair of E96 resistors and E12 capacitors oscillates with a duty cycle of at most "
           "3.000 %";
}

// Where the window shows no number, or the design would not run, the sheet says why and
// shows no figure at all.
void tst_SheetModel::noFigureWhereThereIsNoDesign()
{
    QFETCH(int, chip);
    QFETCH(double, freq);
    QFETCH(double, duty);
    QFETCH(QString, reason);

    // The model first takes a design that works and then the refused one. A new model would be
    // empty anyway; only a used one shows that update() clears the old figures, pairs, worst case
    // and copied texts.
    SheetModel model = evaluated(0, 100, 50);
    QVERIFY(model.hasFigures());
    model.update({ chip, freq, duty }, {});
    QVERIFY(!model.hasFigures());
    QVERIFY2(model.reason().startsWith(reason), qPrintable(model.reason()));
    QVERIFY(model.figures().empty());
    QVERIFY(model.pairRows().empty());
    QVERIFY(model.worstCase().empty());
    QVERIFY(model.selectionText().isEmpty());
    QVERIFY(model.tableText().isEmpty());
}

// The series columns are positions in kSeries, from 0 for E6 through E12, E24, E48 and E96 to 5
// for E192. The row counts from 0, so the "third" pair is 2.
void tst_SheetModel::pairsAndWorstCaseAgainstTheCircuit_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<int>("rtSeries");
    QTest::addColumn<int>("ctSeries");
    QTest::addColumn<int>("row"); // the selected pair

    QTest::newRow("3842 100k 50% E96/E12, best") << 0 << 100.0 << 50.0 << 4 << 1 << 0;
    QTest::newRow("3842 100k 50% E96/E12, third") << 0 << 100.0 << 50.0 << 4 << 1 << 2;
    QTest::newRow("3842 500k 45% E192/E192, fifth") << 0 << 500.0 << 45.0 << 5 << 5 << 4;
    QTest::newRow("3842 20k 90% E24/E6, second") << 0 << 20.0 << 90.0 << 2 << 0 << 1;
    QTest::newRow("3844 100k 45% E96/E24, best") << 1 << 100.0 << 45.0 << 4 << 2 << 0;
    QTest::newRow("3844 250k 40% E48/E12, fourth") << 1 << 250.0 << 40.0 << 3 << 1 << 3;
}

// Each ranked pair's figures are what the circuit makes of its parts; none exceeds Dmax; the
// worst case of the selected pair spans its corners.
void tst_SheetModel::pairsAndWorstCaseAgainstTheCircuit()
{
    QFETCH(int, chip);
    QFETCH(double, freq);
    QFETCH(double, duty);
    QFETCH(int, rtSeries);
    QFETCH(int, ctSeries);
    QFETCH(int, row);

    SheetSettings settings;
    settings.rtSeries = kSeries[std::size_t(rtSeries)];
    settings.ctSeries = kSeries[std::size_t(ctSeries)];
    SheetModel model = evaluated(chip, freq, duty, settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    // The list must be full, so each row of the table needs a design with at least pairCount pairs
    // that oscillate within its duty cycle. A new model starts with the best pair selected, at row
    // 0.
    QCOMPARE(int(model.pairRows().size()), settings.pairCount);
    QCOMPARE(model.selectedPair(), 0);
    // The 3844/45 puts out every second oscillator cycle, so the expected point is worked out at
    // half the oscillator's frequency and with that family's own discharge current.
    const bool halved = chip == 1;
    const double k = halved ? oracle::kNominalCurrent3844 : oracle::kNominalCurrent3842;
    for (const QStringList &cells : model.pairRows()) {
        QCOMPARE(cells.size(), SheetModel::pairColumns().size());
        // Standard values have at most three digits: the shown ones are the parts.
        const double rt = read(cells[0], Unit::Ohm);
        const double ct = read(cells[1], Unit::Farad);
        const oracle::Point p = oracle::operatingPoint(rt, ct, halved, k);
        QVERIFY2(fourDigits(read(cells[2], Unit::Hertz), p.frequencyHz), qPrintable(cells[2]));
        QVERIFY2(fourDigits(read(cells[4], Unit::Percent), p.dutyPercent), qPrintable(cells[4]));
        // The duty cycle asked for is a ceiling, not a target: a pair may miss the frequency on
        // either side, but may not go above this limit. It is checked on the calculated value, as
        // a rounded one could hide a small excess.
        QVERIFY2(p.dutyPercent <= duty, qPrintable(cells[4]));
        // The error comes from the calculated frequency, not from the four digits shown, which
        // would spoil its second decimal. A pair at 100.4 kHz for a design of 100 kHz reads "+0.40
        // %".
        QCOMPARE(cells[3], signedPercent(100.0 * (p.frequencyHz / (1000.0 * freq) - 1.0)));
        // Relative to the duty cycle asked for, not in percentage points: 49.5 % where 50 % was
        // asked reads "-1.00 %".
        QCOMPARE(cells[5], signedPercent(100.0 * (p.dutyPercent / duty - 1.0)));
        const double margin = 100.0 * (rt / oracle::stallResistanceOhm(k) - 1.0);
        QVERIFY2(fourDigits(read(cells[6], Unit::Percent), margin), qPrintable(cells[6]));
    }

    // Selecting leaves the ranking alone and changes only which pair the worst case describes, so
    // the rows checked above still hold.
    model.selectPair(row);
    QCOMPARE(model.selectedPair(), row);
    const QStringList &cells = model.pairRows()[std::size_t(row)];
    // Rows count from 0 but the caption counts pairs from 1. The 1 % and 5 % are the default
    // tolerances of SheetSettings; if those change, this text and the scan below must follow.
    QVERIFY2(model.worstCaseCaption().startsWith(
                 QStringLiteral("Worst case of pair %1: RT %2 \u00B11 %, CT %3 \u00B15 %, ")
                     .arg(row + 1)
                     .arg(cells[0], cells[1])),
        qPrintable(model.worstCaseCaption()));
    // The duty cycle's extremes and the lowest frequency lie at corners of the box; the
    // highest frequency at the smallest CT, somewhere across RT's band.
    const double rt = read(cells[0], Unit::Ohm);
    const double ct = read(cells[1], Unit::Farad);
    // The minima start at infinity and the maxima at 0, so the first point replaces all four.
    double fMin = INFINITY, fMax = 0, dMin = INFINITY, dMax = 0;
    // RT is swept in 401 points from 0.99 to 1.01 of its value, passing the nominal one at i =
    // 200. The peak frequency may lie between the ends, so two corners would not do. A step is
    // 0.005 % of RT, fine against the four digits shown.
    for (int i = 0; i <= 400; ++i) {
        const double r = rt * (0.99 + 0.02 * i / 400.0);
        // For CT the two ends of its 5 % band are enough. The discharge current stays at the
        // nominal value throughout, as these settings give no range for it.
        for (double c : { ct * 0.95, ct * 1.05 }) {
            const oracle::Point p = oracle::operatingPoint(r, c, halved, k);
            fMin = std::min(fMin, p.frequencyHz);
            fMax = std::max(fMax, p.frequencyHz);
            dMin = std::min(dMin, p.dutyPercent);
            dMax = std::max(dMax, p.dutyPercent);
        }
    }
    // Frequency comes first and duty cycle second. The size must be settled before either entry is
    // indexed.
    QCOMPARE(model.worstCase().size(), std::size_t(2));
    const auto [f0, f1] = readRange(model.worstCase()[0].value, Unit::Hertz);
    const auto [d0, d1] = readRange(model.worstCase()[1].value, Unit::Percent);
    QVERIFY2(fourDigits(f0, fMin) && fourDigits(f1, fMax), qPrintable(model.worstCase()[0].value));
    QVERIFY2(fourDigits(d0, dMin) && fourDigits(d1, dMax), qPrintable(model.worstCase()[1].value));
}

// Each row gives a part twice, as a user might type it and as the number it must mean, so the
// reading of the notation is tested along with the circuit. The row names speak of 3843 and 3845
// too, because the two chips of a family share one index.
void tst_SheetModel::checkPartsAgainstTheCircuit_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");

    QTest::newRow("3845, 4k7 and 2n2") << 1 << "4k7"
                                       << "2n2" << 4700.0 << 2.2e-9;
    QTest::newRow("3842, 10k and 3n3") << 0 << "10k"
                                       << "3.3nF" << 10e3 << 3.3e-9;
    QTest::newRow("3843, 715 and 12n7") << 0 << "715 ohm"
                                        << "12n7" << 715.0 << 12.7e-9;
    QTest::newRow("3844, 1M and 1u") << 1 << "1M"
                                     << "1u" << 1e6 << 1e-6;
}

void tst_SheetModel::checkPartsAgainstTheCircuit()
{
    QFETCH(int, chip);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);

    SheetSettings settings;
    settings.checkParts = true;
    settings.rtText = rt;
    settings.ctText = ct;
    // The window's design plays no part: here it has none.
    const SheetModel model = evaluated(chip, 0, 0, settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QVERIFY(model.subject().startsWith(QLatin1String("Check parts on the")));
    const bool halved = chip == 1;
    const double k = halved ? oracle::kNominalCurrent3844 : oracle::kNominalCurrent3842;
    const oracle::Point p = oracle::operatingPoint(rtOhm, ctFarad, halved, k);
    // The typed parts have few digits, so their shown texts must read back as the same values.
    // Frequency and duty cycle are calculated and can match only to four digits.
    QCOMPARE(read(figure(model, QStringLiteral("RT")), Unit::Ohm), rtOhm);
    QCOMPARE(read(figure(model, QStringLiteral("CT")), Unit::Farad), ctFarad);
    QVERIFY(
        fourDigits(read(figure(model, QStringLiteral("Frequency")), Unit::Hertz), p.frequencyHz));
    QVERIFY(fourDigits(
        read(figure(model, QStringLiteral("Duty cycle")), Unit::Percent), p.dutyPercent));
    // Given parts leave nothing to rank, so the table is empty although there are figures, and the
    // worst case speaks of "the parts" instead of a numbered pair.
    QVERIFY(model.pairRows().empty());
    QVERIFY2(model.worstCaseCaption().startsWith(QLatin1String("Worst case of the parts: RT ")),
        qPrintable(model.worstCaseCaption()));
}

void tst_SheetModel::sameFiguresAsTamberloCalc_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("current"); // CurrentChoice
    QTest::addColumn<QString>("rt"); // Check parts where given
    QTest::addColumn<QString>("ct");

    // Leaves both part texts empty, and an empty RT is what tells the test to run the row as a
    // design rather than as a check of given parts.
    const auto design
        = [](const char *name, int chip, const char *f, const char *d, int series, int current) {
              QTest::newRow(name) << chip << QString::fromLatin1(f) << QString::fromLatin1(d)
                                  << series << current << QString() << QString();
          };
    design("3842 100k 50% E96", 0, "100", "50", 4, 0);
    design("3842 100k 50% E12, datasheets' range", 0, "100", "50", 1, 2);
    design("3842 500k 45% E192, worst case above 500 kHz", 0, "500", "45", 5, 0);
    design("3842 20k 90% E24, 9 mA", 0, "20", "90", 2, 1);
    design("3842 1k 51% E6", 0, "1", "51", 0, 0);
    design("3844 100k 45% E96", 1, "100", "45", 4, 0);
    design("3844 250k 40% E48, datasheets' range", 1, "250", "40", 3, 2);
    design("3844 50k 25% E192", 1, "50", "25", 5, 1);
    QTest::newRow("check 3845 4k7 2n2") << 1 << QString() << QString() << 4 << 0 << "4k7"
                                        << "2n2";
    QTest::newRow("check 3842 600 100p above 500 kHz")
        << 0 << QString() << QString() << 4 << 2 << "600"
        << "100p";
}

// One engine: the sheet shows, digit for digit, what tamberlo-calc prints in JSON for the
// same design, both series set alike.
void tst_SheetModel::sameFiguresAsTamberloCalc()
{
    QFETCH(int, chip);
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(int, series);
    QFETCH(int, current);
    QFETCH(QString, rt);
    QFETCH(QString, ct);

    SheetSettings settings;
    // The tool takes a single --series for resistors and capacitors alike, so the sheet's two
    // settings have to be made equal.
    settings.rtSeries = settings.ctSeries = kSeries[std::size_t(series)];
    settings.current = CurrentChoice(current);
    // Set on all rows but passed to the tool only for choice 1. On the others the sheet must
    // ignore it, or its figures would part from the tool's.
    settings.currentText = QStringLiteral("9m");
    // The tolerances are spelled out for the tool, while the sheet is left at its defaults of 1 %
    // and 5 %. The worst cases agree only as long as these are the same.
    QStringList arguments = { QStringLiteral("--chip"),
        chip ? QStringLiteral("3844") : QStringLiteral("3842"), QStringLiteral("--rt-tolerance"),
        QStringLiteral("1"), QStringLiteral("--ct-tolerance"), QStringLiteral("5") };
    if (current == 1)
        arguments << QStringLiteral("--discharge-current") << QStringLiteral("9m");
    // No range texts are set in the settings, so this range has to equal the sheet's default
    // lowest and highest current.
    if (current == 2)
        arguments << QStringLiteral("--discharge-current") << QStringLiteral("7.8m:8.8m");
    if (rt.isEmpty()) {
        // The model counts in kHz, so "100" is sent as "100k". The list lengths are tied together
        // by passing the sheet's own pairCount as --top.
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
    // An empty object means that the run failed. The message is the list of arguments, ready to be
    // tried by hand.
    QVERIFY2(!json.isEmpty(), qPrintable(arguments.join(QLatin1Char(' '))));
    const SheetModel model = evaluated(chip, freq.toDouble(), duty.toDouble(), settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));

    // Only a calculated design has "Exact" parts, as opposed to the standard pairs; parts being
    // checked are plain "RT" and "CT".
    const QString prefix = settings.checkParts ? QString() : QStringLiteral("Exact ");
    QCOMPARE(figure(model, prefix + QStringLiteral("RT")),
        text(json[QStringLiteral("rt_ohm")].toDouble(), Unit::Ohm));
    QCOMPARE(figure(model, prefix + QStringLiteral("CT")),
        text(json[QStringLiteral("ct_farad")].toDouble(), Unit::Farad));
    QCOMPARE(figure(model, QStringLiteral("Frequency")),
        text(json[QStringLiteral("frequency_hz")].toDouble(), Unit::Hertz));
    QCOMPARE(figure(model,
                 settings.checkParts ? QStringLiteral("Duty cycle")
                                     : QStringLiteral("Maximum duty cycle")),
        text(json[QStringLiteral("duty_percent")].toDouble(), Unit::Percent));
    // The sheet goes on after the margin to say what it lies above, so only the beginning can be
    // compared with the JSON number.
    QVERIFY(
        figure(model, QStringLiteral("Stall margin"))
            .startsWith(text(json[QStringLiteral("stall_margin_percent")].toDouble(), Unit::Percent)
                + QStringLiteral(" above ")));

    // A missing key reads as an empty array. When parts are checked, that agrees with the sheet's
    // empty table and the loop below does nothing.
    const QJsonArray pairs = json[QStringLiteral("alternatives")].toArray();
    QCOMPARE(int(model.pairRows().size()), int(pairs.size()));
    for (int i = 0; i < pairs.size(); ++i) {
        const QJsonObject p = pairs[i].toObject();
        // The order is that of the sheet's columns: RT, CT, frequency and its error, duty cycle
        // and its error, stall margin. The test against the circuit picks cells by the same
        // positions, so a moved column means changes in both.
        const QStringList expected = { text(p[QStringLiteral("rt_ohm")].toDouble(), Unit::Ohm),
            text(p[QStringLiteral("ct_farad")].toDouble(), Unit::Farad),
            text(p[QStringLiteral("frequency_hz")].toDouble(), Unit::Hertz),
            signedPercent(p[QStringLiteral("frequency_error_percent")].toDouble()),
            text(p[QStringLiteral("duty_percent")].toDouble(), Unit::Percent),
            signedPercent(p[QStringLiteral("duty_error_percent")].toDouble()),
            text(p[QStringLiteral("stall_margin_percent")].toDouble(), Unit::Percent) };
        QCOMPARE(model.pairRows()[std::size_t(i)], expected);
    }

    const QJsonObject worst = json[QStringLiteral("worst_case")].toObject();
    QCOMPARE(model.worstCase().size(), std::size_t(2));
    // The whole text is compared, so the wording "from ... to ..." is fixed here just as in
    // readRange.
    QCOMPARE(model.worstCase()[0].value,
        QStringLiteral("from %1 to %2")
            .arg(text(worst[QStringLiteral("frequency_hz_min")].toDouble(), Unit::Hertz),
                text(worst[QStringLiteral("frequency_hz_max")].toDouble(), Unit::Hertz)));
    QCOMPARE(model.worstCase()[1].value,
        QStringLiteral("from %1 to %2")
            .arg(text(worst[QStringLiteral("duty_percent_min")].toDouble(), Unit::Percent),
                text(worst[QStringLiteral("duty_percent_max")].toDouble(), Unit::Percent)));
    // As many warnings, each about the same figure.
    const QJsonArray warnings = json[QStringLiteral("warnings")].toArray();
    // Only the number of warnings is compared, since the sheet words them for itself. The
    // sentences are checked in the tests that follow.
    QCOMPARE(int(model.messages().size()), int(warnings.size()));
}

// Each row breaks one setting. The reason names the field at fault, and the same sentence serves
// for text that is no number and for a value out of range.
void tst_SheetModel::settingsRefusedInWords_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("currentText");
    QTest::addColumn<QString>("lowText");
    QTest::addColumn<QString>("highText");
    QTest::addColumn<bool>("checkParts");
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");
    QTest::addColumn<QString>("reason");

    const QString currents = QStringLiteral("from 1 mA to 100 mA");
    // A comma is not taken as a decimal sign, so "8,3m" is refused rather than read as some other
    // current.
    QTest::newRow("current not a number") << 1 << "8,3m"
                                          << ""
                                          << "" << false << ""
                                          << ""
                                          << "Discharge current: write a current " + currents;
    QTest::newRow("current too small") << 1 << "0.5m"
                                       << ""
                                       << "" << false << ""
                                       << ""
                                       << "Discharge current: write a current " + currents;
    // Both currents are valid by themselves; only their order is wrong, which gets a sentence of
    // its own.
    QTest::newRow("range highest first")
        << 2 << ""
        << "8.8m"
        << "7.8m" << false << ""
        << ""
        << "Discharge current range: the lowest current comes first";
    QTest::newRow("range half written")
        << 2 << ""
        << "7.8m"
        << "" << false << ""
        << ""
        << "Discharge current range: write two currents " + currents;
    QTest::newRow("RT empty") << 0 << ""
                              << ""
                              << "" << true << ""
                              << "2n2"
                              << "RT: write a resistance from 1 \u03A9 to 100 M\u03A9, such as 4k7";
    QTest::newRow("RT above 100 MOhm") << 0 << ""
                                       << ""
                                       << "" << true << "1G"
                                       << "2n2"
                                       << "RT: write a resistance from 1 \u03A9 to 100 M\u03A9";
    // The same text is good for RT, so the refusal has to come from CT.
    QTest::newRow("CT a resistance") << 0 << ""
                                     << ""
                                     << "" << true << "4k7"
                                     << "4k7"
                                     << "CT: write a capacitance from 1 pF to 1 F, such as 2n2";
}

void tst_SheetModel::settingsRefusedInWords()
{
    QFETCH(int, current);
    QFETCH(QString, currentText);
    QFETCH(QString, lowText);
    QFETCH(QString, highText);
    QFETCH(bool, checkParts);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(QString, reason);

    SheetSettings settings;
    settings.current = CurrentChoice(current);
    settings.currentText = currentText;
    settings.currentLowText = lowText;
    settings.currentHighText = highText;
    settings.checkParts = checkParts;
    settings.rtText = rt;
    settings.ctText = ct;
    // This design gives figures with the default settings, so a refusal here can only come from
    // the settings.
    const SheetModel model = evaluated(0, 100, 50, settings);
    QVERIFY(!model.hasFigures());
    QVERIFY2(model.reason().startsWith(reason), qPrintable(model.reason()));
    QVERIFY(model.figures().empty());
}

void tst_SheetModel::warningsInWords_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<QString>("rt"); // Check parts where given
    QTest::addColumn<QString>("ct");
    QTest::addColumn<QString>("message");

    // The design itself is at 500 kHz, on the limit and not above it. The tolerances take it over:
    // a CT 5 % low alone raises the frequency by roughly 1 / 0.95, about 5 %.
    QTest::newRow("worst case above 500 kHz")
        << 0 << 500.0 << 45.0 << QString() << QString()
        << "At worst the frequency reaches 525.5 kHz, above 500 kHz, the most for the 3842/43.";
    // Here the nominal frequency is already over the limit, which calls for the other sentence,
    // without "At worst".
    QTest::newRow("parts above 500 kHz")
        << 0 << 0.0 << 0.0 << "600"
        << "1n"
        << "The frequency 1.188 MHz is above 500 kHz, the most for the 3842/43.";
}

void tst_SheetModel::warningsInWords()
{
    QFETCH(int, chip);
    QFETCH(double, freq);
    QFETCH(double, duty);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(QString, message);

    SheetSettings settings;
    settings.ctSeries = ESeries::E96; // as tamberlo-calc --series E96 takes them
    // A row with an RT checks parts, and its design of 0 kHz and 0 % is then ignored.
    settings.checkParts = !rt.isEmpty();
    settings.rtText = rt;
    settings.ctText = ct;
    const SheetModel model = evaluated(chip, freq, duty, settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QStringList texts;
    for (const Message &m : model.messages())
        texts << m.text;
    // The message needs to be among those shown, not the only one, as a design can draw several
    // warnings. On failure all of them are printed.
    QVERIFY2(texts.contains(message), qPrintable(texts.join(QLatin1Char('\n'))));
}

namespace {

// One finding to be put into words: the verdict with its numbers, the mode that sets the phrasing,
// and the full sentence in UTF-8.
struct Worded {
    const char *name;
    Verdict verdict;
    DesignMode mode;
    const char *sentence;
};

// Builds a verdict and lets the callback fill in just the numbers its finding carries. The rest
// stay as the constructor left them, and the wording can depend on that, as with a required margin
// that is not given.
Verdict verdictOf(
    Finding finding, Subject subject, Family family, const std::function<void(Verdict &)> &numbers)
{
    Verdict v(finding, subject);
    v.family = family;
    numbers(v);
    return v;
}

// Each finding with the numbers it carries, and the sentence the sheet makes of it.
const std::vector<Worded> &wordedFindings()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for both the row list and the test that indexes it.
    static const std::vector<Worded> table = {
        { "no discharge time",
            verdictOf(Finding::NoDischargeTime, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    // Rounds to "100.0 %" at four digits, although the duty cycle is still below
                    // the maximum.
                    v.dutyPercent = 99.9999;
                    // The meaning of limit depends on the finding: here it is a resistance in
                    // ohms, while in the rows about frequency it is in hertz.
                    v.limit = kMaxRtOhm;
                }),
            DesignMode::Forward,
            "At 100.0 % too little time is left to discharge CT: RT would be above 100 M\u03A9." },
        { "design stalls",
            verdictOf(Finding::Stalls, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 457.9;
                    v.currentA = 0.0083;
                    v.stallOhm = 3.8 / 0.0083;
                }),
            DesignMode::Forward,
            "This design does not oscillate: its RT, 457.9 \u03A9, lies at or too close above "
            "457.8 \u03A9 (3.8 V over the 8.3 mA discharge current) for the 3842/43 to "
            "discharge CT." },
        { "parts stall",
            verdictOf(Finding::Stalls, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    v.rtOhm = 330.0;
                    v.currentA = 0.01;
                    v.stallOhm = 380.0;
                }),
            DesignMode::Parts,
            "These parts do not oscillate: RT 330.0 \u03A9 is at or below 380.0 \u03A9 (3.8 V over "
            "the 10 mA discharge current), so the 3844/45 cannot discharge CT." },
        { "CT out of range",
            verdictOf(Finding::CtOutOfRange, Subject::Design, Family::UC3842,
                [](Verdict &v) { v.ctFarad = 1.5; }),
            DesignMode::Forward, "The design needs CT 1500000 \u00B5F, outside 1 pF to 1 F." },
        { "no standard pair",
            verdictOf(Finding::NoStandardPair, Subject::BestPair, Family::UC3844,
                [](Verdict &v) {
                    // The verdict carries the resistors' series only. The E12 of the capacitors in
                    // the sentence comes from the voice that the test passes in.
                    v.series = ESeries::E96;
                    v.dutyPercent = 3.0;
                    v.limit = 250e3;
                }),
            DesignMode::Forward,
            "No pair of E96 resistors and E12 capacitors oscillates with a duty cycle of at most "
            "3.000 % and at most 250 kHz." },
        { "a corner stalls",
            verdictOf(Finding::CornerStalls, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 475.0;
                    v.tolerancePercent = 1.0;
                    v.stalledRtOhm = 470.26;
                    v.currentA = 0.0078;
                    v.stallOhm = 3.8 / 0.0078;
                }),
            DesignMode::Forward,
            "At a corner of the tolerances the oscillator stops: RT 475.0 \u03A9 less 1 %, 470.3 "
            "\u03A9, with 7.8 mA discharge current is at or below 487.2 \u03A9 (3.8 V over the "
            "current), so the 3842/43 cannot discharge CT." },
        { "rounded RT stalls",
            verdictOf(Finding::RoundedRtStalls, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    // The gap to the stall resistance, 380.01 - 380.0, is a hair off 0.01 in
                    // binary and still shows as 0.01000 with four digits.
                    v.rtOhm = 380.01;
                    v.roundedRtOhm = 380.0;
                    v.stallOhm = 380.0;
                }),
            DesignMode::Forward,
            "RT rounded to four digits, 380.0 \u03A9, would not oscillate: the design's RT lies "
            "only 0.01000 \u03A9 above the stall resistance, 380.0 \u03A9." },
        { "best pair near the stall, tolerances given",
            verdictOf(Finding::NearStall, Subject::BestPair, Family::UC3842,
                [](Verdict &v) {
                    v.series = ESeries::E96;
                    v.rtOhm = 464.0;
                    v.marginPercent = 1.35;
                    v.stallOhm = 3.8 / 0.0083;
                    // With a required margin the sentence names it, 7.500 %; the next row leaves
                    // it unset and gets the general remark on tolerances instead.
                    v.requiredMarginPercent = 7.5;
                }),
            DesignMode::Forward,
            "The RT of pair 1, 464.0 \u03A9, lies only 1.350 % above the stall resistance 457.8 "
            "\u03A9: its tolerance and the discharge current's spread need more than 7.500 %." },
        { "design near the stall, no tolerance",
            verdictOf(Finding::NearStall, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 460.0;
                    v.marginPercent = 0.4737;
                    v.stallOhm = 3.8 / 0.0083;
                }),
            DesignMode::Forward,
            "The design's RT, 460.0 \u03A9, lies only 0.4737 % above the stall resistance 457.8 "
            "\u03A9: a resistor's tolerance or a chip's lower discharge current can stop the "
            "oscillator." },
        { "worst case above the maximum",
            verdictOf(Finding::WorstCaseAboveMaximumFrequency, Subject::BestPair, Family::UC3842,
                [](Verdict &v) {
                    // Above the limit by the tolerances only, so the verdict concerns the best
                    // pair and the sentence begins with "At worst".
                    v.frequencyHz = 525.5e3;
                    v.limit = 500e3;
                }),
            DesignMode::Forward,
            "At worst the frequency reaches 525.5 kHz, above 500 kHz, the most for the 3842/43." },
        { "parts above the maximum",
            verdictOf(Finding::AboveMaximumFrequency, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    v.frequencyHz = 1.2e6;
                    v.limit = 250e3;
                }),
            DesignMode::Parts,
            "The frequency 1.200 MHz is above 250 kHz, the most for the 3844/45." },
    };
    return table;
}

} // namespace

void tst_SheetModel::everyFindingInWords_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < wordedFindings().size(); ++i)
        QTest::newRow(wordedFindings()[i].name) << int(i);
}

// Calls verdictText directly, without a model, so findings that are hard to bring about with a
// real design are covered too. The sentence is compared as a whole, not just its beginning.
void tst_SheetModel::everyFindingInWords()
{
    QFETCH(int, index);
    const Worded &w = wordedFindings()[std::size_t(index)];
    // The voice supplies what a verdict does not know: the mode, the names for the RT of the
    // design and of the best pair, and the capacitors' series.
    const VerdictVoice voice { w.mode,
        w.mode == DesignMode::Parts ? QStringLiteral("RT") : QStringLiteral("The design's RT"),
        QStringLiteral("The RT of pair 1"), ESeries::E12 };
    QCOMPARE(verdictText(w.verdict, voice), QString::fromUtf8(w.sentence));
}

void tst_SheetModel::selectionStaysWhileThePairsDo()
{
    SheetModel model = evaluated(0, 100, 50);
    model.selectPair(3);
    QCOMPARE(model.selectedPair(), 3);
    QVERIFY(model.worstCaseCaption().startsWith(QLatin1String("Worst case of pair 4:")));
    // There is no such row. The call must leave the selection as it was, neither clearing it nor
    // moving to the last pair.
    model.selectPair(99);
    QCOMPARE(model.selectedPair(), 3);
    // Another tolerance: the same pairs, the same one selected, its box wider.
    SheetSettings wider;
    // Tolerances widen the worst case but do not enter into the ranking, so the list stays the
    // same and the user's choice must survive the update.
    wider.rtTolerancePercent = 5.0;
    model.update({ 0, 100, 50 }, wider);
    QCOMPARE(model.selectedPair(), 3);
    QVERIFY2(model.worstCaseCaption().contains(QStringLiteral("\u00B15 %, CT")),
        qPrintable(model.worstCaseCaption()));
    // Another design: other pairs, and the best is selected again.
    model.update({ 0, 200, 50 }, wider);
    QCOMPARE(model.selectedPair(), 0);
}

void tst_SheetModel::copiedTexts()
{
    SheetSettings settings;
    settings.rtSeries = settings.ctSeries = ESeries::E96;
    settings.pairCount = 3;
    SheetModel model = evaluated(0, 100, 50, settings);
    model.selectPair(1);
    const QStringList &cells = model.pairRows()[1];
    // The selection is copied as one line, so that it fits into running text; it numbers pairs
    // from 1 and names the series of RT and CT in turn.
    const QString selection = model.selectionText();
    QVERIFY2(
        selection.startsWith(QStringLiteral("Pair 2 (E96 and E96) on the 3842/43: RT %1, CT %2;")
                                 .arg(cells[0], cells[1])),
        qPrintable(selection));
    QVERIFY(selection.contains(model.worstCase()[0].value));
    QVERIFY(!selection.contains(QLatin1Char('\n')));

    const QStringList lines = model.tableText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5); // header, three pairs, and the end of the last line
    // Tabs between cells and a newline after each row let a spreadsheet split the pasted table
    // into columns. The cells are the sheet's own texts, units included.
    QCOMPARE(lines[0], SheetModel::pairColumns().join(QLatin1Char('\t')));
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(lines[i], model.pairRows()[std::size_t(i - 1)].join(QLatin1Char('\t')));
    QVERIFY(lines[4].isEmpty());
}

// Runs the tests without a GUI application, so no display is needed; the model has to work without
// widgets. The .moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(tst_SheetModel)
#include "tst_sheetmodel.moc"
