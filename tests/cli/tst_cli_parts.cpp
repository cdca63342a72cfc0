// SPDX-License-Identifier: GPL-3.0-or-later
// tamberlo-calc's --chip with the part numbers of every line, in this process: which parts it
// takes and how it names them, the temperatures, frequencies and swings each part admits, the
// stall voltage its refusal names, the chip its JSON reports, and a calibration on the part's
// own thresholds. The expected figures are the datasheets' (docs/model.md, "The parts") and
// arithmetic on them, worked out here.
#include "calc_run.h"
#include "cli/request.h"
#include "words/command.h"
#ifdef TAMBERLO_PLOT
#include "cli/reportfile.h"
#endif

#include <QJsonArray>
#include <QtTest>

#include <clocale>
#include <cmath>

using namespace calctest;

namespace {

const QStringList kTestPoint { "--rt", "10k", "--ct", "3n3" };

// The output's frequency of RT and CT on a chip of reference vref, thresholds vl and vh and
// discharge current id: CT charges through RT from vref between the thresholds, then the
// sink's current less RT's discharges it.
struct Times {
    double chargeS;
    double dischargeS;
};

Times timesOf(double rt, double ct, double vref, double vl, double vh, double id)
{
    const double tau = rt * ct;
    return { tau * std::log((vref - vl) / (vref - vh)),
        tau * std::log((id * rt - (vref - vh)) / (id * rt - (vref - vl))) };
}

QString unknownChipMessage(const QString &chip)
{
    return "--chip: unknown chip '" + chip + "' (use 3842/43, 3844/45, or a part number";
}

} // namespace

class tst_CliParts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void partNamed_data();
    void partNamed();
    void unknownChipRefused_data();
    void unknownChipRefused();
    void familyNameAndPartNumberAgree_data();
    void familyNameAndPartNumberAgree();
    void temperatureWithinThePartsRange_data();
    void temperatureWithinThePartsRange();
    void frequencyLimitOfThePart_data();
    void frequencyLimitOfThePart();
    void swingLimitOfThePart_data();
    void swingLimitOfThePart();
    void stallVoltageOfThePart_data();
    void stallVoltageOfThePart();
    void bicmosTestPoint_data();
    void bicmosTestPoint();
    void calibrationOnThePartsThresholds();
    void commandNamesThePart_data();
    void commandNamesThePart();
    void reportCommandKeepsThePartAsGiven();
};

void tst_CliParts::init()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

// The JSON's "part" is the part number in capitals with its vendor's prefix, or for a family
// name the UC384x's parts of it; "chip" stays the family.
void tst_CliParts::partNamed_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("family");
    QTest::newRow("UCC28C43") << "UCC28C43"
                              << "UCC28C43"
                              << "UCC28C4x"
                              << "3842/43";
    QTest::newRow("ucc38c45 in lower case") << "ucc38c45"
                                            << "UCC38C45"
                                            << "UCC38C4x"
                                            << "3844/45";
    QTest::newRow("28C43 without UCC") << "28C43"
                                       << "UCC28C43"
                                       << "UCC28C4x"
                                       << "3842/43";
    QTest::newRow("UC2843A") << "UC2843A"
                             << "UC2843A"
                             << "UC384xA"
                             << "3842/43";
    QTest::newRow("3844b without UC") << "3844b"
                                      << "UC3844B"
                                      << "UC384xB"
                                      << "3844/45";
    QTest::newRow("CS3842B") << "CS3842B"
                             << "CS3842B"
                             << "CS384xB"
                             << "3842/43";
    QTest::newRow("family name 3842/43") << "3842/43"
                                         << "UC3842/43"
                                         << "UC384x"
                                         << "3842/43";
    QTest::newRow("family name UC3844/45") << "UC3844/45"
                                           << "UC3844/45"
                                           << "UC384x"
                                           << "3844/45";
}

void tst_CliParts::partNamed()
{
    QFETCH(QString, chip);
    QFETCH(QString, part);
    QFETCH(QString, line);
    QFETCH(QString, family);
    const QJsonObject json = calcJson(QStringList { "--chip", chip } + kTestPoint);
    QVERIFY(!json.isEmpty());
    QCOMPARE(json.value(QStringLiteral("part")).toString(), part);
    QCOMPARE(json.value(QStringLiteral("part_line")).toString(), line);
    QCOMPARE(json.value(QStringLiteral("chip")).toString(), family);
    const Run table = calc(QStringList { "--chip", chip } + kTestPoint);
    QCOMPARE(rowValue(table.out, QStringLiteral("chip")),
        part.contains(QLatin1Char('/')) ? family : part);
}

void tst_CliParts::unknownChipRefused_data()
{
    QTest::addColumn<QString>("chip");
    QTest::newRow("UCC3842: UCC with a bipolar number") << "UCC3842";
    QTest::newRow("UCC28C46: no such family") << "UCC28C46";
    QTest::newRow("UCC48C43: no such grade") << "UCC48C43";
    QTest::newRow("UC28C43: UC with a BiCMOS number") << "UC28C43";
    QTest::newRow("CS3842 without its B") << "CS3842";
    QTest::newRow("CS2842B: the CS parts are of the 3 grade") << "CS2842B";
    QTest::newRow("3842C: no such suffix") << "3842C";
}

void tst_CliParts::unknownChipRefused()
{
    QFETCH(QString, chip);
    const Run run = calc(QStringList { "--chip", chip } + kTestPoint);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(unknownChipMessage(chip)), qPrintable(err));
    QVERIFY2(err.contains(QLatin1String("UCC28C42 to UCC28C45")), qPrintable(err));
}

// A part number of the UC384x and its family's name are the same chip: the same figures to
// the last bit.
void tst_CliParts::familyNameAndPartNumberAgree_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("partNumber");
    QTest::addColumn<QString>("family");
    QTest::newRow("UC3842 and 3842/43, the test point") << kTestPoint << "UC3842"
                                                        << "3842/43";
    QTest::newRow("UC3845 and 3844/45, 100 kHz 45 % with E24 pairs")
        << QStringList { "--freq", "100k", "--duty", "45", "--series", "E24", "--top", "3" }
        << "UC3845"
        << "3844/45";
}

void tst_CliParts::familyNameAndPartNumberAgree()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, partNumber);
    QFETCH(QString, family);
    QJsonObject byPart = calcJson(QStringList { "--chip", partNumber } + arguments);
    QJsonObject byFamily = calcJson(QStringList { "--chip", family } + arguments);
    QVERIFY(!byPart.isEmpty());
    QVERIFY(!byFamily.isEmpty());
    QCOMPARE(byPart.value(QStringLiteral("part")).toString(), partNumber);
    QCOMPARE(byFamily.value(QStringLiteral("part")).toString(), "UC" + family);
    byPart.remove(QStringLiteral("part"));
    byFamily.remove(QStringLiteral("part"));
    QCOMPARE(byPart, byFamily);
}

// The temperatures must lie in the part's range: the UCC lines' own, the UC parts' grade's,
// every grade's for a family name.
void tst_CliParts::temperatureWithinThePartsRange_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("UCC38C43 refuses -40:85, beyond its 0 to 85 °C")
        << "UCC38C43"
        << "-40:85"
        << QString::fromUtf8("--temperature: -40 °C to 85 °C lies outside 0 °C to 85 °C, the "
                             "range of the --chip part");
    QTest::newRow("UCC38C43 takes 0:85") << "UCC38C43"
                                         << "0:85" << QString();
    QTest::newRow("UCC28C43 takes -40:125") << "UCC28C43"
                                            << "-40:125" << QString();
    QTest::newRow("UCC28C43 refuses -55 °C")
        << "UCC28C43"
        << "-55:25"
        << QString::fromUtf8("lies outside -40 °C to 125 °C, the range of the --chip part");
    // A family name reads as its digits do: the commercial grade, as UC3842 does.
    QTest::newRow("3842/43 refuses -40:85, as UC3842 does")
        << "3842/43"
        << "-40:85"
        << QString::fromUtf8("--temperature: -40 °C to 85 °C lies outside 0 °C to 70 °C, the "
                             "grade of the --chip part");
    QTest::newRow("UC3842 refuses -40:85")
        << "UC3842"
        << "-40:85"
        << QString::fromUtf8("--temperature: -40 °C to 85 °C lies outside 0 °C to 70 °C, the "
                             "grade of the --chip part");
    QTest::newRow("UC2843A takes -40:85, its grade's") << "UC2843A"
                                                       << "-40:85" << QString();
    QTest::newRow("UC3843 refuses -40:85")
        << "UC3843"
        << "-40:85"
        << QString::fromUtf8("lies outside 0 °C to 70 °C, the grade of the --chip part");
    // Without --chip, every grade's: the temperatures alone cannot name a grade.
    QTest::newRow("no --chip takes -55:125") << QString() << "-55:125" << QString();
}

void tst_CliParts::temperatureWithinThePartsRange()
{
    QFETCH(QString, chip);
    QFETCH(QString, temperature);
    QFETCH(QString, refusal);
    const QStringList chipArguments
        = chip.isEmpty() ? QStringList() : QStringList { QStringLiteral("--chip"), chip };
    const Run run
        = calc(chipArguments + QStringList { "--temperature=" + temperature } + kTestPoint);
    if (refusal.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        return;
    }
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(QString::fromUtf8(run.err).contains(refusal), run.err.constData());
}

// The part's highest output frequency: the UCC lines' oscillator runs to 1 MHz, the output
// of their xx44/45 to half of it; the UC384x's to 500 kHz.
void tst_CliParts::frequencyLimitOfThePart_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("UCC28C42 takes 800 kHz") << "UCC28C42"
                                            << "800k" << QString();
    QTest::newRow("UCC38C43 takes 1 MHz, its top") << "UCC38C43"
                                                   << "1M" << QString();
    QTest::newRow("UC3842 refuses 800 kHz")
        << "UC3842"
        << "800k"
        << "--freq: '800k' is out of range: 1 Hz to 500 kHz for 3842/43";
    QTest::newRow("UCC28C42 refuses 1.001 MHz")
        << "UCC28C42"
        << "1.001M"
        << "--freq: '1.001M' is out of range: 1 Hz to 1 MHz for UCC28C42/43";
    QTest::newRow("UCC28C44 takes 500 kHz, an oscillator at 1 MHz") << "UCC28C44"
                                                                    << "500k" << QString();
    QTest::newRow("UCC28C45 refuses 600 kHz")
        << "UCC28C45"
        << "600k"
        << "--freq: '600k' is out of range: 1 Hz to 500 kHz for UCC28C44/45";
}

void tst_CliParts::frequencyLimitOfThePart()
{
    QFETCH(QString, chip);
    QFETCH(QString, frequency);
    QFETCH(QString, refusal);
    const QStringList arguments { "--chip", chip, "--freq", frequency, "--duty", "40" };
    if (refusal.isEmpty()) {
        const QJsonObject json = calcJson(arguments);
        QVERIFY(!json.isEmpty());
        QCOMPARE(json.value(QStringLiteral("frequency_hz")).toDouble(),
            frequency.endsWith(QLatin1Char('M')) ? 1e6 * frequency.chopped(1).toDouble()
                                                 : 1e3 * frequency.chopped(1).toDouble());
        return;
    }
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(refusal), run.err.constData());
}

// The widest swing keeps the lower threshold above 0 V: twice the thresholds' centre, for the
// UCC lines 2 × (0.5 + 2.4) / 2 = 2.9 V, for the UC384x 2 × (1.2 + 2.8) / 2 = 4 V.
void tst_CliParts::swingLimitOfThePart_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("swing");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::newRow("UCC28C43 refuses 3 V")
        << "UCC28C43"
        << "3"
        << "--threshold-swing: '3' is out of range: above 0.1 V and below 2.9 V for UCC28C42/43";
    QTest::newRow("UCC28C43 takes 2.8 V") << "UCC28C43"
                                          << "2.8" << QString();
    QTest::newRow("UC3843 takes 3 V") << "UC3843"
                                      << "3" << QString();
    QTest::newRow("UC3843 refuses 4 V")
        << "UC3843"
        << "4"
        << "--threshold-swing: '4' is out of range: above 0.1 V and below 4 V\n";
}

void tst_CliParts::swingLimitOfThePart()
{
    QFETCH(QString, chip);
    QFETCH(QString, swing);
    QFETCH(QString, refusal);
    const Run run = calc(QStringList { "--chip", chip, "--threshold-swing", swing } + kTestPoint);
    if (refusal.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        return;
    }
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(refusal), run.err.constData());
}

// RT 400 ohm stalls each of these: at or below VREF − VL over the typical discharge current,
// 4.5 V / 8.4 mA = 535.7 ohm for the UCC lines, 3.8 V / 8.3 mA = 457.8 ohm for the UC384x,
// 4.0 V / 8.3 mA = 481.9 ohm for the CS384xB.
void tst_CliParts::stallVoltageOfThePart_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("reason");
    QTest::newRow("UCC28C43: 4.5 V") << "UCC28C43"
                                     << QString::fromUtf8("is at or below 535.7 Ω (4.5 V over "
                                                          "the 8.4 mA discharge current), so "
                                                          "the UCC28C42/43 cannot");
    QTest::newRow("UCC38C45: 4.5 V") << "UCC38C45"
                                     << QString::fromUtf8("is at or below 535.7 Ω (4.5 V over "
                                                          "the 8.4 mA discharge current), so "
                                                          "the UCC38C44/45 cannot");
    QTest::newRow("UC3843: 3.8 V") << "UC3843"
                                   << QString::fromUtf8("is at or below 457.8 Ω (3.8 V over "
                                                        "the 8.3 mA discharge current), so the "
                                                        "3842/43 cannot");
    QTest::newRow("3842/43: 3.8 V") << "3842/43"
                                    << QString::fromUtf8("is at or below 457.8 Ω (3.8 V over "
                                                         "the 8.3 mA discharge current)");
    QTest::newRow("CS3843B: 4 V") << "CS3843B"
                                  << QString::fromUtf8("is at or below 481.9 Ω (4 V over the "
                                                       "8.3 mA discharge current)");
}

void tst_CliParts::stallVoltageOfThePart()
{
    QFETCH(QString, chip);
    QFETCH(QString, reason);
    const Run run = calc({ "--chip", chip, "--rt", "400", "--ct", "1n" });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(QString::fromUtf8(run.err).contains(reason), run.err.constData());
}

// SLUS458 at RT 10 kOhm, CT 3.3 nF and 25 °C: VREF 5.0 V, 1.9 V of amplitude, 8.4 mA
// (7.7 to 9.0 mA) of discharge current, 50.5 to 55 kHz. The nominal times from the thresholds
// 0.5 V and 2.4 V worked out here; the worst case with exact parts covers the datasheet's
// frequencies and strays less than 0.1 % beyond them; the JSON names the chip and the
// spread it took.
void tst_CliParts::bicmosTestPoint_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<double>("outputShare"); // of the oscillator's frequency
    QTest::newRow("UCC28C43") << "UCC28C43" << 1.0;
    QTest::newRow("UCC38C45, the output at half") << "UCC38C45" << 0.5;
}

void tst_CliParts::bicmosTestPoint()
{
    QFETCH(QString, chip);
    QFETCH(double, outputShare);
    const QJsonObject json = calcJson(
        QStringList { "--chip", chip, "--rt-tolerance", "0", "--ct-tolerance", "0" } + kTestPoint);
    QVERIFY(!json.isEmpty());
    const Times times = timesOf(10e3, 3.3e-9, 5.0, 0.5, 2.4, 8.4e-3);
    QVERIFY(close(json.value(QStringLiteral("charge_time_s")).toDouble(), times.chargeS, 1e-12));
    QVERIFY(
        close(json.value(QStringLiteral("discharge_time_s")).toDouble(), times.dischargeS, 1e-12));
    const double oscillatorHz = 1.0 / (times.chargeS + times.dischargeS);
    QVERIFY(close(json.value(QStringLiteral("oscillator_hz")).toDouble(), oscillatorHz, 1e-12));
    QVERIFY(close(
        json.value(QStringLiteral("frequency_hz")).toDouble(), outputShare * oscillatorHz, 1e-12));

    const QJsonObject nominal = json.value(QStringLiteral("nominal_chip")).toObject();
    QCOMPARE(nominal.value(QStringLiteral("reference_v")).toDouble(), 5.0);
    QCOMPARE(nominal.value(QStringLiteral("lower_threshold_v")).toDouble(), 0.5);
    QCOMPARE(nominal.value(QStringLiteral("upper_threshold_v")).toDouble(), 2.4);
    QCOMPARE(nominal.value(QStringLiteral("discharge_current_a")).toDouble(), 8.4e-3);

    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    const QJsonObject covers = worst.value(QStringLiteral("covers")).toObject();
    QCOMPARE(covers.value(QStringLiteral("discharge_current_a_min")).toDouble(), 7.7e-3);
    QCOMPARE(covers.value(QStringLiteral("discharge_current_a_max")).toDouble(), 9.0e-3);
    QCOMPARE(covers.value(QStringLiteral("reference_v")).toDouble(), 5.0);
    QCOMPARE(covers.value(QStringLiteral("threshold_centre_v")).toDouble(), (0.5 + 2.4) / 2.0);
    const double lowHz = worst.value(QStringLiteral("frequency_hz_min")).toDouble() / outputShare;
    const double highHz = worst.value(QStringLiteral("frequency_hz_max")).toDouble() / outputShare;
    QVERIFY2(lowHz <= 50.5e3 && lowHz >= 50.5e3 * 0.999, qPrintable(shortest(lowHz)));
    QVERIFY2(highHz >= 55e3 && highHz <= 55e3 * 1.001, qPrintable(shortest(highHz)));
}

// A UCC28C43's parts measured at their nominal frequency give back its own 1.9 V amplitude,
// about its own centre; the redesign keeps the part.
void tst_CliParts::calibrationOnThePartsThresholds()
{
    const Times times = timesOf(10e3, 3.3e-9, 5.0, 0.5, 2.4, 8.4e-3);
    const QString measured = shortest(1.0 / (times.chargeS + times.dischargeS));
    const QJsonObject json
        = calcJson(QStringList { "--chip", "UCC28C43", "--measured-freq", measured } + kTestPoint);
    QVERIFY(!json.isEmpty());
    const QJsonObject fit = json.value(QStringLiteral("calibration")).toObject();
    QVERIFY2(close(fit.value(QStringLiteral("threshold_swing_v")).toDouble(), 1.9, 1e-9),
        qPrintable(shortest(fit.value(QStringLiteral("threshold_swing_v")).toDouble())));
    QVERIFY2(fit.value(QStringLiteral("redesign"))
                 .toString()
                 .startsWith(QLatin1String("tamberlo-calc --chip UCC28C43 --freq ")),
        qPrintable(fit.value(QStringLiteral("redesign")).toString()));
}

// The command line of a design names its chip by a part number of its line: a UC384x's
// family where its commercial grade holds the temperatures, else its grade's part; the A and
// B parts always by their number; the CS and UCC parts by their line's.
void tst_CliParts::commandNamesThePart_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("family");
    QTest::addColumn<double>("lowC");
    QTest::addColumn<double>("highC");
    QTest::addColumn<QString>("chip");
    const int uc3842 = int(tamberlo::Family::UC3842);
    const int uc3844 = int(tamberlo::Family::UC3844);
    QTest::newRow("UC384x at 25 °C: the family")
        << int(tamberlo::PartLine::UC384x) << uc3842 << 25.0 << 25.0 << "3842/43";
    QTest::newRow("UC384x at -40:85: the 2 grade")
        << int(tamberlo::PartLine::UC384x) << uc3844 << -40.0 << 85.0 << "UC2844";
    QTest::newRow("UC384xA at 25 °C")
        << int(tamberlo::PartLine::UC384xA) << uc3842 << 25.0 << 25.0 << "UC3842A";
    QTest::newRow("UC384xB at -55:125: the 1 grade")
        << int(tamberlo::PartLine::UC384xB) << uc3844 << -55.0 << 125.0 << "UC1844B";
    QTest::newRow("CS384xB") << int(tamberlo::PartLine::CS384xB) << uc3842 << 25.0 << 25.0
                             << "CS3842B";
    QTest::newRow("UCC28C4x at -40:125")
        << int(tamberlo::PartLine::UCC28C4x) << uc3844 << -40.0 << 125.0 << "UCC28C44";
    QTest::newRow("UCC38C4x") << int(tamberlo::PartLine::UCC38C4x) << uc3842 << 25.0 << 25.0
                              << "UCC38C42";
}

void tst_CliParts::commandNamesThePart()
{
    QFETCH(int, line);
    QFETCH(int, family);
    QFETCH(double, lowC);
    QFETCH(double, highC);
    QFETCH(QString, chip);
    tamberlo::DesignRequest request;
    request.part = tamberlo::PartLine(line);
    request.family = tamberlo::Family(family);
    request.temperature = tamberlo::TemperatureRange { lowC, highC };
    const std::vector<std::string> arguments = tamberlo::commandArguments(request);
    QVERIFY(arguments.size() >= 2);
    QCOMPARE(QString::fromStdString(arguments[0]), QStringLiteral("--chip"));
    QCOMPARE(QString::fromStdString(arguments[1]), chip);
}

// The report's command line gives the part as --chip named it, in its capitals and prefix.
void tst_CliParts::reportCommandKeepsThePartAsGiven()
{
#ifdef TAMBERLO_PLOT
    const auto read = tamberlo::cli::readRequest(
        QStringList { "tamberlo-calc", "--chip", "38c43", "--freq", "100k", "--duty", "45" });
    const auto *request = std::get_if<tamberlo::cli::Request>(&read);
    QVERIFY(request);
    const std::vector<std::string> arguments = tamberlo::cli::reproducingArguments(*request);
    QVERIFY(arguments.size() >= 2);
    QCOMPARE(QString::fromStdString(arguments[0]), QStringLiteral("--chip"));
    QCOMPARE(QString::fromStdString(arguments[1]), QStringLiteral("UCC38C43"));
#else
    QSKIP("this build writes no report");
#endif
}

QTEST_GUILESS_MAIN(tst_CliParts)
#include "tst_cli_parts.moc"
