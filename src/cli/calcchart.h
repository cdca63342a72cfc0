// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/compute.h"
#include "cli/request.h"
#include "plot/chart.h"

#include <QStringList>

#include <optional>
#include <string>

namespace tamberlo::plot {

// What a chart shows of a request and its result: the design or the given parts, the
// standard pairs and the worst case where the request asks for them.
ChartData chartData(const cli::Request &request, const cli::Result &result);

// The chart that tamberlo-calc's arguments ask for with --plot, drawn after run() has
// answered: nothing where they ask for none or have no answer; otherwise written to its
// file, or the one line that says why it could not be.
std::optional<std::string> writeRequestedChart(const QStringList &arguments);

} // namespace tamberlo::plot
