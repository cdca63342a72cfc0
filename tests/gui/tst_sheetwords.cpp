// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's words: every finding of the engine as a sentence with its numbers, and
// the notations of its figures.
#include "gui/sheetwords.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace tamberlo;
using namespace tamberlo::gui;

// Compares whole sentences and figure notations, character for character, with the text a reader
// of the sheet should see. Findings come from a static table: the data slot passes a row's index,
// and the test looks the row up again, builds the voice that fits its mode and asks verdictText
// for the sentence. Notations take a shorter path, since their data slot already calls the
// formatting functions and the test compares two strings. The verdicts are filled in by hand, so
// the engine's calculations are not exercised here, and a change of wording or rounding has to be
// made in the table too.
class tst_SheetWords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data runs first and its rows feed the
    // slot without the suffix, so both must be renamed together.
    void everyFindingInWords_data();
    void everyFindingInWords();
    void notations_data();
    void notations();
};

namespace {

// One row of the table: a verdict, the mode it is told in and the exact text expected of it.
struct Worded {
    const char *name;
    Verdict verdict;
    // Picks the voice in the test as well: Parts says "RT" and "CT", while the other mode says
    // "The design's RT" and "The design's CT".
    DesignMode mode;
    // Held as bytes that the test decodes as UTF-8, so the ohm, micro and degree signs come out
    // right only where narrow literals are encoded as UTF-8.
    const char *sentence;
};

// Builds a verdict in one expression, so that it can stand inside the table's initializer. The
// callback runs last and must not be empty, as calling an empty std::function throws. It sets just
// the fields its sentence needs; the others stay as the constructor left them.
Verdict verdictOf(
    Finding finding, Subject subject, Family family, const std::function<void(Verdict &)> &numbers)
{
    Verdict v(finding, subject);
    v.family = family;
    numbers(v);
    return v;
}

// Each finding with the numbers it carries, and the sentence the sheet makes of it.
const std::vector<Worded> &wordedFindings()
{
    // Built at the first call and kept until the program ends, so the indexes handed out by the
    // data slot still point at the same rows when the test runs.
    static const std::vector<Worded> table = {
        { "no discharge time",
            verdictOf(Finding::NoDischargeTime, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    // Four significant digits round 99.9999 up, hence "100.0 %" in the sentence.
                    v.dutyPercent = 99.9999;
                    // Taken from the engine's constant while the sentence spells out 100 MΩ, so
                    // changing the constant fails this row until the text follows.
                    v.limit = kMaxRtOhm;
                }),
            DesignMode::Forward,
            "At 100.0 % too little time is left to discharge CT: RT would be above 100 M\u03A9." },
        { "design stalls",
            verdictOf(Finding::Stalls, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 457.9;
                    v.currentA = 0.0083;
                    // 3.8 / 0.0083 is 457.83, shown as 457.8. The RT of 457.9 lies just above it,
                    // which is why the sentence says "at or too close above".
                    v.stallOhm = 3.8 / 0.0083;
                }),
            DesignMode::Forward,
            "This design does not oscillate: its RT, 457.9 \u03A9, lies at or too close above "
            "457.8 \u03A9 (3.8 V over the 8.3 mA discharge current) for the 3842/43 to "
            "discharge CT." },
        { "parts stall",
            verdictOf(Finding::Stalls, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    // Here RT is clearly below the limit of 3.8 V / 10 mA = 380 Ω, and in Parts
                    // mode the sentence says "at or below" instead.
                    v.rtOhm = 330.0;
                    v.currentA = 0.01;
                    v.stallOhm = 380.0;
                }),
            DesignMode::Parts,
            "These parts do not oscillate: RT 330.0 \u03A9 is at or below 380.0 \u03A9 (3.8 V over "
            "the 10 mA discharge current), so the 3844/45 cannot discharge CT." },
        { "CT out of range",
            verdictOf(Finding::CtOutOfRange, Subject::Design, Family::UC3842,
                [](Verdict &v) { v.ctFarad = 1.5; }),
            DesignMode::Forward, "The design needs CT 1.500 F, outside 1 pF to 1 F." },
        { "no standard pair",
            verdictOf(Finding::NoStandardPair, Subject::BestPair, Family::UC3844,
                [](Verdict &v) {
                    // The resistors' series comes from the verdict. The E12 of the capacitors is
                    // not set in this row; it matches the series in the test's voice.
                    v.series = ESeries::E96;
                    // Printed as a figure with four digits, "3.000 %", whereas the frequency limit
                    // below drops its zeros and reads "250 kHz".
                    v.dutyPercent = 3.0;
                    v.limit = 250e3;
                }),
            DesignMode::Forward,
            "No pair of E96 resistors and E12 capacitors oscillates with a duty cycle of at most "
            "3.000 % and at most 250 kHz." },
        { "a corner stalls",
            verdictOf(Finding::CornerStalls, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 475.0;
                    v.tolerancePercent = 1.0;
                    // 475 Ω less 1 % is 470.25 Ω, halfway between two four-digit figures; 470.26
                    // rounds to 470.3 without resting on that tie.
                    v.stalledRtOhm = 470.26;
                    v.currentA = 0.0078;
                    v.swingV = 1.81;
                    // 3.905 / 0.0078 is 500.64, shown as 500.6 and above the 470.3 Ω of the
                    // corner, so the corner stalls.
                    v.stallOhm = 3.905 / 0.0078;
                }),
            DesignMode::Forward,
            "It stalls at a corner of the worst case, so no worst-case figures: RT 475.0 \u03A9 "
            "less 1 %, 470.3 \u03A9, with 7.8 mA discharge current and a threshold swing of "
            "1.81 V is at or below that chip's stall resistance 500.6 \u03A9, where the 3842/43 "
            "cannot discharge CT." },
        { "rounded RT stalls",
            verdictOf(Finding::RoundedRtStalls, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    // Rounded to four digits this becomes 380.0, the stall resistance itself. The
                    // gap of 0.01000 Ω has no field set here: it is the difference between rtOhm
                    // and stallOhm.
                    v.rtOhm = 380.01;
                    v.roundedRtOhm = 380.0;
                    v.stallOhm = 380.0;
                }),
            DesignMode::Forward,
            "RT rounded to four digits, 380.0 \u03A9, would not oscillate: the design's RT lies "
            "only 0.01000 \u03A9 above the stall resistance, 380.0 \u03A9." },
        { "best pair near the worst corner's stall",
            verdictOf(Finding::NearStall, Subject::BestPair, Family::UC3842,
                [](Verdict &v) {
                    v.series = ESeries::E96;
                    v.rtOhm = 511.0;
                    // The margin is printed as given, not worked out from the resistances shown:
                    // 511.0 is about 2 % above 500.6, but the sentence speaks of RT at its low
                    // tolerance.
                    v.marginPercent = 0.35;
                    v.stallOhm = 3.905 / 0.0078;
                }),
            DesignMode::Forward,
            "The RT of pair 1, 511.0 \u03A9, at its low tolerance lies only 0.3500 % above the "
            "stall resistance of the worst corner, 500.6 \u03A9: a part or chip just outside its "
            "spread can stop the oscillator." },
        { "design near the stall, no tolerance",
            verdictOf(Finding::NearStall, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 460.0;
                    // With no tolerance to take off, the margin follows from the two resistances:
                    // 460 / 457.83 is 1.004737, so 0.4737 %.
                    v.marginPercent = 0.4737;
                    v.stallOhm = 3.8 / 0.0083;
                }),
            DesignMode::Forward,
            "The design's RT, 460.0 \u03A9, at its low tolerance lies only 0.4737 % above the "
            "stall resistance of the worst corner, 457.8 \u03A9: a part or chip just outside its "
            "spread can stop the oscillator." },
        { "oscillator above 250 kHz",
            verdictOf(Finding::OscillatorDelays, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    v.frequencyHz = 300e3;
                    v.limit = 250e3;
                }),
            DesignMode::Forward,
            "The oscillator runs at 300.0 kHz, above 250 kHz: the model leaves out the "
            "comparator's and the discharge's delays, which lower the frequency by several "
            "percent there. Measure the board and calibrate." },
        { "temperatures beyond 25 \u00B0C",
            verdictOf(Finding::SpreadAt25CelsiusOnly, Subject::Design, Family::UC3842,
                [](Verdict &v) { v.limit = 25.0; }),
            DesignMode::Forward,
            "The datasheets give the chip's spread at 25 \u00B0C only: the worst case takes it "
            "at every temperature." },
        { "worst case above the maximum",
            verdictOf(Finding::WorstCaseAboveMaximumFrequency, Subject::BestPair, Family::UC3842,
                [](Verdict &v) {
                    v.frequencyHz = 525.5e3;
                    v.limit = 500e3;
                }),
            DesignMode::Forward,
            "At worst the frequency reaches 525.5 kHz, above 500 kHz, the most for the 3842/43." },
        { "parts above the maximum",
            verdictOf(Finding::AboveMaximumFrequency, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    // Each figure gets its own prefix: 1.2e6 turns into "1.200 MHz" although the
                    // limit beside it stays in kHz.
                    v.frequencyHz = 1.2e6;
                    v.limit = 250e3;
                }),
            DesignMode::Parts,
            "The frequency 1.200 MHz is above 250 kHz, the most for the 3844/45." },
        { "a range of currents without the family's",
            verdictOf(Finding::FamilyCurrentOutsideRange, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    // The middle of the given range, which the figures use; familyCurrentA holds
                    // the nominal value that the range leaves out.
                    v.currentA = 0.0083;
                    v.familyCurrentA = 0.01;
                }),
            DesignMode::Forward,
            "The range of discharge currents leaves out the 3844/45's nominal 10 mA: the figures "
            "take its middle, 8.3 mA." },
        { "a frequency without its prefix",
            verdictOf(Finding::FrequencyWithoutPrefix, Subject::Design, Family::UC3842,
                [](Verdict &v) { v.frequencyHz = 65.0; }),
            DesignMode::Forward,
            "At 65.00 Hz the switching frequency is unusually low: 65 kHz may have been meant." },
        { "design too close to the stall to build",
            verdictOf(Finding::TooCloseToStallToBuild, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    v.rtOhm = 3.8 / 0.0083;
                    // Both resistances are the same number here and print alike, so the margin
                    // alone tells them apart. So small a figure is expected in exponent form.
                    v.marginPercent = 9.856e-11;
                    v.stallOhm = 3.8 / 0.0083;
                }),
            DesignMode::Forward,
            "The design's RT, 457.8 \u03A9, lies only 9.856e-11 % above the stall resistance "
            "457.8 \u03A9: too close to the stall to build, as its figures need more than 7 "
            "significant digits, which no part can be bought or trimmed to." },
        { "design's RT below the recommended",
            verdictOf(Finding::RtOutsideRecommendedRange, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    // No field says on which side RT lies: 722.9 is less than the limit of 5000,
                    // so the sentence reads "below". The next row, 200 kΩ against 100 kΩ, covers
                    // "above".
                    v.rtOhm = 722.8915662650602;
                    v.limit = 5e3;
                }),
            DesignMode::Forward,
            "The design's RT, 722.9 \u03A9, lies below the recommended 5 k\u03A9: below it the "
            "frequency drifts with temperature, part tolerances and process." },
        { "given RT above the recommended",
            verdictOf(Finding::RtOutsideRecommendedRange, Subject::Design, Family::UC3844,
                [](Verdict &v) {
                    v.rtOhm = 200e3;
                    v.limit = 100e3;
                }),
            DesignMode::Parts,
            "RT, 200.0 k\u03A9, lies above the recommended 100 k\u03A9: above it the frequency "
            "drifts with temperature, part tolerances and process." },
        { "best pair's CT below the recommended",
            verdictOf(Finding::CtOutsideRecommendedRange, Subject::BestPair, Family::UC3842,
                [](Verdict &v) {
                    v.series = ESeries::E12;
                    // The comparison has to be made in farads, since the printed numbers mislead:
                    // 820 pF is below 1 nF.
                    v.ctFarad = 820e-12;
                    v.limit = 1e-9;
                }),
            DesignMode::Forward,
            "The CT of pair 1, 820.0 pF, lies below the recommended 1 nF: below it the frequency "
            "drifts with temperature, part tolerances and process." },
        { "design's CT above the recommended",
            verdictOf(Finding::CtOutsideRecommendedRange, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    // Its prefix is written with the micro sign U+00B5; the Greek letter mu looks
                    // the same but would fail the comparison.
                    v.ctFarad = 12.655285544553756e-6;
                    v.limit = 100e-9;
                }),
            DesignMode::Forward,
            "The design's CT, 12.66 \u00B5F, lies above the recommended 100 nF: above it the "
            "frequency drifts with temperature, part tolerances and process." },
        { "the 3844/45's parts",
            verdictOf(Finding::PartsOn3844, Subject::Design, Family::UC3842,
                [](Verdict &v) {
                    // The verdict's family is UC3842, yet the sentence names the 3844/45: that
                    // name belongs to the finding and does not follow the family.
                    v.frequencyHz = 100e3;
                    v.dutyPercent = 45.0;
                    v.rtOhm = 2936.2;
                    v.ctFarad = 2.8049e-9;
                }),
            DesignMode::Forward,
            "A 3844/45 makes 100 kHz at 45 % with RT 2.936 k\u03A9 and CT 2.805 nF." },
        { "worst-case duty above Dmax",
            verdictOf(Finding::WorstCaseAboveMaximumDuty, Subject::BestPair, Family::UC3842,
                [](Verdict &v) {
                    v.dutyPercent = 80.9615;
                    v.limit = 80.0;
                }),
            DesignMode::Forward,
            "At worst the duty cycle reaches 80.96 %, above the Dmax of 80 % asked for." },
        { "worst-case duty just below the 3844/45's 50 %",
            verdictOf(Finding::WorstCaseAboveMaximumDuty, Subject::BestPair, Family::UC3844,
                [](Verdict &v) {
                    // Four digits would turn this into 50.00, hiding that it stays below 50 %. The
                    // sentence is therefore expected to show more of them, 49.9996.
                    v.dutyPercent = 49.99962;
                    v.limit = 49.99;
                }),
            DesignMode::Forward,
            "At worst the duty cycle reaches 49.9996 %, above the Dmax of 49.99 % asked for." },
    };
    return table;
}

} // namespace

void tst_SheetWords::everyFindingInWords_data()
{
    // An int is a type Qt Test can already store in a column, so Worded needs no meta-type
    // declaration.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < wordedFindings().size(); ++i)
        QTest::newRow(wordedFindings()[i].name) << int(i);
}

void tst_SheetWords::everyFindingInWords()
{
    QFETCH(int, index);
    const Worded &w = wordedFindings()[std::size_t(index)];
    // Filled by position, so the order matters: the mode, the design's and the best pair's RT, the
    // series, then the design's and the best pair's CT. A verdict about BestPair is worded with
    // the "pair 1" phrases.
    const VerdictVoice voice { w.mode,
        w.mode == DesignMode::Parts ? QStringLiteral("RT") : QStringLiteral("The design's RT"),
        QStringLiteral("The RT of pair 1"), ESeries::E12,
        w.mode == DesignMode::Parts ? QStringLiteral("CT") : QStringLiteral("The design's CT"),
        QStringLiteral("The CT of pair 1") };
    QCOMPARE(verdictText(w.verdict, voice), QString::fromUtf8(w.sentence));
}

// The formatting functions run while the rows are built, so "shown" already holds the result.
void tst_SheetWords::notations_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a figure") << quantityText(722.8915662650602, Unit::Ohm) << "722.9 \u03A9";
    // A plain figure would keep four digits, as in 500.0; the concise form drops the zeros after
    // the point.
    QTest::newRow("a limit, zeros dropped") << conciseText(500e3, Unit::Hertz) << "500 kHz";
    QTest::newRow("a current") << conciseText(0.0083, Unit::Ampere) << "8.3 mA";
    QTest::newRow("a farad in farads") << conciseText(1.0, Unit::Farad) << "1 F";
    QTest::newRow("a picofarad") << conciseText(1e-12, Unit::Farad) << "1 pF";
    // The double nearest to 3.775 lies slightly below it, so two decimals give 3.77 and not 3.78.
    QTest::newRow("an error above") << signedPercentText(3.775) << "+3.77 %";
    QTest::newRow("an error below") << signedPercentText(-0.4213) << "-0.42 %";
    // Zero carries a plus sign too.
    QTest::newRow("no error") << signedPercentText(0.0) << "+0.00 %";
    // Each end is rounded to four digits by itself, hence 88.00 beside 111.2.
    QTest::newRow("a range") << rangeText(88e3, 111.2e3, Unit::Hertz)
                             << "from 88.00 kHz to 111.2 kHz";
}

void tst_SheetWords::notations()
{
    QFETCH(QString, shown);
    QFETCH(QString, expected);
    QCOMPARE(shown, expected);
}

// Starts a QCoreApplication without a GUI, so the test runs on machines with no display.
QTEST_GUILESS_MAIN(tst_SheetWords)
#include "tst_sheetwords.moc"
