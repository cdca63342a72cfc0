// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's one vocabulary: the colours, lines and text of everything it draws. Each mark
// and curve has a colour that nothing else in a chart uses, so that a picture of the chart
// can be read back; the tests read these too.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

class QPainter;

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
// The RTs the datasheets recommend: a band and its label.
inline constexpr QRgb kRecommendedColour = qRgb(0x01, 0x66, 0x5e);

// The grid: lines at 1, 10, 100, ...; at 2 and 5 and the duty cycle's steps; the rest.
inline constexpr QRgb kDecadeGridColour = qRgb(0xbd, 0xbd, 0xbd);
inline constexpr QRgb kLabelledGridColour = qRgb(0xd9, 0xd9, 0xd9);
inline constexpr QRgb kMinorGridColour = qRgb(0xee, 0xee, 0xee);

// The text and the panels' frames; the quieter text; what everything is drawn on.
inline constexpr QRgb kInkColour = qRgb(0x20, 0x20, 0x20);
inline constexpr QRgb kMutedColour = qRgb(0x60, 0x60, 0x60);
inline constexpr QRgb kBackgroundColour = qRgb(0xff, 0xff, 0xff);

// A line: its colour, width in pixels and dashes. Drawn with flat caps and round joins.
struct Stroke {
    QRgb colour;
    double width;
    Qt::PenStyle style = Qt::SolidLine;
};

// The curves and limits.
inline constexpr Stroke kDesignCurveStroke { kDesignCurveColour, 3.0 }; // and D(RT)
inline constexpr Stroke kStepCurveStroke { kStepCurveColour, 1.5 };
inline constexpr Stroke kBestPairCurveStroke { kPairColour, 1.5, Qt::DashLine };
inline constexpr Stroke kLimitStroke { kLimitColour, 1.5, Qt::DashLine };
inline constexpr Stroke kDmaxStroke { kDmaxColour, 1.5, Qt::DashLine };

// The marks: the design's ring, the best pair's square (outlined over a fill of
// kBestPairColour), the other pairs' circles and the worst-case box.
inline constexpr Stroke kDesignMarkStroke { kDesignMarkColour, 3.0 };
inline constexpr Stroke kBestMarkStroke { kBackgroundColour, 1.0 };
inline constexpr Stroke kPairMarkStroke { kPairColour, 2.0 };
inline constexpr Stroke kWorstCaseStroke { kWorstCaseColour, 2.0 };

QPen strokePen(const Stroke &stroke);
// A thin curve's or dashed line's pen for this painter: where the chart is drawn smaller than
// its own size, so that the line would be less than its width in device pixels, one device
// pixel wide (a cosmetic pen, which Qt strokes with its fast one-pixel stroker, at a fraction
// of the cost of its general one, dashes included); at the chart's own size or larger, as
// strokePen().
QPen thinCurvePen(const Stroke &stroke, const QPainter &painter);

// Where the detail lies in the overview: a thin dotted frame.
inline constexpr Stroke kDetailFrameStroke { kMutedColour, 1.0, Qt::DotLine };

// Grid lines and frames: one pixel wide at any scale.
QPen hairlinePen(QRgb colour);

// A colour laid over the background, with an opacity from 0 to 255.
struct Tint {
    QRgb colour;
    int alpha;
};

inline constexpr Tint kWorstCaseTint { kWorstCaseColour, 40 }; // inside the worst-case box
inline constexpr Tint kStallBandTint { kLimitColour, 30 }; // where the stall moves with the part
inline constexpr Tint kLabelHaloTint { kBackgroundColour, 220 }; // behind labels on the panels
inline constexpr Tint kRecommendedTint { kRecommendedColour, 30 }; // the recommended RTs

QColor tintColour(const Tint &tint);

// Text: its size in pixels and weight, in one family everywhere (DejaVu Sans), so that every
// machine that has it draws the same chart. Nothing is smaller than 13 pixels, so that the
// chart drawn at 1000 × 700 (a scale of 0.78) still has text of 10 pixels.
struct TextStyle {
    int pixelSize;
    bool bold = false;
};

inline constexpr TextStyle kTitleText { 21, true };
inline constexpr TextStyle kSubtitleText { 14 };
inline constexpr TextStyle kLegendText { 13 };
inline constexpr TextStyle kLabelText { 13 }; // on the panels: limits, curves, Dmax, bands
inline constexpr TextStyle kDesignLabelText { 13, true }; // the design's CT
inline constexpr TextStyle kTickText { 13 };
inline constexpr TextStyle kAxisTitleText { 14 };
inline constexpr TextStyle kDetailTitleText { 14, true };
inline constexpr TextStyle kFootnoteText { 13 };
inline constexpr TextStyle kNoteText { 13 }; // the warnings and hints below the panels

QFont textFont(const TextStyle &style);

} // namespace tamberlo::plot
