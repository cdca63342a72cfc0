// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's model: what it shows for the window's design and its own settings,
// checked against the reference designs and the oscillator worked out afresh.
#include "oracle/oscillator.h"
#include "reference_designs.h"
#include "sheetfigures.h"

#ifdef TAMBERLO_PLOT
#include "gui/sheetchart.h"
#endif

#include "core/part.h"
#include "gui/sheetwords.h"

#include <QtTest>

#include <vector>

#include <algorithm>
#include <cmath>

using namespace sheettest;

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
    void settingsRefusedInWords_data();
    void settingsRefusedInWords();
    void chipSpreadRefusedInWords_data();
    void chipSpreadRefusedInWords();
    void warningsInWords_data();
    void warningsInWords();
    void windowsOwnPartsNamed_data();
    void windowsOwnPartsNamed();
    void selectionStaysWhileThePairsDo();
    void copiedTexts();
    void tableReadsBackInTheLocale_data();
    void tableReadsBackInTheLocale();
    void chartOfTheSheet();
    void fileNamesFromTheDesign_data();
    void fileNamesFromTheDesign();
    void partsOfAnotherLine_data();
    void partsOfAnotherLine();
    void chipNamedByThePart_data();
    void chipNamedByThePart();
    void spreadWithinThePart_data();
    void spreadWithinThePart();
    void partsSpreadOverTemperature_data();
    void partsSpreadOverTemperature();
};

void tst_SheetModel::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_SheetModel::exactPartsOfReferenceDesigns_data()
{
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
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QCOMPARE(figure(model, QStringLiteral("Exact RT")), QString::fromUtf8(d.cliRt));
    QCOMPARE(figure(model, QStringLiteral("Exact CT")), QString::fromUtf8(d.cliCt));
    QCOMPARE(
        read(figure(model, QStringLiteral("Frequency")), Unit::Hertz), d.frequencyKHz * 1000.0);
    QCOMPARE(
        read(figure(model, QStringLiteral("Maximum duty cycle")), Unit::Percent), d.dutyPercent);
    // 3844/45: the oscillator at twice the output; 3842/43 has no such line.
    const QString oscillator = figure(model, QStringLiteral("Oscillator"));
    if (d.chipIndex == 1)
        QCOMPARE(read(oscillator, Unit::Hertz), 2000.0 * d.frequencyKHz);
    else
        QVERIFY(oscillator.startsWith(QLatin1String("(no figure")));
    QVERIFY(model.reason().isEmpty());
}

void tst_SheetModel::noFigureWhereThereIsNoDesign_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<QString>("reason");

    QTest::newRow("3842 at 0 kHz") << 0 << 0.0 << 50.0 << "At 0 kHz there is no period";
    QTest::newRow("3844 at 0 kHz, 0 %") << 1 << 0.0 << 0.0 << "At 0 kHz there is no period";
    QTest::newRow("3842 at 100 %") << 0 << 100.0 << 100.0 << "At 100 %, the 3842/43's maximum";
    QTest::newRow("3844 at 50 %") << 1 << 250.0 << 50.0 << "At 50 %, the 3844/45's maximum";
    QTest::newRow("0 %: never on") << 0 << 100.0 << 0.0 << "At 0 % the output is never on";
    QTest::newRow("3842 at 1 % stalls")
        << 0 << 100.0 << 1.0 << "This design does not oscillate: its RT, 457.8 \u03A9,";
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
    QCOMPARE(int(model.pairRows().size()), settings.pairCount);
    QCOMPARE(model.selectedPair(), 0);
    const bool halved = chip == 1;
    const double k = oracle::kChipCurrent; // for all four parts
    for (const QStringList &cells : model.pairRows()) {
        QCOMPARE(cells.size(), SheetModel::pairColumns().size());
        // Standard values have at most three digits: the shown ones are the parts.
        const double rt = read(cells[0], Unit::Ohm);
        const double ct = read(cells[1], Unit::Farad);
        const oracle::Point p = oracle::operatingPoint(rt, ct, halved, k);
        QVERIFY2(fourDigits(read(cells[2], Unit::Hertz), p.frequencyHz), qPrintable(cells[2]));
        QVERIFY2(fourDigits(read(cells[4], Unit::Percent), p.dutyPercent), qPrintable(cells[4]));
        QVERIFY2(p.dutyPercent <= duty, qPrintable(cells[4]));
        QCOMPARE(cells[3], signedPercent(100.0 * (p.frequencyHz / (1000.0 * freq) - 1.0)));
        QCOMPARE(cells[5], signedPercent(100.0 * (p.dutyPercent / duty - 1.0)));
        // At the worst corner: RT 1 % low, the lowest current and the widest swing.
        const double margin = oracle::cornerStallMarginPercent(rt, 0.01);
        QVERIFY2(fourDigits(read(cells[6], Unit::Percent), margin), qPrintable(cells[6]));
    }

    model.selectPair(row);
    QCOMPARE(model.selectedPair(), row);
    const QStringList &cells = model.pairRows()[std::size_t(row)];
    QVERIFY2(model.worstCaseCaption().startsWith(
                 QStringLiteral("Worst case of pair %1: RT %2 \u00B11 %, CT %3 \u00B15 %, ")
                     .arg(row + 1)
                     .arg(cells[0], cells[1])),
        qPrintable(model.worstCaseCaption()));
    // The duty cycle's extremes and the lowest frequency lie at corners of the box; the
    // highest frequency at the smallest CT, somewhere across RT's band. The chip's current
    // and swing at the ends of their spread.
    const double rt = read(cells[0], Unit::Ohm);
    const double ct = read(cells[1], Unit::Farad);
    double fMin = INFINITY, fMax = 0, dMin = INFINITY, dMax = 0;
    std::vector<oracle::Chip> corners;
    for (double current : { oracle::kChipCurrentMin, oracle::kChipCurrentMax })
        for (double swing : { oracle::kChipSwingMin, oracle::kChipSwingMax })
            corners.push_back(oracle::chipWithSwing(swing, current));
    for (int i = 0; i <= 400; ++i) {
        const double r = rt * (0.99 + 0.02 * i / 400.0);
        for (double c : { ct * 0.95, ct * 1.05 })
            for (const oracle::Chip &corner : corners) {
                const oracle::Point p = oracle::operatingPointOn(r, c, halved, corner);
                fMin = std::min(fMin, p.frequencyHz);
                fMax = std::max(fMax, p.frequencyHz);
                dMin = std::min(dMin, p.dutyPercent);
                dMax = std::max(dMax, p.dutyPercent);
            }
    }
    QCOMPARE(model.worstCase().size(), std::size_t(2));
    const auto [f0, f1] = readRange(model.worstCase()[0].value, Unit::Hertz);
    const auto [d0, d1] = readRange(model.worstCase()[1].value, Unit::Percent);
    QVERIFY2(fourDigits(f0, fMin) && fourDigits(f1, fMax), qPrintable(model.worstCase()[0].value));
    QVERIFY2(fourDigits(d0, dMin) && fourDigits(d1, dMax), qPrintable(model.worstCase()[1].value));
}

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
    const oracle::Point p = oracle::operatingPoint(rtOhm, ctFarad, halved, oracle::kChipCurrent);
    QCOMPARE(read(figure(model, QStringLiteral("RT")), Unit::Ohm), rtOhm);
    QCOMPARE(read(figure(model, QStringLiteral("CT")), Unit::Farad), ctFarad);
    QVERIFY(
        fourDigits(read(figure(model, QStringLiteral("Frequency")), Unit::Hertz), p.frequencyHz));
    QVERIFY(fourDigits(
        read(figure(model, QStringLiteral("Duty cycle")), Unit::Percent), p.dutyPercent));
    QVERIFY(model.pairRows().empty());
    QVERIFY2(model.worstCaseCaption().startsWith(QLatin1String("Worst case of the parts: RT ")),
        qPrintable(model.worstCaseCaption()));
}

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

    const auto rowOf
        = [](const char *name, int current, const char *value, const char *low, const char *high,
              bool check, const char *rt, const char *ct, const QString &reason) {
              QTest::newRow(name) << current << QString::fromUtf8(value) << QString::fromUtf8(low)
                                  << QString::fromUtf8(high) << check << QString::fromUtf8(rt)
                                  << QString::fromUtf8(ct) << reason;
          };
    const QString currents = QStringLiteral("from 1 mA to 100 mA");
    const QString one = QStringLiteral("Discharge current: write a current ") + currents;
    const QString two = QStringLiteral("Discharge current range: write two currents ") + currents;
    const QString rt = QStringLiteral("RT: write a resistance from 1 \u03A9 to 100 M\u03A9");
    rowOf("current not a number", 1, "8,3m", "", "", false, "", "", one);
    rowOf("current too small", 1, "0.5m", "", "", false, "", "", one);
    rowOf("range highest first", 2, "", "8.8m", "7.8m", false, "", "",
        QStringLiteral("Discharge current range: the lowest current comes first"));
    rowOf("range half written", 2, "", "7.8m", "", false, "", "", two);
    rowOf("RT empty", 0, "", "", "", true, "", "2n2", rt + QStringLiteral(", such as 4k7"));
    rowOf("RT above 100 MOhm", 0, "", "", "", true, "1G", "2n2", rt);
    rowOf("check parts, current not a number", 1, "abc", "", "", true, "4k7", "2n2", one);
    rowOf("CT a resistance", 0, "", "", "", true, "4k7", "4k7",
        QStringLiteral("CT: write a capacitance from 1 pF to 1 F, such as 2n2"));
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
    const SheetModel model = evaluated(0, 100, 50, settings);
    QVERIFY(!model.hasFigures());
    QVERIFY2(model.reason().startsWith(reason), qPrintable(model.reason()));
    QVERIFY(model.figures().empty());
    // Refused or not, the sheet is about what its mode says.
    QCOMPARE(model.request().mode == DesignMode::Parts, checkParts);
    QCOMPARE(model.subject().startsWith(QLatin1String("Check parts")), checkParts);
}

void tst_SheetModel::warningsInWords_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<QString>("rt"); // Check parts where given
    QTest::addColumn<QString>("ct");
    QTest::addColumn<QString>("message");

    QTest::newRow("worst case above 500 kHz")
        << 0 << 500.0 << 45.0 << QString() << QString()
        << "At worst the frequency reaches 604.7 kHz, above 500 kHz, the most for the 3842/43.";
    QTest::newRow("parts above 500 kHz")
        << 0 << 0.0 << 0.0 << "600"
        << "1n"
        << "The frequency 1.188 MHz is above 500 kHz, the most for the 3842/43.";
    QTest::newRow("the design's RT below 5 kOhm")
        << 0 << 100.0 << 50.0 << QString() << QString()
        << "The design's RT, 722.9 \u03A9, lies below the recommended 5 k\u03A9: below it the "
           "frequency drifts with temperature, part tolerances and process.";
    QTest::newRow("the best pair's RT below 5 kOhm")
        << 0 << 100.0 << 50.0 << QString() << QString()
        << "The RT of pair 1, 715.0 \u03A9, lies below the recommended 5 k\u03A9: below it the "
           "frequency drifts with temperature, part tolerances and process.";
    QTest::newRow("given CT below 1 nF")
        << 1 << 0.0 << 0.0 << "10k"
        << "820p"
        << "CT, 820.0 pF, lies below the recommended 1 nF: below it the frequency drifts with "
           "temperature, part tolerances and process.";
    QTest::newRow("3843 at 45 %: the 3844/45's parts")
        << 0 << 100.0 << 45.0 << QString() << QString()
        << "A 3844/45 makes 100 kHz at 45 % with RT 3.537 k\u03A9 and CT 2.328 nF.";
    // The best pair's RT, 1 % up, with the highest current (8.8 mA) and the narrowest swing
    // (1.5 V): below k·RT = 6 V the narrower swing gives the longer share of charge.
    QTest::newRow("the best pair's worst-case duty above 40 %")
        << 0 << 100.0 << 40.0 << QString() << QString()
        << "At worst the duty cycle reaches 43.78 %, above the Dmax of 40 % asked for.";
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
    settings.checkParts = !rt.isEmpty();
    settings.rtText = rt;
    settings.ctText = ct;
    const SheetModel model = evaluated(chip, freq, duty, settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QStringList texts;
    for (const Message &m : model.messages())
        texts << m.text;
    QVERIFY2(texts.contains(message), qPrintable(texts.join(QLatin1Char('\n'))));
}

void tst_SheetModel::chipSpreadRefusedInWords_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("swing");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("reason");

    const QString swings = QStringLiteral("Threshold swing: write a swing in volts above 0.1 V and "
                                          "below 4 V, or two as MIN:MAX, such as 1.5:1.81.");
    QTest::newRow("swing highest first") << 0 << "1.81:1.5"
                                         << "25"
                                         << "Threshold swing: the lowest swing comes first.";
    QTest::newRow("swing of 4 V") << 0 << "1.5:4"
                                  << "25" << swings;
    QTest::newRow("swing of 0.1 V") << 0 << "0.1"
                                    << "25" << swings;
    QTest::newRow("swing not a number") << 1 << "1,6"
                                        << "25" << swings;
    QTest::newRow("swing in percent") << 1 << "16%"
                                      << "25" << swings;
    QTest::newRow("temperatures highest first")
        << 1 << "1.5:1.81"
        << "70:0"
        << "Temperature: the lowest temperature comes first.";
    QTest::newRow("temperature not a number")
        << 1 << "1.5:1.81"
        << "warm"
        << "Temperature: write a temperature in \u00B0C, or two as MIN:MAX, such as 0:70.";
    // As tamberlo-calc --chip 3842/43 reads the family: the commercial grade, 0 to 70 °C.
    QTest::newRow("-40 degrees on the 3842/43")
        << 0 << "1.5:1.81"
        << "-40:25"
        << "Temperature: the 3842/43 runs from 0 \u00B0C to 70 \u00B0C.";
}

// The swing and the temperatures refused as tamberlo-calc refuses them, and no figure shown.
void tst_SheetModel::chipSpreadRefusedInWords()
{
    QFETCH(int, chip);
    QFETCH(QString, swing);
    QFETCH(QString, temperature);
    QFETCH(QString, reason);

    SheetSettings settings;
    settings.swingText = swing;
    settings.temperatureText = temperature;
    const SheetModel model = evaluated(chip, 100, 45, settings);
    QVERIFY(!model.hasFigures());
    QCOMPARE(model.reason(), reason);
    QVERIFY(model.figures().empty());
}

void tst_SheetModel::windowsOwnPartsNamed_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<QString>("kind"); // "runs", "stalls" or "none"

    QTest::newRow("3844 100 kHz 45 %: the window's 10 mA parts run slower")
        << 1 << 100.0 << 45.0 << "runs";
    QTest::newRow("3845 40 kHz 30 %: the window's 10 mA parts run slower")
        << 1 << 40.0 << 30.0 << "runs";
    QTest::newRow("3844 100 kHz 15 %: the window's 10 mA parts stall on a typical chip")
        << 1 << 100.0 << 15.0 << "stalls";
    QTest::newRow("3842 100 kHz 45 %: the window's parts are the sheet's")
        << 0 << 100.0 << 45.0 << "none";
}

// The sheet computes with the typical 8.3 mA chip; where the window's own parts (its 10 mA
// for 3844/45) run otherwise on it, or stall, the sheet says so and names the 10 mA.
void tst_SheetModel::windowsOwnPartsNamed()
{
    QFETCH(int, chip);
    QFETCH(double, freq);
    QFETCH(double, duty);
    QFETCH(QString, kind);

    const bool halved = chip == 1;
    const SheetModel model = evaluated(chip, freq, duty);
    const oracle::Parts typical = oracle::design(1e3 * freq, duty, halved, oracle::kChipCurrent);
    const double windowCurrent = halved ? oracle::kNominalCurrent3844 : oracle::kNominalCurrent3842;
    const oracle::Parts window = oracle::design(1e3 * freq, duty, halved, windowCurrent);
    const QString note = model.windowNote();
    if (kind == QLatin1String("none")) {
        QVERIFY2(note.isEmpty(), qPrintable(note));
        return;
    }
    QVERIFY2(
        note.startsWith(QStringLiteral("The window's RT %1 and CT %2, from its 10 mA model "
                                       "of the 3844/45, ")
                            .arg(text(window.rtOhm, Unit::Ohm), text(window.ctFarad, Unit::Farad))),
        qPrintable(note));
    if (kind == QLatin1String("stalls")) {
        // RT at or below 3.8 V over 8.3 mA: no oscillation on a typical chip.
        QVERIFY(window.rtOhm <= oracle::stallResistanceOhm(oracle::kChipCurrent));
        QVERIFY2(note.contains(QStringLiteral("stall on a chip within its datasheet's limits")),
            qPrintable(note));
        // On the typical chip itself: its 1.6 V swing as written, and 3.8 V over 8.3 mA.
        QVERIFY2(note.endsWith(
                     QStringLiteral("RT %1 with 8.3 mA discharge current and a threshold "
                                    "swing of 1.6 V is at or below that chip's stall "
                                    "resistance %2.")
                         .arg(text(window.rtOhm, Unit::Ohm),
                             text(oracle::stallResistanceOhm(oracle::kChipCurrent), Unit::Ohm))),
            qPrintable(note));
        QVERIFY2(model.hasFigures() ? model.messages().back().text == note
                                    : model.reason().endsWith(note),
            qPrintable(model.reason()));
        return;
    }
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    // The sheet's exact parts are the 8.3 mA chip's.
    QVERIFY(fourDigits(read(figure(model, QStringLiteral("Exact RT")), Unit::Ohm), typical.rtOhm));
    QVERIFY(
        fourDigits(read(figure(model, QStringLiteral("Exact CT")), Unit::Farad), typical.ctFarad));
    const oracle::Point p
        = oracle::operatingPoint(window.rtOhm, window.ctFarad, halved, oracle::kChipCurrent);
    QVERIFY2(note.endsWith(
                 QStringLiteral("give %1 at %2 on a typical chip (8.3 mA).")
                     .arg(text(p.frequencyHz, Unit::Hertz), text(p.dutyPercent, Unit::Percent))),
        qPrintable(note));
    QCOMPARE(model.messages().back().text, note);
}

void tst_SheetModel::selectionStaysWhileThePairsDo()
{
    SheetModel model = evaluated(0, 100, 50);
    model.selectPair(3);
    QCOMPARE(model.selectedPair(), 3);
    QVERIFY(model.worstCaseCaption().startsWith(QLatin1String("Worst case of pair 4:")));
    model.selectPair(99);
    QCOMPARE(model.selectedPair(), 3);
    // Another tolerance: the same pairs, the same one selected, its box wider.
    SheetSettings wider;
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
    const QString selection = model.selectionText();
    QVERIFY2(
        selection.startsWith(QStringLiteral("Pair 2 (E96 and E96) on the 3842/43: RT %1, CT %2;")
                                 .arg(cells[0], cells[1])),
        qPrintable(selection));
    QVERIFY(selection.contains(model.worstCase()[0].value));
    QVERIFY(!selection.contains(QLatin1Char('\n')));
}

void tst_SheetModel::tableReadsBackInTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("en_US") << QStringLiteral("en_US");
    QTest::newRow("de_DE") << QStringLiteral("de_DE");
}

// Copy table as a spreadsheet of the locale reads it: a header line of names and units, then
// one pair a line of plain numbers in those units, which that locale's parser reads back to
// the pair's figures, and which agree with the cells the table shows.
void tst_SheetModel::tableReadsBackInTheLocale()
{
    QFETCH(QString, locale);
    const QLocale spreadsheet = locale == QLatin1String("C") ? QLocale::c() : QLocale(locale);
    QLocale::setDefault(spreadsheet);

    SheetSettings settings;
    settings.pairCount = 3;
    const SheetModel model = evaluated(0, 100, 45, settings);
    QVERIFY(model.result());
    const QStringList lines = model.tableText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5); // header, three pairs, and the end of the last line
    QCOMPARE(lines[0],
        QStringLiteral("RT (\u03A9)\tCT (nF)\tFrequency (kHz)\tFrequency error (%)\t"
                       "Duty cycle (%)\tDuty error (%)\tStall margin (%)"));
    QVERIFY(lines[4].isEmpty());
    const Unit shownUnits[] = { Unit::Ohm, Unit::Farad, Unit::Hertz, Unit::Percent, Unit::Percent,
        Unit::Percent, Unit::Percent };
    const double scales[] = { 1.0, 1e-9, 1e3, 1.0, 1.0, 1.0, 1.0 };
    for (std::size_t i = 0; i < 3; ++i) {
        const QStringList cells = lines[int(i) + 1].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 7);
        const StandardPair &pair = model.result()->standard[i].pair;
        const double exact[] = { pair.rtOhm, pair.ctFarad * 1e9, pair.frequencyHz / 1e3,
            100.0 * pair.frequencyError, pair.dutyPercent, 100.0 * pair.dutyError,
            model.result()->standard[i].stallMarginPercent };
        for (int c = 0; c < 7; ++c) {
            bool ok = false;
            const double value = spreadsheet.toDouble(cells[c], &ok);
            QVERIFY2(ok, qPrintable(cells[c]));
            QVERIFY2(std::abs(value - exact[c]) <= 1e-9 * std::abs(exact[c]), qPrintable(cells[c]));
            // The same figure as the table's cell shows with four digits (the errors with two
            // decimals), in the heading's unit.
            const QString shown = model.pairRows()[i][c];
            const double cell = c == 3 || c == 5 ? spreadsheet.toDouble(shown.chopped(2))
                                                 : read(shown, shownUnits[c]) / scales[c];
            QVERIFY2(c == 3 || c == 5 ? std::abs(value - cell) <= 0.005 + 1e-12
                                      : fourDigits(cell, value),
                qPrintable(shown + QStringLiteral(" ~ ") + cells[c]));
        }
    }
}

// The sheet's chart names both series, shades the recommended RTs and carries the sheet's
// messages as its notes: those of the selected pair where another one is.
void tst_SheetModel::chartOfTheSheet()
{
#ifdef TAMBERLO_PLOT
    SheetModel model = evaluated(0, 100, 50);
    QVERIFY(model.hasFigures());
    const auto notesOf = [](const SheetModel &m) {
        std::vector<std::string> texts;
        for (const Message &message : m.messages())
            texts.push_back(message.text.toStdString());
        return texts;
    };
    tamberlo::plot::ChartData chart = chartData(model);
    QCOMPARE(chart.seriesName, std::string("E96"));
    QCOMPARE(chart.ctSeriesName, std::string("E12"));
    QVERIFY(chart.recommendedRt);
    QCOMPARE(chart.recommendedRt->lowOhm, 5e3);
    QCOMPARE(chart.recommendedRt->highOhm, 100e3);
    QVERIFY(!chart.notes.empty()); // 722.9 ohm lies below 5 kOhm
    QCOMPARE(chart.notes, notesOf(model));
    model.selectPair(2);
    chart = chartData(model);
    QCOMPARE(chart.notes, notesOf(model));
    QVERIFY(std::any_of(chart.notes.begin(), chart.notes.end(),
        [](const std::string &note) { return note.find("The RT of pair 3, ") == 0; }));
    QVERIFY(chart.worstCase);
    QCOMPARE(chart.worstCase->rtMinOhm, model.selectedWorstCase()->rtOhm * 0.99);
    // The chart's chosen pair is the selected one, whose box it draws.
    QCOMPARE(chart.selectedPair, std::size_t(2));
    QCOMPARE(chart.standardPairs[2].rtOhm, model.selectedWorstCase()->rtOhm);
#else
    QSKIP("built without the chart module");
#endif
}

void tst_SheetModel::fileNamesFromTheDesign_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("duty");
    QTest::addColumn<QString>("stem");
    QTest::newRow("3842, 100 kHz, 45 %")
        << QStringLiteral("C") << 0 << 100.0 << 45.0 << QStringLiteral("UC3842-100kHz-45pct");
    QTest::newRow("3844, 250 kHz, 40.5 %, German desktop")
        << QStringLiteral("de_DE") << 1 << 250.0 << 40.5 << QStringLiteral("UC3844-250kHz-40.5pct");
    QTest::newRow("no design, no name") << QStringLiteral("C") << 0 << 0.0 << 45.0 << QString();
}

// What the sheet saves is offered under a name that says the design, the same on every
// desktop.
void tst_SheetModel::fileNamesFromTheDesign()
{
    QFETCH(QString, locale);
    QFETCH(int, chip);
    QFETCH(double, frequency);
    QFETCH(double, duty);
    QFETCH(QString, stem);
    QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
    QCOMPARE(evaluated(chip, frequency, duty).fileStem(), stem);

    SheetSettings parts;
    parts.checkParts = true;
    parts.rtText = QStringLiteral(" 4k7");
    parts.ctText = QStringLiteral("2.2 nF");
    if (!stem.isEmpty())
        QCOMPARE(evaluated(chip, frequency, duty, parts).fileStem(),
            stem.left(6) + QStringLiteral("-RT4k7-CT2.2_nF"));
}

namespace {

// The sheet's settings for a line, with its fields as the Part selector leaves them: the
// line's own spread of the swing.
SheetSettings onLine(PartLine line)
{
    SheetSettings settings;
    settings.part = line;
    settings.swingText = lineFieldTexts(line).swing;
    return settings;
}

// The circuit of a line's typical chip, its figures read from its datasheet.
oracle::Chip circuitOf(long double lowerVolts, long double upperVolts, long double currentA)
{
    oracle::Chip chip;
    chip.lowerVolts = lowerVolts;
    chip.upperVolts = upperVolts;
    chip.currentA = currentA;
    return chip;
}

} // namespace

void tst_SheetModel::partsOfAnotherLine_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("duty");
    QTest::addColumn<int>("line");
    QTest::addColumn<double>("lowerVolts"); // the datasheet's thresholds and current
    QTest::addColumn<double>("upperVolts");
    QTest::addColumn<double>("currentA");
    // At 50 % on a 3842/43 the charge and the discharge take as long: k·RT is the sum of the
    // voltages across RT at the thresholds, and CT gives a 5 µs charge over RT·ln of their
    // ratio. NaN where not worked out by hand.
    QTest::addColumn<double>("exactRt");
    QTest::addColumn<double>("exactCt");

    const double nan = std::nan("");
    // UCC28C4x: 4.5 V and 2.6 V across RT, 8.4 mA: RT = 7.1 V / 8.4 mA.
    const double uccRt = 7.1 / 8.4e-3;
    const double uccCt = 5e-6 / (uccRt * std::log(4.5 / 2.6));
    // CS384xB: 4.0 V and 2.3 V, 8.3 mA: RT = 6.3 V / 8.3 mA.
    const double csRt = 6.3 / 8.3e-3;
    const double csCt = 5e-6 / (csRt * std::log(4.0 / 2.3));
    QTest::newRow("UCC28C42/43, 100 kHz, 50 %")
        << 0 << 100.0 << 50.0 << int(PartLine::UCC28C4x) << 0.5 << 2.4 << 8.4e-3 << uccRt << uccCt;
    QTest::newRow("UCC38C42/43, 100 kHz, 50 %")
        << 0 << 100.0 << 50.0 << int(PartLine::UCC38C4x) << 0.5 << 2.4 << 8.4e-3 << uccRt << uccCt;
    QTest::newRow("UCC28C44/45, 100 kHz, 45 %")
        << 1 << 100.0 << 45.0 << int(PartLine::UCC28C4x) << 0.5 << 2.4 << 8.4e-3 << nan << nan;
    QTest::newRow("CS3842B/43B, 100 kHz, 50 %")
        << 0 << 100.0 << 50.0 << int(PartLine::CS384xB) << 1.0 << 2.7 << 8.3e-3 << csRt << csCt;
}

// On another line the exact parts, the pairs and the worst case are the engine's for that
// line (an independent request, in the sheet's words), the pairs run on that line's circuit
// as worked out afresh, and none of it is the UC384x's.
void tst_SheetModel::partsOfAnotherLine()
{
    QFETCH(int, chip);
    QFETCH(double, freq);
    QFETCH(double, duty);
    QFETCH(int, line);
    QFETCH(double, lowerVolts);
    QFETCH(double, upperVolts);
    QFETCH(double, currentA);
    QFETCH(double, exactRt);
    QFETCH(double, exactCt);

    const SheetModel model = evaluated(chip, freq, duty, onLine(PartLine(line)));
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QCOMPARE(model.request().part, PartLine(line));

    DesignRequest asked;
    asked.family = chip == 0 ? Family::UC3842 : Family::UC3844;
    asked.part = PartLine(line);
    asked.frequencyHz = freq * 1000.0;
    asked.dutyPercent = duty;
    asked.rtSeries = ESeries::E96;
    asked.ctSeries = ESeries::E12;
    asked.pairCount = 5;
    asked.rtTolerancePercent = 1.0;
    asked.ctTolerancePercent = 5.0;
    const DesignResult engine = evaluateDesign(asked);
    QVERIFY(!engine.failure && engine.worstCase);
    QCOMPARE(figure(model, QStringLiteral("Exact RT")), quantityText(engine.rtOhm, Unit::Ohm));
    QCOMPARE(figure(model, QStringLiteral("Exact CT")), quantityText(engine.ctFarad, Unit::Farad));
    QCOMPARE(model.pairRows().size(), engine.standard.size());
    for (std::size_t i = 0; i < engine.standard.size(); ++i) {
        QCOMPARE(model.pairRows()[i][0], quantityText(engine.standard[i].pair.rtOhm, Unit::Ohm));
        QCOMPARE(
            model.pairRows()[i][1], quantityText(engine.standard[i].pair.ctFarad, Unit::Farad));
    }
    QCOMPARE(model.worstCase().size(), std::size_t(2));
    QCOMPARE(model.worstCase()[0].value,
        rangeText(engine.worstCase->range.frequencyHzMin, engine.worstCase->range.frequencyHzMax,
            Unit::Hertz));
    QCOMPARE(model.worstCase()[1].value,
        rangeText(engine.worstCase->range.dutyPercentMin, engine.worstCase->range.dutyPercentMax,
            Unit::Percent));

    // The circuit of the line's chip, worked out afresh.
    const oracle::Chip circuit = circuitOf(lowerVolts, upperVolts, currentA);
    for (const QStringList &cells : model.pairRows()) {
        const oracle::Point p = oracle::operatingPointOn(
            read(cells[0], Unit::Ohm), read(cells[1], Unit::Farad), chip == 1, circuit);
        QVERIFY2(fourDigits(read(cells[2], Unit::Hertz), p.frequencyHz), qPrintable(cells[2]));
        QVERIFY2(fourDigits(read(cells[4], Unit::Percent), p.dutyPercent), qPrintable(cells[4]));
    }
    if (!std::isnan(exactRt)) {
        QVERIFY2(fourDigits(read(figure(model, QStringLiteral("Exact RT")), Unit::Ohm), exactRt),
            qPrintable(figure(model, QStringLiteral("Exact RT"))));
        QVERIFY2(fourDigits(read(figure(model, QStringLiteral("Exact CT")), Unit::Farad), exactCt),
            qPrintable(figure(model, QStringLiteral("Exact CT"))));
    }
    QCOMPARE(
        figure(model, QStringLiteral("Discharge current")), quantityText(currentA, Unit::Ampere));

    // The UC384x's figures for the same design are others.
    const SheetModel uc = evaluated(chip, freq, duty);
    QVERIFY(uc.hasFigures());
    QVERIFY(figure(uc, QStringLiteral("Exact RT")) != figure(model, QStringLiteral("Exact RT")));
    QVERIFY(uc.pairRows() != model.pairRows());
    QVERIFY(uc.worstCase()[0].value != model.worstCase()[0].value);
}

void tst_SheetModel::chipNamedByThePart_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("chipArgument"); // what --chip is given
    QTest::addColumn<QString>("stem");

    const auto row = [](const char *name, int chip, PartLine line, const char *temperature,
                         const char *subject, const char *argument, const char *stem) {
        QTest::newRow(name) << chip << int(line) << QString::fromUtf8(temperature)
                            << QString::fromUtf8(subject) << QString::fromUtf8(argument)
                            << QString::fromUtf8(stem);
    };
    row("UC3842/43: the family", 0, PartLine::UC384x, "25", "3842/43", "3842/43", "UC3842");
    row("UC3844A/45A", 1, PartLine::UC384xA, "25", "UC3844A/45A", "UC3844A", "UC3844A");
    row("UC3842B/43B", 0, PartLine::UC384xB, "0:70", "UC3842B/43B", "UC3842B", "UC3842B");
    row("CS3844B/45B", 1, PartLine::CS384xB, "25", "CS3844B/45B", "CS3844B", "CS3844B");
    row("UCC28C42/43 at -40 degrees", 0, PartLine::UCC28C4x, "-40:125", "UCC28C42/43", "UCC28C42",
        "UCC28C42");
    row("UCC38C44/45", 1, PartLine::UCC38C4x, "0:70", "UCC38C44/45", "UCC38C44", "UCC38C44");
}

// The sheet's heading, copied selection, file name and command name the part; the command's
// --chip reads back as the same line and family (parsePart, as the part numbers are read).
void tst_SheetModel::chipNamedByThePart()
{
    QFETCH(int, chip);
    QFETCH(int, line);
    QFETCH(QString, temperature);
    QFETCH(QString, subject);
    QFETCH(QString, chipArgument);
    QFETCH(QString, stem);

    SheetSettings settings = onLine(PartLine(line));
    settings.temperatureText = temperature;
    const SheetModel model = evaluated(chip, 100, 45, settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QCOMPARE(model.subject(), subject + QStringLiteral(", 100 kHz, Dmax 45 %"));
    QVERIFY2(
        model.selectionText().contains(QStringLiteral(" on the ") + subject + QLatin1Char(':')),
        qPrintable(model.selectionText()));
    QCOMPARE(model.fileStem(), stem + QStringLiteral("-100kHz-45pct"));
    const QStringList words = model.commandText().split(QLatin1Char(' '));
    QVERIFY2(
        words.size() > 2 && words[1] == QLatin1String("--chip"), qPrintable(model.commandText()));
    QCOMPARE(words[2], chipArgument);
    const Family family = chip == 0 ? Family::UC3842 : Family::UC3844;
    if (PartLine(line) == PartLine::UC384x) {
        QCOMPARE(parseFamily(words[2].toStdString()), std::optional<Family>(family));
        QVERIFY(!parsePart(words[2].toStdString())); // a family names no part
        return;
    }
    const std::optional<Part> part = parsePart(words[2].toStdString());
    QVERIFY(part);
    QCOMPARE(part->line, PartLine(line));
    QCOMPARE(part->family, family);
    // The temperatures lie within the part's range.
    const TemperatureRange range = partTemperatureRange(*part);
    QVERIFY(model.request().temperature->lowC >= range.lowC);
    QVERIFY(model.request().temperature->highC <= range.highC);
}

void tst_SheetModel::spreadWithinThePart_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("swing");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("reason"); // empty where the sheet has figures

    QTest::newRow("UCC38C42/43 up to 85 degrees") << int(PartLine::UCC38C4x) << "1.837:1.981"
                                                  << "0:85" << QString();
    QTest::newRow("UCC38C42/43 at 100 degrees")
        << int(PartLine::UCC38C4x) << "1.837:1.981"
        << "25:100"
        << "Temperature: the UCC38C42/43 runs from 0 \u00B0C to 85 \u00B0C.";
    QTest::newRow("UCC28C42/43 from -40 to 125 degrees") << int(PartLine::UCC28C4x) << "1.837:1.981"
                                                         << "-40:125" << QString();
    QTest::newRow("UCC28C42/43 at -55 degrees")
        << int(PartLine::UCC28C4x) << "1.837:1.981"
        << "-55"
        << "Temperature: the UCC28C42/43 runs from -40 \u00B0C to 125 \u00B0C.";
    QTest::newRow("CS3842B/43B at -40 degrees")
        << int(PartLine::CS384xB) << "1.58:1.9"
        << "-40:25"
        << "Temperature: the CS3842B/43B runs from 0 \u00B0C to 70 \u00B0C.";
    // The UCC lines' centre is 1.45 V: the widest swing keeps the lower threshold above 0 V.
    QTest::newRow("UC3842/43 swing of 3 V") << int(PartLine::UC384x) << "3"
                                            << "25" << QString();
    QTest::newRow("UCC28C42/43 swing of 3 V")
        << int(PartLine::UCC28C4x) << "3"
        << "25"
        << "Threshold swing: write a swing in volts above 0.1 V and below 2.9 V, or two as "
           "MIN:MAX, such as 1.837:1.981.";
}

// The temperatures lie within the part's range and the swing below the widest its thresholds
// allow, as tamberlo-calc --chip bounds them for that part.
void tst_SheetModel::spreadWithinThePart()
{
    QFETCH(int, line);
    QFETCH(QString, swing);
    QFETCH(QString, temperature);
    QFETCH(QString, reason);

    SheetSettings settings = onLine(PartLine(line));
    settings.swingText = swing;
    settings.temperatureText = temperature;
    const SheetModel model = evaluated(0, 100, 45, settings);
    QCOMPARE(model.reason(), reason);
    QCOMPARE(model.hasFigures(), reason.isEmpty());
}

// Over temperature a UCC part's worst case is its datasheet's spread over temperature (7.2 to
// 9.5 mA, the swing 1.798 to 2.023 V) while the swing field holds the part's own figure, as
// tamberlo-calc --chip UCC28C42 --temperature=-40:125 takes it; a swing typed in holds.
void tst_SheetModel::partsSpreadOverTemperature_data()
{
    QTest::addColumn<QString>("swing");
    QTest::addColumn<double>("swingLowV");
    QTest::addColumn<double>("swingHighV");
    QTest::newRow("the part's own swing field") << "1.837:1.981" << 1.798 << 2.023;
    QTest::newRow("a swing typed in") << "1.8:1.9" << 1.8 << 1.9;
}

void tst_SheetModel::partsSpreadOverTemperature()
{
    QFETCH(QString, swing);
    QFETCH(double, swingLowV);
    QFETCH(double, swingHighV);

    SheetSettings settings = onLine(PartLine::UCC28C4x);
    settings.swingText = swing;
    settings.temperatureText = QStringLiteral("-40:125");
    const SheetModel model = evaluated(0, 100, 45, settings);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    const DesignResult &result = *model.result();
    QCOMPARE(result.spread.swingV.low, swingLowV);
    QCOMPARE(result.spread.swingV.high, swingHighV);
    QCOMPARE(result.spread.dischargeCurrentA.low, 7.2e-3);
    QCOMPARE(result.spread.dischargeCurrentA.high, 9.5e-3);
    // Its copied command asks for the same.
    QCOMPARE(model.commandText().contains(QStringLiteral("--threshold-swing")),
        swing != QLatin1String("1.837:1.981"));
}

QTEST_GUILESS_MAIN(tst_SheetModel)
#include "tst_sheetmodel.moc"
