// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints as usual and keeps each benchmark's real and CPU time per iteration, in
// nanoseconds, by its full name, for a summary after the runs.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector()
        : ConsoleReporter(OO_None) // plain text: the summary goes to logs
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                nanoseconds[run.benchmark_name()]
                    = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
                cpuNanoseconds[run.benchmark_name()]
                    = run.GetAdjustedCPUTime() * nanosecondsPer(run.time_unit);
            }
        }
    }

    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> cpuNanoseconds;

private:
    static double nanosecondsPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1.0;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kSecond:
            break;
        }
        return 1e9;
    }
};
