// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartpixels.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace chartpixels {

// Measures drawn charts by colour, on a white background, and extracts text from SVG. coverage is
// the base: centreOf averages the positions of pixels that pass it, and rowsOf lists the rows of a
// column that do, which hasRowNear then compares with an expected height. tintedRows compares with
// a blended colour instead. pixelsOf brings both file formats to RGB32 images for these functions
// to read.
double coverage(QRgb pixel, QRgb colour)
{
    const double target[3]
        = { double((colour >> 16) & 0xff), double((colour >> 8) & 0xff), double(colour & 0xff) };
    const double seen[3] = { double(qRed(pixel)), double(qGreen(pixel)), double(qBlue(pixel)) };
    double along = 0.0;
    double norm = 0.0;
    for (int i = 0; i < 3; ++i) {
        along += (255.0 - seen[i]) * (255.0 - target[i]);
        norm += (255.0 - target[i]) * (255.0 - target[i]);
    }
    // Projects the pixel's distance from white onto the line from white to the colour. For black,
    // a grey of 128 gives 127 / 255, about 0.5. The colour must not be white itself, which would
    // make the norm 0.
    const double alpha = along / norm;
    double residual = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double expected = 255.0 - alpha * (255.0 - target[i]);
        residual = std::max(residual, std::abs(expected - seen[i]));
    }
    // The projection alone would give pure red two thirds of black. The largest channel error, 170
    // there, rules it out; 24 leaves room for rounding and smoothing.
    return residual <= 24.0 ? alpha : -1.0;
}

std::optional<QPointF> centreOf(
    const QImage &image, const QPointF &around, double reach, QRgb colour, double minimum)
{
    double sx = 0.0;
    double sy = 0.0;
    int n = 0;
    // The window may reach past the image, as valid() skips what lies outside.
    for (int y = int(around.y() - reach); y <= int(around.y() + reach); ++y)
        for (int x = int(around.x() - reach); x <= int(around.x() + reach); ++x)
            if (image.valid(x, y) && coverage(image.pixel(x, y), colour) >= minimum) {
                // Pixel centres lie half a pixel inside their corner.
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    if (n == 0)
        return std::nullopt;
    return QPointF(sx / n, sy / n);
}

std::vector<int> rowsOf(const QImage &image, double x, const QRectF &panel, QRgb colour)
{
    std::vector<int> rows;
    // Rows at the panel's edges are left out. Unlike centreOf, nothing here checks bounds, so the
    // column and panel must lie within the image.
    for (int y = int(panel.top()) + 2; y < int(panel.bottom()) - 1; ++y)
        if (coverage(image.pixel(int(x), y), colour) >= 0.5)
            rows.push_back(y);
    return rows;
}

bool hasRowNear(const std::vector<int> &rows, double y, double tolerance)
{
    for (int row : rows)
        if (std::abs(row + 0.5 - y) <= tolerance)
            return true;
    return false;
}

int tintedRows(const QImage &image, double x, const QRectF &panel, const tamberlo::plot::Tint &tint)
{
    const auto blend = [&](int channel) {
        // An alpha of 51 over white turns a channel of 0 into 255 - 255 * 51 / 255 = 204.
        return 255.0 + (channel - 255.0) * tint.alpha / 255.0;
    };
    const double expected[3]
        = { blend(qRed(tint.colour)), blend(qGreen(tint.colour)), blend(qBlue(tint.colour)) };
    int rows = 0;
    for (int y = int(panel.top()) + 1; y < int(panel.bottom()); ++y) {
        const QRgb pixel = image.pixel(int(x), y);
        rows += std::abs(qRed(pixel) - expected[0]) <= 4.0
                && std::abs(qGreen(pixel) - expected[1]) <= 4.0
                && std::abs(qBlue(pixel) - expected[2]) <= 4.0
            ? 1
            : 0;
    }
    return rows;
}

QString svgTextOf(const QByteArray &svg)
{
    QXmlStreamReader xml(svg);
    QString text;
    // atEnd() also turns true after a parse error, so a broken SVG gives the text read up to
    // there. By default readElementText() raises such an error on a child element inside the text.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            text += xml.readElementText();
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QImage pixelsOf(const QByteArray &bytes, ChartFormat format)
{
    if (format == ChartFormat::Png)
        return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
    QProcess rsvg;
    // The size is forced to the chart's own, so that positions in chart pixels hold in the
    // rendered image.
    rsvg.start(QStringLiteral("rsvg-convert"),
        { QStringLiteral("--format=png"), QStringLiteral("--width=%1").arg(kChartWidth),
            QStringLiteral("--height=%1").arg(kChartHeight) });
    if (!rsvg.waitForStarted())
        return {};
    rsvg.write(bytes);
    // The converter reads standard input to its end, so it would keep waiting if the channel
    // stayed open.
    rsvg.closeWriteChannel();
    if (!rsvg.waitForFinished(60000) || rsvg.exitCode() != 0)
        return {};
    return QImage::fromData(rsvg.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace chartpixels
