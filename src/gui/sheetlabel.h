// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>

#include <memory>
#include <optional>

class QContextMenuEvent;
class QPaintEvent;
class QTextLayout;

namespace tamberlo::gui {

// A label of the design sheet, whose text changes with every design. QLabel works its size
// hints out by laying its text out again and again on every change of text (at no width and
// at any width, and at a trial width for wrapped text), shaping it afresh each time, and a
// label whose text can be selected lays it out through a text document, three times more
// when it paints. The sheet changes a dozen labels a keystroke, which made those layouts the
// larger part of a keystroke. This label measures a line of text once for its hints. A
// wrapped one asks no width of its own (its layout gives it its column's) and shapes its text
// once: it breaks the shaped text into lines for each width asked and for its paint, as
// QPainter::drawText() does, so that its heights are QLabel's. Its text is plain and not
// selectable: where it is a figure or a warning to copy (copyable), a right click gives "Copy",
// which copies all of it.
class SheetLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool copyable READ isCopyable WRITE setCopyable)

public:
    explicit SheetLabel(QWidget *parent = nullptr);
    ~SheetLabel() override;

    bool isCopyable() const { return m_copyable; }
    void setCopyable(bool copyable) { m_copyable = copyable; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void forgetIfChanged() const;
    QSize withMargins(const QSize &text) const;
    double breakLines(int width) const;

    bool m_copyable = false;
    mutable QString m_text;
    mutable QFont m_font;
    mutable std::optional<QSize> m_lineHint; // an unwrapped label's hint
    // A wrapped label's text, shaped, and its lines at the last width they were broken for.
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_linesWidth = -1;
    mutable double m_linesHeight = 0.0;
};

} // namespace tamberlo::gui
