// SPDX-License-Identifier: GPL-3.0-or-later
// Every finding of the engine has its stable code and its words in both voices: a table with
// a row for each finding (and for each side of a recommended range), which does not compile
// while a finding has no row. The exact sentences are those of tst_sheetwords and of the
// command line's tests.
#include "words/findings.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

// A new finding without its row below is an error, whatever the build's warning flags.
#if defined(__GNUC__)
#pragma GCC diagnostic error "-Wswitch"
#endif

using namespace tamberlo;

// The two data-driven tests each take their rows from the slot of the same name ending in _data,
// which Qt Test runs first. The first pair and codesUnique go through samplesOf and check the form
// of codes and sentences. The second pair compares whole sentences against a hand-written table. A
// slot added here is run without further registration.
class tst_Words : public QObject {
    Q_OBJECT

private slots:
    void everyFindingWorded_data();
    void everyFindingWorded();
    // This one has no data slot, since uniqueness can only be judged with all codes at hand in one
    // run.
    void codesUnique();
    void voicesDiffer_data();
    void voicesDiffer();
};

namespace {

// One data row: a finding with plausible numbers and the code expected for it. The two strings are
// plain pointers, so they must point to literals or other storage that outlives the row.
struct Sample {
    const char *name; // the row's
    // Compared for exact equality with what findingCode returns, so renaming a code in the engine
    // fails its row here.
    const char *code; // the one it must have, for good
    Verdict verdict;
};

// Builds a verdict in one expression, so that the tables can be written as initializers. The
// callback sets just the fields its finding needs; the others keep what Verdict's constructor gave
// them.
Verdict verdictOf(Finding finding, Subject subject, const std::function<void(Verdict &)> &numbers)
{
    Verdict v(finding, subject);
    // The callback must hold a function: calling an empty std::function throws
    // std::bad_function_call.
    numbers(v);
    return v;
}

// The window's 10 mA parts of a 3844/45 design on a typical 8.3 mA chip.
void windowPartsOnTypicalChip(Verdict &v)
{
    v.family = Family::UC3844;
    v.rtOhm = 2741.2;
    v.ctFarad = 2.9783e-9;
    // Two currents go in side by side: the expected sentences print this one as the "10 mA model"
    // and currentA as the chip's own "8.3 mA".
    v.familyCurrentA = 10e-3;
    v.currentA = 8.3e-3;
    v.frequencyHz = 97.70e3;
    v.dutyPercent = 45.58;
}

// The window's 10 mA parts of a 3844/45 design at the corner that stalls first: RT 1 % low,
// 7.8 mA and a swing of 1.81 V; RT itself set by the row.
void windowPartsAtCorner(Verdict &v)
{
    // Leaves rtOhm and stalledRtOhm unset, so a row using this has to set both, with the second
    // lower by the tolerance given here.
    v.family = Family::UC3844;
    v.ctFarad = 1.5e-9;
    v.familyCurrentA = 10e-3;
    v.tolerancePercent = 1.0;
    v.currentA = 7.8e-3;
    v.swingV = 1.81;
    // The lower threshold is 2.0 V less half the swing: 2.0 - 0.905 = 1.095 V. CT's discharge
    // current therefore meets 5.0 - 1.095 = 3.905 V across RT, and 3.905 V over 7.8 mA is the
    // 500.6 ohm in the expected sentence.
    v.stallOhm = (5.0 - (2.0 - 0.5 * 1.81)) / 7.8e-3;
}

// The samples of one finding, with the numbers it carries; none for a value that names no
// finding. The switch has no default: a new finding does not compile here until it has its
// rows.
std::vector<Sample> samplesOf(Finding finding)
{
    switch (finding) {
    case Finding::NoDischargeTime:
        return { { "no discharge time", "no-discharge-time",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.dutyPercent = 99.9999;
                v.limit = kMaxRtOhm;
            }) } };
    case Finding::Stalls:
        return { { "stalls", "stalls", verdictOf(finding, Subject::Design, [](Verdict &v) {
                      v.rtOhm = 330.0;
                      v.currentA = 0.0083;
                      // 3.8 V over 8.3 mA is 457.8 ohm, so the 330 ohm above lies well below the
                      // stall resistance.
                      v.stallOhm = 3.8 / 0.0083;
                  }) } };
    case Finding::CtOutOfRange:
        // The field is in farads, so this is a whole 1.5 F.
        return { { "CT out of range", "ct-out-of-range",
            verdictOf(finding, Subject::Design, [](Verdict &v) { v.ctFarad = 1.5; }) } };
    case Finding::NoStandardPair:
        return { { "no standard pair", "no-standard-pair",
            verdictOf(finding, Subject::BestPair, [](Verdict &v) {
                v.series = ESeries::E96;
                v.dutyPercent = 3.0;
                v.limit = 500e3;
            }) } };
    case Finding::CornerStalls:
        return { { "a corner stalls", "corner-stalls",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.rtOhm = 475.0;
                v.tolerancePercent = 1.0;
                // The RT that stalls is the nominal one at its low tolerance: 475 ohm less 1 % is
                // 470.25 ohm. That lies below the corner's 500.6 ohm, worked out two lines down.
                v.stalledRtOhm = 470.25;
                v.currentA = 0.0078;
                v.swingV = 1.81;
                v.stallOhm = (5.0 - (2.0 - 0.5 * 1.81)) / 0.0078;
            }) } };
    case Finding::RoundedRtStalls:
        return { { "rounded RT stalls", "rounded-rt-stalls",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                // The exact RT is just above the stall resistance of 380 ohm, but rounded to 380.0
                // it is exactly at it; only the rounded value stalls.
                v.rtOhm = 380.01;
                v.roundedRtOhm = 380.0;
                v.stallOhm = 380.0;
            }) } };
    case Finding::NearStall:
        return { { "near the stall", "near-stall",
            verdictOf(finding, Subject::BestPair, [](Verdict &v) {
                v.series = ESeries::E96;
                v.rtOhm = 464.0;
                // 464 ohm is 1.35 % above 3.8 V / 8.3 mA = 457.8 ohm, short of the 7.5 % required
                // below. Nothing here computes the margin, so keep it in step with rtOhm and
                // stallOhm by hand.
                v.marginPercent = 1.35;
                v.stallOhm = 3.8 / 0.0083;
                v.requiredMarginPercent = 7.5;
            }) } };
    case Finding::WorstCaseAboveMaximumFrequency:
        return { { "worst case above the maximum frequency", "worst-case-above-max-frequency",
            verdictOf(finding, Subject::BestPair, [](Verdict &v) {
                v.frequencyHz = 525.5e3;
                v.limit = 500e3;
            }) } };
    case Finding::AboveMaximumFrequency:
        return { { "above the maximum frequency", "above-max-frequency",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.frequencyHz = 1.2e6;
                v.limit = 500e3;
            }) } };
    case Finding::FamilyCurrentOutsideRange:
        return { { "the family's current outside the range", "family-current-outside-range",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.currentA = 0.0089;
                v.familyCurrentA = 0.0083;
            }) } };
    case Finding::FrequencyWithoutPrefix:
        // In hertz: 65.0 stands for 65 Hz, not 65 kHz.
        return { { "a frequency without its prefix", "frequency-without-prefix",
            verdictOf(finding, Subject::Design, [](Verdict &v) { v.frequencyHz = 65.0; }) } };
    case Finding::TooCloseToStallToBuild:
        return { { "too close to the stall to build", "too-close-to-stall-to-build",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.rtOhm = 3.8 / 0.0083;
                // RT and the stall resistance are given the same value here, so the margin is a
                // number too small to show in their difference; it has to come through in its own
                // field.
                v.marginPercent = 9.856e-11;
                v.stallOhm = 3.8 / 0.0083;
            }) } };
    // One finding, two codes. Both verdicts have the same finding and subject and differ only in
    // rtOhm and limit, so findingCode has just these numbers to tell the sides apart by.
    case Finding::RtOutsideRecommendedRange:
        return {
            { "RT below the recommended", "rt-below-recommended",
                verdictOf(finding, Subject::Design,
                    [](Verdict &v) {
                        v.rtOhm = 722.8915662650602;
                        v.limit = kRecommendedMinRtOhm;
                    }) },
            { "RT above the recommended", "rt-above-recommended",
                verdictOf(finding, Subject::Design,
                    [](Verdict &v) {
                        v.rtOhm = 200e3;
                        v.limit = kRecommendedMaxRtOhm;
                    }) },
        };
    // Two sides again, each with its own code: 820 pF against the lower limit, and a whole farad
    // against the upper one.
    case Finding::CtOutsideRecommendedRange:
        return {
            { "CT below the recommended", "ct-below-recommended",
                verdictOf(finding, Subject::BestPair,
                    [](Verdict &v) {
                        v.series = ESeries::E12;
                        v.ctFarad = 820e-12;
                        v.limit = kRecommendedMinCtFarad;
                    }) },
            { "CT above the recommended", "ct-above-recommended",
                verdictOf(finding, Subject::Design,
                    [](Verdict &v) {
                        v.ctFarad = 1.0;
                        v.limit = kRecommendedMaxCtFarad;
                    }) },
        };
    case Finding::PartsOn3844:
        return { { "the parts on a 3844/45", "parts-on-3844",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.frequencyHz = 100e3;
                v.dutyPercent = 45.0;
                v.rtOhm = 2936.2;
                v.ctFarad = 2.8049e-9;
            }) } };
    case Finding::WorstCaseAboveMaximumDuty:
        return { { "worst-case duty above Dmax", "worst-case-above-max-duty",
            verdictOf(finding, Subject::BestPair, [](Verdict &v) {
                v.dutyPercent = 80.9615;
                v.limit = 80.0;
            }) } };
    case Finding::OscillatorDelays:
        return { { "the oscillator's delays", "oscillator-delays",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                v.frequencyHz = 400e3;
                // The limit is the engine's own constant rather than a copied number; the voiced
                // table expects it to be printed as 250 kHz.
                v.limit = kDelayFreeOscillatorHz;
            }) } };
    case Finding::SpreadAt25CelsiusOnly:
        return { { "the spread at 25 °C only", "spread-at-25c-only",
            verdictOf(finding, Subject::Design, [](Verdict &v) { v.limit = 25.0; }) } };
    case Finding::WindowPartsRunDifferently:
        return { { "the window's parts on a typical chip", "window-parts-run-differently",
            verdictOf(finding, Subject::Design, windowPartsOnTypicalChip) } };
    case Finding::WindowPartsStall:
        return { { "the window's parts stall on the nominal chip", "window-parts-stall",
            verdictOf(finding, Subject::Design, [](Verdict &v) {
                // The nominal chip, not a corner: no tolerance is set, and stalledRtOhm equals
                // rtOhm. With a swing of 1.6 V the lower threshold is 2.0 - 0.8 = 1.2 V, which
                // leaves the 3.8 V used below; over 8.3 mA that makes 457.8 ohm, above the 400.3
                // ohm of RT.
                v.family = Family::UC3844;
                v.rtOhm = 400.3;
                v.ctFarad = 1.5e-9;
                v.familyCurrentA = 10e-3;
                v.stalledRtOhm = 400.3;
                v.currentA = 8.3e-3;
                v.swingV = 1.6;
                v.stallOhm = 3.8 / 8.3e-3;
            }) } };
    }
    // Reached only with a value that matches no case, such as the one just past the last
    // enumerator. allSamples stops on this empty vector.
    return {};
}

// Every finding's samples: the enumerators run from 0 without gaps, and the first value
// without samples ends them.
std::vector<Sample> allSamples()
{
    std::vector<Sample> all;
    // The loop has no upper bound of its own. A gap in the enumerators' values, or a case
    // returning no samples, would end it early, and the findings after that point would go
    // untested without any failure.
    for (int i = 0;; ++i) {
        const std::vector<Sample> samples = samplesOf(static_cast<Finding>(i));
        if (samples.empty())
            return all;
        all.insert(all.end(), samples.begin(), samples.end());
    }
}

// Fixed names for the sheet's voice, built once on the first call. The design's and the pair's
// names differ, so the expected sentences also show which one was picked for the verdict's
// subject.
const words::SheetNames &sheetNames()
{
    // The fields are filled by position, and four of them are strings: swapping two would still
    // compile and show up only as wrong sentences.
    static const words::SheetNames names { DesignMode::Forward, "The design's RT",
        "The RT of pair 1", ESeries::E12, "The design's CT", "The CT of pair 1" };
    return names;
}

QString text(const std::string &words)
{
    // fromStdString reads the bytes as UTF-8, which keeps the ohm and micro signs whole.
    return QString::fromStdString(words);
}

} // namespace

void tst_Words::everyFindingWorded_data()
{
    // A row carries only its index, as an int column needs no metatype for Sample. This relies on
    // allSamples giving the same order each time it is called, here and in the test.
    QTest::addColumn<int>("index");
    const std::vector<Sample> all = allSamples();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << int(i);
}

// Each has its code for good, one line in the command line's voice (no full stop, as it goes
// after "tamberlo-calc: "), and a sentence of its own on the sheet.
void tst_Words::everyFindingWorded()
{
    // The name and type must match the column added in the data slot, or the fetch fails at run
    // time.
    QFETCH(int, index);
    // A copy, not a reference: allSamples returns a temporary vector that is destroyed at the end
    // of this statement.
    const Sample sample = allSamples()[std::size_t(index)];
    QCOMPARE(QString::fromLatin1(findingCode(sample.verdict)), QString::fromLatin1(sample.code));

    const QString sentence = text(words::commandSentence(sample.verdict));
    QVERIFY(!sentence.isEmpty());
    QVERIFY2(!sentence.contains(QLatin1Char('\n')), qPrintable(sentence));
    QVERIFY2(!sentence.endsWith(QLatin1Char('.')), qPrintable(sentence));

    const QString line = text(words::sheetLine(sample.verdict, sheetNames()));
    // Has to come before the check of the first letter, since front() may not be called on an
    // empty string. A failed QVERIFY leaves the function, so the later lines can count on it.
    QVERIFY(!line.isEmpty());
    QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
    QVERIFY2(line.front().isUpper() && line.endsWith(QLatin1Char('.')), qPrintable(line));
    // Catches a full stop added to wording that already ends in one.
    QVERIFY2(!line.endsWith(QStringLiteral("..")), qPrintable(line));
}

// No two findings, nor two sides of one, share a code; every code is kebab case.
void tst_Words::codesUnique()
{
    // Lower-case letters and digits in groups joined by single hyphens, so "spread-at-25c-only"
    // passes, while a leading, trailing or doubled hyphen does not.
    const QRegularExpression kebab(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    QSet<QString> codes;
    const std::vector<Sample> all = allSamples();
    // Without this, an empty list would skip the loop and the test would pass having checked
    // nothing.
    QVERIFY(!all.empty());
    for (const Sample &sample : all) {
        const QString code = QString::fromLatin1(findingCode(sample.verdict));
        QVERIFY2(kebab.match(code).hasMatch(), qPrintable(code));
        // Looked up before it is inserted; the other way round, each code would find itself. The
        // message gives the repeated code.
        QVERIFY2(!codes.contains(code), qPrintable(code));
        codes.insert(code);
    }
}

namespace {

// One verdict with its full text in both voices. Unlike Sample, which has its wording checked for
// form alone, a row here pins down every character.
struct Voiced {
    const char *name;
    Verdict verdict;
    const char *sentence; // the command line's
    const char *line; // the sheet's, with sheetNames()
};

// Where the voices differ: the command line names a part with its series and prints it, and
// the stall resistance below it, with the digits the table prints them with; the sheet names
// it as told, with four digits.
const std::vector<Voiced> &voiced()
{
    // Built once and kept for the whole run, so references into it stay valid. Any change of
    // wording, rounding or unit in the engine for one of these cases needs the same change here,
    // often in both strings.
    static const std::vector<Voiced> table = {
        { "the best pair's RT, seven digits",
            verdictOf(Finding::RtOutsideRecommendedRange, Subject::BestPair,
                [](Verdict &v) {
                    // Shown only for a pair: the command line's sentence opens with "E96 RT" here,
                    // while the rows for Subject::Design open with plain "RT" or "CT".
                    v.series = ESeries::E96;
                    v.rtOhm = 457.8682;
                    // With seven digits the command line prints 457.8682; the sheet ignores this
                    // and rounds to 457.9.
                    v.digits.rt = 7;
                    v.limit = kRecommendedMinRtOhm;
                }),
            "E96 RT 457.8682 \u03A9 lies below the recommended 5 k\u03A9: below it the frequency "
            "drifts with temperature, part tolerances and process",
            "The RT of pair 1, 457.9 \u03A9, lies below the recommended 5 k\u03A9: below it the "
            "frequency drifts with temperature, part tolerances and process." },
        { "the design's CT, five digits",
            verdictOf(Finding::CtOutsideRecommendedRange, Subject::Design,
                [](Verdict &v) {
                    v.ctFarad = 2.2e-6;
                    // Five digits keep the trailing zeros: 2.2e-6 F becomes 2.2000 µF, against
                    // 2.200 µF on the sheet.
                    v.digits.ct = 5;
                    v.limit = kRecommendedMaxCtFarad;
                }),
            "CT 2.2000 \u00B5F lies above the recommended 100 nF: above it the frequency drifts "
            "with temperature, part tolerances and process",
            "The design's CT, 2.200 \u00B5F, lies above the recommended 100 nF: above it the "
            "frequency drifts with temperature, part tolerances and process." },
        { "RT near the stall, the stall to RT's last digit",
            verdictOf(Finding::NearStall, Subject::Design,
                [](Verdict &v) {
                    v.rtOhm = 457.8682;
                    // Applies to the stall resistance too: 3.8 V / 8.3 mA = 457.83133 ohm is
                    // printed as 457.8313, so that the reader can see RT's 457.8682 lie above it.
                    v.digits.rt = 7;
                    v.marginPercent = 0.008049;
                    v.stallOhm = 3.8 / 0.0083;
                }),
            "RT 457.8682 \u03A9 at its low tolerance lies only 0.008049 % above the stall "
            "resistance of the worst corner, 457.8313 \u03A9: a part or chip just outside its "
            "spread can stop the oscillator",
            "The design's RT, 457.9 \u03A9, at its low tolerance lies only 0.008049 % above the "
            "stall resistance of the worst corner, 457.8 \u03A9: a part or chip just outside its "
            "spread can stop the oscillator." },
        { "the oscillator's delays, and where to calibrate",
            verdictOf(Finding::OscillatorDelays, Subject::Design,
                [](Verdict &v) {
                    // The sheet's text is not just the command line's with a capital and a full
                    // stop: it splits the sentence at the semicolon and drops the option
                    // --measured-freq.
                    v.frequencyHz = 400e3;
                    v.limit = kDelayFreeOscillatorHz;
                }),
            "the oscillator runs at 400.0 kHz, above 250 kHz: the model leaves out the "
            "comparator's and the discharge's delays, which lower the frequency by several "
            "percent there; measure the board and calibrate with --measured-freq",
            "The oscillator runs at 400.0 kHz, above 250 kHz: the model leaves out the "
            "comparator's and the discharge's delays, which lower the frequency by several "
            "percent there. Measure the board and calibrate." },
        { "the family's maximum frequency",
            verdictOf(Finding::AboveMaximumFrequency, Subject::Design,
                [](Verdict &v) {
                    v.frequencyHz = 1.2e6;
                    v.limit = 500e3;
                }),
            "the frequency 1.200 MHz is above 500 kHz, the most for 3842/43",
            "The frequency 1.200 MHz is above 500 kHz, the most for the 3842/43." },
        // 4.5 V, a UCC28C4x's VREF 5.0 V less its lower threshold 0.5 V, over 8.4 mA:
        // 535.714 ohm.
        { "a UCC part's stall, at its own stall voltage",
            verdictOf(Finding::Stalls, Subject::Design,
                [](Verdict &v) {
                    v.part = PartLine::UCC28C4x;
                    v.rtOhm = 400.0;
                    v.currentA = 8.4e-3;
                    // Printed in the sentence as "4.5 V over the 8.4 mA", so it must agree with
                    // the current and the resistance set beside it.
                    v.stallVoltageV = 4.5;
                    v.stallOhm = 535.714;
                }),
            "no oscillation: RT 400.0 \u03A9 is at or below 535.7 \u03A9 (4.5 V over the 8.4 mA "
            "discharge current), so the UCC28C42/43 cannot discharge CT",
            "This design does not oscillate: its RT, 400.0 \u03A9, lies at or too close above "
            "535.7 \u03A9 (4.5 V over the 8.4 mA discharge current) for the UCC28C42/43 to "
            "discharge CT." },
        { "the parts on a UCC28C44/45 beside a UCC28C42/43 design",
            verdictOf(Finding::PartsOn3844, Subject::Design,
                [](Verdict &v) {
                    v.part = PartLine::UCC28C4x;
                    v.frequencyHz = 100e3;
                    v.dutyPercent = 45.0;
                    v.rtOhm = 4135.0;
                    v.ctFarad = 1.984e-9;
                }),
            "a UCC28C44/45 makes 100 kHz at 45 % with RT 4.135 k\u03A9 and CT 1.984 nF",
            "A UCC28C44/45 makes 100 kHz at 45 % with RT 4.135 k\u03A9 and CT 1.984 nF." },
        { "the window's parts on a typical UCC28C42/43",
            verdictOf(Finding::WindowPartsRunDifferently, Subject::Design,
                [](Verdict &v) {
                    // The helper goes first, because it sets currentA to 8.3 mA; called after the
                    // lines below, it would undo their 8.4 mA. The part line also turns "a typical
                    // chip" into "a typical UCC28C44/45".
                    windowPartsOnTypicalChip(v);
                    v.part = PartLine::UCC28C4x;
                    v.currentA = 8.4e-3;
                }),
            "the window's RT 2.741 k\u03A9 and CT 2.978 nF, from its 10 mA model of the 3844/45, "
            "give 97.70 kHz at 45.58 % on a typical UCC28C44/45 (8.4 mA)",
            "The window's RT 2.741 k\u03A9 and CT 2.978 nF, from its 10 mA model of the 3844/45, "
            "give 97.70 kHz at 45.58 % on a typical UCC28C44/45 (8.4 mA)." },
        { "a duty cycle above Dmax",
            verdictOf(Finding::WorstCaseAboveMaximumDuty, Subject::BestPair,
                [](Verdict &v) {
                    // Rounded to four digits, 80.96 %, in both voices; only the sheet calls the
                    // limit Dmax.
                    v.dutyPercent = 80.9615;
                    v.limit = 80.0;
                }),
            "at worst the duty cycle reaches 80.96 %, above the 80 % asked for",
            "At worst the duty cycle reaches 80.96 %, above the Dmax of 80 % asked for." },
        { "the window's 10 mA parts on a typical chip",
            verdictOf(
                Finding::WindowPartsRunDifferently, Subject::Design, windowPartsOnTypicalChip),
            "the window's RT 2.741 k\u03A9 and CT 2.978 nF, from its 10 mA model of the 3844/45, "
            "give 97.70 kHz at 45.58 % on a typical chip (8.3 mA)",
            "The window's RT 2.741 k\u03A9 and CT 2.978 nF, from its 10 mA model of the 3844/45, "
            "give 97.70 kHz at 45.58 % on a typical chip (8.3 mA)." },
        { "the window's 10 mA parts stall at a corner",
            verdictOf(Finding::WindowPartsStall, Subject::Design,
                [](Verdict &v) {
                    windowPartsAtCorner(v);
                    v.rtOhm = 440.0;
                    // 440.0 ohm less the helper's 1 %: 440 x 0.99 = 435.6 ohm, below the corner's
                    // 500.6 ohm.
                    v.stalledRtOhm = 435.6;
                }),
            "the window's RT 440.0 \u03A9 and CT 1.500 nF, from its 10 mA model of the 3844/45, "
            "stall on a chip within its datasheet's limits: RT 440.0 \u03A9 less 1 %, 435.6 "
            "\u03A9, with 7.8 mA "
            "discharge current and a threshold swing of 1.81 V is at or below that chip's stall "
            "resistance 500.6 \u03A9",
            "The window's RT 440.0 \u03A9 and CT 1.500 nF, from its 10 mA model of the 3844/45, "
            "stall on a chip within its datasheet's limits: RT 440.0 \u03A9 less 1 %, 435.6 "
            "\u03A9, with 7.8 mA "
            "discharge current and a threshold swing of 1.81 V is at or below that chip's stall "
            "resistance 500.6 \u03A9." },
    };
    return table;
}

} // namespace

void tst_Words::voicesDiffer_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < voiced().size(); ++i)
        QTest::newRow(voiced()[i].name) << int(i);
}

void tst_Words::voicesDiffer()
{
    QFETCH(int, index);
    // A reference is enough here, unlike in everyFindingWorded, since the table is static and
    // outlives the test.
    const Voiced &v = voiced()[std::size_t(index)];
    // The expected literals hold signs outside Latin-1, such as the ohm sign, so they are decoded
    // as UTF-8. If this comparison fails, the function returns and the sheet's line is not
    // compared for that row.
    QCOMPARE(text(words::commandSentence(v.verdict)), QString::fromUtf8(v.sentence));
    QCOMPARE(text(words::sheetLine(v.verdict, sheetNames())), QString::fromUtf8(v.line));
}

// Runs the slots under a QCoreApplication, so the test needs no display. The moc include after it
// is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Words)
#include "tst_words.moc"
