// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's words: its numbers as text, and text placed by an anchor point.
#pragma once

#include "core/family.h"
#include "core/quantity.h"

#include <QPainter>
#include <QPointF>
#include <QString>

namespace tamberlo::plot {

// Four significant digits and the unit, as the rest of the program writes them: "722.9 Ω".
QString quantityText(double value, Unit unit);
// "712.5 Ω to 787.5 Ω".
QString rangeText(double low, double high, Unit unit);
// "8.3 mA": a discharge current to four digits at most.
QString milliamperesText(double ampere);
// "7.8 to 8.8 mA".
QString milliamperesRangeText(double lowAmpere, double highAmpere);
// Four significant digits without the trailing zeros: "5 kΩ", "100 kΩ", "12.66 nF".
QString roundQuantityText(double value, Unit unit);
// "UC3842/43".
QString familyText(Family family);

// "470 Ω", "1 kΩ", "22 nF", "4.7 nF": the value tenths × 10^exponent (tenths from 10 to 99)
// in the nearest engineering prefix, written from its digits rather than from a double.
QString exactLabel(int tenths, int exponent, Unit unit);
// The same for any digits: "712 Ω", "34.5 kΩ", "102.5 kHz", "48.5 %" (percent takes no
// prefix).
QString decimalLabel(long long digits, int exponent, Unit unit);

// Text anchored at a point: the flags say which side of the text the point is on.
void drawText(QPainter &painter, const QPointF &anchor, const QString &text, int flags);

// The same in a colour, over a halo that keeps it readable over the grid and curves.
void drawLabel(
    QPainter &painter, const QPointF &anchor, const QString &text, int flags, const QColor &colour);

// Text turned a quarter left, centred on a point: the titles of vertical axes.
void drawRotatedText(QPainter &painter, const QPointF &centre, const QString &text);

} // namespace tamberlo::plot
