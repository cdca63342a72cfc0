// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's words: the notes stand below the panels, the stall's label names its currents
// beside its line and band, and the legend and the curves name each part's series. The oscillator
// comes from the tests' oracle, worked out from the circuit, not from the engine; the colours that
// the pixels are looked for in come from the chart's style.
#include "chartdesigns.h"
#include "chartpixels.h"
#include "oracle/oscillator.h"
#include "plot/chart.h"
#include "plot/style.h"

#include <QImage>
#include <QLocale>
#include <QtTest>

#include <cmath>

using tamberlo::Family;
using namespace tamberlo::plot;
using namespace chartpixels;
using namespace charttest;

namespace {

// A design worked out by the oracle for a discharge current other than the family's.
ChartData chartAtCurrent(Family family, double frequencyHz, double dutyPercent, double current)
{
    const oracle::Parts parts
        = oracle::design(frequencyHz, dutyPercent, family == Family::UC3844, current);
    ChartData data;
    data.family = family;
    data.dischargeCurrentA = current;
    data.frequencyHz = frequencyHz;
    data.dutyPercent = dutyPercent;
    data.rtOhm = parts.rtOhm;
    data.ctFarad = parts.ctFarad;
    return data;
}

} // namespace

class tst_PlotNotes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void notesStandBelowThePanels_data();
    void notesStandBelowThePanels();
    void stallLabelNamesItsCurrents_data();
    void stallLabelNamesItsCurrents();
    void seriesNamedForEachPart_data();
    void seriesNamedForEachPart();
    void selectedPairNamed_data();
    void selectedPairNamed();
};

void tst_PlotNotes::init()
{
    QLocale::setDefault(QLocale::c());
}

// The notes stand in full below the panels and their axes, which make room for them; the
// marks stay where the axes put them. Where there are more than the chart has room for, the
// first ones stand and a line counts the rest.
void tst_PlotNotes::notesStandBelowThePanels_data()
{
    QTest::addColumn<QStringList>("notes");
    const QString longNote = QStringLiteral(
        "RT 722.9 Ω lies below the recommended 5 kΩ: less than the recommended minimum may "
        "result in frequency drift over temperature, part tolerances or process variations; "
        "for the same output the UC3844/45 needs RT 1.473 kΩ and CT 1.988 nF, and its output "
        "runs at half its oscillator's frequency.");
    QTest::newRow("one note") << QStringList { QStringLiteral("CT 513.4 pF lies below 1 nF.") };
    QTest::newRow("three notes, one wrapped")
        << QStringList { QStringLiteral("The worst-case duty cycle 52.92 % exceeds 50 %."),
               longNote, QStringLiteral("A hint.") };
    QTest::newRow("a word wider than the line") << QStringList { QString(400, QLatin1Char('x')) };
    QTest::newRow("a line break inside a note")
        << QStringList { QStringLiteral("first line\nsecond line") };
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Note %1. ").arg(i) + longNote;
    QTest::newRow("more than there is room for") << many;
}

void tst_PlotNotes::notesStandBelowThePanels()
{
    QFETCH(QStringList, notes);
    ChartData data = chartOf(designRows()[0].design);
    data.seriesName = "E24";
    data.standardPairs = { pairOf(data, 750.0, 13e-9), pairOf(data, 680.0, 15e-9) };
    data.worstCase = WorstCaseBox { 712.5, 787.5, 90.1e3, 104.9e3, 47.4, 52.3 };
    for (const QString &note : notes)
        data.notes.push_back(note.toStdString());
    const ChartLayout layout = chartLayout(data);
    const QRectF &area = layout.notesArea;
    QVERIFY(!area.isEmpty());
    // Below the RT axis' labels and title, and within the picture.
    QVERIFY(area.top() >= layout.dutyPanel.bottom() + 48);
    QVERIFY(area.bottom() <= kChartHeight);
    // The panels make room, but keep most of their height.
    QVERIFY(layout.frequencyPanel.height() >= 0.6 * 440.0 - 1.0);
    QVERIFY(layout.dutyPanel.height() >= 0.6 * 208.0 - 1.0);

    const QString text = svgTextOf(renderChart(data, ChartFormat::Svg));
    int standing = 0;
    while (standing < notes.size() && text.contains(withoutSpaces(notes.at(standing))))
        ++standing;
    for (int i = standing; i < notes.size(); ++i)
        QVERIFY(!text.contains(withoutSpaces(notes.at(i))));
    if (notes.size() < 10) {
        QCOMPARE(standing, notes.size());
        QVERIFY(!text.contains(QStringLiteral("notshown")));
    } else {
        QVERIFY(standing >= 5);
        QVERIFY(text.contains(withoutSpaces(
            QStringLiteral("%1 more notes are not shown.").arg(notes.size() - standing))));
    }

    // The marks where the axes put them, in both panels.
    const QImage image = pixelsOf(renderChart(data, ChartFormat::Png), ChartFormat::Png);
    for (const QPointF &at : { QPointF(layout.x(data.rtOhm), layout.yFrequency(data.frequencyHz)),
             QPointF(layout.x(data.rtOhm), layout.yDuty(data.dutyPercent)) }) {
        const std::optional<QPointF> mark = centreOf(image, at, 12, kDesignMarkColour);
        QVERIFY(mark);
        QVERIFY(QLineF(*mark, at).length() <= 1.0);
    }
    // Ink in the notes' area.
    int ink = 0;
    for (int y = int(area.top()); y < int(area.bottom()); ++y)
        for (int x = int(area.left()); x < int(area.right()); x += 2)
            ink += coverage(image.pixel(x, y), kInkColour) >= 0.9 ? 1 : 0;
    QVERIFY(ink > 20);
}

// The stall's label names the line's resistance and current, and with a spread the band's
// resistances and currents as well: the line lies inside the band where the chart's current
// lies inside the spread.
void tst_PlotNotes::stallLabelNamesItsCurrents_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("lineInBand");

    ChartData within = chartOf(designRows()[0].design);
    within.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    ChartData uc3845 = chartAtCurrent(Family::UC3844, 100e3, 45.0, 8.3e-3);
    uc3845.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    ChartData outside = chartOf(designRows()[4].design);
    outside.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    ChartData wide = chartAtCurrent(Family::UC3842, 100e3, 50.0, 8e-3);
    wide.stallSpread = stallSpreadOf(7e-3, 9e-3);

    QTest::newRow("3842 at 8.3 mA within 7.8 to 8.8 mA")
        << within << "stall 431.8 Ω to 487.2 Ω (7.8 to 8.8 mA), 457.8 Ω at 8.3 mA" << true;
    QTest::newRow("3845 at 8.3 mA within 7.8 to 8.8 mA")
        << uc3845 << "stall 431.8 Ω to 487.2 Ω (7.8 to 8.8 mA), 457.8 Ω at 8.3 mA" << true;
    QTest::newRow("3845 at 10 mA outside 7.8 to 8.8 mA")
        << outside << "stall 431.8 Ω to 487.2 Ω (7.8 to 8.8 mA), 380.0 Ω at 10 mA" << false;
    QTest::newRow("3842 at 8 mA within 7 to 9 mA")
        << wide << "stall 422.2 Ω to 542.9 Ω (7 to 9 mA), 475.0 Ω at 8 mA" << true;
    QTest::newRow("3842 at 8.3 mA without a spread")
        << chartOf(designRows()[0].design) << "stall 457.8 Ω" << false;
}

void tst_PlotNotes::stallLabelNamesItsCurrents()
{
    QFETCH(ChartData, data);
    QFETCH(QString, label);
    QFETCH(bool, lineInBand);
    const QString text = svgTextOf(renderChart(data, ChartFormat::Svg));
    QVERIFY2(text.contains(withoutSpaces(label)), qPrintable(label));

    // The dashed line down the duty panel at the stall resistance, and the band's tint on
    // either side of it where it lies inside the band.
    const ChartLayout layout = chartLayout(data);
    const QImage image = pixelsOf(renderChart(data, ChartFormat::Png), ChartFormat::Png);
    const QRectF &dp = layout.dutyPanel;
    const double line = layout.x(oracle::stallResistanceOhm(data.dischargeCurrentA));
    int dashes = 0;
    for (int y = int(dp.top()) + 1; y < int(dp.bottom()); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (coverage(image.pixel(int(line) + dx, y), kLimitColour) >= 0.5) {
                ++dashes;
                break;
            }
    QVERIFY2(dashes > dp.height() / 3, qPrintable(QStringLiteral("%1 rows").arg(dashes)));
    const int left = tintedRows(image, line - 4, dp, kStallBandTint);
    const int right = tintedRows(image, line + 4, dp, kStallBandTint);
    QCOMPARE(left > dp.height() / 2 && right > dp.height() / 2, lineInBand);
}

// The legend names the series of both parts, and the best pair's capacitor curve the
// capacitor's series.
void tst_PlotNotes::seriesNamedForEachPart_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QString>("legend");
    QTest::addColumn<QString>("curve");
    ChartData e24 = chartOf(designRows()[0].design);
    e24.seriesName = "E24";
    e24.standardPairs = { pairOf(e24, 750.0, 13e-9) };
    ChartData mixed = chartOf(designRows()[0].design);
    mixed.seriesName = "E96";
    mixed.ctSeriesName = "E12";
    mixed.standardPairs = { pairOf(mixed, 698.0, 12e-9) };
    ChartData same = mixed;
    same.ctSeriesName = "E96";
    QTest::newRow("one series") << e24 << "best E24 pair: 750.0 Ω, 13.00 nF"
                                << "13.00 nF E24";
    QTest::newRow("E96 resistors, E12 capacitors")
        << mixed << "best E96/E12 pair: 698.0 Ω, 12.00 nF"
        << "12.00 nF E12";
    QTest::newRow("both named the same") << same << "best E96 pair: 698.0 Ω, 12.00 nF"
                                         << "12.00 nF E96";
}

void tst_PlotNotes::seriesNamedForEachPart()
{
    QFETCH(ChartData, data);
    QFETCH(QString, legend);
    QFETCH(QString, curve);
    const QString text = svgTextOf(renderChart(data, ChartFormat::Svg));
    QVERIFY2(text.contains(withoutSpaces(legend)), qPrintable(legend));
    QVERIFY2(text.contains(withoutSpaces(curve)), qPrintable(curve));
}

// The legend and the title name the pair a front end selected, and the worst-case box as
// that pair's; with the best one selected the chart reads as it always has.
void tst_PlotNotes::selectedPairNamed_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    ChartData best = chartOf(designRows()[0].design);
    best.seriesName = "E96";
    best.ctSeriesName = "E12";
    best.standardPairs = { pairOf(best, 698.0, 12e-9), pairOf(best, 715.0, 12e-9) };
    best.worstCase = WorstCaseBox { 691.0, 705.0, 98e3, 112e3, 46.0, 49.0 };
    ChartData second = best;
    second.selectedPair = 1;
    QTest::newRow("the best pair")
        << best
        << QStringList { QStringLiteral("best E96/E12 pair: 698.0 Ω, 12.00 nF"),
               QStringLiteral("next 1"), QStringLiteral("worst case") }
        << QStringList { QStringLiteral("pair 2"), QStringLiteral("pair 1") };
    QTest::newRow("pair 2 selected")
        << second
        << QStringList { QStringLiteral("E96/E12 pair 2: 715.0 Ω, 12.00 nF"),
               QStringLiteral("other 1"), QStringLiteral("worst case of pair 2"),
               QStringLiteral("maximum duty, pair 2") }
        << QStringList { QStringLiteral("best E96/E12 pair"), QStringLiteral("next 1") };
}

void tst_PlotNotes::selectedPairNamed()
{
    QFETCH(ChartData, data);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    const QString text = svgTextOf(renderChart(data, ChartFormat::Svg));
    for (const QString &words : shown)
        QVERIFY2(text.contains(withoutSpaces(words)), qPrintable(words));
    for (const QString &words : absent)
        QVERIFY2(!text.contains(withoutSpaces(words)), qPrintable(words));
}

QTEST_MAIN(tst_PlotNotes)
#include "tst_plot_notes.moc"
