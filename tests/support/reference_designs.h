// SPDX-License-Identifier: GPL-3.0-or-later
// Reference designs shared by the tests of the model, the dialog and the command line. The
// computed values were worked out independently of the program, in 40-digit decimal
// arithmetic, and are given to ten significant digits; the shown texts are those values
// rounded by hand.
#pragma once

#include <array>
#include <limits>

namespace reference {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

struct Design {
    const char *name;
    int chipIndex; // the dialog's: 0 is 3842/43, 1 is 3844/45
    const char *chipName; // as the command line takes and prints it
    double frequencyKHz; // whole numbers, as the dialog takes them
    double dutyPercent;
    double rtKiloOhm; // NaN or infinite where no real RT exists
    double ctNanoFarad;
    const char *dialogRt; // the result fields' numbers, "" where they show none
    const char *dialogCt;
    // tamberlo-calc's and the design sheet's table, four significant digits: with the chip's
    // 8.3 mA for all four parts, where the window (rtKiloOhm, ctNanoFarad) takes 10 mA for
    // 3844/45 (there RT scales by 10/8.3 and CT by 8.3/10, worked out alike).
    const char *cliRt;
    const char *cliCt;
    int cliExit; // 0, or 2 where an input lies outside the command line's ranges
};

inline constexpr std::array<Design, 20> kDesigns { {
    { "3842 100k 50%", 0, "3842/43", 100, 50, 0.7228915663, 12.65528554, "0.7", "12.66",
        "722.9 \u03A9", "12.66 nF", 0 },
    { "3842 100k 0% no charge", 0, "3842/43", 100, 0, 0.4578313253, 0.0, "0.5", "0.00", "", "", 2 },
    { "3842 100k 99% largest RT", 0, "3842/43", 100, 99, 35.27976173, 0.5134340342, "35.3", "0.51",
        "35.28 k\u03A9", "513.4 pF", 0 },
    { "3842 100k 100% no discharge", 0, "3842/43", 100, 100, kInf, 0.0, "", "", "", "", 2 },
    { "3842 50k 90%", 0, "3842/43", 50, 90, 3.536805555, 9.311859689, "3.5", "9.31",
        "3.537 k\u03A9", "9.312 nF", 0 },
    { "3842 500k 45% top frequency", 0, "3842/43", 500, 45, 0.6606780958, 2.492457165, "0.7",
        "2.49", "660.7 \u03A9", "2.492 nF", 0 },
    { "3842 20k 70%", 0, "3842/43", 20, 70, 1.188193648, 53.89592382, "1.2", "53.90",
        "1.188 k\u03A9", "53.90 nF", 0 },
    { "3842 10k 50% CT over 100n", 0, "3842/43", 10, 50, 0.7228915663, 126.5528554, "0.7", "126.55",
        "722.9 \u03A9", "126.6 nF", 0 },
    { "3842 1k 50% CT over 1000n", 0, "3842/43", 1, 50, 0.7228915663, 1265.528554, "0.7", "1265.53",
        "722.9 \u03A9", "1.266 \u00B5F", 0 },
    { "3842 1k 51% largest CT", 0, "3842/43", 1, 51, 0.7369484479, 1266.217087, "0.7", "1266.22",
        "736.9 \u03A9", "1.266 \u00B5F", 0 },
    { "3842 0k 50% no period", 0, "3842/43", 0, 50, kNaN, kNaN, "", "", "", "", 2 },
    { "3842 0k 0% no period", 0, "3842/43", 0, 0, kNaN, kNaN, "", "", "", "", 2 },
    { "3842 250k 50% as after a chip switch", 0, "3842/43", 250, 50, 0.7228915663, 5.062114218,
        "0.7", "5.06", "722.9 \u03A9", "5.062 nF", 0 },
    { "3844 100k 45%", 1, "3844/45", 100, 45, 2.935548611, 2.804777015, "2.9", "2.80",
        "3.537 k\u03A9", "2.328 nF", 0 },
    { "3844 100k 0% no charge", 1, "3844/45", 100, 0, 0.38, 0.0, "0.4", "0.00", "", "", 2 },
    { "3844 100k 49%", 1, "3844/45", 100, 49, 14.64483865, 0.6121905076, "14.6", "0.61",
        "17.64 k\u03A9", "508.1 pF", 0 },
    { "3844 100k 50% no discharge", 1, "3844/45", 100, 50, kInf, 0.0, "", "", "", "", 2 },
    { "3844 250k 40% top frequency", 1, "3844/45", 250, 40, 1.472816342, 1.987680105, "1.5", "1.99",
        "1.774 k\u03A9", "1.650 nF", 0 },
    { "3844 50k 25% same timing as 3842 100k 50%", 1, "3844/45", 50, 25, 0.6, 15.24733198, "0.6",
        "15.25", "722.9 \u03A9", "12.66 nF", 0 },
    { "3844 0k 25% no period", 1, "3844/45", 0, 25, kNaN, kNaN, "", "", "", "", 2 },
} };

} // namespace reference
