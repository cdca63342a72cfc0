// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/chartformat.h"

#include <QFileInfo>

namespace tamberlo::plot {

namespace {

// The suffix of a file name in lower case, where there is a name before it; empty otherwise.
QString namedSuffix(const QString &path)
{
    const QFileInfo info(path);
    if (path.endsWith(QLatin1Char('/')) || info.completeBaseName().isEmpty())
        return {};
    return info.suffix().toLower();
}

} // namespace

std::optional<ChartFormat> chartFormatForPath(const QString &path)
{
    const QString suffix = namedSuffix(path);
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

bool isReportPath(const QString &path)
{
    return namedSuffix(path) == QLatin1String("pdf");
}

} // namespace tamberlo::plot
