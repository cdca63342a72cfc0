// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/part.h"

#include "core/ascii.h"

#include <array>

namespace tamberlo {

namespace {

// Where each figure is read: docs/model.md, "The parts".
constexpr ThresholdBasis kUc384xThresholds {};
constexpr Span kUc384xSwingSpreadV { kChipSwingMinV, kChipSwingMaxV };
constexpr Span kUc384xCurrentSpreadA { kChipDischargeCurrentMinA, kChipDischargeCurrentMaxA };
constexpr Span kUc384xTestPointHz { 47e3, 57e3 };
// The UCC28C4x and UCC38C4x: 1.9 V of amplitude about a centre fitted to 53 kHz at the test
// point and 8.4 mA.
constexpr ThresholdBasis kBicmosThresholds { 5.0, 0.50, 2.40, 1.90 };
constexpr Span kBicmosSwingSpreadV { 1.837, 1.981 };
constexpr Span kBicmosCurrentSpreadA { 7.7e-3, 9.0e-3 };
constexpr Span kBicmosTestPointHz { 50.5e3, 55e3 };
// Over temperature: 7.2 to 9.5 mA, and the swing that covers 50.5 kHz − 2.5 % to 55 kHz + 2.5 %.
constexpr ChipSpread kBicmosOverTemperature { { 1.798, 2.023 }, { 7.2e-3, 9.5e-3 } };

// partLineTraits() indexes this table by the enum's value, so the rows must keep the order of
// PartLine. Each name needs its lowercase 'x', where partName() puts the digits.
constexpr std::array<PartLineTraits, 6> kLines { {
    { "UC384x", kUc384xThresholds, Source::Uc384x, kUc384xSwingSpreadV, kChipDischargeCurrentA,
        kUc384xCurrentSpreadA, Source::Datasheet, kUc384xTestPointHz, Source::Datasheet,
        std::nullopt, 500e3, Source::Datasheet, std::nullopt },
    { "UC384xA", kUc384xThresholds, Source::Uc384x, kUc384xSwingSpreadV, kChipDischargeCurrentA,
        kUc384xCurrentSpreadA, Source::Uc384x, kUc384xTestPointHz, Source::Uc384x, std::nullopt,
        500e3, Source::Uc384x, std::nullopt },
    { "UC384xB", kUc384xThresholds, Source::Uc384x, kUc384xSwingSpreadV, kChipDischargeCurrentA,
        kUc384xCurrentSpreadA, Source::Uc384x, kUc384xTestPointHz, Source::Uc384x, std::nullopt,
        500e3, Source::Datasheet, std::nullopt },
    { "CS384xB", { 5.0, 1.0, 2.7, 1.7 }, Source::Datasheet, { 1.58, 1.90 }, 8.3e-3,
        kUc384xCurrentSpreadA, Source::Datasheet, kUc384xTestPointHz, Source::Uc384x, std::nullopt,
        500e3, Source::Uc384x, std::nullopt },
    { "UCC28C4x", kBicmosThresholds, Source::Datasheet, kBicmosSwingSpreadV, 8.4e-3,
        kBicmosCurrentSpreadA, Source::Datasheet, kBicmosTestPointHz, Source::Datasheet,
        kBicmosOverTemperature, 1e6, Source::Datasheet, TemperatureRange { -40.0, 125.0 } },
    { "UCC38C4x", kBicmosThresholds, Source::Datasheet, kBicmosSwingSpreadV, 8.4e-3,
        kBicmosCurrentSpreadA, Source::Datasheet, kBicmosTestPointHz, Source::Datasheet,
        kBicmosOverTemperature, 1e6, Source::Datasheet, TemperatureRange { 0.0, 85.0 } },
} };

// "42" to "45": the family, else nothing.
std::optional<Family> familyOfDigits(std::string_view digits) noexcept
{
    // The length is checked before the digits are indexed. '2' and '3' give the first family, '4'
    // and '5' the second.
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
    // The five characters of "28C43" are the grade digit, '8', 'C' in either case, and the two
    // family digits.
    if (text.size() != 5 || ascii::upper(text[2]) != 'C' || text[1] != '8')
        return std::nullopt;
    const std::optional<Family> family = familyOfDigits(text.substr(3));
    if (!family || (text[0] != '2' && text[0] != '3'))
        return std::nullopt;
    // No grade is stored: the UCC lines carry their own temperature range in the table, and
    // partTemperatureRange() takes that first.
    return Part { text[0] == '2' ? PartLine::UCC28C4x : PartLine::UCC38C4x, *family, std::nullopt };
}

// "3842", "2843A", "1845B": a UC line; with `cs`, only the B parts of the 3 grade.
std::optional<Part> bipolarPart(std::string_view text, bool cs) noexcept
{
    // A fifth character is split off here but judged only at the end, so "3842X" passes the digit
    // checks and is still refused by the last return.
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
    // The first digit is the grade; a digit outside 1 to 3 names no part.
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
    // An empty suffix compares unequal to 'B', so "CS3843" is refused like "CS2843B", and
    // "CS3843B" is accepted.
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
    // Refers into the constant table, so callers may keep the reference for the life of the
    // program.
    return kLines[static_cast<std::size_t>(line)];
}

std::optional<Part> parsePart(std::string_view text) noexcept
{
    text = ascii::trimmed(text);
    // "UCC" must be tested before "UC", which it also starts with: "UCC28C43" would otherwise be
    // read as "C28C43" and refused.
    if (startsWith(text, "UCC"))
        return bicmosPart(text.substr(3));
    if (startsWith(text, "UC"))
        return bipolarPart(text.substr(2), false);
    if (startsWith(text, "CS"))
        return bipolarPart(text.substr(2), true);
    // Without a prefix the third character decides: bicmosPart() needs a 'C' there and
    // bipolarPart() a '4', so no text fits both.
    if (std::optional<Part> bicmos = bicmosPart(text))
        return bicmos;
    return bipolarPart(text, false);
}

TemperatureRange partTemperatureRange(const Part &part) noexcept
{
    // The line's range wins over the grade's. A part with neither gets kAnyGradeRange.
    if (const std::optional<TemperatureRange> &range = partLineTraits(part.line).temperature)
        return *range;
    return part.grade ? gradeRange(*part.grade) : kAnyGradeRange;
}

ChipModel typicalChip(const Part &part) noexcept
{
    const PartLineTraits &traits = partLineTraits(part.line);
    // The swing goes in as the table states it, next to the thresholds it belongs to, and is not
    // worked out here from their difference.
    return chipModel(
        part.family, traits.dischargeCurrentA, traits.thresholds.swingV, traits.thresholds);
}

double stallVoltageV(PartLine line) noexcept
{
    const ThresholdBasis &basis = partLineTraits(line).thresholds;
    // 5.0 V − 1.0 V = 4.0 V for the CS384xB, and 5.0 V − 0.50 V = 4.5 V for the UCC lines.
    return basis.referenceV - basis.lowerThresholdV;
}

ChipSpread lineSpread(PartLine line) noexcept
{
    const PartLineTraits &traits = partLineTraits(line);
    return { traits.swingSpreadV, traits.dischargeCurrentSpreadA };
}

ChipSpread lineSpread(PartLine line, const TemperatureRange &range) noexcept
{
    const std::optional<ChipSpread> &wide = partLineTraits(line).overTemperature;
    // The wide spread needs both a range beyond the datasheet's 25 °C figures and a line that has
    // one. In this table only the UCC lines do, so the others keep their 25 °C spread at any
    // range.
    return temperatureBeyondDatasheet(range) && wide ? *wide : lineSpread(line);
}

bool spreadAt25CelsiusOnly(PartLine line, const TemperatureRange &range) noexcept
{
    // True in just the case where lineSpread() falls back to the 25 °C figures although the range
    // goes beyond them, so the two conditions must change together.
    return temperatureBeyondDatasheet(range) && !partLineTraits(line).overTemperature;
}

double lineMaxFrequencyHz(PartLine line, Family family) noexcept
{
    const double oscillatorHz = partLineTraits(line).maxOscillatorHz;
    // The table holds the oscillator's frequency, and the xx44/45 output runs at half of it: 500
    // kHz becomes 250 kHz, and 1 MHz becomes 500 kHz.
    return family == Family::UC3844 ? 0.5 * oscillatorHz : oscillatorHz;
}

std::string familyOrPartName(PartLine line, Family family)
{
    return line == PartLine::UC384x ? familyName(family) : partName(line, family);
}

std::string partName(PartLine line, Family family)
{
    // "UC384xA": "UC38" + "42A/43A".
    const std::string name = partLineTraits(line).name;
    // The '4' before the 'x' is cut as well, since the family digits bring their own. "UCC28C4x"
    // leaves "UCC28C" and an empty suffix, which makes "UCC28C42/43".
    const std::size_t x = name.find('x');
    // What follows the 'x' is repeated after both numbers, as in "UC3844B/45B".
    const std::string suffix = name.substr(x + 1);
    const bool halves = family == Family::UC3844;
    return name.substr(0, x - 1) + (halves ? "44" : "42") + suffix + "/" + (halves ? "45" : "43")
        + suffix;
}

} // namespace tamberlo
