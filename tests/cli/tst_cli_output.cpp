// SPDX-License-Identifier: GPL-3.0-or-later
// What tamberlo-calc prints of a design, in this process: the table and the JSON for the
// reference designs, the worked example's doubles, given parts, round trips, the digits each
// figure needs, the times of a cycle, the ranked standard pairs of each part's series, the
// worst case and the calibration from a measurement, against the oscillator worked out from
// its circuit.
#include "calc_run.h"
#include "oracle/eseries.h"
#include "oracle/oscillator.h"
#include "oracle/program.h"
#include "reference_designs.h"

#include <QJsonArray>
#include <QtTest>

#include <array>
#include <clocale>
#include <cmath>
#include <optional>
#include <tuple>

using namespace calctest;

namespace {

oracle::Point pointOf(double rtOhm, double ctFarad, bool uc3844, double currentA)
{
    return oracle::operatingPoint(rtOhm, ctFarad, uc3844, currentA);
}

QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// A figure as the table prints it: "457.8682 Ω" is 457.8682, its last digit worth 0.0001 Ω.
struct Figure {
    double value = std::nan("");
    double lastDigit = std::nan("");
};

// `text` is "<number> <prefix><unit>", the number with an optional exponent ("2.184e7 %").
Figure figureOf(const QString &text, const QString &unit)
{
    const auto space = text.indexOf(QLatin1Char(' ')); // int in Qt 5, qsizetype in Qt 6
    const QString symbol = text.mid(space + 1);
    if (space < 0 || !symbol.endsWith(unit))
        return {};
    const QString prefix = symbol.chopped(unit.size());
    static const QList<QPair<QString, int>> kPrefixes { { QString(), 0 },
        { QStringLiteral("p"), -12 }, { QStringLiteral("n"), -9 },
        { QString::fromUtf8("\u00B5"), -6 }, { QStringLiteral("m"), -3 },
        { QStringLiteral("k"), 3 }, { QStringLiteral("M"), 6 } };
    int exponent = 0;
    bool known = false;
    for (const auto &[symbolOf, power] : kPrefixes) {
        if (symbolOf == prefix) {
            exponent = power;
            known = true;
        }
    }
    QString number = text.left(space);
    const auto e = number.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        exponent += number.mid(e + 1).toInt();
        number.truncate(e);
    }
    bool ok = false;
    const double mantissa = number.toDouble(&ok);
    if (!ok || !known)
        return {};
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(number.size() - point - 1);
    return { mantissa * std::pow(10.0, exponent), std::pow(10.0, exponent - decimals) };
}

// Whether `value` lies within one unit of the figure's last digit (and the rounding of the
// test's own reading of it).
bool withinLastDigit(double value, const Figure &figure)
{
    return std::abs(value - figure.value) <= figure.lastDigit * (1.0 + 1e-9);
}

QByteArray describe(double value, const QString &printed)
{
    return QByteArray::number(value, 'g', 17) + " against " + printed.toUtf8();
}

// Whether a part's value is one of the series: its mantissa one of the decade's.
bool inSeries(double value, const QString &seriesName)
{
    const std::optional<tamberlo::ESeries> series = tamberlo::parseSeries(seriesName.toStdString());
    if (!series)
        return false;
    const double mantissa = value / std::pow(10.0, std::floor(std::log10(value)));
    for (double m : oracle::decade(*series)) {
        if (std::abs(mantissa - m) < 1e-9)
            return true;
    }
    return false;
}

// The arguments of a command line as the table prints it, after the program's name.
QStringList argumentsOf(const QString &commandLine)
{
    QStringList words = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        words.removeFirst();
    return words;
}

// The number that follows an option in a list of arguments: "--freq 99.96k" gives 99960.
double valueOf(const QStringList &arguments, const QString &option, const QString &unit)
{
    const QString value = arguments.value(arguments.indexOf(option) + 1);
    decltype(QString().size()) digits = 0;
    while (digits < value.size()
        && (value.at(digits).isDigit() || value.at(digits) == QLatin1Char('.')))
        ++digits;
    QString prefix = value.mid(digits);
    prefix.replace(QLatin1Char('u'), QString::fromUtf8("\u00B5"));
    return figureOf(value.left(digits) + QLatin1Char(' ') + prefix + unit, unit).value;
}

} // namespace

class tst_CliOutput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void referenceDesigns_data();
    void referenceDesigns();
    void workedExampleJsonIsTheModelsDoubles();
    void datasheetInitialAccuracy();
    void table();
    void oscillatorFrequency_data();
    void oscillatorFrequency();
    void roundTrip_data();
    void roundTrip();
    void topListsPairsBestFirst_data();
    void topListsPairsBestFirst();
    void jsonKeysOfPairsAndWorstCase();
    void tableListsRankedPairs();
    void worstCaseOfBuiltParts_data();
    void worstCaseOfBuiltParts();
    void singleCurrentReplacesNominal();
    void figuresWithTheDigitsTheyNeed_data();
    void figuresWithTheDigitsTheyNeed();
    void nominalWithTheDigitsOfItsWorstCase_data();
    void nominalWithTheDigitsOfItsWorstCase();
    void printedFiguresReadBack_data();
    void printedFiguresReadBack();
    void printedPairsReadBack();
    void cycleTimes_data();
    void cycleTimes();
    void seriesOfEachPart_data();
    void seriesOfEachPart();
    void calibration_data();
    void calibration();
    void noCurrentGivesTheMeasurement_data();
    void noCurrentGivesTheMeasurement();
    void redesignRefused_data();
    void redesignRefused();
};

void tst_CliOutput::init()
{
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

void tst_CliOutput::referenceDesigns_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        QTest::newRow(reference::kDesigns[i].name) << int(i);
}

void tst_CliOutput::referenceDesigns()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    const Run run = calc(design(d.chipName, d.frequencyKHz, d.dutyPercent));
    QCOMPARE(run.exitCode, d.cliExit);
    if (d.cliExit != 0) {
        QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
        return;
    }
    // No warning but of the parts outside the recommended 5 kOhm to 100 kOhm and 1 nF to
    // 100 nF, and the 3844/45's parts for a 3842/43 design below 5 kOhm.
    const int outside = int(d.rtKiloOhm < 5.0 || d.rtKiloOhm > 100.0)
        + int(d.ctNanoFarad < 1.0 || d.ctNanoFarad > 100.0);
    QCOMPARE(int(run.err.count(" lies below the recommended ")
                 + run.err.count(" lies above the recommended ")),
        outside);
    // Besides them: the worst case's duty cycle above Dmax (the exact parts lie on it) and
    // frequency above the family's, and the oscillator's delays above 250 kHz.
    const int warnings = int(run.err.count('\n'));
    QCOMPARE(warnings,
        outside + int(run.err.count("warning: a 3844/45 makes "))
            + int(run.err.count("warning: at worst the "))
            + int(run.err.count("warning: the oscillator runs at ")));
    QCOMPARE(int(run.err.count("warning: at worst the duty cycle reaches ")), 1);
    QCOMPARE(rowValue(run.out, QStringLiteral("chip")), QString::fromLatin1(d.chipName));
    QCOMPARE(rowValue(run.out, QStringLiteral("RT")), QString::fromUtf8(d.cliRt));
    // On 3844/45 at 50 kHz and 25 % the command line prints CT to five digits: 12.66 nF gives
    // 49.98 kHz, which prints apart from 50.00 kHz (the sheet's figure keeps four).
    const bool fiveDigits = d.chipIndex == 1 && d.frequencyKHz == 50 && d.dutyPercent == 25;
    QCOMPARE(rowValue(run.out, QStringLiteral("CT")),
        fiveDigits ? QStringLiteral("12.655 nF") : QString::fromUtf8(d.cliCt));

    const QJsonObject json = calcJson(design(d.chipName, d.frequencyKHz, d.dutyPercent));
    QCOMPARE(json.value(QStringLiteral("chip")).toString(), QString::fromLatin1(d.chipName));
    QCOMPARE(json.value(QStringLiteral("frequency_hz")).toDouble(), d.frequencyKHz * 1000.0);
    QCOMPARE(json.value(QStringLiteral("duty_percent")).toDouble(), d.dutyPercent);
    const double rt = json.value(QStringLiteral("rt_ohm")).toDouble();
    const double ct = json.value(QStringLiteral("ct_farad")).toDouble();
    // The window's figures are at 10 mA for 3844/45: the command line's 8.3 mA gives RT
    // times 10/8.3 and CT times 8.3/10.
    const double scale = d.chipIndex == 1 ? 10.0 / 8.3 : 1.0;
    QVERIFY2(close(rt, d.rtKiloOhm * 1e3 * scale, 1e-9), qPrintable(shortest(rt)));
    QVERIFY2(close(ct, d.ctNanoFarad * 1e-9 / scale, 1e-9), qPrintable(shortest(ct)));
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray().size(), warnings);
}

// The worked example to the last bit, as text: RT 722.8915662650602 ohm and CT
// 1.2655285544553756e-08 F are the doubles the model's arithmetic gives.
void tst_CliOutput::workedExampleJsonIsTheModelsDoubles()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--json") });
    QCOMPARE(run.exitCode, 0);
    // k·RT is 6.0 V here: RT less 1 % lies 0.99 · (6.0 V / 8.3 mA) / (3.905 V / 7.8 mA) - 1
    // above the stall resistance of the worst corner.
    QByteArray out = run.out;
    const QByteArray marginKey = ",\"stall_margin_percent\":";
    const auto margin = out.indexOf(marginKey);
    QVERIFY(margin > 0);
    const auto marginEnd = out.indexOf(',', margin + 1);
    QVERIFY(
        close(out.mid(margin + marginKey.size(), marginEnd - margin - marginKey.size()).toDouble(),
            100.0 * (0.99 * (6.0 / 8.3e-3) / (3.905 / 7.8e-3) - 1.0), 1e-13));
    out.remove(margin, marginEnd - margin);
    // The times, 5 µs each, are rounded sums of logarithms: checked to a relative 1e-12, then
    // taken out.
    for (const QByteArray key : { "charge_time_s", "discharge_time_s", "output_off_time_s" }) {
        const QByteArray field = "\"" + key + "\":";
        const auto start = out.indexOf(field);
        QVERIFY2(start >= 0, key.constData());
        const auto end = out.indexOf(',', start);
        QVERIFY2(close(out.mid(start + field.size(), end - start - field.size()).toDouble(), 5e-6,
                     1e-12),
            key.constData());
        out.remove(start, end + 1 - start);
    }
    // The worst case: its highest duty cycle at RT 1 % up, 8.8 mA and the 1.81 V swing,
    // 53.4968 % worked out apart; then taken out.
    const QJsonObject worst
        = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("worst_case")).toObject();
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_max")).toDouble(), 53.49679, 1e-6));
    const auto worstStart = out.indexOf(",\"worst_case\":");
    QVERIFY(worstStart > 0);
    out.truncate(worstStart);
    out += "}\n";
    QCOMPARE(out,
        QByteArray("{\"chip\":\"3842/43\",\"ct_farad\":1.2655285544553756e-08,\"duty_percent\":50,"
                   "\"frequency_hz\":100000,\"nominal_chip\":{\"discharge_current_a\":0.0083,"
                   "\"lower_threshold_v\":1.2,\"reference_v\":5,\"upper_threshold_v\":2.8},"
                   "\"oscillator_hz\":100000,\"part\":\"UC3842/43\",\"part_line\":\"UC384x\","
                   "\"rt_ohm\":722.8915662650602,\"schema\":2,\"warnings\":[{\"code\":"
                   "\"rt-below-recommended\",\"text\":\"RT 722.9 \xCE\xA9 lies below the "
                   "recommended 5 k\xCE\xA9: below it the frequency drifts with temperature, "
                   "part tolerances and process\"},{\"code\":\"worst-case-above-max-duty\","
                   "\"text\":\"at worst the duty cycle reaches 53.50 %, above the 50 % asked "
                   "for\"}]}\n"));
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), 722.8915662650602);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), 1.2655285544553756e-08);
}

// The controllers' datasheets give 47 to 57 kHz for RT 10 kOhm and CT 3.3 nF.
void tst_CliOutput::datasheetInitialAccuracy()
{
    const QJsonObject json
        = calcJson({ QStringLiteral("--chip"), QStringLiteral("3842"), QStringLiteral("--rt"),
            QStringLiteral("10k"), QStringLiteral("--ct"), QStringLiteral("3.3n") });
    const double f = json.value(QStringLiteral("frequency_hz")).toDouble();
    QVERIFY2(f >= 47e3 && f <= 57e3, qPrintable(QString::number(f)));
}

void tst_CliOutput::table()
{
    const Run run
        = calc({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--series"), QStringLiteral("E24") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.err),
        QString::fromUtf8("tamberlo-calc: warning: RT 722.9 \u03A9 lies below the recommended "
                          "5 k\u03A9: below it the frequency drifts with temperature, part "
                          "tolerances and process\n"
                          "tamberlo-calc: warning: E24 RT 680.0 \u03A9 lies below the recommended "
                          "5 k\u03A9: below it the frequency drifts with temperature, part "
                          "tolerances and process\n"
                          // 686.8 ohm at 8.8 mA, k·RT above 6 V: the widest swing.
                          "tamberlo-calc: warning: at worst the duty cycle reaches 50.39 %, above "
                          "the 50 % asked for\n"));
    QCOMPARE(QString::fromUtf8(run.out),
        QString::fromUtf8(
            "chip            3842/43\n"
            "frequency       100.0 kHz\n"
            "duty cycle      50.00 %\n"
            "RT              722.9 \u03A9\n"
            "CT              12.66 nF\n"
            // 0.99 · 722.9 ohm against 3.905 V / 7.8 mA.
            "stall margin    42.95 % above 500.6 \u03A9 at the worst corner\n"
            "charge time     5.000 \u00B5s\n"
            "discharge time  5.000 \u00B5s\n"
            "output off time 5.000 \u00B5s\n"
            "E24 pairs       RT        CT        frequency  error     duty     "
            "error     stall margin\n"
            "  1             680.0 \u03A9   13.00 nF  96.58 kHz  -3.42 %   46.66 %  "
            "-6.67 %   34.47 %\n"
            // Worked out apart: the lowest at 7.8 mA, the 1.81 V swing and CT 5 %
            // up; the highest at 8.8 mA, 1.5 V, CT 5 % down, across RT's band.
            "worst case      RT 680.0 \u03A9 \u00B11 %, CT 13.00 nF \u00B15 %, 7.8 mA "
            "to 8.8 mA, swing 1.5 V to 1.81 V, 25 \u00B0C\n"
            "  frequency     73.78 kHz to 116.3 kHz\n"
            "  duty cycle    42.22 % to 50.39 %\n"));
}

// The 3844/45's oscillator runs at twice its output frequency; the 3842/43's at it.
void tst_CliOutput::oscillatorFrequency_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("row"); // "" where the table has none
    // 81.82 kHz at the output with 8.3 mA.
    QTest::newRow("3845 parts") << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2" }
                                << 2.0 << "163.6 kHz";
    QTest::newRow("3844 design") << QStringList { "--chip", "3844/45", "--freq", "100k", "--duty",
        "45" } << 2.0 << "200.0 kHz";
    QTest::newRow("3842 design") << QStringList { "--freq", "100k", "--duty", "45" } << 1.0 << "";
}

void tst_CliOutput::oscillatorFrequency()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, factor);
    QFETCH(QString, row);
    const QJsonObject json = calcJson(arguments);
    QCOMPARE(json.value(QStringLiteral("oscillator_hz")).toDouble(),
        factor * json.value(QStringLiteral("frequency_hz")).toDouble());
    const Run run = calc(arguments);
    QCOMPARE(rowValue(run.out, QStringLiteral("oscillator")), row);
}

// What the forward mode prints, the inverse takes back to the design: the JSON's doubles to
// a relative 1e-9 (as far as RT's distance from the stall resistance lets a double carry it),
// the table's four digits to within their precision.
void tst_CliOutput::roundTrip_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<double>("frequencyKHz");
    QTest::addColumn<double>("duty");
    QTest::addColumn<double>("jsonTolerance");
    QTest::newRow("3842 100k 50%") << "3842" << 100.0 << 50.0 << 1e-9;
    QTest::newRow("3842 52.5k 96.5%") << "3842" << 52.5 << 96.5 << 1e-9;
    QTest::newRow("3842 1 Hz 30%") << "3842" << 0.001 << 30.0 << 1e-9;
    QTest::newRow("3842 500k 99.9%") << "3842" << 500.0 << 99.9 << 1e-9;
    QTest::newRow("3842 near the stall, 1.9%") << "3842" << 100.0 << 1.9 << 5e-5;
    QTest::newRow("3843 200k 20%") << "UC3843" << 200.0 << 20.0 << 1e-9;
    QTest::newRow("3844 250k 49.9%") << "3844" << 250.0 << 49.9 << 1e-9;
    QTest::newRow("3845 65k 45%") << "3845B" << 65.0 << 45.0 << 1e-9;
    QTest::newRow("3844 near the stall, 0.95%") << "3844" << 100.0 << 0.95 << 5e-5;
}

void tst_CliOutput::roundTrip()
{
    QFETCH(QString, chip);
    QFETCH(double, frequencyKHz);
    QFETCH(double, duty);
    QFETCH(double, jsonTolerance);
    const QStringList forward = design(chip.toLatin1().constData(), frequencyKHz, duty);
    const QJsonObject json = calcJson(forward);
    QVERIFY(!json.isEmpty());
    const QJsonObject back = calcJson({ QStringLiteral("--chip"), chip, QStringLiteral("--rt"),
        shortest(json.value(QStringLiteral("rt_ohm")).toDouble()), QStringLiteral("--ct"),
        shortest(json.value(QStringLiteral("ct_farad")).toDouble()) });
    QVERIFY(!back.isEmpty());
    const double f = back.value(QStringLiteral("frequency_hz")).toDouble();
    const double d = back.value(QStringLiteral("duty_percent")).toDouble();
    QVERIFY2(close(f, frequencyKHz * 1e3, jsonTolerance), qPrintable(shortest(f)));
    QVERIFY2(close(d, duty, jsonTolerance), qPrintable(shortest(d)));

    if (jsonTolerance > 1e-9)
        return; // the table's RT of a design this close to the stall is refused, see below
    const Run table = calc(forward);
    const Run tableBack = calc({ QStringLiteral("--chip"), chip, QStringLiteral("--rt"),
        rowValue(table.out, QStringLiteral("RT")), QStringLiteral("--ct"),
        rowValue(table.out, QStringLiteral("CT")), QStringLiteral("--json") });
    QCOMPARE(tableBack.exitCode, 0);
    const QJsonObject fromTable = QJsonDocument::fromJson(tableBack.out).object();
    // Four digits of RT and of CT, each within half a unit of the last, move the frequency
    // and, for these designs, the duty cycle by less than 1e-3.
    QVERIFY(close(
        fromTable.value(QStringLiteral("frequency_hz")).toDouble(), frequencyKHz * 1e3, 1e-3));
    QVERIFY(close(fromTable.value(QStringLiteral("duty_percent")).toDouble(), duty, 1e-3));
}

// --top N: the N best pairs in rank order, the first the standard one, none above Dmax.
void tst_CliOutput::topListsPairsBestFirst_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<double>("maxDuty");
    QTest::addColumn<int>("top");
    QTest::newRow("3842 52 kHz 90 %, E24, top 5") << QStringList { "--freq", "52k", "--duty", "90",
        "--series", "E24", "--top", "5" } << 90.0 << 5;
    QTest::newRow("3842 300 kHz 60 %, E12, top 50")
        << QStringList { "--freq", "300k", "--duty", "60", "--series", "E12", "--top", "50" }
        << 60.0 << 50;
    QTest::newRow("3842 100 kHz 50 %, E96, no --top: one")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E96" } << 50.0 << 1;
    QTest::newRow("3845 200 kHz 45 %, E192, top 8") << QStringList { "--chip", "UC3845", "--freq",
        "200k", "--duty", "45", "--series", "E192", "--top", "8" }
                                                    << 45.0 << 8;
}

void tst_CliOutput::topListsPairsBestFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(double, maxDuty);
    QFETCH(int, top);
    const QJsonObject json = calcJson(arguments);
    const QJsonArray alternatives = json.value(QStringLiteral("alternatives")).toArray();
    QCOMPARE(alternatives.size(), top);
    QCOMPARE(alternatives.first().toObject(), json.value(QStringLiteral("standard")).toObject());
    double previous = 0.0;
    for (const QJsonValue &value : alternatives) {
        const QJsonObject pair = value.toObject();
        const double frequencyError
            = pair.value(QStringLiteral("frequency_error_percent")).toDouble();
        const double dutyError = pair.value(QStringLiteral("duty_error_percent")).toDouble();
        const double score = std::max(std::abs(frequencyError), -dutyError);
        QVERIFY2(score >= previous - 1e-10, qPrintable(QString::number(score)));
        previous = score;
        QVERIFY(pair.value(QStringLiteral("duty_percent")).toDouble() <= maxDuty);
        QVERIFY(dutyError <= 0.0);
    }
}

void tst_CliOutput::jsonKeysOfPairsAndWorstCase()
{
    const QJsonObject json = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"),
        QStringLiteral("--duty"), QStringLiteral("50"), QStringLiteral("--series"),
        QStringLiteral("E96"), QStringLiteral("--top"), QStringLiteral("3"),
        QStringLiteral("--rt-tolerance"), QStringLiteral("1%"), QStringLiteral("--ct-tolerance"),
        QStringLiteral("5"), QStringLiteral("--discharge-current"), QStringLiteral("7.8m:8.8m") });
    QVERIFY(!json.isEmpty());
    const QStringList pairKeys { "charge_time_s", "ct_farad", "ct_series", "discharge_time_s",
        "duty_error_percent", "duty_percent", "frequency_error_percent", "frequency_hz",
        "output_off_time_s", "rt_ohm", "rt_series", "stall_margin_percent" };
    QCOMPARE(keysOf(json.value(QStringLiteral("standard")).toObject()), pairKeys);
    for (const QJsonValue &pair : json.value(QStringLiteral("alternatives")).toArray())
        QCOMPARE(keysOf(pair.toObject()), pairKeys);
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    QCOMPARE(keysOf(worst),
        QStringList({ "covers", "ct_farad", "duty_percent_max", "duty_percent_min",
            "frequency_hz_max", "frequency_hz_min", "rt_ohm" }));
    // Taken for the parts to buy.
    const QJsonObject standard = json.value(QStringLiteral("standard")).toObject();
    QCOMPARE(worst.value(QStringLiteral("rt_ohm")), standard.value(QStringLiteral("rt_ohm")));
    QCOMPARE(worst.value(QStringLiteral("ct_farad")), standard.value(QStringLiteral("ct_farad")));
    QVERIFY(json.value(QStringLiteral("stall_margin_percent")).isDouble());
    // RT 722.9 ohm and the E96 pair's 715 ohm lie below 5 kOhm, and 1 % of RT with the
    // current's spread takes the duty cycle above 50 %.
    QCOMPARE(json.value(QStringLiteral("warnings")).toArray().size(), 3);
}

void tst_CliOutput::tableListsRankedPairs()
{
    const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("52k"),
        QStringLiteral("--duty"), QStringLiteral("90"), QStringLiteral("--series"),
        QStringLiteral("E12"), QStringLiteral("--top"), QStringLiteral("3"),
        QStringLiteral("--rt-tolerance"), QStringLiteral("1") });
    QCOMPARE(run.exitCode, 0);
    // Only that RT 3.537 kOhm and the E12 pair's 3.3 kOhm lie below 5 kOhm.
    // And the worst case's duty cycle above Dmax.
    QCOMPARE(run.err.count("tamberlo-calc: warning: "), 3);
    QCOMPARE(run.err.count(" lies below the recommended 5 k"), 2);
    const QString header = rowValue(run.out, QStringLiteral("E12 pairs"));
    QCOMPARE(header.simplified(), QStringLiteral("RT CT frequency error duty error stall margin"));
    for (const char *rank : { "1", "2", "3" }) {
        const QStringList cells = rowValue(run.out, QStringLiteral("  ") + QLatin1String(rank))
                                      .split(QStringLiteral("  "), Qt::SkipEmptyParts);
        QCOMPARE(cells.size(), 7);
        QVERIFY(cells.at(0).trimmed().endsWith(QStringLiteral("\u03A9")));
        QVERIFY(cells.at(1).trimmed().endsWith(QLatin1String("F")));
    }
    QVERIFY(rowValue(run.out, QStringLiteral("  4")).isEmpty());
    QVERIFY(rowValue(run.out, QStringLiteral("worst case")).startsWith(QStringLiteral("RT ")));
    QVERIFY(rowValue(run.out, QStringLiteral("  frequency")).contains(QLatin1String(" to ")));
}

// The worst case for the parts that would be built, against a dense sweep of the box.
void tst_CliOutput::worstCaseOfBuiltParts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uc3844");
    QTest::addColumn<double>("rtTolerance");
    QTest::addColumn<double>("ctTolerance");
    QTest::addColumn<double>("lowA");
    QTest::addColumn<double>("highA");
    // k·RT = 6.0 V; the frequency peaks near 6.13 V, inside the band.
    // CT 5 % and 7.8 to 8.8 mA unless given; the swing 1.50 to 1.81 V always.
    QTest::newRow("exact parts of 100 kHz 50 %, RT 5 %: peak inside")
        << QStringList { "--freq", "100k", "--duty", "50", "--rt-tolerance", "5" } << false << 0.05
        << 0.05 << 7.8e-3 << 8.8e-3;
    QTest::newRow("E24 pair of 100 kHz 50 %, 1 %, 5 %, 7.8 to 8.8 mA")
        << QStringList { "--freq", "100k", "--duty", "50", "--series", "E24", "--rt-tolerance", "1",
               "--ct-tolerance", "5", "--discharge-current", "7.8m:8.8m" }
        << false << 0.01 << 0.05 << 7.8e-3 << 8.8e-3;
    QTest::newRow("given 3845 parts, RT 2 %, CT 10 %, 9 to 11 mA")
        << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2", "--rt-tolerance", "2",
               "--ct-tolerance", "10", "--discharge-current", "9m:11m" }
        << true << 0.02 << 0.10 << 9e-3 << 11e-3;
}

void tst_CliOutput::worstCaseOfBuiltParts()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uc3844);
    QFETCH(double, rtTolerance);
    QFETCH(double, ctTolerance);
    QFETCH(double, lowA);
    QFETCH(double, highA);
    const QJsonObject json = calcJson(arguments);
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    QVERIFY(!worst.isEmpty());
    const double rt = worst.value(QStringLiteral("rt_ohm")).toDouble();
    const double ct = worst.value(QStringLiteral("ct_farad")).toDouble();
    const QJsonObject built = json.contains(QStringLiteral("standard"))
        ? json.value(QStringLiteral("standard")).toObject()
        : json;
    QCOMPARE(rt, built.value(QStringLiteral("rt_ohm")).toDouble());
    QCOMPARE(ct, built.value(QStringLiteral("ct_farad")).toDouble());

    double fMin = INFINITY, fMax = 0.0, dMin = INFINITY, dMax = 0.0;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double r = rt * (1.0 - rtTolerance + 2.0 * rtTolerance * i / n);
        for (double c : { ct * (1.0 - ctTolerance), ct, ct * (1.0 + ctTolerance) }) {
            for (double k : { lowA, 0.5 * (lowA + highA), highA }) {
                // The swing at the ends of its span, where the extremes lie (docs/model.md).
                for (double swing : { oracle::kChipSwingMin, oracle::kChipSwingMax }) {
                    const oracle::Point p
                        = oracle::operatingPointOn(r, c, uc3844, oracle::chipWithSwing(swing, k));
                    fMin = std::min(fMin, p.frequencyHz);
                    fMax = std::max(fMax, p.frequencyHz);
                    dMin = std::min(dMin, p.dutyPercent);
                    dMax = std::max(dMax, p.dutyPercent);
                }
            }
        }
    }
    QVERIFY(close(worst.value(QStringLiteral("frequency_hz_min")).toDouble(), fMin, 1e-12));
    QVERIFY(close(worst.value(QStringLiteral("frequency_hz_max")).toDouble(), fMax, 1e-8));
    QVERIFY(worst.value(QStringLiteral("frequency_hz_max")).toDouble() >= fMax * (1.0 - 1e-14));
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_min")).toDouble(), dMin, 1e-12));
    QVERIFY(close(worst.value(QStringLiteral("duty_percent_max")).toDouble(), dMax, 1e-12));
}

// One current in place of the nominal one: k·RT = 6.0 V at 100 kHz and 50 % for any k.
void tst_CliOutput::singleCurrentReplacesNominal()
{
    const QJsonObject forward
        = calcJson({ QStringLiteral("--freq"), QStringLiteral("100k"), QStringLiteral("--duty"),
            QStringLiteral("50"), QStringLiteral("--discharge-current"), QStringLiteral("10m") });
    QVERIFY(close(forward.value(QStringLiteral("rt_ohm")).toDouble(), 600.0, 1e-13));
    // 600 ohm less 1 % against the widest swing's 3.905 V / 10 mA = 390.5 ohm.
    QVERIFY(close(forward.value(QStringLiteral("stall_margin_percent")).toDouble(),
        100.0 * 0.99 * 600 / 390.5 - 100, 1e-12));
    // One current leaves its spread out of the worst case: at RT's, CT's and the swing's.
    QCOMPARE(forward.value(QStringLiteral("worst_case"))
                 .toObject()
                 .value(QStringLiteral("covers"))
                 .toObject()
                 .value(QStringLiteral("discharge_current_a_min"))
                 .toDouble(),
        10e-3);

    const QJsonObject inverse = calcJson({ QStringLiteral("--rt"), QStringLiteral("10k"),
        QStringLiteral("--ct"), QStringLiteral("3.3n"), QStringLiteral("--discharge-current"),
        QStringLiteral("8.8m") });
    const oracle::Point p = pointOf(10e3, 3.3e-9, false, 8.8e-3);
    QVERIFY(close(inverse.value(QStringLiteral("frequency_hz")).toDouble(), p.frequencyHz, 1e-13));
    QVERIFY(close(inverse.value(QStringLiteral("duty_percent")).toDouble(), p.dutyPercent, 1e-13));
}

// Each figure with as many digits as it needs, four at least: the fewest with which RT and CT
// as printed give the printed frequency and duty cycle within one unit of their last digit,
// RT as printed above the stall resistance, and a duty cycle that --duty takes. The printed
// texts were worked out by hand from the circuit in 50-digit arithmetic.
void tst_CliOutput::figuresWithTheDigitsTheyNeed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uc3844");
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<int>("rtDigits");
    QTest::addColumn<int>("ctDigits");
    QTest::addColumn<int>("dutyDigits");
    // Four digits, 457.9 ohm, would give 107.3 kHz and 6.440 %.
    QTest::newRow("3842 100 kHz 6 %: RT near the stall to seven digits")
        << QStringList { "--freq", "100k", "--duty", "6" } << false
        << QString::fromUtf8("457.8682 \u03A9") << "2.398 nF"
        << "6.000 %" << 7 << 4 << 4;
    // Four digits, 1.012 nF, would give 470.3 kHz.
    QTest::newRow("3842 470 kHz 12 %: CT at the top of a decade to five digits")
        << QStringList { "--freq", "470k", "--duty", "12" } << false
        << QString::fromUtf8("461.4 \u03A9") << "1.0125 nF"
        << "12.00 %" << 4 << 5 << 4;
    // Four digits, 380.0 ohm, would stall on 3844/45 at 10 mA.
    QTest::newRow("3844 20 kHz 3 %: RT above the stall at 457.8 ohm")
        << QStringList { "--chip", "3844", "--freq", "20k", "--duty", "3" } << true
        << QString::fromUtf8("457.8682 \u03A9") << "5.994 nF"
        << "3.000 %" << 7 << 4 << 4;
    // 99.999647 %: four digits would print 100.0 %, which --duty refuses.
    QTest::newRow("3842 parts 100 MOhm and 1 F: the duty cycle below 100 %")
        << QStringList { "--rt", "100M", "--ct", "1" } << false
        << QString::fromUtf8("100.0 M\u03A9") << "1.000 F"
        << "99.9996 %" << 4 << 4 << 6;
    QTest::newRow("3842 100 kHz 50 %: four digits each")
        << QStringList { "--freq", "100k", "--duty", "50" } << false
        << QString::fromUtf8("722.9 \u03A9") << "12.66 nF"
        << "50.00 %" << 4 << 4 << 4;
}

void tst_CliOutput::figuresWithTheDigitsTheyNeed()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uc3844);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(QString, duty);
    QFETCH(int, rtDigits);
    QFETCH(int, ctDigits);
    QFETCH(int, dutyDigits);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(rowValue(run.out, QStringLiteral("RT")), rt);
    QCOMPARE(rowValue(run.out, QStringLiteral("CT")), ct);
    QCOMPARE(rowValue(run.out, QStringLiteral("duty cycle")), duty);

    const double currentA = uc3844 ? oracle::kChipCurrent : oracle::kNominalCurrent3842;
    const double maxDuty = uc3844 ? 50.0 : 100.0;
    const Figure printedRt = figureOf(rt, QString::fromUtf8("\u03A9"));
    const Figure printedCt = figureOf(ct, QStringLiteral("F"));
    const Figure printedDuty = figureOf(duty, QStringLiteral("%"));
    const Figure frequency
        = figureOf(rowValue(run.out, QStringLiteral("frequency")), QStringLiteral("Hz"));
    QVERIFY(printedRt.value > oracle::stallResistanceOhm(currentA));
    QVERIFY(printedDuty.value < maxDuty);
    const auto gives = [&](double rtOhm, double ctFarad) {
        const oracle::Point p = pointOf(rtOhm, ctFarad, uc3844, currentA);
        return withinLastDigit(p.frequencyHz, frequency)
            && withinLastDigit(p.dutyPercent, printedDuty);
    };
    QVERIFY(gives(printedRt.value, printedCt.value));

    // One digit fewer of a part that has more than four, the other as printed, misses; and
    // the duty cycle with one digit fewer would print at the family's maximum.
    const QJsonObject json = calcJson(arguments);
    const double exactRt = json.value(QStringLiteral("rt_ohm")).toDouble();
    const double exactCt = json.value(QStringLiteral("ct_farad")).toDouble();
    const double exactDuty = json.value(QStringLiteral("duty_percent")).toDouble();
    const auto rounded = [](double value, int digits) {
        return QString::number(value, 'g', digits).toDouble();
    };
    if (rtDigits > 4)
        QVERIFY(!gives(rounded(exactRt, rtDigits - 1), printedCt.value));
    if (ctDigits > 4)
        QVERIFY(!gives(printedRt.value, rounded(exactCt, ctDigits - 1)));
    if (dutyDigits > 4)
        QVERIFY(rounded(exactDuty, dutyDigits - 1) >= maxDuty);
}

// The built parts' duty cycle prints with the digits of its worst case, so that it never reads
// as outside it: the nominal as printed lies between the extremes as printed, with as many
// decimals. `pairs` tells where the nominal stands: the best pair's row, or the duty cycle's.
void tst_CliOutput::nominalWithTheDigitsOfItsWorstCase_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("pairs");
    QTest::addColumn<int>("decimals"); // of the worst case's extremes, worked out by hand
    // 49.99935 % to 49.99958 %: four decimals tell them apart below 50 %.
    QTest::newRow("3845 parts 24.2 MOhm and 20 pF, a current range: four decimals")
        << QStringList { "--rt", "24226806", "--chip", "3845", "--discharge-current",
               "0.0089475:0.0135686", "--ct", "20p" }
        << false << 4;
    QTest::newRow("3845 parts 100 MOhm and 1 F: four decimals")
        << QStringList { "--rt", "100M", "--ct", "1", "--chip", "3845" } << false << 4;
    QTest::newRow("3844 100 kHz 49.99 % E192: the best pair, two decimals")
        << QStringList { "--chip", "3844", "--freq", "100k", "--duty", "49.99", "--series", "E192" }
        << true << 2;
}

void tst_CliOutput::nominalWithTheDigitsOfItsWorstCase()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, pairs);
    QFETCH(int, decimals);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    QString nominal;
    QString extremes;
    for (const QString &line : lines) {
        if (pairs && line.startsWith(QLatin1String("  1 ")))
            nominal = line.split(QRegularExpression(QStringLiteral("\\s{2,}"))).value(6);
        else if (!pairs && line.startsWith(QLatin1String("duty cycle ")))
            nominal = line.mid(10).trimmed();
        else if (line.startsWith(QLatin1String("  duty cycle ")))
            extremes = line.mid(12).trimmed();
    }
    const QStringList ends = extremes.split(QStringLiteral(" to "));
    QCOMPARE(ends.size(), 2);
    const auto decimalsOf = [](const QString &figure) {
        const QString number = figure.section(QLatin1Char(' '), 0, 0);
        return int(number.size() - number.indexOf(QLatin1Char('.')) - 1);
    };
    QCOMPARE(decimalsOf(ends[0]), decimals);
    QCOMPARE(decimalsOf(ends[1]), decimals);
    QCOMPARE(decimalsOf(nominal), decimals);
    const auto value = [](const QString &figure) {
        return figure.section(QLatin1Char(' '), 0, 0).toDouble();
    };
    QVERIFY2(value(ends[0]) <= value(nominal) && value(nominal) <= value(ends[1]),
        qPrintable(nominal + QStringLiteral(" outside ") + extremes));
}

// Whatever the table prints, fed back with --rt and --ct, gives the printed frequency and
// duty cycle within one unit of their last digit, by the tool and by the circuit: both
// families, low and high duty cycles, and near the stall, where RT takes up to ten digits.
void tst_CliOutput::printedFiguresReadBack_data()
{
    QTest::addColumn<QStringList>("settings"); // of both runs
    QTest::addColumn<QStringList>("design");
    QTest::addColumn<bool>("uc3844");
    QTest::addColumn<double>("currentA");
    const double k42 = oracle::kNominalCurrent3842;
    const double k44 = oracle::kChipCurrent;
    const QStringList uc3842 { "--chip", "3842" };
    const QStringList uc3844 { "--chip", "3844" };
    const auto row = [](const char *name, const QStringList &settings, const char *frequency,
                         const char *duty, bool halved, double currentA) {
        QTest::newRow(name) << settings
                            << QStringList { "--freq", QString::fromLatin1(frequency), "--duty",
                                   QString::fromLatin1(duty) }
                            << halved << currentA;
    };
    row("3842 100 kHz 50 %", uc3842, "100k", "50", false, k42);
    row("3842 52.5 kHz 96.5 %: high duty", uc3842, "52.5k", "96.5", false, k42);
    row("3842 500 kHz 99.9 %: the top", uc3842, "500k", "99.9", false, k42);
    row("3842 1 Hz 30 %: the bottom", uc3842, "1", "30", false, k42);
    row("3842 470 kHz 12 %: the top of a decade", uc3842, "470k", "12", false, k42);
    row("3842 100 kHz 6 %: near the stall", uc3842, "100k", "6", false, k42);
    row("3842 100 kHz 4 %: nearer", uc3842, "100k", "4", false, k42);
    row("3842 100 kHz 3 %: nearer still", uc3842, "100k", "3", false, k42);
    row("3843 200 kHz 20 %", { "--chip", "UC3843" }, "200k", "20", false, k42);
    row("3842 100 kHz 45 %, 10 mA", uc3842 + QStringList { "--discharge-current", "10m" }, "100k",
        "45", false, 0.01);
    row("3844 250 kHz 49.9 %: high duty", uc3844, "250k", "49.9", true, k44);
    row("3845 65 kHz 45 %", { "--chip", "3845" }, "65k", "45", true, k44);
    row("3844 1 Hz 10 %: the bottom", uc3844, "1", "10", true, k44);
    row("3844 20 kHz 3 %: near the stall", uc3844, "20k", "3", true, k44);
    row("3844 100 kHz 2 %: nearer", uc3844, "100k", "2", true, k44);
    row("3844 100 kHz 1.5 %: nearer still", uc3844, "100k", "1.5", true, k44);
}

void tst_CliOutput::printedFiguresReadBack()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, design);
    QFETCH(bool, uc3844);
    QFETCH(double, currentA);
    const Run forward = calc(settings + design);
    QCOMPARE(forward.exitCode, 0);
    const QString rt = rowValue(forward.out, QStringLiteral("RT"));
    const QString ct = rowValue(forward.out, QStringLiteral("CT"));
    const QString frequencyText = rowValue(forward.out, QStringLiteral("frequency"));
    const QString dutyText = rowValue(forward.out, QStringLiteral("duty cycle"));
    const Figure frequency = figureOf(frequencyText, QStringLiteral("Hz"));
    const Figure duty = figureOf(dutyText, QStringLiteral("%"));

    const QJsonObject back = calcJson(
        settings + QStringList { QStringLiteral("--rt"), rt, QStringLiteral("--ct"), ct });
    QVERIFY2(!back.isEmpty(), qPrintable(rt));
    const double f = back.value(QStringLiteral("frequency_hz")).toDouble();
    const double d = back.value(QStringLiteral("duty_percent")).toDouble();
    QVERIFY2(withinLastDigit(f, frequency), describe(f, frequencyText).constData());
    QVERIFY2(withinLastDigit(d, duty), describe(d, dutyText).constData());

    const oracle::Point p = pointOf(figureOf(rt, QString::fromUtf8("\u03A9")).value,
        figureOf(ct, QStringLiteral("F")).value, uc3844, currentA);
    QVERIFY2(withinLastDigit(p.frequencyHz, frequency),
        describe(p.frequencyHz, frequencyText).constData());
    QVERIFY2(withinLastDigit(p.dutyPercent, duty), describe(p.dutyPercent, dutyText).constData());
}

// Each ranked pair's parts as printed give its printed frequency and duty cycle.
void tst_CliOutput::printedPairsReadBack()
{
    // 30 % rather than lower: below about 25 % every E192 RT within 1 % of the stall resistance
    // stalls at the worst corner, and no pair is offered.
    for (const char *duty : { "50", "30", "96.5" }) {
        const Run run = calc({ QStringLiteral("--freq"), QStringLiteral("52.5k"),
            QStringLiteral("--duty"), QLatin1String(duty), QStringLiteral("--series"),
            QStringLiteral("E192"), QStringLiteral("--top"), QStringLiteral("10") });
        QCOMPARE(run.exitCode, 0);
        for (int rank = 1; rank <= 10; ++rank) {
            const QStringList cells
                = rowValue(run.out, QStringLiteral("  ") + QString::number(rank))
                      .split(QStringLiteral("  "), Qt::SkipEmptyParts);
            QCOMPARE(cells.size(), 7);
            const Figure frequency = figureOf(cells.at(2).trimmed(), QStringLiteral("Hz"));
            const Figure printedDuty = figureOf(cells.at(4).trimmed(), QStringLiteral("%"));
            const oracle::Point p
                = pointOf(figureOf(cells.at(0).trimmed(), QString::fromUtf8("\u03A9")).value,
                    figureOf(cells.at(1).trimmed(), QStringLiteral("F")).value, false,
                    oracle::kNominalCurrent3842);
            QVERIFY2(withinLastDigit(p.frequencyHz, frequency),
                describe(p.frequencyHz, cells.at(2)).constData());
            QVERIFY2(withinLastDigit(p.dutyPercent, printedDuty),
                describe(p.dutyPercent, cells.at(4)).constData());
        }
    }
}

// The charge (output on), discharge (oscillator dead) and output off times, against the
// circuit: the discharge for 3842/43, one charge and two discharges for 3844/45. Where a
// row's texts are given they follow by hand from the period: at 100 kHz and 45 % on 3844/45
// the output is on for 4.5 µs of 10 µs, and the oscillator's cycle is 5 µs.
void tst_CliOutput::cycleTimes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uc3844");
    QTest::addColumn<double>("currentA");
    QTest::addColumn<QString>("charge"); // "" where only the circuit is compared
    QTest::addColumn<QString>("discharge");
    QTest::addColumn<QString>("off");
    const double k42 = oracle::kNominalCurrent3842;
    const double k44 = oracle::kChipCurrent;
    const QString us = QString::fromUtf8(" \u00B5s");
    QTest::newRow("3842 100 kHz 50 %: 5 µs each")
        << QStringList { "--freq", "100k", "--duty", "50" } << false << k42 << "5.000" + us
        << "5.000" + us << "5.000" + us;
    QTest::newRow("3844 100 kHz 45 %: off for a charge and two discharges")
        << QStringList { "--chip", "3844", "--freq", "100k", "--duty", "45" } << true << k44
        << "4.500" + us << "500.0 ns"
        << "5.500" + us;
    QTest::newRow("3842 470 kHz 12 %: in ns")
        << QStringList { "--freq", "470k", "--duty", "12" } << false << k42 << "255.3 ns"
        << "1.872" + us << "1.872" + us;
    QTest::newRow("3844 20 kHz 3 %: near the stall")
        << QStringList { "--chip", "3844", "--freq", "20k", "--duty", "3" } << true << k44
        << "1.500" + us << "23.50" + us << "48.50" + us;
    QTest::newRow("3842 parts 10k and 3.3n")
        << QStringList { "--rt", "10k", "--ct", "3.3n" } << false << k42 << ""
        << ""
        << "";
    QTest::newRow("3845 parts 4k7 and 2n2, 9 mA") << QStringList { "--chip", "3845", "--rt", "4k7",
        "--ct", "2n2", "--discharge-current", "9m" }
                                                  << true << 0.009 << ""
                                                  << ""
                                                  << "";
    QTest::newRow("3842 parts 100 MOhm and 1 F: in s")
        << QStringList { "--rt", "100M", "--ct", "1" } << false << k42 << "5.465e7 s"
        << "192.8 s"
        << "192.8 s";
    QTest::newRow("3842 100 kHz 45 %, and its E24 pair")
        << QStringList { "--freq", "100k", "--duty", "45", "--series", "E24" } << false << k42
        << "4.500" + us << "5.500" + us << "5.500" + us;
}

void tst_CliOutput::cycleTimes()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uc3844);
    QFETCH(double, currentA);
    QFETCH(QString, charge);
    QFETCH(QString, discharge);
    QFETCH(QString, off);
    const QJsonObject json = calcJson(arguments);
    QVERIFY(!json.isEmpty());
    // The JSON's times of a pair of parts against the circuit's.
    const auto circuitOf = [&](const QJsonObject &object) {
        return pointOf(object.value(QStringLiteral("rt_ohm")).toDouble(),
            object.value(QStringLiteral("ct_farad")).toDouble(), uc3844, currentA);
    };
    const auto offOf = [&](const oracle::Point &p) {
        return uc3844 ? p.chargeSeconds + 2.0 * p.dischargeSeconds : p.dischargeSeconds;
    };
    const auto timesMatch = [&](const QJsonObject &object) {
        const oracle::Point p = circuitOf(object);
        return close(
                   object.value(QStringLiteral("charge_time_s")).toDouble(), p.chargeSeconds, 1e-12)
            && close(object.value(QStringLiteral("discharge_time_s")).toDouble(),
                p.dischargeSeconds, 1e-9)
            && close(object.value(QStringLiteral("output_off_time_s")).toDouble(), offOf(p), 1e-9);
    };
    QVERIFY(timesMatch(json));
    for (const QJsonValue &pair : json.value(QStringLiteral("alternatives")).toArray())
        QVERIFY(timesMatch(pair.toObject()));

    // The table's rows: half a unit of the last digit from the circuit's times.
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 0);
    const oracle::Point p = circuitOf(json);
    const std::array<std::tuple<const char *, QString, double>, 3> rows { {
        { "charge time", charge, p.chargeSeconds },
        { "discharge time", discharge, p.dischargeSeconds },
        { "output off time", off, offOf(p) },
    } };
    for (const auto &[label, expected, seconds] : rows) {
        const QString shown = rowValue(run.out, QLatin1String(label));
        if (!expected.isEmpty())
            QCOMPARE(shown, expected);
        const Figure figure = figureOf(shown, QStringLiteral("s"));
        QVERIFY2(std::abs(figure.value - seconds) <= 0.5 * figure.lastDigit * (1.0 + 1e-9),
            describe(seconds, shown).constData());
    }
}

// --series sets RT's and CT's series alike; --rt-series and --ct-series each set their own,
// before or after --series. The pairs' heading names both where they differ, the JSON's
// pairs each part's, and every pair takes its parts from them.
void tst_CliOutput::seriesOfEachPart_data()
{
    QTest::addColumn<QStringList>("series");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("rtSeries");
    QTest::addColumn<QString>("ctSeries");
    QTest::newRow("--series E24") << QStringList { "--series", "E24" } << "E24 pairs"
                                  << "E24"
                                  << "E24";
    QTest::newRow("--rt-series E96 --ct-series E12")
        << QStringList { "--rt-series", "E96", "--ct-series", "E12" } << "E96/E12 pairs"
        << "E96"
        << "E12";
    QTest::newRow("--ct-series E6 --rt-series E192")
        << QStringList { "--ct-series", "E6", "--rt-series", "E192" } << "E192/E6 pairs"
        << "E192"
        << "E6";
    QTest::newRow("--series E24 --rt-series E96: RT's overridden")
        << QStringList { "--series", "E24", "--rt-series", "E96" } << "E96/E24 pairs"
        << "E96"
        << "E24";
    QTest::newRow("--rt-series E96 --series E24: the same, the other way round")
        << QStringList { "--rt-series", "E96", "--series", "E24" } << "E96/E24 pairs"
        << "E96"
        << "E24";
    QTest::newRow("--ct-series E6 --series E48: CT's overridden")
        << QStringList { "--ct-series", "E6", "--series", "E48" } << "E48/E6 pairs"
        << "E48"
        << "E6";
    QTest::newRow("--series E12 --ct-series E12: one series")
        << QStringList { "--series", "E12", "--ct-series", "E12" } << "E12 pairs"
        << "E12"
        << "E12";
}

void tst_CliOutput::seriesOfEachPart()
{
    QFETCH(QStringList, series);
    QFETCH(QString, heading);
    QFETCH(QString, rtSeries);
    QFETCH(QString, ctSeries);
    const QStringList arguments
        = QStringList { "--freq", "100k", "--duty", "45", "--top", "4" } + series;
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(rowValue(run.out, heading).simplified(),
        QStringLiteral("RT CT frequency error duty error stall margin"));
    QVERIFY(!rowValue(run.out, QStringLiteral("  4")).isEmpty());

    const QJsonObject json = calcJson(arguments);
    const QJsonArray pairs = json.value(QStringLiteral("alternatives")).toArray();
    QCOMPARE(pairs.size(), 4);
    QCOMPARE(json.value(QStringLiteral("standard")).toObject(), pairs.first().toObject());
    for (const QJsonValue &value : pairs) {
        const QJsonObject pair = value.toObject();
        QCOMPARE(pair.value(QStringLiteral("rt_series")).toString(), rtSeries);
        QCOMPARE(pair.value(QStringLiteral("ct_series")).toString(), ctSeries);
        QVERIFY(!pair.contains(QStringLiteral("series")));
        const double rt = pair.value(QStringLiteral("rt_ohm")).toDouble();
        const double ct = pair.value(QStringLiteral("ct_farad")).toDouble();
        QVERIFY2(inSeries(rt, rtSeries), qPrintable(shortest(rt)));
        QVERIFY2(inSeries(ct, ctSeries), qPrintable(shortest(ct)));
    }
}

// With given parts and a frequency measured on the board: the discharge current with which
// the circuit runs these parts at it; with the duty cycle measured as well, the CT whose
// charge lasts the measured on time, and the current with that CT. The printed figures were
// worked out by hand from the circuit; the redesign it prints runs as printed.
void tst_CliOutput::calibration_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uc3844");
    QTest::addColumn<double>("frequencyHz");
    QTest::addColumn<double>("dutyPercent"); // 0 where not measured
    QTest::addColumn<QString>("measured");
    QTest::newRow("3842 722.9 ohm 12.66 nF at 80 kHz")
        << QStringList { "--rt", "722.9", "--ct", "12.66n", "--measured-freq", "80k" } << false
        << 80e3 << 0.0 << "80.00 kHz";
    QTest::newRow("the same at 45 % as well") << QStringList { "--rt", "722.9", "--ct", "12.66n",
        "--measured-freq", "80k", "--measured-duty", "45" }
                                              << false << 80e3 << 45.0 << "80.00 kHz, 45.00 %";
    QTest::newRow("3842 10k 3.3n at the datasheets' typical 52 kHz")
        << QStringList { "--rt", "10k", "--ct", "3.3n", "--measured-freq", "52k" } << false << 52e3
        << 0.0 << "52.00 kHz";
    QTest::newRow("3845 4k7 2n2 at 80 kHz")
        << QStringList { "--chip", "3845", "--rt", "4k7", "--ct", "2n2", "--measured-freq", "80k" }
        << true << 80e3 << 0.0 << "80.00 kHz";
    QTest::newRow("3844 4k7 2n2 at 75 kHz and 45 %") << QStringList { "--chip", "3844", "--rt",
        "4k7", "--ct", "2n2", "--measured-freq", "75k", "--measured-duty",
        "45" } << true << 75e3 << 45.0 << "75.00 kHz, 45.00 %";
}

// The fitted swing (and, with the duty cycle, the current) run the parts at the measurement
// on the oracle's own circuit; a frequency alone says that it shows no current; the redesign
// carries every fitted figure, takes the parts' printed figures as its target, and its parts
// run at that target on the fitted chip.
void tst_CliOutput::calibration()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uc3844);
    QFETCH(double, frequencyHz);
    QFETCH(double, dutyPercent);
    QFETCH(QString, measured);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 0);
    for (const QByteArray &line : run.err.split('\n'))
        QVERIFY2(line.isEmpty() || line.startsWith("tamberlo-calc: warning: "), line.constData());
    QCOMPARE(rowValue(run.out, QStringLiteral("measured")), measured);
    QVERIFY(rowValue(run.out, QStringLiteral("  fitted swing"))
                .contains(QLatin1String(" V (1 % of frequency moves it by ")));
    if (dutyPercent > 0.0)
        QVERIFY(rowValue(run.out, QStringLiteral("  fitted discharge"))
                    .contains(QLatin1String("0.1 point of duty moves it by")));
    else
        QVERIFY(rowValue(run.out, QStringLiteral("  discharge"))
                    .contains(QLatin1String(
                        "not fitted: a frequency alone cannot show the duty cycle's error")));

    const QJsonObject json = calcJson(arguments);
    const QJsonObject calibration = json.value(QStringLiteral("calibration")).toObject();
    const double rt = json.value(QStringLiteral("rt_ohm")).toDouble();
    const double ctFarad = json.value(QStringLiteral("ct_farad")).toDouble();
    const double swingV = calibration.value(QStringLiteral("threshold_swing_v")).toDouble();
    const double currentA = calibration.value(QStringLiteral("discharge_current_a")).toDouble();
    QCOMPARE(
        calibration.value(QStringLiteral("discharge_current_fitted")).toBool(), dutyPercent > 0.0);
    if (dutyPercent == 0.0)
        QCOMPARE(currentA, oracle::kChipCurrent);
    QCOMPARE(calibration.value(QStringLiteral("measured_frequency_hz")).toDouble(), frequencyHz);
    const QString redesign = calibration.value(QStringLiteral("redesign")).toString();
    QCOMPARE(rowValue(run.out, QStringLiteral("redesign")), redesign);
    const oracle::Chip fitted = oracle::chipWithSwing(swingV, currentA);
    const oracle::Point p = oracle::operatingPointOn(rt, ctFarad, uc3844, fitted);
    QVERIFY2(close(p.frequencyHz, frequencyHz, 1e-9), oracle::digits(p.frequencyHz).constData());
    if (dutyPercent > 0.0)
        QVERIFY2(
            close(p.dutyPercent, dutyPercent, 1e-9), oracle::digits(p.dutyPercent).constData());

    // The redesign's target: the parts on the nominal chip, as printed to five digits.
    const QStringList again = argumentsOf(redesign);
    const oracle::Point nominal = pointOf(rt, ctFarad, uc3844, oracle::kChipCurrent);
    QVERIFY(close(
        valueOf(again, QStringLiteral("--freq"), QStringLiteral("Hz")), nominal.frequencyHz, 1e-4));
    QVERIFY(std::abs(
                valueOf(again, QStringLiteral("--duty"), QStringLiteral("%")) - nominal.dutyPercent)
        < 1e-3);
    QVERIFY(close(
        valueOf(again, QStringLiteral("--threshold-swing"), QStringLiteral("V")), swingV, 1e-4));
    QCOMPARE(again.contains(QStringLiteral("--discharge-current")), dutyPercent > 0.0);
    const QJsonObject redesigned = calcJson(again);
    QVERIFY(!redesigned.isEmpty());
    const oracle::Point q
        = oracle::operatingPointOn(redesigned.value(QStringLiteral("rt_ohm")).toDouble(),
            redesigned.value(QStringLiteral("ct_farad")).toDouble(), uc3844, fitted);
    QVERIFY2(
        close(q.frequencyHz, nominal.frequencyHz, 1e-3), oracle::digits(q.frequencyHz).constData());
    if (dutyPercent > 0.0)
        QVERIFY2(std::abs(q.dutyPercent - nominal.dutyPercent) < 0.01,
            oracle::digits(q.dutyPercent).constData());
}

// A measured frequency slower than the widest swing below 4 V allows (the lower threshold at
// 0 V; 2·atanh(4/6) for the charge): exit 1 and one line that names that frequency.
void tst_CliOutput::noCurrentGivesTheMeasurement_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // 722.9 ohm at 8.3 mA: k·RT 6.0 V; the cycle 4·atanh(2/3) time constants, 33.95 kHz.
    QTest::newRow("722.9 ohm 12.66 nF at 30 kHz, below 33.95 kHz")
        << QStringList { "--rt", "722.9", "--ct", "12.66n", "--measured-freq", "30k" }
        << QString::fromUtf8(
               "tamberlo-calc: --measured-freq: no threshold swing gives 30.00 kHz: "
               "RT 722.9 \u03A9 and CT 12.66 nF run no slower than 33.95 kHz with a swing "
               "below 4 V\n");
    QTest::newRow("3844 4k7 2n2 at 10 kHz, below 28.10 kHz, as JSON") << QStringList {
        "--chip", "3844", "--rt", "4k7", "--ct", "2n2", "--measured-freq", "10k", "--json"
    } << QStringLiteral("run no slower than 28.10 kHz");
}

void tst_CliOutput::noCurrentGivesTheMeasurement()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

// Where the redesign would be refused, the calibration is printed without it and a warning
// says why, on stderr and in the JSON.
void tst_CliOutput::redesignRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("warning");
    // 99 % at 100 kHz leaves 0.1 µs of discharge against RT·CT = 9.15 µs: k·RT some 270 V.
    QTest::newRow("a current above 100 mA") << QStringList { "--rt", "722.9", "--ct", "12.66n",
        "--measured-freq", "100k", "--measured-duty", "99" }
                                            << "is out of range: 1 mA to 100 mA";
}

void tst_CliOutput::redesignRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, warning);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!rowValue(run.out, QStringLiteral("  fitted swing")).isEmpty());
    QVERIFY(rowValue(run.out, QStringLiteral("redesign")).isEmpty());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(QStringLiteral("tamberlo-calc: warning: no command line redesigns"))
            && err.contains(warning),
        run.err.constData());
    const QJsonObject json = calcJson(arguments);
    QVERIFY(
        !json.value(QStringLiteral("calibration")).toObject().contains(QStringLiteral("redesign")));
    const QJsonArray warnings = json.value(QStringLiteral("warnings")).toArray();
    QVERIFY(!warnings.isEmpty());
    const QJsonObject last = warnings.last().toObject();
    QCOMPARE(last.value(QStringLiteral("code")).toString(), QStringLiteral("no-redesign"));
    QVERIFY(last.value(QStringLiteral("text")).toString().contains(warning));
}

QTEST_GUILESS_MAIN(tst_CliOutput)
#include "tst_cli_output.moc"
