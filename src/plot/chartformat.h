// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tamberlo::plot {

enum class ChartFormat { Svg, Png };

// The format a file name asks for: a name, then ".svg" or ".png" in any case; nothing
// otherwise (".png" alone is a hidden file without a suffix, "charts.png/" a folder).
std::optional<ChartFormat> chartFormatForPath(const QString &path);

// True where a file name asks for a report: a name, then ".pdf" in any case.
bool isReportPath(const QString &path);

} // namespace tamberlo::plot
