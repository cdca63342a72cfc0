// SPDX-License-Identifier: GPL-3.0-or-later
// The parts that go where a UC3842 goes: the part numbers each line's datasheets write, what
// they name, and each line's typical oscillator against the figures its datasheet prints.
#include "core/design.h"
#include "core/part.h"

#include "oracle/oscillator.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace tamberlo;

Q_DECLARE_METATYPE(tamberlo::PartLine)
Q_DECLARE_METATYPE(tamberlo::Family)

class tst_Part : public QObject {
    Q_OBJECT

private slots:
    void init();
    void partNumbers_data();
    void partNumbers();
    void notPartNumbers_data();
    void notPartNumbers();
    void typicalChipAgainstItsDatasheet_data();
    void typicalChipAgainstItsDatasheet();
    void worstCaseAtTheTestPoint_data();
    void worstCaseAtTheTestPoint();
    void partNames_data();
    void partNames();
};

void tst_Part::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_Part::partNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PartLine>("line");
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("lowC"); // the temperatures the part may be asked for
    QTest::addColumn<double>("highC");

    const auto row = [](const char *text, PartLine line, Family family, double low, double high) {
        QTest::newRow(text) << QString::fromLatin1(text) << line << family << low << high;
    };
    // The grades' ranges: 0 to 70 °C (3), -40 to 85 °C (2), -55 to 125 °C (1); the UCC lines'
    // own: -40 to 125 °C (28C), 0 to 85 °C (38C), their junction's
    // operating range.
    row("UC3842", PartLine::UC384x, Family::UC3842, 0, 70);
    row("uc2843", PartLine::UC384x, Family::UC3842, -40, 85);
    row("UC1844", PartLine::UC384x, Family::UC3844, -55, 125);
    row("3845", PartLine::UC384x, Family::UC3844, 0, 70);
    row(" UC3843A ", PartLine::UC384xA, Family::UC3842, 0, 70);
    row("2845a", PartLine::UC384xA, Family::UC3844, -40, 85);
    row("UC3842B", PartLine::UC384xB, Family::UC3842, 0, 70);
    row("uc2844b", PartLine::UC384xB, Family::UC3844, -40, 85);
    row("CS3842B", PartLine::CS384xB, Family::UC3842, 0, 70);
    row("cs3845b", PartLine::CS384xB, Family::UC3844, 0, 70);
    row("UCC28C43", PartLine::UCC28C4x, Family::UC3842, -40, 125);
    row("ucc28c44", PartLine::UCC28C4x, Family::UC3844, -40, 125);
    row("28C42", PartLine::UCC28C4x, Family::UC3842, -40, 125);
    row("UCC38C45", PartLine::UCC38C4x, Family::UC3844, 0, 85);
    row("38c43", PartLine::UCC38C4x, Family::UC3842, 0, 85);
}

void tst_Part::partNumbers()
{
    QFETCH(QString, text);
    QFETCH(PartLine, line);
    QFETCH(Family, family);
    QFETCH(double, lowC);
    QFETCH(double, highC);

    const std::optional<Part> part = parsePart(text.toStdString());
    QVERIFY(part);
    QCOMPARE(part->line, line);
    QCOMPARE(part->family, family);
    const TemperatureRange range = partTemperatureRange(*part);
    QCOMPARE(range.lowC, lowC);
    QCOMPARE(range.highC, highC);
}

void tst_Part::notPartNumbers_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : { "", "3842/43", "3844/45", "UC3846", "UC3841", "UC4842", "UC3842C",
             "UC3842AB", "CS3842", "CS3842A", "CS2842B", "UCC28C46", "UCC48C43", "UCC28D43",
             "UCC3842", "UC28C43", "UCC28C4", "UCC28C433", "UC38421" })
        QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
}

void tst_Part::notPartNumbers()
{
    QFETCH(QString, text);
    QVERIFY(!parsePart(text.toStdString()));
}

void tst_Part::typicalChipAgainstItsDatasheet_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<double>("stallVolts"); // VREF - VL
    QTest::addColumn<double>("chargeConstants"); // ln((VREF - VL) / (VREF - VH)), where printed
    QTest::addColumn<double>("lowHz"); // the test point's window, where read
    QTest::addColumn<double>("highHz");
    QTest::addColumn<double>("maxOscillatorHz");

    const double nan = std::nan("");
    // UC384x: 3.8 V; 47 to 57 kHz at RT 10 kΩ, CT 3.3 nF, 25 °C; 500 kHz.
    QTest::newRow("UC3842") << "UC3842" << 3.8 << nan << 47e3 << 57e3 << 500e3;
    QTest::newRow("UC3845, the output halved")
        << "UC3845" << 3.8 << nan << 23.5e3 << 28.5e3 << 500e3;
    // CS3842B: "VREF = 5.0V, Vupper = 2.7V, Vlower = 1.0V, Id = 8.3mA, then tc ≈ 0.5534RTCT"
    // and the discharge "4.0 – 0.0083 RT"; its window not found.
    QTest::newRow("CS3843B") << "CS3843B" << 4.0 << 0.5534 << nan << nan << 500e3;
    // UCCx8C4x: 50.5 / 53 / 55 kHz at the test point, amplitude 1.9 V; 1 MHz operation. Its
    // thresholds are fitted to those (0.50 V, 2.40 V): VREF − VL 4.5 V.
    QTest::newRow("UCC28C43") << "UCC28C43" << 4.5 << nan << 50.5e3 << 55e3 << 1e6;
    QTest::newRow("UCC38C45, the output halved")
        << "UCC38C45" << 4.5 << nan << 25.25e3 << 27.5e3 << 1e6;
}

void tst_Part::typicalChipAgainstItsDatasheet()
{
    QFETCH(QString, part);
    QFETCH(double, stallVolts);
    QFETCH(double, chargeConstants);
    QFETCH(double, lowHz);
    QFETCH(double, highHz);
    QFETCH(double, maxOscillatorHz);

    const std::optional<Part> p = parsePart(part.toStdString());
    QVERIFY(p);
    QCOMPARE(stallVoltageV(p->line), stallVolts);
    QCOMPARE(partLineTraits(p->line).maxOscillatorHz, maxOscillatorHz);
    const ChipModel chip = typicalChip(*p);
    oracle::Chip circuit;
    circuit.referenceVolts = chip.referenceV;
    circuit.lowerVolts = chip.lowerThresholdV;
    circuit.upperVolts = chip.upperThresholdV;
    circuit.currentA = chip.dischargeCurrentA;
    const double rt = 10e3;
    const double ct = 3.3e-9;
    const oracle::Point at = oracle::operatingPointOn(rt, ct, chip.halvesOutput, circuit);
    if (!std::isnan(chargeConstants))
        QVERIFY2(std::abs(at.chargeSeconds / (rt * ct) - chargeConstants) < 0.5e-4,
            qPrintable(QString::number(at.chargeSeconds / (rt * ct), 'g', 8)));
    if (!std::isnan(lowHz))
        QVERIFY2(at.frequencyHz >= lowHz && at.frequencyHz <= highHz,
            qPrintable(QString::number(at.frequencyHz)));
}

// The datasheet's test point (RT 10 kΩ, CT 3.3 nF, 25 °C) with exact parts, through the whole
// engine: the nominal lies inside the datasheet's window and the worst case over the part's
// spread covers the window and is at most a tenth wider. Windows at the output, so halved for
// the xx44/45 parts.
void tst_Part::worstCaseAtTheTestPoint_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<double>("lowC");
    QTest::addColumn<double>("highC");
    QTest::addColumn<double>("lowHz");
    QTest::addColumn<double>("highHz");
    QTest::addColumn<bool>("at25Only"); // the warning that the spread at 25 °C is taken

    // UC384x, A and B, and the CS384xB: 47 to 57 kHz (the CS's own window not found: the
    // UC384x's). UCCx8C4x: 50.5 to 55 kHz.
    QTest::newRow("UC3842") << "UC3842" << 25.0 << 25.0 << 47e3 << 57e3 << false;
    QTest::newRow("UC2843A") << "UC2843A" << 25.0 << 25.0 << 47e3 << 57e3 << false;
    QTest::newRow("UC3844B") << "UC3844B" << 25.0 << 25.0 << 23.5e3 << 28.5e3 << false;
    QTest::newRow("CS3842B") << "CS3842B" << 25.0 << 25.0 << 47e3 << 57e3 << false;
    QTest::newRow("CS3845B") << "CS3845B" << 25.0 << 25.0 << 23.5e3 << 28.5e3 << false;
    QTest::newRow("UCC28C43") << "UCC28C43" << 25.0 << 25.0 << 50.5e3 << 55e3 << false;
    QTest::newRow("UCC38C42") << "UCC38C42" << 25.0 << 25.0 << 50.5e3 << 55e3 << false;
    QTest::newRow("UCC28C44") << "UCC28C44" << 25.0 << 25.0 << 25.25e3 << 27.5e3 << false;
    QTest::newRow("UCC38C45") << "UCC38C45" << 25.0 << 25.0 << 25.25e3 << 27.5e3 << false;
    // Over temperature the UC384x has no figure: its 25 °C spread, and a warning. The UCC lines
    // give 7.2 to 9.5 mA and a temperature stability of 2.5 % at most: the window widened by
    // 2.5 % either way, 49.2375 to 56.375 kHz.
    QTest::newRow("UC3842 at 0 to 70 °C") << "UC3842" << 0.0 << 70.0 << 47e3 << 57e3 << true;
    QTest::newRow("UCC28C43 at -40 to 125 °C")
        << "UCC28C43" << -40.0 << 125.0 << 49.2375e3 << 56.375e3 << false;
    QTest::newRow("UCC38C45 at 0 to 85 °C")
        << "UCC38C45" << 0.0 << 85.0 << 24.61875e3 << 28.1875e3 << false;
}

void tst_Part::worstCaseAtTheTestPoint()
{
    QFETCH(QString, part);
    QFETCH(double, lowC);
    QFETCH(double, highC);
    QFETCH(double, lowHz);
    QFETCH(double, highHz);
    QFETCH(bool, at25Only);

    const std::optional<Part> p = parsePart(part.toStdString());
    QVERIFY(p);
    DesignRequest request;
    request.mode = DesignMode::Parts;
    request.family = p->family;
    request.part = p->line;
    request.rtOhm = 10e3;
    request.ctFarad = 3.3e-9;
    request.rtTolerancePercent = 0.0;
    request.ctTolerancePercent = 0.0;
    request.temperature = TemperatureRange { lowC, highC };
    const DesignResult result = evaluateDesign(request);
    QVERIFY(!result.failure);
    QVERIFY2(result.frequencyHz > lowHz && result.frequencyHz < highHz,
        qPrintable(QString::number(result.frequencyHz)));
    QVERIFY(result.worstCase);
    const WorstCase &worst = result.worstCase->range;
    QVERIFY(worst.oscillates);
    const QString span = QStringLiteral("%1 to %2 Hz")
                             .arg(QString::number(worst.frequencyHzMin, 'f', 1),
                                 QString::number(worst.frequencyHzMax, 'f', 1));
    QVERIFY2(worst.frequencyHzMin <= lowHz && worst.frequencyHzMax >= highHz, qPrintable(span));
    QVERIFY2(
        worst.frequencyHzMax - worst.frequencyHzMin <= 1.1 * (highHz - lowHz), qPrintable(span));
    const bool warned = std::any_of(result.warnings.begin(), result.warnings.end(),
        [](const Verdict &v) { return v.finding == Finding::SpreadAt25CelsiusOnly; });
    QCOMPARE(warned, at25Only);
}

void tst_Part::partNames_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("name");

    QTest::newRow("UC3843") << "UC3843"
                            << "UC3842/43";
    QTest::newRow("uc1845a") << "uc1845a"
                             << "UC3844A/45A";
    QTest::newRow("CS3842B") << "CS3842B"
                             << "CS3842B/43B";
    QTest::newRow("38C44") << "38C44"
                           << "UCC38C44/45";
}

void tst_Part::partNames()
{
    QFETCH(QString, part);
    QFETCH(QString, name);

    const std::optional<Part> p = parsePart(part.toStdString());
    QVERIFY(p);
    QCOMPARE(QString::fromStdString(partName(p->line, p->family)), name);
}

QTEST_GUILESS_MAIN(tst_Part)
#include "tst_part.moc"
