// SPDX-License-Identifier: GPL-3.0-or-later
// The parts that go where a UC3842 to UC3845 goes, and what each one's datasheet gives of its
// oscillator: the lines of parts (the bipolar UC384x, UC384xA and UC384xB, the CS384xB, the
// BiCMOS UCC28C4x and UCC38C4x), and the part numbers that name one part of a line.
// docs/model.md names the datasheet and the row of every figure; where a datasheet gives no
// figure the line takes the UC384x's, and says so (Source::Uc384x).
#pragma once

#include "core/chip.h"
#include "core/family.h"

#include <optional>
#include <string>
#include <string_view>

namespace tamberlo {

enum class PartLine { UC384x, UC384xA, UC384xB, CS384xB, UCC28C4x, UCC38C4x };

// Where a figure of a line comes from.
enum class Source {
    Datasheet, // the line's own datasheet
    Uc384x, // not found in the line's datasheet: the UC384x's figure
};

struct PartLineTraits {
    const char *name; // "UC384x", "UCC28C4x"
    // The oscillator's reference and typical thresholds, with the swing as written.
    ThresholdBasis thresholds;
    Source thresholdsSource;
    // The swing's spread at 25 °C, fitted so that the worst case at the test point with exact
    // parts covers testPointHz.
    Span swingSpreadV;
    // The discharge current, typical and its spread at 25 °C.
    double dischargeCurrentA;
    Span dischargeCurrentSpreadA;
    Source dischargeCurrent;
    // The oscillator's frequency at RT 10 kΩ, CT 3.3 nF and 25 °C, lowest to highest.
    Span testPointHz;
    Source testPoint;
    // The spread over the line's whole temperature range, where its datasheet gives one: the
    // discharge current's, and the swing's fitted to the test point's window widened by the
    // temperature stability's maximum.
    std::optional<ChipSpread> overTemperature;
    // The highest oscillator frequency the datasheet names.
    double maxOscillatorHz;
    Source maxOscillator;
    // The line's temperature range where one range holds for the whole line (the UCC lines);
    // for the UC lines the grade's (gradeRange()).
    std::optional<TemperatureRange> temperature;
};

const PartLineTraits &partLineTraits(PartLine line) noexcept;

// One part: its line, its family (xx42/43 or xx44/45) and, for the UC and CS lines, its grade.
struct Part {
    PartLine line;
    Family family;
    std::optional<Grade> grade;
};

// A part number as the datasheets write it, in any case, surrounding space trimmed, with or
// without the vendor's prefix letters: "UC3843", "uc2845a", "3842B", "CS3843B", "UCC28C43",
// "38C45". Nothing for anything else, and nothing for a family name ("3842/43").
std::optional<Part> parsePart(std::string_view text) noexcept;

// The temperatures the part may be asked for: the line's range, else its grade's.
TemperatureRange partTemperatureRange(const Part &part) noexcept;

// The part's typical chip: its thresholds, reference and current, its output halved for the
// xx44/45 parts.
ChipModel typicalChip(const Part &part) noexcept;

// The line's spread at 25 °C: its swing's and its discharge current's.
ChipSpread lineSpread(PartLine line) noexcept;
// The line's spread over a range of temperatures: beyond 25 °C its spread over temperature
// where its datasheet gives one, else its spread at 25 °C.
ChipSpread lineSpread(PartLine line, const TemperatureRange &range) noexcept;
// Whether the line's spread over a range of temperatures is its spread at 25 °C taken beyond
// 25 °C, for want of a figure over temperature.
bool spreadAt25CelsiusOnly(PartLine line, const TemperatureRange &range) noexcept;

// The highest output (switching) frequency of a family of the line: the oscillator's limit,
// half of it for the xx44/45 parts.
double lineMaxFrequencyHz(PartLine line, Family family) noexcept;

// "UC3842/43", "UCC28C44/45": the line's parts of a family, as the table and the chart name
// them.
std::string partName(PartLine line, Family family);
// The chip as the warnings and the sheet name it: the UC384x by its family ("3842/43"), whose
// figures the family's name has always meant; another line by its parts ("UCC28C42/43").
std::string familyOrPartName(PartLine line, Family family);

// The voltage across RT at the lower threshold, VREF − VL, over which the discharge current
// gives the stall resistance: 3.8 V for the UC384x.
double stallVoltageV(PartLine line) noexcept;

} // namespace tamberlo
