// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/standardparts.h"

#include "core/timing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tamberlo {

namespace {

// Scores within this of each other count as equal.
constexpr double kScoreTie = 1e-12;

// How far the duty cycle read with the probe may differ from the one read with another CT,
// by rounding: far below any real difference, far above the last bits of a double.
constexpr double kRounding = 1e-12;

std::array<std::vector<double>, kSeries.size()> valuesOfEverySeries(int lowest, int highest)
{
    std::array<std::vector<double>, kSeries.size()> values;
    for (ESeries series : kSeries)
        values[static_cast<std::size_t>(series)] = seriesValues(series, lowest, highest);
    return values;
}

StandardPair scored(
    double rtOhm, double ctFarad, const OperatingPoint &op, const PartsTarget &target) noexcept
{
    const double frequencyError = (op.frequencyHz - target.frequencyHz) / target.frequencyHz;
    const double dutyError = (op.dutyPercent - target.maxDutyPercent) / target.maxDutyPercent;
    return { rtOhm, ctFarad, op.frequencyHz, op.dutyPercent, frequencyError, dutyError,
        std::max(std::abs(frequencyError), -dutyError) };
}

// The best pairs so far, best first, at most `capacity` of them.
class Ranking {
public:
    explicit Ranking(std::size_t capacity)
        : capacity_(capacity)
    {
        pairs_.reserve(capacity + 1);
    }

    bool full() const noexcept { return pairs_.size() >= capacity_; }
    const StandardPair &last() const noexcept { return pairs_.back(); }
    bool admits(const StandardPair &pair) const noexcept
    {
        return !full() || ranksBefore(pair, pairs_.back());
    }

    void insert(const StandardPair &pair)
    {
        auto position = pairs_.end();
        while (position != pairs_.begin() && ranksBefore(pair, *(position - 1)))
            --position;
        pairs_.insert(position, pair);
        if (pairs_.size() > capacity_)
            pairs_.pop_back();
    }

    std::vector<StandardPair> take() noexcept { return std::move(pairs_); }

private:
    std::size_t capacity_;
    std::vector<StandardPair> pairs_;
};

} // namespace

const std::vector<double> &standardResistorsOhm(ESeries series)
{
    static const auto values
        = valuesOfEverySeries(kStandardRtLowestExponent, kStandardRtHighestExponent);
    return values[static_cast<std::size_t>(series)];
}

const std::vector<double> &standardCapacitorsFarad(ESeries series)
{
    static const auto values
        = valuesOfEverySeries(kStandardCtLowestExponent, kStandardCtHighestExponent);
    return values[static_cast<std::size_t>(series)];
}

bool ranksBefore(const StandardPair &a, const StandardPair &b) noexcept
{
    if (std::abs(a.score - b.score) > kScoreTie)
        return a.score < b.score;
    const double errorA = std::abs(a.frequencyError);
    const double errorB = std::abs(b.frequencyError);
    if (errorA != errorB)
        return errorA < errorB;
    if (a.rtOhm != b.rtOhm)
        return a.rtOhm < b.rtOhm;
    return a.ctFarad < b.ctFarad;
}

std::vector<StandardPair> bestStandardPairs(const PartsTarget &target, PartSeries series, int count)
{
    if (!(target.frequencyHz > 0.0) || !(target.maxDutyPercent > 0.0))
        return {};
    Ranking ranking(static_cast<std::size_t>(std::clamp(count, 1, kMaxRankedPairs)));
    const std::vector<double> &rts = standardResistorsOhm(series.rt);
    const std::vector<double> &cts = standardCapacitorsFarad(series.ct);
    const double maxFrequencyHz
        = target.maxFrequencyHz.value_or(familyTraits(target.family).maxFrequencyHz);
    const ChipModel &chip = target.chip;
    const double stallOhm = stallResistanceOhm(chip);
    // Whether an RT oscillates on the nominal chip and at the spread's worst corner; true for
    // every RT above the first that does.
    const auto runs = [&](double rtOhm) {
        return rtOhm > stallOhm && rtOhm * (1.0 - target.rtTolerance) > target.cornerStallOhm;
    };
    const auto probe = [&chip](double rtOhm) {
        return operatingPoint(rtOhm, kProbeCtFarad, chip);
    };

    // Offers one pair; false when no further CT on this side can enter the ranking. On the
    // faster side (smaller CTs) a pair above the family's maximum frequency ends the side;
    // on the slower side it can only be the first, there by rounding, and is passed over.
    const auto offer = [&](double rtOhm, double ctFarad, bool faster) {
        const OperatingPoint op = operatingPoint(rtOhm, ctFarad, chip);
        if (!(op.frequencyHz <= maxFrequencyHz))
            return !faster;
        const StandardPair pair = scored(rtOhm, ctFarad, op, target);
        if (!ranking.admits(pair))
            return false;
        if (op.dutyPercent <= target.maxDutyPercent)
            ranking.insert(pair);
        return true;
    };

    // The duty cycle rises with RT: every RT past the first one above the maximum is out.
    const double dutyLimit = target.maxDutyPercent * (1.0 + kRounding);
    const auto end = std::partition_point(rts.begin(), rts.end(),
        [&](double rtOhm) { return !runs(rtOhm) || probe(rtOhm).dutyPercent <= dutyLimit; });

    // From the highest RT down, so that the duty cycle falls shorter with every step.
    for (auto rt = end; rt != rts.begin();) {
        const double rtOhm = *--rt;
        if (!runs(rtOhm))
            break;
        const OperatingPoint op = probe(rtOhm);
        const double shortfall = (target.maxDutyPercent - op.dutyPercent) / target.maxDutyPercent;
        if (ranking.full() && shortfall > ranking.last().score + kScoreTie + kRounding)
            break;

        // The CT that hits the frequency, or the family's maximum where the target lies
        // beyond it; from there the frequency error grows in both directions.
        const double frequencyHz = std::min(target.frequencyHz, maxFrequencyHz);
        const double idealCtFarad = op.frequencyHz * kProbeCtFarad / frequencyHz;
        const auto split = std::lower_bound(cts.begin(), cts.end(), idealCtFarad);
        for (auto ct = split; ct != cts.end() && offer(rtOhm, *ct, false); ++ct) { }
        for (auto ct = split; ct != cts.begin() && offer(rtOhm, *(ct - 1), true); --ct) { }
    }
    return ranking.take();
}

} // namespace tamberlo
