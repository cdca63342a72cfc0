// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chart.h"

#include "cli/text.h"
#include "core/timing.h"
#include "plot/chart.h"

namespace tamberlo::cli {

namespace {

// What a chart shows of a request and its result: the design or the given parts, the
// standard pairs and the worst case where the request asks for them.
plot::ChartData chartData(const Request &request, const DesignResult &result)
{
    const DesignRequest &design = request.design;
    plot::ChartData data;
    data.family = result.family;
    data.dischargeCurrentA = result.dischargeCurrentA;
    data.frequencyHz = result.frequencyHz;
    data.dutyPercent = result.dutyPercent;
    data.rtOhm = result.rtOhm;
    data.ctFarad = result.ctFarad;
    data.fromParts = design.mode == DesignMode::Parts;
    if (design.rtSeries)
        data.seriesName = seriesName(*design.rtSeries);
    if (design.ctSeries && design.ctSeries != design.rtSeries)
        data.ctSeriesName = seriesName(*design.ctSeries);
    for (const RankedPair &ranked : result.standard)
        data.standardPairs.push_back({ ranked.pair.rtOhm, ranked.pair.ctFarad,
            ranked.pair.frequencyHz, ranked.pair.dutyPercent });
    if (design.dischargeCurrentRange)
        data.stallSpread
            = plot::ChartData::OhmRange { stallResistanceOhm(design.dischargeCurrentRange->highA),
                  stallResistanceOhm(design.dischargeCurrentRange->lowA) };
    if (result.worstCase) {
        // The box spans the built RT's tolerance; its frequency and duty cycle span the whole
        // box of RT, CT and discharge current.
        const BuiltWorstCase &worst = *result.worstCase;
        const double rtTolerance = design.rtTolerancePercent.value_or(0.0) / 100.0;
        data.worstCase = plot::WorstCaseBox { worst.rtOhm * (1.0 - rtTolerance),
            worst.rtOhm * (1.0 + rtTolerance), worst.range.frequencyHzMin,
            worst.range.frequencyHzMax, worst.range.dutyPercentMin, worst.range.dutyPercentMax };
    }
    return data;
}

} // namespace

std::optional<std::string> writeRequestedChart(const Request &request, const DesignResult &result)
{
    if (!request.plotPath)
        return std::nullopt;
    const std::string &path = *request.plotPath;
    if (const std::optional<std::string> error
        = plot::writeChart(chartData(request, result), QString::fromStdString(path)))
        return "--plot: cannot write " + quoted(path) + ": " + escapedText(*error);
    return std::nullopt;
}

} // namespace tamberlo::cli
