// SPDX-License-Identifier: GPL-3.0-or-later
// The engine fuzz target's checks of what a design gives the bench: the times of a cycle, the
// digits of the printed figures, the current inside a range, the 3844/45 parts of a 3842/43
// design, and the calibration from a measurement. Nothing may crash, and inside the
// documented ranges every property holds.
#pragma once

#include "core/design.h"
#include "engineinput.h"

namespace tamberlo::fuzz {

// The figures of an evaluation whose request lies inside the ranges (designcheck.h).
void checkFigures(const DesignRequest &request, const DesignResult &result);

// The input's parts on a chip with the input's current: their times, and the current a
// measurement of them gives back; and any MEASURED_HZ and MEASURED_PERCENT of the input.
void checkMeasuredParts(Family family, PartLine line, const Fields &fields);

} // namespace tamberlo::fuzz
