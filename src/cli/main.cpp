// SPDX-License-Identifier: GPL-3.0-or-later
// tamberlo-calc: the timing model from the command line, forward (RT and CT for a design)
// and inverse (what given parts make the oscillator do), with standard part values.
#include "calc.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const tamberlo::cli::Output output = tamberlo::cli::run(QCoreApplication::arguments());

    std::fwrite(output.standardOutput.data(), 1, output.standardOutput.size(), stdout);
    std::fwrite(output.standardError.data(), 1, output.standardError.size(), stderr);

    // A full disk or a closed pipe must not pass for success.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "tamberlo-calc: cannot write the output: %s\n",
            error != 0 ? std::strerror(error) : "write error");
        return tamberlo::cli::kExitWriteFailed;
    }
    return output.exitCode;
}
