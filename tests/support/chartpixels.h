// SPDX-License-Identifier: GPL-3.0-or-later
// A chart read back from its pixels: how much of a colour a pixel holds over the white
// background, where a mark of a colour is, which rows of a column a curve crosses and how
// many a tint covers; and from its SVG, the text it holds.
#pragma once

#include "plot/chart.h"
#include "plot/style.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace chartpixels {

using tamberlo::plot::ChartFormat;
using tamberlo::plot::kChartHeight;
using tamberlo::plot::kChartWidth;

// How much of a colour a pixel carries over the white background, 0 to 1, or -1 where the
// pixel is some other colour.
double coverage(QRgb pixel, QRgb colour);

// The centre of the pixels that are (nearly) all of a colour, within a window.
std::optional<QPointF> centreOf(
    const QImage &image, const QPointF &around, double reach, QRgb colour, double minimum = 0.9);

// The rows of one pixel column, within a panel, where a curve of a colour is drawn.
std::vector<int> rowsOf(const QImage &image, double x, const QRectF &panel, QRgb colour);

// True where one of the rows lies within a few pixels of where the curve should cross.
bool hasRowNear(const std::vector<int> &rows, double y, double tolerance = 2.5);

// How many rows of a column inside a panel show a tint over the background, the colour
// that the tint laid over white makes, to a few steps of each channel.
int tintedRows(
    const QImage &image, double x, const QRectF &panel, const tamberlo::plot::Tint &tint);

// The text of an SVG, every element's after the other, without white space: what a wrapped
// paragraph holds wherever its lines break.
QString svgTextOf(const QByteArray &svg);

QString withoutSpaces(QString text);

// The picture of a chart's file: a PNG as it is, an SVG as rsvg-convert draws it.
QImage pixelsOf(const QByteArray &bytes, ChartFormat format);

} // namespace chartpixels
