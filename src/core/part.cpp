// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/part.h"

#include "core/ascii.h"

#include <array>

namespace tamberlo {

namespace {

// Where each figure is read: docs/model.md, "The parts".
constexpr std::array<PartLineTraits, 6> kLines { {
    { "UC384x", kChipReferenceV, kChipLowerThresholdV, kChipUpperThresholdV, Source::Uc384x,
        kChipDischargeCurrentA, kChipDischargeCurrentMinA, kChipDischargeCurrentMaxA,
        Source::Datasheet, 500e3, Source::Datasheet, std::nullopt },
    { "UC384xA", kChipReferenceV, kChipLowerThresholdV, kChipUpperThresholdV, Source::Uc384x,
        kChipDischargeCurrentA, kChipDischargeCurrentMinA, kChipDischargeCurrentMaxA,
        Source::Uc384x, 500e3, Source::Uc384x, std::nullopt },
    { "UC384xB", kChipReferenceV, kChipLowerThresholdV, kChipUpperThresholdV, Source::Uc384x,
        kChipDischargeCurrentA, kChipDischargeCurrentMinA, kChipDischargeCurrentMaxA,
        Source::Uc384x, 500e3, Source::Datasheet, std::nullopt },
    { "CS384xB", 5.0, 1.0, 2.7, Source::Datasheet, 8.3e-3, kChipDischargeCurrentMinA,
        kChipDischargeCurrentMaxA, Source::Datasheet, 500e3, Source::Uc384x, std::nullopt },
    { "UCC28C4x", 5.0, 0.7, 2.5, Source::Datasheet, kChipDischargeCurrentA,
        kChipDischargeCurrentMinA, kChipDischargeCurrentMaxA, Source::Uc384x, 1e6,
        Source::Datasheet, TemperatureRange { -40.0, 105.0 } },
    { "UCC38C4x", 5.0, 0.7, 2.5, Source::Datasheet, kChipDischargeCurrentA,
        kChipDischargeCurrentMinA, kChipDischargeCurrentMaxA, Source::Uc384x, 1e6,
        Source::Datasheet, TemperatureRange { 0.0, 70.0 } },
} };

// "42" to "45": the family, else nothing.
std::optional<Family> familyOfDigits(std::string_view digits) noexcept
{
    if (digits.size() != 2 || digits[0] != '4' || digits[1] < '2' || digits[1] > '5')
        return std::nullopt;
    return digits[1] <= '3' ? Family::UC3842 : Family::UC3844;
}

bool startsWith(std::string_view text, std::string_view head) noexcept
{
    return text.size() >= head.size()
        && ascii::equalIgnoringCase(text.substr(0, head.size()), head);
}

// "28C43", "38C45": a UCC line.
std::optional<Part> bicmosPart(std::string_view text) noexcept
{
    if (text.size() != 5 || ascii::upper(text[2]) != 'C' || text[1] != '8')
        return std::nullopt;
    const std::optional<Family> family = familyOfDigits(text.substr(3));
    if (!family || (text[0] != '2' && text[0] != '3'))
        return std::nullopt;
    return Part { text[0] == '2' ? PartLine::UCC28C4x : PartLine::UCC38C4x, *family, std::nullopt };
}

// "3842", "2843A", "1845B": a UC line; with `cs`, only the B parts of the 3 grade.
std::optional<Part> bipolarPart(std::string_view text, bool cs) noexcept
{
    std::optional<char> suffix;
    if (text.size() == 5) {
        suffix = ascii::upper(text[4]);
        text.remove_suffix(1);
    }
    if (text.size() != 4 || text[1] != '8')
        return std::nullopt;
    const std::optional<Family> family = familyOfDigits(text.substr(2));
    if (!family)
        return std::nullopt;
    std::optional<Grade> grade;
    switch (text[0]) {
    case '1':
        grade = Grade::Military;
        break;
    case '2':
        grade = Grade::Industrial;
        break;
    case '3':
        grade = Grade::Commercial;
        break;
    default:
        return std::nullopt;
    }
    if (cs)
        return suffix == 'B' && grade == Grade::Commercial
            ? std::optional<Part>(Part { PartLine::CS384xB, *family, grade })
            : std::nullopt;
    if (!suffix)
        return Part { PartLine::UC384x, *family, grade };
    if (*suffix == 'A')
        return Part { PartLine::UC384xA, *family, grade };
    if (*suffix == 'B')
        return Part { PartLine::UC384xB, *family, grade };
    return std::nullopt;
}

} // namespace

const PartLineTraits &partLineTraits(PartLine line) noexcept
{
    return kLines[static_cast<std::size_t>(line)];
}

std::optional<Part> parsePart(std::string_view text) noexcept
{
    text = ascii::trimmed(text);
    if (startsWith(text, "UCC"))
        return bicmosPart(text.substr(3));
    if (startsWith(text, "UC"))
        return bipolarPart(text.substr(2), false);
    if (startsWith(text, "CS"))
        return bipolarPart(text.substr(2), true);
    if (std::optional<Part> bicmos = bicmosPart(text))
        return bicmos;
    return bipolarPart(text, false);
}

TemperatureRange partTemperatureRange(const Part &part) noexcept
{
    if (const std::optional<TemperatureRange> &range = partLineTraits(part.line).temperature)
        return *range;
    return part.grade ? gradeRange(*part.grade) : kAnyGradeRange;
}

ChipModel typicalChip(const Part &part) noexcept
{
    const PartLineTraits &traits = partLineTraits(part.line);
    ChipModel chip;
    chip.halvesOutput = part.family == Family::UC3844;
    chip.referenceV = traits.referenceV;
    chip.lowerThresholdV = traits.lowerThresholdV;
    chip.upperThresholdV = traits.upperThresholdV;
    chip.dischargeCurrentA = traits.dischargeCurrentA;
    return chip;
}

double stallVoltageV(PartLine line) noexcept
{
    const PartLineTraits &traits = partLineTraits(line);
    return traits.referenceV - traits.lowerThresholdV;
}

} // namespace tamberlo
