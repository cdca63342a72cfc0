// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke into the window's frequency field until the open design sheet shows the new
// design: the engine's evaluation (the ranked pairs of both series, the worst case), the
// sheet's figures and table, and every repaint that follows, the chart's at 1000 x 700
// included. Beside it, its parts: the sheet's model alone, and the chart alone drawn at that
// size. Series E96 x E12 (the sheet's default) and E192 x E192.
// Usage: bench_sheet [SAMPLES]
#include "gui/designsheet.h"
#include "gui/dialog.h"
#include "gui/sheetlink.h"
#include "gui/sheetmodel.h"

#include "percentiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#ifdef TAMBERLO_PLOT
#include "gui/sheetchart.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start; // of the step being timed
using tamberlo::ESeries;
using namespace tamberlo::gui;

// Milliseconds of each of samples runs of step(i), after a tenth as many to warm up; prepare
// runs before each, outside the time taken.
std::vector<double> timed(
    int samples, const std::function<void(int)> &step, const std::function<void()> &prepare = {})
{
    std::vector<double> millis;
    const int warmUp = std::max(10, samples / 10);
    for (int i = 0; i < warmUp + samples; ++i) {
        if (prepare)
            prepare();
        const Clock::time_point start = Clock::now();
        g_start = start;
        step(i);
        const Clock::time_point end = Clock::now();
        if (i >= warmUp)
            millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return millis;
}

// Counts the chart's paints, so that a keystroke counts only once the chart was redrawn.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// One digit typed into the field; the time when the key was handled, and when everything it
// asked to repaint was. Never inlined, so that a profiler can count this alone:
// valgrind --tool=callgrind --toggle-collect='*typeDigit*' bench_sheet 10
struct Keystroke {
    Clock::time_point handled;
    Clock::time_point painted;
};

Q_NEVER_INLINE Keystroke typeDigit(QWidget *field, int digit)
{
    const QString text = QString::number(digit);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + digit, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
    Keystroke keystroke;
    keystroke.handled = Clock::now();
    QApplication::processEvents();
    keystroke.painted = Clock::now();
    return keystroke;
}

void select(DesignSheet &sheet, const char *control, ESeries series)
{
    for (QComboBox *box : sheet.findChildren<QComboBox *>())
        if (box->accessibleName() == QLatin1String(control))
            box->setCurrentText(QString::fromUtf8(tamberlo::seriesName(series)));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;

    Dialog dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    auto *freq = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("dsb_freq"));
    auto *duty = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("dsb_duty"));
    duty->setValue(45.0);
    freq->setValue(100.0);
    dialog.findChild<SheetLink *>()->openSheet();
    DesignSheet &sheet = *dialog.findChild<SheetLink *>()->sheet();
    if (!QTest::qWaitForWindowExposed(&sheet))
        return 1;
    QWidget *chart = sheet.findChild<QWidget *>(QStringLiteral("chart"));
    if (chart) {
        chart->setFixedSize(1000, 700);
        sheet.adjustSize();
        QApplication::processEvents();
    }
    PaintCounter counter;
    if (chart)
        chart->installEventFilter(&counter);

    std::printf("design sheet, %d keys a series on %s, chart %s:\n", samples,
        qPrintable(QGuiApplication::platformName()),
        chart ? qPrintable(QStringLiteral("%1 x %2").arg(chart->width()).arg(chart->height()))
              : "not in this build");
    bool met = true;
    for (const auto &[rt, ct] :
        { std::pair { ESeries::E96, ESeries::E12 }, std::pair { ESeries::E192, ESeries::E192 } }) {
        select(sheet, "RT series", rt);
        select(sheet, "CT series", ct);
        QApplication::processEvents();

        // One digit typed over the selected frequency: 1 to 9 kHz in turn, a new design
        // every time. The selection is made outside the time taken.
        int sample = 0;
        std::vector<double> handling; // the key to the sheet's new figures
        std::vector<double> repaint; // what follows: every repaint, the chart's included
        const std::vector<double> whole = timed(
            samples,
            [&](int) {
                const int before = counter.paints;
                const Keystroke keystroke = typeDigit(freq, 1 + sample++ % 9);
                handling.push_back(
                    std::chrono::duration<double, std::milli>(keystroke.handled - g_start).count());
                repaint.push_back(
                    std::chrono::duration<double, std::milli>(keystroke.painted - keystroke.handled)
                        .count());
                if (chart && counter.paints == before) {
                    std::fprintf(stderr, "the chart was not redrawn\n");
                    std::exit(1);
                }
            },
            [freq] { freq->selectAll(); });
        // Its parts: the model's evaluation alone, and the chart drawn alone.
        SheetModel model;
        SheetSettings settings;
        settings.rtSeries = rt;
        settings.ctSeries = ct;
        const std::vector<double> evaluation = timed(samples, [&](int i) {
            model.update({ 0, 100.0 + i % 100, 45.0 }, settings);
        });
        std::vector<double> drawing;
#ifdef TAMBERLO_PLOT
        QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
        drawing = timed(samples, [&](int i) {
            model.update({ 0, 100.0 + i % 100, 45.0 }, settings);
            const tamberlo::plot::ChartData data = chartData(model);
            QPainter painter(&image);
            painter.scale(
                1000.0 / tamberlo::plot::kChartWidth, 700.0 / tamberlo::plot::kChartHeight);
            tamberlo::plot::drawChart(painter, data);
        });
#endif
        const Figures key = summarize(whole);
        const Figures model1 = summarize(evaluation);
        std::printf("  %s x %s\n", tamberlo::seriesName(rt), tamberlo::seriesName(ct));
        std::printf("    keystroke to the sheet redrawn  median %7.2f ms   p90 %7.2f ms\n",
            key.median, key.p90);
        const std::size_t warmUp = handling.size() - whole.size();
        handling.erase(handling.begin(), handling.begin() + std::ptrdiff_t(warmUp));
        repaint.erase(repaint.begin(), repaint.begin() + std::ptrdiff_t(warmUp));
        const Figures handled = summarize(handling);
        const Figures painted = summarize(repaint);
        std::printf("      the key to the new figures   median %7.2f ms   p90 %7.2f ms\n",
            handled.median, handled.p90);
        std::printf("      the repaints that follow     median %7.2f ms   p90 %7.2f ms\n",
            painted.median, painted.p90);
        std::printf("    the model, one design          median %7.3f ms   p90 %7.3f ms\n",
            model1.median, model1.p90);
        if (!drawing.empty()) {
            const Figures draw = summarize(drawing);
            std::printf("    the chart alone, 1000 x 700    median %7.2f ms   p90 %7.2f ms\n",
                draw.median, draw.p90);
        }
        met = met && key.median < 5.0;
    }
    std::printf("  target: an update under 5 ms median: %s\n", met ? "met" : "MISSED");
    return 0;
}
