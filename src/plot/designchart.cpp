// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/designchart.h"

#include "core/eseries.h"
#include "core/timing.h"

#include <utility>

namespace tamberlo::plot {

// Translates a computed design into the plain numbers that a chart is drawn from, without
// computing the design again. The request says which series, tolerances and current range were
// asked for, and the result gives the values; what was not asked for stays empty or unset in the
// chart's data.
ChartData designChartData(const DesignRequest &request, const DesignResult &result,
    const std::optional<BuiltWorstCase> &worstCase, std::vector<std::string> notes)
{
    ChartData data;
    // Family, part, current and swing come first, because chartStallVoltage() below builds the
    // chip from them.
    data.family = result.family;
    data.part = result.part;
    data.dischargeCurrentA = result.dischargeCurrentA;
    data.swingV = nominalSwingV(request);
    data.frequencyHz = result.frequencyHz;
    data.dutyPercent = result.dutyPercent;
    data.rtOhm = result.rtOhm;
    data.ctFarad = result.ctFarad;
    data.fromParts = request.mode == DesignMode::Parts;
    if (request.rtSeries)
        data.seriesName = seriesName(*request.rtSeries);
    // Left empty where both parts share a series, which is how the chart's data says so.
    if (request.ctSeries && request.ctSeries != request.rtSeries)
        data.ctSeriesName = seriesName(*request.ctSeries);
    // The order is kept: the chart takes the first pair as the best and selects it by default.
    for (const RankedPair &ranked : result.standard)
        data.standardPairs.push_back({ ranked.pair.rtOhm, ranked.pair.ctFarad,
            ranked.pair.frequencyHz, ranked.pair.dutyPercent });
    if (request.dischargeCurrentRange) {
        // The stall lies at VREF − VL over the current: the lowest resistance at the highest
        // one.
        const double volts = chartStallVoltage(data);
        // With 3.8 V, a range from 7.6 mA to 10 mA gives 380 Ω to 500 Ω.
        data.stallSpread = ChartData::OhmRange { volts / request.dischargeCurrentRange->highA,
            volts / request.dischargeCurrentRange->lowA };
    }
    if (worstCase) {
        // The box spans the built RT's tolerance; its frequency and duty cycle span the whole
        // box of RT, CT and discharge current.
        const double rtTolerance = request.rtTolerancePercent.value_or(0.0) / 100.0;
        // A built RT of 10 kΩ at 1 % spans 9.9 kΩ to 10.1 kΩ; without a tolerance both ends are
        // the same. The values go in by position, so their order must follow WorstCaseBox's
        // fields.
        data.worstCase = WorstCaseBox { worstCase->rtOhm * (1.0 - rtTolerance),
            worstCase->rtOhm * (1.0 + rtTolerance), worstCase->range.frequencyHzMin,
            worstCase->range.frequencyHzMax, worstCase->range.dutyPercentMin,
            worstCase->range.dutyPercentMax, request.rtTolerancePercent.value_or(0.0),
            request.ctTolerancePercent.value_or(0.0), result.spread.dischargeCurrentA.low,
            result.spread.dischargeCurrentA.high, result.spread.swingV.low,
            result.spread.swingV.high, result.temperature.lowC, result.temperature.highC };
    }
    data.recommendedRt = ChartData::OhmRange { kRecommendedMinRtOhm, kRecommendedMaxRtOhm };
    data.notes = std::move(notes);
    return data;
}

} // namespace tamberlo::plot
