// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetlabel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tamberlo::gui {

namespace {

// The least width of a wrapped label, in average characters: room for a long word. Its column
// is always wider, as wide as the pairs' table.
constexpr int kLeastColumns = 12;

} // namespace

// Fixes the format to plain text: QLabel's default would guess at rich text, while breakLines()
// lays the characters out as they stand.
SheetLabel::SheetLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

// Defined here, where QTextLayout is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SheetLabel::~SheetLabel() = default;

// Drops all cached measures once the text or the font differs from those they were made for. It
// must run before any cache is read, as sizeHint() and breakLines() do. The caches are mutable
// because Qt asks for hints through const methods.
void SheetLabel::forgetIfChanged() const
{
    if (text() == m_text && font() == m_font)
        return;
    m_text = text();
    m_font = font();
    m_lineHint.reset();
    m_layout.reset();
    m_linesWidth = -1;
}

// Adds the label's margin on both sides and the contents margins, then applies the minimum size.
// With a margin of 4 and no contents margins, a text 100 wide gives 108.
QSize SheetLabel::withMargins(const QSize &text) const
{
    const int extra = 2 * margin();
    const QMargins margins = contentsMargins();
    return QSize(text.width() + extra + margins.left() + margins.right(),
        text.height() + extra + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

QSize SheetLabel::sizeHint() const
{
    if (text().isEmpty())
        return QLabel::sizeHint();
    // A wrapped label's height comes from its column's width, through heightForWidth().
    if (wordWrap())
        return minimumSizeHint();
    forgetIfChanged();
    if (!m_lineHint)
        m_lineHint = withMargins(fontMetrics().size(0, text()));
    return *m_lineHint;
}

QSize SheetLabel::minimumSizeHint() const
{
    if (text().isEmpty())
        return QLabel::minimumSizeHint();
    if (!wordWrap())
        return sizeHint();
    const QFontMetrics metrics = fontMetrics();
    return withMargins(QSize(metrics.averageCharWidth() * kLeastColumns, metrics.height()));
}

// Breaks the text into lines of a width as QPainter::drawText() does for a word-wrapped
// text, which QLabel draws and measures with: at word boundaries, each line at a whole pixel,
// the font's leading between lines. Gives the lines' height.
double SheetLabel::breakLines(int width) const
{
    forgetIfChanged();
    // The layout's heightForWidth() and the paint that follows usually ask for the same width, and
    // then the lines are broken once.
    if (m_layout && width == m_linesWidth)
        return m_linesHeight;
    if (!m_layout) {
        QString shown = text();
        // QTextLayout breaks a line at U+2028, not at '\n'.
        for (QChar &c : shown) {
            if (c == QLatin1Char('\n'))
                c = QChar::LineSeparator;
            else if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
        }
        m_layout = std::make_unique<QTextLayout>(shown, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        option.setAlignment(Qt::AlignLeft);
        option.setTextDirection(layoutDirection());
        m_layout->setTextOption(option);
        // Keeps the shaped glyphs between layouts, so that another width costs only new line
        // breaks.
        m_layout->setCacheEnabled(true);
    }
    const double leading = QFontMetricsF(font()).leading();
    double height = -leading;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // A width smaller than the margins arrives here as a negative number.
        line.setLineWidth(std::max(0, width));
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0.0, height));
        height += line.ascent() + line.descent();
    }
    m_layout->endLayout();
    m_linesWidth = width;
    m_linesHeight = height;
    return height;
}

// Takes the margins off the width before breaking the lines, and withMargins() adds them back to
// the height. The height is rounded up, so 31.2 takes 32 pixels.
int SheetLabel::heightForWidth(int width) const
{
    if (!wordWrap() || text().isEmpty())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int lines
        = int(std::ceil(breakLines(width - 2 * margin() - margins.left() - margins.right())));
    return withMargins(QSize(0, lines)).height();
}

void SheetLabel::paintEvent(QPaintEvent *event)
{
    if (!wordWrap() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // The same width as heightForWidth() works out, so the lines painted are those that were
    // measured.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const double height = breakLines(area.width());
    // Top alignment needs no shift. In an area 50 high, a text of 32 moves down by 18 at the
    // bottom and by 9 in the centre.
    double top = area.top();
    if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    else if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    m_layout->draw(&painter, QPointF(area.left(), top));
}

void SheetLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_copyable || text().isEmpty()) {
        QLabel::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("sheetLabelMenu"));
    // Copied into the lambda, because exec() runs an event loop in which the label's text may
    // change while the menu is open.
    const QString text = this->text();
    connect(menu.addAction(tr("Copy")), &QAction::triggered, this,
        [text] { QGuiApplication::clipboard()->setText(text); });
    menu.exec(event->globalPos());
}

} // namespace tamberlo::gui
