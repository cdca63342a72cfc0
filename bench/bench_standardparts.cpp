// SPDX-License-Identifier: GPL-3.0-or-later
// Microseconds per design of the search for the best standard pair, in every series, beside
// ranking every pair of standard values for the same designs: the search's yardstick.
#include "collector.h"
#include "core/standardparts.h"
#include "core/timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace tamberlo;

namespace {

// Designs across both families' ranges.
const std::vector<PartsTarget> &designs()
{
    // Built once, on the first call, and shared by reference afterwards, so every series and both
    // methods work through the same designs in the same order.
    static const std::vector<PartsTarget> all = [] {
        std::vector<PartsTarget> targets;
        for (Family family : kFamilies) {
            const FamilyTraits &traits = familyTraits(family);
            for (double f : { 20e3, 52e3, 100e3, 200e3, 300e3, 500e3 }) {
                for (double share : { 0.4, 0.6, 0.9, 0.98 }) {
                    // A frequency above the family's limit is skipped, so the families may
                    // contribute different numbers of designs. The duty target scales with the
                    // family: under a limit of 50 %, a share of 0.9 asks for 45 %.
                    if (f <= traits.maxFrequencyHz)
                        targets.push_back({ family, f, share * traits.maxDutyPercent,
                            chipModel(family, traits.dischargeCurrentA) });
                }
            }
        }
        return targets;
    }();
    return all;
}

// Every pair of the series' values, scored as the search scores them.
std::vector<StandardPair> bruteForce(const PartsTarget &target, ESeries series)
{
    const double maxFrequencyHz = familyTraits(target.family).maxFrequencyHz;
    std::optional<StandardPair> best;
    const std::vector<double> &cts = standardCapacitorsFarad(series);
    for (double rt : standardResistorsOhm(series)) {
        for (double ct : cts) {
            const OperatingPoint op = operatingPoint(rt, ct, target.chip);
            // NaN, where the parts do not oscillate, fails both comparisons.
            if (!(op.dutyPercent <= target.maxDutyPercent) || !(op.frequencyHz <= maxFrequencyHz))
                continue;
            // Both errors are relative and signed: 98 kHz against a wanted 100 kHz gives -0.02.
            const double frequencyError
                = (op.frequencyHz - target.frequencyHz) / target.frequencyHz;
            const double dutyError
                = (op.dutyPercent - target.maxDutyPercent) / target.maxDutyPercent;
            // The last value is the score, the larger of the frequency error's size and the duty
            // shortfall. The filter above leaves no duty over the target, so dutyError is at most
            // zero and negating it is enough. With a frequency error of -0.02 and 45 % duty
            // against 50 %, the score is max(0.02, 0.1) = 0.1.
            const StandardPair pair { rt, ct, op.frequencyHz, op.dutyPercent, frequencyError,
                dutyError, std::max(std::abs(frequencyError), -dutyError) };
            if (!best || ranksBefore(pair, *best))
                best = pair;
        }
    }
    // No pair may pass the duty and frequency limits; the result is then empty, not a pair of
    // zeros.
    if (!best)
        return {};
    return { *best };
}

// Gives the search the same signature as bruteForce, so that perDesign can take either through one
// function pointer.
std::vector<StandardPair> search(const PartsTarget &target, ESeries series)
{
    return bestStandardPairs(target, series, 1);
}

void perDesign(benchmark::State &state, ESeries series,
    std::vector<StandardPair> (*find)(const PartsTarget &, ESeries))
{
    // Fetched before the timed loop, which keeps building the list out of the measurement.
    const std::vector<PartsTarget> &targets = designs();
    std::size_t i = 0;
    for (auto _ : state) {
        std::vector<StandardPair> pairs = find(targets[i], series);
        benchmark::DoNotOptimize(pairs.data());
        // One iteration handles one design, so time per iteration is time per design, averaged
        // over the whole mix as the index wraps round.
        if (++i == targets.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

// Registration and the summary's lookups must both use this name; a mismatch would read as a
// benchmark that never ran.
std::string nameOf(const char *kind, ESeries series)
{
    return std::string(kind) + "/" + seriesName(series);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (ESeries series : kSeries) {
        // The lambda runs only after this loop has ended, so it captures series by value.
        benchmark::RegisterBenchmark(nameOf("search", series).c_str(),
            [series](benchmark::State &state) { perDesign(state, series, search); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(nameOf("bruteForce", series).c_str(),
            [series](benchmark::State &state) { perDesign(state, series, bruteForce); })
            ->Unit(benchmark::kMicrosecond);
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\nBest standard pair over %zu designs, microseconds per design (CPU time in "
                "brackets):\n",
        designs().size());
    std::printf("%-6s %9s %22s %18s %7s\n", "series", "pairs", "brute force", "search", "ratio");
    bool allMeasured = true;
    double e192 = 0.0;
    double e192Ratio = 0.0;
    for (ESeries series : kSeries) {
        const std::string searchName = nameOf("search", series);
        const std::string bruteName = nameOf("bruteForce", series);
        // For a name without a result, such as one filtered out on the command line, operator[]
        // inserts 0.0, which the check below treats as not measured.
        const double searchNs = collector.nanoseconds[searchName];
        const double bruteNs = collector.nanoseconds[bruteName];
        if (searchNs <= 0.0 || bruteNs <= 0.0) {
            allMeasured = false;
            continue;
        }
        // The ratio uses real time, not the CPU time in brackets. The collector holds nanoseconds,
        // so 2500 is printed as 2.500 microseconds.
        std::printf("%-6s %9zu %10.1f (%9.1f) %8.3f (%7.3f) %7.0f\n", seriesName(series),
            standardResistorsOhm(series).size() * standardCapacitorsFarad(series).size(),
            bruteNs / 1e3, collector.cpuNanoseconds[bruteName] / 1e3, searchNs / 1e3,
            collector.cpuNanoseconds[searchName] / 1e3, bruteNs / searchNs);
        if (series == ESeries::E192) {
            e192 = searchNs / 1e3;
            e192Ratio = bruteNs / searchNs;
        }
    }
    // The rows that were measured are printed by now, but the E192 verdict would rest on zeros if
    // that series were absent. A missed target, unlike a missing measurement, still exits with 0.
    if (!allMeasured)
        return 1;
    std::printf("E192: %.3f us a design, target under 50 us: %s; %.0f times faster than the "
                "brute force, target at least 100: %s\n",
        e192, e192 < 50.0 ? "met" : "MISSED", e192Ratio, e192Ratio >= 100.0 ? "met" : "MISSED");
    return 0;
}
