// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/chartformat.h"

#include <QFileInfo>

namespace tamberlo::plot {

std::optional<ChartFormat> chartFormatForPath(const QString &path)
{
    const QFileInfo info(path);
    if (path.endsWith(QLatin1Char('/')) || info.completeBaseName().isEmpty())
        return std::nullopt;
    const QString suffix = info.suffix().toLower();
#ifdef TAMBERLO_SVG
    if (suffix == QLatin1String("svg"))
        return ChartFormat::Svg;
#endif
    if (suffix == QLatin1String("png"))
        return ChartFormat::Png;
    return std::nullopt;
}

const char *acceptedChartEndings()
{
#ifdef TAMBERLO_SVG
    return ".svg or .png";
#else
    return ".png (this build writes no SVG)";
#endif
}

} // namespace tamberlo::plot
