// SPDX-License-Identifier: GPL-3.0-or-later
// Nanoseconds per call of the timing model across every input the dialog accepts, beside
// the same loop around a trivial function: the floor of loading inputs and keeping results.
#include "collector.h"
#include "core/timing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Input {
    double frequencyHz;
    double duty;
    tamberlo::Family family;
};

const std::vector<Input> &acceptedInputs()
{
    static const std::vector<Input> inputs = [] {
        std::vector<Input> all;
        for (tamberlo::Family family : tamberlo::kFamilies) {
            const tamberlo::FamilyTraits &limits = tamberlo::familyTraits(family);
            // Steps of 1 kHz and 1 %, with zero and the limit both included. Whole numbers are
            // exact in a double, so the last step is not lost to rounding: limits of 500 kHz and
            // 50 % would give 501 x 51 = 25551 inputs.
            for (double f = 0.0; f <= limits.maxFrequencyHz / 1000.0; f += 1.0)
                for (double d = 0.0; d <= limits.maxDutyPercent; d += 1.0)
                    all.push_back({ f * 1000.0, d, family });
        }
        return all;
    }();
    return inputs;
}

// Out of line, as computeTiming is, so that both loops pay for a call.
[[gnu::noinline]] tamberlo::TimingParts passThrough(
    double frequencyHz, double duty, tamberlo::Family family) noexcept
{
    // Uses all three arguments, so that none of them can be left unloaded in the floor loop.
    return { frequencyHz, duty + int(family) };
}

// The function is a template argument, so each instance calls its target directly and not through
// a run-time pointer.
template <tamberlo::TimingParts (*Function)(double, double, tamberlo::Family) noexcept>
void sweep(benchmark::State &state)
{
    const std::vector<Input> &inputs = acceptedInputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Input &in = inputs[i];
        tamberlo::TimingParts parts = Function(in.frequencyHz, in.duty, in.family);
        benchmark::DoNotOptimize(parts);
        // A compare and reset costs less than a modulo, which would show in a loop measured in
        // nanoseconds.
        if (++i == inputs.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void computeTimingCall(benchmark::State &state)
{
    sweep<static_cast<tamberlo::TimingParts (*)(double, double, tamberlo::Family) noexcept>(
        tamberlo::computeTiming)>(state);
}

void floorCall(benchmark::State &state)
{
    sweep<passThrough>(state);
}

// The macro registers the function's own name, which main uses as the key for its lookup.
BENCHMARK(computeTimingCall);
BENCHMARK(floorCall);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double call = collector.nanoseconds["computeTimingCall"];
    const double floor = collector.nanoseconds["floorCall"];
    // A benchmark that was filtered out or failed reads as 0.0, and the ratio would mean nothing.
    if (call <= 0.0 || floor <= 0.0)
        return 1;
    // The floor is shown beside the call time, not subtracted from it, so the target applies to
    // the whole loop.
    std::printf("\ncomputeTiming over %zu accepted inputs: %.1f ns a call, floor %.1f ns, "
                "ratio %.2f; target under 100 ns: %s\n",
        acceptedInputs().size(), call, floor, call / floor, call < 100.0 ? "met" : "MISSED");
    return 0;
}
