// SPDX-License-Identifier: GPL-3.0-or-later
// tamberlo-calc's arguments read into a request, in this process: every notation of a
// number, every mistake and every value out of its range refused with exit status 2 and one
// line that names the option, the help and the version.
#include "calc_run.h"
#include "cli/options.h"

#include <QtTest>

#include <clocale>

using namespace calctest;

namespace {

// Exit 2 with one line on stderr that says `message`, nothing on stdout.
void verifyUsageRefusal(const QStringList &arguments, const QString &message)
{
    // QCOMPARE and QVERIFY2 return from this helper alone, so a calling test would run on after a
    // failure here. Both callers make the call their last statement; keep it so, or check
    // QTest::currentTestFailed() after it.
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, 2);
    // oneLineRefusal() gives back a text that is empty when the form is right and otherwise serves
    // as the failure message.
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    // Decoded from UTF-8 first, because messages can hold characters such as Ω and the ellipsis
    // that QString keeps as single units.
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a test must be declared here to run.
// A slot named like a test with _data added fills that test's table, and the test body then runs
// once per row.
class tst_CliRequest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name before each test function and again before each row of its
    // table, so a row starts with the same locale whatever ran before it.
    void init();
    void prefixesApplyToTheDecimalNumber_data();
    void prefixesApplyToTheDecimalNumber();
    void spellingsOfOneDesign_data();
    void spellingsOfOneDesign();
    void usageOrRange_data();
    void usageOrRange();
    void echoedTextIsOneSafeLine_data();
    void echoedTextIsOneSafeLine();
    void foundByFuzzing_data();
    void foundByFuzzing();
    void help_data();
    void help();
    void helpNamesToleranceOptions();
    void usageLinesNameTheOptions();
    void everyOptionChecked_data();
    void everyOptionChecked();
    void version();
};

void tst_CliRequest::init()
{
    // Two locales need setting: Qt's default one for QLocale, and the C library's, which
    // QCoreApplication takes from the environment on Unix. Under a locale with a decimal comma, C
    // functions such as strtod would stop at the point in "3.3n".
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
}

// Each the correctly rounded double of the decimal number: 2.01k is 2010, not 2009.9999999999998.
void tst_CliRequest::prefixesApplyToTheDecimalNumber_data()
{
    // The values streamed into a row must match these columns in order and in type. String
    // literals become QString, but a number for a double column has to be a double: 2010.0, since
    // a plain 2010 is an int and fails at run time.
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");
    QTest::addColumn<double>("rtOhm");
    QTest::addColumn<double>("ctFarad");
    QTest::newRow("2.01k and 3300p") << "2.01k"
                                     << "3300p" << 2010.0 << 3.3e-09;
    // The prefix may stand in place of the decimal point: 4k7 is 4.7 times 1000, so 4700.
    QTest::newRow("4k7 and 100u") << "4k7"
                                  << "100u" << 4700.0 << 1e-04;
    // R marks the point with a factor of one, so 470R is 470 ohms. In 1p5 the p does both jobs:
    // 1.5 times 1e-12.
    QTest::newRow("470R and 1p5") << "470R"
                                  << "1p5" << 470.0 << 1.5e-12;
    // A capital M means mega, so 4M7 is 4.7e6; the lower-case m in the current rows further down
    // means milli.
    QTest::newRow("4M7 and 0.1u") << "4M7"
                                  << "0.1u" << 4.7e6 << 1e-07;
}

void tst_CliRequest::prefixesApplyToTheDecimalNumber()
{
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    QFETCH(double, rtOhm);
    QFETCH(double, ctFarad);
    // A full pair of parts is given because --rt without --ct is refused as incomplete. The JSON
    // echoes both values in ohms and farads, which makes the parsed numbers visible without
    // looking into the parser.
    const QJsonObject json = calcJson({ QStringLiteral("--rt"), rt, QStringLiteral("--ct"), ct,
        QStringLiteral("--chip"), QStringLiteral("3844") });
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), rtOhm);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), ctFarad);
}

void tst_CliRequest::spellingsOfOneDesign_data()
{
    // Each row must describe the same three facts that the test compares: chip family 3842/43, 10
    // kΩ and 3.3 nF. Rows without --chip also pin 3842/43 as the default family.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("prefixes") << QStringList { "--rt", "10k", "--ct", "3.3n" };
    QTest::newRow("units") << QStringList { "--rt", QString::fromUtf8("10k\u03A9"), "--ct",
        "3.3nF" };
    // 0.0033 micro is 3.3 nano. The character is U+00B5, the micro sign, which is a different code
    // point from the Greek letter mu, U+03BC.
    QTest::newRow("ohm, micro") << QStringList { "--rt", "10kohm", "--ct",
        QString::fromUtf8("0.0033\u00B5") };
    // --option=value and --option value must lead to the same request. Without a prefix the
    // numbers are plain ohms and farads: 0.0000000033 is 3.3e-9.
    QTest::newRow("plain numbers, --option=value")
        << QStringList { "--rt=10000", "--ct=0.0000000033", "--chip=UC3842" };
    QTest::newRow("RKM") << QStringList { "--rt", "10k0", "--ct", "3n3" };
    // K and N are read as kilo and nano here, so case is ignored for them, although it decides
    // between M and m.
    QTest::newRow("capitals") << QStringList { "--rt", "10KOHM", "--ct", "3.3NF" };
    QTest::newRow("spaces between the parts, a plus")
        << QStringList { "--rt", "+10 k ohm", "--ct", "3.3 n F" };
    // White space around a value is dropped, line ends included. Inside a number it is not: the
    // carriage return in "1\r2" is refused in echoedTextIsOneSafeLine.
    QTest::newRow("CR LF and tabs around") << QStringList { "--rt", "\t10k\r\n", "--ct", " 3n3\n" };
    QTest::newRow("part number with suffix, lower case")
        << QStringList { "--rt", "10k", "--ct", "3n3", "--chip", "uc3843b" };
    // The digit after UC may be 1 as well as 3, and a suffix letter is allowed. UC4842 is the
    // counterpart that usageOrRange expects to be refused.
    QTest::newRow("grade 1 part") << QStringList { "--rt", "10k", "--ct", "3n3", "--chip",
        "UC1842A" };
}

void tst_CliRequest::spellingsOfOneDesign()
{
    QFETCH(QStringList, arguments);
    const QJsonObject json = calcJson(arguments);
    // Checked first because a missing key reads as an empty string or 0, which would make a failed
    // run look like a wrongly parsed number.
    QVERIFY(!json.isEmpty());
    QCOMPARE(json.value(QStringLiteral("chip")).toString(), QStringLiteral("3842/43"));
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), 10e3);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), 3.3e-9);
}

// Each input outside its stated range, and every usage mistake: exit 2, one line that names
// the option and, for a number, its range.
void tst_CliRequest::usageOrRange_data()
{
    // The message is searched for as a part of stderr, so a row can pin as much as it needs. One
    // that starts with "tamberlo-calc: " and ends in a newline fixes the wording of the line to
    // its end; a shorter one leaves the rest free to change.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("frequency 1e-305") << QStringList { "--freq", "1e-305", "--duty", "50" }
                                      << "--freq: '1e-305' is out of range: 1 Hz to 500 kHz";
    // 1e-320 is below the smallest normal double, about 2.2e-308, and 1e-400 in the next row is
    // below even the subnormals. Both are well-formed numbers, so the answer must be the range and
    // not "is not a frequency".
    QTest::newRow("frequency 1e-320, subnormal")
        << QStringList { "--freq", "1e-320", "--duty", "50" } << "--freq: '1e-320' is out of range";
    QTest::newRow("frequency 1e-400, below any double")
        << QStringList { "--freq", "1e-400", "--duty", "50" } << "--freq: '1e-400' is out of range";
    QTest::newRow("frequency 0.5 Hz")
        << QStringList { "--freq", "0.5", "--duty", "50" } << "--freq: '0.5' is out of range";
    // Minus zero equals zero in a comparison, so it falls below 1 Hz; the message still shows the
    // sign as typed.
    QTest::newRow("frequency -0") << QStringList { "--freq=-0", "--duty", "50" }
                                  << "--freq: '-0' is out of range";
    QTest::newRow("frequency above 3842/43's 500 kHz") << QStringList { "--freq", "500.001k",
        "--duty", "5" } << "--freq: '500.001k' is out of range: 1 Hz to 500 kHz for 3842/43";
    // 300 kHz would be accepted for 3842/43, whose limit is 500 kHz. The range therefore has to be
    // chosen after --chip is known, and the message names the family it belongs to.
    QTest::newRow("frequency above 3844/45's 250 kHz") << QStringList { "--chip", "3844", "--freq",
        "300k", "--duty", "5" } << "--freq: '300k' is out of range: 1 Hz to 250 kHz for 3844/45";
    // A number too large for a double gets another wording than an ordinary range error, but it
    // must still state the range.
    QTest::newRow("frequency 1e400, beyond any double")
        << QStringList { "--freq", "1e400", "--duty", "5" } << "the range is 1 Hz to 500 kHz";
    QTest::newRow("duty 0") << QStringList { "--freq", "1k", "--duty", "0" }
                            << "--duty: '0' is out of range: above 0 and below 100 %";
    QTest::newRow("duty negative")
        << QStringList { "--freq", "1k", "--duty=-5" } << "--duty: '-5' is out of range";
    QTest::newRow("duty 100 on 3842")
        << QStringList { "--freq", "1k", "--duty", "100" } << "--duty: '100' is out of range";
    // The upper bound belongs to the chip and is itself excluded: 50 % is refused on 3844/45,
    // while help() expects an example with --duty 50 that names no chip.
    QTest::newRow("duty 50 on 3844") << QStringList { "--chip", "3844", "--freq", "1k", "--duty",
        "50" } << "below 50 % for 3844/45";
    // The duty cycle is below 100 and so passes the plain range check. It is refused later, once
    // the timing resistor worked out from it exceeds the 100 MΩ that --rt accepts.
    QTest::newRow("duty so close to 100 % that RT exceeds 100 MOhm")
        << QStringList { "--freq", "100k", "--duty", "99.99999999" }
        << "--duty: 99.99999999 % leaves too little time to discharge CT";
    // Doubles just below 100 are about 1.4e-14 apart, so this text reads as the last one before
    // 100. The infinite resistance has to end in the same refusal as one that is merely too large.
    QTest::newRow("duty one step below 100 %, RT infinite") << QStringList { "--freq", "100k",
        "--duty", "99.99999999999999" } << "RT would be above 100 M\u03A9";
    QTest::newRow("rt 0") << QStringList { "--rt", "0", "--ct", "1n" }
                          << "--rt: '0' is out of range: 1 \u03A9 to 100 M\u03A9";
    // 0R5 is 0.5 Ω, below the 1 Ω minimum, and comes back in the notation that was typed.
    QTest::newRow("rt 0.5") << QStringList { "--rt", "0R5", "--ct", "1n" }
                            << "--rt: '0R5' is out of range";
    QTest::newRow("rt above 100M")
        << QStringList { "--rt", "100.1M", "--ct", "1n" } << "--rt: '100.1M' is out of range";
    // Both values are out of range and their product would overflow. The resistor is reported, so
    // its check comes before the capacitor's.
    QTest::newRow("rt and ct 1e300")
        << QStringList { "--rt", "1e300", "--ct", "1e300" } << "--rt: '1e300' is out of range";
    QTest::newRow("ct 1e303") << QStringList { "--rt", "10k", "--ct", "1e303" }
                              << "--ct: '1e303' is out of range: 1 pF to 1 F";
    // 1e6 times 1e303 is 1e309, above the largest double of about 1.8e308, whereas the 10k of the
    // row before gives a finite 1e307. Both must be stopped by the capacitor's own range.
    QTest::newRow("rt 1M, ct 1e303")
        << QStringList { "--rt", "1M", "--ct", "1e303" } << "--ct: '1e303' is out of range";
    QTest::newRow("ct 1e-320") << QStringList { "--rt", "1k", "--ct", "1e-320" }
                               << "--ct: '1e-320' is out of range";
    QTest::newRow("ct below 1 pF")
        << QStringList { "--rt", "1k", "--ct", "0.99p" } << "--ct: '0.99p' is out of range";
    QTest::newRow("ct above 1 F") << QStringList { "--rt", "1k", "--ct", "1.01" }
                                  << "--ct: '1.01' is out of range";
    QTest::newRow("ct negative") << QStringList { "--rt", "1k", "--ct=-1n" }
                                 << "--ct: '-1n' is out of range";

    // Usage mistakes.
    QTest::newRow("nothing") << QStringList {} << "give --freq and --duty, or --rt and --ct";
    // An empty command line gets a pointer to --help added to the message. The next row shows that
    // a single argument is enough to leave it out, so the two lines have to be kept apart.
    QTest::newRow("nothing at all: the line points to --help")
        << QStringList {}
        << "tamberlo-calc: give --freq and --duty, or --rt and --ct (tamberlo-calc --help lists "
           "every option)\n";
    QTest::newRow("only a setting: the line names the two kinds")
        << QStringList { "--json" } << "tamberlo-calc: give --freq and --duty, or --rt and --ct\n";
    // --ct is missing here too, but mixing the two modes is reported ahead of the incomplete pair.
    QTest::newRow("both modes") << QStringList { "--freq", "1k", "--duty", "5", "--rt", "1k" }
                                << "not both";
    QTest::newRow("duty missing") << QStringList { "--freq", "100k" } << "--duty: missing";
    QTest::newRow("ct missing") << QStringList { "--rt", "10k" } << "--ct: missing";
    QTest::newRow("value missing") << QStringList { "--freq" } << "--freq: missing value";
    QTest::newRow("unknown option")
        << QStringList { "--bogus" } << "tamberlo-calc: --bogus: unknown option\n";
    // --frequency begins like --freq but is not taken for it, and its value 1k is not reported as
    // a stray argument.
    QTest::newRow("unknown option with a value")
        << QStringList { "--frequency", "1k" } << "tamberlo-calc: --frequency: unknown option\n";
    QTest::newRow("value to a switch")
        << QStringList { "--rt", "1k", "--ct", "1n", "--json=yes" } << "--json: takes no value";
    QTest::newRow("stray argument")
        << QStringList { "--rt", "1k", "--ct", "1n", "extra" } << "unexpected argument 'extra'";
    // Both values are valid on their own: a repeated option is refused instead of letting the
    // first or the last one win.
    QTest::newRow("option twice") << QStringList { "--freq", "1k", "--freq", "2k", "--duty", "5" }
                                  << "--freq: given more than once";
    // The expected text stops in the middle of the hint, so the rest of the list of accepted chips
    // is not pinned.
    QTest::newRow("unknown chip") << QStringList { "--chip", "3846", "--rt", "1k", "--ct", "1n" }
                                  << "--chip: unknown chip '3846' (use 3842/43, 3844/45, or";
    QTest::newRow("grade 4 is no part") << QStringList { "--chip", "UC4842", "--rt", "1k", "--ct",
        "1n" } << "--chip: unknown chip 'UC4842'";
    QTest::newRow("unknown series") << QStringList { "--freq", "1k", "--duty", "5", "--series",
        "E7" } << "--series: unknown series 'E7'";
    QTest::newRow("series with parts") << QStringList { "--rt", "1k", "--ct", "1n", "--series",
        "E6" } << "--series: only with --freq and --duty";
    QTest::newRow("decimal comma")
        << QStringList { "--freq", "1,5k", "--duty", "5" } << "--freq: '1,5k' is not a frequency";
    QTest::newRow("not a number") << QStringList { "--freq", "1k", "--duty", "half" }
                                  << "--duty: 'half' is not a duty cycle in %";
    // Percentages take no prefix; 5k is refused as a malformed number and not as 5000 %, which
    // would be a range error.
    QTest::newRow("prefix on a duty cycle") << QStringList { "--freq", "1k", "--duty", "5k" }
                                            << "--duty: '5k' is not a duty cycle in %";
    QTest::newRow("wrong unit") << QStringList { "--rt", "10kF", "--ct", "1n" }
                                << "--rt: '10kF' is not a resistance";
    QTest::newRow("nan") << QStringList { "--rt", "10k", "--ct", "nan" }
                         << "--ct: 'nan' is not a capacitance";
    QTest::newRow("inf") << QStringList { "--freq", "inf", "--duty", "5" }
                         << "--freq: 'inf' is not a frequency";

    // The options of the standard pairs and of the tolerances.
    const QStringList design { "--freq", "100k", "--duty", "45" };
    // Both lists are valid requests by themselves, so a row built on them fails for the arguments
    // it adds. Keep them valid, or the rows would report another mistake first.
    const QStringList series = design + QStringList { "--series", "E24" };
    QTest::newRow("--top 0") << series + QStringList { "--top", "0" }
                             << "--top: '0' is out of range: 1 to 50";
    QTest::newRow("--top 51") << series + QStringList { "--top", "51" }
                              << "--top: '51' is out of range: 1 to 50";
    // A number inside the range but with a fraction gets its own message, which still gives the
    // range.
    QTest::newRow("--top 2.5") << series + QStringList { "--top", "2.5" }
                               << "--top: '2.5' is not a whole number; the range is 1 to 50";
    QTest::newRow("--top without --series")
        << design + QStringList { "--top", "3" } << "--top: only with --series";
    QTest::newRow("--rt-tolerance 50.1") << design + QStringList { "--rt-tolerance", "50.1" }
                                         << "--rt-tolerance: '50.1' is out of range: 0 to 50 %";
    // A percent sign is accepted as the unit, so the complaint is about the range and not about
    // the notation. The value is a separate argument that starts with a minus, and it must not be
    // taken for an option.
    QTest::newRow("--ct-tolerance -1%") << design + QStringList { "--ct-tolerance", "-1%" }
                                        << "--ct-tolerance: '-1%' is out of range: 0 to 50 %";
    QTest::newRow("--ct-tolerance in ohms") << design + QStringList { "--ct-tolerance", "5k" }
                                            << "--ct-tolerance: '5k' is not a tolerance in %";
    QTest::newRow("--discharge-current 0.9m")
        << design + QStringList { "--discharge-current", "0.9m" }
        << "--discharge-current: '0.9m' is out of range: 1 mA to 100 mA";
    // A range is written as lowest:highest and each end is checked: 7.8 mA is allowed, 101 mA is
    // not. The message repeats the whole range as typed.
    QTest::newRow("--discharge-current 7.8m:101m")
        << design + QStringList { "--discharge-current", "7.8m:101m" }
        << "--discharge-current: '7.8m:101m' is out of range: 1 mA to 100 mA";
    // Below 0.1 V the worst case's figures stop being finite numbers (a subnormal swing made
    // an infinite frequency and a duty cycle of 0 / 0).
    QTest::newRow("--threshold-swing subnormal to 1 V")
        << design + QStringList { "--threshold-swing", "4.9e-324:1" }
        << "--threshold-swing: '4.9e-324:1' is out of range: above 0.1 V and below 4 V";
    // 0.1 V itself is excluded, unlike the 1 mA and 100 mA ends of the discharge current, whose
    // range reads "1 mA to 100 mA".
    QTest::newRow("--threshold-swing 0.1 V")
        << design + QStringList { "--threshold-swing", "0.1" }
        << "--threshold-swing: '0.1' is out of range: above 0.1 V and below 4 V";
    // 8.8 mA and 7.8 mA are each within range, so the order alone is refused; the ends are not
    // swapped silently.
    QTest::newRow("--discharge-current highest first")
        << design + QStringList { "--discharge-current", "8.8m:7.8m" }
        << "--discharge-current: '8.8m:7.8m' gives the highest current first";
    QTest::newRow("--discharge-current three values")
        << design + QStringList { "--discharge-current", "7m:8m:9m" }
        << "--discharge-current: '7m:8m:9m' is not a current or a range IMIN:IMAX";
    QTest::newRow("--rt-tolerance twice")
        << design + QStringList { "--rt-tolerance", "1", "--rt-tolerance", "2" }
        << "--rt-tolerance: given more than once";

    // Each part's series.
    QTest::newRow("--rt-series alone") << design + QStringList { "--rt-series", "E96" }
                                       << "tamberlo-calc: --rt-series: only with --series or "
                                          "--ct-series\n";
    QTest::newRow("--ct-series alone") << design + QStringList { "--ct-series", "E12" }
                                       << "tamberlo-calc: --ct-series: only with --series or "
                                          "--rt-series\n";
    // A tolerance does not stand in for a series: --top needs one of the three series options.
    QTest::newRow("--top without any series")
        << design + QStringList { "--top", "3", "--rt-tolerance", "1" }
        << "tamberlo-calc: --top: only with --series, --rt-series or --ct-series\n";
    QTest::newRow("--ct-series unknown")
        << design + QStringList { "--rt-series", "E96", "--ct-series", "E7" }
        << "--ct-series: unknown series 'E7' (use E6, E12, E24, E48, E96 or E192)";
    QTest::newRow("--rt-series and --ct-series with parts")
        << QStringList { "--rt", "1k", "--ct", "1n", "--rt-series", "E96", "--ct-series", "E12" }
        << "--rt-series: only with --freq and --duty";
    // --series is already present and may be combined with --ct-series, so the repetition is the
    // one mistake.
    QTest::newRow("--ct-series twice")
        << series + QStringList { "--ct-series", "E6", "--ct-series", "E12" }
        << "--ct-series: given more than once";

    // A measurement on the bench, of given parts.
    const QStringList parts { "--rt", "722.9", "--ct", "12.66n" };
    QTest::newRow("--measured-freq with a design")
        << design + QStringList { "--measured-freq", "80k" }
        << "tamberlo-calc: --measured-freq: only with --rt and --ct\n";
    // Two options are out of place; the frequency is named, since the duty cycle depends on it.
    QTest::newRow("--measured-freq and --measured-duty with a design")
        << design + QStringList { "--measured-freq", "80k", "--measured-duty", "40" }
        << "tamberlo-calc: --measured-freq: only with --rt and --ct\n";
    QTest::newRow("--measured-duty without --measured-freq")
        << parts + QStringList { "--measured-duty", "40" }
        << "tamberlo-calc: --measured-duty: only with --measured-freq\n";
    // Without parts or a design there is no mode at all, and that is reported before the misplaced
    // measurement.
    QTest::newRow("--measured-freq without parts") << QStringList { "--measured-freq",
        "80k" } << "tamberlo-calc: give --freq and --duty, or --rt and --ct\n";
    QTest::newRow("--measured-freq above 3842/43's 500 kHz")
        << parts + QStringList { "--measured-freq", "600k" }
        << "--measured-freq: '600k' is out of range: 1 Hz to 500 kHz for 3842/43";
    QTest::newRow("--measured-freq 0")
        << parts + QStringList { "--measured-freq", "0" } << "--measured-freq: '0' is out of range";
    QTest::newRow("--measured-freq not a number")
        << parts + QStringList { "--measured-freq", "fast" }
        << "--measured-freq: 'fast' is not a frequency";
    // The measured values obey the chip's limits just as the requested ones do, so 50 % is too
    // much for 3844/45 here as well.
    QTest::newRow("--measured-duty 50 on 3844")
        << QStringList { "--chip", "3844" } + parts
            + QStringList { "--measured-freq", "80k", "--measured-duty", "50" }
        << "--measured-duty: '50' is out of range: above 0 and below 50 % for 3844/45";
    QTest::newRow("--measured-duty in ohms")
        << parts + QStringList { "--measured-freq", "80k", "--measured-duty", "4k" }
        << "--measured-duty: '4k' is not a duty cycle in %";
    // The measured on time, 0.9999999999999999 of the period, rounds to all of it.
    QTest::newRow("--measured-duty one step below 100 %, no time left to discharge")
        << QStringList { "--rt", "1k", "--ct", "1n", "--measured-freq", "500k", "--measured-duty",
               "99.99999999999999" }
        << "tamberlo-calc: --measured-duty: 99.99999999999999 % leaves no time to discharge CT "
           "at the measured frequency (its range is above 0 and below 100 % for 3842/43)\n";
}

void tst_CliRequest::usageOrRange()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    verifyUsageRefusal(arguments, message);
}

// Whatever the user typed comes back on one line, without control characters, and short.
void tst_CliRequest::echoedTextIsOneSafeLine_data()
{
    // The second column is the text as echoed, with its quotes. Control characters must appear as
    // visible escapes, and the 100 KiB value must be cut after 60 characters with an ellipsis. Its
    // final x keeps it from being a number, so it is refused for its form.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("newline") << "1\n2"
                             << "'1\\n2'";
    QTest::newRow("terminal escape") << "\x1B[31m5"
                                     << "'\\x1B[31m5'";
    QTest::newRow("carriage return inside") << "1\r2"
                                            << "'1\\r2'";
    QTest::newRow("C1 next line") << QString::fromUtf8("1\u00852") << "'1\\u00852'";
    // Linux takes one argument of up to 128 KiB.
    QTest::newRow("100 KiB") << QString(100 * 1024, QLatin1Char('9')) + QLatin1Char('x')
                             << QString(60, QLatin1Char('9')) + QString::fromUtf8("\u2026'");
}

void tst_CliRequest::echoedTextIsOneSafeLine()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const Run run
        = calc({ QStringLiteral("--freq"), value, QStringLiteral("--duty"), QStringLiteral("5") });
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    // The size is in bytes. It leaves room for the fixed text around the shortened value, but
    // fails at once if a 100 KiB argument is echoed in full.
    QVERIFY(run.err.size() < 400);
    // The newline that ends the line is cut off first, as it is a control character itself. The
    // cast matters where char is signed: the ellipsis is E2 80 A6 in UTF-8, and those bytes would
    // be negative and fail the comparison.
    for (char c : run.err.chopped(1))
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, run.err.constData());
    // The loop over bytes cannot see C1 controls: U+0085 is C2 85 in UTF-8, and both bytes pass.
    // This comparison is what shows that it was escaped.
    QVERIFY2(QString::fromUtf8(run.err).contains(shown), run.err.constData());
}

// Inputs on which the request fuzz target once failed, or that the engine target found to
// leave the model without a finite answer: each is refused on one line, and says why.
void tst_CliRequest::foundByFuzzing_data()
{
    // The 3844 row types 49.999999999999993 and expects 49.99999999999999 back. Doubles near 50
    // are about 7e-15 apart, so both texts read as the same number, and the message prints the
    // parsed value instead of the typed text.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");
    // exp(-td / tau) rounds to 1 where td / tau = 0.5465 * (Dmax - D) / D is below 2^-53.
    QTest::newRow("3844 at 1 Hz, duty one step below 50 %")
        << QStringList { "--chip", "3844", "--freq", "1", "--duty", "49.999999999999993" } << 2
        << "--duty: 49.99999999999999 % leaves too little time to discharge CT";
    QTest::newRow("3842 at 500 kHz, duty one step below 100 %")
        << QStringList { "--freq", "500k", "--duty", "99.99999999999999" } << 2
        << "--duty: 99.99999999999999 % leaves too little time to discharge CT";
    // Bytes that are no UTF-8 arrive as U+FFFD; SOH bytes are shown escaped.
    QTest::newRow("frequency of replacement characters and SOH bytes") << QStringList { "--chip",
        "uc3845b", "--freq",
        QStringLiteral("10") + QString(37, QChar(0xFFFD)) + QString(6, QChar(1))
            + QString(15, QChar(0xFFFD)) } << 2 << QStringLiteral("\\x01");
}

void tst_CliRequest::foundByFuzzing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    const Run run = calc(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(oneLineRefusal(run).isEmpty(), qPrintable(oneLineRefusal(run)));
    for (char c : run.err.chopped(1))
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, run.err.constData());
    // The row with SOH bytes lacks --duty as well, so finding \x01 here also shows that the bad
    // frequency is reported ahead of the missing option. Its first SOH byte follows 39 characters,
    // early enough to survive the cut at 60.
    QVERIFY2(QString::fromUtf8(run.err).contains(shown), run.err.constData());
}

void tst_CliRequest::help_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help-all") << "--help-all";
}

void tst_CliRequest::help()
{
    QFETCH(QString, option);
    const Run run = calc({ option });
    QCOMPARE(run.exitCode, 0);
    // Help that was asked for goes to stdout with status 0, and stderr stays empty, so it can be
    // piped.
    QCOMPARE(run.err, QByteArray());
    const QString text = QString::fromUtf8(run.out);
    // These are fragments of the text, matched with their exact spacing and case. A failure prints
    // the one that was not found.
    for (const char *expected :
        { "Usage: tamberlo-calc", "--chip <CHIP>", "--freq <HZ>", "--duty <PERCENT>", "--rt <OHMS>",
            "--ct <FARADS>", "--series <SERIES>", "Exit status: 0 done; 1", "3 the output",
            "tamberlo-calc --freq 100k --duty 50", "tamberlo-calc --chip 3845 --rt",
            "1 Hz to 500 kHz", "twice", "4k7", "--rt-series <SERIES>", "--ct-series <SERIES>",
            "--measured-freq <HZ>", "--measured-duty <PERCENT>", "--measured-freq 80k",
            "no discharge current gives the measured frequency" })
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // --help-all works, as the third row shows, but it is not to be advertised.
    QVERIFY(!text.contains(QLatin1String("--help-all")));
}

void tst_CliRequest::helpNamesToleranceOptions()
{
    const Run run = calc({ QStringLiteral("--help") });
    QCOMPARE(run.exitCode, 0);
    for (const char *option : { "--top N", "--rt-tolerance PERCENT", "--ct-tolerance PERCENT",
             "--discharge-current AMPS" })
        QVERIFY2(run.out.contains(option), option);
    // The three spaces are the padding of the table of ranges, so a change of its column width
    // breaks this line.
    QVERIFY(run.out.contains("--top   1 to 50"));
}

// The usage lines, made from the options' table, name every option that they should, with
// its value, and no other; the design's in the first form, the given parts' in the second.
void tst_CliRequest::usageLinesNameTheOptions()
{
    const QString help = QString::fromUtf8(calc({ QStringLiteral("--help") }).out);
    // The usage block ends before this heading. If the heading were renamed, indexOf() would give
    // -1 and left() the whole help, and the checks below would then search the descriptions too.
    const QString usage = help.left(help.indexOf(QLatin1String("\nOscillator timing")));
    const auto named = [&usage](const char *item) {
        return usage.contains(QLatin1String(item));
    };
    for (const char *item : { "[--chip CHIP]", "--freq HZ --duty PERCENT",
             "[--series SERIES [--top N]]", "[TOLERANCES]", "[--json]", "--rt OHMS --ct FARADS",
             "[--measured-freq HZ [--measured-duty PERCENT]]",
             "TOLERANCES: [--rt-tolerance PERCENT] [--ct-tolerance PERCENT] "
             "[--discharge-current AMPS]" })
        QVERIFY2(named(item), item);
#ifdef TAMBERLO_PLOT
    // Once in each of the two forms, since a plot can be asked for with a design and with given
    // parts. A build without plotting must not mention the option.
    QCOMPARE(usage.count(QLatin1String("[--plot FILE]")), 2);
#else
    QVERIFY(!named("--plot"));
#endif
    QCOMPARE(usage.count(QLatin1String("[--spice FILE]")), 2);
    // These are plain substring searches: "-v" would also match a new option whose name starts
    // with v or has a later word that does. Such an option in the usage lines would need this
    // check changed.
    for (const char *absent : { "--help", "--version", "-h", "-v" })
        QVERIFY2(!named(absent), absent);
    const QStringList lines = usage.split(QLatin1Char('\n'));
    QVERIFY(
        lines.constFirst().startsWith(QLatin1String("Usage: tamberlo-calc [--chip CHIP] --freq")));
    // The first form takes two lines, so the second starts at index 2. Its seven spaces are as
    // wide as "Usage: ", which puts both program names in the same column.
    QVERIFY(lines.at(2).startsWith(QLatin1String("       tamberlo-calc [--chip CHIP] --rt OHMS")));
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 88, qPrintable(line));
}

// Every option that takes a value, given twice or without its value at the end, and every
// switch given a value, is refused by its name; whatever options the table holds.
void tst_CliRequest::everyOptionChecked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The rows come from the program's own table, so an option added there is tested without
    // touching this file.
    for (const tamberlo::cli::Option &o : tamberlo::cli::options()) {
        const QString name = QStringLiteral("--") + QLatin1String(o.name);
        // A null valueName marks a switch. It gets a single row, because the two below are about
        // values.
        if (!o.valueName) {
            QTest::addRow("%s=1", o.name)
                << QStringList { name + QStringLiteral("=1") } << name + ": takes no value";
            continue;
        }
        // 1 and 2 are no valid values for many options, --chip among them. The repetition must
        // therefore be found before values are judged and before the rest of the request is
        // checked for completeness.
        QTest::addRow("%s twice", o.name) << QStringList { name, QStringLiteral("1"), name,
            QStringLiteral("2") } << name + ": given more than once";
        // The option stands last, so nothing is left to be its value. That must be reported ahead
        // of the absent --freq or --rt.
        QTest::addRow("%s without its value", o.name)
            << QStringList { QStringLiteral("--json"), name } << name + ": missing value";
    }
}

void tst_CliRequest::everyOptionChecked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Prefix and newline are added here so that the complete line is compared, with no hint after
    // the message.
    verifyUsageRefusal(arguments, QStringLiteral("tamberlo-calc: ") + message + QLatin1Char('\n'));
}

void tst_CliRequest::version()
{
    const Run run = calc({ QStringLiteral("--version") });
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // TAMBERLO_VERSION has to be a quoted string literal, as the compiler joins it to the one
    // before it. value() gives an empty entry where a line is absent, so short output fails the
    // comparison instead of reading past the list.
    QCOMPARE(lines.value(0), QByteArray("tamberlo-calc " TAMBERLO_VERSION));
    QVERIFY(lines.value(1).startsWith("Copyright (C) "));
    QVERIFY(run.out.contains("GPL-3.0-or-later"));
}

// Makes a main() with a QCoreApplication, so no display is needed. The .moc file has to be
// included after the class, because a Q_OBJECT class defined in a .cpp file gets its meta-object
// code from there.
QTEST_GUILESS_MAIN(tst_CliRequest)
#include "tst_cli_request.moc"
