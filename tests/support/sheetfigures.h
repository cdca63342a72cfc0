// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's figures read back, for the tests of its model.
#pragma once

#include "core/quantity.h"
#include "gui/sheetmodel.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <utility>

namespace sheettest {

using namespace tamberlo;
using namespace tamberlo::gui;

// The value of the figure of that name, or a text that names none.
QString figure(const SheetModel &model, const QString &name);

// A figure read back in the default locale's notation, NaN where it is none.
double read(const QString &text, Unit unit);

// "from 88.00 kHz to 111.2 kHz": both ends.
std::pair<double, double> readRange(const QString &text, Unit unit);

// Four significant digits: within half a unit of the last one.
bool fourDigits(double shown, double exact);

SheetModel evaluated(
    int chip, double frequencyKHz, double duty, const SheetSettings &settings = {});

// What tamberlo-calc prints of a double.
QString text(double value, Unit unit);

// A deviation as the table prints it: "+3.78 %".
QString signedPercent(double value);

} // namespace sheettest
