// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where a design is evaluated: what a front end asks (a design to meet, or
// parts on a board), and everything the model says of it, as numbers and typed verdicts.
// No text: the command line and the window word the verdicts themselves.
#pragma once

#include "core/chip.h"
#include "core/digits.h"
#include "core/eseries.h"
#include "core/family.h"
#include "core/part.h"
#include "core/quantity.h"
#include "core/standardparts.h"
#include "core/timing.h"
#include "core/worstcase.h"

#include <limits>
#include <optional>
#include <vector>

namespace tamberlo {

// The ranges a design is evaluated in. Wide enough for every real design, narrow enough that
// every answer inside them is a finite, printable number. The frequency runs from
// kMinFrequencyHz up to the family's maximum, the duty cycle from above 0 to below the
// family's maximum.
inline constexpr double kMinFrequencyHz = 1.0;
inline constexpr double kMinRtOhm = 1.0;
inline constexpr double kMaxRtOhm = 100e6;
inline constexpr double kMinCtFarad = 1e-12;
inline constexpr double kMaxCtFarad = 1.0;
inline constexpr double kMaxTolerancePercent = 50.0; // from 0
// The tolerances the design sheet and the command line take unless told otherwise.
inline constexpr double kDefaultRtTolerancePercent = 1.0;
inline constexpr double kDefaultCtTolerancePercent = 5.0;
inline constexpr double kMinDischargeCurrentA = 1e-3;
inline constexpr double kMaxDischargeCurrentA = 100e-3;

// The datasheets' recommended ranges of the timing parts: below them the frequency drifts
// over temperature, part tolerances and process variations.
inline constexpr double kRecommendedMinRtOhm = 5e3;
inline constexpr double kRecommendedMaxRtOhm = 100e3;
inline constexpr double kRecommendedMinCtFarad = 1e-9;
inline constexpr double kRecommendedMaxCtFarad = 100e-9;

// Where a part lies against its recommended range; a value at a bound lies inside.
enum class RangeSide { Below, Inside, Above };
RangeSide recommendedRtSide(double rtOhm) noexcept;
RangeSide recommendedCtSide(double ctFarad) noexcept;

// A forward frequency below this reads as a kilohertz figure without its "k" where the family
// could make that many kilohertz (Finding::FrequencyWithoutPrefix).
inline constexpr double kPrefixHintBelowHz = 1e3;

// Closer than this to the stall resistance, and with no tolerance given, RT is at the mercy
// of any real part's spread.
inline constexpr double kStallMarginWithoutTolerancePercent = 1.0;

// The spread of the chip's discharge current from part to part, lowest first.
struct CurrentRange {
    double lowA;
    double highA;
};

enum class DesignMode {
    Forward, // RT and CT for a frequency and a maximum duty cycle
    Parts, // the frequency and duty cycle that given RT and CT make
};

// What a front end asks, every value read and inside its range (see above).
struct DesignRequest {
    DesignMode mode = DesignMode::Forward;
    Family family = Family::UC3842;
    // The line of parts on the board: its thresholds, reference, current and spread, and its
    // frequency limit.
    PartLine part = PartLine::UC384x;
    double frequencyHz = 0.0; // Forward: the output (switching) frequency
    double dutyPercent = 0.0; // Forward: the maximum duty cycle
    double rtOhm = 0.0; // Parts
    double ctFarad = 0.0; // Parts
    // One current replaces the part's typical current everywhere and leaves the current's
    // spread out of the worst case; a range is the spread the worst case covers, and the
    // nominal figures take a current inside it (nominalCurrentInRangeA). Neither: the part's
    // spread at 25 °C (lineSpread()).
    std::optional<double> dischargeCurrentA;
    std::optional<CurrentRange> dischargeCurrentRange;
    // The thresholds' swing about the part's centre, likewise: one swing replaces the part's
    // typical swing and leaves the swing's spread out; a range is the spread covered. Neither:
    // the part's spread. Each above kMinSwingV and below the part's maxSwingV().
    std::optional<double> thresholdSwingV;
    std::optional<Span> thresholdSwingRange;
    // The temperatures the chip's spread is taken over: 25 °C where none is given.
    std::optional<TemperatureRange> temperature;
    // Forward: the best standard pairs, RT from one series and CT from another, where both
    // are given; pairCount of them, 1 to kMaxRankedPairs.
    std::optional<ESeries> rtSeries;
    std::optional<ESeries> ctSeries;
    int pairCount = 1;
    // How far the built parts may stray, in percent, where given. A tolerance or a current
    // range asks for the worst case.
    std::optional<double> rtTolerancePercent;
    std::optional<double> ctTolerancePercent;
};

// What a verdict is about. Failures leave the design without an answer; warnings come with
// one. Each enumerator names the numbers of Verdict it sets; the others stay NaN.
enum class Finding {
    // Failure: so close below the family's maximum duty cycle that almost no time is left to
    // discharge CT, and RT would exceed the range. dutyPercent; limit: kMaxRtOhm.
    NoDischargeTime,
    // Failure: RT at or below the stall resistance, so that CT never discharges (forward: the
    // design's RT lies so close above it that the parts cannot be told from parts that stall).
    // rtOhm, currentA, stallOhm, stallVoltageV.
    Stalls,
    // Failure: the design needs a CT outside the range. ctFarad.
    CtOutOfRange,
    // Failure: no pair of the series oscillates within the duty cycle asked for and the
    // family's frequency. dutyPercent; limit: the family's maximum frequency; series (RT's).
    NoStandardPair,
    // Warning: parts that run on the nominal chip stall at a corner of the worst case (RT at
    // its low tolerance, the lowest current, the widest swing), so that no worst-case figures
    // are given. rtOhm (the built part), tolerancePercent (RT's, where given), stalledRtOhm,
    // currentA (there), swingV (there), stallOhm (there).
    CornerStalls,
    // Warning: RT rounded to four significant digits lies at or below the stall resistance.
    // rtOhm (the design's), roundedRtOhm, stallOhm.
    RoundedRtStalls,
    // Warning: an RT whose low tolerance lies less than kStallMarginWithoutTolerancePercent
    // above the stall resistance of the worst corner (the lowest current, the widest swing).
    // subject; rtOhm; marginPercent (at that corner); stallOhm (there); requiredMarginPercent
    // stays NaN; series where the RT is a standard one.
    NearStall,
    // Warning: at a corner of the tolerances the frequency exceeds the family's maximum.
    // frequencyHz (the highest); limit.
    WorstCaseAboveMaximumFrequency,
    // Warning: the parts' frequency exceeds the family's maximum. frequencyHz; limit.
    AboveMaximumFrequency,
    // Warning: a range of discharge currents is given that leaves out the family's nominal
    // one, so that the nominal figures take the range's middle (see nominalCurrentInRangeA).
    // currentA (the middle); familyCurrentA.
    FamilyCurrentOutsideRange,
    // Warning, a hint: a forward frequency below 1 kHz whose value in kilohertz the family
    // could make, as if a "k" was left out. frequencyHz.
    FrequencyWithoutPrefix,
    // Warning: a part needs more than kMaxBuildableDigits significant digits (see
    // FigureDigits), so that its design lies too close to the stall to build. subject; rtOhm;
    // marginPercent; stallOhm (at the nominal current); series where the RT is a standard one.
    TooCloseToStallToBuild,
    // Warning: an RT lies outside the recommended kRecommendedMinRtOhm to
    // kRecommendedMaxRtOhm. subject; rtOhm; limit (the bound it lies beyond); series where the
    // RT is a standard one.
    RtOutsideRecommendedRange,
    // Warning: a CT lies outside the recommended kRecommendedMinCtFarad to
    // kRecommendedMaxCtFarad. subject; ctFarad; limit (the bound it lies beyond); series (the
    // capacitors') where the CT is a standard one.
    CtOutsideRecommendedRange,
    // Warning, a hint: a 3842/43 design whose RT lies below kRecommendedMinRtOhm, and the
    // 3844/45 parts for the same output frequency and maximum duty cycle
    // (DesignResult::uc3844Parts), where its RT is the larger. frequencyHz; dutyPercent; rtOhm and
    // ctFarad (the 3844/45's).
    PartsOn3844,
    // Warning: at a corner of the tolerances the duty cycle, printed to four digits, exceeds
    // the maximum duty cycle asked for, printed alike (forward designs only). subject (that of
    // the parts the worst case is of); dutyPercent (the highest); limit (the one asked for).
    WorstCaseAboveMaximumDuty,
    // Warning: the oscillator runs above kDelayFreeOscillatorHz, where the comparator's and
    // the discharge's delays, which the model leaves out, lower the frequency by several
    // percent. frequencyHz (the oscillator's); limit.
    OscillatorDelays,
    // Warning: a temperature range reaching beyond 25 °C, at which alone the datasheets give
    // the chip's spread; the worst case takes the spread at 25 °C. limit (25 °C).
    SpreadAt25CelsiusOnly,
    // Warning, the sheet's: the window's own parts for the design (its quick formula, with the
    // family's current familyTraits().dischargeCurrentA: 10 mA for 3844/45) are not the
    // design's, and on the nominal chip they give another frequency or duty cycle. rtOhm and
    // ctFarad (the window's); familyCurrentA (the window's current); currentA (the nominal
    // chip's); frequencyHz and dutyPercent (what the window's parts give on it).
    WindowPartsRunDifferently,
    // Warning, the sheet's: the window's own parts stall on a chip within the spread: on the
    // nominal chip itself, or at a corner of the worst case (RT at its low tolerance, the
    // lowest current, the widest swing). rtOhm and ctFarad (the window's); familyCurrentA (the
    // window's current); stalledRtOhm (RT there), tolerancePercent (RT's, where the corner
    // takes it), currentA, swingV and stallOhm (of the chip that stalls).
    WindowPartsStall,
};

// Above this oscillator frequency the delays the model leaves out lower the frequency by
// several percent (Finding::OscillatorDelays).
inline constexpr double kDelayFreeOscillatorHz = 250e3;

// Which RT a verdict speaks of.
enum class Subject {
    Design, // the design's exact RT, or the given one
    BestPair, // the best standard pair's RT
};

inline constexpr double kNotSet = std::numeric_limits<double>::quiet_NaN();

struct Verdict {
    explicit Verdict(Finding f, Subject s = Subject::Design) noexcept
        : finding(f)
        , subject(s)
    {
    }

    Finding finding;
    Subject subject;
    Family family = Family::UC3842; // of the design it speaks of
    PartLine part = PartLine::UC384x; // likewise
    std::optional<ESeries> series;
    double rtOhm = kNotSet;
    double roundedRtOhm = kNotSet;
    double stalledRtOhm = kNotSet;
    double ctFarad = kNotSet;
    double frequencyHz = kNotSet;
    double dutyPercent = kNotSet;
    double currentA = kNotSet;
    double familyCurrentA = kNotSet;
    double stallOhm = kNotSet;
    // The voltage across RT at the lower threshold, VREF − VL, over the current stallOhm is
    // of: the chip's own (3.8 V for the UC384x's typical one).
    double stallVoltageV = kNotSet;
    double swingV = kNotSet;
    double marginPercent = kNotSet;
    double requiredMarginPercent = kNotSet;
    double tolerancePercent = kNotSet;
    double limit = kNotSet;
    // The significant digits that the RT and the CT it names print with, as the figures of
    // the design or pair print (see FigureDigits), so that its words and the table agree.
    FigureDigits digits = {};
};

bool isFailure(Finding finding) noexcept;

// A verdict's stable name, for scripts (tamberlo-calc --json): kebab case, one for each
// finding and, for a part outside its recommended range, one for each side of it
// ("rt-below-recommended", "rt-above-recommended"). Codes never change with the words; a new
// finding gets a new one.
const char *findingCode(const Verdict &verdict) noexcept;

// A standard pair with how far its RT lies above the stall resistance, its times and the
// digits it prints with.
struct RankedPair {
    StandardPair pair;
    double stallMarginPercent;
    OscillatorTimes times = {};
    FigureDigits digits = {};
};

// The worst case over the tolerances, for the parts that would be built: the best standard
// pair where there is one, otherwise the exact parts.
struct BuiltWorstCase {
    double rtOhm;
    double ctFarad;
    WorstCase range;
    // The digits with which both duty extremes print below the family's maximum, and those of
    // the built parts' nominal duty cycle, which prints with the same (the more of the two).
    int dutyDigits = kMinFigureDigits;
};

// Everything the model says of a request. Where `failure` is set the design has no answer,
// and only what was found before it is filled in (the exact parts before a missing standard
// pair, say); a front end shows no figure of a design that fails.
struct DesignResult {
    Family family = Family::UC3842;
    PartLine part = PartLine::UC384x;
    // The current the nominal figures (parts, stall, pairs, times) are computed with, and the
    // worst case's where no range is given: nominalCurrentInRangeA().
    double dischargeCurrentA = 0.0;
    double frequencyHz = 0.0; // output (switching) frequency
    double oscillatorHz = 0.0; // the oscillator's own: twice the output for 3844/45
    double dutyPercent = 0.0;
    double rtOhm = 0.0;
    double ctFarad = 0.0;
    double stallOhm = 0.0; // at the nominal current
    // Of rtOhm at its low tolerance, above the stall resistance at the worst corner,
    // cornerStallOhm (the lowest current and the widest swing of the spread).
    double stallMarginPercent = 0.0;
    double cornerStallOhm = 0.0;
    // The nominal chip the figures are computed with, and the spread the worst case covers.
    ChipModel chip;
    ChipSpread spread = lineSpread(PartLine::UC384x);
    TemperatureRange temperature = { kDatasheetTemperatureC, kDatasheetTemperatureC };
    OscillatorTimes times = {}; // of rtOhm and ctFarad
    FigureDigits digits = {}; // of rtOhm, ctFarad and dutyPercent
    // A 3842/43 design whose RT lies below the recommended kRecommendedMinRtOhm: the
    // 3844/45 parts for the same output frequency and maximum duty cycle, where that family
    // can make them (see partsOnFamily).
    std::optional<TimingParts> uc3844Parts;
    std::vector<RankedPair> standard; // the best pairs, best first
    std::optional<BuiltWorstCase> worstCase; // with a tolerance or a current range
    std::vector<Verdict> warnings;
    std::optional<Verdict> failure;
};

// The discharge current the nominal figures use: the one given, else the part's typical one.
double nominalCurrentA(const DesignRequest &request) noexcept;
// The discharge current for the nominal figures that lies inside a given range: the family's
// where the range holds it, else the range's middle. Without a range, or with one current
// given, nominalCurrentA().
double nominalCurrentInRangeA(const DesignRequest &request) noexcept;
// Whether a range is given that does not hold the family's nominal current, so that
// nominalCurrentInRangeA() takes the range's middle.
bool rangeExcludesFamilyCurrent(const DesignRequest &request) noexcept;
// The nominal swing: the one given, else the part's typical one where a range given holds it,
// else the
// range's middle.
double nominalSwingV(const DesignRequest &request) noexcept;
// The nominal chip of a request, and the spread its worst case covers.
ChipModel nominalChip(const DesignRequest &request) noexcept;
ChipSpread coveredSpread(const DesignRequest &request) noexcept;
// Whether the worst case is asked for: unless every spread is pinned (no tolerance, one
// current and one swing given).
bool wantsWorstCase(const DesignRequest &request) noexcept;
// Whether standard pairs are asked for.
bool wantsStandardPairs(const DesignRequest &request) noexcept;

DesignResult evaluateDesign(const DesignRequest &request);

// The exact parts of the forward design `request` asks for, on `family` instead of the one it
// names, with the same discharge current or range: nothing where that family cannot make
// them (the duty cycle at or above its maximum, the frequency above its maximum, or parts
// that fail as evaluateDesign() says).
std::optional<TimingParts> partsOnFamily(const DesignRequest &request, Family family);

// For a forward request: the window's own parts for its design (computeTiming(f, d, family),
// with the family's current) where they are not the design's exact parts, evaluated as given
// parts with the request's chip and spread. WindowPartsStall where they stall on a chip of the
// spread, WindowPartsRunDifferently where they run but give another frequency or duty cycle
// than the design asks for, printed to four digits; nothing where they run as the window says.
std::optional<Verdict> windowPartsVerdict(const DesignRequest &request);

} // namespace tamberlo
