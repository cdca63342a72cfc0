// SPDX-License-Identifier: GPL-3.0-or-later
// tamberlo-calc: the timing model from the command line, forward (RT and CT for a design)
// and inverse (what given parts make the oscillator do), with standard part values.
#include "cli/calc.h"
#include "cli/output.h"
#include "cli/outputfiles.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#ifdef TAMBERLO_PLOT
#include <QGuiApplication>

namespace {

// True where the arguments ask for a chart (--plot, -plot, --report or -report, with or
// without "=FILE"), before
// any "--" that ends the options. A mistaken guess costs only a moment of start-up.
bool asksForChart(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--")
            return false;
        for (std::string_view name : { "--plot", "-plot", "--report", "-report" })
            if (arg.substr(0, name.size()) == name
                && (arg.size() == name.size() || arg[name.size()] == '='))
                return true;
    }
    return false;
}

// Qt's own chatter (no runtime directory, font cache notes) is not the tool's to print: its
// stderr holds warnings and at most one error line.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace
#endif

int main(int argc, char *argv[])
{
#ifdef TAMBERLO_PLOT
    // Charts are drawn with fonts, which take a GUI application; the offscreen platform
    // needs no display and no X server. Windows' own platform needs none either, and is the
    // only one a static Windows build holds.
    std::unique_ptr<QCoreApplication> app;
    if (asksForChart(argc, argv)) {
#ifndef Q_OS_WIN
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        // A report's creation date is written in UTC in any time zone, so that the same
        // SOURCE_DATE_EPOCH gives the same bytes everywhere.
        qputenv("TZ", "UTC");
        qInstallMessageHandler(quietQtMessages);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
#else
    QCoreApplication app(argc, argv);
#endif
    const tamberlo::cli::Output output = tamberlo::cli::run(QCoreApplication::arguments());

    // The files first, all or none: where one cannot be written, its one error line is all
    // the run prints, and no table or warning suggests that the run did its job.
    if (output.answer) {
        if (const std::optional<std::string> fileError
            = tamberlo::cli::writeRequestedFiles(*output.answer)) {
            const std::string line = tamberlo::cli::errorLine(*fileError);
            std::fwrite(line.data(), 1, line.size(), stderr);
            return tamberlo::cli::kExitWriteFailed;
        }
    }

    // The table before the warnings: a full disk or a closed pipe must not pass for success,
    // and then its error line is all that stderr gets.
    std::fwrite(output.standardOutput.data(), 1, output.standardOutput.size(), stdout);
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        const std::string line = tamberlo::cli::errorLine(std::string("cannot write the output: ")
            + (error != 0 ? std::strerror(error) : "write error"));
        std::fwrite(line.data(), 1, line.size(), stderr);
        return tamberlo::cli::kExitWriteFailed;
    }
    std::fwrite(output.standardError.data(), 1, output.standardError.size(), stderr);
    return output.exitCode;
}
