// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a design, read back from its pixels: the marks sit where the axes put the
// design's RT, frequency and duty cycle, the curves where the oscillator's equations put
// them, the best pair and the worst-case box where the axes put them; the detail enlarges the
// worst case, and the recommended RTs are tinted. The oscillator comes from the tests' oracle,
// worked out from the circuit, not from the engine; the colours that the pixels are looked for in
// come from the chart's style.
#include "chartdesigns.h"
#include "chartpixels.h"
#include "oracle/oscillator.h"
#include "plot/chart.h"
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

class tst_PlotMarks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pictureShowsTheDesign_data();
    void pictureShowsTheDesign();
    void pictureShowsPartsAndWorstCase_data();
    void pictureShowsPartsAndWorstCase();
    void detailEnlargesTheWorstCase_data();
    void detailEnlargesTheWorstCase();
    void recommendedRtIsTinted_data();
    void recommendedRtIsTinted();
};

void tst_PlotMarks::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_PlotMarks::pictureShowsTheDesign_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<std::vector<double>>("steps");
    QTest::addColumn<ChartFormat>("format");
    for (const Row &row : designRows()) {
        QTest::addRow("%s, png", row.name) << row.design << row.steps << ChartFormat::Png;
        QTest::addRow("%s, svg", row.name) << row.design << row.steps << ChartFormat::Svg;
    }
}

void tst_PlotMarks::pictureShowsTheDesign()
{
    QFETCH(Design, design);
    QFETCH(std::vector<double>, steps);
    QFETCH(ChartFormat, format);
    const ChartData data = chartOf(design);
    const ChartLayout layout = chartLayout(data);
    const QImage image = pixelsOf(renderChart(data, format), format);
    QCOMPARE(image.size(), QSize(kChartWidth, kChartHeight));
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::white));

    // Axis positions in the test's own arithmetic, from the axes' ends.
    const QRectF fp = layout.frequencyPanel;
    const QRectF dp = layout.dutyPanel;
    const auto x = [&](double rt) {
        return fp.left()
            + fp.width() * (std::log(rt) - std::log(layout.rtMinOhm))
            / (std::log(layout.rtMaxOhm) - std::log(layout.rtMinOhm));
    };
    const auto yf = [&](double f) {
        return fp.bottom()
            - fp.height() * (std::log(f) - std::log(layout.frequencyMinHz))
            / (std::log(layout.frequencyMaxHz) - std::log(layout.frequencyMinHz));
    };
    const auto yd = [&](double d) {
        return dp.bottom() - dp.height() * d / layout.dutyMaxPercent;
    };

    // The design's mark, in both panels.
    const QPointF expectedF(x(design.rtOhm), yf(design.frequencyHz));
    const std::optional<QPointF> markF = centreOf(image, expectedF, 12, kDesignMarkColour);
    QVERIFY(markF);
    QVERIFY2(QLineF(*markF, expectedF).length() <= 1.0,
        qPrintable(QStringLiteral("mark at %1,%2, axes say %3,%4")
                       .arg(markF->x())
                       .arg(markF->y())
                       .arg(expectedF.x())
                       .arg(expectedF.y())));
    const QPointF expectedD(x(design.rtOhm), yd(design.dutyPercent));
    const std::optional<QPointF> markD = centreOf(image, expectedD, 12, kDesignMarkColour);
    QVERIFY(markD);
    QVERIFY(QLineF(*markD, expectedD).length() <= 1.0);

    // The curves inside the panel, at RTs clear of the mark and of the labels at the right
    // end, and not under the family maximum's label above its line at the right.
    const double k = nominalCurrent(design.family);
    const double stall = oracle::stallResistanceOhm(k);
    const double maximumY = yf(design.family == Family::UC3844 ? 250e3 : 500e3);
    const auto visible = [&](double rt, double f) {
        const bool underLabel
            = x(rt) > fp.right() - 240 && yf(f) > maximumY - 22 && yf(f) < maximumY;
        return f > layout.frequencyMinHz && f < layout.frequencyMaxHz && !underLabel;
    };
    for (double rt : { 1.02 * stall, 1.25 * stall, 1.6 * design.rtOhm, 2.2 * design.rtOhm }) {
        if (std::abs(x(rt) - expectedF.x()) < 12 || x(rt) > fp.right() - 120)
            continue;
        const double f = modelFrequency(design.family, k, rt, design.ctFarad);
        if (visible(rt, f)) {
            QVERIFY2(hasRowNear(rowsOf(image, x(rt), fp, kDesignCurveColour), yf(f)),
                qPrintable(QStringLiteral("design's CT at RT %1").arg(rt)));
        }
        for (double ct : steps) {
            const double fs = modelFrequency(design.family, k, rt, ct);
            if (visible(rt, fs))
                QVERIFY2(hasRowNear(rowsOf(image, x(rt), fp, kStepCurveColour), yf(fs)),
                    qPrintable(QStringLiteral("CT %1 at RT %2").arg(ct).arg(rt)));
        }
        const double duty = modelDuty(design.family, k, rt);
        QVERIFY2(hasRowNear(rowsOf(image, x(rt), dp, kDesignCurveColour), yd(duty)),
            qPrintable(QStringLiteral("duty at RT %1").arg(rt)));
    }

    // The axes are drawn where the layout says: decade lines of RT and of frequency.
    int decades = 0;
    for (double rt = 1.0; rt < layout.rtMaxOhm; rt *= 10.0) {
        if (rt <= layout.rtMinOhm)
            continue;
        ++decades;
        int hits = 0;
        for (int y = int(fp.top()) + 1; y < int(fp.bottom()); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (coverage(image.pixel(int(x(rt)) + dx, y), kDecadeGridColour) >= 0.5) {
                    ++hits;
                    break;
                }
        QVERIFY2(hits > fp.height() / 2, qPrintable(QStringLiteral("grid at RT %1").arg(rt)));
    }
    QVERIFY(decades >= 1);
}

void tst_PlotMarks::pictureShowsPartsAndWorstCase_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<ChartFormat>("format");

    // 3842/43 at 100 kHz, 50 %: E24 750 Ω with 13 nF, and its neighbours.
    ChartData e24 = chartOf(designRows().front().design);
    e24.seriesName = "E24";
    e24.standardPairs
        = { pairOf(e24, 750.0, 13e-9), pairOf(e24, 820.0, 12e-9), pairOf(e24, 680.0, 15e-9) };
    ChartData tolerances = e24;
    tolerances.worstCase = WorstCaseBox { 712.5, 787.5, 90.1e3, 104.9e3, 47.4, 52.3 };
    ChartData single = e24;
    single.standardPairs.resize(1);

    // 3844/45 at 50 kHz, 25 %: E12 560 Ω with 18 nF.
    ChartData e12 = chartOf(designRows()[4].design);
    e12.seriesName = "E12";
    e12.standardPairs = { pairOf(e12, 560.0, 18e-9), pairOf(e12, 680.0, 12e-9) };
    e12.worstCase = WorstCaseBox { 532.0, 588.0, 41.0e3, 49.5e3, 20.1, 26.0 };

    // Given parts, with their tolerances.
    ChartData parts = chartOf({ Family::UC3842, 0.0, 0.0, 10e3, 3.3e-9 });
    parts.fromParts = true;
    parts.frequencyHz = modelFrequency(Family::UC3842, oracle::kNominalCurrent3842, 10e3, 3.3e-9);
    parts.dutyPercent = modelDuty(Family::UC3842, oracle::kNominalCurrent3842, 10e3);
    parts.worstCase = WorstCaseBox { 9.5e3, 10.5e3, 45.0e3, 63.5e3, 95.9, 97.0 };

    // The datasheets' 7.8 to 8.8 mA spread of the 3842/43's discharge current.
    ChartData spread = tolerances;
    spread.stallSpread = ChartData::OhmRange { oracle::stallResistanceOhm(8.8e-3),
        oracle::stallResistanceOhm(7.8e-3) };

    for (ChartFormat format : { ChartFormat::Png, ChartFormat::Svg }) {
        const char *name = format == ChartFormat::Png ? "png" : "svg";
        QTest::addRow("3842 E24 with a stall spread, %s", name) << spread << format;
        QTest::addRow("3842 E24 top 3, %s", name) << e24 << format;
        QTest::addRow("3842 E24 top 3 with tolerances, %s", name) << tolerances << format;
        QTest::addRow("3842 E24 best only, %s", name) << single << format;
        QTest::addRow("3844 E12 top 2 with tolerances, %s", name) << e12 << format;
        QTest::addRow("3842 given parts with tolerances, %s", name) << parts << format;
    }
}

void tst_PlotMarks::pictureShowsPartsAndWorstCase()
{
    QFETCH(ChartData, data);
    QFETCH(ChartFormat, format);
    const ChartLayout layout = chartLayout(data);
    const QImage image = pixelsOf(renderChart(data, format), format);
    QCOMPARE(image.size(), QSize(kChartWidth, kChartHeight));

    for (const ChartPair &pair : data.standardPairs) {
        QVERIFY(pair.rtOhm > layout.rtMinOhm && pair.rtOhm < layout.rtMaxOhm);
        QVERIFY(
            pair.frequencyHz > layout.frequencyMinHz && pair.frequencyHz < layout.frequencyMaxHz);
    }
    if (!data.standardPairs.empty()) {
        const ChartPair &best = data.standardPairs.front();
        const QPointF expected(layout.x(best.rtOhm), layout.yFrequency(best.frequencyHz));
        const std::optional<QPointF> mark = centreOf(image, expected, 12, kBestPairColour);
        QVERIFY(mark);
        QVERIFY(QLineF(*mark, expected).length() <= 1.0);
        const QPointF expectedD(layout.x(best.rtOhm), layout.yDuty(best.dutyPercent));
        const std::optional<QPointF> markD = centreOf(image, expectedD, 12, kBestPairColour);
        QVERIFY(markD);
        QVERIFY(QLineF(*markD, expectedD).length() <= 1.0);
    }
    const QPointF design(layout.x(data.rtOhm), layout.yFrequency(data.frequencyHz));
    const std::optional<QPointF> mark = centreOf(image, design, 12, kDesignMarkColour);
    QVERIFY(mark);
    QVERIFY(QLineF(*mark, design).length() <= 1.0);

    if (data.worstCase) {
        // The box's edges at RT's extremes and at the frequency's and duty cycle's, looked
        // for beside each corner, unless the design's mark on top hides that corner.
        const WorstCaseBox &box = *data.worstCase;
        QVERIFY(box.rtMaxOhm < layout.rtMaxOhm);
        const auto edgeNear = [&](const QPointF &at, int dx, int dy) {
            for (int i = -2; i <= 2; ++i)
                if (coverage(
                        image.pixel(int(at.x()) + i * dx, int(at.y()) + i * dy), kWorstCaseColour)
                    >= 0.6)
                    return true;
            return false;
        };
        const QRectF boxes[] = {
            QRectF(QPointF(layout.x(box.rtMinOhm), layout.yFrequency(box.frequencyMaxHz)),
                QPointF(layout.x(box.rtMaxOhm), layout.yFrequency(box.frequencyMinHz))),
            QRectF(QPointF(layout.x(box.rtMinOhm), layout.yDuty(box.dutyMaxPercent)),
                QPointF(layout.x(box.rtMaxOhm), layout.yDuty(box.dutyMinPercent))),
        };
        const QPointF marks[] = { design, QPointF(design.x(), layout.yDuty(data.dutyPercent)) };
        int edges = 0;
        for (int panel = 0; panel < 2; ++panel) {
            const QRectF &r = boxes[panel];
            for (const QPointF &corner :
                { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() }) {
                // A step inside the box along each edge, at most half its size.
                const double stepX = std::min(3.0, r.width() / 2);
                const double stepY = std::min(3.0, r.height() / 2);
                const QPointF upright
                    = corner + QPointF(0.0, corner.y() < r.center().y() ? stepY : -stepY);
                const QPointF level
                    = corner + QPointF(corner.x() < r.center().x() ? stepX : -stepX, 0.0);
                if (QLineF(upright, marks[panel]).length() >= 10.0) {
                    ++edges;
                    QVERIFY2(edgeNear(upright, 1, 0),
                        qPrintable(QStringLiteral("upright edge at %1,%2")
                                       .arg(upright.x())
                                       .arg(upright.y())));
                }
                if (QLineF(level, marks[panel]).length() >= 10.0) {
                    ++edges;
                    QVERIFY2(edgeNear(level, 0, 1),
                        qPrintable(
                            QStringLiteral("level edge at %1,%2").arg(level.x()).arg(level.y())));
                }
            }
        }
        QVERIFY(edges >= 8);
    }
    if (data.stallSpread) {
        // The band where parts stall from part to part, tinted, and nothing beyond it.
        const auto tintedRows = [&](double rt) {
            int rows = 0;
            const QRectF &fp = layout.frequencyPanel;
            for (int y = int(fp.top()) + 30; y < int(fp.bottom()) - 1; ++y) {
                // A light red: white with a little of the limit lines' red.
                const QRgb pixel = image.pixel(int(layout.x(rt)), y);
                rows += qRed(pixel) >= 220 && qRed(pixel) - qGreen(pixel) >= 12 ? 1 : 0;
            }
            return rows;
        };
        const double low = data.stallSpread->lowOhm;
        const double nominal = oracle::stallResistanceOhm(data.dischargeCurrentA);
        QVERIFY(tintedRows(std::sqrt(low * nominal)) > layout.frequencyPanel.height() / 2);
        QCOMPARE(tintedRows(low * 0.98), 0);
    }
}

// The detail enlarges the design's neighbourhood: the worst-case box stands large and
// outlined, wider than any mark, beside the design and the best pair, in both panels.
void tst_PlotMarks::detailEnlargesTheWorstCase_data()
{
    QTest::addColumn<ChartData>("data");

    ChartData e96 = chartOf(designRows()[0].design);
    e96.seriesName = "E96";
    e96.standardPairs
        = { pairOf(e96, 715.0, 12.7e-9), pairOf(e96, 732.0, 12.4e-9), pairOf(e96, 698.0, 13e-9) };
    ChartData onePercent = e96;
    onePercent.worstCase = boxOf(e96, 715.0, 12.7e-9, 0.01, 0.01);
    // The README's design: 1 % resistors, 5 % capacitors and 7.8 to 8.8 mA.
    ChartData readme = e96;
    readme.worstCase = WorstCaseBox { 707.9, 722.1, 88.00e3, 111.2e3, 45.40, 52.92 };
    readme.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);

    ChartData fast = chartOf(designRows()[5].design);
    fast.seriesName = "E96";
    // A pair far from the design stays out of the detail: it would shrink the box.
    fast.standardPairs = { pairOf(fast, 1470.0, 1.96e-9), pairOf(fast, 1500.0, 2e-9),
        pairOf(fast, 1000.0, 2.7e-9) };
    fast.worstCase = boxOf(fast, 1470.0, 1.96e-9, 0.01, 0.01);

    ChartData nearHalf = chartOf(designRows()[6].design);
    nearHalf.seriesName = "E96";
    nearHalf.standardPairs = { pairOf(nearHalf, 14.7e3, 0.604e-9) };
    nearHalf.worstCase = boxOf(nearHalf, 14.7e3, 0.604e-9, 0.01, 0.01);

    ChartData parts = chartOf({ Family::UC3842, 0.0, 0.0, 10e3, 3.3e-9 });
    parts.fromParts = true;
    parts.frequencyHz = modelFrequency(Family::UC3842, oracle::kNominalCurrent3842, 10e3, 3.3e-9);
    parts.dutyPercent = modelDuty(Family::UC3842, oracle::kNominalCurrent3842, 10e3);
    parts.worstCase = boxOf(parts, 10e3, 3.3e-9, 0.01, 0.01);

    QTest::newRow("3842 100 kHz 50 %, E96 at 1 % and 1 %") << onePercent;
    QTest::newRow("3842 100 kHz 50 %, E96 at 1 % and 5 %, 7.8 to 8.8 mA") << readme;
    QTest::newRow("3844 250 kHz 40 %, E96 at 1 % and 1 %") << fast;
    QTest::newRow("3844 100 kHz 49 %, E96 at 1 % and 1 %") << nearHalf;
    QTest::newRow("3842 given parts at 1 % and 1 %") << parts;
}

void tst_PlotMarks::detailEnlargesTheWorstCase()
{
    QFETCH(ChartData, data);
    const ChartLayout layout = chartLayout(data);
    QVERIFY(layout.detail);
    const ChartDetail &detail = *layout.detail;
    const QImage image = pixelsOf(renderChart(data, ChartFormat::Png), ChartFormat::Png);
    const WorstCaseBox &box = *data.worstCase;

    // Linear axes, in the test's own arithmetic from the detail's ends.
    const auto along = [](double value, double low, double high, double from, double to) {
        return from + (to - from) * (value - low) / (high - low);
    };
    const QRectF &fp = detail.frequencyPanel;
    const QRectF &dp = detail.dutyPanel;
    const auto x = [&](double rt) {
        return along(rt, detail.rtLowOhm, detail.rtHighOhm, fp.left(), fp.right());
    };
    const auto yf = [&](double f) {
        return along(f, detail.frequencyLowHz, detail.frequencyHighHz, fp.bottom(), fp.top());
    };
    const auto yd = [&](double d) {
        return along(d, detail.dutyLowPercent, detail.dutyHighPercent, dp.bottom(), dp.top());
    };
    // The detail stands beside the overview, clear of it.
    QVERIFY(fp.left() > layout.frequencyPanel.right() + 20);
    QVERIFY(dp.left() > layout.dutyPanel.right() + 20);

    const QPointF design[2]
        = { { x(data.rtOhm), yf(data.frequencyHz) }, { x(data.rtOhm), yd(data.dutyPercent) } };
    const QRectF boxes[2] = { QRectF(QPointF(x(box.rtMinOhm), yf(box.frequencyMaxHz)),
                                  QPointF(x(box.rtMaxOhm), yf(box.frequencyMinHz))),
        QRectF(QPointF(x(box.rtMinOhm), yd(box.dutyMaxPercent)),
            QPointF(x(box.rtMaxOhm), yd(box.dutyMinPercent))) };
    const QRectF panels[2] = { fp, dp };
    const double overviewWidth = layout.x(box.rtMaxOhm) - layout.x(box.rtMinOhm);
    for (int panel = 0; panel < 2; ++panel) {
        const QRectF &r = boxes[panel];
        QVERIFY(panels[panel].contains(r));
        QVERIFY(panels[panel].contains(design[panel]));
        // Wider than the marks, and several times wider than in the overview.
        QVERIFY2(r.width() >= 24.0, qPrintable(QStringLiteral("box %1 wide").arg(r.width())));
        QVERIFY(r.width() >= 3.0 * overviewWidth);
        if (panel == 0)
            QVERIFY2(r.height() >= 24.0, qPrintable(QStringLiteral("box %1 high").arg(r.height())));
        // The outline at each edge's middle, unless the design's ring on top covers it.
        int edges = 0;
        const QPointF middles[4]
            = { QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()),
                  QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()) };
        for (int i = 0; i < 4; ++i) {
            if (QLineF(middles[i], design[panel]).length() < 10.0)
                continue;
            ++edges;
            bool seen = false;
            for (int d = -2; d <= 2; ++d) {
                const QPoint at = i < 2 ? QPoint(int(middles[i].x()), int(middles[i].y()) + d)
                                        : QPoint(int(middles[i].x()) + d, int(middles[i].y()));
                seen = seen || coverage(image.pixel(at), kWorstCaseColour) >= 0.6;
            }
            QVERIFY2(seen,
                qPrintable(QStringLiteral("edge at %1,%2 of panel %3")
                               .arg(middles[i].x())
                               .arg(middles[i].y())
                               .arg(panel)));
        }
        QVERIFY(edges >= 3);
        // The design's ring where the axes put it.
        const std::optional<QPointF> ring = centreOf(image, design[panel], 12, kDesignMarkColour);
        QVERIFY(ring);
        QVERIFY(QLineF(*ring, design[panel]).length() <= 1.0);
    }
    if (!data.standardPairs.empty()) {
        // The best pair's square, apart from the design's ring.
        const ChartPair &best = data.standardPairs.front();
        const QPointF square(x(best.rtOhm), yf(best.frequencyHz));
        QVERIFY(QLineF(square, design[0]).length() >= 16.0);
        const std::optional<QPointF> mark = centreOf(image, square, 12, kBestPairColour);
        QVERIFY(mark);
        QVERIFY(QLineF(*mark, square).length() <= 1.0);
    }
}

// The recommended RTs are tinted in both panels where the RT axis reaches them, and in the
// detail; nowhere else, and nowhere on a chart whose axis does not reach them.
void tst_PlotMarks::recommendedRtIsTinted_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<bool>("shown");
    const auto recommended = [](ChartData data) {
        data.recommendedRt = ChartData::OhmRange { 5e3, 100e3 };
        return data;
    };
    ChartData detail = recommended(chartOf(designRows()[1].design));
    detail.seriesName = "E96";
    detail.standardPairs = { pairOf(detail, 34.8e3, 0.523e-9) };
    detail.worstCase = boxOf(detail, 34.8e3, 0.523e-9, 0.01, 0.05);
    QTest::newRow("3842 100 kHz 99 %: the band within the axis")
        << recommended(chartOf(designRows()[1].design)) << true;
    QTest::newRow("3844 100 kHz 49 %: the band to the axis' end")
        << recommended(chartOf(designRows()[6].design)) << true;
    QTest::newRow("3844 250 kHz 40 %: a sliver at the axis' end")
        << recommended(chartOf(designRows()[5].design)) << true;
    QTest::newRow("3842 100 kHz 99 % with the detail") << detail << true;
    QTest::newRow("3842 100 kHz 50 %: the axis ends below the band")
        << recommended(chartOf(designRows()[0].design)) << false;
}

void tst_PlotMarks::recommendedRtIsTinted()
{
    QFETCH(ChartData, data);
    QFETCH(bool, shown);
    const ChartLayout layout = chartLayout(data);
    const QByteArray png = renderChart(data, ChartFormat::Png);
    const QImage image = pixelsOf(png, ChartFormat::Png);
    const double low = std::max(5e3, layout.rtMinOhm);
    const double high = std::min(100e3, layout.rtMaxOhm);
    QCOMPARE(high > low, shown);
    for (const QRectF &panel : { layout.frequencyPanel, layout.dutyPanel }) {
        if (shown) {
            QVERIFY(tintedRows(image, layout.x(std::sqrt(low * high)), panel, kRecommendedTint)
                > panel.height() / 2);
            // Beside the band, off the grid's lines at 4 kΩ and 200 kΩ.
            if (0.85 * 5e3 > layout.rtMinOhm)
                QCOMPARE(tintedRows(image, layout.x(0.85 * 5e3), panel, kRecommendedTint), 0);
            if (1.25 * 100e3 < layout.rtMaxOhm)
                QCOMPARE(tintedRows(image, layout.x(1.25 * 100e3), panel, kRecommendedTint), 0);
        } else {
            for (int i = 1; i < 10; ++i)
                QCOMPARE(tintedRows(
                             image, panel.left() + panel.width() * i / 10, panel, kRecommendedTint),
                    0);
        }
    }
    if (layout.detail) {
        // The detail lies inside the band here: tinted at its sides, beside the box.
        const ChartDetail &detail = *layout.detail;
        QVERIFY(detail.rtLowOhm > 5e3 && detail.rtHighOhm < 100e3);
        for (const QRectF &panel : { detail.frequencyPanel, detail.dutyPanel }) {
            int most = 0;
            for (double x :
                { panel.left() + 3, panel.left() + 5, panel.right() - 5, panel.right() - 3 })
                most = std::max(most, tintedRows(image, x, panel, kRecommendedTint));
            QVERIFY(most > panel.height() / 2);
        }
    }
    const QString label = withoutSpaces(QString::fromUtf8("recommended RT 5 kΩ to 100 kΩ"));
    QCOMPARE(svgTextOf(renderChart(data, ChartFormat::Svg)).contains(label), shown);
}

QTEST_MAIN(tst_PlotMarks)
#include "tst_plot_marks.moc"
