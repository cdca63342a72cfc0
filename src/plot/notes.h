// SPDX-License-Identifier: GPL-3.0-or-later
// What stands below the panels: the footnote (the worst case, or the model), and the notes
// (the warnings and hints on the design), wrapped to the chart's width.
#pragma once

#include "plot/chart.h"

#include <QPainter>
#include <QString>

#include <string>
#include <vector>

namespace tamberlo::plot {

// Where the text below the panels ends, and how far the notes stand below the footnote, in
// pixels.
inline constexpr double kNotesBottom = kChartHeight - 14.0;
inline constexpr double kNotesGap = 8.0;

// The footnote's one line, in pixels.
double footnoteHeight();

// The notes as they are drawn: whole paragraphs, as many as fit, in order; where some do not
// fit, a last line that counts them.
struct NoteBlock {
    std::vector<QString> shown;
    int leftOut = 0;
    double height = 0.0; // of the paragraphs and the count together
};

// The notes wrapped to a width, within a height.
NoteBlock noteBlock(const std::vector<std::string> &notes, double width, double height);

// The footnote just above the notes, or at the foot of the chart where there are none; then
// the notes in their area.
void drawFootnoteAndNotes(QPainter &painter, const ChartData &data, const ChartLayout &layout);

} // namespace tamberlo::plot
