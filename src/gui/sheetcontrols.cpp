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

#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace tamberlo::gui {

namespace {

// Fills the sheet's controls from the engine's series, part names, limits and default settings,
// and turns each change of a control back into a SheetSettings. The controls' signals lead to
// read, which rebuilds m_settings from the widgets, enables the fields that the chosen mode uses,
// marks texts that do not read, and emits changed at the end. When the selected part is no longer
// m_shownLine, read first has showLine renew the fields that depend on it.
void fillSeries(QComboBox *box, ESeries selected)
{
    // The items follow the order of kSeries, because read uses the box's index directly as an
    // index into it.
    for (ESeries s : kSeries) {
        box->addItem(QString::fromUtf8(seriesName(s)));
        if (s == selected)
            box->setCurrentIndex(box->count() - 1);
    }
}

// Tolerances are written as the rest of the sheet writes numbers, in steps of 0.5 %.
void setTolerance(QDoubleSpinBox *box, double percent)
{
    // The range comes first, as setValue clamps to whatever range is in force.
    box->setRange(0.0, kMaxTolerancePercent);
    box->setValue(percent);
}

// The constructor and read cast between PartLine and the box's index, so a line's position here
// has to equal its enumerator's value.
constexpr std::array kLines { PartLine::UC384x, PartLine::UC384xA, PartLine::UC384xB,
    PartLine::CS384xB, PartLine::UCC28C4x, PartLine::UCC38C4x };

// Items already there are renamed and missing ones appended, so one function serves both the first
// filling and a change of family. Clearing the box instead would lose the selected line and signal
// a change of index.
void fillParts(QComboBox *box, Family family)
{
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        const QString name = QString::fromStdString(partName(kLines[i], family));
        if (int(i) < box->count())
            box->setItemText(int(i), name);
        else
            box->addItem(name);
    }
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
    fillParts(ui->part, m_family);
    ui->part->setCurrentIndex(int(m_settings.part));
    // Called directly, because read calls it only for a line other than m_shownLine; where the
    // default part is that line already, the descriptions and the placeholder would stay unset.
    showLine(m_settings.part);
    ui->swing->setText(localeFigures(m_settings.swingText));
    ui->temperature->setText(localeFigures(m_settings.temperatureText));
    ui->pairCount->setRange(1, kMaxRankedPairs);
    ui->pairCount->setValue(m_settings.pairCount);

    // Connected only once the controls are filled: an earlier signal would run read on half-filled
    // controls and overwrite m_settings, from which the lines above still take their defaults.
    for (QComboBox *box : { ui->rtSeries, ui->ctSeries, ui->current, ui->part })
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
    // Nothing has signalled since the connections were made, so this first call is what sets the
    // enabled states and the marks.
    read();
}

// Defined here, where Ui::SheetControls is a complete type, as the unique_ptr needs to delete it.
SheetControls::~SheetControls() = default;

void SheetControls::setFamily(Family family)
{
    if (family == m_family)
        return;
    m_family = family;
    // Renaming the items keeps the index, and so the line: nothing to read again.
    fillParts(ui->part, family);
}

void SheetControls::showLine(PartLine line)
{
    const PartLineTraits &traits = partLineTraits(line);
    const Span &currents = traits.dischargeCurrentSpreadA;
    ui->current->setItemText(int(CurrentChoice::Nominal),
        tr("the datasheets' %1 to %2")
            .arg(
                conciseText(currents.low, Unit::Ampere), conciseText(currents.high, Unit::Ampere)));
    ui->current->setAccessibleDescription(
        tr("the chip's discharge current: the datasheets' %1 to %2 about a typical %3, a value, "
           "or a range")
            .arg(conciseText(currents.low, Unit::Ampere), conciseText(currents.high, Unit::Ampere),
                conciseText(traits.dischargeCurrentA, Unit::Ampere)));
    // m_shownLine still names the line before; it moves on only at the end, once the old figures
    // have been compared.
    const LineFieldTexts before = lineFieldTexts(m_shownLine);
    const LineFieldTexts after = lineFieldTexts(line);
    const std::pair<QLineEdit *, std::pair<QString, QString>> fields[]
        = { { ui->currentValue, { before.current, after.current } },
              { ui->currentLow, { before.currentLow, after.currentLow } },
              { ui->currentHigh, { before.currentHigh, after.currentHigh } },
              { ui->swing, { before.swing, after.swing } } };
    // The comparison is of texts, not values: the same figure spelled another way counts as the
    // user's own and stays.
    for (const auto &[edit, texts] : fields)
        if (edit->text() == localeFigures(texts.first))
            edit->setText(localeFigures(texts.second));
    ui->swing->setPlaceholderText(localeFigures(after.swing));
    // Fifteen significant digits hide binary rounding: a sum of 0.1 and 0.2 would be written 0.3,
    // not 0.30000000000000004.
    ui->swing->setAccessibleDescription(
        localeFigures(tr("the oscillator thresholds' swing about their %1 centre in volts, as "
                         "MIN:MAX like %2 or one value like %3")
                          .arg(voltsText(thresholdCentreV(traits.thresholds)), after.swing,
                              QString::number(traits.thresholds.swingV, 'g', 15))));
    const TemperatureRange range = sheetTemperatureRange(line, m_family);
    ui->temperature->setAccessibleDescription(
        tr("the temperatures in degrees Celsius that the chip's spread is taken over, from %1 "
           "to %2, as MIN:MAX like 0:70 or one value like 25")
            .arg(celsiusText(range.lowC), celsiusText(range.highC)));
    m_shownLine = line;
}

void SheetControls::read()
{
    // A combo box without a selection has index -1, which is taken as the first entry, 0. For the
    // series below, -1 cast to std::size_t would index far outside kSeries.
    const auto line = PartLine(std::max(0, ui->part->currentIndex()));
    if (line != m_shownLine) {
        // The fields it renews signal no change of their own: read once, below.
        const QSignalBlocker blockers[] { QSignalBlocker(ui->currentValue),
            QSignalBlocker(ui->currentLow), QSignalBlocker(ui->currentHigh),
            QSignalBlocker(ui->swing) };
        // Done before the texts are read below, so that the settings pair the new line with its
        // own figures rather than with those of the line before.
        showLine(line);
    }
    SheetSettings s;
    s.part = line;
    s.rtSeries = kSeries[std::size_t(std::max(0, ui->rtSeries->currentIndex()))];
    s.ctSeries = kSeries[std::size_t(std::max(0, ui->ctSeries->currentIndex()))];
    // A tolerance is marked within this call, so the two boxes are not among the fields marked
    // further down.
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
    // The element type is spelled out because the list mixes combo boxes with a spin box, and no
    // common type can be deduced from their pointers.
    for (QWidget *w :
        std::initializer_list<QWidget *> { ui->rtSeries, ui->ctSeries, ui->pairCount })
        w->setEnabled(!s.checkParts);
    ui->rtText->setEnabled(s.checkParts);
    ui->ctText->setEnabled(s.checkParts);

    // Each field that is read and holds text it cannot read is marked.
    const auto mark = [](QLineEdit *edit, Unit unit, double low, double high) {
        const FieldReading reading = readField(edit->text(), unit, low, high);
        // This relies on the enabled states set above, which already follow the new mode. A
        // disabled or blank field is not skipped but passed an empty problem, so a text left in a
        // field that the mode does not read raises no complaint.
        markField(edit,
            edit->isEnabled() && !edit->text().trimmed().isEmpty() ? reading.problem : QString());
    };
    for (QLineEdit *edit : { ui->currentValue, ui->currentLow, ui->currentHigh })
        mark(edit, Unit::Ampere, kMinDischargeCurrentA, kMaxDischargeCurrentA);
    mark(ui->rtText, Unit::Ohm, kMinRtOhm, kMaxRtOhm);
    mark(ui->ctText, Unit::Farad, kMinCtFarad, kMaxCtFarad);
    // Emitted last, so that a receiver finds the fields enabled and marked to match the settings.
    emit changed();
}

// Reads the shown text without prefix or suffix, against the box's own range. A reading without a
// value becomes NaN, which compares equal to nothing and so cannot pass for a tolerance of 0 %.
double SheetControls::readTolerance(QDoubleSpinBox *box)
{
    const FieldReading reading
        = readField(box->cleanText(), Unit::Percent, box->minimum(), box->maximum());
    markField(box, reading.problem);
    return reading.value.value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace tamberlo::gui
