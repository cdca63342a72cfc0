// SPDX-License-Identifier: GPL-3.0-or-later
// The report's pages: the title, the blocks of text and the chart flowing down A4 pages,
// each page with its footer.
#include "plot/report.h"

#include "plot/paint.h"
#include "plot/style.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>

#include <algorithm>

namespace tamberlo::plot {

namespace {

constexpr int kDotsPerInch = 600;
constexpr double kMarginMm = 18.0;
constexpr double kTitlePoints = 15.0;
constexpr double kHeadingPoints = 11.0;
constexpr double kTextPoints = 9.5;
constexpr double kPreformattedPoints = 8.5; // at most: smaller where a line is wider
constexpr double kFooterPoints = 8.0;

double dots(double millimetres)
{
    return millimetres * kDotsPerInch / 25.4;
}

QFont reportFont(double points, bool bold = false, bool fixedPitch = false)
{
    QFont font(fixedPitch ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(fixedPitch ? QFont::Monospace : QFont::SansSerif);
    font.setPixelSize(int(points * kDotsPerInch / 72.0 + 0.5));
    font.setBold(bold);
    // No ligatures: a reader that copies or searches the text finds "fi", not one glyph.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Where the next text goes on the page, and a new page where it would reach past the foot.
class PageFlow {
public:
    PageFlow(QPdfWriter &writer, QPainter &painter, const QString &footer)
        : m_writer(writer)
        , m_painter(painter)
        , m_footer(footer)
        , m_width(writer.width())
        , m_height(writer.height())
    {
        m_top = m_y = dots(kMarginMm);
        m_left = dots(kMarginMm);
        m_bottom = m_height - dots(kMarginMm);
    }

    double left() const { return m_left; }
    double width() const { return m_width - 2 * m_left; }
    double y() const { return m_y; }
    void advance(double height) { m_y += height; }

    // Room for a height on this page, or a new page where there is none.
    void reserve(double height)
    {
        if (m_y > m_top && m_y + height > m_bottom)
            newPage();
    }

    void finish() { drawFooter(); }

    // A text in a font, wrapped at the page's width, starting where the flow is.
    void paragraph(const QString &text, const QFont &font, int flags = Qt::TextWordWrap)
    {
        m_painter.setFont(font);
        const QRectF room(m_left, 0, width(), m_height);
        const double height = m_painter.boundingRect(room, flags, text).height();
        reserve(height);
        m_painter.drawText(QRectF(m_left, m_y, width(), height), flags, text);
        m_y += height;
    }

private:
    void newPage()
    {
        drawFooter();
        m_writer.newPage();
        ++m_page;
        m_y = m_top;
    }

    void drawFooter()
    {
        m_painter.setFont(reportFont(kFooterPoints));
        m_painter.setPen(QColor(kMutedColour));
        const QRectF foot(m_left, m_bottom + dots(4), width(), dots(8));
        m_painter.drawText(foot, Qt::AlignLeft | Qt::AlignTop, m_footer);
        m_painter.drawText(
            foot, Qt::AlignRight | Qt::AlignTop, QStringLiteral("page %1").arg(m_page));
        m_painter.setPen(QColor(kInkColour));
    }

    QPdfWriter &m_writer;
    QPainter &m_painter;
    QString m_footer;
    double m_width;
    double m_height;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_bottom = 0.0;
    double m_y = 0.0;
    int m_page = 1;
};

// The fixed-pitch font of a block: at most kPreformattedPoints, and small enough that its
// widest line fits the page.
QFont preformattedFont(const QStringList &lines, double width)
{
    QFont font = reportFont(kPreformattedPoints, false, true);
    double widest = 0.0;
    const QFontMetricsF metrics(font);
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest > width)
        font.setPixelSize(std::max(1, int(font.pixelSize() * width / widest)));
    return font;
}

void drawBlock(PageFlow &flow, const ReportBlock &block)
{
    const QFont text = reportFont(kTextPoints);
    const double gap = QFontMetricsF(text).height() * 0.8;
    if (!block.heading.empty()) {
        const QFont heading = reportFont(kHeadingPoints, true);
        // A heading never stands alone at the foot of a page.
        flow.reserve(QFontMetricsF(heading).height() + 2 * QFontMetricsF(text).height());
        flow.paragraph(QString::fromStdString(block.heading), heading);
        flow.advance(gap * 0.3);
    }
    if (block.preformatted) {
        QStringList lines;
        for (const std::string &line : block.lines)
            lines << QString::fromStdString(line);
        const QFont font = preformattedFont(lines, flow.width());
        for (const QString &line : lines)
            flow.paragraph(line, font, Qt::TextSingleLine);
    } else {
        for (const std::string &line : block.lines) {
            flow.paragraph(QString::fromStdString(line), text);
            flow.advance(gap * 0.25);
        }
    }
    flow.advance(gap);
}

void drawChartOnPage(PageFlow &flow, QPainter &painter, const ChartData &chart)
{
    const double width = flow.width();
    const double height = width * kChartHeight / kChartWidth;
    flow.reserve(height);
    painter.save();
    painter.translate(flow.left(), flow.y());
    painter.scale(width / kChartWidth, height / kChartHeight);
    paintChart(painter, chart, chartLayout(chart));
    painter.restore();
    flow.advance(height);
}

// "D:YYYYMMDDHHmmSS" of a time in UTC, as the PDF's dates write it.
QByteArray pdfDate(std::int64_t time)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
    return "D:" + utc.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
}

// Qt writes the time of writing as the creation date, in local time: the same field, of the
// same length so that every offset of the file stays, is set to the report's time in UTC
// ("Z" where Qt's zone was UTC, "+00'00'" where it wrote an offset).
void setCreationDate(QByteArray &pdf, std::int64_t time)
{
    using Size = decltype(pdf.size()); // int in Qt 5, qsizetype in Qt 6
    const QByteArray key = "/CreationDate (";
    const Size at = pdf.indexOf(key);
    if (at < 0)
        return;
    const Size start = at + key.size();
    const Size end = pdf.indexOf(')', start);
    if (end < 0)
        return;
    const QByteArray old = pdf.mid(start, end - start); // D:YYYYMMDDHHmmSS, then Z or ±HH'mm'
    QByteArray date = pdfDate(time);
    if (old.size() < date.size())
        return;
    const Size zoneLength = old.size() - date.size();
    date += zoneLength == 1 ? QByteArray("Z") : QByteArray("+00'00'").left(zoneLength);
    pdf.replace(start, old.size(), date);
}

// The document's metadata in XMP, of the report's title and time, with the identifiers that
// Qt would make at random made from them.
QByteArray xmpMetadata(const QString &title, std::int64_t time)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc());
    const QByteArray date = utc.toString(Qt::ISODate).toLatin1();
    const QByteArray id
        = QCryptographicHash::hash(title.toUtf8() + date, QCryptographicHash::Sha1).toHex();
    const QByteArray escaped = title.toHtmlEscaped().toUtf8();
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>"
        + escaped
        + "</rdf:li></rdf:Alt></dc:title>\n"
          "</rdf:Description>\n"
          "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
          " xmp:CreatorTool='Tamberlo' xmp:CreateDate='"
        + date + "' xmp:ModifyDate='" + date + "' xmp:MetadataDate='" + date
        + "'/>\n"
          "<rdf:Description rdf:about='' xmlns:xmpMM='http://ns.adobe.com/xap/1.0/mm/'"
          " xmpMM:DocumentID='tamberlo:"
        + id + "' xmpMM:InstanceID='tamberlo:" + id
        + "'/>\n"
          "</rdf:RDF>\n"
          "</x:xmpmeta>\n"
          "<?xpacket end='w'?>\n";
}

// While it lives, the hashes made take the same seed in every run.
class DeterministicHashes {
public:
    DeterministicHashes()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
        QHashSeed::setDeterministicGlobalSeed();
#else
        qSetGlobalQHashSeed(0);
#endif
    }
    ~DeterministicHashes()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
        QHashSeed::resetRandomGlobalSeed();
#else
        qSetGlobalQHashSeed(-1);
#endif
    }
    DeterministicHashes(const DeterministicHashes &) = delete;
    DeterministicHashes &operator=(const DeterministicHashes &) = delete;
};

} // namespace

std::int64_t reportCreationTime()
{
    const QByteArray given = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qlonglong seconds = given.toLongLong(&ok);
    if (ok && seconds >= 0)
        return seconds;
    return QDateTime::currentSecsSinceEpoch();
}

QByteArray renderReport(const ReportData &data, std::int64_t creationTime)
{
    // Qt's PDF writer lists the fonts in the order of a hash: with the hashes' seed random,
    // as it is in a process by default, the same report would come out in another order.
    const DeterministicHashes deterministic;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const QString title = QString::fromStdString(data.title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setResolution(kDotsPerInch);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tamberlo"));
        writer.setDocumentXmpMetadata(xmpMetadata(title, creationTime));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QColor(kInkColour));
        PageFlow flow(writer, painter, QString::fromStdString(data.footer));
        flow.paragraph(title, reportFont(kTitlePoints, true));
        flow.advance(dots(4));
        for (const ReportBlock &block : data.blocks)
            drawBlock(flow, block);
        drawChartOnPage(flow, painter, data.chart);
        flow.finish();
        painter.end();
    }
    setCreationDate(bytes, creationTime);
    return bytes;
}

} // namespace tamberlo::plot
