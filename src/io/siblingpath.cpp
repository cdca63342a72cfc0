// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/siblingpath.h"

#include <atomic>
#include <chrono>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tamberlo {

namespace {

// The longest part of the file's own name that the new name repeats, so that it stays
// within a file system's 255 bytes a name.
constexpr std::size_t kMostNameBytes = 200;

std::uint64_t processId()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<std::uint64_t>(getpid());
#endif
}

// Six letters and digits that differ from call to call and from process to process.
std::string uniqueSuffix()
{
    static std::atomic<std::uint64_t> counter { 0 };
    std::uint64_t x
        = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL) ^ (processId() << 32);
    // SplitMix64's finaliser spreads every bit over the letters.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kLetters[x % 36];
        x /= 36;
    }
    return suffix;
}

} // namespace

std::string folderOfPath(const std::string &path)
{
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string temporarySibling(const std::string &path)
{
    const std::string folder = folderOfPath(path);
    return folder + "." + path.substr(folder.size(), kMostNameBytes) + ".tamberlo-"
        + uniqueSuffix();
}

} // namespace tamberlo
