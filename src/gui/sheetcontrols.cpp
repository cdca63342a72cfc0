// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetcontrols.h"
#include "ui_sheetcontrols.h"

#include "core/eseries.h"
#include "core/standardparts.h"
#include "gui/sheetwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace tamberlo::gui {

namespace {

void fillSeries(QComboBox *box, ESeries selected)
{
    for (ESeries s : kSeries) {
        box->addItem(QString::fromUtf8(seriesName(s)));
        if (s == selected)
            box->setCurrentIndex(box->count() - 1);
    }
}

// Tolerances are written as the rest of the sheet writes numbers: '.' whatever the locale
// (the form's C locale), in steps of 0.5 %.
void setTolerance(QDoubleSpinBox *box, double percent)
{
    box->setRange(0.0, kMaxTolerancePercent);
    box->setValue(percent);
}

} // namespace

SheetControls::SheetControls(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::SheetControls>())
{
    ui->setupUi(this);
    fillSeries(ui->rtSeries, m_settings.rtSeries);
    fillSeries(ui->ctSeries, m_settings.ctSeries);
    setTolerance(ui->rtTolerance, m_settings.rtTolerancePercent);
    setTolerance(ui->ctTolerance, m_settings.ctTolerancePercent);
    ui->currentValue->setText(m_settings.currentText);
    ui->currentLow->setText(m_settings.currentLowText);
    ui->currentHigh->setText(m_settings.currentHighText);
    ui->current->setItemText(int(CurrentChoice::Nominal),
        tr("the datasheets' %1 to %2")
            .arg(conciseText(kChipDischargeCurrentMinA, Unit::Ampere),
                conciseText(kChipDischargeCurrentMaxA, Unit::Ampere)));
    ui->swing->setText(m_settings.swingText);
    ui->temperature->setText(m_settings.temperatureText);
    ui->pairCount->setRange(1, kMaxRankedPairs);
    ui->pairCount->setValue(m_settings.pairCount);

    for (QComboBox *box : { ui->rtSeries, ui->ctSeries, ui->current })
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &SheetControls::read);
    for (QDoubleSpinBox *box : { ui->rtTolerance, ui->ctTolerance })
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SheetControls::read);
    connect(ui->pairCount, qOverload<int>(&QSpinBox::valueChanged), this, &SheetControls::read);
    for (QLineEdit *edit : { ui->currentValue, ui->currentLow, ui->currentHigh, ui->swing,
             ui->temperature, ui->rtText, ui->ctText })
        connect(edit, &QLineEdit::textChanged, this, &SheetControls::read);
    connect(ui->checkParts, &QCheckBox::toggled, this, &SheetControls::read);
    read();
}

SheetControls::~SheetControls() = default;

void SheetControls::read()
{
    SheetSettings s;
    s.rtSeries = kSeries[std::size_t(std::max(0, ui->rtSeries->currentIndex()))];
    s.ctSeries = kSeries[std::size_t(std::max(0, ui->ctSeries->currentIndex()))];
    s.rtTolerancePercent = ui->rtTolerance->value();
    s.ctTolerancePercent = ui->ctTolerance->value();
    s.current = CurrentChoice(std::max(0, ui->current->currentIndex()));
    s.currentText = ui->currentValue->text();
    s.currentLowText = ui->currentLow->text();
    s.currentHighText = ui->currentHigh->text();
    s.swingText = ui->swing->text();
    s.temperatureText = ui->temperature->text();
    s.pairCount = ui->pairCount->value();
    s.checkParts = ui->checkParts->isChecked();
    s.rtText = ui->rtText->text();
    s.ctText = ui->ctText->text();
    m_settings = s;

    // Only what the mode reads can be changed.
    ui->currentValue->setEnabled(s.current == CurrentChoice::Value);
    ui->currentLow->setEnabled(s.current == CurrentChoice::Range);
    ui->currentHigh->setEnabled(s.current == CurrentChoice::Range);
    for (QWidget *w :
        std::initializer_list<QWidget *> { ui->rtSeries, ui->ctSeries, ui->pairCount })
        w->setEnabled(!s.checkParts);
    ui->rtText->setEnabled(s.checkParts);
    ui->ctText->setEnabled(s.checkParts);
    emit changed();
}

} // namespace tamberlo::gui
