// SPDX-License-Identifier: GPL-3.0-or-later
// What a measurement on the bench says of given parts (--measured-freq, --measured-duty): the
// discharge current with which they run as measured, with a measured duty cycle also the
// effective CT, and the command line that redesigns with that current.
#pragma once

#include "cli/failure.h"
#include "cli/request.h"
#include "core/calibration.h"
#include "core/design.h"

#include <string>
#include <variant>

namespace tamberlo::cli {

// The code of the warning that no command line redesigns with the current found
// (BenchCheck::noRedesign), beside those of the engine's findings (findingCode()).
inline constexpr const char *kNoRedesignCode = "no-redesign";

struct BenchCheck {
    Measurement measured;
    Calibration calibration;
    // "tamberlo-calc --chip 3842 --freq 100k --duty 50 --discharge-current 6.93m": the design
    // that the parts' own figures make, on the same chip, with the current found (the numbers
    // as printed). Empty where that command would be refused or fail; `noRedesign` then says
    // why, as a warning.
    std::string redesign;
    std::string noRedesign;
};

// The calibration that `request` asks for (it holds a measured frequency) of the given parts
// that `result` answers; or why no current gives the measurement, as one line: exit status 1
// where the frequency is beyond the parts' charge alone.
std::variant<BenchCheck, Failure> checkBench(const Request &request, const DesignResult &result);

} // namespace tamberlo::cli
