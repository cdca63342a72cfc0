// SPDX-License-Identifier: GPL-3.0-or-later
#include "calcchart.h"

#include "output.h"

#include <variant>

namespace tamberlo::plot {

// Draws the chart that a command line asks for beside its calculation. writeRequestedChart() reads
// and computes the arguments anew, chartData() copies the outcome into the plain numbers of a
// chart, and writeChart() renders and writes them. A text comes back only where the writing fails.
ChartData chartData(const cli::Request &request, const cli::Result &result)
{
    ChartData data;
    data.family = result.family;
    data.dischargeCurrentA = familySpec(result.family).dischargeCurrentA;
    data.frequencyHz = result.frequencyHz;
    data.dutyPercent = result.dutyPercent;
    data.rtOhm = result.rtOhm;
    data.ctFarad = result.ctFarad;
    data.fromParts = request.mode == cli::Mode::Inverse;
    // Without both a series and a standard choice the list of pairs stays empty, and the chart
    // shows the exact design alone.
    if (request.series && result.standard) {
        data.seriesName = seriesName(*request.series);
        const StandardChoice &best = *result.standard;
        data.standardPairs.push_back(
            { best.rtOhm, best.ctFarad, best.frequencyHz, best.dutyPercent });
    }
    return data;
}

std::optional<std::string> writeRequestedChart(const QStringList &arguments)
{
    // The request and the result again: both are pure, and cost microseconds.
    const auto read = cli::readRequest(arguments);
    // The pointer leads into the variant above, which must outlive it; it is null where the
    // variant holds something other than a request.
    const cli::Request *request = std::get_if<cli::Request>(&read);
    // No result here means no error to report, not that a chart was written.
    if (!request || !request->plotPath
        || (request->mode != cli::Mode::Forward && request->mode != cli::Mode::Inverse))
        return std::nullopt;
    const auto computed = cli::compute(*request);
    const cli::Result *result = std::get_if<cli::Result>(&computed);
    if (!result)
        return std::nullopt;
    const std::string &path = *request->plotPath;
    if (const std::optional<std::string> error
        = writeChart(chartData(*request, *result), QString::fromStdString(path)))
        return "--plot: cannot write " + cli::quoted(path) + ": " + cli::escapedText(*error);
    return std::nullopt;
}

} // namespace tamberlo::plot
