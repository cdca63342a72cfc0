// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/text.h"

#include "plot/style.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace tamberlo::plot {

QString quantityText(double value, Unit unit)
{
    return QString::fromStdString(formatEngineering(value, unit));
}

QString rangeText(double low, double high, Unit unit)
{
    return quantityText(low, unit) + QStringLiteral(" to ") + quantityText(high, unit);
}

QString milliamperesText(double ampere)
{
    // Four significant digits without trailing zeros: 0.0083 A becomes "8.3 mA".
    return QString::number(ampere * 1000.0, 'g', 4) + QStringLiteral(" mA");
}

QString familyText(Family family)
{
    return QStringLiteral("UC") + QString::fromUtf8(familyTraits(family).name);
}

// Writes tenths × 10^exponent by moving the decimal point in the digits of an integer, so that no
// floating-point rounding reaches the label.
QString exactLabel(int tenths, int exponent, Unit unit)
{
    static const char *const kPrefixes[] = { "p", "n", "\xC2\xB5", "m", "", "k", "M", "G" };
    // Capacitors in pF, nF or µF, as the rest of the program writes them.
    const int highest = unit == Unit::Farad ? -6 : 9;
    // The prefix leaves one to three digits before the point for a two-digit number: 47 with
    // exponent 2 gives "4.7 k", with 3 "47 k", with 4 "470 k". Beyond the clamped ends the digits
    // grow instead: 47 with exponent -4 in farads is "4700 µ".
    const int prefixExponent = std::clamp(3 * int(std::floor((exponent + 1) / 3.0)), -12, highest);
    const int shift = exponent - prefixExponent;
    QString digits = QString::number(tenths);
    if (shift >= 0) {
        digits += QString(shift, QLatin1Char('0'));
    } else {
        // Zeros in front make room for a digit before the point: 47 shifted by -2 becomes "047",
        // then "0.47".
        while (digits.size() <= -shift)
            digits.prepend(QLatin1Char('0'));
        digits.insert(digits.size() + shift, QLatin1Char('.'));
        // "1.0" loses its zero, then its bare point. This is done only after a point went in, so
        // the zeros of a whole number stay.
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    return digits + QLatin1Char(' ') + QString::fromUtf8(kPrefixes[(prefixExponent + 12) / 3])
        + QString::fromUtf8(unitSymbol(unit));
}

// The flags say which side of the text lies on the anchor. The box starts centred there, and each
// edge flag moves that edge onto it; a centring flag needs no move.
void drawText(QPainter &painter, const QPointF &anchor, const QString &text, int flags)
{
    constexpr double kBox = 2000.0;
    QRectF box(anchor.x() - kBox / 2, anchor.y() - kBox / 2, kBox, kBox);
    if (flags & Qt::AlignLeft)
        box.moveLeft(anchor.x());
    if (flags & Qt::AlignRight)
        box.moveRight(anchor.x());
    if (flags & Qt::AlignTop)
        box.moveTop(anchor.y());
    if (flags & Qt::AlignBottom)
        box.moveBottom(anchor.y());
    painter.drawText(box, flags | Qt::TextDontClip, text);
}

void drawLabel(
    QPainter &painter, const QPointF &anchor, const QString &text, int flags, const QColor &colour)
{
    // Measured in the painter's current font, so the caller sets the font first. The pen is left
    // in the label's colour.
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    double left = anchor.x() - width / 2;
    if (flags & Qt::AlignLeft)
        left = anchor.x();
    if (flags & Qt::AlignRight)
        left = anchor.x() - width;
    double top = anchor.y() - height / 2;
    if (flags & Qt::AlignTop)
        top = anchor.y();
    if (flags & Qt::AlignBottom)
        top = anchor.y() - height;
    painter.fillRect(QRectF(left - 2, top, width + 4, height), tintColour(kLabelHaloTint));
    painter.setPen(colour);
    drawText(painter, anchor, text, flags);
}

void drawRotatedText(QPainter &painter, const QPointF &centre, const QString &text)
{
    painter.save();
    // Moved before it is turned, so that the text pivots on its own centre; it reads upwards.
    painter.translate(centre);
    painter.rotate(-90.0);
    drawText(painter, QPointF(0, 0), text, Qt::AlignCenter);
    painter.restore();
}

} // namespace tamberlo::plot
