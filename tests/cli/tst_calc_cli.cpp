// SPDX-License-Identifier: GPL-3.0-or-later
// The tamberlo-calc program as scripts run it, where only the process shows it: what it
// printed for a table of argument vectors when they were recorded, byte for byte; its exit
// statuses; the locale it takes from the environment; a full or closed stdout; an argument as
// long as Linux passes; the files of --plot, --spice and --report at hostile paths, the
// netlist's parts, and the report's text, pages and bytes.
#include "cli/spice.h"
#include "filestatus.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <clocale>
#include <cmath>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using filetest::asRoot;
using filetest::contentOf;
using filetest::statusOf;

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// What a started program printed, once it has ended; exit code -1 where it did not end.
Run finished(QProcess &process)
{
    Run run;
    if ((process.state() != QProcess::NotRunning && !process.waitForFinished(30000))
        || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

Run calc(const QStringList &arguments, const QProcessEnvironment &environment = {},
    const QString &outputFile = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(TAMBERLO_CALC), arguments);
    return finished(process);
}

// The program run in `folder`. Where `fifo` is the read end of a FIFO, opened without
// blocking, what the program writes into it is read while it runs, into `fifoRead`.
Run calcIn(const QString &folder, const QStringList &arguments, int fifo = -1,
    QByteArray *fifoRead = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TAMBERLO_CALC), arguments);
    if (fifo < 0)
        return finished(process);
    char buffer[4096];
    const auto readSome = [&] {
        const ssize_t n = ::read(fifo, buffer, sizeof buffer);
        if (n > 0)
            fifoRead->append(buffer, int(n));
        return n > 0;
    };
    const QDeadlineTimer deadline(30000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        pollfd ready { fifo, POLLIN, 0 };
        if (::poll(&ready, 1, 20) > 0 && readSome())
            continue;
        process.waitForFinished(20); // no writer yet, or it has closed the FIFO
    }
    while (readSome()) { }
    return finished(process);
}

// The value of a table row: "RT              722.9 Ω" gives "722.9 Ω".
QString rowValue(const QByteArray &table, const QString &label)
{
    for (const QString &line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        if (line.startsWith(label + QLatin1Char(' ')))
            return line.mid(label.size()).trimmed();
    }
    return {};
}

// Everything in a folder, hidden files included: what a run may have left there.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What a row of filesAtHostilePaths sets up at the path the file goes to.
enum class Place {
    SymlinkToFile, // a link to a file of mode 0600 beside it
    FifoWithReader, // a FIFO that the test reads while the program runs
    // A null device: as root one of the test's own, so that a fault replaces no system file;
    // otherwise /dev/null, which only root could replace (through a link where the name must
    // end in .svg).
    NullDevice,
    ReadOnlyFile, // a file of mode 0444: refused, or as root replaced with its mode kept
    ForeignFile, // as root: a file of another user (nobody), mode 0604
    MissingFolder, // "nope/out.svg"
    Folder, // a folder at the path
    LinkLoop, // two links that point at each other
};

const QByteArray kOld = "the old content\n";

} // namespace

Q_DECLARE_METATYPE(Place)

class tst_CalcCli : public QObject {
    Q_OBJECT

private slots:
    void recordedOutputs_data();
    void recordedOutputs();
    void exitStatus_data();
    void exitStatus();
    void germanLocaleKeepsThePoint();
    void unwritableOutput_data();
    void unwritableOutput();
    void closedOutput();
    void longArgument();
    void filesAtHostilePaths_data();
    void filesAtHostilePaths();
    void netlistOfTheParts_data();
    void netlistOfTheParts();
    void filesTogether_data();
    void filesTogether();
    void reportHoldsTheFigures_data();
    void reportHoldsTheFigures();
    void reportBytes_data();
    void reportBytes();
};

// tests/fixtures/calc_outputs.json: argument vectors (designs, every option, every refusal)
// with the exit status, stdout and stderr they gave when recorded. Any change of a byte
// fails here; a change that is meant is re-recorded with record_calc_outputs.py and its
// diff read. "{dir}" stands for a folder of the run's own.
void tst_CalcCli::recordedOutputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QFile file(QStringLiteral(TAMBERLO_CALC_FIXTURE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
    QVERIFY(cases.size() >= 200);
    int row = 0;
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        QStringList arguments;
        for (const QJsonValue &argument : c.value(QStringLiteral("args")).toArray())
            arguments << argument.toString();
        const QString name
            = QString::number(++row) + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')).left(70);
        QTest::newRow(qPrintable(name)) << arguments << c.value(QStringLiteral("exit")).toInt()
                                        << c.value(QStringLiteral("stdout")).toString().toUtf8()
                                        << c.value(QStringLiteral("stderr")).toString().toUtf8();
    }
}

void tst_CalcCli::recordedOutputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList real;
    for (const QString &argument : arguments)
        real << QString(argument).replace(QLatin1String("{dir}"), folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    Run run = calc(real, environment);
    run.out.replace(folder.path().toUtf8(), "{dir}");
    run.err.replace(folder.path().toUtf8(), "{dir}");
    QCOMPARE(run.exitCode, exitCode);
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 spells some doubles of the JSON otherwise than the Qt 6 it was recorded with
    // ("0.0005" for "5e-04"): the same numbers, read back.
    if (out.startsWith('{')) {
        QCOMPARE(QJsonDocument::fromJson(run.out), QJsonDocument::fromJson(out));
        QVERIFY(run.out.endsWith("}\n"));
        QCOMPARE(run.err, err);
        return;
    }
#endif
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// Each exit status as the shell sees it, with the one line that goes with it.
void tst_CalcCli::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errStart");
    // Parts inside their recommended ranges, 7.063 kOhm and 2.461 nF, and the E24 pair
    // 5.1 kOhm and 3.3 nF, whose worst case stays below 95 %: no warning.
    QTest::newRow("a design: 0") << QStringList { "--freq", "100k", "--duty", "95", "--series",
        "E24" } << 0 << QByteArray();
    QTest::newRow("parts that stall: 1")
        << QStringList { "--rt", "100", "--ct", "1n" } << 1
        << QByteArray("tamberlo-calc: no oscillation: RT 100.0 \xCE\xA9 is at or below");
    QTest::newRow("no standard pair: 1") << QStringList { "--freq", "100k", "--duty", "15",
        "--series", "E24" } << 1 << QByteArray("tamberlo-calc: no pair of E24 parts");
    QTest::newRow("a usage mistake: 2")
        << QStringList { "--bogus" } << 2 << QByteArray("tamberlo-calc: --bogus: unknown option\n");
    QTest::newRow("a value out of range: 2") << QStringList { "--freq", "1M", "--duty", "50" } << 2
                                             << QByteArray("tamberlo-calc: --freq: '1M' is out");
}

void tst_CalcCli::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errStart);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(errStart), run.err.constData());
    QCOMPARE(run.err.count('\n'), errStart.isEmpty() ? 0 : 1);
    QCOMPARE(run.out.isEmpty(), exitCode != 0);
}

// The process takes its locale from the environment; numbers still use '.'.
void tst_CalcCli::germanLocaleKeepsThePoint()
{
    const char *previous = std::setlocale(LC_ALL, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    const bool available = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::setlocale(LC_ALL, saved.constData());
    if (!available)
        QSKIP("the locale de_DE.UTF-8 is not generated on this machine (scripts/test.sh makes it)");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const QStringList arguments { QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50") };
    const Run table = calc(arguments, environment);
    QCOMPARE(table.exitCode, 0);
    QCOMPARE(rowValue(table.out, QStringLiteral("RT")), QString::fromUtf8("722.9 \u03A9"));
    QCOMPARE(rowValue(table.out, QStringLiteral("duty cycle")), QStringLiteral("50.00 %"));
    const Run json = calc(arguments + QStringList { QStringLiteral("--json") }, environment);
    QVERIFY(json.out.contains("\"rt_ohm\":722.8915662650602"));
    const Run refused = calc({ QStringLiteral("--freq"), QStringLiteral("1,5k"),
                                 QStringLiteral("--duty"), QStringLiteral("5") },
        environment);
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.err.contains("1 Hz to 500 kHz"));
}

// A full disk must not pass for success: exit 3, and the error line is all that stderr gets,
// even where the run has warnings to print.
void tst_CalcCli::unwritableOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("warns"); // where stdout can be written
    QTest::newRow("a design without warnings")
        << QStringList { "--freq", "100k", "--duty", "95", "--series", "E24" } << false;
    // RT 0.47 % above the stall: warnings where the run succeeds.
    QTest::newRow("parts with warnings") << QStringList { "--rt", "460", "--ct", "1n" } << true;
}

void tst_CalcCli::unwritableOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, warns);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    QCOMPARE(!calc(arguments).err.isEmpty(), warns);
    const Run run = calc(arguments, {}, QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("tamberlo-calc: cannot write the output"), run.err.constData());
}

// A closed stdout must not pass for success: exit 3 and one line (of a design without
// warnings).
void tst_CalcCli::closedOutput()
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"),
            QStringLiteral("exec 1>&-; exec \"$0\" --freq 100k --duty 95 --series E24"),
            QStringLiteral(TAMBERLO_CALC) });
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), 3);
    const QByteArray err = shell.readAllStandardError();
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.startsWith("tamberlo-calc: cannot write the output"), err.constData());
}

// Linux takes one argument of up to 128 KiB; the message echoes 60 characters of it.
void tst_CalcCli::longArgument()
{
    const QString value = QString(100 * 1024, QLatin1Char('9')) + QLatin1Char('x');
    const Run run
        = calc({ QStringLiteral("--freq"), value, QStringLiteral("--duty"), QStringLiteral("5") });
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err,
        "tamberlo-calc: --freq: '" + QByteArray(60, '9')
            + "\xE2\x80\xA6' is not a frequency (use '.' for the decimal point: 100k, 100 kHz, "
              "1e5); the range is 1 Hz to 500 kHz for 3842/43\n");
}

// --plot and --spice write through one writer: whatever the path names keeps its kind (a link
// stays a link and its target gets the content, a FIFO stays a FIFO, a device a device, a
// file keeps its mode and owner). Where the file cannot be written, the run prints nothing
// but that one line, not even its warnings, exits 3 and leaves everything as it was.
void tst_CalcCli::filesAtHostilePaths_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QStringList>("arguments"); // the design, without the file
    QTest::addColumn<QString>("reason"); // why the file is refused; empty where written

    // Parts inside every recommended range (7.063 kOhm, 2.461 nF): nothing to warn of.
    const QStringList plain { "--freq", "100k", "--duty", "95", "--series", "E24" };
    // RT 0.47 % above the stall: a warning on stderr where the run succeeds.
    const QStringList warned { "--rt", "460", "--ct", "1n" };
    for (const QString &option :
        { QStringLiteral("--plot"), QStringLiteral("--spice"), QStringLiteral("--report") }) {
        const auto row = [&option](const char *name) {
            return &QTest::newRow(qPrintable(option + QLatin1Char(' ') + QLatin1String(name)));
        };
        *row("into a symlink to a file") << option << Place::SymlinkToFile << plain << QString();
        *row("into a FIFO with a reader") << option << Place::FifoWithReader << plain << QString();
        *row("into a null device") << option << Place::NullDevice << plain << QString();
        // Root may write any file, and the replacement keeps 0444; anyone else may not.
        *row("over a read-only file")
            << option << Place::ReadOnlyFile << warned
            << (asRoot() ? QString()
                         : QStringLiteral("the file may not be written (Permission denied)"));
        *row("over a file of another user, as root")
            << option << Place::ForeignFile << plain << QString();
        *row("into a missing folder, after a warning")
            << option << Place::MissingFolder << warned
            << QStringLiteral("its folder does not exist (No such file or directory)");
        *row("onto a folder") << option << Place::Folder << plain
                              << QStringLiteral("it is a folder (Is a directory)");
        // The reason in full, however long: it echoes nothing the user typed.
        *row("into symlinks in a loop")
            << option << Place::LinkLoop << plain
            << QStringLiteral("its symbolic links lead on and on, or in a circle (Too many "
                              "levels of symbolic links)");
    }
}

void tst_CalcCli::filesAtHostilePaths()
{
    QFETCH(QString, option);
    QFETCH(Place, place);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    if (place == Place::ForeignFile && !asRoot())
        QSKIP("handing a file to another user takes root");
    const bool chart = option == QLatin1String("--plot");
    const bool report = option == QLatin1String("--report");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The path as given (relative to the run's folder), and where the content lands.
    QString path = chart ? QStringLiteral("out.svg")
        : report         ? QStringLiteral("out.pdf")
                         : QStringLiteral("out.cir");
    QString target = dir.filePath(path);
    int fifo = -1;
    const auto writeOld = [&](mode_t mode) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kOld), kOld.size());
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode), 0);
    };
    const QByteArray name = QFile::encodeName(dir.filePath(path));
    switch (place) {
    case Place::SymlinkToFile:
        target = dir.filePath(QStringLiteral("real"));
        writeOld(0600);
        QCOMPARE(::symlink("real", name.constData()), 0);
        break;
    case Place::FifoWithReader:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        fifo = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(fifo >= 0);
        break;
    case Place::NullDevice:
        if (asRoot()) {
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device node can be made here");
        } else if (chart || report) {
            target = QStringLiteral("/dev/null");
            QCOMPARE(::symlink("/dev/null", name.constData()), 0);
        } else {
            target = path = QStringLiteral("/dev/null");
        }
        break;
    case Place::ReadOnlyFile:
        writeOld(0444);
        break;
    case Place::ForeignFile:
        writeOld(0604);
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        break;
    case Place::MissingFolder:
        path = QStringLiteral("nope/") + path;
        target = dir.filePath(path);
        break;
    case Place::Folder:
        QVERIFY(QDir(dir.path()).mkdir(path));
        break;
    case Place::LinkLoop:
        QCOMPARE(::symlink("other", name.constData()), 0);
        QCOMPARE(
            ::symlink(name.constData(), QFile::encodeName(dir.filePath("other")).constData()), 0);
        break;
    }
    const QStringList before = entriesOf(dir.path());
    const QString given = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    const struct stat givenBefore = statusOf(given);
    const struct stat targetBefore = statusOf(target, true);
    const QString link = QFile::symLinkTarget(given);

    QByteArray fifoRead;
    const Run run = calcIn(dir.path(), arguments + QStringList { option, path }, fifo, &fifoRead);
    if (fifo >= 0)
        ::close(fifo);

    // Nothing of the writer's is left, and what the path names keeps its kind.
    QCOMPARE(entriesOf(dir.path()), before);
    const struct stat givenAfter = statusOf(given);
    QCOMPARE(givenAfter.st_mode & S_IFMT, givenBefore.st_mode & S_IFMT);
    QCOMPARE(QFile::symLinkTarget(given), link);
    const struct stat targetAfter = statusOf(target, true);
    if (place == Place::NullDevice)
        QVERIFY(S_ISCHR(targetAfter.st_mode));
    QVERIFY2(S_ISCHR(statusOf(QStringLiteral("/dev/null")).st_mode), "/dev/null was replaced");

    if (!reason.isEmpty()) {
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err),
            QStringLiteral("tamberlo-calc: %1: cannot write '%2': %3\n").arg(option, path, reason));
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
        if (S_ISREG(targetBefore.st_mode))
            QCOMPARE(contentOf(target), kOld);
        else if (place != Place::Folder)
            QVERIFY(!QFileInfo::exists(target));
        if (place == Place::Folder)
            QVERIFY(QDir(given).isEmpty());
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("chip "), run.out.constData());
    QCOMPARE(run.err.isEmpty(),
        arguments == QStringList({ "--freq", "100k", "--duty", "95", "--series", "E24" }));
    if (place == Place::NullDevice)
        return;
    const QByteArray content = place == Place::FifoWithReader ? fifoRead : contentOf(target);
    const QByteArray start = chart ? QByteArray("<?xml")
        : report                   ? QByteArray("%PDF-1.4\n")
                                   : QByteArray("* Tamberlo: the UC3842/43");
    QVERIFY2(content.startsWith(start), content.left(80).constData());
    QVERIFY(content.endsWith(chart ? "</svg>\n" : report ? "%%EOF\n" : ".end\n"));
    if (place == Place::FifoWithReader)
        return;
    QVERIFY(S_ISREG(targetAfter.st_mode));
    QCOMPARE(targetAfter.st_mode & 07777, targetBefore.st_mode & 07777);
    QCOMPARE(targetAfter.st_uid, targetBefore.st_uid);
    QCOMPARE(targetAfter.st_gid, targetBefore.st_gid);
}

// The netlist of --spice is of the parts the run is about: the design's exact ones, the best
// standard pair (not the last one listed), or the parts given, with the discharge current the
// figures use. The parts as docs/model.md and the recorded outputs give them.
void tst_CalcCli::netlistOfTheParts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("family");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<double>("currentA");
    QTest::addColumn<QByteArray>("partLines"); // RT, CT and the discharge sink in SPICE's words

    QTest::newRow("design: the exact parts")
        << QStringList { "--freq", "100k", "--duty", "50" } << int(tamberlo::Family::UC3842)
        << 722.8915662650602 << 12.655285544553756e-9 << 8.3e-3
        << QByteArray("RT ref ct 722.8915662650602\nCT ct 0 12.655285544553756n IC=1.2\n"
                      "Rsink ref sink 1k\nSsink sink 0 ct 0 HYST OFF\n"
                      ".model HYST SW(Ron=1 Roff=1T Vt=2 Vh=0.8)\n"
                      "Bsink ct 0 I=8.3m*u(2.5-V(sink))\n");
    QTest::newRow("design with --series E24 --top 3: the best pair, 680 ohm and 13 nF")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E24", "--top", "3" }
        << int(tamberlo::Family::UC3842) << 680.0 << 13e-9 << 8.3e-3
        << QByteArray("RT ref ct 680\nCT ct 0 13n IC=1.2\n");
    QTest::newRow("parts given on a 3845, the chip's 8.3 mA")
        << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2" }
        << int(tamberlo::Family::UC3844) << 4700.0 << 2.2e-9 << 8.3e-3
        << QByteArray("RT ref ct 4.7k\nCT ct 0 2.2n IC=1.2\n");
    QTest::newRow("parts given with a discharge current of their own")
        << QStringList { "--rt", "10k", "--ct", "3n3", "--discharge-current", "9m" }
        << int(tamberlo::Family::UC3842) << 10e3 << 3.3e-9 << 9e-3
        << QByteArray("RT ref ct 10k\nCT ct 0 3.3n IC=1.2\n");
}

void tst_CalcCli::netlistOfTheParts()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, family);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(double, currentA);
    QFETCH(QByteArray, partLines);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = calcIn(dir.path(), arguments + QStringList { "--spice", "osc.cir" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entriesOf(dir.path()), QStringList { QStringLiteral("osc.cir") });
    const QByteArray netlist = contentOf(dir.filePath(QStringLiteral("osc.cir")));
    QVERIFY2(netlist.contains(partLines), netlist.constData());
    const bool halved = family == int(tamberlo::Family::UC3844);
    const QByteArray period = halved ? "(2*(cycle_end-charge_start))" : "(cycle_end-charge_start)";
    QVERIFY(netlist.contains(".meas tran frequency PARAM={1/" + period + "}\n"));
    QVERIFY(
        netlist.contains(".meas tran duty PARAM={100*(charge_end-charge_start)/" + period + "}\n"));
    const std::optional<std::string> expected
        = tamberlo::cli::spiceNetlist(tamberlo::Family(family), rtOhm, ctFarad, currentA);
    QVERIFY(expected);
    QCOMPARE(netlist, QByteArray::fromStdString(*expected));
}

// --plot and --spice succeed or fail together: where one cannot be written, the other is not
// left behind (a file it replaced gets its old content back), and the run prints only that
// one line. Two options naming the same file are a usage mistake, before anything is written.
void tst_CalcCli::filesTogether_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("netlist");
    QTest::addColumn<bool>("oldChart"); // whether the chart's path holds a file of kOld first
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // stderr; empty where both are written

    QTest::newRow("both written") << "c.svg"
                                  << "x.cir" << true << 0 << QString();
    QTest::newRow("the netlist's folder is missing: no chart")
        << "c.svg"
        << "nodir/x.cir" << false << 3
        << "tamberlo-calc: --spice: cannot write 'nodir/x.cir': its folder does not exist (No "
           "such file or directory)\n";
    QTest::newRow("the netlist's device is full: the old chart back")
        << "c.svg"
        << "/dev/full" << true << 3
        << "tamberlo-calc: --spice: cannot write '/dev/full': the content could not be written "
           "(No space left on device)\n";
    QTest::newRow("one file for both") << "same.svg"
                                       << "same.svg" << false << 2
                                       << "tamberlo-calc: --spice: names the same file as "
                                          "--plot ('same.svg')\n";
    QTest::newRow("one file for both, through a link")
        << "c.svg"
        << "link.cir" << true << 2
        << "tamberlo-calc: --spice: names the same file as --plot ('link.cir')\n";
    QTest::newRow("one new file for both, spelt otherwise")
        << "same.svg"
        << "./same.svg" << false << 2
        << "tamberlo-calc: --spice: names the same file as --plot ('./same.svg')\n";
}

void tst_CalcCli::filesTogether()
{
    QFETCH(QString, chart);
    QFETCH(QString, netlist);
    QFETCH(bool, oldChart);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    if (netlist.startsWith(QLatin1String("/dev/")) && !QFileInfo::exists(netlist))
        QSKIP("no /dev/full here");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString chartPath = dir.filePath(chart);
    if (oldChart) {
        QFile file(chartPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kOld), kOld.size());
    }
    QCOMPARE(::symlink("c.svg", QFile::encodeName(dir.filePath(QStringLiteral("link.cir")))), 0);
    const QStringList before = entriesOf(dir.path());

    const Run run = calcIn(dir.path(),
        { QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("95"), QStringLiteral("--series"), QStringLiteral("E24"),
            QStringLiteral("--plot"), chart, QStringLiteral("--spice"), netlist });
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), error);
    if (exitCode == 0) {
        QVERIFY(contentOf(chartPath).startsWith("<?xml"));
        QVERIFY(contentOf(dir.filePath(netlist)).startsWith("* Tamberlo"));
        return;
    }
    QCOMPARE(run.out, QByteArray());
    // Everything as it was: the old chart, and nothing new, hidden or not.
    QCOMPARE(entriesOf(dir.path()), before);
    if (oldChart)
        QCOMPARE(contentOf(chartPath), kOld);
}

// The report's text, as pdftotext reads it out of the PDF, holds every figure of the JSON of the
// same design to the digits it prints, each warning in full, the version, and the command line
// that gives the same JSON; pdftoppm renders its one or two A4 pages.
void tst_CalcCli::reportHoldsTheFigures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a design, its E24 pair and four warnings")
        << QStringList { "--freq", "100k", "--duty", "45", "--series", "E24" };
    QTest::newRow("a 2845 over -40 to 85 degrees, E96 and E12, three pairs, a current range")
        << QStringList { "--chip", "2845", "--freq", "77.7k", "--duty", "33", "--rt-series", "E96",
               "--ct-series", "E12", "--top", "3", "--temperature", "-40:85", "--discharge-current",
               "7m:9m" };
    QTest::newRow("ten E192 pairs at 500 kHz: the chart on a page of its own")
        << QStringList { "--freq", "500k", "--duty", "45", "--series", "E192", "--top", "10" };
    QTest::newRow("parts given, one swing") << QStringList { "--rt", "4k7", "--ct", "2n2",
        "--threshold-swing", "1.7", "--rt-tolerance", "0.5" };
    QTest::newRow("parts measured on the bench")
        << QStringList { "--rt", "10k", "--ct", "3n3", "--measured-freq", "52k" };
}

namespace {

// Every number with its unit in a text, in SI units: "660.7 Ω" 660.7, "12.46 nF" 12.46e-9,
// "101.1 kHz" 101.1e3, "45.32 %" 45.32.
QList<double> quantitiesIn(const QString &text)
{
    static const QRegularExpression quantity(
        QStringLiteral("([-+]?[0-9]+(?:\\.[0-9]+)?) ?(p|n|\u00B5|m|k|M)?(\u03A9|F|Hz|%|s)"));
    const QHash<QString, double> prefixes { { QStringLiteral("p"), 1e-12 },
        { QStringLiteral("n"), 1e-9 }, { QStringLiteral("\u00B5"), 1e-6 },
        { QStringLiteral("m"), 1e-3 }, { QStringLiteral("k"), 1e3 }, { QStringLiteral("M"), 1e6 } };
    QList<double> values;
    auto match = quantity.globalMatch(text);
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        values << m.captured(1).toDouble() * prefixes.value(m.captured(2), 1.0);
    }
    return values;
}

// True where one of the printed values is the figure to its four significant digits.
bool printed(const QList<double> &values, double figure)
{
    return std::any_of(values.begin(), values.end(),
        [figure](double v) { return std::abs(v - figure) <= 5.01e-4 * std::abs(v); });
}

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-") });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void tst_CalcCli::reportHoldsTheFigures()
{
    QFETCH(QStringList, arguments);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are not installed");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const Run run = calc(arguments + QStringList { "--json", "--report", pdf });
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QVERIFY(!json.isEmpty());
    const QString text = pdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext read no text");
    const QList<double> values = quantitiesIn(text);

    const auto figuresOf = [&](const QJsonObject &object, const QStringList &keys) {
        for (const QString &key : keys) {
            if (!object.contains(key))
                continue;
            const double figure = object.value(key).toDouble();
            QVERIFY2(printed(values, figure),
                qPrintable(key + QStringLiteral(" ") + QString::number(figure, 'g', 17)));
        }
    };
    const QStringList partKeys { "rt_ohm", "ct_farad", "frequency_hz", "duty_percent" };
    figuresOf(json, partKeys + QStringList { "charge_time_s", "discharge_time_s" });
    if (json.contains(QStringLiteral("standard")))
        figuresOf(json.value(QStringLiteral("standard")).toObject(), partKeys);
    for (const QJsonValue &pair : json.value(QStringLiteral("alternatives")).toArray())
        figuresOf(pair.toObject(), partKeys);
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    QVERIFY(!worst.isEmpty());
    figuresOf(
        worst, { "frequency_hz_min", "frequency_hz_max", "duty_percent_min", "duty_percent_max" });
    figuresOf(worst.value(QStringLiteral("covers")).toObject(),
        { "rt_tolerance_percent", "ct_tolerance_percent" });

    // Each warning in its words, wherever the page broke its lines.
    QString flat = text;
    flat.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const QJsonValue &warning : json.value(QStringLiteral("warnings")).toArray()) {
        const QString words = warning.toObject().value(QStringLiteral("text")).toString();
        QVERIFY2(flat.contains(words), qPrintable(words));
    }
    QVERIFY(flat.contains(QStringLiteral("tamberlo-calc " TAMBERLO_VERSION)));

    // The command line printed, its continued lines joined, gives the same JSON.
    const QString heading = QStringLiteral("The command line that gives these figures\n");
    const auto start = text.indexOf(heading) + heading.size();
    QVERIFY(start >= heading.size());
    QString command = text.mid(start, text.indexOf(QStringLiteral("\n\n"), start) - start);
    command.replace(QStringLiteral(" \\\n"), QStringLiteral(" "));
    QStringList again = QProcess::splitCommand(command);
    QCOMPARE(again.takeFirst(), QStringLiteral("tamberlo-calc"));
    const Run rerun = calc(again + QStringList { "--json" });
    QCOMPARE(rerun.exitCode, 0);
    QCOMPARE(rerun.out, run.out);

    // Its pages render, one or two, each of A4's proportions.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf,
            dir.filePath(QStringLiteral("page")) });
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    const QStringList pages
        = QDir(dir.path()).entryList({ QStringLiteral("page*.png") }, QDir::Files, QDir::Name);
    QVERIFY2(pages.size() == 1 || pages.size() == 2, qPrintable(pages.join(QLatin1Char(' '))));
    for (const QString &page : pages) {
        const QImage image(dir.filePath(page));
        QVERIFY(!image.isNull());
        QVERIFY(std::abs(double(image.height()) / image.width() - 297.0 / 210.0) < 0.01);
    }
}

// The same SOURCE_DATE_EPOCH gives the same bytes, in any time zone, with the creation date
// it says: 1700000000 s is 2023-11-14 22:13:20 UTC.
void tst_CalcCli::reportBytes_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QByteArray>("epoch");
    QTest::addColumn<QByteArray>("date");
    QTest::newRow("UTC, 1700000000")
        << "UTC" << QByteArray("1700000000") << QByteArray("/CreationDate (D:20231114221320Z)");
    QTest::newRow("Berlin, 1700000000") << "Europe/Berlin" << QByteArray("1700000000")
                                        << QByteArray("/CreationDate (D:20231114221320Z)");
    QTest::newRow("New York, 0") << "America/New_York" << QByteArray("0")
                                 << QByteArray("/CreationDate (D:19700101000000Z)");
}

void tst_CalcCli::reportBytes()
{
    QFETCH(QString, zone);
    QFETCH(QByteArray, epoch);
    QFETCH(QByteArray, date);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray first;
    for (const QString &name : { QStringLiteral("a.pdf"), QStringLiteral("b.pdf") }) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(epoch));
        // The first run in UTC, the second in the row's zone.
        environment.insert(
            QStringLiteral("TZ"), name == QLatin1String("a.pdf") ? QStringLiteral("UTC") : zone);
        const Run run
            = calc({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
                       QStringLiteral("45"), QStringLiteral("--series"), QStringLiteral("E24"),
                       QStringLiteral("--report"), dir.filePath(name) },
                environment);
        QCOMPARE(run.exitCode, 0);
        const QByteArray bytes = contentOf(dir.filePath(name));
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY2(bytes.contains(date), bytes.left(400).constData());
        if (first.isEmpty())
            first = bytes;
        else
            QVERIFY(bytes == first);
    }
}

QTEST_GUILESS_MAIN(tst_CalcCli)
#include "tst_calc_cli.moc"
