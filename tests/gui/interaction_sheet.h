// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's part of tst_interaction's random sessions: what a user does to the
// sheet's own controls, and what must hold of the sheet after every action anywhere.
#pragma once

#include "core/family.h"
#include "gui/designsheet.h"
#include "sheetfigures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

namespace interaction {

using tamberlo::gui::DesignSheet;

// The sheet's controls, by the names a screen reader announces.
enum SheetControl {
    RtSeries,
    CtSeries,
    Current,
    RtTolerance,
    CtTolerance,
    PairCount,
    CurrentValue,
    CurrentLow,
    CurrentHigh,
    CheckParts,
    RtText,
    CtText,
    PairsTable,
    CopyButton,
    CopyTableButton,
    SheetControlCount
};
inline const char *const kSheetControlNames[] = { "RT series", "CT series", "Discharge current",
    "RT tolerance", "CT tolerance", "Number of pairs", "Discharge current value",
    "Lowest discharge current", "Highest discharge current", "Check parts", "RT to check",
    "CT to check", "Standard pairs", "Copy", "Copy table" };

// What gets typed into a control: good values, bad ones and odd ones.
inline const QStringList &sheetTexts(int control)
{
    static const QStringList percents
        = { "0", "1", "0.5", "5", "50", "51", "12.75", "-1", "abc", "1e1", "" };
    static const QStringList counts = { "1", "5", "50", "99", "0", "12", "x" };
    static const QStringList currents = { "8.3m", "9m", "7.8m", "8.8m", "", "abc", "0.5m", "200m",
        "7,8m", "10 mA", "1e-2", "nan", "-8m", "100m", "1m" };
    static const QStringList parts = { "4k7", "2n2", "10k", "3n3", "", "1G", "0", "-5", "nan",
        "1e-13", "100M", "1", "1p", "1F", "2.2nF", "715", "12n7", "460", "457.8", "380" };
    switch (control) {
    case RtTolerance:
    case CtTolerance:
        return percents;
    case PairCount:
        return counts;
    case CurrentValue:
    case CurrentLow:
    case CurrentHigh:
        return currents;
    default:
        return parts;
    }
}

inline QWidget *sheetControl(const DesignSheet *sheet, int control)
{
    const QString name = QString::fromLatin1(kSheetControlNames[control]);
    for (QWidget *w : sheet->findChildren<QWidget *>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

// One action on a control: an item, a typed text, a click.
inline void performOnSheet(const DesignSheet *sheet, int control, int amount, const QString &text)
{
    QWidget *w = sheetControl(sheet, control);
    if (!w || !w->isEnabled())
        return;
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        box->setCurrentIndex(amount % box->count());
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
        spin->selectAll();
        QTest::keyClicks(spin, text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    } else if (auto *table = qobject_cast<QTableView *>(w)) {
        if (table->model()->rowCount() > 0) {
            const int row = amount % table->model()->rowCount();
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// What the window holds and shows now.
struct WindowState {
    int chipIndex;
    double frequencyKHz;
    double dutyPercent;
    bool showsNumbers;
    double rtKiloOhm; // as shown, where it shows numbers
    double ctNanoFarad;
};

// Empty where the sheet agrees with the window and with itself, else what does not.
inline QString sheetViolation(const DesignSheet *sheet, const WindowState &window)
{
    using namespace sheettest;
    if (!sheet)
        return QString();
    if (sheet->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return QStringLiteral("the sheet stays on top");
    if (!sheet->isVisible())
        return QString(); // it catches up when shown
    const SheetModel &model = sheet->model();
    const QString family = QString::fromUtf8(familyName(familyFromIndex(window.chipIndex)));
    if (model.request().mode == DesignMode::Parts) {
        if (model.subject() != QStringLiteral("Check parts on the %1").arg(family))
            return QStringLiteral("the sheet checks parts on \"%1\"").arg(model.subject());
        return QString();
    }
    const QString subject = QStringLiteral("%1, %2 kHz, Dmax %3 %")
                                .arg(family, QString::number(window.frequencyKHz),
                                    QString::number(window.dutyPercent));
    if (model.subject() != subject)
        return QStringLiteral("the sheet shows \"%1\" for the window's \"%2\"")
            .arg(model.subject(), subject);
    if (!model.hasFigures())
        return model.reason().isEmpty() ? QStringLiteral("the sheet shows no figure, and no "
                                                         "reason")
                                        : QString();
    if (!window.showsNumbers)
        return QStringLiteral("the sheet shows figures where the window shows no number");
    const double rt = read(figure(model, QStringLiteral("Exact RT")), Unit::Ohm);
    const double ct = read(figure(model, QStringLiteral("Exact CT")), Unit::Farad);
    // With the chip's nominal current the sheet's parts are the window's, in more digits; a
    // range that leaves it out gives them for the range's middle. The window's quick formula
    // takes 10 mA for 3844/45 where the sheet takes the chip's 8.3 mA: RT scales by 10/8.3
    // and CT by 8.3/10 (RT goes as 1/k at a given duty cycle).
    const bool nominal
        = !model.request().dischargeCurrentA && !rangeExcludesFamilyCurrent(model.request());
    const double scale = familyFromIndex(window.chipIndex) == Family::UC3844 ? 10.0 / 8.3 : 1.0;
    if (nominal
        && (!(std::abs(rt / 1000.0 - window.rtKiloOhm * scale)
                <= (0.05 + 1e-9 * window.rtKiloOhm) * scale)
            || !(std::abs(ct * 1e9 - window.ctNanoFarad / scale)
                <= (0.005 + 1e-3 * window.ctNanoFarad) / scale)))
        return QStringLiteral("the sheet's RT %1 and CT %2 are not the window's %3 k and %4 n")
            .arg(rt)
            .arg(ct)
            .arg(window.rtKiloOhm)
            .arg(window.ctNanoFarad);
    if (int(model.pairRows().size()) > model.request().pairCount)
        return QStringLiteral("the sheet ranks more pairs than asked for");
    for (const QStringList &row : model.pairRows())
        if (!(read(row[4], Unit::Percent) <= window.dutyPercent * (1.0 + 5e-4)))
            return QStringLiteral("a pair's duty cycle %1 exceeds Dmax").arg(row[4]);
    const auto *table = qobject_cast<QTableView *>(sheetControl(sheet, PairsTable));
    if (!table || table->model()->rowCount() != int(model.pairRows().size()))
        return QStringLiteral("the table shows other pairs than the sheet's");
    return QString();
}

} // namespace interaction
