// SPDX-License-Identifier: GPL-3.0-or-later
// A chart as the bytes of a file, and the file written.
#include "plot/chart.h"

#include "io/filewriter.h"
#include "plot/paint.h"
#include "plot/style.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#ifdef TAMBERLO_SVG
#include <QSvgGenerator>
#endif

namespace tamberlo::plot {

namespace {

// writeChart() takes the format from the file's name, renderChart() lays the chart out and paints
// it through paintChart() for either format, and writeBytes() hands the result to the file writer.
// The whole file is built in memory first, so the target is not touched before its bytes are
// complete.
constexpr int kPngQuality = 80; // Qt's scale: zlib level 1
// 96 dots per 0.0254 m are 3779.5, rounded up.
constexpr int kDotsPerMeter = 3780; // 96 dpi

#ifdef TAMBERLO_SVG
void renderSvg(const ChartData &data, const ChartLayout &layout, QIODevice &device)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(QSize(kChartWidth, kChartHeight));
    // The view box equals the size, so one unit is one pixel and the layout's coordinates go in
    // unscaled.
    generator.setViewBox(QRect(0, 0, kChartWidth, kChartHeight));
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Tamberlo: oscillator timing chart"));
    generator.setDescription(QStringLiteral(
        "Switching frequency and maximum duty cycle against the timing resistor RT"));
    QPainter painter(&generator);
    paintChart(painter, data, layout);
    // The generator writes the document to the device when painting ends.
    painter.end();
}
#endif

void renderPng(const ChartData &data, const ChartLayout &layout, QIODevice &device)
{
    QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(QColor(kBackgroundColour));
    QPainter painter(&image);
    paintChart(painter, data, layout);
    // Painting has to be finished before the image is encoded.
    painter.end();
    QImageWriter writer(&device, "png");
    // Fast deflate: a few per cent larger, in half the time.
    writer.setQuality(kPngQuality);
    writer.write(image);
}

} // namespace

ChipModel chartChip(const ChartData &data)
{
    return chipModel(
        data.family, data.dischargeCurrentA, data.swingV, partLineTraits(data.part).thresholds);
}

double chartStallVoltage(const ChartData &data)
{
    return rtVoltages(chartChip(data)).atLower;
}

// Uses the same chip and formula as dutyCurve(), so this resistance is where that curve starts
// from zero.
double chartStallOhm(const ChartData &data)
{
    return stallResistanceOhm(chartChip(data));
}

double chartMaxFrequencyHz(const ChartData &data)
{
    return lineMaxFrequencyHz(data.part, data.family);
}

QString chartPartName(const ChartData &data)
{
    return QString::fromStdString(partName(data.part, data.family));
}

QByteArray renderChart(const ChartData &data, ChartFormat format)
{
    const ChartLayout layout = chartLayout(data);
    QByteArray bytes;
    // The buffer writes into the byte array without owning it, so the array is declared first and
    // outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
#ifdef TAMBERLO_SVG
    if (format == ChartFormat::Svg) {
        renderSvg(data, layout, buffer);
        return bytes;
    }
#endif
    // In a build without SVG this takes any format, but chartFormatForPath() gives only PNG there.
    renderPng(data, layout, buffer);
    return bytes;
}

std::optional<std::string> writeChart(const ChartData &data, const QString &path)
{
    // Checked before rendering, so that a name with another ending costs no drawing and leaves the
    // disk alone.
    const std::optional<ChartFormat> format = chartFormatForPath(path);
    if (!format)
        return std::string("the chart's file name must end in ") + acceptedChartEndings();
    return writeBytes(renderChart(data, *format), path);
}

std::optional<std::string> writeBytes(const QByteArray &bytes, const QString &path)
{
#ifdef Q_OS_WIN
    const QByteArray name = path.toUtf8(); // the writer's encoding there
#else
    const QByteArray name = QFile::encodeName(path);
#endif
    // The view carries its length because PNG data contains zero bytes; it points into the
    // caller's bytes, which live through the call.
    if (const std::optional<WriteFailure> failure = writeFileAtomically(
            name.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size()))))
        return writeFailureText(*failure);
    return std::nullopt;
}

} // namespace tamberlo::plot
