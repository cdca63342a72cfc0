// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/calcchart.h"

#include "cli/output.h"
#include "core/timing.h"

#include <variant>

namespace tamberlo::plot {

// Collects the numbers that a chart shows and, where the arguments name a plot file, has the chart
// written there. writeRequestedChart() starts from the raw arguments, parses and computes them,
// and hands both outcomes to chartData(), which copies the figures and derives the stall spread
// and the worst-case box. A returned text means that writing failed.
ChartData chartData(const cli::Request &request, const cli::Result &result)
{
    ChartData data;
    data.family = result.family;
    data.dischargeCurrentA = result.dischargeCurrentA;
    data.frequencyHz = result.frequencyHz;
    data.dutyPercent = result.dutyPercent;
    data.rtOhm = result.rtOhm;
    data.ctFarad = result.ctFarad;
    data.fromParts = request.mode == cli::Mode::Inverse;
    if (request.series)
        data.seriesName = seriesName(*request.series);
    for (const RankedPair &ranked : result.standard)
        data.standardPairs.push_back({ ranked.pair.rtOhm, ranked.pair.ctFarad,
            ranked.pair.frequencyHz, ranked.pair.dutyPercent });
    // The ends cross over, since a higher current gives a lower stall resistance: 3.8 V over 8.8
    // mA is about 432 ohms, over 7.8 mA about 487 ohms.
    if (request.dischargeCurrentRange)
        data.stallSpread
            = ChartData::OhmRange { stallResistanceOhm(request.dischargeCurrentRange->highA),
                  stallResistanceOhm(request.dischargeCurrentRange->lowA) };
    if (result.worstCase) {
        // The box spans the built RT's tolerance; its frequency and duty cycle span the whole
        // box of RT, CT and discharge current.
        const BuiltWorstCase &worst = *result.worstCase;
        // A tolerance that was not given counts as zero, so the box has no width in RT. With 1 %,
        // a built RT of 10 kohm spans 9.9 to 10.1 kohm.
        const double rtTolerance = request.rtTolerancePercent.value_or(0.0) / 100.0;
        data.worstCase = WorstCaseBox { worst.rtOhm * (1.0 - rtTolerance),
            worst.rtOhm * (1.0 + rtTolerance), worst.range.frequencyHzMin,
            worst.range.frequencyHzMax, worst.range.dutyPercentMin, worst.range.dutyPercentMax };
    }
    return data;
}

std::optional<std::string> writeRequestedChart(const QStringList &arguments)
{
    // The request and the result again: both are pure, and cost microseconds.
    const auto read = cli::readRequest(arguments);
    const cli::Request *request = std::get_if<cli::Request>(&read);
    if (!request || !request->plotPath
        || (request->mode != cli::Mode::Forward && request->mode != cli::Mode::Inverse))
        return std::nullopt;
    const auto computed = cli::compute(*request);
    const cli::Result *result = std::get_if<cli::Result>(&computed);
    // No result gives the same empty answer as no chart asked for, so a caller cannot take it as
    // proof that a file exists.
    if (!result)
        return std::nullopt;
    const std::string &path = *request->plotPath;
    if (const std::optional<std::string> error
        = writeChart(chartData(*request, *result), QString::fromStdString(path)))
        return "--plot: cannot write " + cli::quoted(path) + ": " + cli::escapedText(*error);
    return std::nullopt;
}

} // namespace tamberlo::plot
