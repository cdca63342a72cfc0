// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "family.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tamberlo {

// The IEC 60063 preferred-number series.
enum class ESeries { E6, E12, E24, E48, E96, E192 };

std::optional<ESeries> parseSeries(std::string_view name) noexcept;
const char *seriesName(ESeries series) noexcept;

// The series' values in one decade, from 1.0 up to below 10.
const std::vector<double> &seriesDecade(ESeries series);

// The standard values next to a positive value: the largest at or below it and the
// smallest at or above it (the same value twice where it is a standard one).
struct Neighbours {
    double below;
    double above;
};
Neighbours standardNeighbours(double value, ESeries series);

// The standard RT and CT, each the one below or above the design's, whose frequency comes
// closest to the target; on a tie, the closer duty cycle. Pairs that do not oscillate are
// left out.
struct StandardChoice {
    Neighbours rt;
    Neighbours ct;
    double rtOhm;
    double ctFarad;
    double frequencyHz;
    double dutyPercent;
};
std::optional<StandardChoice> chooseStandardParts(double rtOhm, double ctFarad,
    double targetFrequencyHz, double targetDutyPercent, Family family, ESeries series);

} // namespace tamberlo
