// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/outputfiles.h"
#include "cli/request.h"
#include "core/design.h"
#include "plot/chart.h"

namespace tamberlo::cli {

// What a chart shows of a request and its result, with the warnings in the words that stderr
// and JSON have.
plot::ChartData chartData(const Request &request, const DesignResult &result);

// The chart that --plot asks for (the request names a path), of a request and the engine's
// answer to it, as the bytes of its file, or why there is none: a file name that asks for no
// format. Needs a QGuiApplication for the chart's fonts.
RequestedFile requestedChart(const Request &request, const DesignResult &result);

} // namespace tamberlo::cli
