// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/request.h"
#include "core/eseries.h"
#include "core/family.h"
#include "core/standardparts.h"
#include "core/worstcase.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tamberlo::cli {

// A ranked standard pair with how far its RT lies above the stall resistance.
struct RankedPair {
    StandardPair pair;
    double stallMarginPercent;
};

// The worst case over the tolerances, for the parts that would be built.
struct WorstCaseResult {
    double rtOhm;
    double ctFarad;
    WorstCase range;
};

// What the timing model says about a request, every number finite.
struct Result {
    Family family = Family::UC3842;
    double frequencyHz = 0.0; // output (switching) frequency
    double oscillatorHz = 0.0; // the oscillator's own: twice the output for 3844/45
    double dutyPercent = 0.0;
    double rtOhm = 0.0;
    double ctFarad = 0.0;
    double stallMarginPercent = 0.0; // of rtOhm, at the nominal discharge current
    std::vector<std::string> warnings; // one line each, without the program's name
    std::vector<RankedPair> standard; // with --series: the best pairs, best first
    std::optional<WorstCaseResult> worstCase; // with a tolerance or a discharge current
};

// The engine's answer to a forward or inverse request: the result, or why there is none
// (kExitNoOscillation where the parts cannot oscillate).
std::variant<Result, Failure> compute(const Request &request);

// The line that says the parts cannot oscillate, the same for both modes.
std::string stallMessage(double rtOhm, Family family, double dischargeCurrentA);

} // namespace tamberlo::cli
