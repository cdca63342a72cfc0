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
    if (suffix == QLatin1String("svg"))
        return ChartFormat::Svg;
    if (suffix == QLatin1String("png"))
        return ChartFormat::Png;
    return std::nullopt;
}

} // namespace tamberlo::plot
