// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tamberlo::plot {

enum class ChartFormat { Svg, Png };

// The format a file name asks for: a name, then ".svg" or ".png" in any case; nothing
// otherwise (".png" alone is a hidden file without a suffix, "charts.png/" a folder), and
// nothing for ".svg" in a build without Qt SVG.
std::optional<ChartFormat> chartFormatForPath(const QString &path);

// The endings that chartFormatForPath() takes in this build, for messages: ".svg or .png",
// or ".png" where the build writes no SVG.
const char *acceptedChartEndings();

// True where a file name asks for a report: a name, then ".pdf" in any case.
bool isReportPath(const QString &path);

} // namespace tamberlo::plot
