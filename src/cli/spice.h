// SPDX-License-Identifier: GPL-3.0-or-later
// The oscillator of given parts as a SPICE netlist, to check the model in a circuit simulator.
#pragma once

#include "cli/outputfiles.h"
#include "cli/request.h"
#include "core/design.h"
#include "core/family.h"

#include <optional>
#include <string>

namespace tamberlo::cli {

// A netlist of the UC384x oscillator around RT and CT, with the chip's discharge current:
// the 5 V reference, RT, CT starting at the 1.2 V threshold, and the discharge sink, a
// behavioural current switched on at 2.8 V and off at 1.2 V by a switch with hysteresis. A
// transient run of a few cycles ends in `.meas` results named `frequency` (the output's, Hz)
// and `duty` (the output's maximum duty cycle, percent), halved for 3844/45, whose output
// takes every other cycle. ASCII text in SPICE's own notation ("12.66n", "1Meg") that runs
// unchanged in ngspice (`ngspice -b FILE`) and in LTspice. Nothing where the parts stall.
std::optional<std::string> spiceNetlist(
    Family family, double rtOhm, double ctFarad, double dischargeCurrentA);
// The same for any chip (core/chip.h): its reference, thresholds and current; its first
// comment names the chip chipName ("UCC28C42/43"), or where empty "UC" and the family's name.
std::optional<std::string> spiceNetlist(
    const ChipModel &chip, double rtOhm, double ctFarad, const std::string &chipName = {});

// The netlist that --spice asks for (the request names a path), of a request and the
// engine's answer to it: of the given parts, the best standard pair where the design asks for
// standard parts, else the design's exact parts, with the discharge current of the figures;
// or why there is none, where those parts cannot oscillate.
RequestedFile requestedNetlist(const Request &request, const DesignResult &result);

} // namespace tamberlo::cli
