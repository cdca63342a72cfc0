// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's axes: RT, frequency and duty cycle span the design, the capacitor steps lie
// around its CT, the frequency axis ends a little above the family's maximum (read from the
// grid's pixels), and the tick labels are written from their digits. The oscillator comes from the
// tests' oracle, worked out from the circuit, not from the engine; the colours that the pixels are
// looked for in come from the chart's style.
#include "chartdesigns.h"
#include "chartpixels.h"
#include "oracle/oscillator.h"
#include "plot/chart.h"
#include "plot/curves.h"
#include "plot/labels.h"
#include "plot/style.h"

#include <QImage>
#include <QLocale>
#include <QtTest>

#include <cmath>
#include <vector>

using tamberlo::Family;
using namespace tamberlo::plot;
using namespace chartpixels;
using namespace charttest;

namespace {

// A design whose CT is a step itself: the steps on either side, and the design's own.
const Design kOnAStep { Family::UC3842, 0.0, 0.0, 1000.0, 10e-9 };

} // namespace

class tst_PlotAxes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void axesSpanTheDesign_data();
    void axesSpanTheDesign();
    void ctStepsAroundAStepValue();
    void frequencyAxisEndsNearTheFamilyMaximum_data();
    void frequencyAxisEndsNearTheFamilyMaximum();
    void tickLabelsFromDigits_data();
    void tickLabelsFromDigits();
    void curvesOnAPartsOwnChip_data();
    void curvesOnAPartsOwnChip();
};

void tst_PlotAxes::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_PlotAxes::axesSpanTheDesign_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<std::vector<double>>("steps");
    for (const Row &row : designRows())
        QTest::newRow(row.name) << row.design << row.steps;
}

void tst_PlotAxes::axesSpanTheDesign()
{
    QFETCH(Design, design);
    QFETCH(std::vector<double>, steps);
    const ChartLayout layout = chartLayout(chartOf(design));
    const double stall = oracle::stallResistanceOhm(nominalCurrent(design.family));

    // RT from just below the stall to a few times the design's RT.
    QVERIFY(layout.rtMinOhm < stall);
    QVERIFY(layout.rtMinOhm > 0.8 * stall);
    QVERIFY(layout.rtMaxOhm >= 3.0 * design.rtOhm);
    QVERIFY(layout.rtMaxOhm <= std::max(10.0 * design.rtOhm, 10.0 * stall));
    // The frequency axis holds the design and the family's maximum.
    const double familyMax = design.family == Family::UC3844 ? 250e3 : 500e3;
    QVERIFY(layout.frequencyMinHz < design.frequencyHz);
    QVERIFY(layout.frequencyMaxHz > familyMax);
    QCOMPARE(layout.dutyMaxPercent, design.family == Family::UC3844 ? 50.0 : 100.0);
    // Every curve is inside the frequency axis at the right end.
    for (double ct : steps) {
        const double end
            = modelFrequency(design.family, nominalCurrent(design.family), layout.rtMaxOhm, ct);
        QVERIFY2(end > layout.frequencyMinHz && end < layout.frequencyMaxHz,
            qPrintable(QStringLiteral("CT %1").arg(ct)));
    }

    QCOMPARE(layout.ctStepsFarad.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        QVERIFY(std::abs(layout.ctStepsFarad[i] - steps[i]) <= 1e-12 * steps[i]);
}

void tst_PlotAxes::ctStepsAroundAStepValue()
{
    ChartData data = chartOf(kOnAStep);
    data.frequencyHz = modelFrequency(Family::UC3842, oracle::kNominalCurrent3842, 1000.0, 10e-9);
    data.dutyPercent = modelDuty(Family::UC3842, oracle::kNominalCurrent3842, 1000.0);
    const std::vector<double> expected { 2.2e-9, 4.7e-9, 10e-9, 22e-9, 47e-9 };
    const ChartLayout layout = chartLayout(data);
    QCOMPARE(layout.ctStepsFarad.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY(std::abs(layout.ctStepsFarad[i] - expected[i]) <= 1e-12 * expected[i]);
}

// The frequency axis ends a little above the family's highest frequency, whatever the curves
// of the small capacitors would reach; they leave the panel at its top. Read from the
// pixels: the decade lines give the axis' scale, the family maximum's line its place.
void tst_PlotAxes::frequencyAxisEndsNearTheFamilyMaximum_data()
{
    QTest::addColumn<ChartData>("data");
    for (const Row &row : designRows())
        QTest::newRow(row.name) << chartOf(row.design);
    ChartData fast = chartOf({ Family::UC3844, 0.0, 0.0, 1e3, 100e-12 });
    fast.fromParts = true;
    fast.frequencyHz = modelFrequency(Family::UC3844, oracle::kNominalCurrent3844, 1e3, 100e-12);
    fast.dutyPercent = modelDuty(Family::UC3844, oracle::kNominalCurrent3844, 1e3);
    QTest::newRow("3844 parts above the family's maximum") << fast;
}

void tst_PlotAxes::frequencyAxisEndsNearTheFamilyMaximum()
{
    QFETCH(ChartData, data);
    const ChartLayout layout = chartLayout(data);
    const QImage image = pixelsOf(renderChart(data, ChartFormat::Png), ChartFormat::Png);
    const QRectF &fp = layout.frequencyPanel;
    const double maximum = data.family == Family::UC3844 ? 250e3 : 500e3;

    // A column left of the stall holds only the grid's lines and the maximum's dashes: a
    // decade's line and the line at twice it give the axis' scale.
    std::vector<int> decades;
    std::vector<int> limit;
    for (int y = int(fp.top()) + 1; y < int(fp.bottom()); ++y) {
        if (coverage(image.pixel(int(fp.left()) + 4, y), kDecadeGridColour) >= 0.9)
            decades.push_back(y);
        for (int x = int(fp.left()) + 2; x < int(fp.left()) + 12; ++x)
            if (coverage(image.pixel(x, y), kLimitColour) >= 0.5) {
                limit.push_back(y);
                break;
            }
    }
    QVERIFY(!decades.empty());
    QVERIFY(!limit.empty());
    // From a decade's line to the next line at 2 above it.
    int twice = -1;
    for (int y = decades.back() - 1; y > int(fp.top()) && twice < 0; --y)
        if (coverage(image.pixel(int(fp.left()) + 4, y), kLabelledGridColour) >= 0.9)
            twice = y;
    QVERIFY(twice > 0);
    const double perDecade = (decades.back() - twice) / std::log10(2.0);
    const double limitY = (limit.front() + limit.back() + 1) / 2.0;
    QVERIFY2(std::abs(limitY - layout.yFrequency(maximum)) <= 1.5,
        qPrintable(QStringLiteral("maximum's line at %1").arg(limitY)));
    const double top = maximum * std::pow(10.0, (limitY - fp.top()) / perDecade);
    const double highest = std::max(maximum, data.frequencyHz);
    QVERIFY2(top > 1.1 * highest && top < 2.2 * highest,
        qPrintable(QStringLiteral("axis top at %1 Hz").arg(top)));

    // The smallest capacitor's curve is cut at the top where it rises beyond it, and nothing
    // of any curve stands above the panel.
    const auto curvePixels = [&](int y) {
        int n = 0;
        for (int x = int(fp.left()) + 1; x < int(fp.right()); ++x)
            for (QRgb colour : { kStepCurveColour, kDesignCurveColour })
                n += coverage(image.pixel(x, y), colour) >= 0.5 ? 1 : 0;
        return n;
    };
    for (int y = int(fp.top()) - 6; y < int(fp.top()); ++y)
        QCOMPARE(curvePixels(y), 0);
    double peak = 0.0;
    for (double rt = layout.rtMinOhm; rt < layout.rtMaxOhm; rt *= 1.01)
        peak = std::max(peak,
            modelFrequency(data.family, data.dischargeCurrentA, rt, layout.ctStepsFarad.front()));
    if (peak > 1.1 * layout.frequencyMaxHz)
        QVERIFY(curvePixels(int(fp.top()) + 1) + curvePixels(int(fp.top()) + 2) > 0);
}

// A chart of a part with its own chip (the UCC28C4x: VREF 5 V, VL 0.50 V, VH 2.40 V, 8.4 mA)
// draws its curves on that chip, and its RT axis starts just below that chip's stall, 4.5 V
// over 8.4 mA, not the UC384x's 3.8 V over 8.3 mA.
void tst_PlotAxes::curvesOnAPartsOwnChip_data()
{
    QTest::addColumn<bool>("halves");
    QTest::newRow("UCC28C42") << false;
    QTest::newRow("UCC28C44, the output halved") << true;
}

void tst_PlotAxes::curvesOnAPartsOwnChip()
{
    QFETCH(bool, halves);
    oracle::Chip ucc;
    ucc.lowerVolts = 0.50L;
    ucc.upperVolts = 2.40L;
    ucc.currentA = 0.0084L;
    ChartData data;
    data.family = halves ? Family::UC3844 : Family::UC3842;
    data.dischargeCurrentA = 8.4e-3;
    data.part = tamberlo::PartLine::UCC28C4x;
    data.swingV = 1.9; // the datasheet's amplitude
    data.rtOhm = 2e3;
    data.ctFarad = 1e-9;
    data.fromParts = true;
    const oracle::Point design = oracle::operatingPointOn(data.rtOhm, data.ctFarad, halves, ucc);
    data.frequencyHz = design.frequencyHz;
    data.dutyPercent = design.dutyPercent;

    for (const double rt : { 600.0, 1e3, 2e3, 10e3, 50e3 }) {
        const double expected = oracle::operatingPointOn(rt, data.ctFarad, halves, ucc).frequencyHz;
        QVERIFY2(std::abs(frequencyOf(data, rt, data.ctFarad) - expected) <= 1e-9 * expected,
            qPrintable(QStringLiteral("RT %1").arg(rt)));
    }
    const double stall = 4.5 / 8.4e-3;
    const ChartLayout layout = chartLayout(data);
    QVERIFY2(layout.rtMinOhm < stall && layout.rtMinOhm > 0.85 * stall,
        qPrintable(QString::number(layout.rtMinOhm)));
}

// Tick labels are written from their digits, in the prefix of their leading digit.
void tst_PlotAxes::tickLabelsFromDigits_data()
{
    QTest::addColumn<qlonglong>("digits");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("label");
    const int ohm = int(tamberlo::Unit::Ohm);
    const int hertz = int(tamberlo::Unit::Hertz);
    const int farad = int(tamberlo::Unit::Farad);
    const int percent = int(tamberlo::Unit::Percent);
    QTest::newRow("ohms") << 712LL << 0 << ohm << "712 Ω";
    QTest::newRow("kilohms with a decimal") << 345LL << 2 << ohm << "34.5 kΩ";
    QTest::newRow("one megohm") << 1LL << 6 << ohm << "1 MΩ";
    QTest::newRow("kilohertz, whole") << 100LL << 3 << hertz << "100 kHz";
    QTest::newRow("kilohertz, four digits") << 1025LL << 2 << hertz << "102.5 kHz";
    QTest::newRow("megahertz") << 105LL << 4 << hertz << "1.05 MHz";
    QTest::newRow("zeros of the step dropped") << 2500LL << 2 << hertz << "250 kHz";
    QTest::newRow("percent, no prefix") << 485LL << -1 << percent << "48.5 %";
    QTest::newRow("percent, hundredths") << 9892LL << -2 << percent << "98.92 %";
    QTest::newRow("one hundred percent") << 1LL << 2 << percent << "100 %";
    QTest::newRow("zero percent") << 0LL << 0 << percent << "0 %";
    QTest::newRow("nanofarads") << 47LL << -10 << farad << "4.7 nF";
    QTest::newRow("picofarads") << 99LL << -11 << farad << "990 pF";
    QTest::newRow("capacitors stop at microfarads") << 47LL << -4 << farad << "4700 µF";
    QTest::newRow("below a picofarad") << 5LL << -13 << farad << "0.5 pF";
}

void tst_PlotAxes::tickLabelsFromDigits()
{
    QFETCH(qlonglong, digits);
    QFETCH(int, exponent);
    QFETCH(int, unit);
    QFETCH(QString, label);
    QCOMPARE(decimalLabel(digits, exponent, tamberlo::Unit(unit)), label);
}

QTEST_MAIN(tst_PlotAxes)
#include "tst_plot_axes.moc"
