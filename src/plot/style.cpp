// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/style.h"

#include <QPainter>

#include <cmath>

namespace tamberlo::plot {

QPen strokePen(const Stroke &stroke)
{
    return QPen(QColor(stroke.colour), stroke.width, stroke.style, Qt::FlatCap, Qt::RoundJoin);
}

QPen thinCurvePen(const Stroke &stroke, const QPainter &painter)
{
    QPen pen = strokePen(stroke);
    // The root of the determinant is the mean scale: 0.5 both ways gives 0.25, then 0.5. A
    // mirrored transform has a negative determinant, hence the abs.
    const QTransform &device = painter.deviceTransform();
    if (std::sqrt(std::abs(device.determinant())) < 1.0)
        pen.setWidth(0);
    return pen;
}

QPen hairlinePen(QRgb colour)
{
    return QPen(QColor(colour), 0);
}

QColor tintColour(const Tint &tint)
{
    QColor colour(tint.colour);
    colour.setAlpha(tint.alpha);
    return colour;
}

QFont textFont(const TextStyle &style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // In pixels, not points, so that the text keeps its proportion to the drawing whatever the
    // device's resolution.
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    font.setKerning(true);
    return font;
}

} // namespace tamberlo::plot
