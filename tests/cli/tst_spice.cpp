// SPDX-License-Identifier: GPL-3.0-or-later
// The SPICE netlist run in a real circuit simulator: ngspice simulates the oscillator of each
// design's parts as the netlist describes it, and its measured frequency and duty cycle agree
// with the model's to 0.1 %. Needs Debian's ngspice; without it the test skips (77).
#include "cli/spice.h"
#include "core/design.h"
#include "core/timing.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace tamberlo;

// Runs each data row from a request through the model to a simulation and back. A row gives either
// a frequency and duty cycle to design for or finished parts; evaluateDesign turns it into a chip,
// RT and CT, and those go into the netlist that ngspice reads from a temporary directory. Two
// result lines are parsed from its output and compared with the model's own figures. The rows
// assume an installed simulator, so main looks for it before any of them runs. A separate test
// covers parts for which no netlist may be produced.
Q_DECLARE_METATYPE(tamberlo::Family)

namespace {

// Relative to the model's figure: 100 Hz at 100 kHz, and 0.005 percentage points at 5 % duty.
constexpr double kAgreement = 1e-3;
// ngspice runs a design in seconds; a busy machine may take many times that.
constexpr int kSimulationMilliseconds = 300000;

// Empty when the program is not on the PATH, which main takes as the reason to skip.
QString ngspice()
{
    return QStandardPaths::findExecutable(QStringLiteral("ngspice"));
}

// A result line of ngspice's batch output: "frequency           =  9.99976e+04".
std::optional<double> measured(const QByteArray &output, const char *name)
{
    // MultilineOption lets ^ and $ match at each line of the output. The name goes into the
    // pattern unescaped, so it must hold no regex characters; a line with more text after the
    // value does not match.
    const QRegularExpression line(
        QStringLiteral("^%1\\s*=\\s*(\\S+)\\s*$").arg(QLatin1String(name)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(output));
    // Stays false without a match, so a missing line and an unreadable number both give nullopt
    // instead of a measured 0.
    bool ok = false;
    const double value = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Newline is the one control character let through; tabs, DEL and the bytes of a UTF-8 ohm sign
// (CE A9) all fail.
bool ascii(const std::string &text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7E || (c < 0x20 && c != '\n'))
            return false;
    return true;
}

} // namespace

class tst_Spice : public QObject {
    Q_OBJECT

private slots:
    void simulatedAsTheModelSays_data();
    void simulatedAsTheModelSays();
    void noNetlistForPartsThatStall();
};

void tst_Spice::simulatedAsTheModelSays_data()
{
    // The types here must be those of the values streamed below and of QFETCH, hence 0.0 and not 0
    // in the rows.
    QTest::addColumn<Family>("family");
    QTest::addColumn<double>("frequencyHz"); // a design's; 0 where the parts are given
    QTest::addColumn<double>("dutyPercent");
    QTest::addColumn<double>("rtOhm"); // the given parts
    QTest::addColumn<double>("ctFarad");
    QTest::addColumn<double>("currentA"); // 0: the family's
    QTest::addColumn<double>("swingV"); // 0: the nominal 1.6 V
    QTest::newRow("3842 100k 50%") << Family::UC3842 << 100e3 << 50.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3842 500k 99%, high duty at the top frequency")
        << Family::UC3842 << 500e3 << 99.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3842 1k 90%, low frequency")
        << Family::UC3842 << 1e3 << 90.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3842 100k 5%, low duty")
        << Family::UC3842 << 100e3 << 5.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3842 20k 3.5%, RT 1.2e-7 above the stall")
        << Family::UC3842 << 20e3 << 3.5 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3842 the datasheets' test point 10k 3.3n, 8.3 mA")
        << Family::UC3842 << 0.0 << 0.0 << 10e3 << 3.3e-9 << 0.0 << 0.0;
    QTest::newRow("3844 100k 45%") << Family::UC3844 << 100e3 << 45.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // The 3844's oscillator runs at twice the output's frequency and charges for twice its share:
    // this row is an oscillator at 500 kHz and 99 %, like the 3842 row above.
    QTest::newRow("3844 250k 49.5%, high duty at the top frequency")
        << Family::UC3844 << 250e3 << 49.5 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3844 50k 2.5%, low duty")
        << Family::UC3844 << 50e3 << 2.5 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3844 10k 1.75%, RT 1e-7 above the stall")
        << Family::UC3844 << 10e3 << 1.75 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("3844 E96/E12 pair 2.87k 2.7n with the datasheets' 8.3 mA")
        << Family::UC3844 << 0.0 << 0.0 << 2.87e3 << 2.7e-9 << 8.3e-3 << 0.0;
    // Chips at corners of the worst case: thresholds and current off their nominal values.
    QTest::newRow("3842 the test point on the slowest corner: 7.8 mA, swing 1.81 V")
        << Family::UC3842 << 0.0 << 0.0 << 10e3 << 3.3e-9 << 7.8e-3 << 1.81;
    QTest::newRow("3842 100k 30% designed on the fastest corner: 8.8 mA, swing 1.5 V")
        << Family::UC3842 << 100e3 << 30.0 << 0.0 << 0.0 << 8.8e-3 << 1.5;
    QTest::newRow("3844 E24/E12 pair 3.3k 2.7n on the slowest corner")
        << Family::UC3844 << 0.0 << 0.0 << 3.3e3 << 2.7e-9 << 7.8e-3 << 1.81;
}

void tst_Spice::simulatedAsTheModelSays()
{
    QFETCH(Family, family);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    QFETCH(double, currentA);
    QFETCH(double, swingV);
    DesignRequest request;
    request.family = family;
    // A zero frequency selects the given parts; the row's duty cycle is then not passed on.
    if (frequencyHz > 0.0) {
        request.frequencyHz = frequencyHz;
        request.dutyPercent = dutyPercent;
    } else {
        request.mode = DesignMode::Parts;
        request.rtOhm = rtOhm;
        request.ctFarad = ctFarad;
    }
    if (currentA > 0.0)
        request.dischargeCurrentA = currentA;
    if (swingV > 0.0)
        request.thresholdSwingV = swingV;
    const DesignResult design = evaluateDesign(request);
    QVERIFY(!design.failure);
    // Without this, a swing lost on the way would go unnoticed: the netlist and the model would
    // still agree, both on the wrong chip.
    QVERIFY(std::abs(design.chip.upperThresholdV - design.chip.lowerThresholdV
                - (swingV > 0.0 ? swingV : 1.6))
        < 1e-12);
    // Takes the evaluated chip rather than the family, so that a row's own current and thresholds
    // reach the simulation.
    const std::optional<std::string> netlist
        = cli::spiceNetlist(design.chip, design.rtOhm, design.ctFarad);
    QVERIFY(netlist);
    QVERIFY(ascii(*netlist));

    // Declared before the process, so it is removed after the process object is gone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("oscillator.cir")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(netlist->data(), qint64(netlist->size()));
    // Flushes the buffered netlist to disk before ngspice opens it.
    file.close();
    QProcess simulator;
    simulator.setWorkingDirectory(dir.path());
    // Puts ngspice's error messages into the output that the checks below print on failure.
    simulator.setProcessChannelMode(QProcess::MergedChannels);
    simulator.start(ngspice(), { QStringLiteral("-b"), file.fileName() });
    // Also false when the program could not be started.
    QVERIFY(simulator.waitForFinished(kSimulationMilliseconds));
    const QByteArray output = simulator.readAll();
    QVERIFY2(simulator.exitStatus() == QProcess::NormalExit && simulator.exitCode() == 0,
        output.constData());

    const std::optional<double> frequency = measured(output, "frequency");
    const std::optional<double> duty = measured(output, "duty");
    QVERIFY2(frequency && duty, output.constData());
    QVERIFY2(std::abs(*frequency - design.frequencyHz) <= kAgreement * design.frequencyHz,
        qPrintable(QStringLiteral("simulated %1 Hz, the model %2 Hz")
                       .arg(*frequency, 0, 'g', 7)
                       .arg(design.frequencyHz, 0, 'g', 7)));
    QVERIFY2(std::abs(*duty - design.dutyPercent) <= kAgreement * design.dutyPercent,
        qPrintable(QStringLiteral("simulated %1 %, the model %2 %")
                       .arg(*duty, 0, 'g', 7)
                       .arg(design.dutyPercent, 0, 'g', 7)));
}

void tst_Spice::noNetlistForPartsThatStall()
{
    // RT exactly at 3.8 V / 8.3 mA, about 457.83 ohm: equality already counts as a stall. The next
    // case, 300 ohm, lies well below 3.8 V / 10 mA = 380 ohm.
    QVERIFY(!cli::spiceNetlist(Family::UC3842, 3.8 / 8.3e-3, 1e-9, 8.3e-3));
    QVERIFY(!cli::spiceNetlist(Family::UC3844, 300.0, 1e-9, 10e-3));
}

// Written out in place of Qt's main macro so that the whole program can end with the skip status
// before QtTest starts.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (ngspice().isEmpty()) {
        std::fprintf(stderr, "SKIP: ngspice is not installed (Debian package ngspice)\n");
        return 77;
    }
    tst_Spice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_spice.moc"
