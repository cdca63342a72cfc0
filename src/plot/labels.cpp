// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/labels.h"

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
    return QString::number(ampere * 1000.0, 'g', 4) + QStringLiteral(" mA");
}

QString milliamperesRangeText(double lowAmpere, double highAmpere)
{
    return QString::number(lowAmpere * 1000.0, 'g', 4) + QStringLiteral(" to ")
        + milliamperesText(highAmpere);
}

QString roundQuantityText(double value, Unit unit)
{
    QString text = quantityText(value, unit);
    const auto space = text.indexOf(QLatin1Char(' '));
    // Only zeros after a decimal point may go: "5.000 kΩ" becomes "5 kΩ", but stripping "100 kΩ"
    // would leave 1. A number with an exponent is left as it is.
    if (space < 0 || !text.left(space).contains(QLatin1Char('.'))
        || text.left(space).contains(QLatin1Char('e')))
        return text;
    auto end = space;
    // Stops at the decimal point at the latest, which the test above has made sure of.
    while (text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (text.at(end - 1) == QLatin1Char('.'))
        --end;
    return text.remove(end, space - end);
}

QString familyText(Family family)
{
    return QStringLiteral("UC") + QString::fromUtf8(familyTraits(family).name);
}

QString exactLabel(int tenths, int exponent, Unit unit)
{
    return decimalLabel(tenths, exponent, unit);
}

// Moves the decimal point within the digits, without rounding. For 1025 × 10^2 Hz the leading
// digit is at 10^5, the prefix is k, the shift is 2 − 3 = −1, and the point goes in before the
// last digit: "102.5 kHz".
QString decimalLabel(long long digits, int exponent, Unit unit)
{
    static const char *const kPrefixes[] = { "p", "n", "\xC2\xB5", "m", "", "k", "M", "G" };
    const QString symbol = QString::fromUtf8(unitSymbol(unit));
    if (digits == 0)
        return QStringLiteral("0 ") + symbol;
    // The sign is put back at the end, so that the text's length counts digits alone.
    QString text = QString::number(digits < 0 ? -digits : digits);
    // The prefix of the value's leading digit; capacitors in pF, nF or µF, as the rest of the
    // program writes them, and percent without.
    const int magnitude = exponent + int(text.size()) - 1;
    const int highest = unit == Unit::Farad ? -6 : 9;
    // Rounds down, also below zero: 47 × 10^-11 F has magnitude −10, which gives −12 and "470 pF",
    // where truncation would give −9. The clamp also keeps the index into kPrefixes within the
    // table.
    const int prefixExponent = unit == Unit::Percent
        ? 0
        : std::clamp(3 * int(std::floor(magnitude / 3.0)), -12, highest);
    const int shift = exponent - prefixExponent;
    if (shift >= 0) {
        text += QString(shift, QLatin1Char('0'));
    } else {
        // Leaves at least one digit before the point: 5 × 10^-1 % is padded to "05" and becomes
        // "0.5".
        while (text.size() <= -shift)
            text.prepend(QLatin1Char('0'));
        text.insert(text.size() + shift, QLatin1Char('.'));
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (digits < 0)
        text.prepend(QLatin1Char('-'));
    return text + QLatin1Char(' ') + QString::fromUtf8(kPrefixes[(prefixExponent + 12) / 3])
        + symbol;
}

void drawText(QPainter &painter, const QPointF &anchor, const QString &text, int flags)
{
    constexpr double kBox = 2000.0;
    // Each flag moves the box's edge onto the anchor; a direction that is centred keeps the box
    // centred there. Pass a flag for both directions: without a vertical one Qt aligns to the
    // box's top, 1000 pixels above the anchor.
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
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    // Follows the same anchor rules as drawText, so that the halo lies under the text; a change to
    // one must be made in the other.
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
    // Moving the origin before turning makes the text turn about its own centre; the other order
    // would swing the centre away.
    painter.translate(centre);
    painter.rotate(-90.0);
    drawText(painter, QPointF(0, 0), text, Qt::AlignCenter);
    painter.restore();
}

} // namespace tamberlo::plot
