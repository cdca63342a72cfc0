// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetcontrols.h"
#include "ui_sheetcontrols.h"

#include "core/eseries.h"
#include "core/standardparts.h"
#include "gui/sheetinput.h"
#include "gui/sheetwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <limits>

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

// Tolerances are written as the rest of the sheet writes numbers, in steps of 0.5 %.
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
    ui->currentValue->setText(localeFigures(m_settings.currentText));
    ui->currentLow->setText(localeFigures(m_settings.currentLowText));
    ui->currentHigh->setText(localeFigures(m_settings.currentHighText));
    ui->current->setItemText(int(CurrentChoice::Nominal),
        tr("the datasheets' %1 to %2")
            .arg(conciseText(kChipDischargeCurrentMinA, Unit::Ampere),
                conciseText(kChipDischargeCurrentMaxA, Unit::Ampere)));
    ui->swing->setText(localeFigures(m_settings.swingText));
    ui->temperature->setText(localeFigures(m_settings.temperatureText));
    ui->pairCount->setRange(1, kMaxRankedPairs);
    ui->pairCount->setValue(m_settings.pairCount);

    for (QComboBox *box : { ui->rtSeries, ui->ctSeries, ui->current })
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &SheetControls::read);
    // Read from their text, so that a text that does not read is never taken for the value
    // shown before it.
    for (PercentBox *box : { ui->rtTolerance, ui->ctTolerance })
        connect(box, &PercentBox::textShown, this, &SheetControls::read);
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
    s.rtTolerancePercent = readTolerance(ui->rtTolerance);
    s.ctTolerancePercent = readTolerance(ui->ctTolerance);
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

    // Each field that is read and holds text it cannot read is marked.
    const auto mark = [](QLineEdit *edit, Unit unit, double low, double high) {
        const FieldReading reading = readField(edit->text(), unit, low, high);
        markField(edit,
            edit->isEnabled() && !edit->text().trimmed().isEmpty() ? reading.problem : QString());
    };
    for (QLineEdit *edit : { ui->currentValue, ui->currentLow, ui->currentHigh })
        mark(edit, Unit::Ampere, kMinDischargeCurrentA, kMaxDischargeCurrentA);
    mark(ui->rtText, Unit::Ohm, kMinRtOhm, kMaxRtOhm);
    mark(ui->ctText, Unit::Farad, kMinCtFarad, kMaxCtFarad);
    emit changed();
}

double SheetControls::readTolerance(QDoubleSpinBox *box)
{
    const FieldReading reading
        = readField(box->cleanText(), Unit::Percent, box->minimum(), box->maximum());
    markField(box, reading.problem);
    return reading.value.value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace tamberlo::gui
