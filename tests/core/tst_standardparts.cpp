// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the best standard pairs, held against ranking every pair of standard values
// with the oscillator worked out afresh from its circuit.
#include "core/eseries.h"
#include "core/family.h"
#include "core/standardparts.h"
#include "oracle/eseries.h"
#include "oracle/oscillator.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tamberlo;

// Checks the search for standard RT and CT pairs, its ranking rule and its candidate lists. Each
// _data method fills a table, and the test slot of the same name runs once per row, fetching the
// columns by name. Expected results flow from the oracle's circuit through pointOf to scoreOf and
// on to bruteForceScores; the pairs under test are scored again by that route, so their own
// figures are not taken on trust. The designs() table feeds both the brute-force comparison and
// the nested-series check. The slots share no changing state and can run in any order.
Q_DECLARE_METATYPE(tamberlo::ESeries)
Q_DECLARE_METATYPE(tamberlo::Family)

namespace {

// Per-family ceilings. scoreOf reads only the frequency limit, since its duty ceiling comes from
// the design; the duty limit and the nominal current serve the sweep in pairsStayWithinLimits.
struct Limits {
    double maxFrequencyHz;
    double maxDutyPercent;
    double nominalCurrentA;
};

// From the controllers' datasheets, and the model's discharge currents.
Limits limitsOf(Family family)
{
    return family == Family::UC3842 ? Limits { 500e3, 100.0, oracle::kNominalCurrent3842 }
                                    : Limits { 250e3, 50.0, oracle::kNominalCurrent3844 };
}

// What a pair does, in the circuit.
struct Point {
    bool oscillates;
    double frequencyHz;
    double dutyPercent;
};

// The oracle is told whether the output is halved, which holds for UC3844: its output runs at half
// the oscillator's frequency. Both figures returned are therefore those of the output, as in a
// design.
Point pointOf(double rtOhm, double ctFarad, Family family, double currentA)
{
    const oracle::Point p
        = oracle::operatingPoint(rtOhm, ctFarad, family == Family::UC3844, currentA);
    // Parts that stall give a NaN frequency. It has to be caught here, because every comparison
    // with NaN is false and the limit checks in scoreOf would let such a pair through.
    if (!std::isfinite(p.frequencyHz))
        return { false, 0.0, 0.0 };
    return { true, p.frequencyHz, p.dutyPercent };
}

// What is asked for. The frequency is a target that may be missed on either side, while
// maxDutyPercent is a ceiling that a pair may only approach from below. scoreOf divides by both,
// so neither may be zero.
struct Design {
    Family family;
    double frequencyHz;
    double maxDutyPercent;
    double currentA;
};

// The score of a pair, or a negative number where the pair is not feasible.
double scoreOf(double rtOhm, double ctFarad, const Design &design)
{
    const Point p = pointOf(rtOhm, ctFarad, design.family, design.currentA);
    const Limits limits = limitsOf(design.family);
    if (!p.oscillates || p.dutyPercent > design.maxDutyPercent
        || p.frequencyHz > limits.maxFrequencyHz)
        return -1.0;
    // The worse of two relative misses counts. For 100 kHz and 50 %, a pair giving 97 kHz and 49 %
    // misses by 0.03 and 0.02 and scores 0.03. Both terms are at least zero once the duty check
    // has passed, so -1 cannot be mistaken for a score.
    return std::max(std::abs(p.frequencyHz - design.frequencyHz) / design.frequencyHz,
        (design.maxDutyPercent - p.dutyPercent) / design.maxDutyPercent);
}

// Every value of the series from 10^low to 10^high, from the standard's decade.
std::vector<double> standardValues(ESeries series, int low, int high)
{
    // The loop stops short of `high`, and the closing power of ten is added on its own. From 1 to
    // 7 with E6 that makes 6 * 6 + 1 = 37 values, 10 ohm to 10 Mohm with both ends included.
    std::vector<double> values;
    for (int exponent = low; exponent < high; ++exponent) {
        for (double mantissa : oracle::decade(series))
            values.push_back(mantissa * std::pow(10.0, exponent));
    }
    values.push_back(std::pow(10.0, high));
    return values;
}

// The scores of the `count` best of all pairs of RT from 10 ohm to 10 Mohm and CT from 1 pF
// to 1 mF, lowest first.
std::vector<double> bruteForceScores(const Design &design, PartSeries series, int count)
{
    std::vector<double> scores;
    // Built once, outside the RT loop, since it is walked again for every RT. With E192 for both
    // parts there are 1153 by 1729 pairs, close to two million.
    const std::vector<double> cts = standardValues(series.ct, -12, -3);
    for (double rt : standardValues(series.rt, 1, 7)) {
        for (double ct : cts) {
            const double score = scoreOf(rt, ct, design);
            if (score >= 0.0)
                scores.push_back(score);
        }
    }
    // Clipped to the number of feasible pairs, so a design with fewer than `count` gives a shorter
    // list and one with none gives an empty list. Only the part up to `end` is put in order; the
    // rest is dropped.
    const auto end = scores.begin()
        + std::min<std::ptrdiff_t>(count, static_cast<std::ptrdiff_t>(scores.size()));
    std::partial_sort(scores.begin(), end, scores.end());
    scores.erase(end, scores.end());
    return scores;
}

// Splits a positive value into a power of ten and a mantissa, then looks the mantissa up in the
// oracle's decade. The match is relative, because scaling by a power of ten and back can change
// the last digits.
bool isStandard(double value, ESeries series)
{
    // The small offset keeps a power of ten in its own decade when its logarithm comes out a hair
    // below the whole number. Without it 1e-12 could be read as 10 times 1e-13.
    const double exponent = std::floor(std::log10(value) + 1e-9);
    const double mantissa = value / std::pow(10.0, exponent);
    for (double v : oracle::decade(series)) {
        if (std::abs(v - mantissa) <= 1e-12 * v)
            return true;
    }
    // A mantissa of 10 is the 1 of the next decade, which every series has.
    return std::abs(mantissa - 10.0) <= 1e-12;
}

const char *nameOf(ESeries series)
{
    return seriesName(series);
}

// The designs every check runs over: the ones a designer meets, the corners of each family's
// range and the ones where a nearest-neighbour choice goes wrong.
struct NamedDesign {
    const char *name;
    Design design;
};

const std::vector<NamedDesign> &designs()
{
    // Built on the first call and shared from then on. The figures in each row are the frequency
    // in Hz, the duty ceiling in percent and the discharge current in A. The 9.7 % row is the
    // counterpart of the 9 % row in noFeasiblePair_data: 459 ohm gives 9.66 %, which fits under
    // the first ceiling but not the second.
    static const std::vector<NamedDesign> all {
        { "3842 52 kHz 90 %", { Family::UC3842, 52e3, 90.0, 8.3e-3 } },
        { "3842 300 kHz 60 %", { Family::UC3842, 300e3, 60.0, 8.3e-3 } },
        { "3842 100 kHz 50 %", { Family::UC3842, 100e3, 50.0, 8.3e-3 } },
        { "3842 100 kHz 20 %", { Family::UC3842, 100e3, 20.0, 8.3e-3 } },
        { "3842 100 kHz 9.7 %, one RT left in E192", { Family::UC3842, 100e3, 9.7, 8.3e-3 } },
        { "3842 65 kHz 45 % at 7.8 mA", { Family::UC3842, 65e3, 45.0, 7.8e-3 } },
        { "3842 500 kHz 45 %", { Family::UC3842, 500e3, 45.0, 8.3e-3 } },
        { "3842 20 kHz 70 %", { Family::UC3842, 20e3, 70.0, 8.3e-3 } },
        { "3842 1 kHz 99 %", { Family::UC3842, 1e3, 99.0, 8.3e-3 } },
        { "3842 10 Hz 50 %, CT near 1 mF", { Family::UC3842, 10.0, 50.0, 8.3e-3 } },
        { "3844 100 kHz 45 %", { Family::UC3844, 100e3, 45.0, 10e-3 } },
        { "3844 250 kHz 40 %", { Family::UC3844, 250e3, 40.0, 10e-3 } },
        { "3844 50 kHz 25 %", { Family::UC3844, 50e3, 25.0, 10e-3 } },
        { "3844 130 kHz 49.5 % at 8.8 mA", { Family::UC3844, 130e3, 49.5, 8.8e-3 } },
    };
    return all;
}

} // namespace

// Lets QTest carry the type in a data column. The macro specialises a Qt template, so it has to
// stand at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Design)
Q_DECLARE_METATYPE(tamberlo::PartSeries)

class tst_StandardParts : public QObject {
    Q_OBJECT

private slots:
    void equalsBruteForce_data();
    void equalsBruteForce();
    void finerSeriesNeverScoresWorse_data();
    void finerSeriesNeverScoresWorse();
    void pairsStayWithinLimits_data();
    void pairsStayWithinLimits();
    void noFeasiblePair_data();
    void noFeasiblePair();
    void ranksTiesByFrequencyThenRt_data();
    void ranksTiesByFrequencyThenRt();
    void candidatesAreTheSeriesValues_data();
    void candidatesAreTheSeriesValues();
};

void tst_StandardParts::equalsBruteForce_data()
{
    QTest::addColumn<PartSeries>("series");
    QTest::addColumn<int>("count");
    QTest::addColumn<Design>("design");
    for (const NamedDesign &d : designs()) {
        for (ESeries series : kSeries) {
            for (int count : { 1, 12 }) {
                // addRow formats its text like printf, so a literal percent sign there is written
                // twice. The names from designs() go in as arguments and keep their single one.
                QTest::addRow("%s, %s, top %d", d.name, nameOf(series), count)
                    << PartSeries { series, series } << count << d.design;
            }
        }
        // Resistors and capacitors as they are stocked, and the other way round.
        for (const PartSeries mixed :
            { PartSeries { ESeries::E96, ESeries::E12 }, PartSeries { ESeries::E192, ESeries::E6 },
                PartSeries { ESeries::E12, ESeries::E96 } }) {
            // Different series for RT and CT show up a search that swaps the two, which the rows
            // with equal series cannot do.
            QTest::addRow("%s, RT %s, CT %s, top 5", d.name, nameOf(mixed.rt), nameOf(mixed.ct))
                << mixed << 5 << d.design;
        }
    }
    QTest::addRow("3842 100 kHz 50 %%, E6, top 50") << PartSeries { ESeries::E6,
        ESeries::E6 } << 50 << Design { Family::UC3842, 100e3, 50.0, 8.3e-3 };
    QTest::addRow("3844 250 kHz 40 %%, E192, top 50") << PartSeries { ESeries::E192,
        ESeries::E192 } << 50 << Design { Family::UC3844, 250e3, 40.0, 10e-3 };
}

void tst_StandardParts::equalsBruteForce()
{
    QFETCH(PartSeries, series);
    QFETCH(int, count);
    QFETCH(Design, design);
    const std::vector<double> expected = bruteForceScores(design, series, count);
    // The chip model gets the same discharge current as the oracle; with another one the two sides
    // would be ranking different circuits.
    const std::vector<StandardPair> pairs
        = bestStandardPairs({ design.family, design.frequencyHz, design.maxDutyPercent,
                                chipModel(design.family, design.currentA) },
            series, count);
    // Has to hold before the loop, which reads expected[i] for every pair returned.
    QCOMPARE(pairs.size(), expected.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const StandardPair &pair = pairs[i];
        QVERIFY(isStandard(pair.rtOhm, series.rt));
        QVERIFY(isStandard(pair.ctFarad, series.ct));
        const double score = scoreOf(pair.rtOhm, pair.ctFarad, design);
        // Scores are compared rank by rank, not the pairs themselves, since several pairs can
        // score alike. ranksBefore also treats scores 1e-13 apart as a tie and may put the
        // slightly worse one first, so the score at a rank can differ a little from the strictly
        // sorted list.
        QVERIFY2(std::abs(score - expected[i]) <= 2e-12,
            qPrintable(QStringLiteral("rank %1: RT %2, CT %3 scores %4, best %5")
                           .arg(i + 1)
                           .arg(pair.rtOhm)
                           .arg(pair.ctFarad)
                           .arg(score, 0, 'g', 17)
                           .arg(expected[i], 0, 'g', 17)));
        // Separate from the ranking: the score, frequency and duty cycle that the pair itself
        // reports must be the circuit's too.
        QVERIFY(std::abs(pair.score - score) <= 1e-13);
        const Point p = pointOf(pair.rtOhm, pair.ctFarad, design.family, design.currentA);
        QVERIFY(std::abs(pair.frequencyHz - p.frequencyHz) <= 1e-13 * p.frequencyHz);
        QVERIFY(std::abs(pair.dutyPercent - p.dutyPercent) <= 1e-13 * p.dutyPercent);
    }
}

void tst_StandardParts::finerSeriesNeverScoresWorse_data()
{
    QTest::addColumn<ESeries>("coarse");
    QTest::addColumn<ESeries>("fine");
    QTest::addColumn<Design>("design");
    // Only series that contain one another belong here, as the guarantee rests on the finer one
    // offering every coarse value. E24 is not paired with E48, E96 or E192: its 2.7, for one, is
    // in none of them.
    const std::pair<ESeries, ESeries> nested[] = {
        { ESeries::E6, ESeries::E12 },
        { ESeries::E12, ESeries::E24 },
        { ESeries::E6, ESeries::E24 },
        { ESeries::E48, ESeries::E96 },
        { ESeries::E96, ESeries::E192 },
        { ESeries::E48, ESeries::E192 },
    };
    for (const NamedDesign &d : designs()) {
        for (const auto &[coarse, fine] : nested) {
            QTest::addRow("%s, %s in %s", d.name, nameOf(coarse), nameOf(fine))
                << coarse << fine << d.design;
        }
    }
}

void tst_StandardParts::finerSeriesNeverScoresWorse()
{
    QFETCH(ESeries, coarse);
    QFETCH(ESeries, fine);
    QFETCH(Design, design);
    const PartsTarget target { design.family, design.frequencyHz, design.maxDutyPercent,
        chipModel(design.family, design.currentA) };
    const std::vector<StandardPair> coarsePairs = bestStandardPairs(target, coarse, 1);
    const std::vector<StandardPair> finePairs = bestStandardPairs(target, fine, 1);
    // Every pair of the coarse series is one of the fine series too.
    if (coarsePairs.empty())
        return;
    // The coarse pair is open to the fine series as well, so finding nothing here means that a
    // feasible pair was missed. front() below also needs a non-empty list.
    QVERIFY(!finePairs.empty());
    const double coarseScore
        = scoreOf(coarsePairs.front().rtOhm, coarsePairs.front().ctFarad, design);
    const double fineScore = scoreOf(finePairs.front().rtOhm, finePairs.front().ctFarad, design);
    // The slack allows for ties, where the pair ranked first may score a trace above the lowest.
    QVERIFY2(fineScore <= coarseScore + 1e-12,
        qPrintable(QStringLiteral("%1 scores %2, %3 scores %4")
                       .arg(nameOf(fine))
                       .arg(fineScore)
                       .arg(nameOf(coarse))
                       .arg(coarseScore)));
}

// Over a sweep of designs, every ranked pair keeps the duty cycle at or below the maximum
// and the frequency at or below the family's.
void tst_StandardParts::pairsStayWithinLimits_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<ESeries>("series");
    for (Family family : kFamilies) {
        for (ESeries series : kSeries) {
            QTest::addRow("%s %s", family == Family::UC3842 ? "3842" : "3844", nameOf(series))
                << family << series;
        }
    }
}

void tst_StandardParts::pairsStayWithinLimits()
{
    QFETCH(Family, family);
    QFETCH(ESeries, series);
    const Limits limits = limitsOf(family);
    int designsWithPairs = 0;
    // Whole steps that doubles hold exactly: 10, 45 and so on up to 500 kHz for UC3842, so its
    // limit itself is tried, and up to 220 kHz for UC3844.
    for (double f = 10e3; f <= limits.maxFrequencyHz; f += 35e3) {
        // The step is a fiftieth of the family's maximum: 2 % for UC3842, giving 1, 3, up to 99 %,
        // and 1 % for UC3844, giving 1 up to 49 %.
        for (double duty = 1.0; duty < limits.maxDutyPercent;
             duty += 0.5 * limits.maxDutyPercent / 25.0) {
            const std::vector<StandardPair> pairs = bestStandardPairs(
                { family, f, duty, chipModel(family, limits.nominalCurrentA) }, series, 5);
            // Designs with a very low duty ceiling have no pair, and the loop below then checks
            // nothing. The count proves at the end that some designs were really checked.
            designsWithPairs += pairs.empty() ? 0 : 1;
            for (const StandardPair &pair : pairs) {
                const Point p = pointOf(pair.rtOhm, pair.ctFarad, family, limits.nominalCurrentA);
                QVERIFY(p.oscillates);
                // No tolerance here: the ceiling is a hard limit, both for the duty cycle worked
                // out from the circuit and for the one the pair reports.
                QVERIFY2(p.dutyPercent <= duty,
                    qPrintable(QStringLiteral("%1 Hz, %2 %: RT %3 gives %4 %")
                                   .arg(f)
                                   .arg(duty)
                                   .arg(pair.rtOhm)
                                   .arg(p.dutyPercent, 0, 'g', 17)));
                QVERIFY(p.frequencyHz <= limits.maxFrequencyHz);
                QCOMPARE(pair.dutyPercent <= duty, true);
            }
        }
    }
    QVERIFY(designsWithPairs > 0);
}

// Just above the stall resistance the duty cycle is already 6 to 17 %, by series and family:
// below that no standard RT keeps within the maximum.
void tst_StandardParts::noFeasiblePair_data()
{
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<Design>("design");
    // The lowest RT that oscillates at 8.3 mA: 459 Ohm in E192 (9.66 %), 470 Ohm in E24
    // (16.2 %); at 10 mA 390 Ohm in E12 (8.09 %).
    QTest::newRow("3842 100 kHz 9 %, E192")
        << ESeries::E192 << Design { Family::UC3842, 100e3, 9.0, 8.3e-3 };
    QTest::newRow("3842 100 kHz 16 %, E24")
        << ESeries::E24 << Design { Family::UC3842, 100e3, 16.0, 8.3e-3 };
    QTest::newRow("3844 100 kHz 8 %, E12")
        << ESeries::E12 << Design { Family::UC3844, 100e3, 8.0, 10e-3 };
}

void tst_StandardParts::noFeasiblePair()
{
    QFETCH(ESeries, series);
    QFETCH(Design, design);
    // The ranking of every pair must come up empty first, so that the search is held to a result
    // shown by the circuit and not just to the row's figures.
    QVERIFY(bruteForceScores(design, { series, series }, 1).empty());
    QVERIFY(bestStandardPairs({ design.family, design.frequencyHz, design.maxDutyPercent,
                                  chipModel(design.family, design.currentA) },
        series, 3)
                .empty());
}

void tst_StandardParts::ranksTiesByFrequencyThenRt_data()
{
    QTest::addColumn<double>("scoreA");
    QTest::addColumn<double>("frequencyErrorA");
    QTest::addColumn<double>("rtA");
    QTest::addColumn<double>("scoreB");
    QTest::addColumn<double>("frequencyErrorB");
    QTest::addColumn<double>("rtB");
    QTest::addColumn<bool>("aFirst");
    // In this row and the next, the pair with the lower score has the larger frequency error and
    // the larger RT, so only the score can put it first.
    QTest::newRow("lower score") << 0.010 << 0.010 << 1000.0 << 0.011 << 0.001 << 100.0 << true;
    QTest::newRow("higher score") << 0.011 << 0.001 << 100.0 << 0.010 << 0.010 << 1000.0 << false;
    // A scores higher by 1e-13, which counts as equal, so the frequency error decides. It is taken
    // by size: 0.001 beats 0.002 whatever the sign.
    QTest::newRow("scores 1e-13 apart tie, smaller frequency error")
        << 0.0200000000001 << -0.001 << 1000.0 << 0.02 << 0.002 << 100.0 << true;
    // The same pairs with a gap of 1e-11 are no longer tied, and B's lower score wins despite its
    // larger frequency error.
    QTest::newRow("scores 1e-11 apart do not tie")
        << 0.02000000001 << -0.001 << 1000.0 << 0.02 << 0.002 << 100.0 << false;
    // Errors of 0.01 and -0.01 are equal in size, which leaves RT to decide: 470 ohm goes before
    // 510 ohm.
    QTest::newRow("tie, same frequency error, smaller RT")
        << 0.03 << 0.01 << 470.0 << 0.03 << -0.01 << 510.0 << true;
    QTest::newRow("tie, same frequency error, larger RT")
        << 0.03 << 0.01 << 510.0 << 0.03 << -0.01 << 470.0 << false;
}

void tst_StandardParts::ranksTiesByFrequencyThenRt()
{
    QFETCH(double, scoreA);
    QFETCH(double, frequencyErrorA);
    QFETCH(double, rtA);
    QFETCH(double, scoreB);
    QFETCH(double, frequencyErrorB);
    QFETCH(double, rtB);
    QFETCH(bool, aFirst);
    // CT and the fields set to zero are the same in both pairs, so they cannot affect the order.
    const StandardPair a { rtA, 1e-9, 0.0, 0.0, frequencyErrorA, 0.0, scoreA };
    const StandardPair b { rtB, 1e-9, 0.0, 0.0, frequencyErrorB, 0.0, scoreB };
    QCOMPARE(ranksBefore(a, b), aFirst);
    // Asking the other way round catches a comparison that puts both pairs first, or neither,
    // which sorting could not work with.
    QCOMPARE(ranksBefore(b, a), !aFirst);
}

void tst_StandardParts::candidatesAreTheSeriesValues_data()
{
    QTest::addColumn<ESeries>("series");
    QTest::addColumn<int>("perDecade");
    QTest::newRow("E6") << ESeries::E6 << 6;
    QTest::newRow("E12") << ESeries::E12 << 12;
    QTest::newRow("E24") << ESeries::E24 << 24;
    QTest::newRow("E48") << ESeries::E48 << 48;
    QTest::newRow("E96") << ESeries::E96 << 96;
    QTest::newRow("E192") << ESeries::E192 << 192;
}

// Six decades of RT from 10 ohm and nine of CT from 1 pF, each closed by the next power of ten.
void tst_StandardParts::candidatesAreTheSeriesValues()
{
    QFETCH(ESeries, series);
    QFETCH(int, perDecade);
    const std::vector<double> &rts = standardResistorsOhm(series);
    const std::vector<double> &cts = standardCapacitorsFarad(series);
    // For E12 that is 73 resistors and 109 capacitors.
    QCOMPARE(rts.size(), std::size_t(6 * perDecade + 1));
    QCOMPARE(cts.size(), std::size_t(9 * perDecade + 1));
    // QCOMPARE allows doubles a tiny relative difference, so the ends need not match to the last
    // bit.
    QCOMPARE(rts.front(), 10.0);
    QCOMPARE(rts.back(), 10e6);
    QCOMPARE(cts.front(), 1e-12);
    QCOMPARE(cts.back(), 1e-3);
    QVERIFY(std::is_sorted(rts.begin(), rts.end()));
    QVERIFY(std::is_sorted(cts.begin(), cts.end()));
    for (double v : rts)
        QVERIFY(isStandard(v, series));
    for (double v : cts)
        QVERIFY(isStandard(v, series));
}

// The tests need no event loop, so main is made without an application object. The moc output is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_APPLESS_MAIN(tst_StandardParts)
#include "tst_standardparts.moc"
