// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDoubleSpinBox>
#include <QPointer>

class QAction;
class ResultFieldAccessible;

// A result field: a number with the field's decimals, or no number at all where the
// design has no real answer. The empty state survives everything that makes a spin box
// redraw its value (losing the focus, Enter, a show event), which clear() alone does not.
//
// Assistive technology is told what the window shows: the field presents itself as
// read-only text holding exactly its shown text, and offers no numeric value that could
// outlive an empty state.
//
// Its number goes to the clipboard as shown: Ctrl+C and the menu's "Copy" copy "0.7",
// "Copy with unit" copies "0.7 kΩ". The menu also offers the window's other actions (the
// design sheet) where they are given.
class ResultSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit ResultSpinBox(QWidget *parent = nullptr);

    void showNumber(double value);
    void showNoNumber();

    // The unit that "Copy with unit" writes after the number, as SI writes it ("kΩ").
    void setCopyUnit(const QString &unit);
    // An action the context menu offers after its own entries.
    void addMenuAction(QAction *action);

    // The number as the field shows it, without its unit; empty where it shows none.
    QString shownNumber() const;

protected:
    QString textFromValue(double value) const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class ResultFieldAccessible;

    void copyNumber(bool withUnit) const;

    bool m_hasNumber = true;
    QString m_copyUnit;
    QList<QPointer<QAction>> m_menuActions;
};
