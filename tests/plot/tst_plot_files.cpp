// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's files: the format follows the file's name, what a painter is given is the
// picture of the PNG, the SVG is XML with real text, the same data gives the same bytes, a
// chart written replaces the file whole, and an unwritable path leaves nothing behind.
#include "chartdesigns.h"
#include "chartpixels.h"
#include "plot/chart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using tamberlo::Family;
using namespace tamberlo::plot;
using namespace chartpixels;
using namespace charttest;

// These tests call the chart's functions in their own process, on data built from designRows():
// renderChart for bytes, drawChart for a painter and writeChart for a file on disk.
class tst_PlotFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void formatFollowsTheName_data();
    void formatFollowsTheName();
    void drawnOnAPainterAsInTheFile_data();
    void drawnOnAPainterAsInTheFile();
    void svgIsXmlWithRealText();
    void sameDataSameBytes_data();
    void sameDataSameBytes();
    void writeReplacesTheFile_data();
    void writeReplacesTheFile();
    void unwritablePathLeavesNothing_data();
    void unwritablePathLeavesNothing();
};

// The chart is drawn in this process, so the default locale is pinned: labels such as "50.00 %"
// are expected with a decimal point.
void tst_PlotFiles::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_PlotFiles::formatFollowsTheName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format"); // -1: none

    QTest::newRow("svg") << "chart.svg" << int(ChartFormat::Svg);
    QTest::newRow("png") << "out/chart.png" << int(ChartFormat::Png);
    QTest::newRow("upper case") << "CHART.PNG" << int(ChartFormat::Png);
    QTest::newRow("mixed case svg") << "c.Svg" << int(ChartFormat::Svg);
    // Only what follows the last dot counts: "a.b.svg" is an SVG, while "chart.png.txt" further
    // down has no chart format.
    QTest::newRow("two dots") << "a.b.svg" << int(ChartFormat::Svg);
    QTest::newRow("pdf") << "chart.pdf" << -1;
    QTest::newRow("jpeg") << "chart.jpg" << -1;
    QTest::newRow("no suffix") << "chart" << -1;
    QTest::newRow("suffix alone is a hidden name") << ".png" << -1;
    QTest::newRow("png then more") << "chart.png.txt" << -1;
    // After the closing slash no file name is left, so the folder's suffix must not count.
    QTest::newRow("folder named like a picture") << "charts.png/" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_PlotFiles::formatFollowsTheName()
{
    QFETCH(QString, path);
    QFETCH(int, format);
    const std::optional<ChartFormat> found = chartFormatForPath(path);
    // An empty optional is mapped to -1, so one integer column covers both the formats and the
    // refusals.
    QCOMPARE(found ? int(*found) : -1, format);
}

// What a widget draws with drawChart is the picture of the PNG file, pixel for pixel, in the
// painter's coordinates wherever they put it.
void tst_PlotFiles::drawnOnAPainterAsInTheFile_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<QPoint>("offset");
    ChartData e24 = chartOf(designRows().front().design);
    e24.seriesName = "E24";
    e24.standardPairs = { pairOf(e24, 750.0, 13e-9), pairOf(e24, 820.0, 12e-9) };
    // 712.5 to 787.5 Ohm is 750 Ohm with 5 % either way. The other limits need not be exact, as
    // the test compares two drawings of the same data.
    e24.worstCase = WorstCaseBox { 712.5, 787.5, 90.1e3, 104.9e3, 47.4, 52.3 };
    const ChartData e3844 = chartOf(designRows()[5].design);
    QTest::newRow("3842 E24 with tolerances") << e24 << QPoint(0, 0);
    // The same data at another origin: drawing that ignored the painter's translation would pass
    // the row before and fail here.
    QTest::newRow("3842 E24 with tolerances, moved") << e24 << QPoint(37, 21);
    QTest::newRow("3844 with the oscillator axis, moved") << e3844 << QPoint(5, 60);
}

void tst_PlotFiles::drawnOnAPainterAsInTheFile()
{
    QFETCH(ChartData, data);
    QFETCH(QPoint, offset);
    const QImage file = pixelsOf(renderChart(data, ChartFormat::Png), ChartFormat::Png);
    // The offset is added on both sides, 2 * 37 = 74 pixels of width for the moved row, so the
    // shifted chart fits with a margin all round.
    QImage canvas(
        kChartWidth + 2 * offset.x(), kChartHeight + 2 * offset.y(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter before the canvas is copied and compared.
        QPainter painter(&canvas);
        painter.translate(offset);
        drawChart(painter, data);
    }
    // Only the chart's own rectangle is cut out, so the margins take no part in the comparison.
    QCOMPARE(canvas.copy(QRect(offset, file.size())), file);
}

void tst_PlotFiles::svgIsXmlWithRealText()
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
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // root is empty only at the first start tag, so the name and the viewBox kept are those of
        // the outermost element.
        if (root.isEmpty()) {
            root = xml.name().toString();
            viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
        }
        if (xml.name() == QLatin1String("image"))
            ++images;
        if (xml.name() == QLatin1String("text")) {
            ++texts;
            // readElementText() moves on to the closing tag and reports an error if it meets a
            // child element, so the check after the loop also demands plain text inside each
            // label.
            text += xml.readElementText();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    // The viewBox equals the PNG's size in pixels, so one layout gives the positions for both
    // formats.
    QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(kChartWidth).arg(kChartHeight));
    // An embedded bitmap would still look like a chart, but not scale like one; letters drawn as
    // outlines would fail the count of texts that follows.
    QCOMPARE(images, 0);
    QVERIFY(texts > 20);
    // The title, the axes with their units, curve labels and engineering tick labels.
    for (const char *expected : { "UC3842/43", "100.0 kHz", "50.00 %", "timing resistor RT",
             "switching frequency", "maximum duty cycle", "1 kΩ", "500 Ω", "100 kHz", "1 MHz",
             "4.7 nF", "22 nF", "E24", "stall 457.8 Ω" })
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void tst_PlotFiles::sameDataSameBytes_data()
{
    QTest::addColumn<ChartData>("data");
    QTest::addColumn<ChartFormat>("format");
    // A small chart with one pair, next to one that fills nearly every field, so that optional
    // parts are covered both absent and present.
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
    // Both charts are run in both formats, which makes four rows. addRow() takes a printf format,
    // so "%%" in the name prints a single percent sign.
    for (ChartFormat format : { ChartFormat::Png, ChartFormat::Svg }) {
        const char *name = format == ChartFormat::Png ? "png" : "svg";
        QTest::addRow("3844 E12, %s", name) << e12 << format;
        QTest::addRow("3842 at 99 %% with everything, %s", name) << full << format;
    }
}

void tst_PlotFiles::sameDataSameBytes()
{
    QFETCH(ChartData, data);
    QFETCH(ChartFormat, format);
    const QByteArray first = renderChart(data, format);
    // Two failed renderings would be equal too, so the first must hold something. Both are made in
    // one process; the command's own test repeats the comparison over two.
    QVERIFY(!first.isEmpty());
    QCOMPARE(renderChart(data, format), first);
}

void tst_PlotFiles::writeReplacesTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    // The eight bytes of the PNG signature. None of them is zero, so building the array from a C
    // string keeps them all.
    QTest::newRow("png") << "chart.png" << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("svg") << "chart.svg" << QByteArray("<?xml");
}

void tst_PlotFiles::writeReplacesTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    {
        // The scope closes the old file, and so flushes its bytes, before writeChart meets it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is long and uniform on purpose: if the file were overwritten without
        // being cut, a tail of "x" would remain and be found below.
        old.write(QByteArray(500000, 'x'));
    }
    const std::optional<std::string> error = writeChart(chartOf(designRows()[1].design), path);
    // writeChart returns no value on success and the error's text on failure, which becomes the
    // message of the test here.
    QVERIFY2(!error, error ? error->c_str() : "");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith(magic));
    QVERIFY(!bytes.contains("xxxxxxxx"));
    // The new chart must be the only file listed, with no working file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { name });
}

void tst_PlotFiles::unwritablePathLeavesNothing_data()
{
    QTest::addColumn<QString>("where"); // what to make in the temporary folder
    QTest::addColumn<QString>("path"); // relative to it, unless absolute

    QTest::newRow("missing folder") << ""
                                    << "no/such/folder/chart.png";
    QTest::newRow("folder at the path") << "folder"
                                        << "chart.svg";
    // "plain" is made as an ordinary file, so the path asks for a chart inside something that is
    // not a folder.
    QTest::newRow("file as a folder") << "file"
                                      << "plain/chart.png";
#ifdef Q_OS_LINUX
    QTest::newRow("read-only file system") << ""
                                           << "/proc/tamberlo-chart.png";
#endif
#ifdef Q_OS_UNIX
    if (geteuid() != 0) // root writes into read-only folders
        QTest::newRow("read-only folder") << "read-only"
                                          << "locked/chart.png";
#endif
}

void tst_PlotFiles::unwritablePathLeavesNothing()
{
    QFETCH(QString, where);
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir base(dir.path());
    if (where == QLatin1String("folder")) {
        // The folder gets the target's own name, so the chart's path is already taken by a folder.
        QVERIFY(base.mkdir(path));
    } else if (where == QLatin1String("file")) {
        QFile plain(base.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else if (where == QLatin1String("read-only")) {
        QVERIFY(base.mkdir(QStringLiteral("locked")));
        // The owner may list and enter the folder but create nothing in it. Being empty, it can
        // still be removed with the temporary folder, since that depends on the parent's
        // permissions.
        QVERIFY(QFile::setPermissions(base.filePath(QStringLiteral("locked")),
            QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // Taken after the setup, so that what the row itself prepared does not count as left behind.
    const QStringList before = base.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString target = QDir::isAbsolutePath(path) ? path : base.filePath(path);

    const std::optional<std::string> error = writeChart(chartOf(designRows()[0].design), target);
    QVERIFY(error);
    QVERIFY(!error->empty());
    // The message has to fit on one line, as the command reports a chart it cannot write in a
    // single line.
    QVERIFY(error->find('\n') == std::string::npos);
    // The folder row is left out, because there the target exists from the start; its contents are
    // checked instead.
    if (where != QLatin1String("folder"))
        QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(base.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (where == QLatin1String("folder"))
        QVERIFY(QDir(target).isEmpty());
    // The listing above does not look into subfolders, so a file left inside "locked" needs this
    // check of its own.
    if (where == QLatin1String("read-only"))
        QVERIFY(QDir(base.filePath(QStringLiteral("locked"))).isEmpty());
}

// Text is drawn in this process, which needs the GUI application object that QTEST_MAIN creates
// when Qt GUI is linked.
QTEST_MAIN(tst_PlotFiles)
#include "tst_plot_files.moc"
