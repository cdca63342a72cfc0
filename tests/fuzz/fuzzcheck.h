// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: checking a property and, where it fails, saying which one,
// with what was seen, before libFuzzer prints and saves the input that broke it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tamberlo::fuzz {

// The bytes as C string literal text: printable ASCII as is, everything else as \xNN.
inline std::string escaped(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '"') {
            text += c;
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        }
    }
    return '"' + text + '"';
}

// A double with every digit it needs to be read back bit for bit.
inline std::string exact(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

[[noreturn]] inline void fail(const char *property, const std::string &detail)
{
    std::fprintf(stderr, "\n==== property failed: %s\n==== %s\n", property, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace tamberlo::fuzz

// Checks a property; the detail, a std::string expression, is built only when it fails.
#define TAMBERLO_FUZZ_CHECK(condition, property, detail)                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::tamberlo::fuzz::fail(property, detail);                                              \
    } while (false)
