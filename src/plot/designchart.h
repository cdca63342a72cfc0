// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a design as the engine answered it, for every front end alike.
#pragma once

#include "core/design.h"
#include "plot/chart.h"

#include <optional>
#include <string>
#include <vector>

namespace tamberlo::plot {

// What a chart shows of a request and the engine's answer to it: the design or the given
// parts, the ranked pairs, the worst case given (the best pair's, or that of the pair a front
// end shows), the stall's spread with a range of currents, the recommended RTs, and the
// notes, the warnings as the front end words them. Only for a result without a failure.
ChartData designChartData(const DesignRequest &request, const DesignResult &result,
    const std::optional<BuiltWorstCase> &worstCase, std::vector<std::string> notes);

} // namespace tamberlo::plot
