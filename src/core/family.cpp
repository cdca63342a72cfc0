// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/family.h"

#include "core/ascii.h"

namespace tamberlo {

namespace {

// Answers questions about the two chip families from one small table: their limits, their names
// and the part numbers that belong to them. Lookups go through entry(), which ties the row order
// to the enum, so the rows must not be swapped. parseFamily() tries the family names first and
// then takes the text as a part number, matching its last two digits against the same rows.
struct FamilyEntry {
    FamilyTraits traits;
    // The last two digits of the part numbers of the family: UCx842 and UCx843.
    std::array<char, 2> firstPart;
    std::array<char, 2> secondPart;
};

constexpr std::array<FamilyEntry, 2> kTable { {
    { { "3842/43", 500e3, 100.0, 0.0083 }, { '4', '2' }, { '4', '3' } },
    { { "3844/45", 250e3, 50.0, 0.01 }, { '4', '4' }, { '4', '5' } },
} };

const FamilyEntry &entry(Family family) noexcept
{
    return kTable[family == Family::UC3842 ? 0 : 1];
}

} // namespace

const FamilyTraits &familyTraits(Family family) noexcept
{
    return entry(family).traits;
}

const char *familyName(Family family) noexcept
{
    return familyTraits(family).name;
}

Family familyFromIndex(int chipIndex) noexcept
{
    return chipIndex == 0 ? Family::UC3842 : Family::UC3844;
}

std::optional<Family> parseFamily(std::string_view text) noexcept
{
    text = ascii::trimmed(text);
    // Dropped before the names are compared, so "UC3842/43" is read as well as "3842/43".
    if (text.size() >= 2 && ascii::upper(text[0]) == 'U' && ascii::upper(text[1]) == 'C')
        text.remove_prefix(2);

    for (Family family : kFamilies) {
        if (ascii::equalIgnoringCase(text, familyName(family)))
            return family;
    }

    // A part number: grade 1, 2 or 3, then 84x, then an optional A or B.
    if (text.size() == 5 && (ascii::upper(text[4]) == 'A' || ascii::upper(text[4]) == 'B'))
        text.remove_suffix(1);
    // For "2845B" the suffix is gone by now: '2' is the grade, '8' must follow, and "45" finds the
    // second row.
    if (text.size() != 4 || text[0] < '1' || text[0] > '3' || text[1] != '8')
        return std::nullopt;
    const std::array<char, 2> tail { text[2], text[3] };
    for (Family family : kFamilies) {
        if (tail == entry(family).firstPart || tail == entry(family).secondPart)
            return family;
    }
    return std::nullopt;
}

std::string acceptedFamilyNames()
{
    std::string names;
    for (Family family : kFamilies) {
        names += familyName(family);
        names += ", ";
    }
    return names + "or a part number UC1842 to UC3845 (\"UC\" and an A or B suffix optional)";
}

} // namespace tamberlo
