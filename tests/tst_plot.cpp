// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a design, read back from its pixels: the marks sit where the axes put the
// design's RT, frequency and duty cycle, and the curves where the oscillator's equations put
// them. The oscillator comes from the tests' oracle, worked out from the circuit, not from
// the engine; the colours that the pixels are looked for in come from the chart's style.
#include "chartpixels.h"
#include "oracle/oscillator.h"
#include "plot/chart.h"
#include "plot/labels.h"
#include "plot/style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using tamberlo::Family;
using namespace tamberlo::plot;
using namespace chartpixels;

// Draws charts of resistor and capacitor designs, both in the test's own process and by running
// tamberlo-calc, and measures what comes out. Helpers fill a ChartData with the oracle's numbers;
// chartLayout turns it into panels and axis ends, renderChart into bytes, and pixelsOf into an
// image where colours are looked for at the places the axes imply. Wording is checked in the SVG,
// where text can be read as characters. The command's tests rebuild a ChartData from the JSON
// answer, so whatever moves the layout, such as notes, has to be in that data before chartLayout
// is asked for positions.
Q_DECLARE_METATYPE(tamberlo::plot::ChartData)
Q_DECLARE_METATYPE(tamberlo::plot::ChartFormat)

namespace {

// The oscillator as the shared oracle works it out from the circuit; the 3844/45 output
// toggles, so its period is two oscillator cycles and its duty cycle at most half.
double modelFrequency(Family family, double k, double rt, double ct)
{
    // The third argument tells the oracle that the output toggles, so the frequency returned is
    // the output's and not the oscillator's: a 3844/45 output at 250 kHz means an oscillator at
    // 500 kHz. The current k is in amperes, RT in ohms and CT in farads.
    return oracle::operatingPoint(rt, ct, family == Family::UC3844, k).frequencyHz;
}

// Gives percent, not a fraction. Since CT plays no part, boxOf can work out the duty cycle once
// for each corner of RT, and the duty panel needs a single curve where the frequency panel has one
// for each capacitor.
double modelDuty(Family family, double k, double rt)
{
    // The duty cycle depends on RT alone; any CT gives it.
    return oracle::operatingPoint(rt, 10e-9, family == Family::UC3844, k).dutyPercent;
}

// Filled by position in the rows below, so the order of the fields matters. Where the design
// starts from given parts, the frequency and duty cycle are left at 0.0, and the test has to fill
// them in ChartData from the model before drawing, because the frequency axis is logarithmic.
struct Design {
    Family family;
    double frequencyHz;
    double dutyPercent;
    double rtOhm;
    double ctFarad;
};

double nominalCurrent(Family family)
{
    // The two families differ in their nominal current and so in where they stall: 3.8 V over 8.3
    // mA is 457.8 Ω for the 3842/43, and over 10 mA it is 380.0 Ω for the 3844/45.
    return family == Family::UC3844 ? oracle::kNominalCurrent3844 : oracle::kNominalCurrent3842;
}

// Carries over only the design itself, at the family's nominal current. Series names, standard
// pairs, worst case, stall spread, recommended range and notes stay as ChartData sets them by
// default, and each test adds the ones that it is about.
ChartData chartOf(const Design &design)
{
    ChartData data;
    data.family = design.family;
    data.dischargeCurrentA = nominalCurrent(design.family);
    data.frequencyHz = design.frequencyHz;
    data.dutyPercent = design.dutyPercent;
    data.rtOhm = design.rtOhm;
    data.ctFarad = design.ctFarad;
    return data;
}

// A standard pair, with what the equations say it does.
ChartPair pairOf(const ChartData &data, double rt, double ct)
{
    // Only the family and the discharge current are read from data, so this may be called while
    // the rest of it is still being filled, as the tests do when they assign standardPairs. Taking
    // the current from there keeps a pair on the same curves as the chart's design.
    return { rt, ct, modelFrequency(data.family, data.dischargeCurrentA, rt, ct),
        modelDuty(data.family, data.dischargeCurrentA, rt) };
}

// The worst case over the tolerances of a pair at the chart's current, from the oracle: the
// extremes over the corners of RT and CT.
WorstCaseBox boxOf(
    const ChartData &data, double rt, double ct, double rtTolerance, double ctTolerance)
{
    // The limits start inverted, minimum at plus infinity and maximum at minus infinity, so the
    // first corner replaces both. RT's own limits follow from its tolerance: 715 Ω at 1 % gives
    // 707.85 Ω to 722.15 Ω.
    const double inf = std::numeric_limits<double>::infinity();
    WorstCaseBox box { rt * (1.0 - rtTolerance), rt * (1.0 + rtTolerance), inf, -inf, inf, -inf };
    // Two values of RT by two of CT make four corners for the frequency, but just two for the duty
    // cycle, which is why the duty cycle is worked out in the outer loop. The current is held at
    // the chart's own, so a spread of the discharge current does not widen this box.
    for (double r : { box.rtMinOhm, box.rtMaxOhm }) {
        const double duty = modelDuty(data.family, data.dischargeCurrentA, r);
        box.dutyMinPercent = std::min(box.dutyMinPercent, duty);
        box.dutyMaxPercent = std::max(box.dutyMaxPercent, duty);
        for (double c : { ct * (1.0 - ctTolerance), ct * (1.0 + ctTolerance) }) {
            const double f = modelFrequency(data.family, data.dischargeCurrentA, r, c);
            box.frequencyMinHz = std::min(box.frequencyMinHz, f);
            box.frequencyMaxHz = std::max(box.frequencyMaxHz, f);
        }
    }
    return box;
}

// A design worked out by the oracle for a discharge current other than the family's.
ChartData chartAtCurrent(Family family, double frequencyHz, double dutyPercent, double current)
{
    // Works from the wanted output back to the parts, since the RT and CT in designRows hold for
    // the nominal currents only. With another current those parts would no longer give the
    // frequency and duty cycle that the chart states.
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

// The stall's spread for discharge currents from lowA to highA: 3.8 V over each.
ChartData::OhmRange stallSpreadOf(double lowA, double highA)
{
    // The ends swap places, because the larger current gives the smaller resistance: 7.8 mA to 8.8
    // mA becomes 3.8 V / 8.8 mA = 431.8 Ω as the low end and 3.8 V / 7.8 mA = 487.2 Ω as the high
    // one.
    return { oracle::stallResistanceOhm(highA), oracle::stallResistanceOhm(lowA) };
}

// The text of an SVG, every element's after the other, without white space: what a wrapped
// paragraph holds wherever its lines break.
QString svgTextOf(const QByteArray &svg)
{
    // readElementText moves the reader on to the closing tag, so the outer loop goes on behind
    // each text. Malformed XML also ends the loop, with the text gathered so far;
    // svgIsXmlWithRealText checks for errors.
    QXmlStreamReader xml(svg);
    QString text;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            text += xml.readElementText();
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Takes its text by value, because remove edits in place. It has to drop the same characters as
// svgTextOf does, or an expected label would not be found in the text it is compared with.
QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// How many rows of a column inside a panel show a tint over the background, the colour
// that the tint laid over white makes, to a few steps of each channel.
int tintedRows(const QImage &image, double x, const QRectF &panel, const Tint &tint)
{
    // The tint is laid over white, channel by channel: a channel of 55 with an alpha of 51 gives
    // 255 + (55 - 255) * 51 / 255 = 215. An alpha of 0 leaves white, and 255 gives the tint's own
    // colour.
    const auto blend = [&](int channel) {
        return 255.0 + (channel - 255.0) * tint.alpha / 255.0;
    };
    const double expected[3]
        = { blend(qRed(tint.colour)), blend(qGreen(tint.colour)), blend(qBlue(tint.colour)) };
    int rows = 0;
    // Starts one row below the panel's top and stops before its bottom, which keeps the frame out
    // of the count. Rows where a curve, a grid line or a mark covers the tint do not match either,
    // so callers ask for more than half of the panel's height and not for all of it.
    for (int y = int(panel.top()) + 1; y < int(panel.bottom()); ++y) {
        const QRgb pixel = image.pixel(int(x), y);
        rows += std::abs(qRed(pixel) - expected[0]) <= 4.0
                && std::abs(qGreen(pixel) - expected[1]) <= 4.0
                && std::abs(qBlue(pixel) - expected[2]) <= 4.0
            ? 1
            : 0;
    }
    return rows;
}

// Designs from the worked examples (RT and CT to ten digits), each with the capacitor steps
// its chart draws around its CT.
struct Row {
    // The name is a pointer to a string literal and is not copied. The steps stand in ascending
    // order, as the layout's own list must, because the two are compared index by index.
    const char *name;
    Design design;
    std::vector<double> steps;
};

const std::vector<Row> &designRows()
{
    // Built on the first call and shared from then on. Other tests pick rows by position, for
    // instance 1 for the 99 % design and 4 to 6 for the 3844/45, so a new row belongs at the end;
    // one put in between would quietly give those tests another design. In each row two steps lie
    // below CT and two above: 12.66 nF lies between 10 nF and 22 nF.
    static const std::vector<Row> rows = {
        { "3842 100 kHz 50 %", { Family::UC3842, 100e3, 50.0, 722.8915663, 12.65528554e-9 },
            { 4.7e-9, 10e-9, 22e-9, 47e-9 } },
        { "3842 100 kHz 99 %", { Family::UC3842, 100e3, 99.0, 35279.76173, 0.5134340342e-9 },
            { 0.22e-9, 0.47e-9, 1e-9, 2.2e-9 } },
        { "3842 500 kHz 45 %", { Family::UC3842, 500e3, 45.0, 660.6780958, 2.492457165e-9 },
            { 1e-9, 2.2e-9, 4.7e-9, 10e-9 } },
        { "3842 20 kHz 70 %", { Family::UC3842, 20e3, 70.0, 1188.193648, 53.89592382e-9 },
            { 22e-9, 47e-9, 100e-9, 220e-9 } },
        { "3844 50 kHz 25 %", { Family::UC3844, 50e3, 25.0, 600.0, 15.24733198e-9 },
            { 4.7e-9, 10e-9, 22e-9, 47e-9 } },
        { "3844 250 kHz 40 %", { Family::UC3844, 250e3, 40.0, 1472.816342, 1.987680105e-9 },
            { 0.47e-9, 1e-9, 2.2e-9, 4.7e-9 } },
        { "3844 100 kHz 49 %", { Family::UC3844, 100e3, 49.0, 14644.83865, 0.6121905076e-9 },
            { 0.22e-9, 0.47e-9, 1e-9, 2.2e-9 } },
    };
    return rows;
}

// A design whose CT is a step itself: the steps on either side, and the design's own.
const Design kOnAStep { Family::UC3842, 0.0, 0.0, 1000.0, 10e-9 };

// tamberlo-calc as a script runs it.
struct Run {
    // Stays at -1 when the program does not start, does not end in time or crashes. The tests
    // compare it with 0, 1, 2 or 3, so such a run fails there and is not taken for an answer.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run calc(const QStringList &arguments)
{
    QProcess process;
    // Starts from the whole environment of the test run, so that the program still finds its
    // libraries and folders, and then takes away only what could hand it a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program must find its own way without a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A test run often names a platform plugin here, such as the offscreen one. If the program
    // inherited it, the runs would not show that it can draw with none chosen for it.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAMBERLO_CALC), arguments);
    Run run;
    // The wait ends without success after 60 seconds and also when the program could not be
    // started. The exit status is asked for as well, because an exit code means something only
    // after a normal exit. On this way out, the destructor of QProcess kills a program that is
    // still running.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Gives an empty array both for a file that cannot be opened and for one that is empty, so a
// caller has to check the bytes before it compares two results with each other.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The chart's data as the JSON answer gives it, for the positions its axes give.
ChartData chartOfJson(const QJsonObject &json, bool fromParts, double rtTolerance)
{
    // Any chip name other than "3844/45" counts as the 3842/43 family. The choice decides the
    // frequency and duty axes, so a wrong family would move each position the test expects.
    const Family family = json.value(QStringLiteral("chip")).toString() == QLatin1String("3844/45")
        ? Family::UC3844
        : Family::UC3842;
    ChartData data;
    data.family = family;
    data.dischargeCurrentA = oracle::kChipCurrent; // the command line's, for all four parts
    data.frequencyHz = json.value(QStringLiteral("frequency_hz")).toDouble();
    data.dutyPercent = json.value(QStringLiteral("duty_percent")).toDouble();
    data.rtOhm = json.value(QStringLiteral("rt_ohm")).toDouble();
    data.ctFarad = json.value(QStringLiteral("ct_farad")).toDouble();
    data.fromParts = fromParts;
    const auto pairOfJson = [](const QJsonObject &pair) {
        return ChartPair { pair.value(QStringLiteral("rt_ohm")).toDouble(),
            pair.value(QStringLiteral("ct_farad")).toDouble(),
            pair.value(QStringLiteral("frequency_hz")).toDouble(),
            pair.value(QStringLiteral("duty_percent")).toDouble() };
    };
    // An answer without standard values has no such object; toObject then gives an empty one, and
    // both the series name and the pairs stay unset. The capacitor's series is stored only where
    // it differs from the resistor's.
    const QJsonObject standard = json.value(QStringLiteral("standard")).toObject();
    if (!standard.isEmpty()) {
        data.seriesName = standard.value(QStringLiteral("rt_series")).toString().toStdString();
        const std::string ctSeries
            = standard.value(QStringLiteral("ct_series")).toString().toStdString();
        if (ctSeries != data.seriesName)
            data.ctSeriesName = ctSeries;
        // The pairs keep the order of the array, and that order counts: the picture tests take the
        // first one as the best pair and look for the filled mark there.
        for (const QJsonValue pair : json.value(QStringLiteral("alternatives")).toArray())
            data.standardPairs.push_back(pairOfJson(pair.toObject()));
    }
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    if (!worst.isEmpty()) {
        // The answer gives the nominal RT of the worst case but its limits only for frequency and
        // duty cycle, so RT's limits are worked out here from the tolerance on the command line:
        // 750 Ω at 1 % spans 742.5 Ω to 757.5 Ω.
        const double rt = worst.value(QStringLiteral("rt_ohm")).toDouble();
        data.worstCase = WorstCaseBox { rt * (1.0 - rtTolerance), rt * (1.0 + rtTolerance),
            worst.value(QStringLiteral("frequency_hz_min")).toDouble(),
            worst.value(QStringLiteral("frequency_hz_max")).toDouble(),
            worst.value(QStringLiteral("duty_percent_min")).toDouble(),
            worst.value(QStringLiteral("duty_percent_max")).toDouble() };
    }
    // The recommended RTs are shaded, and the warnings stand below the panels as notes.
    data.recommendedRt = ChartData::OhmRange { 5e3, 100e3 };
    // The notes have to be here even when a test does not look at them. The panels shrink to make
    // room for them, so a layout worked out without the warnings would give other positions than
    // the chart that the program drew.
    for (const QJsonValue warning : json.value(QStringLiteral("warnings")).toArray())
        data.notes.push_back(warning.toString().toStdString());
    return data;
}

} // namespace

// Needed for addColumn and QFETCH to carry the type, and it has to stand outside the unnamed
// namespace, since the macro specialises a template of Qt's at global scope. It also has to follow
// the complete definition of Design.
Q_DECLARE_METATYPE(Design)
Q_DECLARE_METATYPE(std::vector<double>)

class tst_Plot : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name. It runs init before each test and each of its rows, and
    // fills the rows of a test from the slot of the same name that ends in _data; a misspelt
    // ending would leave the test without its table.
    void init();
    void formatFollowsTheName_data();
    void formatFollowsTheName();
    void axesSpanTheDesign_data();
    void axesSpanTheDesign();
    void ctStepsAroundAStepValue();
    void pictureShowsTheDesign_data();
    void pictureShowsTheDesign();
    void pictureShowsPartsAndWorstCase_data();
    void pictureShowsPartsAndWorstCase();
    void drawnOnAPainterAsInTheFile_data();
    void drawnOnAPainterAsInTheFile();
    void svgIsXmlWithRealText();
    void sameDataSameBytes_data();
    void sameDataSameBytes();
    void frequencyAxisEndsNearTheFamilyMaximum_data();
    void frequencyAxisEndsNearTheFamilyMaximum();
    void detailEnlargesTheWorstCase_data();
    void detailEnlargesTheWorstCase();
    void recommendedRtIsTinted_data();
    void recommendedRtIsTinted();
    void notesStandBelowThePanels_data();
    void notesStandBelowThePanels();
    void stallLabelNamesItsCurrents_data();
    void stallLabelNamesItsCurrents();
    void tickLabelsFromDigits_data();
    void tickLabelsFromDigits();
    void seriesNamedForEachPart_data();
    void seriesNamedForEachPart();
    void writeReplacesTheFile_data();
    void writeReplacesTheFile();
    void unwritablePathLeavesNothing_data();
    void unwritablePathLeavesNothing();
    void commandDrawsTheChart_data();
    void commandDrawsTheChart();
    void sameCommandSameFile_data();
    void sameCommandSameFile();
    void commandWithUnwritablePath_data();
    void commandWithUnwritablePath();
    void commandWithoutChartFormat_data();
    void commandWithoutChartFormat();
    void noChartWithoutAnswer();
};

void tst_Plot::init()
{
    // Keeps the machine's own decimal comma or digit grouping out of text that is formatted
    // through the default locale in this process. It does not reach tamberlo-calc, which runs as a
    // process of its own.
    QLocale::setDefault(QLocale::c());
}

void tst_Plot::formatFollowsTheName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none

    // The last suffix alone decides, in upper or lower case: a.b.svg is an SVG, while
    // chart.png.txt is no picture. A name that is nothing but a suffix, or a path that ends in a
    // slash, names no chart either.
    QTest::newRow("svg") << "chart.svg" << int(ChartFormat::Svg);
    QTest::newRow("png") << "out/chart.png" << int(ChartFormat::Png);
    QTest::newRow("upper case") << "CHART.PNG" << int(ChartFormat::Png);
    QTest::newRow("mixed case svg") << "c.Svg" << int(ChartFormat::Svg);
    QTest::newRow("two dots") << "a.b.svg" << int(ChartFormat::Svg);
    QTest::newRow("pdf") << "chart.pdf" << -1;
    QTest::newRow("jpeg") << "chart.jpg" << -1;
    QTest::newRow("no suffix") << "chart" << -1;
    QTest::newRow("suffix alone is a hidden name") << ".png" << -1;
    QTest::newRow("png then more") << "chart.png.txt" << -1;
    QTest::newRow("folder named like a picture") << "charts.png/" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_Plot::formatFollowsTheName()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<ChartFormat> found = chartFormatForPath(path);
    // An optional cannot be put into the table as it is, so both sides are compared as integers,
    // with -1 for no format.
    QCOMPARE(found ? int(*found) : -1, format);
}

void tst_Plot::axesSpanTheDesign_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<std::vector<double>>("steps");
    // Rows go in by value, so each test gets a Design and a list of steps of its own.
    for (const Row &row : designRows())
        QTest::newRow(row.name) << row.design << row.steps;
}

void tst_Plot::axesSpanTheDesign()
{
    QFETCH(Design, design);
    QFETCH(std::vector<double>, steps);
    const ChartLayout layout = chartLayout(chartOf(design));
    const double stall = oracle::stallResistanceOhm(nominalCurrent(design.family));

    // RT from just below the stall to a few times the design's RT.
    QVERIFY(layout.rtMinOhm < stall);
    // At 8.3 mA the left end has to lie between 366.3 Ω and 457.8 Ω. That leaves some space left
    // of the stall, where no curve runs and where frequencyAxisEndsNearTheFamilyMaximum reads the
    // bare grid.
    QVERIFY(layout.rtMinOhm > 0.8 * stall);
    // For an RT of 722.9 Ω the axis has to end between 2169 Ω and 7229 Ω. The lower limit is also
    // what lets commandDrawsTheChart look at the curve at twice the design's RT.
    QVERIFY(layout.rtMaxOhm >= 3.0 * design.rtOhm);
    QVERIFY(layout.rtMaxOhm <= std::max(10.0 * design.rtOhm, 10.0 * stall));
    // The frequency axis holds the design and the family's maximum.
    const double familyMax = design.family == Family::UC3844 ? 250e3 : 500e3;
    // The 3844/45's maximum is half of the other family's, because its output toggles and so runs
    // at half the oscillator's frequency.
    QVERIFY(layout.frequencyMinHz < design.frequencyHz);
    QVERIFY(layout.frequencyMaxHz > familyMax);
    QCOMPARE(layout.dutyMaxPercent, design.family == Family::UC3844 ? 50.0 : 100.0);
    // Every curve is inside the frequency axis at the right end.
    for (double ct : steps) {
        // Only the right end is checked. Nearer to the stall a small capacitor's curve may rise
        // beyond the top of the panel, and it is cut off there.
        const double end
            = modelFrequency(design.family, nominalCurrent(design.family), layout.rtMaxOhm, ct);
        QVERIFY2(end > layout.frequencyMinHz && end < layout.frequencyMaxHz,
            qPrintable(QStringLiteral("CT %1").arg(ct)));
    }

    // The sizes are compared first, since the loop indexes the layout's list by the expected one.
    // The values may differ by one part in 10^12, because 4.7e-9 written out and the same step
    // reached by arithmetic need not agree to the last bit.
    QCOMPARE(layout.ctStepsFarad.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        QVERIFY(std::abs(layout.ctStepsFarad[i] - steps[i]) <= 1e-12 * steps[i]);
}

void tst_Plot::ctStepsAroundAStepValue()
{
    ChartData data = chartOf(kOnAStep);
    // kOnAStep holds zeros for frequency and duty cycle; they are filled here from its 1 kΩ and 10
    // nF, so that the axes are laid out for an operating point that exists.
    data.frequencyHz = modelFrequency(Family::UC3842, oracle::kNominalCurrent3842, 1000.0, 10e-9);
    data.dutyPercent = modelDuty(Family::UC3842, oracle::kNominalCurrent3842, 1000.0);
    // Five steps where the other designs have four: two below 10 nF, two above it, and 10 nF
    // itself, which must appear once and not push out one of its neighbours.
    const std::vector<double> expected { 2.2e-9, 4.7e-9, 10e-9, 22e-9, 47e-9 };
    const ChartLayout layout = chartLayout(data);
    QCOMPARE(layout.ctStepsFarad.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY(std::abs(layout.ctStepsFarad[i] - expected[i]) <= 1e-12 * expected[i]);
}

void tst_Plot::pictureShowsTheDesign_data()
{
    QTest::addColumn<Design>("design");
    QTest::addColumn<std::vector<double>>("steps");
    QTest::addColumn<ChartFormat>("format");
    // The row names contain a percent sign. They are passed as an argument to addRow and never as
    // its format, where the sign would be read as the start of a placeholder.
    for (const Row &row : designRows()) {
        QTest::addRow("%s, png", row.name) << row.design << row.steps << ChartFormat::Png;
        QTest::addRow("%s, svg", row.name) << row.design << row.steps << ChartFormat::Svg;
    }
}

void tst_Plot::pictureShowsTheDesign()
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
    // A logarithmic axis: what counts is the ratio to the ends. With ends at 400 Ω and 40 kΩ, 4 kΩ
    // stands halfway, since it is ten times the one and a tenth of the other. Using layout.x here
    // would let an error in it cancel itself out.
    const auto x = [&](double rt) {
        return fp.left()
            + fp.width() * (std::log(rt) - std::log(layout.rtMinOhm))
            / (std::log(layout.rtMaxOhm) - std::log(layout.rtMinOhm));
    };
    // Pixels count downwards, so the position is taken off the panel's bottom: the lowest
    // frequency stands at the bottom and the highest at the top.
    const auto yf = [&](double f) {
        return fp.bottom()
            - fp.height() * (std::log(f) - std::log(layout.frequencyMinHz))
            / (std::log(layout.frequencyMaxHz) - std::log(layout.frequencyMinHz));
    };
    // The duty axis is linear and starts at zero, so 25 % on an axis that ends at 50 % stands at
    // half the panel's height.
    const auto yd = [&](double d) {
        return dp.bottom() - dp.height() * d / layout.dutyMaxPercent;
    };

    // The design's mark, in both panels.
    const QPointF expectedF(x(design.rtOhm), yf(design.frequencyHz));
    // The result is empty when the colour is not found near the expected point, so it is checked
    // before it is used. The mark's centre may then be off by one pixel at most, which allows for
    // rounding and smoothing but not for a wrong axis.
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
    // A frequency beyond the axis has no curve to find, and the label of the family's maximum
    // hides what runs beneath it, in a strip 240 pixels wide and 22 high at the right. Points in
    // either place are left out, as their absence says nothing about the curve.
    const auto visible = [&](double rt, double f) {
        const bool underLabel
            = x(rt) > fp.right() - 240 && yf(f) > maximumY - 22 && yf(f) < maximumY;
        return f > layout.frequencyMinHz && f < layout.frequencyMaxHz && !underLabel;
    };
    // Two samples lie close to the stall, where the curves are steep, and two to the right of the
    // design. For 722.9 Ω at 8.3 mA they are 467.0 Ω, 572.3 Ω, 1157 Ω and 1590 Ω.
    for (double rt : { 1.02 * stall, 1.25 * stall, 1.6 * design.rtOhm, 2.2 * design.rtOhm }) {
        // Within 12 pixels of the design its mark covers the curves, and in the last 120 pixels
        // the curves' labels do.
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
        // This needs no check for visibility: the duty axis runs from zero to the most that the
        // family can reach, so the curve cannot leave it.
        const double duty = modelDuty(design.family, k, rt);
        QVERIFY2(hasRowNear(rowsOf(image, x(rt), dp, kDesignCurveColour), yd(duty)),
            qPrintable(QStringLiteral("duty at RT %1").arg(rt)));
    }

    // The axes are drawn where the layout says: decade lines of RT and of frequency.
    int decades = 0;
    // Walks 1 Ω, 10 Ω, 100 Ω and so on, and leaves out what lies left of the axis. An axis that
    // ends at 2.2 kΩ shows only the 1 kΩ line.
    for (double rt = 1.0; rt < layout.rtMaxOhm; rt *= 10.0) {
        if (rt <= layout.rtMinOhm)
            continue;
        ++decades;
        int hits = 0;
        // A line may fall between two pixel columns, so one column on either side is looked at
        // too. The break counts a row once, however many of the three columns show the line.
        // Curves and labels may cover part of it, so more than half the height is enough.
        for (int y = int(fp.top()) + 1; y < int(fp.bottom()); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (coverage(image.pixel(int(x(rt)) + dx, y), kDecadeGridColour) >= 0.5) {
                    ++hits;
                    break;
                }
        QVERIFY2(hits > fp.height() / 2, qPrintable(QStringLiteral("grid at RT %1").arg(rt)));
    }
    // Without this the loop above could pass by finding no decade on the axis and checking
    // nothing.
    QVERIFY(decades >= 1);
}

void tst_Plot::pictureShowsPartsAndWorstCase_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<ChartFormat>("format");

    // 3842/43 at 100 kHz, 50 %: E24 750 Ω with 13 nF, and its neighbours.
    ChartData e24 = chartOf(designRows().front().design);
    e24.seriesName = "E24";
    e24.standardPairs
        = { pairOf(e24, 750.0, 13e-9), pairOf(e24, 820.0, 12e-9), pairOf(e24, 680.0, 15e-9) };
    ChartData tolerances = e24;
    // RT's limits are 750 Ω less and plus 5 %. The box here is given and not worked out, because
    // the test asks only whether it is drawn at the limits in the data.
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
    // The larger current goes into the low end, which gives 431.8 Ω to 487.2 Ω; the chart's own
    // 457.8 Ω lies between them.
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

void tst_Plot::pictureShowsPartsAndWorstCase()
{
    QFETCH(ChartData, data);
    QFETCH(ChartFormat, format);
    // From here on the layout's own x, yFrequency and yDuty give the positions. That they agree
    // with the axes' ends is settled by pictureShowsTheDesign, which works them out by itself.
    const ChartLayout layout = chartLayout(data);
    const QImage image = pixelsOf(renderChart(data, format), format);
    QCOMPARE(image.size(), QSize(kChartWidth, kChartHeight));

    // The axes have to stretch for the pairs and not only for the design; a pair on or beyond an
    // end would have its mark cut off.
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
        // Looks at five pixels in a row across an edge, in the direction given: (1, 0) crosses an
        // upright edge and (0, 1) a level one. Running along the edge instead could miss it by a
        // single pixel of rounding.
        const auto edgeNear = [&](const QPointF &at, int dx, int dy) {
            for (int i = -2; i <= 2; ++i)
                if (coverage(
                        image.pixel(int(at.x()) + i * dx, int(at.y()) + i * dy), kWorstCaseColour)
                    >= 0.6)
                    return true;
            return false;
        };
        // A rectangle is given by its top left and bottom right corners, and pixels count
        // downwards, so the highest frequency and the largest duty cycle belong to the first
        // corner. The other way round the height would be negative.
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
                // Within 10 pixels of the design's mark the edge may be covered, so the point is
                // left out; edges counts only the points that were really looked at.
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
        // Two panels with four corners and two points each make 16 points. At least half of them
        // must have been visible, or the box would pass unseen.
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
        // The first column is the geometric mean of the band's low end and the nominal stall, for
        // example 444.6 Ω between 431.8 Ω and 457.8 Ω, so it stands in the band but away from the
        // dashed line. The second, at 423.2 Ω, lies just outside, where no row may be tinted.
        const double low = data.stallSpread->lowOhm;
        const double nominal = oracle::stallResistanceOhm(data.dischargeCurrentA);
        QVERIFY(tintedRows(std::sqrt(low * nominal)) > layout.frequencyPanel.height() / 2);
        QCOMPARE(tintedRows(low * 0.98), 0);
    }
}

// What a widget draws with drawChart is the picture of the PNG file, pixel for pixel, in the
// painter's coordinates wherever they put it.
void tst_Plot::drawnOnAPainterAsInTheFile_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QPoint>("offset");
    ChartData e24 = chartOf(designRows().front().design);
    e24.seriesName = "E24";
    // The offset rows matter because a chart that set positions of its own on the painter, and did
    // not build on the translation already there, would look right at (0, 0) only.
    e24.standardPairs = { pairOf(e24, 750.0, 13e-9), pairOf(e24, 820.0, 12e-9) };
    e24.worstCase = WorstCaseBox { 712.5, 787.5, 90.1e3, 104.9e3, 47.4, 52.3 };
    const ChartData e3844 = chartOf(designRows()[5].design);
    QTest::newRow("3842 E24 with tolerances") << e24 << QPoint(0, 0);
    QTest::newRow("3842 E24 with tolerances, moved") << e24 << QPoint(37, 21);
    QTest::newRow("3844 with the oscillator axis, moved") << e3844 << QPoint(5, 60);
}

void tst_Plot::drawnOnAPainterAsInTheFile()
{
    QFETCH(ChartData, data);
    QFETCH(QPoint, offset);
    const QImage file = pixelsOf(renderChart(data, ChartFormat::Png), ChartFormat::Png);
    // The canvas has the offset as a margin on each side: moved by (37, 21) it is 74 pixels wider
    // and 42 higher than the chart. Its format has to be the one pixelsOf returns, because
    // QCOMPARE on images compares the format as well.
    QImage canvas(
        kChartWidth + 2 * offset.x(), kChartHeight + 2 * offset.y(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The painter lives in a block of its own, so it has ended its work on the canvas before
        // the picture is cut out and compared.
        QPainter painter(&canvas);
        painter.translate(offset);
        drawChart(painter, data);
    }
    // No tolerance here: the chart in the widget and the one in the file have to agree in each
    // pixel, smoothed edges and text included.
    QCOMPARE(canvas.copy(QRect(offset, file.size())), file);
}

void tst_Plot::svgIsXmlWithRealText()
{
    ChartData data = chartOf(designRows().front().design);
    data.seriesName = "E24";
    data.standardPairs = { pairOf(data, 750.0, 13e-9) };
    const QByteArray svg = renderChart(data, ChartFormat::Svg);

    QXmlStreamReader xml(svg);
    QString root;
    QString viewBox;
    QString text;
    int texts = 0;
    int images = 0;
    while (!xml.atEnd()) {
        // End tags, white space and comments are passed over. The first start tag met is the root,
        // and root being empty marks that it has not been seen yet.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty()) {
            root = xml.name().toString();
            viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
        }
        if (xml.name() == QLatin1String("image"))
            ++images;
        if (xml.name() == QLatin1String("text")) {
            ++texts;
            // The white space is kept here, other than in svgTextOf, so the labels looked for
            // below have to appear with their spaces as a reader sees them.
            text += xml.readElementText();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(kChartWidth).arg(kChartHeight));
    // The drawing must consist of shapes and text. An embedded picture would still look right, but
    // it would not scale, and its labels could not be read back.
    QCOMPARE(images, 0);
    QVERIFY(texts > 20);
    // The title, the axes with their units, curve labels and engineering tick labels.
    for (const char *expected : { "UC3842/43", "100.0 kHz", "50.00 %", "timing resistor RT",
             "switching frequency", "maximum duty cycle", "1 kΩ", "500 Ω", "100 kHz", "1 MHz",
             "4.7 nF", "22 nF", "E24", "stall 457.8 Ω" })
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void tst_Plot::sameDataSameBytes_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<ChartFormat>("format");
    ChartData e12 = chartOf(designRows()[4].design);
    e12.seriesName = "E12";
    e12.standardPairs = { pairOf(e12, 560.0, 18e-9) };
    // Everything a chart can hold: the detail, the bands, the stall's spread and notes.
    ChartData full = chartOf(designRows()[1].design);
    full.seriesName = "E96";
    full.standardPairs = { pairOf(full, 34.8e3, 0.523e-9), pairOf(full, 35.7e3, 0.511e-9) };
    full.worstCase = boxOf(full, 34.8e3, 0.523e-9, 0.01, 0.05);
    full.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    full.recommendedRt = ChartData::OhmRange { 5e3, 100e3 };
    full.notes = { "CT 513.4 pF lies below the recommended 1 nF.",
        "The worst-case duty cycle exceeds the 99.00 % asked for." };
    for (ChartFormat format : { ChartFormat::Png, ChartFormat::Svg }) {
        const char *name = format == ChartFormat::Png ? "png" : "svg";
        QTest::addRow("3844 E12, %s", name) << e12 << format;
        // The doubled percent sign is needed because this string is the format itself; only the
        // file type goes in as an argument.
        QTest::addRow("3842 at 99 %% with everything, %s", name) << full << format;
    }
}

void tst_Plot::sameDataSameBytes()
{
    QFETCH(ChartData, data);
    QFETCH(ChartFormat, format);
    // Both renderings happen in one process. State that differs from one run of the program to the
    // next, such as a seed or the time of the start, is left to sameCommandSameFile.
    const QByteArray first = renderChart(data, format);
    QVERIFY(!first.isEmpty());
    QCOMPARE(renderChart(data, format), first);
}

// The frequency axis ends a little above the family's highest frequency, whatever the curves
// of the small capacitors would reach; they leave the panel at its top. Read from the
// pixels: the decade lines give the axis' scale, the family maximum's line its place.
void tst_Plot::frequencyAxisEndsNearTheFamilyMaximum_data()
{
    QTest::addColumn<ChartData>("data");
    for (const Row &row : designRows())
        QTest::newRow(row.name) << chartOf(row.design);
    // 1 kΩ with 100 pF runs above the 250 kHz of the family. It is the row in which the design
    // itself, and not the family's maximum, decides how high the axis has to reach.
    ChartData fast = chartOf({ Family::UC3844, 0.0, 0.0, 1e3, 100e-12 });
    fast.fromParts = true;
    fast.frequencyHz = modelFrequency(Family::UC3844, oracle::kNominalCurrent3844, 1e3, 100e-12);
    fast.dutyPercent = modelDuty(Family::UC3844, oracle::kNominalCurrent3844, 1e3);
    QTest::newRow("3844 parts above the family's maximum") << fast;
}

void tst_Plot::frequencyAxisEndsNearTheFamilyMaximum()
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
    // Rows are collected from top to bottom, so the last entry in decades belongs to the lowest
    // decade line, and the first and last in limit are the edges of the maximum's line. Ten
    // columns are searched for that line because it is dashed, and a single column could fall into
    // a gap.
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
    // Goes upwards from the lowest decade line and stops at the first line in the colour of the
    // labelled grid, which is the one at twice that frequency.
    for (int y = decades.back() - 1; y > int(fp.top()) && twice < 0; --y)
        if (coverage(image.pixel(int(fp.left()) + 4, y), kLabelledGridColour) >= 0.9)
            twice = y;
    QVERIFY(twice > 0);
    // The two lines are a factor of 2 apart, and log10(2) is 0.30103 of a decade: 30 pixels
    // between them mean about 99.7 pixels to a decade.
    const double perDecade = (decades.back() - twice) / std::log10(2.0);
    // Row y covers the picture from y to y + 1, hence the 1: a line on rows 100 and 101 has its
    // middle at 101.0. Without it the result would lie half a pixel too high.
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
    // Looks for the highest frequency of the smallest capacitor in steps of 1 % of RT. The scan
    // starts left of the stall; with peak as its first argument, std::max keeps the old value if
    // the model gives no number there.
    double peak = 0.0;
    for (double rt = layout.rtMinOhm; rt < layout.rtMaxOhm; rt *= 1.01)
        peak = std::max(peak,
            modelFrequency(data.family, data.dischargeCurrentA, rt, layout.ctStepsFarad.front()));
    // Only a curve that clearly passes the top has to be seen at the upper edge. One that ends
    // just about there might touch those two rows or not, so it is not asked for.
    if (peak > 1.1 * layout.frequencyMaxHz)
        QVERIFY(curvePixels(int(fp.top()) + 1) + curvePixels(int(fp.top()) + 2) > 0);
}

// The detail enlarges the design's neighbourhood: the worst-case box stands large and
// outlined, wider than any mark, beside the design and the best pair, in both panels.
void tst_Plot::detailEnlargesTheWorstCase_data()
{
    QTest::addColumn<ChartData>("data");

    ChartData e96 = chartOf(designRows()[0].design);
    e96.seriesName = "E96";
    e96.standardPairs
        = { pairOf(e96, 715.0, 12.7e-9), pairOf(e96, 732.0, 12.4e-9), pairOf(e96, 698.0, 13e-9) };
    // The box is worked out for the best pair, 715 Ω and 12.7 nF, and not for the design, so the
    // design need not stand in its middle.
    ChartData onePercent = e96;
    onePercent.worstCase = boxOf(e96, 715.0, 12.7e-9, 0.01, 0.01);
    // The README's design: 1 % resistors, 5 % capacitors and 7.8 to 8.8 mA.
    ChartData readme = e96;
    // RT's limits are again 715 Ω less and plus 1 %, but frequency and duty cycle spread wider
    // than the parts alone would make them, because the discharge current varies too.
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
    // At 14.7 kΩ the duty cycle is near its end of 50 %, so this row shows whether the detail
    // still has room for the box when the axis has nearly run out.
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

void tst_Plot::detailEnlargesTheWorstCase()
{
    QFETCH(ChartData, data);
    const ChartLayout layout = chartLayout(data);
    // There is no detail without a reason to draw one, so this is checked before the value is
    // used. Each row of this test sets worstCase, and a new one has to do so too, since it is
    // dereferenced below without a check.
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
    // The width of the same box in the overview, for the comparison below. Without it a detail
    // that merely repeated the overview at its own scale could pass.
    const double overviewWidth = layout.x(box.rtMaxOhm) - layout.x(box.rtMinOhm);
    for (int panel = 0; panel < 2; ++panel) {
        const QRectF &r = boxes[panel];
        QVERIFY(panels[panel].contains(r));
        QVERIFY(panels[panel].contains(design[panel]));
        // Wider than the marks, and several times wider than in the overview.
        QVERIFY2(r.width() >= 24.0, qPrintable(QStringLiteral("box %1 wide").arg(r.width())));
        QVERIFY(r.width() >= 3.0 * overviewWidth);
        // Only the frequency panel's box has to be 24 pixels high. The duty cycle depends on RT
        // and not on CT, so its box is held to its width and its outline alone.
        if (panel == 0)
            QVERIFY2(r.height() >= 24.0, qPrintable(QStringLiteral("box %1 high").arg(r.height())));
        // The outline at each edge's middle, unless the design's ring on top covers it.
        int edges = 0;
        // The order counts: the first two are the level edges, which are crossed upwards and
        // downwards below, and the last two the upright ones, which are crossed sideways.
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
        // The design's ring may hide one of the four edges, but no more than that.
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
        // The detail has to spread the neighbourhood far enough for the two marks to stand apart.
        // In the overview 715 Ω and 722.9 Ω are so close together that the marks may overlap.
        QVERIFY(QLineF(square, design[0]).length() >= 16.0);
        const std::optional<QPointF> mark = centreOf(image, square, 12, kBestPairColour);
        QVERIFY(mark);
        QVERIFY(QLineF(*mark, square).length() <= 1.0);
    }
}

// The recommended RTs are tinted in both panels where the RT axis reaches them, and in the
// detail; nowhere else, and nowhere on a chart whose axis does not reach them.
void tst_Plot::recommendedRtIsTinted_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<bool>("shown");
    // Takes the data by value and returns it, so the band can be added to a copy within a row's
    // expression, and the charts of the other tests stay as they were.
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

void tst_Plot::recommendedRtIsTinted()
{
    QFETCH(ChartData, data);
    QFETCH(bool, shown);
    const ChartLayout layout = chartLayout(data);
    const QByteArray png = renderChart(data, ChartFormat::Png);
    const QImage image = pixelsOf(png, ChartFormat::Png);
    // Cuts the band down to the part that the axis shows. If the axis ends below 5 kΩ, high falls
    // below low, and the comparison that follows checks this against what the row claims.
    const double low = std::max(5e3, layout.rtMinOhm);
    const double high = std::min(100e3, layout.rtMaxOhm);
    QCOMPARE(high > low, shown);
    for (const QRectF &panel : { layout.frequencyPanel, layout.dutyPanel }) {
        if (shown) {
            // The geometric mean is the middle on a logarithmic axis: a band shown in full from 5
            // kΩ to 100 kΩ is looked at near 22.4 kΩ. With only a sliver at the axis' end it still
            // falls inside the sliver.
            QVERIFY(tintedRows(image, layout.x(std::sqrt(low * high)), panel, kRecommendedTint)
                > panel.height() / 2);
            // Beside the band, off the grid's lines at 4 kΩ and 200 kΩ.
            if (0.85 * 5e3 > layout.rtMinOhm)
                QCOMPARE(tintedRows(image, layout.x(0.85 * 5e3), panel, kRecommendedTint), 0);
            // 125 kΩ is looked at only where the axis goes that far; otherwise the column would
            // lie outside the panel and prove nothing.
            if (1.25 * 100e3 < layout.rtMaxOhm)
                QCOMPARE(tintedRows(image, layout.x(1.25 * 100e3), panel, kRecommendedTint), 0);
        } else {
            // Nine columns, from a tenth to nine tenths of the width, none of which may show a
            // single tinted row.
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
            // Four columns are tried and the best one counts, because any of them may happen to
            // fall on a grid line or under a curve that hides the tint.
            int most = 0;
            for (double x :
                { panel.left() + 3, panel.left() + 5, panel.right() - 5, panel.right() - 3 })
                most = std::max(most, tintedRows(image, x, panel, kRecommendedTint));
            QVERIFY(most > panel.height() / 2);
        }
    }
    // The SVG names the range exactly when it is drawn, so the label must be missing where the
    // axis does not reach the band.
    const QString label = withoutSpaces(QString::fromUtf8("recommended RT 5 kΩ to 100 kΩ"));
    QCOMPARE(svgTextOf(renderChart(data, ChartFormat::Svg)).contains(label), shown);
}

// The notes stand in full below the panels and their axes, which make room for them; the
// marks stay where the axes put them. Where there are more than the chart has room for, the
// first ones stand and a line counts the rest.
void tst_Plot::notesStandBelowThePanels_data()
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
    // A word of 400 letters has no place for a break, so the chart has to break it inside the word
    // to show it in full.
    QTest::newRow("a word wider than the line") << QStringList { QString(400, QLatin1Char('x')) };
    QTest::newRow("a line break inside a note")
        << QStringList { QStringLiteral("first line\nsecond line") };
    QStringList many;
    // The number makes each note's text unique. Were they all alike, a note that was left out
    // would seem to be there wherever one of the others stands.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Note %1. ").arg(i) + longNote;
    QTest::newRow("more than there is room for") << many;
}

void tst_Plot::notesStandBelowThePanels()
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
    // Counts the notes from the first one on that stand in the SVG with their whole text. The
    // comparison works without white space, so a note counts wherever its lines are wrapped.
    while (standing < notes.size() && text.contains(withoutSpaces(notes.at(standing))))
        ++standing;
    // Behind the first missing note none may follow. This makes sure that notes are dropped from
    // the end, with no gaps in between.
    for (int i = standing; i < notes.size(); ++i)
        QVERIFY(!text.contains(withoutSpaces(notes.at(i))));
    if (notes.size() < 10) {
        QCOMPARE(standing, notes.size());
        QVERIFY(!text.contains(QStringLiteral("notshown")));
    } else {
        QVERIFY(standing >= 5);
        // The number in the closing line has to agree with what is really missing: if 12 of 40
        // notes stand, it has to say 28.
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
void tst_Plot::stallLabelNamesItsCurrents_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("lineInBand");

    ChartData within = chartOf(designRows()[0].design);
    within.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    ChartData uc3845 = chartAtCurrent(Family::UC3844, 100e3, 45.0, 8.3e-3);
    uc3845.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    // At 10 mA the line stands at 380.0 Ω, left of a band that starts at 431.8 Ω, which makes this
    // the row where both are drawn but do not meet.
    ChartData outside = chartOf(designRows()[4].design);
    outside.stallSpread = stallSpreadOf(7.8e-3, 8.8e-3);
    // Whole milliamperes, so that the label is seen to drop needless decimals: 7 and 9 mA give
    // 542.9 Ω and 422.2 Ω, and 8 mA gives 475.0 Ω.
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

void tst_Plot::stallLabelNamesItsCurrents()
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
    // Counts the rows in which the line shows, with one column on either side for rounding. As the
    // line is dashed, a third of the height is enough.
    int dashes = 0;
    for (int y = int(dp.top()) + 1; y < int(dp.bottom()); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (coverage(image.pixel(int(line) + dx, y), kLimitColour) >= 0.5) {
                ++dashes;
                break;
            }
    QVERIFY2(dashes > dp.height() / 3, qPrintable(QStringLiteral("%1 rows").arg(dashes)));
    // Four pixels to either side are clear of the line itself. Both sides have to be tinted for
    // the line to count as inside the band; one at its edge would have the tint on one side only.
    const int left = tintedRows(image, line - 4, dp, kStallBandTint);
    const int right = tintedRows(image, line + 4, dp, kStallBandTint);
    QCOMPARE(left > dp.height() / 2 && right > dp.height() / 2, lineInBand);
}

// Tick labels are written from their digits, in the prefix of their leading digit.
void tst_Plot::tickLabelsFromDigits_data()
{
    QTest::addColumn<qlonglong>("digits");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("label");
    // The units go through the table as integers and are turned back in the test, which saves
    // registering one more type with Qt.
    const int ohm = int(tamberlo::Unit::Ohm);
    const int hertz = int(tamberlo::Unit::Hertz);
    const int farad = int(tamberlo::Unit::Farad);
    const int percent = int(tamberlo::Unit::Percent);
    // The value is digits times 10 to the exponent: 345 and 2 make 34 500, written as 34.5 kΩ.
    // Working from whole digits keeps the rounding of a double out of the label.
    QTest::newRow("ohms") << 712LL << 0 << ohm << "712 Ω";
    QTest::newRow("kilohms with a decimal") << 345LL << 2 << ohm << "34.5 kΩ";
    QTest::newRow("one megohm") << 1LL << 6 << ohm << "1 MΩ";
    QTest::newRow("kilohertz, whole") << 100LL << 3 << hertz << "100 kHz";
    QTest::newRow("kilohertz, four digits") << 1025LL << 2 << hertz << "102.5 kHz";
    QTest::newRow("megahertz") << 105LL << 4 << hertz << "1.05 MHz";
    // 2500 and 2 make 250 000. The trailing zeros come from the step between the ticks and must
    // not turn up as 250.0 kHz.
    QTest::newRow("zeros of the step dropped") << 2500LL << 2 << hertz << "250 kHz";
    QTest::newRow("percent, no prefix") << 485LL << -1 << percent << "48.5 %";
    QTest::newRow("percent, hundredths") << 9892LL << -2 << percent << "98.92 %";
    QTest::newRow("one hundred percent") << 1LL << 2 << percent << "100 %";
    QTest::newRow("zero percent") << 0LL << 0 << percent << "0 %";
    QTest::newRow("nanofarads") << 47LL << -10 << farad << "4.7 nF";
    QTest::newRow("picofarads") << 99LL << -11 << farad << "990 pF";
    // 47 and -4 make 0.0047 F, which would be 4.7 mF. Capacitors go no higher than the micro
    // prefix, so the number grows instead; below a picofarad it becomes a fraction in the same
    // way.
    QTest::newRow("capacitors stop at microfarads") << 47LL << -4 << farad << "4700 µF";
    QTest::newRow("below a picofarad") << 5LL << -13 << farad << "0.5 pF";
}

void tst_Plot::tickLabelsFromDigits()
{
    QFETCH(qlonglong, digits);
    QFETCH(int, exponent);
    QFETCH(int, unit);
    QFETCH(QString, label);
    QCOMPARE(decimalLabel(digits, exponent, tamberlo::Unit(unit)), label);
}

// The legend names the series of both parts, and the best pair's capacitor curve the
// capacitor's series.
void tst_Plot::seriesNamedForEachPart_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QString>("legend");
    QTest::addColumn<QString>("curve");
    ChartData e24 = chartOf(designRows()[0].design);
    e24.seriesName = "E24";
    e24.standardPairs = { pairOf(e24, 750.0, 13e-9) };
    // With a series for each part, the legend names both, while the curve's label names only the
    // capacitor's, because the curve belongs to one CT.
    ChartData mixed = chartOf(designRows()[0].design);
    mixed.seriesName = "E96";
    mixed.ctSeriesName = "E12";
    mixed.standardPairs = { pairOf(mixed, 698.0, 12e-9) };
    // The second name is set here but equals the first. The legend then has to name the series
    // once, as if only one had been given.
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

void tst_Plot::seriesNamedForEachPart()
{
    QFETCH(ChartData, data);
    QFETCH(QString, legend);
    QFETCH(QString, curve);
    const QString text = svgTextOf(renderChart(data, ChartFormat::Svg));
    QVERIFY2(text.contains(withoutSpaces(legend)), qPrintable(legend));
    QVERIFY2(text.contains(withoutSpaces(curve)), qPrintable(curve));
}

void tst_Plot::writeReplacesTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    // The eight bytes with which each PNG file starts, and the XML declaration for the SVG. They
    // show that the suffix decided what was written and not only what the file is called.
    QTest::newRow("png") << "chart.png" << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("svg") << "chart.svg" << QByteArray("<?xml");
}

void tst_Plot::writeReplacesTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    {
        // The block closes the old file before the chart is written over it. Its 500,000 letters
        // would show up behind the chart if the new content were laid over the old without cutting
        // the file to its new length.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500000, 'x'));
    }
    const std::optional<std::string> error = writeChart(chartOf(designRows()[1].design), path);
    // The message is taken from the optional only if there is an error, since reading the text of
    // an empty one is undefined.
    QVERIFY2(!error, error ? error->c_str() : "");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(magic));
    QVERIFY(!bytes.contains("xxxxxxxx"));
    // Only the chart itself may be listed afterwards, so a helper file used while writing must not
    // be left behind under another name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { name });
}

void tst_Plot::unwritablePathLeavesNothing_data()
{
    QTest::addColumn<QString>("where"); // what to make in the temporary folder
    QTest::addColumn<QString>("path"); // relative to it, unless absolute

    QTest::newRow("missing folder") << ""
                                    << "no/such/folder/chart.png";
    QTest::newRow("folder at the path") << "folder"
                                        << "chart.svg";
    QTest::newRow("file as a folder") << "file"
                                      << "plain/chart.png";
#ifdef Q_OS_LINUX
    QTest::newRow("read-only file system") << ""
                                           << "/proc/tamberlo-chart.png";
#endif
#ifdef Q_OS_UNIX
    // Root may write into a folder whatever its permissions say, so writing would succeed there
    // and the row would fail for no fault of the chart's.
    if (geteuid() != 0) // root writes into read-only folders
        QTest::newRow("read-only folder") << "read-only"
                                          << "locked/chart.png";
#endif
}

void tst_Plot::unwritablePathLeavesNothing()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir base(dir.path());
    if (where == QLatin1String("folder")) {
        // The target itself becomes a folder, so the name is taken by something that a file cannot
        // replace.
        QVERIFY(base.mkdir(path));
    } else if (where == QLatin1String("file")) {
        QFile plain(base.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else if (where == QLatin1String("read-only")) {
        QVERIFY(base.mkdir(QStringLiteral("locked")));
        // Reading and entering stay allowed, so the test can still list the folder at the end, but
        // nothing can be created in it.
        QVERIFY(QFile::setPermissions(base.filePath(QStringLiteral("locked")),
            QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Taken after the obstacles are set up, so the comparison at the end shows only what
    // writeChart itself added or removed.
    const QStringList before = base.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString target = QDir::isAbsolutePath(path) ? path : base.filePath(path);

    const std::optional<std::string> error = writeChart(chartOf(designRows()[0].design), target);
    QVERIFY(error);
    QVERIFY(!error->empty());
    // The message has to fit on one line, because the command prints it as a single line on
    // stderr, which commandWithUnwritablePath counts.
    QVERIFY(error->find('\n') == std::string::npos);
    if (where != QLatin1String("folder"))
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(base.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The listing above covers only the top of the temporary folder, so something left inside the
    // folder at the target, or inside the locked one, has to be looked for there.
    if (where == QLatin1String("folder"))
        QVERIFY(QDir(target).isEmpty());
    if (where == QLatin1String("read-only"))
        QVERIFY(QDir(base.filePath(QStringLiteral("locked"))).isEmpty());
}

void tst_Plot::commandDrawsTheChart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");

    const QStringList forward3842 { "--freq", "100k", "--duty", "50" };
    const QStringList forward3844 { "--chip", "UC3845", "--freq", "50k", "--duty", "25" };
    const QStringList inverse3842 { "--rt", "10k", "--ct", "3n3" };
    // The value codes put the prefix where the decimal point would be: 4k7 is 4.7 kΩ and 2n2 is
    // 2.2 nF.
    const QStringList inverse3844 { "--chip", "3844/45", "--rt", "4k7", "--ct", "2n2" };
    const QStringList fast3844 { "--chip", "3844", "--rt", "1k", "--ct", "100p" };
    const QStringList e24 = forward3842 + QStringList { "--series", "E24" };
    const QStringList e12 { "--chip", "3844", "--freq", "100k", "--duty", "45", "--series", "E12" };
    const QStringList e96 { "--freq", "52k", "--duty", "90", "--series", "E96" };
    QTest::newRow("3842 forward, png") << forward3842 << "chart.png";
    QTest::newRow("3842 forward, svg") << forward3842 << "chart.svg";
    QTest::newRow("3845 forward, png") << forward3844 << "chart.png";
    QTest::newRow("3845 forward, svg") << forward3844 << "CHART.SVG";
    QTest::newRow("3842 inverse, png") << inverse3842 << "chart.png";
    QTest::newRow("3844 inverse, svg") << inverse3844 << "chart.svg";
    QTest::newRow("3844 inverse above the family's maximum, png") << fast3844 << "chart.png";
    QTest::newRow("3842 E24, png") << e24 << "chart.png";
    QTest::newRow("3842 E24, svg") << e24 << "chart.svg";
    QTest::newRow("3844 E12, png") << e12 << "chart.png";
    QTest::newRow("3842 E96 at 90 %, svg") << e96 << "chart.svg";
    QTest::newRow("3842 E96 resistors, E12 capacitors, png") << QStringList { "--freq", "100k",
        "--duty", "45", "--rt-series", "E96", "--ct-series", "E12" }
                                                             << "chart.png";
    // Each list extends the one before, so the spread's row also asks for five pairs and for
    // tolerances, and its chart holds everything at once.
    const QStringList top5 = e24 + QStringList { "--top", "5" };
    const QStringList tolerances
        = top5 + QStringList { "--rt-tolerance", "1", "--ct-tolerance", "5" };
    const QStringList spread = tolerances + QStringList { "--discharge-current", "7.8m:8.8m" };
    const QStringList parts
        = inverse3842 + QStringList { "--rt-tolerance", "5", "--ct-tolerance", "10" };
    const QStringList e48 { "--chip", "3845", "--freq", "200k", "--duty", "40", "--series", "E48",
        "--top", "3", "--ct-tolerance", "2", "--rt-tolerance", "0.5" };
    QTest::newRow("3842 E24 top 5, png") << top5 << "chart.png";
    QTest::newRow("3842 E24 top 5 with tolerances, png") << tolerances << "chart.png";
    QTest::newRow("3842 E24 top 5 with tolerances, svg") << tolerances << "chart.svg";
    QTest::newRow("3842 E24 with a discharge current spread, png") << spread << "chart.png";
    QTest::newRow("3842 given parts with tolerances, svg") << parts << "chart.svg";
    QTest::newRow("3845 E48 top 3 with tolerances, png") << e48 << "chart.png";
}

void tst_Plot::commandDrawsTheChart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    // The JSON goes to stdout and the chart to the file, both from the same run, so the picture is
    // measured against the very numbers that the program answered with.
    const Run run = calc(arguments + QStringList { "--json", "--plot", path });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QVERIFY(!json.isEmpty());
    // Qt's own messages stay off stderr; only the answer's warnings are there.
    const auto warnings = json.value(QStringLiteral("warnings")).toArray().size();
    // Each warning takes one line on stderr, so the count of line breaks has to match the answer's
    // list. A stray message of a library would make it one too many.
    QCOMPARE(run.err.count('\n'), warnings);
    QVERIFY(!run.err.contains("QStandardPaths"));

    const QByteArray bytes = contentsOf(path);
    // The format is worked out here from the name alone and not with chartFormatForPath, so that
    // CHART.SVG also tests how the program reads the suffix.
    const ChartFormat format = file.endsWith(QLatin1String("png"), Qt::CaseInsensitive)
        ? ChartFormat::Png
        : ChartFormat::Svg;
    if (format == ChartFormat::Svg) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }
    const QImage image = pixelsOf(bytes, format);
    QCOMPARE(image.size(), QSize(kChartWidth, kChartHeight));

    const auto tolerance = arguments.indexOf(QStringLiteral("--rt-tolerance"));
    // The option is in percent and the data needs a fraction: 0.5 becomes 0.005. Without the
    // option the index is negative, and the tolerance is 0.
    const double rtTolerance = tolerance < 0 ? 0.0 : arguments.at(tolerance + 1).toDouble() / 100.0;
    // contains compares whole arguments, so --rt-tolerance and --rt-series do not count as --rt,
    // and a forward design is not taken for given parts.
    ChartData data = chartOfJson(json, arguments.contains(QStringLiteral("--rt")), rtTolerance);
    const auto spread = arguments.indexOf(QStringLiteral("--discharge-current"));
    if (spread >= 0) {
        // "7.8m:8.8m": the stall resistance moves from 3.8 V / 8.8 mA to 3.8 V / 7.8 mA.
        const QStringList ends = arguments.at(spread + 1).split(QLatin1Char(':'));
        // chopped(1) drops the m of 7.8m, and the factor of 1e-3 takes its place. The spread gives
        // only the band of the stall; the current used for the curves stays the one set in
        // chartOfJson.
        const double lowA = ends.at(0).chopped(1).toDouble() * 1e-3;
        const double highA = ends.at(1).chopped(1).toDouble() * 1e-3;
        data.stallSpread = ChartData::OhmRange { oracle::stallResistanceOhm(highA),
            oracle::stallResistanceOhm(lowA) };
    }
    QCOMPARE(data.worstCase.has_value(), json.contains(QStringLiteral("worst_case")));
    const ChartLayout layout = chartLayout(data);
    const auto markAt = [&](const QPointF &expected, QRgb colour) {
        const std::optional<QPointF> mark = centreOf(image, expected, 12, colour);
        return mark && QLineF(*mark, expected).length() <= 1.0;
    };
    QVERIFY(markAt(
        QPointF(layout.x(data.rtOhm), layout.yFrequency(data.frequencyHz)), kDesignMarkColour));
    QVERIFY(
        markAt(QPointF(layout.x(data.rtOhm), layout.yDuty(data.dutyPercent)), kDesignMarkColour));
    const QPointF designMark(layout.x(data.rtOhm), layout.yFrequency(data.frequencyHz));
    // In the overview the best pair often lies close to the design, whose mark is drawn on top.
    // Within 12 pixels the pair's mark may be partly covered, and its centre could not be
    // measured.
    if (!data.standardPairs.empty()
        && QLineF(designMark,
               QPointF(layout.x(data.standardPairs.front().rtOhm),
                   layout.yFrequency(data.standardPairs.front().frequencyHz)))
                .length()
            > 12.0) {
        // The best pair, unless it lies under the design's mark; the others are hollow marks.
        const ChartPair &best = data.standardPairs.front();
        QVERIFY(markAt(
            QPointF(layout.x(best.rtOhm), layout.yFrequency(best.frequencyHz)), kBestPairColour));
        QVERIFY(
            markAt(QPointF(layout.x(best.rtOhm), layout.yDuty(best.dutyPercent)), kBestPairColour));
    }
    if (data.worstCase) {
        // The worst-case box: its outline at the top, above the best pair's mark.
        const WorstCaseBox &box = *data.worstCase;
        const double yTop = layout.yFrequency(box.frequencyMaxHz);
        // The middle of the box's upper edge, as the geometric mean of the RT limits is their
        // middle on the logarithmic axis.
        const double xMid = layout.x(std::sqrt(box.rtMinOhm * box.rtMaxOhm));
        bool top = false;
        for (int dy = -2; dy <= 2; ++dy)
            top = top || coverage(image.pixel(int(xMid), int(yTop) + dy), kWorstCaseColour) >= 0.6;
        QVERIFY2(top, qPrintable(QStringLiteral("box top at %1,%2").arg(xMid).arg(yTop)));
    }
    // The design's curve where the equations put it, at twice its RT.
    const double rt = 2.0 * data.rtOhm;
    const double f = modelFrequency(data.family, data.dischargeCurrentA, rt, data.ctFarad);
    QVERIFY(hasRowNear(rowsOf(image, layout.x(rt), layout.frequencyPanel, kDesignCurveColour),
        layout.yFrequency(f)));
    QVERIFY(hasRowNear(rowsOf(image, layout.x(rt), layout.dutyPanel, kDesignCurveColour),
        layout.yDuty(modelDuty(data.family, data.dischargeCurrentA, rt))));
}

void tst_Plot::sameCommandSameFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The file name has to be the last argument in each row, because the test replaces that one
    // with a path in its own folder.
    QTest::newRow("png") << QStringList { "--freq", "100k", "--duty", "50", "--plot", "c.png" };
    QTest::newRow("svg with E24") << QStringList { "--freq", "100k", "--duty", "50", "--series",
        "E24", "--plot", "c.svg" };
    QTest::newRow("3845 parts, png")
        << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2", "--plot", "c.png" };
}

void tst_Plot::sameCommandSameFile()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QByteArray bytes[2];
    for (int i = 0; i < 2; ++i) {
        QStringList args = arguments;
        // Each run gets a folder of its own under the same file name. If the path or its folder
        // found its way into the chart, the two files would differ.
        args.last() = (i == 0 ? first : second).filePath(args.last());
        QCOMPARE(calc(args).exitCode, 0);
        bytes[i] = contentsOf(args.last());
    }
    // contentsOf gives an empty array for a file it cannot open, so two missing charts would
    // otherwise count as equal.
    QVERIFY(!bytes[0].isEmpty());
    QVERIFY(bytes[0] == bytes[1]);
}

void tst_Plot::commandWithUnwritablePath_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh folder, unless absolute
    QTest::addColumn<bool>("folderAtPath");
    QTest::newRow("missing folder, png") << "missing/chart.png" << false;
    QTest::newRow("missing folder, svg") << "missing/chart.svg" << false;
    QTest::newRow("a folder at the path") << "chart.png" << true;
#ifdef Q_OS_LINUX
    QTest::newRow("read-only file system") << "/proc/tamberlo-chart.svg" << false;
#endif
}

void tst_Plot::commandWithUnwritablePath()
{
    QFETCH(QString, path);
    QFETCH(bool, folderAtPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    // Makes the folder under the chart's own name. The program must neither replace it nor put
    // anything into it.
    if (folderAtPath)
        QVERIFY(QDir().mkpath(target));

    // A design without warnings (7.063 kOhm, 2.461 nF), so that the error is the only line.
    const Run run = calc({ "--freq", "100k", "--duty", "95", "--plot", target });
    // 3 means that the answer was there but the chart could not be written. The tests below expect
    // 2 where the name gives no chart format, and 1 where the parts give no answer.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.startsWith("tamberlo-calc: --plot: cannot write"));
    QCOMPARE(run.out, QByteArray()); // no table where the chart it asks for is missing
    if (folderAtPath)
        QVERIFY(QDir(target).isEmpty());
    else
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        folderAtPath ? QStringList { path } : QStringList {});
}

void tst_Plot::commandWithoutChartFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pdf") << "chart.pdf";
    QTest::newRow("jpeg") << "chart.jpeg";
    QTest::newRow("no suffix") << "chart";
    QTest::newRow("empty") << "";
}

void tst_Plot::commandWithoutChartFormat()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty name is passed on as it is; joined to the folder it would no longer be empty, and
    // the row would test something else.
    const QString path = file.isEmpty() ? file : dir.filePath(file);
    const Run run = calc({ "--freq", "100k", "--duty", "50", "--plot", path });
    QCOMPARE(run.exitCode, 2);
    // The name is refused before any answer is given, so stdout has to stay empty and the folder
    // untouched, even though frequency and duty cycle are in order.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.startsWith("tamberlo-calc: --plot: "));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void tst_Plot::noChartWithoutAnswer()
{
    // Parts that cannot oscillate: no answer, so no chart either.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    // At 8.3 mA the stall lies at 457.8 Ω, so 400 Ω is on the side where the oscillator stands
    // still. The path is a good one, which leaves the missing answer as the only reason for the
    // missing chart.
    const Run run = calc({ "--rt", "400", "--ct", "1n", "--plot", path });
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFileInfo::exists(path));
}

// Creates the application object before the tests run, which Qt needs for drawing text. The moc
// file is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(tst_Plot)
#include "tst_plot.moc"
