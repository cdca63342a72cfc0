// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/verdicts.h"

#include "words/findings.h"

namespace tamberlo::cli {

namespace {

// 2 where the request itself asks for what cannot be (a duty cycle that leaves no time to
// discharge CT, a CT outside its range), 1 where no oscillator does it.
int exitCode(Finding finding)
{
    switch (finding) {
    case Finding::NoDischargeTime:
    case Finding::CtOutOfRange:
        return kExitUsage;
    default:
        return kExitNoOscillation;
    }
}

} // namespace

Failure failureOf(const Verdict &failure)
{
    return { exitCode(failure.finding), words::commandSentence(failure) };
}

} // namespace tamberlo::cli
