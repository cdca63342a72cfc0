// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark only: shows a window, notes the time of its first expose and exits.
// Usage: startup_probe dialog | startup_probe empty WIDTHxHEIGHT | startup_probe text WIDTHxHEIGHT
// "text" is the empty dialog with one label "KΩ": the toolkit's cost of the first text.
// TAMBERLO_LAUNCH_NS holds the launcher's CLOCK_MONOTONIC time just before it started us;
// the probe prints "expose_ns=N size=WxH" with N counted from then.
#include "gui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Catches the window's first expose, lets the paint it triggers finish, then quits.
class ExposeWatcher : public QObject {
public:
    explicit ExposeWatcher(QWidget *window)
        : m_window(window)
    {
    }

    long long exposedAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && exposedAt == 0 && m_window->windowHandle()
            && watched == m_window->windowHandle()) {
            exposedAt = monotonicNs();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    std::unique_ptr<QDialog> window;
    if (args.size() == 2 && args.at(1) == QLatin1String("dialog")) {
        window = std::make_unique<Dialog>();
    } else if (args.size() == 3
        && (args.at(1) == QLatin1String("empty") || args.at(1) == QLatin1String("text"))) {
        const QStringList size = args.at(2).split(QLatin1Char('x'));
        window = std::make_unique<QDialog>();
        if (size.size() == 2)
            window->setFixedSize(size.at(0).toInt(), size.at(1).toInt());
        if (args.at(1) == QLatin1String("text"))
            new QLabel(QStringLiteral("K\u03A9"), window.get());
    } else {
        std::fprintf(stderr, "usage: startup_probe dialog | startup_probe empty|text WxH\n");
        return 2;
    }

    ExposeWatcher watcher(window.get());
    app.installEventFilter(&watcher);
    window->show();
    const int rc = app.exec();

    const long long launched = qEnvironmentVariable("TAMBERLO_LAUNCH_NS").toLongLong();
    std::printf("expose_ns=%lld size=%dx%d\n", launched ? watcher.exposedAt - launched : 0,
        window->width(), window->height());
    return rc;
}
