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

// A range's ends, each within [low, high].
void setRangeEnds(QDoubleSpinBox *lowBox, QDoubleSpinBox *highBox, double low, double high,
    double lowValue, double highValue)
{
    for (QDoubleSpinBox *box : { lowBox, highBox })
        box->setRange(low, high);
    lowBox->setValue(lowValue);
    highBox->setValue(highValue);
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
    // The swing from above kMinSwingV to below kMaxSwingV in hundredths of a volt; the temperatures
    // within every grade's range (the sheet's model bounds them by the chip's grade).
    setRangeEnds(ui->swingLow, ui->swingHigh, kMinSwingV + 0.01, kMaxSwingV - 0.01,
        m_settings.swingLowV, m_settings.swingHighV);
    setRangeEnds(ui->temperatureLow, ui->temperatureHigh, kAnyGradeRange.lowC, kAnyGradeRange.highC,
        m_settings.temperatureLowC, m_settings.temperatureHighC);
    ui->pairCount->setRange(1, kMaxRankedPairs);
    ui->pairCount->setValue(m_settings.pairCount);

    for (QComboBox *box : { ui->rtSeries, ui->ctSeries, ui->current })
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &SheetControls::read);
    for (QDoubleSpinBox *box : { ui->rtTolerance, ui->ctTolerance, ui->swingLow, ui->swingHigh,
             ui->temperatureLow, ui->temperatureHigh })
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SheetControls::read);
    connect(ui->pairCount, qOverload<int>(&QSpinBox::valueChanged), this, &SheetControls::read);
    for (QLineEdit *edit :
        { ui->currentValue, ui->currentLow, ui->currentHigh, ui->rtText, ui->ctText })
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
    s.swingLowV = ui->swingLow->value();
    s.swingHighV = ui->swingHigh->value();
    s.temperatureLowC = ui->temperatureLow->value();
    s.temperatureHighC = ui->temperatureHigh->value();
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
