// SPDX-License-Identifier: GPL-3.0-or-later
// Every finding of the engine (Finding, core/design.h) in words, each worded once, from its
// typed numbers, in the voice of the front end that speaks: the command line's sentence and
// the design sheet's line. A new finding gets its words in findings.cpp, which does not
// compile without them.
#pragma once

#include "core/design.h"

#include <string>

namespace tamberlo::words {

// How the sheet names the parts a verdict speaks of, and what a failure does not carry.
struct SheetNames {
    DesignMode mode = DesignMode::Forward;
    std::string designRt = "RT"; // Subject::Design: "The design's RT", "RT"
    std::string bestPairRt = "RT"; // Subject::BestPair: "The RT of pair 1"
    ESeries ctSeries = ESeries::E12; // the capacitors' series
    std::string designCt = "CT"; // Subject::Design: "The design's CT", "CT"
    std::string bestPairCt = "CT"; // Subject::BestPair: "The CT of pair 1"
};

// The command line's voice: one sentence, for stderr after "tamberlo-calc: " or
// "tamberlo-calc: warning: ", the JSON's "text" and the chart's notes. It starts in lower case
// where it starts with a word, ends without a full stop, names the options it speaks of
// ("--duty: ...") and prints RT and CT with the digits the table prints them with:
// "RT 722.9 Ω lies below the recommended 5 kΩ: below it the frequency drifts with
// temperature, part tolerances and process".
std::string commandSentence(const Verdict &verdict);

// The sheet's voice: a sentence of its own, with a capital and a full stop, the parts named as
// `names` says and its figures with four digits: "The design's RT, 722.9 Ω, lies below the
// recommended 5 kΩ: below it the frequency drifts with temperature, part tolerances and
// process."
std::string sheetLine(const Verdict &verdict, const SheetNames &names);

} // namespace tamberlo::words
