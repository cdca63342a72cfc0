// SPDX-License-Identifier: GPL-3.0-or-later
// The tamberlo-calc program as scripts run it, where only the process shows it: what it
// printed for a table of argument vectors when they were recorded, byte for byte; its exit
// statuses; the locale it takes from the environment; a full or closed stdout; an argument as
// long as Linux passes.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <clocale>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run calc(const QStringList &arguments, const QProcessEnvironment &environment = {},
    const QString &outputFile = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(TAMBERLO_CALC), arguments);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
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

} // namespace

class tst_CalcCli : public QObject {
    Q_OBJECT

private slots:
    void recordedOutputs_data();
    void recordedOutputs();
    void exitStatus_data();
    void exitStatus();
    void germanLocaleKeepsThePoint();
    void unwritableOutput();
    void closedOutput();
    void longArgument();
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
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
}

// Each exit status as the shell sees it, with the one line that goes with it.
void tst_CalcCli::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errStart");
    // Parts inside their recommended ranges, 7.063 kOhm and 2.461 nF: no warning.
    QTest::newRow("a design: 0") << QStringList { "--freq", "100k", "--duty", "95" } << 0
                                 << QByteArray();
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

void tst_CalcCli::unwritableOutput()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    // A design without warnings, so that the error is the only line.
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
                             QStringLiteral("--duty"), QStringLiteral("95") },
        {}, QStringLiteral("/dev/full"));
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
        { QStringLiteral("-c"), QStringLiteral("exec 1>&-; exec \"$0\" --freq 100k --duty 95"),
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

QTEST_GUILESS_MAIN(tst_CalcCli)
#include "tst_calc_cli.moc"
