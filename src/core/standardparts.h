// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/chip.h"
#include "core/eseries.h"
#include "core/family.h"

#include <optional>
#include <vector>

namespace tamberlo {

// What the standard parts should do: the switching frequency to hit and the duty cycle not to
// exceed, on one chip of a family (its reference, thresholds and discharge current, as the
// design's own figures take them, so that a pair's figures and times agree with the design's
// to the last bit). A pair is offered only where its RT,
// less rtTolerance (a fraction), lies above cornerStallOhm: the stall resistance of the chip
// at the worst corner of its spread, so that the pair oscillates on every chip within its
// datasheet's limits.
struct PartsTarget {
    Family family;
    double frequencyHz;
    double maxDutyPercent;
    ChipModel chip;
    double rtTolerance = 0.0;
    double cornerStallOhm = 0.0;
    // The part's highest output frequency where it is not the family's.
    std::optional<double> maxFrequencyHz = std::nullopt;
};

// The standard values the search draws from: RT from 10 Ω to 10 MΩ, CT from 1 pF to 1 mF.
inline constexpr int kStandardRtLowestExponent = 1;
inline constexpr int kStandardRtHighestExponent = 7;
inline constexpr int kStandardCtLowestExponent = -12;
inline constexpr int kStandardCtHighestExponent = -3;
const std::vector<double> &standardResistorsOhm(ESeries series);
const std::vector<double> &standardCapacitorsFarad(ESeries series);

// The most pairs a ranking holds.
inline constexpr int kMaxRankedPairs = 50;

// A pair of parts that oscillates, keeps the duty cycle at or below the target's maximum and
// the frequency at or below the family's, with how well it meets the target.
struct StandardPair {
    double rtOhm;
    double ctFarad;
    double frequencyHz;
    double dutyPercent;
    double frequencyError; // (f - F) / F
    double dutyError; // (D - Dmax) / Dmax, never above 0
    double score; // the larger of |frequencyError| and -dutyError
};

// True when a ranks before b: the lower score, where the scores differ by more than 1e-12;
// on a tie, the smaller frequency error, then the smaller RT, then the smaller CT.
bool ranksBefore(const StandardPair &a, const StandardPair &b) noexcept;

// The best `count` (1 to kMaxRankedPairs) feasible pairs, RT from one series and CT from
// another, best first; fewer where fewer exist, none where none does. Equal to ranking every
// pair of standard values, at the cost of a few pairs per RT: the duty cycle depends on RT
// alone and rises with it, and for one RT the frequency falls as 1/CT, so the best CTs for an
// RT lie next to the one that hits the frequency, and RTs whose duty cycle alone falls short
// by more than the ranking's last score need no look at all.
struct PartSeries {
    ESeries rt;
    ESeries ct;
};
std::vector<StandardPair> bestStandardPairs(
    const PartsTarget &target, PartSeries series, int count);
// Both parts from one series.
inline std::vector<StandardPair> bestStandardPairs(
    const PartsTarget &target, ESeries series, int count)
{
    return bestStandardPairs(target, PartSeries { series, series }, count);
}

} // namespace tamberlo
