// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's words for numbers and for the engine's verdicts. The figures are written
// as tamberlo-calc writes them (four significant digits and the unit), with the desktop's
// decimal separator (QLocale(), "660,7 Ω" in German) and never a group separator, so that a
// figure copied from the sheet reads back in any of its fields.
#pragma once

#include "core/design.h"
#include "core/quantity.h"

#include <QString>

namespace tamberlo::gui {

// Text with the decimal points of its numbers (a '.' between two digits) written as the
// locale writes them: "from 88,00 kHz to 111,2 kHz". The full stops of sentences stay.
QString localeFigures(QString text);

// "722.9 Ω", "12.66 nF", "105.1 kHz", "48.12 %".
QString quantityText(double value, Unit unit);
// A limit or a setting, trailing zeros dropped: "500 kHz", "8.3 mA", "1 %", "1 F".
QString conciseText(double value, Unit unit);
// A voltage of the model, "1.81 V", and a temperature, "-40 °C", as tamberlo-calc writes them.
QString voltsText(double volts);
QString celsiusText(double celsius);
// A relative deviation in percent, with its sign and two decimals: "+3.78 %", "-0.42 %".
QString signedPercentText(double percent);
// "from 88.00 kHz to 111.2 kHz".
QString rangeText(double low, double high, Unit unit);

// What a verdict speaks of, as the sheet names it (words::SheetNames in the sheet's texts).
struct VerdictVoice {
    DesignMode mode = DesignMode::Forward;
    QString designRt; // Subject::Design: "The design's RT", "RT"
    QString bestPairRt; // Subject::BestPair: "The RT of pair 1"
    ESeries ctSeries = ESeries::E12; // the capacitors' series, which a failure does not carry
    QString designCt; // Subject::Design: "The design's CT", "CT"
    QString bestPairCt; // Subject::BestPair: "The CT of pair 1"
};

// One sentence for a verdict, from its typed numbers: the sheet's voice of the engine's
// findings (words::sheetLine()).
QString verdictText(const Verdict &verdict, const VerdictVoice &voice);

} // namespace tamberlo::gui
