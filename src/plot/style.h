// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's one vocabulary: the colours, pens and fonts of everything it draws. Each mark
// and curve has a colour that nothing else in a chart uses, so that a picture of the chart
// can be read back; the tests read these too.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

namespace tamberlo::plot {

// The marks and curves.
inline constexpr QRgb kDesignMarkColour = qRgb(0xff, 0x00, 0xff); // the design, at its exact RT
inline constexpr QRgb kDesignCurveColour = qRgb(0x0b, 0x3d, 0x91); // f(RT) at its CT; D(RT)
inline constexpr QRgb kStepCurveColour = qRgb(0x6f, 0x8f, 0xbf); // f(RT) at the CT steps
inline constexpr QRgb kBestPairColour = qRgb(0x1a, 0x96, 0x41); // the best standard pair
inline constexpr QRgb kPairColour = qRgb(0x4d, 0xac, 0x5e); // the other pairs; the best's CT
inline constexpr QRgb kWorstCaseColour = qRgb(0xe6, 0x61, 0x01); // the worst-case box

// The limits: the family's highest frequency and the stall resistance; Dmax.
inline constexpr QRgb kLimitColour = qRgb(0xb2, 0x18, 0x2b);
inline constexpr QRgb kDmaxColour = qRgb(0x76, 0x2a, 0x83);

// The grid: lines at 1, 10, 100, ...; at 2 and 5 and the duty cycle's steps; the rest.
inline constexpr QRgb kDecadeGridColour = qRgb(0xbd, 0xbd, 0xbd);
inline constexpr QRgb kLabelledGridColour = qRgb(0xd9, 0xd9, 0xd9);
inline constexpr QRgb kMinorGridColour = qRgb(0xee, 0xee, 0xee);

// The text and the panels' frames; the quieter text; what everything is drawn on.
inline constexpr QRgb kInkColour = qRgb(0x20, 0x20, 0x20);
inline constexpr QRgb kMutedColour = qRgb(0x60, 0x60, 0x60);
inline constexpr QRgb kBackgroundColour = qRgb(0xff, 0xff, 0xff);

// Tints over the background: inside the worst-case box, over the band where the stall
// resistance moves from part to part, and behind labels that lie over the grid and curves.
QColor worstCaseFill();
QColor stallBandFill();
QColor labelHalo();

// Pens of the curves and limits.
QPen designCurvePen(); // the design's CT, and the duty cycle
QPen stepCurvePen();
QPen bestPairCurvePen(); // the best pair's CT, where it is no step
QPen limitPen();
QPen dmaxPen();

// Pens of the marks.
QPen designMarkPen();
QPen bestMarkPen(); // its outline, around a fill of kBestPairColour
QPen pairMarkPen();
QPen worstCasePen();

// Grid lines and frames: one pixel wide at any scale.
QPen hairlinePen(QRgb colour);

// One family everywhere, so that every machine with DejaVu Sans draws the same chart.
QFont titleFont();
QFont subtitleFont();
QFont legendFont();
QFont labelFont(bool bold = false); // on the panels: limits, curves, Dmax; the footnote
QFont tickFont();
QFont axisTitleFont();

} // namespace tamberlo::plot
