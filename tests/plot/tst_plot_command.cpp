// SPDX-License-Identifier: GPL-3.0-or-later
// The chart through tamberlo-calc --plot, run as a script runs it: the design's answer drawn
// where its JSON puts it, with the curves where the oscillator's equations put them; the same
// command gives the same file; an unwritable path, a name of no chart format and parts without
// an answer give their exit status and no file. The oscillator comes from the tests' oracle, worked
// out from the circuit, not from the engine; the colours that the pixels are looked for in come
// from the chart's style.
#include "chartdesigns.h"
#include "chartpixels.h"
#include "oracle/oscillator.h"
#include "plot/chart.h"
#include "plot/style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <optional>

using tamberlo::Family;
using namespace tamberlo::plot;
using namespace chartpixels;
using namespace charttest;

namespace {

// tamberlo-calc as a script runs it.
struct Run {
    // Stays -1 when the program does not start, crashes or runs out of time. The tests expect 0,
    // 1, 2 or 3, so such a run fails their first comparison.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, then reads both streams, which QProcess has buffered meanwhile.
// On failure it returns the default Run with empty streams, so callers compare the exit code
// before they trust the output.
Run calc(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program must find its own way without a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform chosen for the test run itself, such as offscreen, would be inherited and hide a
    // program that cannot choose one on its own.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // TAMBERLO_CALC must expand to a string literal for QStringLiteral to take it. The arguments
    // go over as a list without a shell, so spaces and even an empty argument arrive unchanged.
    process.start(QStringLiteral(TAMBERLO_CALC), arguments);
    Run run;
    // The exit code has no meaning after a crash, so the exit status is asked first. A program
    // still running after 60 s is killed when process goes out of scope.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A missing or unreadable file gives the same empty array as an empty one, so a caller has to rule
// out emptiness itself.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The chart's data as the JSON answer gives it, for the positions its axes give.
ChartData chartOfJson(const QJsonObject &json, bool fromParts, double rtTolerance)
{
    // Only the exact text "3844/45" selects UC3844; other text, or a missing key, ends as UC3842.
    const Family family = json.value(QStringLiteral("chip")).toString() == QLatin1String("3844/45")
        ? Family::UC3844
        : Family::UC3842;
    ChartData data;
    data.family = family;
    data.dischargeCurrentA = oracle::kChipCurrent; // the command line's, for all four parts
    // A missing key reads as 0.0 and raises no error here; it shows up later as a mark that is not
    // where it is looked for.
    data.frequencyHz = json.value(QStringLiteral("frequency_hz")).toDouble();
    data.dutyPercent = json.value(QStringLiteral("duty_percent")).toDouble();
    data.rtOhm = json.value(QStringLiteral("rt_ohm")).toDouble();
    data.ctFarad = json.value(QStringLiteral("ct_farad")).toDouble();
    data.fromParts = fromParts;
    // The values fill ChartPair by position, so their order here must follow the order of its
    // fields.
    const auto pairOfJson = [](const QJsonObject &pair) {
        return ChartPair { pair.value(QStringLiteral("rt_ohm")).toDouble(),
            pair.value(QStringLiteral("ct_farad")).toDouble(),
            pair.value(QStringLiteral("frequency_hz")).toDouble(),
            pair.value(QStringLiteral("duty_percent")).toDouble() };
    };
    // Without a series the key is absent and toObject() gives an empty object, which leaves the
    // series name and the pairs unset.
    const QJsonObject standard = json.value(QStringLiteral("standard")).toObject();
    if (!standard.isEmpty()) {
        data.seriesName = standard.value(QStringLiteral("rt_series")).toString().toStdString();
        const std::string ctSeries
            = standard.value(QStringLiteral("ct_series")).toString().toStdString();
        // The capacitor series is set only where it differs: E96 with E12 stores "E12", while E24
        // for both leaves it unset.
        if (ctSeries != data.seriesName)
            data.ctSeriesName = ctSeries;
        // The order of the JSON is kept, because the test takes the first pair as the best one.
        for (const QJsonValue pair : json.value(QStringLiteral("alternatives")).toArray())
            data.standardPairs.push_back(pairOfJson(pair.toObject()));
    }
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    if (!worst.isEmpty()) {
        const double rt = worst.value(QStringLiteral("rt_ohm")).toDouble();
        // The RT limits are worked out from the tolerance, a fraction: 10 kOhm at 0.05 gives 9.5
        // kOhm to 10.5 kOhm. The frequency and duty limits are taken from the JSON as they stand.
        data.worstCase = WorstCaseBox { rt * (1.0 - rtTolerance), rt * (1.0 + rtTolerance),
            worst.value(QStringLiteral("frequency_hz_min")).toDouble(),
            worst.value(QStringLiteral("frequency_hz_max")).toDouble(),
            worst.value(QStringLiteral("duty_percent_min")).toDouble(),
            worst.value(QStringLiteral("duty_percent_max")).toDouble() };
        // What it covers, as the JSON names it.
        const QJsonObject covers = worst.value(QStringLiteral("covers")).toObject();
        const auto number = [&covers](const char *key) {
            return covers.value(QLatin1String(key)).toDouble();
        };
        // The reference is valid because the optional was filled just above; the remaining fields
        // are completed in place.
        WorstCaseBox &box = *data.worstCase;
        box.rtTolerancePercent = number("rt_tolerance_percent");
        box.ctTolerancePercent = number("ct_tolerance_percent");
        box.currentMinA = number("discharge_current_a_min");
        box.currentMaxA = number("discharge_current_a_max");
        box.swingMinV = number("threshold_swing_v_min");
        box.swingMaxV = number("threshold_swing_v_max");
        box.temperatureMinC = number("temperature_c_min");
        box.temperatureMaxC = number("temperature_c_max");
    }
    // The recommended RTs are shaded, and the warnings stand below the panels as notes.
    data.recommendedRt = ChartData::OhmRange { 5e3, 100e3 };
    for (const QJsonValue warning : json.value(QStringLiteral("warnings")).toArray())
        data.notes.push_back(
            warning.toObject().value(QStringLiteral("text")).toString().toStdString());
    return data;
}

} // namespace

// Qt Test calls each private slot as a test, once per row of the slot with the same name and
// _data, and init() before each of these calls.
class tst_PlotCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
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

// Fixes number formatting in this process only. The program under test is a process of its own and
// does not get this setting.
void tst_PlotCommand::init()
{
    QLocale::setDefault(QLocale::c());
}

// Each row is one command line and the name of its chart. The name's suffix decides which format
// the test expects back.
void tst_PlotCommand::commandDrawsTheChart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");

    const QStringList forward3842 { "--freq", "100k", "--duty", "50" };
    const QStringList forward3844 { "--chip", "UC3845", "--freq", "50k", "--duty", "25" };
    const QStringList inverse3842 { "--rt", "10k", "--ct", "3n3" };
    const QStringList inverse3844 { "--chip", "3844/45", "--rt", "4k7", "--ct", "2n2" };
    // 1 kOhm with 100 pF is a time constant of only 0.1 µs. The row still expects exit status 0
    // and a chart, since a design that draws warnings is an answer too.
    const QStringList fast3844 { "--chip", "3844", "--rt", "1k", "--ct", "100p" };
    const QStringList e24 = forward3842 + QStringList { "--series", "E24" };
    const QStringList e12 { "--chip", "3844", "--freq", "100k", "--duty", "45", "--series", "E12" };
    const QStringList e96 { "--freq", "52k", "--duty", "90", "--series", "E96" };
    QTest::newRow("3842 forward, png") << forward3842 << "chart.png";
    QTest::newRow("3842 forward, svg") << forward3842 << "chart.svg";
    QTest::newRow("3845 forward, png") << forward3844 << "chart.png";
    // The suffix in capitals must select SVG just as the lower-case one does.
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
    // Each list extends an earlier one, so where one row fails and its predecessor passes, the
    // added option is the place to look.
    const QStringList top5 = e24 + QStringList { "--top", "5" };
    const QStringList tolerances
        = top5 + QStringList { "--rt-tolerance", "1", "--ct-tolerance", "5" };
    const QStringList spread = tolerances + QStringList { "--discharge-current", "7.8m:8.8m" };
    const QStringList parts
        = inverse3842 + QStringList { "--rt-tolerance", "5", "--ct-tolerance", "10" };
    // The CT tolerance stands before the RT tolerance here; the test finds options by name, so
    // their order does not matter.
    const QStringList e48 { "--chip", "3845", "--freq", "200k", "--duty", "40", "--series", "E48",
        "--top", "3", "--ct-tolerance", "2", "--rt-tolerance", "0.5" };
    QTest::newRow("3842 E24 top 5, png") << top5 << "chart.png";
    QTest::newRow("3842 E24 top 5 with tolerances, png") << tolerances << "chart.png";
    QTest::newRow("3842 E24 top 5 with tolerances, svg") << tolerances << "chart.svg";
    QTest::newRow("3842 E24 with a discharge current spread, png") << spread << "chart.png";
    QTest::newRow("3842 given parts with tolerances, svg") << parts << "chart.svg";
    QTest::newRow("3845 E48 top 3 with tolerances, png") << e48 << "chart.png";
}

void tst_PlotCommand::commandDrawsTheChart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    // One run gives both halves of the comparison: the answer as JSON on stdout and the chart at
    // path.
    const Run run = calc(arguments + QStringList { "--json", "--plot", path });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QVERIFY(!json.isEmpty());
    // Qt's own messages stay off stderr; only the answer's warnings are there.
    const auto warnings = json.value(QStringLiteral("warnings")).toArray().size();
    // Each warning takes exactly one line: two warnings in the JSON mean two newlines on stderr,
    // and a stray message from a library breaks the count.
    QCOMPARE(run.err.count('\n'), warnings);
    QVERIFY(!run.err.contains("QStandardPaths"));

    const QByteArray bytes = contentsOf(path);
    // Whatever does not end in "png" counts as SVG, which is enough for the names in the rows.
    const ChartFormat format = file.endsWith(QLatin1String("png"), Qt::CaseInsensitive)
        ? ChartFormat::Png
        : ChartFormat::Svg;
    if (format == ChartFormat::Svg) {
        // A syntax error makes atEnd() true, so the loop ends on broken XML as well and only
        // hasError() tells the two apart. Empty input, as from a file that was not written, is an
        // error too.
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }
    // From here on both formats are checked as pixels, so the same positions and colours serve PNG
    // and SVG.
    const QImage image = pixelsOf(bytes, format);
    QCOMPARE(image.size(), QSize(kChartWidth, kChartHeight));

    const auto tolerance = arguments.indexOf(QStringLiteral("--rt-tolerance"));
    // The option's value follows it in the list and is a percentage: "0.5" becomes 0.005. Without
    // the option indexOf() gives -1 and the tolerance is 0.
    const double rtTolerance = tolerance < 0 ? 0.0 : arguments.at(tolerance + 1).toDouble() / 100.0;
    // contains() compares whole strings, so "--rt-tolerance" and "--rt-series" do not pass for
    // "--rt"; only given parts set fromParts.
    ChartData data = chartOfJson(json, arguments.contains(QStringLiteral("--rt")), rtTolerance);
    const auto spread = arguments.indexOf(QStringLiteral("--discharge-current"));
    if (spread >= 0) {
        // "7.8m:8.8m": the stall resistance moves from 3.8 V / 8.8 mA to 3.8 V / 7.8 mA.
        const QStringList ends = arguments.at(spread + 1).split(QLatin1Char(':'));
        // chopped(1) drops the "m" and the factor stands in for it: "7.8m" becomes 0.0078 A. A row
        // with another unit suffix would need its own conversion.
        const double lowA = ends.at(0).chopped(1).toDouble() * 1e-3;
        const double highA = ends.at(1).chopped(1).toDouble() * 1e-3;
        // The ends swap places, because the higher current gives the lower resistance: 8.8 mA
        // gives about 431.8 Ohm and 7.8 mA about 487.2 Ohm.
        data.stallSpread = ChartData::OhmRange { oracle::stallResistanceOhm(highA),
            oracle::stallResistanceOhm(lowA) };
    }
    // Also catches a "worst_case" that is present but empty, which chartOfJson leaves out.
    QCOMPARE(data.worstCase.has_value(), json.contains(QStringLiteral("worst_case")));
    // The data must be complete before this call, the stall's spread included, since all positions
    // below are read from the layout it returns.
    const ChartLayout layout = chartLayout(data);
    // False both when no mark of the colour is found and when its centre is more than one pixel
    // from the expected point.
    const auto markAt = [&](const QPointF &expected, QRgb colour) {
        const std::optional<QPointF> mark = centreOf(image, expected, 12, colour);
        return mark && QLineF(*mark, expected).length() <= 1.0;
    };
    QVERIFY(markAt(
        QPointF(layout.x(data.rtOhm), layout.yFrequency(data.frequencyHz)), kDesignMarkColour));
    QVERIFY(
        markAt(QPointF(layout.x(data.rtOhm), layout.yDuty(data.dutyPercent)), kDesignMarkColour));
    const QPointF designMark(layout.x(data.rtOhm), layout.yFrequency(data.frequencyHz));
    // empty() has to come first, as front() needs at least one pair. The distance is measured in
    // the frequency panel and decides for both panels; its 12 is the same as the one markAt gives
    // to centreOf.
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
        // The geometric mean is the middle of the box on a logarithmic axis: 9.5 kOhm and 10.5
        // kOhm give about 9.99 kOhm.
        const double xMid = layout.x(std::sqrt(box.rtMinOhm * box.rtMaxOhm));
        bool top = false;
        // int() cuts off the fraction of the position, so five rows are tried, two above to two
        // below, and one that is covered well enough will do.
        for (int dy = -2; dy <= 2; ++dy)
            top = top || coverage(image.pixel(int(xMid), int(yTop) + dy), kWorstCaseColour) >= 0.6;
        QVERIFY2(top, qPrintable(QStringLiteral("box top at %1,%2").arg(xMid).arg(yTop)));
    }
    // The design's curve where the equations put it, at twice its RT.
    const double rt = 2.0 * data.rtOhm;
    // The JSON holds only the design's own point, so the expected value at the doubled RT comes
    // from the model. Away from the design's RT, its mark does not stand in for the curve.
    const double f = modelFrequency(data.family, data.dischargeCurrentA, rt, data.ctFarad);
    QVERIFY(hasRowNear(rowsOf(image, layout.x(rt), layout.frequencyPanel, kDesignCurveColour),
        layout.yFrequency(f)));
    // The duty model takes no CT: with a given family and current, the duty cycle follows from RT
    // alone.
    QVERIFY(hasRowNear(rowsOf(image, layout.x(rt), layout.dutyPanel, kDesignCurveColour),
        layout.yDuty(modelDuty(data.family, data.dischargeCurrentA, rt))));
}

// The chart's name must be the last argument of each row, because the test replaces that one with
// a full path.
void tst_PlotCommand::sameCommandSameFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("png") << QStringList { "--freq", "100k", "--duty", "50", "--plot", "c.png" };
    QTest::newRow("svg with E24") << QStringList { "--freq", "100k", "--duty", "50", "--series",
        "E24", "--plot", "c.svg" };
    QTest::newRow("3845 parts, png")
        << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2", "--plot", "c.png" };
}

void tst_PlotCommand::sameCommandSameFile()
{
    QFETCH(QStringList, arguments);
    // Two folders keep the second run from meeting the first one's file, and show that the path
    // does not get into the chart.
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    QByteArray bytes[2];
    for (int i = 0; i < 2; ++i) {
        QStringList args = arguments;
        args.last() = (i == 0 ? first : second).filePath(args.last());
        QCOMPARE(calc(args).exitCode, 0);
        bytes[i] = contentsOf(args.last());
    }
    // Two files that could not be read would both be empty and compare equal, so this check gives
    // the next one its meaning.
    QVERIFY(!bytes[0].isEmpty());
    QVERIFY(bytes[0] == bytes[1]);
}

void tst_PlotCommand::commandWithUnwritablePath_data()
{
    QTest::addColumn<QString>("path"); // relative to a fresh folder, unless absolute
    QTest::addColumn<bool>("folderAtPath");
    QTest::newRow("missing folder, png") << "missing/chart.png" << false;
    QTest::newRow("missing folder, svg") << "missing/chart.svg" << false;
    QTest::newRow("a folder at the path") << "chart.png" << true;
#ifdef Q_OS_LINUX
    // The proc file system refuses new files even to root, so this row does not depend on who runs
    // the test.
    QTest::newRow("read-only file system") << "/proc/tamberlo-chart.svg" << false;
#endif
}

void tst_PlotCommand::commandWithUnwritablePath()
{
    QFETCH(QString, path);
    QFETCH(bool, folderAtPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir::filePath() is for names relative to the folder, so an absolute path is used
    // as it is.
    const QString target = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    if (folderAtPath)
        QVERIFY(QDir().mkpath(target));

    // A design without warnings (7.063 kOhm, 2.461 nF), so that the error is the only line.
    const Run run = calc({ "--freq", "100k", "--duty", "95", "--plot", target });
    // Status 3 stands for a chart that cannot be written, apart from 2 for an unusable name and 1
    // for no answer.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.startsWith("tamberlo-calc: --plot: cannot write"));
    QCOMPARE(run.out, QByteArray()); // no table where the chart it asks for is missing
    if (folderAtPath)
        QVERIFY(QDir(target).isEmpty());
    else
        QVERIFY(!QFileInfo::exists(target));
    // The listing shows that no missing folder was created and no partial file was left beside the
    // target: "missing/chart.png" must leave the fresh folder empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        folderAtPath ? QStringList { path } : QStringList {});
}

void tst_PlotCommand::commandWithoutChartFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pdf") << "chart.pdf";
    QTest::newRow("jpeg") << "chart.jpeg";
    QTest::newRow("no suffix") << "chart";
    QTest::newRow("empty") << "";
}

void tst_PlotCommand::commandWithoutChartFormat()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty name is passed on as empty; filePath() would turn it into the folder's own path,
    // which is a different case.
    const QString path = file.isEmpty() ? file : dir.filePath(file);
    const Run run = calc({ "--freq", "100k", "--duty", "50", "--plot", path });
    QCOMPARE(run.exitCode, 2);
    // Nothing is printed either, although the design itself has an answer: the bad name alone
    // stops the command.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.startsWith("tamberlo-calc: --plot: "));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void tst_PlotCommand::noChartWithoutAnswer()
{
    // Parts that cannot oscillate: no answer, so no chart either.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    // 400 Ohm lies below the stall resistance. At 3.8 V it carries 9.5 mA, more than even the 8.8
    // mA at the top of the spread used above, so the discharge current cannot pull CT down.
    const Run run = calc({ "--rt", "400", "--ct", "1n", "--plot", path });
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFileInfo::exists(path));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it;
// without that the program does not link.
QTEST_MAIN(tst_PlotCommand)
#include "tst_plot_command.moc"
