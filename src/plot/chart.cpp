// SPDX-License-Identifier: GPL-3.0-or-later
// The design on the datasheets' two figures: switching frequency against RT for a family of
// timing capacitors, and the maximum duty cycle against RT, one above the other.
#include "plot/chart.h"

#include "core/quantity.h"
#include "core/timing.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace tamberlo::plot {

namespace {

// Geometry of the picture, in pixels.
constexpr double kLeft = 104.0;
constexpr double kRightMargin = 44.0;
constexpr double kRightMarginWithOscillatorAxis = 108.0;
constexpr double kFrequencyTop = 104.0;
constexpr double kFrequencyBottom = 544.0;
constexpr double kDutyTop = 584.0;
constexpr double kDutyBottom = 792.0;

// Where the axes start and end, relative to what they must show.
constexpr double kBelowStall = 0.9; // the RT axis starts just below the stall resistance
constexpr double kBeyondDesign = 4.0; // and ends a few times the design's RT
constexpr double kMinimumSpanOverStall = 5.0;
constexpr double kHeadroom = 1.15; // room above and below what the frequency axis shows
constexpr double kFamilyMaximumReach = 30.0;

constexpr std::array<int, 3> kCtStepTenths = { 10, 22, 47 }; // 1, 2.2, 4.7
constexpr int kStepsEachSide = 2;

constexpr int kPngQuality = 80; // Qt's scale: zlib level 1

const QColor kInk(0x20, 0x20, 0x20);
const QColor kMuted(0x60, 0x60, 0x60);
const QColor kLimitColour(0xb2, 0x18, 0x2b);
const QColor kDmaxColour(0x76, 0x2a, 0x83);
const QColor kPairColour(0x4d, 0xac, 0x5e); // the other pairs, and the best pair's CT
const QColor kLabelledGridColour(0xd9, 0xd9, 0xd9);
const QColor kMinorGridColour(0xee, 0xee, 0xee);

QColor rgb(unsigned value)
{
    return QColor(int(value >> 16) & 0xff, int(value >> 8) & 0xff, int(value) & 0xff);
}

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

QString quantity(double value, Unit unit)
{
    return qs(formatEngineering(value, unit));
}

QString milliamperes(double ampere)
{
    return QString::number(ampere * 1000.0, 'g', 4) + QStringLiteral(" mA");
}

// "470 Ω", "1 kΩ", "22 nF", "4.7 nF": the value tenths × 10^exponent (tenths from 10 to 99)
// in the nearest engineering prefix, written from its digits rather than from a double.
QString exactLabel(int tenths, int exponent, const char *unit)
{
    static const char *const kPrefixes[] = { "p", "n", "\xC2\xB5", "m", "", "k", "M", "G" };
    // Capacitors in pF, nF or µF, as the rest of the program writes them.
    const int highest = std::strcmp(unit, "F") == 0 ? -6 : 9;
    const int prefixExponent = std::clamp(3 * int(std::floor((exponent + 1) / 3.0)), -12, highest);
    const int shift = exponent - prefixExponent;
    QString digits = QString::number(tenths);
    if (shift >= 0) {
        digits += QString(shift, QLatin1Char('0'));
    } else {
        while (digits.size() <= -shift)
            digits.prepend(QLatin1Char('0'));
        digits.insert(digits.size() + shift, QLatin1Char('.'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    return digits + QLatin1Char(' ') + QString::fromUtf8(kPrefixes[(prefixExponent + 12) / 3])
        + QString::fromUtf8(unit);
}

// 1, 2, 5 × 10^n at or beyond a value, rounding outwards.
double niceBelow(double value)
{
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : { 5.0, 2.0, 1.0 })
        if (m * decade <= value)
            return m * decade;
    return decade;
}

double niceAbove(double value)
{
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : { 1.0, 2.0, 5.0, 10.0 })
        if (m * decade >= value)
            return m * decade;
    return 10.0 * decade;
}

struct CtStep {
    double farad;
    int tenths;
    int exponent; // farad = tenths × 10^exponent
};

std::vector<CtStep> ctSteps(double ctFarad)
{
    const int decade = int(std::floor(std::log10(ctFarad)));
    std::vector<CtStep> all;
    for (int e = decade - 3; e <= decade + 2; ++e)
        for (int tenths : kCtStepTenths)
            all.push_back({ tenths * std::pow(10.0, e - 1), tenths, e - 1 });
    std::vector<CtStep> below;
    std::vector<CtStep> above;
    std::vector<CtStep> steps;
    constexpr double kSame = 1e-6;
    for (const CtStep &step : all) {
        if (std::abs(step.farad - ctFarad) <= kSame * ctFarad)
            steps.push_back(step);
        else if (step.farad < ctFarad)
            below.push_back(step);
        else
            above.push_back(step);
    }
    const auto nearBelow = below.end()
        - std::min<std::ptrdiff_t>(kStepsEachSide, static_cast<std::ptrdiff_t>(below.size()));
    steps.insert(steps.end(), nearBelow, below.end());
    steps.insert(steps.end(), above.begin(),
        above.begin()
            + std::min<std::ptrdiff_t>(kStepsEachSide, static_cast<std::ptrdiff_t>(above.size())));
    std::sort(steps.begin(), steps.end(),
        [](const CtStep &a, const CtStep &b) { return a.farad < b.farad; });
    return steps;
}

// The switching frequency of parts, or NaN where they do not oscillate.
double frequencyOf(const ChartData &data, double rtOhm, double ctFarad)
{
    return operatingPoint(rtOhm, ctFarad, data.family, data.dischargeCurrentA).frequencyHz;
}

double dutyOf(const ChartData &data, double rtOhm)
{
    // The duty cycle depends on RT alone; any capacitor gives it.
    return operatingPoint(rtOhm, 1e-9, data.family, data.dischargeCurrentA).dutyPercent;
}

// One RT per pixel column, spread evenly on the logarithmic axis.
std::vector<double> rtSamples(const ChartLayout &layout)
{
    const int columns = std::max(2, int(std::ceil(layout.frequencyPanel.width())));
    const double low = std::log10(layout.rtMinOhm);
    const double span = std::log10(layout.rtMaxOhm) - low;
    std::vector<double> samples(std::size_t(columns) + 1);
    for (int i = 0; i <= columns; ++i)
        samples[std::size_t(i)] = std::pow(10.0, low + span * i / columns);
    samples.back() = layout.rtMaxOhm;
    return samples;
}

// The RT between a and b where a monotonic function crosses a level, by bisection.
double crossing(const std::function<double(double)> &f, double a, double b, double level)
{
    const bool aBelow = !(f(a) >= level);
    for (int i = 0; i < 60; ++i) {
        const double mid = std::sqrt(a * b);
        if (!(f(mid) >= level) == aBelow)
            a = mid;
        else
            b = mid;
    }
    return std::sqrt(a * b);
}

// The polyline with the points left out that lie within a fraction of a pixel of the line
// through their neighbours (Ramer-Douglas-Peucker): far fewer segments to stroke, and the
// same picture.
void keepFarPoints(const QPolygonF &line, int first, int last, std::vector<bool> &keep)
{
    constexpr double kTolerance = 0.15; // pixels
    if (last - first < 2)
        return;
    const QPointF a = line[first];
    const QPointF b = line[last];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    int farthest = first;
    double distance = 0.0;
    for (int i = first + 1; i < last; ++i) {
        const QPointF p = line[i];
        const double d = length > 0.0
            ? std::abs((b.x() - a.x()) * (a.y() - p.y()) - (a.x() - p.x()) * (b.y() - a.y()))
                / length
            : std::hypot(p.x() - a.x(), p.y() - a.y());
        if (d > distance) {
            distance = d;
            farthest = i;
        }
    }
    if (distance <= kTolerance)
        return;
    keep[std::size_t(farthest)] = true;
    keepFarPoints(line, first, farthest, keep);
    keepFarPoints(line, farthest, last, keep);
}

QPolygonF simplified(const QPolygonF &line)
{
    if (line.size() < 3)
        return line;
    std::vector<bool> keep(std::size_t(line.size()), false);
    keep.front() = true;
    keep.back() = true;
    keepFarPoints(line, 0, int(line.size()) - 1, keep);
    QPolygonF kept;
    for (int i = 0; i < line.size(); ++i)
        if (keep[std::size_t(i)])
            kept << line[i];
    return kept;
}

// A curve of frequency against RT, as polylines within the panel's frequency range: where
// the curve leaves the range it is cut at the exact crossing with the panel's edge.
std::vector<QPolygonF> frequencyCurve(
    const ChartData &data, const ChartLayout &layout, double ctFarad)
{
    const auto f = [&](double rt) {
        return frequencyOf(data, rt, ctFarad);
    };
    const auto inRange = [&](double value) {
        return value >= layout.frequencyMinHz && value <= layout.frequencyMaxHz;
    };
    std::vector<QPolygonF> lines;
    QPolygonF line;
    double previousRt = 0.0;
    double previousF = std::nan("");
    for (double rt : rtSamples(layout)) {
        const double value = f(rt);
        const bool inside = inRange(value);
        if (inside && !line.isEmpty()) {
            line << QPointF(layout.x(rt), layout.yFrequency(value));
        } else if (inside) {
            if (previousRt > 0.0) {
                const double edge = value >= layout.frequencyMaxHz || previousF > value
                    ? layout.frequencyMaxHz
                    : layout.frequencyMinHz;
                const double at = crossing(f, previousRt, rt, edge);
                line << QPointF(layout.x(at), layout.yFrequency(edge));
            }
            line << QPointF(layout.x(rt), layout.yFrequency(value));
        } else if (!line.isEmpty()) {
            const double edge
                = value > layout.frequencyMaxHz ? layout.frequencyMaxHz : layout.frequencyMinHz;
            const double at = crossing(f, previousRt, rt, edge);
            line << QPointF(layout.x(at), layout.yFrequency(edge));
            lines.push_back(simplified(line));
            line.clear();
        }
        previousRt = rt;
        previousF = value;
    }
    if (line.size() > 1)
        lines.push_back(simplified(line));
    return lines;
}

// The duty cycle against RT: 0 at the stall resistance, rising towards the family's maximum.
QPolygonF dutyCurve(const ChartData &data, const ChartLayout &layout, double stallOhm)
{
    QPolygonF line;
    line << QPointF(layout.x(stallOhm), layout.yDuty(0.0));
    for (double rt : rtSamples(layout)) {
        const double duty = dutyOf(data, rt);
        if (rt > stallOhm && std::isfinite(duty))
            line << QPointF(layout.x(rt), layout.yDuty(duty));
    }
    return simplified(line);
}

// Grid values of a logarithmic axis: 1..9 × 10^n, ranked for their labels: the decades
// first, then 2 and 5, then the rest.
struct Tick {
    double value;
    int mantissa; // 1..9
    int exponent;
    int rank; // 0, 1, 2
};

std::vector<Tick> logTicks(double low, double high)
{
    std::vector<Tick> ticks;
    for (int e = int(std::floor(std::log10(low))); e <= int(std::ceil(std::log10(high))); ++e) {
        for (int m = 1; m <= 9; ++m) {
            const double value = m * std::pow(10.0, e);
            if (value < low * (1 - 1e-9) || value > high * (1 + 1e-9))
                continue;
            ticks.push_back({ value, m, e, m == 1 ? 0 : (m == 2 || m == 5) ? 1 : 2 });
        }
    }
    return ticks;
}

// The ticks that get a label: by rank, each where it keeps clear of those already placed.
// position gives a tick's place along the axis, extent its label's length along it.
std::vector<Tick> labelledTicks(const std::vector<Tick> &ticks,
    const std::function<double(const Tick &)> &position,
    const std::function<double(const Tick &)> &extent)
{
    constexpr double kGap = 14.0;
    std::vector<Tick> placed;
    for (int rank = 0; rank <= 2; ++rank) {
        bool all = true;
        std::vector<Tick> more;
        for (const Tick &tick : ticks) {
            if (tick.rank != rank)
                continue;
            const double p = position(tick);
            const double half = extent(tick) / 2 + kGap / 2;
            const bool clear = std::all_of(placed.begin(), placed.end(), [&](const Tick &other) {
                return std::abs(position(other) - p) >= half + extent(other) / 2 + kGap / 2;
            });
            if (clear)
                more.push_back(tick);
            else
                all = false;
        }
        // Beyond the decades a rank is labelled whole or not at all, so that the labels stay
        // evenly spread.
        if (!all && rank > 0)
            break;
        placed.insert(placed.end(), more.begin(), more.end());
    }
    return placed;
}

QFont chartFont(double pixelSize, bool bold = false)
{
    // One family everywhere, so that every machine with DejaVu Sans draws the same chart.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(pixelSize));
    font.setBold(bold);
    font.setKerning(true);
    return font;
}

QPen pen(const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(colour, width, style, Qt::FlatCap, Qt::RoundJoin);
    return p;
}

// Text anchored at a point: the flags say which side of the text the point is on.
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

// The same, with a white halo so that the text stays readable over the grid and curves.
void drawLabel(
    QPainter &painter, const QPointF &anchor, const QString &text, int flags, const QColor &colour)
{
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
    painter.fillRect(QRectF(left - 2, top, width + 4, height), QColor(255, 255, 255, 220));
    painter.setPen(colour);
    drawText(painter, anchor, text, flags);
}

void drawRotatedText(QPainter &painter, const QPointF &centre, const QString &text)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(-90.0);
    drawText(painter, QPointF(0, 0), text, Qt::AlignCenter);
    painter.restore();
}

// A ring, so that a worst-case box smaller than the mark still shows through it.
void drawDesignMark(QPainter &painter, const QPointF &at)
{
    painter.setPen(pen(rgb(kDesignMarkColour), 3.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, 6.5, 6.5);
}

void drawBestMark(QPainter &painter, const QPointF &at)
{
    painter.setPen(pen(Qt::white, 1.0));
    painter.setBrush(rgb(kBestPairColour));
    painter.drawRect(QRectF(at.x() - 6.0, at.y() - 6.0, 12.0, 12.0));
}

void drawAlternativeMark(QPainter &painter, const QPointF &at)
{
    painter.setPen(pen(kPairColour, 2.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 4.5, 4.5);
}

void drawBoxFill(QPainter &painter, const QRectF &box)
{
    QColor fill = rgb(kWorstCaseColour);
    fill.setAlpha(40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRect(box.normalized());
}

void drawBoxOutline(QPainter &painter, const QRectF &box)
{
    painter.setPen(pen(rgb(kWorstCaseColour), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.normalized());
}

// The marks of one panel, placed by the panel's map of a pair: the worst-case box, shaded
// below and outlined above the standard pairs so that a box smaller than a mark still shows;
// the design on top.
void drawMarks(
    QPainter &painter, const ChartData &data, const std::function<QPointF(const ChartPair &)> &at)
{
    std::optional<QRectF> box;
    if (data.worstCase) {
        const WorstCaseBox &w = *data.worstCase;
        box = QRectF(at({ w.rtMinOhm, 0.0, w.frequencyMaxHz, w.dutyMaxPercent }),
            at({ w.rtMaxOhm, 0.0, w.frequencyMinHz, w.dutyMinPercent }));
        drawBoxFill(painter, *box);
    }
    for (std::size_t i = data.standardPairs.size(); i-- > 1;)
        drawAlternativeMark(painter, at(data.standardPairs[i]));
    if (!data.standardPairs.empty())
        drawBestMark(painter, at(data.standardPairs.front()));
    if (box)
        drawBoxOutline(painter, *box);
    drawDesignMark(painter, at({ data.rtOhm, data.ctFarad, data.frequencyHz, data.dutyPercent }));
}

void drawGrid(QPainter &painter, const QRectF &panel, const std::vector<Tick> &ticks,
    const std::function<double(double)> &position, bool vertical)
{
    // Grid lines are one pixel wide, without antialiasing, so that they stay crisp.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Tick &tick : ticks) {
        const QColor colour = tick.mantissa == 1 ? rgb(kDecadeGridColour)
            : tick.rank == 1                     ? kLabelledGridColour
                                                 : kMinorGridColour;
        painter.setPen(QPen(colour, 0));
        const double p = position(tick.value);
        if (vertical)
            painter.drawLine(QPointF(p, panel.top()), QPointF(p, panel.bottom()));
        else
            painter.drawLine(QPointF(panel.left(), p), QPointF(panel.right(), p));
    }
    painter.restore();
}

void drawFrame(QPainter &painter, const QRectF &panel)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kInk, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(panel);
    painter.restore();
}

struct CurveLabel {
    double y;
    QString text;
    bool bold;
};

// Curve labels at the right end, pushed apart where curves end close together.
void drawCurveLabels(QPainter &painter, const QRectF &panel, std::vector<CurveLabel> labels)
{
    constexpr double kSpacing = 15.0;
    std::sort(labels.begin(), labels.end(),
        [](const CurveLabel &a, const CurveLabel &b) { return a.y < b.y; });
    for (std::size_t i = 1; i < labels.size(); ++i)
        labels[i].y = std::max(labels[i].y, labels[i - 1].y + kSpacing);
    const double overflow = labels.empty() ? 0.0 : labels.back().y - (panel.bottom() - 10.0);
    if (overflow > 0)
        for (CurveLabel &label : labels)
            label.y -= overflow;
    for (const CurveLabel &label : labels) {
        painter.setFont(chartFont(12, label.bold));
        drawLabel(painter, QPointF(panel.right() - 6, label.y), label.text,
            Qt::AlignRight | Qt::AlignVCenter, label.bold ? rgb(kDesignCurveColour) : kMuted);
    }
}

QString rangeText(double low, double high, Unit unit)
{
    return quantity(low, unit) + QStringLiteral(" to ") + quantity(high, unit);
}

// The stall resistance as a line, over the band where it moves from part to part.
void drawStall(
    QPainter &painter, const ChartData &data, const ChartLayout &layout, const QRectF &panel)
{
    if (data.stallSpread) {
        QColor band = kLimitColour;
        band.setAlpha(30);
        painter.fillRect(QRectF(QPointF(layout.x(data.stallSpread->lowOhm), panel.top()),
                             QPointF(layout.x(data.stallSpread->highOhm), panel.bottom())),
            band);
    }
    const double x = layout.x(stallResistanceOhm(data.dischargeCurrentA));
    painter.setPen(pen(kLimitColour, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
}

void paintChart(QPainter &painter, const ChartData &data, const ChartLayout &layout)
{
    const FamilyTraits &traits = familyTraits(data.family);
    const double stall = stallResistanceOhm(data.dischargeCurrentA);
    const QRectF fp = layout.frequencyPanel;
    const QRectF dp = layout.dutyPanel;
    const QString family = QStringLiteral("UC") + QString::fromUtf8(traits.name);
    const bool halved = data.family == Family::UC3844;
    const bool hasPairs = !data.standardPairs.empty();
    const QString series = qs(data.seriesName);

    painter.fillRect(QRectF(0, 0, kChartWidth, kChartHeight), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Title: the family and the design.
    painter.setPen(kInk);
    painter.setFont(chartFont(21, true));
    const QString design = data.fromParts
        ? QStringLiteral("RT %1, CT %2: %3 at %4 maximum duty")
              .arg(quantity(data.rtOhm, Unit::Ohm), quantity(data.ctFarad, Unit::Farad),
                  quantity(data.frequencyHz, Unit::Hertz),
                  quantity(data.dutyPercent, Unit::Percent))
        : QStringLiteral("%1 at %2 maximum duty")
              .arg(quantity(data.frequencyHz, Unit::Hertz),
                  quantity(data.dutyPercent, Unit::Percent));
    drawText(painter, QPointF(kLeft, 16), family + QStringLiteral(" oscillator: ") + design,
        Qt::AlignLeft | Qt::AlignTop);
    painter.setFont(chartFont(14));
    painter.setPen(kMuted);
    QString subtitle = data.fromParts
        ? QStringLiteral("Curves for a discharge current of %1")
              .arg(milliamperes(data.dischargeCurrentA))
        : QStringLiteral("Exact parts RT %1, CT %2; curves for a discharge current of %3")
              .arg(quantity(data.rtOhm, Unit::Ohm), quantity(data.ctFarad, Unit::Farad),
                  milliamperes(data.dischargeCurrentA));
    if (halved)
        subtitle += QStringLiteral("; the oscillator runs at twice the switching frequency");
    drawText(painter, QPointF(kLeft, 46), subtitle, Qt::AlignLeft | Qt::AlignTop);

    // Legend: what the marks are.
    {
        double x = kLeft;
        const double y = 82;
        painter.setFont(chartFont(13));
        const QFontMetricsF metrics(painter.font());
        const auto entry
            = [&](const std::function<void(const QPointF &)> &mark, const QString &text) {
                  mark(QPointF(x + 8, y));
                  painter.setPen(kInk);
                  drawText(painter, QPointF(x + 22, y), text, Qt::AlignLeft | Qt::AlignVCenter);
                  x += 22 + metrics.horizontalAdvance(text) + 26;
              };
        entry([&](const QPointF &at) { drawDesignMark(painter, at); },
            data.fromParts ? QStringLiteral("the parts") : QStringLiteral("design (exact RT)"));
        if (hasPairs) {
            const ChartPair &best = data.standardPairs.front();
            entry([&](const QPointF &at) { drawBestMark(painter, at); },
                QStringLiteral("best %1 pair: %2, %3 give %4, %5")
                    .arg(series, quantity(best.rtOhm, Unit::Ohm),
                        quantity(best.ctFarad, Unit::Farad),
                        quantity(best.frequencyHz, Unit::Hertz),
                        quantity(best.dutyPercent, Unit::Percent)));
        }
        if (data.standardPairs.size() > 1)
            entry([&](const QPointF &at) { drawAlternativeMark(painter, at); },
                QStringLiteral("next %1").arg(data.standardPairs.size() - 1));
        if (data.worstCase)
            entry(
                [&](const QPointF &at) {
                    const QRectF sample(at.x() - 7, at.y() - 6, 14, 12);
                    drawBoxFill(painter, sample);
                    drawBoxOutline(painter, sample);
                },
                QStringLiteral("worst case"));
    }

    const std::vector<Tick> rtTicks = logTicks(layout.rtMinOhm, layout.rtMaxOhm);
    const std::vector<Tick> fTicks = logTicks(layout.frequencyMinHz, layout.frequencyMaxHz);
    const auto x = [&](double rt) {
        return layout.x(rt);
    };
    const auto yf = [&](double f) {
        return layout.yFrequency(f);
    };

    // Frequency panel.
    drawGrid(painter, fp, rtTicks, x, true);
    drawGrid(painter, fp, fTicks, yf, false);
    std::vector<Tick> dutyTicks;
    const int dutyStep = layout.dutyMaxPercent > 60 ? 10 : 5;
    for (int d = 0; d <= int(layout.dutyMaxPercent); d += dutyStep)
        dutyTicks.push_back({ double(d), d % (2 * dutyStep) == 0 ? 1 : 2, 0, true });
    drawGrid(painter, dp, rtTicks, x, true);
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kLabelledGridColour, 0));
        for (const Tick &tick : dutyTicks)
            painter.drawLine(QPointF(dp.left(), layout.yDuty(tick.value)),
                QPointF(dp.right(), layout.yDuty(tick.value)));
        painter.restore();
    }

    painter.save();
    painter.setClipRect(fp);
    // The family's highest switching frequency, and the stall resistance.
    const bool showsMaximum = traits.maxFrequencyHz <= layout.frequencyMaxHz;
    painter.setPen(pen(kLimitColour, 1.5, Qt::DashLine));
    if (showsMaximum)
        painter.drawLine(QPointF(fp.left(), yf(traits.maxFrequencyHz)),
            QPointF(fp.right(), yf(traits.maxFrequencyHz)));
    drawStall(painter, data, layout, fp);

    // The capacitor steps, thin, and the design's own capacitor, bold.
    std::vector<CurveLabel> labels;
    const std::vector<CtStep> steps = ctSteps(data.ctFarad);
    for (const CtStep &step : steps) {
        painter.setPen(pen(rgb(kStepCurveColour), 1.5));
        for (const QPolygonF &line : frequencyCurve(data, layout, step.farad))
            painter.drawPolyline(line);
        const double end = frequencyOf(data, layout.rtMaxOhm, step.farad);
        if (std::abs(step.farad - data.ctFarad) > 1e-6 * data.ctFarad)
            labels.push_back({ yf(end) - 8, exactLabel(step.tenths, step.exponent, "F"), false });
    }
    if (hasPairs) {
        const double ct = data.standardPairs.front().ctFarad;
        const bool isStep = std::any_of(steps.begin(), steps.end(),
            [&](const CtStep &step) { return std::abs(step.farad - ct) <= 1e-6 * ct; });
        if (!isStep && std::abs(ct - data.ctFarad) > 1e-6 * ct) {
            painter.setPen(pen(kPairColour, 1.5, Qt::DashLine));
            for (const QPolygonF &line : frequencyCurve(data, layout, ct))
                painter.drawPolyline(line);
            labels.push_back({ yf(frequencyOf(data, layout.rtMaxOhm, ct)) - 8,
                quantity(ct, Unit::Farad) + QLatin1Char(' ') + series, false });
        }
    }
    painter.setPen(pen(rgb(kDesignCurveColour), 3.0));
    for (const QPolygonF &line : frequencyCurve(data, layout, data.ctFarad))
        painter.drawPolyline(line);
    labels.push_back({ yf(frequencyOf(data, layout.rtMaxOhm, data.ctFarad)) - 9,
        QStringLiteral("CT ") + quantity(data.ctFarad, Unit::Farad), true });
    drawCurveLabels(painter, fp, labels);

    painter.setFont(chartFont(12));
    if (showsMaximum)
        drawLabel(painter, QPointF(fp.right() - 6, yf(traits.maxFrequencyHz) - 3),
            family + QStringLiteral(" maximum ") + quantity(traits.maxFrequencyHz, Unit::Hertz),
            Qt::AlignRight | Qt::AlignBottom, kLimitColour);
    const QString stallText = data.stallSpread
        ? QStringLiteral("stall %1, from part to part %2")
              .arg(quantity(stall, Unit::Ohm),
                  rangeText(data.stallSpread->lowOhm, data.stallSpread->highOhm, Unit::Ohm))
        : QStringLiteral("stall ") + quantity(stall, Unit::Ohm);
    drawLabel(painter,
        QPointF(x(data.stallSpread ? data.stallSpread->highOhm : stall) + 5, fp.top() + 6),
        stallText, Qt::AlignLeft | Qt::AlignTop, kLimitColour);
    painter.restore();
    drawFrame(painter, fp);
    // Marks are never cut at a panel's edge.
    drawMarks(
        painter, data, [&](const ChartPair &p) { return QPointF(x(p.rtOhm), yf(p.frequencyHz)); });

    // Duty cycle panel.
    painter.save();
    painter.setClipRect(dp.adjusted(0, -2, 0, 0));
    drawStall(painter, data, layout, dp);
    painter.setPen(pen(kDmaxColour, 1.5, Qt::DashLine));
    const double dmax = data.dutyPercent;
    painter.drawLine(
        QPointF(dp.left(), layout.yDuty(dmax)), QPointF(dp.right(), layout.yDuty(dmax)));
    painter.setPen(pen(rgb(kDesignCurveColour), 3.0));
    painter.drawPolyline(dutyCurve(data, layout, stall));
    painter.setFont(chartFont(12));
    const bool dmaxHigh = layout.yDuty(dmax) - dp.top() < 24;
    const int dmaxVertical = dmaxHigh ? Qt::AlignTop : Qt::AlignBottom;
    drawLabel(painter, QPointF(dp.left() + 6, layout.yDuty(dmax) + (dmaxHigh ? 3 : -3)),
        (data.fromParts ? QStringLiteral("D ") : QStringLiteral("Dmax "))
            + quantity(dmax, Unit::Percent),
        Qt::AlignLeft | dmaxVertical, kDmaxColour);
    drawLabel(painter, QPointF(dp.right() - 6, dp.bottom() - 5),
        QStringLiteral("the duty cycle depends on RT alone"), Qt::AlignRight | Qt::AlignBottom,
        rgb(kDesignCurveColour));
    painter.restore();
    drawFrame(painter, dp);
    drawMarks(painter, data,
        [&](const ChartPair &p) { return QPointF(x(p.rtOhm), layout.yDuty(p.dutyPercent)); });

    // Tick labels and axis titles.
    painter.setPen(kInk);
    painter.setFont(chartFont(13));
    const QFontMetricsF metrics(painter.font());
    const auto label = [](const Tick &tick, const char *unit) {
        return exactLabel(tick.mantissa * 10, tick.exponent - 1, unit);
    };
    const auto height = [&](const Tick &) {
        return metrics.height();
    };
    const auto yTick = [&](const Tick &tick) {
        return yf(tick.value);
    };
    for (const Tick &tick : labelledTicks(fTicks, yTick, height))
        drawText(painter, QPointF(fp.left() - 8, yf(tick.value)), label(tick, "Hz"),
            Qt::AlignRight | Qt::AlignVCenter);
    for (const Tick &tick : dutyTicks)
        drawText(painter, QPointF(dp.left() - 8, layout.yDuty(tick.value)),
            QStringLiteral("%1 %").arg(int(tick.value)), Qt::AlignRight | Qt::AlignVCenter);
    const char *const ohm = "\xCE\xA9";
    for (const Tick &tick : labelledTicks(
             rtTicks, [&](const Tick &tick) { return x(tick.value); },
             [&](const Tick &tick) { return metrics.horizontalAdvance(label(tick, ohm)); }))
        drawText(painter, QPointF(x(tick.value), dp.bottom() + 6), label(tick, ohm),
            Qt::AlignHCenter | Qt::AlignTop);
    if (halved) {
        // The datasheets give the oscillator's frequency: twice the switching frequency.
        const std::vector<Tick> oscillatorTicks
            = logTicks(2.0 * layout.frequencyMinHz, 2.0 * layout.frequencyMaxHz);
        for (const Tick &tick : labelledTicks(
                 oscillatorTicks, [&](const Tick &tick) { return yf(tick.value / 2.0); }, height)) {
            const double y = yf(tick.value / 2.0);
            painter.drawLine(QPointF(fp.right(), y), QPointF(fp.right() + 5, y));
            drawText(painter, QPointF(fp.right() + 8, y), label(tick, "Hz"),
                Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    painter.setFont(chartFont(14));
    drawText(painter, QPointF((dp.left() + dp.right()) / 2, dp.bottom() + 30),
        QStringLiteral("timing resistor RT"), Qt::AlignHCenter | Qt::AlignTop);
    drawRotatedText(
        painter, QPointF(22, (fp.top() + fp.bottom()) / 2), QStringLiteral("switching frequency"));
    drawRotatedText(
        painter, QPointF(22, (dp.top() + dp.bottom()) / 2), QStringLiteral("maximum duty cycle"));
    if (halved)
        drawRotatedText(painter, QPointF(kChartWidth - 18, (fp.top() + fp.bottom()) / 2),
            QStringLiteral("oscillator frequency"));

    // Footnote: what the worst case spans.
    painter.setFont(chartFont(12));
    painter.setPen(kMuted);
    QString note = QStringLiteral(
        "Charge from 3.8 V to 2.2 V across RT; discharge by the chip's current sink against RT.");
    if (data.worstCase) {
        const WorstCaseBox &box = *data.worstCase;
        note = QStringLiteral("Worst case over the tolerances: RT %1, %2, duty cycle %3.")
                   .arg(rangeText(box.rtMinOhm, box.rtMaxOhm, Unit::Ohm),
                       rangeText(box.frequencyMinHz, box.frequencyMaxHz, Unit::Hertz),
                       rangeText(box.dutyMinPercent, box.dutyMaxPercent, Unit::Percent));
    }
    drawText(painter, QPointF(kLeft, kChartHeight - 14), note, Qt::AlignLeft | Qt::AlignBottom);
}

} // namespace

double ChartLayout::x(double rtOhm) const
{
    return frequencyPanel.left()
        + frequencyPanel.width() * std::log10(rtOhm / rtMinOhm) / std::log10(rtMaxOhm / rtMinOhm);
}

double ChartLayout::yFrequency(double frequencyHz) const
{
    return frequencyPanel.bottom()
        - frequencyPanel.height() * std::log10(frequencyHz / frequencyMinHz)
        / std::log10(frequencyMaxHz / frequencyMinHz);
}

double ChartLayout::yDuty(double dutyPercent) const
{
    return dutyPanel.bottom() - dutyPanel.height() * dutyPercent / dutyMaxPercent;
}

ChartLayout chartLayout(const ChartData &data)
{
    const FamilyTraits &traits = familyTraits(data.family);
    const double stall = stallResistanceOhm(data.dischargeCurrentA);
    const double right = kChartWidth
        - (data.family == Family::UC3844 ? kRightMarginWithOscillatorAxis : kRightMargin);

    ChartLayout layout;
    layout.frequencyPanel = QRectF(QPointF(kLeft, kFrequencyTop), QPointF(right, kFrequencyBottom));
    layout.dutyPanel = QRectF(QPointF(kLeft, kDutyTop), QPointF(right, kDutyBottom));
    layout.dutyMaxPercent = traits.maxDutyPercent;

    // RT: from just below the stall to a few times the design's RT, with every mark inside.
    layout.rtMinOhm
        = kBelowStall * (data.stallSpread ? std::min(stall, data.stallSpread->lowOhm) : stall);
    double rtMax = std::max(kBeyondDesign * data.rtOhm, kMinimumSpanOverStall * stall);
    for (const ChartPair &pair : data.standardPairs)
        rtMax = std::max(rtMax, kHeadroom * pair.rtOhm);
    if (data.worstCase)
        rtMax = std::max(rtMax, kHeadroom * data.worstCase->rtMaxOhm);
    layout.rtMaxOhm = rtMax;

    // Frequency: the family's maximum, every mark, and each curve's peak and right end.
    for (const CtStep &step : ctSteps(data.ctFarad))
        layout.ctStepsFarad.push_back(step.farad);
    double high = data.frequencyHz;
    double low = data.frequencyHz;
    for (const ChartPair &pair : data.standardPairs) {
        high = std::max(high, pair.frequencyHz);
        low = std::min(low, pair.frequencyHz);
    }
    if (data.worstCase) {
        high = std::max(high, data.worstCase->frequencyMaxHz);
        low = std::min(low, data.worstCase->frequencyMinHz);
    }
    std::vector<double> curves = layout.ctStepsFarad;
    curves.push_back(data.ctFarad);
    if (!data.standardPairs.empty())
        curves.push_back(data.standardPairs.front().ctFarad);
    const std::vector<double> samples = rtSamples(layout);
    for (double ct : curves) {
        for (double rt : samples) {
            const double f = frequencyOf(data, rt, ct);
            if (std::isfinite(f))
                high = std::max(high, f);
        }
        const double end = frequencyOf(data, layout.rtMaxOhm, ct);
        if (std::isfinite(end))
            low = std::min(low, end);
    }
    // The family's maximum, unless it lies so far above that the curves would shrink to a
    // sliver at the bottom.
    if (traits.maxFrequencyHz <= kFamilyMaximumReach * high)
        high = std::max(high, traits.maxFrequencyHz);
    layout.frequencyMaxHz = niceAbove(kHeadroom * high);
    layout.frequencyMinHz = niceBelow(low / kHeadroom);
    return layout;
}

void drawChart(QPainter &painter, const ChartData &data)
{
    painter.save();
    paintChart(painter, data, chartLayout(data));
    painter.restore();
}

QByteArray renderChart(const ChartData &data, ChartFormat format)
{
    const ChartLayout layout = chartLayout(data);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(kChartWidth, kChartHeight));
        generator.setViewBox(QRect(0, 0, kChartWidth, kChartHeight));
        generator.setResolution(96);
        generator.setTitle(QStringLiteral("Tamberlo: oscillator timing chart"));
        generator.setDescription(QStringLiteral(
            "Switching frequency and maximum duty cycle against the timing resistor RT"));
        QPainter painter(&generator);
        paintChart(painter, data, layout);
        painter.end();
    } else {
        QImage image(kChartWidth, kChartHeight, QImage::Format_RGB32);
        constexpr int kDotsPerMeter = 3780; // 96 dpi
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintChart(painter, data, layout);
        painter.end();
        QImageWriter writer(&buffer, "png");
        // Fast deflate: a few per cent larger, in half the time.
        writer.setQuality(kPngQuality);
        writer.write(image);
    }
    return bytes;
}

std::optional<std::string> writeChart(const ChartData &data, const QString &path)
{
    const std::optional<ChartFormat> format = chartFormatForPath(path);
    if (!format)
        return std::string("the chart's file name must end in .svg or .png");
    const QByteArray bytes = renderChart(data, *format);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString().toStdString();
    return std::nullopt;
}

} // namespace tamberlo::plot
