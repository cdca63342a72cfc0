// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plotfile.h"

#include "cli/plaintext.h"
#include "plot/chart.h"
#include "plot/designchart.h"
#include "words/findings.h"

#include <utility>
#include <vector>

namespace tamberlo::cli {

namespace {

// What a chart shows of a request and its result, with the warnings in the words that stderr
// and JSON have.
plot::ChartData chartData(const Request &request, const DesignResult &result)
{
    std::vector<std::string> notes;
    for (const Verdict &warning : result.warnings)
        notes.push_back(words::commandSentence(warning));
    return plot::designChartData(request.design, result, result.worstCase, std::move(notes));
}

} // namespace

std::optional<std::string> writeRequestedChart(const Request &request, const DesignResult &result)
{
    if (!request.plotPath)
        return std::nullopt;
    const std::string &path = *request.plotPath;
    if (const std::optional<std::string> error
        = plot::writeChart(chartData(request, result), QString::fromStdString(path)))
        return "--plot: cannot write " + quoted(path) + ": " + escapedWhole(*error);
    return std::nullopt;
}

} // namespace tamberlo::cli
