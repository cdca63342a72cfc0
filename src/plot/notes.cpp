// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/notes.h"

#include "core/timing.h"
#include "plot/labels.h"
#include "plot/style.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <deque>
#include <memory>

namespace tamberlo::plot {

namespace {

// Each paragraph hangs beside its marker, and stands a little apart from the next.
constexpr double kMarkerWidth = 18.0;
constexpr double kParagraphGap = 3.0;

// What the worst case spans, or else the model the curves come from.
QString footnoteText(const ChartData &data)
{
    if (data.worstCase) {
        const WorstCaseBox &box = *data.worstCase;
        const auto span = [](double low, double high, const QString &unit) {
            return (low == high
                           ? QString::number(low)
                           : QString::number(low) + QStringLiteral(" to ") + QString::number(high))
                + unit;
        };
        const QString covers
            = QStringLiteral("RT \u00B1%1 %, CT \u00B1%2 %, %3, swing %4, %5")
                  .arg(QString::number(box.rtTolerancePercent),
                      QString::number(box.ctTolerancePercent),
                      box.currentMinA == box.currentMaxA
                          ? milliamperesText(box.currentMinA)
                          : milliamperesRangeText(box.currentMinA, box.currentMaxA),
                      span(box.swingMinV, box.swingMaxV, QStringLiteral(" V")),
                      span(box.temperatureMinC, box.temperatureMaxC, QStringLiteral(" \u00B0C")));
        return QStringLiteral("Worst case over %1: RT %2, %3, duty cycle %4.")
            .arg(covers, rangeText(box.rtMinOhm, box.rtMaxOhm, Unit::Ohm),
                rangeText(box.frequencyMinHz, box.frequencyMaxHz, Unit::Hertz),
                rangeText(box.dutyMinPercent, box.dutyMaxPercent, Unit::Percent));
    }
    return QStringLiteral("Charge from %1 V to %2 V across RT; discharge by the chip's current "
                          "sink against RT.")
        .arg(QString::number(rtVoltages(chartChip(data)).atLower),
            QString::number(rtVoltages(chartChip(data)).atUpper));
}

// One paragraph broken into lines of a width: at the spaces, and inside a word only where
// the word alone is wider than the line.
struct Paragraph {
    explicit Paragraph(const QString &text, double width)
        : layout(
            QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), textFont(kNoteText))
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0.0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0.0, y));
            y += line.height();
        }
        layout.endLayout();
        height = y;
    }

    QTextLayout layout;
    double height = 0.0;
};

// The paragraphs laid out last, for the same text at the same width: a chart lays each note
// out once to make room for the notes and once to fill that room, and draws it in a third
// pass; shaping the text is most of the cost of a note. Kept for this thread alone.
const Paragraph &paragraph(const QString &text, double width)
{
    struct Kept {
        QString text;
        double width;
        std::unique_ptr<const Paragraph> paragraph;
    };
    constexpr std::size_t kKept = 16;
    thread_local std::deque<Kept> kept;
    for (const Kept &k : kept)
        if (k.width == width && k.text == text)
            return *k.paragraph;
    if (kept.size() == kKept)
        kept.pop_front();
    kept.push_back({ text, width, std::make_unique<const Paragraph>(text, width) });
    return *kept.back().paragraph;
}

QString leftOutText(int count)
{
    return count == 1 ? QStringLiteral("1 more note is not shown.")
                      : QStringLiteral("%1 more notes are not shown.").arg(count);
}

// A warning's marker: a small triangle in the limits' colour.
void drawMarker(QPainter &painter, const QPointF &topLeft, double lineHeight)
{
    const double size = 9.0;
    const QPointF base(topLeft.x() + 2.0, topLeft.y() + (lineHeight + size) / 2 - 0.5);
    const QPointF points[]
        = { base, base + QPointF(size, 0.0), base + QPointF(size / 2, -size * 0.9) };
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kLimitColour));
    painter.drawPolygon(points, 3);
}

} // namespace

double footnoteHeight()
{
    return QFontMetricsF(textFont(kFootnoteText)).height();
}

NoteBlock noteBlock(const std::vector<std::string> &notes, double width, double height)
{
    std::vector<QString> texts;
    std::vector<double> heights;
    for (const std::string &note : notes) {
        texts.push_back(QString::fromStdString(note));
        heights.push_back(paragraph(texts.back(), width - kMarkerWidth).height);
    }
    // The first count paragraphs, one above the other.
    const auto stacked = [&](std::size_t count) {
        double total = 0.0;
        for (std::size_t i = 0; i < count; ++i)
            total += (i > 0 ? kParagraphGap : 0.0) + heights[i];
        return total;
    };
    NoteBlock block;
    std::size_t shown = texts.size();
    double used = stacked(shown);
    if (used > height) {
        // As many as leave room for the line that counts the rest.
        const double countLine = paragraph(leftOutText(int(texts.size())), width).height;
        const auto withCount = [&](std::size_t count) {
            return stacked(count) + (count > 0 ? kParagraphGap : 0.0) + countLine;
        };
        shown = 0;
        while (shown + 1 < texts.size() && withCount(shown + 1) <= height)
            ++shown;
        used = withCount(shown);
        block.leftOut = int(texts.size() - shown);
    }
    block.shown.assign(texts.begin(), texts.begin() + std::ptrdiff_t(shown));
    block.height = used;
    return block;
}

void drawFootnoteAndNotes(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const double left = layout.frequencyPanel.left();
    const double footnoteBottom
        = data.notes.empty() ? kNotesBottom : layout.notesArea.top() - kNotesGap;
    painter.setFont(textFont(kFootnoteText));
    painter.setPen(QColor(kMutedColour));
    drawText(painter, QPointF(left, footnoteBottom), footnoteText(data),
        Qt::AlignLeft | Qt::AlignBottom);
    if (data.notes.empty())
        return;

    const QRectF &area = layout.notesArea;
    // The layout made the area for these notes: within half a pixel they fit it again.
    const NoteBlock block = noteBlock(data.notes, area.width(), area.height() + 0.5);
    const double lineHeight = QFontMetricsF(textFont(kNoteText)).height();
    double y = area.top();
    for (const QString &text : block.shown) {
        drawMarker(painter, QPointF(area.left(), y), lineHeight);
        const Paragraph &note = paragraph(text, area.width() - kMarkerWidth);
        painter.setPen(QColor(kInkColour));
        note.layout.draw(&painter, QPointF(area.left() + kMarkerWidth, y));
        y += note.height + kParagraphGap;
    }
    if (block.leftOut > 0) {
        const Paragraph &count = paragraph(leftOutText(block.leftOut), area.width());
        painter.setPen(QColor(kMutedColour));
        count.layout.draw(&painter, QPointF(area.left(), y));
    }
}

} // namespace tamberlo::plot
