// SPDX-License-Identifier: GPL-3.0-or-later
// Milliseconds to draw one chart of the worked design (3842/43, 100 kHz, 50 %, E24 pairs
// and a worst-case box) into the bytes of a PNG and of an SVG file.
#include "core/timing.h"
#include "plot/chart.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace tamberlo;

plot::ChartData workedDesign()
{
    plot::ChartData data;
    data.family = Family::UC3842;
    data.dischargeCurrentA = familyTraits(data.family).dischargeCurrentA;
    data.frequencyHz = 100e3;
    data.dutyPercent = 50.0;
    const TimingParts parts = computeTiming(data.frequencyHz, data.dutyPercent, data.family);
    data.rtOhm = parts.rtOhm;
    data.ctFarad = parts.ctFarad;
    data.seriesName = "E24";
    for (const auto &[rt, ct] :
        { std::pair { 750.0, 13e-9 }, { 820.0, 12e-9 }, { 680.0, 15e-9 } }) {
        const OperatingPoint op = operatingPoint(rt, ct, data.family);
        data.standardPairs.push_back({ rt, ct, op.frequencyHz, op.dutyPercent });
    }
    data.worstCase = plot::WorstCaseBox { 742.5, 757.5, 88.1e3, 104.2e3, 46.2, 52.9 };
    return data;
}

template <plot::ChartFormat Format> void drawChart(benchmark::State &state)
{
    const plot::ChartData data = workedDesign();
    for (auto _ : state) {
        QByteArray bytes = plot::renderChart(data, Format);
        benchmark::DoNotOptimize(bytes);
    }
}

void chartPng(benchmark::State &state)
{
    drawChart<plot::ChartFormat::Png>(state);
}

void chartSvg(benchmark::State &state)
{
    drawChart<plot::ChartFormat::Svg>(state);
}

BENCHMARK(chartPng)->Unit(benchmark::kMillisecond);
BENCHMARK(chartSvg)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's milliseconds of CPU time per chart for the
// summary: on a busy machine the wall clock says more about the neighbours.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector()
        : ConsoleReporter(OO_None)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                milliseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }

    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double png = collector.milliseconds["chartPng"];
    const double svg = collector.milliseconds["chartSvg"];
    if (png <= 0.0 || svg <= 0.0)
        return 1;
    std::printf("\nOne chart of the worked design, CPU time: PNG %.1f ms, SVG %.1f ms; "
                "target for PNG under 50 ms: %s\n",
        png, svg, png < 50.0 ? "met" : "MISSED");
    return 0;
}
