// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialog.h"
#include "ui_dialog.h"

#include "core/timing.h"
#include "gui/sheetlink.h"

#include <QComboBox>
#include <QDoubleSpinBox>

namespace {

// Gaps between the grid's container and the dialog's edges as the form lays them out.
constexpr int kRightGap = 9;
constexpr int kBottomGap = 8;

} // namespace

Dialog::Dialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Dialog)
{
    ui->setupUi(this);
    fitToContents();
    // The frequency field takes the focus first; with its 0 selected, the first digits
    // typed replace it instead of landing in front of it (25 would otherwise read 250).
    ui->dsb_freq->selectAll();

    // Connected only after setupUi, so that the form's initial values compute nothing.
    connect(
        ui->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Dialog::change_chip);
    connect(
        ui->dsb_freq, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Dialog::calculate);
    connect(
        ui->dsb_duty, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &Dialog::calculate);

    // The design sheet, built the first time Ctrl+D or the result fields' menu asks for it.
    auto *sheet = new tamberlo::gui::SheetLink(this, ui->comboBox, ui->dsb_freq, ui->dsb_duty);
    ui->dsb_rt->setCopyUnit(QStringLiteral("k\u03A9"));
    ui->dsb_ct->setCopyUnit(QStringLiteral("nF"));
    for (ResultSpinBox *result : { ui->dsb_rt, ui->dsb_ct })
        result->addMenuAction(sheet->openAction());

    // On Windows a window of fixed size gets the thin frame of a fixed-size dialog, not a
    // sizing border that offers a resize it then refuses. Other platforms ignore the hint.
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
        & ~Qt::WindowContextHelpButtonHint);
}

Dialog::~Dialog()
{
    delete ui;
}

void Dialog::calculate()
{
    // The fields hold kHz, kΩ and nF; the model works in hertz, ohms and farads.
    const tamberlo::TimingParts parts = tamberlo::computeTiming(ui->dsb_freq->value() * 1000.0,
        ui->dsb_duty->value(), tamberlo::familyFromIndex(ui->comboBox->currentIndex()));

    // No oscillator exists where a part is not a finite number: show no number at all
    // rather than a clipped one that looks like an answer.
    if (tamberlo::isRealizable(parts)) {
        ui->dsb_rt->showNumber(parts.rtOhm / 1000.0);
        ui->dsb_ct->showNumber(parts.ctFarad * 1000000000.0);
    } else {
        ui->dsb_rt->showNoNumber();
        ui->dsb_ct->showNoNumber();
    }
}

void Dialog::change_chip(int index)
{
    // Lowering a maximum may clamp an input, which recomputes on the way; the final
    // computation below then sees both new limits and the new family.
    const tamberlo::FamilyTraits &family = tamberlo::familyTraits(tamberlo::familyFromIndex(index));
    ui->dsb_freq->setMaximum(family.maxFrequencyHz / 1000.0);
    ui->dsb_duty->setMaximum(family.maxDutyPercent);
    calculate();
}

void Dialog::fitToContents()
{
    // The form was drawn for a small font; where the platform's font makes the grid need
    // more room, grow the window just enough to keep every field whole, and keep it fixed.
    ui->gridLayout->activate();
    const QSize needed
        = ui->gridLayoutWidget->size().expandedTo(ui->gridLayout->totalMinimumSize());
    ui->gridLayoutWidget->resize(needed);

    const QRect content = ui->gridLayoutWidget->geometry();
    const QSize window = QSize(content.right() + 1 + kRightGap, content.bottom() + 1 + kBottomGap)
                             .expandedTo(size());
    setFixedSize(window);
}
