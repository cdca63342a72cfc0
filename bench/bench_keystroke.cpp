// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke into the frequency field until the CT field holds the new result, beside
// the same keystroke into a bare QDoubleSpinBox with nothing connected.
// Usage: bench_keystroke [SAMPLES]
#include "gui/dialog.h"

#include "percentiles.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Times one digit key (press and release) into input after selecting its number; the
// key counts only once watched shows a new text.
std::vector<double> measure(QDoubleSpinBox *input, const QDoubleSpinBox *watched, int samples)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(std::size_t(samples));
    const int warmUp = std::max(100, samples / 10);
    for (int i = 0; i < warmUp + samples; ++i) {
        input->selectAll();
        const QString before = watched->text();
        const int digit = 1 + i % 9;
        const auto key = Qt::Key(Qt::Key_0 + digit);
        const QString text(QChar(u'0' + digit));

        const Clock::time_point start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(input, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(input, &release);
        const Clock::time_point end = Clock::now();

        if (watched->text() == before) {
            std::fprintf(stderr, "the key did not change %s\n", qPrintable(watched->objectName()));
            std::exit(1);
        }
        if (i >= warmUp)
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return micros;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::max(10, std::atoi(argv[1])) : 20000;

    Dialog dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    auto *freq = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("dsb_freq"));
    auto *duty = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("dsb_duty"));
    auto *ct = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("dsb_ct"));
    duty->setValue(50.0);
    freq->setFocus();

    // The floor: a field like dsb_freq, on its own window, with nothing connected.
    QDoubleSpinBox bare;
    bare.setObjectName(QStringLiteral("bare"));
    bare.setButtonSymbols(QAbstractSpinBox::NoButtons);
    bare.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bare.setDecimals(0);
    bare.setRange(0.0, 500.0);
    bare.setSuffix(QStringLiteral("kHz"));
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        return 1;

    // Interleaved rounds, so that both see the same machine.
    std::vector<double> dialogMicros;
    std::vector<double> bareMicros;
    const int rounds = 10;
    for (int r = 0; r < rounds; ++r) {
        const auto d = measure(freq, ct, samples / rounds);
        dialogMicros.insert(dialogMicros.end(), d.begin(), d.end());
        const auto b = measure(&bare, &bare, samples / rounds);
        bareMicros.insert(bareMicros.end(), b.begin(), b.end());
    }

    const Figures ours = summarize(dialogMicros);
    const Figures floor = summarize(bareMicros);
    std::printf("keystroke to result, %zu keys on %s:\n", dialogMicros.size(),
        qPrintable(QGuiApplication::platformName()));
    std::printf("  dialog      median %8.2f us   p99 %8.2f us\n", ours.median, ours.p99);
    std::printf("  bare field  median %8.2f us   p99 %8.2f us\n", floor.median, floor.p99);
    std::printf("  ratio       median %8.2f      p99 %8.2f\n", ours.median / floor.median,
        ours.p99 / floor.p99);
    std::printf("  targets: median under 1 ms: %s; ratio under 1.5: %s\n",
        ours.median < 1000.0 ? "met" : "MISSED",
        ours.median / floor.median < 1.5 ? "met" : "MISSED");
    return 0;
}
