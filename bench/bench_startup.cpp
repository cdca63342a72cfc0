// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the real dialog against an empty QDialog of the same fixed size: time from
// process start to first expose, whole wall time and peak RSS, median over repeated runs.
// Usage: bench_startup PROBE [RUNS] [PLATFORM...]   (platforms default: offscreen)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The monotonic clock is shared by all processes and is not moved by setting the date, so a
// reading taken here can be subtracted from one taken in the probe.
long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Sample {
    double exposeMs = 0;
    double wallMs = 0;
    double peakRssMiB = 0;
    std::string size;
};

// Runs the probe once; its stdout carries the expose time and the window size.
bool runOnce(const char *probe, const std::string &platform, const std::vector<std::string> &args,
    Sample &sample)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    // Taken before fork, so that creating the process and loading the program count towards both
    // times.
    const long long start = monotonicNs();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // After dup2 the child's stdout is the pipe, so both original descriptors can be closed.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        setenv("TAMBERLO_LAUNCH_NS", std::to_string(start).c_str(), 1);
        // execv wants pointers to non-const char but does not change the strings. They point into
        // args, which outlives the call, and the list must end with a null pointer.
        std::vector<char *> argv { const_cast<char *>(probe) };
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(probe, argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the non-zero status makes runOnce return false.
        _exit(127);
    }
    // Without this the parent would itself hold a write end open, and the read loop below would
    // never see the end of the output.
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    // The pipe is drained before waiting: a child blocked on a full pipe would never exit.
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage {};
    // wait4 reports the usage of this one child; RUSAGE_CHILDREN would give the largest peak of
    // all the children so far.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    // Read after the child was reaped, so the wall time includes its shutdown.
    sample.wallMs = double(monotonicNs() - start) / 1e6;
    // Linux gives ru_maxrss in KiB: 51200 becomes 50 MiB.
    sample.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
    long long exposeNs = 0;
    char size[64] = {};
    // Both fields must be present. From "expose_ns=250000000 size=400x300" come 250 ms and
    // "400x300"; the width of 63 leaves room for the terminating null.
    if (std::sscanf(text.c_str(), "expose_ns=%lld size=%63s", &exposeNs, size) != 2)
        return false;
    sample.exposeMs = double(exposeNs) / 1e6;
    sample.size = size;
    return true;
}

// Sorts its own copy, so the caller's order stays. An even count averages the middle two: 1, 2, 4,
// 9 gives 3. The values must not be empty, which main ensures by making at least one run.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Medians {
    double exposeMs, wallMs, peakRssMiB;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup PROBE [RUNS] [PLATFORM...]\n");
        return 2;
    }
    const char *probe = argv[1];
    // atoi turns text that is not a number into 0, which is raised to one run.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    std::vector<std::string> platforms;
    for (int i = 3; i < argc; ++i)
        platforms.emplace_back(argv[i]);
    if (platforms.empty())
        platforms.emplace_back("offscreen");

    for (const std::string &platform : platforms) {
        // This extra run supplies the window size for the other two kinds; its timings are not
        // used.
        Sample first;
        if (!runOnce(probe, platform, { "dialog" }, first)) {
            std::fprintf(stderr, "the probe failed on %s\n", platform.c_str());
            return 1;
        }
        constexpr int kKinds = 3;
        // The order fixes the indices used in the report: 0 is the real dialog, 1 the empty one, 2
        // the one with a label.
        const std::vector<std::string> kinds[kKinds]
            = { { "dialog" }, { "empty", first.size }, { "text", first.size } };
        std::vector<double> expose[kKinds], wall[kKinds], rss[kKinds];
        // Interleaved, so that every kind sees the same caches and load.
        for (int r = 0; r < runs; ++r) {
            for (int k = 0; k < kKinds; ++k) {
                Sample s;
                if (!runOnce(probe, platform, kinds[k], s)) {
                    std::fprintf(stderr, "the probe failed on %s\n", platform.c_str());
                    return 1;
                }
                expose[k].push_back(s.exposeMs);
                wall[k].push_back(s.wallMs);
                rss[k].push_back(s.peakRssMiB);
            }
        }
        Medians m[kKinds];
        for (int k = 0; k < kKinds; ++k)
            m[k] = { median(expose[k]), median(wall[k]), median(rss[k]) };

        std::printf("start-up on %s, median of %d runs, window %s:\n", platform.c_str(), runs,
            first.size.c_str());
        std::printf("                 to first expose   whole run   peak RSS\n");
        std::printf("  Tamberlo       %10.2f ms   %8.2f ms   %6.1f MiB\n", m[0].exposeMs,
            m[0].wallMs, m[0].peakRssMiB);
        std::printf("  empty QDialog  %10.2f ms   %8.2f ms   %6.1f MiB\n", m[1].exposeMs,
            m[1].wallMs, m[1].peakRssMiB);
        // Ratios of medians, not medians of ratios: 126 ms against 120 ms gives 1.05, within the
        // 1.10 target.
        const double exposeRatio = m[0].exposeMs / m[1].exposeMs;
        const double rssRatio = m[0].peakRssMiB / m[1].peakRssMiB;
        std::printf("  ratio          %10.2f      %8.2f      %6.2f\n", exposeRatio,
            m[0].wallMs / m[1].wallMs, rssRatio);
        std::printf(
            "  one label KΩ   %10.2f ms   %8.2f ms   %6.1f MiB   (the toolkit's first text)\n",
            m[2].exposeMs, m[2].wallMs, m[2].peakRssMiB);
        std::printf("  targets: start-up at most 1.10x: %s; peak RSS at most 1.15x: %s\n",
            exposeRatio <= 1.10 ? "met" : "MISSED", rssRatio <= 1.15 ? "met" : "MISSED");
    }
    return 0;
}
