// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/style.h"

namespace tamberlo::plot {

namespace {

QColor tint(QRgb colour, int alpha)
{
    QColor tinted(colour);
    tinted.setAlpha(alpha);
    return tinted;
}

QPen pen(QRgb colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QColor(colour), width, style, Qt::FlatCap, Qt::RoundJoin);
}

QFont chartFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setKerning(true);
    return font;
}

} // namespace

QColor worstCaseFill()
{
    return tint(kWorstCaseColour, 40);
}

QColor stallBandFill()
{
    return tint(kLimitColour, 30);
}

QColor labelHalo()
{
    return tint(kBackgroundColour, 220);
}

QPen designCurvePen()
{
    return pen(kDesignCurveColour, 3.0);
}

QPen stepCurvePen()
{
    return pen(kStepCurveColour, 1.5);
}

QPen bestPairCurvePen()
{
    return pen(kPairColour, 1.5, Qt::DashLine);
}

QPen limitPen()
{
    return pen(kLimitColour, 1.5, Qt::DashLine);
}

QPen dmaxPen()
{
    return pen(kDmaxColour, 1.5, Qt::DashLine);
}

QPen designMarkPen()
{
    return pen(kDesignMarkColour, 3.0);
}

QPen bestMarkPen()
{
    return pen(kBackgroundColour, 1.0);
}

QPen pairMarkPen()
{
    return pen(kPairColour, 2.0);
}

QPen worstCasePen()
{
    return pen(kWorstCaseColour, 2.0);
}

QPen hairlinePen(QRgb colour)
{
    return QPen(QColor(colour), 0);
}

QFont titleFont()
{
    return chartFont(21, true);
}

QFont subtitleFont()
{
    return chartFont(14);
}

QFont legendFont()
{
    return chartFont(13);
}

QFont labelFont(bool bold)
{
    return chartFont(12, bold);
}

QFont tickFont()
{
    return chartFont(13);
}

QFont axisTitleFont()
{
    return chartFont(14);
}

} // namespace tamberlo::plot
