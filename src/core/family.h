// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tamberlo {

// UC3842/43 and UC3844/45. The 3844/45's toggle flip-flop halves the output frequency and
// caps the duty at 50 %.
enum class Family { UC3842, UC3844 };
inline constexpr std::array<Family, 2> kFamilies { Family::UC3842, Family::UC3844 };

struct FamilyTraits {
    const char *name; // "3842/43", "3844/45"
    double maxFrequencyHz; // 500e3, 250e3 (output = switching frequency)
    double maxDutyPercent; // 100, 50
    double dischargeCurrentA; // nominal: 0.0083, 0.01
};
const FamilyTraits &familyTraits(Family family) noexcept;
const char *familyName(Family family) noexcept;

// The dialog's chip index: 0 is UC3842/43, every other index UC3844/45.
Family familyFromIndex(int chipIndex) noexcept;

// "3842/43", "3844/45", and part numbers UC1842..UC3845 (grades 1,2,3), "UC" optional,
// optional A or B suffix, any case, surrounding whitespace trimmed.
std::optional<Family> parseFamily(std::string_view text) noexcept;

// One line listing what parseFamily accepts, for help and error texts.
std::string acceptedFamilyNames();

} // namespace tamberlo
