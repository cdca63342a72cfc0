// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/resultspinbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include <utility>

// What assistive technology reads of a result field: read-only text, the very text the
// field shows ("0.7KΩ", or only "KΩ" where there is no number). Qt's own spin box
// interface would also offer the spin box's value, which keeps the last number while the
// field shows none, and would present the field as editable.
class ResultFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ResultFieldAccessible(ResultSpinBox *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = field()->isReadOnly();
        state.editable = !state.readOnly;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text interface, on the field's editor.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && editor()->hasSelectedText()) {
            *startOffset = editor()->selectionStart();
            *endOffset = *startOffset + int(editor()->selectedText().size());
        }
    }
    int selectionCount() const override { return editor()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            editor()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            editor()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return editor()->cursorPosition(); }
    void setCursorPosition(int position) override { editor()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }

    QRect characterRect(int offset) const override
    {
        const QString text = shown();
        if (offset < 0 || offset >= text.size())
            return QRect();
        // The editor draws its one line with a small margin on either side, aligned as
        // the field asks.
        constexpr int kMargin = 2;
        const QLineEdit *line = editor();
        const QFontMetrics metrics(line->font());
        const QRect box = line->contentsRect().adjusted(kMargin, 0, -kMargin, 0);
        const int width = metrics.horizontalAdvance(text);
        int left = box.left();
        if (line->alignment() & Qt::AlignRight)
            left = box.right() + 1 - width;
        else if (line->alignment() & Qt::AlignHCenter)
            left = box.left() + (box.width() - width) / 2;
        const int x = left + metrics.horizontalAdvance(text.left(offset));
        const QRect glyph(x, box.top() + (box.height() - metrics.height()) / 2,
            metrics.horizontalAdvance(text.at(offset)), metrics.height());
        return QRect(line->mapToGlobal(glyph.topLeft()), glyph.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = editor()->mapFromGlobal(point);
        if (!editor()->rect().contains(local))
            return -1;
        return editor()->cursorPositionAt(local);
    }

    void scrollToSubstring(int, int) override
    {
        // The field always shows its whole text.
    }

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        // One run of uniform text.
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    ResultSpinBox *field() const { return static_cast<ResultSpinBox *>(widget()); }
    QLineEdit *editor() const { return field()->lineEdit(); }
    QString shown() const { return editor()->text(); }
};

namespace {

QAccessibleInterface *resultFieldAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ResultSpinBox") && object && object->isWidgetType())
        return new ResultFieldAccessible(static_cast<ResultSpinBox *>(object));
    return nullptr;
}

} // namespace

ResultSpinBox::ResultSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(resultFieldAccessible), true);
    Q_UNUSED(factoryInstalled)
}

void ResultSpinBox::showNumber(double value)
{
    m_hasNumber = true;
    // Redraws the text even when the value is unchanged, ending an empty state. The
    // editor tells assistive technology of every change of the shown text.
    setValue(value);
}

void ResultSpinBox::showNoNumber()
{
    m_hasNumber = false;
    clear();
}

QString ResultSpinBox::textFromValue(double value) const
{
    return m_hasNumber ? QDoubleSpinBox::textFromValue(value) : QString();
}

void ResultSpinBox::setCopyUnit(const QString &unit)
{
    m_copyUnit = unit;
}

void ResultSpinBox::addMenuAction(QAction *action)
{
    m_menuActions.append(action);
}

QString ResultSpinBox::shownNumber() const
{
    return m_hasNumber ? cleanText() : QString();
}

void ResultSpinBox::copyNumber(bool withUnit) const
{
    const QString number = shownNumber();
    if (number.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(
        withUnit && !m_copyUnit.isEmpty() ? number + QLatin1Char(' ') + m_copyUnit : number);
}

void ResultSpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The spin box's own menu would offer the editor's Copy of a selection and two step
    // entries, greyed out in a read-only field. This one copies the number, as Ctrl+C does.
    QMenu menu(this);
    const bool number = !shownNumber().isEmpty();
    QAction *copy = menu.addAction(tr("Copy"), this, [this] { copyNumber(false); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(number);
    menu.addAction(tr("Copy with unit"), this, [this] { copyNumber(true); })->setEnabled(number);
    menu.addSeparator();
    menu.addAction(QAbstractSpinBox::tr("&Select All"), this, &QAbstractSpinBox::selectAll)
        ->setEnabled(number);
    bool separated = false;
    for (const QPointer<QAction> &action : m_menuActions) {
        if (!action)
            continue;
        if (!std::exchange(separated, true))
            menu.addSeparator();
        menu.addAction(action);
    }
    menu.exec(event->globalPos());
    event->accept();
}

void ResultSpinBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyNumber(false);
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}
