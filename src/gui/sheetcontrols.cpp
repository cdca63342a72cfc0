// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetcontrols.h"

#include "core/eseries.h"
#include "core/standardparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tamberlo::gui {

namespace {

QComboBox *seriesBox(ESeries selected)
{
    auto *box = new QComboBox;
    for (ESeries s : kSeries) {
        box->addItem(QString::fromUtf8(seriesName(s)));
        if (s == selected)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// Tolerances are written as the rest of the sheet writes numbers: '.' whatever the locale.
QDoubleSpinBox *toleranceBox(double percent)
{
    auto *box = new QDoubleSpinBox;
    box->setLocale(QLocale::c());
    box->setRange(0.0, kMaxTolerancePercent);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(percent);
    return box;
}

} // namespace

SheetControls::SheetControls(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *parts = new QGroupBox(tr("Standard parts"));
    layout->addWidget(parts);
    auto *grid = new QGridLayout(parts);
    const auto row = [grid](int r, int c, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, r, c);
        grid->addWidget(field, r, c + 1);
        return label;
    };
    m_rtSeries = described(seriesBox(m_settings.rtSeries), tr("RT series"),
        tr("series of standard values that the timing resistor comes from"));
    m_rtTolerance = described(toleranceBox(m_settings.rtTolerancePercent), tr("RT tolerance"),
        tr("timing resistor's tolerance in percent"));
    m_ctSeries = described(seriesBox(m_settings.ctSeries), tr("CT series"),
        tr("series of standard values that the timing capacitor comes from"));
    m_ctTolerance = described(toleranceBox(m_settings.ctTolerancePercent), tr("CT tolerance"),
        tr("timing capacitor's tolerance in percent"));
    row(0, 0, tr("&RT series"), m_rtSeries);
    row(0, 2, tr("RT &tolerance"), m_rtTolerance);
    row(1, 0, tr("&CT series"), m_ctSeries);
    row(1, 2, tr("CT t&olerance"), m_ctTolerance);

    m_current = described(new QComboBox, tr("Discharge current"),
        tr("the chip's discharge current: the family's nominal one, a value, or a range"));
    m_current->addItems({ tr("the family's nominal"), tr("a value"), tr("a range") });
    m_currentValue = described(new QLineEdit(m_settings.currentText), tr("Discharge current value"),
        tr("discharge current, written like 8.3m for 8.3 milliamperes"));
    m_currentLow = described(new QLineEdit(m_settings.currentLowText),
        tr("Lowest discharge current"), tr("lowest discharge current, written like 7.8m"));
    m_currentHigh = described(new QLineEdit(m_settings.currentHighText),
        tr("Highest discharge current"), tr("highest discharge current, written like 8.8m"));
    row(2, 0, tr("&Discharge current"), m_current);
    row(2, 2, tr("&Value"), m_currentValue);
    auto *range = new QWidget;
    auto *rangeLayout = new QHBoxLayout(range);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->addWidget(m_currentLow);
    rangeLayout->addWidget(new QLabel(tr("to")));
    rangeLayout->addWidget(m_currentHigh);
    row(3, 2, tr("Ran&ge"), range)->setBuddy(m_currentLow);
    m_pairCount = described(
        new QSpinBox, tr("Number of pairs"), tr("how many standard pairs are ranked, best first"));
    m_pairCount->setRange(1, kMaxRankedPairs);
    m_pairCount->setValue(m_settings.pairCount);
    row(4, 0, tr("&Pairs"), m_pairCount);

    auto *check = new QGroupBox(tr("Parts on a board"));
    layout->addWidget(check);
    auto *checkGrid = new QGridLayout(check);
    m_checkParts = described(new QCheckBox(tr("C&heck parts")), tr("Check parts"),
        tr("show what the timing parts written beside give, in place of the window's design"));
    m_rtText = described(new QLineEdit, tr("RT to check"),
        tr("timing resistor to check, written like 4k7 for 4.7 kilohms"));
    m_ctText = described(new QLineEdit, tr("CT to check"),
        tr("timing capacitor to check, written like 2n2 for 2.2 nanofarads"));
    m_rtText->setPlaceholderText(QStringLiteral("4k7"));
    m_ctText->setPlaceholderText(QStringLiteral("2n2"));
    checkGrid->addWidget(m_checkParts, 0, 0);
    const auto checkRow = [checkGrid](int c, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption);
        label->setBuddy(field);
        checkGrid->addWidget(label, 0, c);
        checkGrid->addWidget(field, 0, c + 1);
    };
    checkRow(1, tr("R&T"), m_rtText);
    checkRow(3, tr("CT"), m_ctText);

    for (QComboBox *box : { m_rtSeries, m_ctSeries, m_current })
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, &SheetControls::read);
    for (QDoubleSpinBox *box : { m_rtTolerance, m_ctTolerance })
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SheetControls::read);
    connect(m_pairCount, qOverload<int>(&QSpinBox::valueChanged), this, &SheetControls::read);
    for (QLineEdit *edit : { m_currentValue, m_currentLow, m_currentHigh, m_rtText, m_ctText })
        connect(edit, &QLineEdit::textChanged, this, &SheetControls::read);
    connect(m_checkParts, &QCheckBox::toggled, this, &SheetControls::read);
    read();
}

void SheetControls::read()
{
    SheetSettings s;
    s.rtSeries = kSeries[std::size_t(std::max(0, m_rtSeries->currentIndex()))];
    s.ctSeries = kSeries[std::size_t(std::max(0, m_ctSeries->currentIndex()))];
    s.rtTolerancePercent = m_rtTolerance->value();
    s.ctTolerancePercent = m_ctTolerance->value();
    s.current = CurrentChoice(std::max(0, m_current->currentIndex()));
    s.currentText = m_currentValue->text();
    s.currentLowText = m_currentLow->text();
    s.currentHighText = m_currentHigh->text();
    s.pairCount = m_pairCount->value();
    s.checkParts = m_checkParts->isChecked();
    s.rtText = m_rtText->text();
    s.ctText = m_ctText->text();
    m_settings = s;

    // Only what the mode reads can be changed.
    m_currentValue->setEnabled(s.current == CurrentChoice::Value);
    m_currentLow->setEnabled(s.current == CurrentChoice::Range);
    m_currentHigh->setEnabled(s.current == CurrentChoice::Range);
    for (QWidget *w : std::initializer_list<QWidget *> { m_rtSeries, m_ctSeries, m_pairCount })
        w->setEnabled(!s.checkParts);
    m_rtText->setEnabled(s.checkParts);
    m_ctText->setEnabled(s.checkParts);
    emit changed();
}

} // namespace tamberlo::gui
