// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/chip.h"

#include "core/ascii.h"
#include "core/timing.h"

#include <cmath>

namespace tamberlo {

double thresholdCentreV(const ThresholdBasis &basis) noexcept
{
    return 0.5 * (basis.lowerThresholdV + basis.upperThresholdV);
}

double maxSwingV(const ThresholdBasis &basis) noexcept
{
    // The lower threshold is the centre less half the swing, so it reaches 0 V at twice the
    // centre: 4.0 V of swing for the default centre of 2.0 V.
    return 2.0 * thresholdCentreV(basis);
}

ChipModel chipModel(
    Family family, double dischargeCurrentA, double swingV, const ThresholdBasis &basis) noexcept
{
    ChipModel chip;
    chip.halvesOutput = family == Family::UC3844;
    chip.referenceV = basis.referenceV;
    chip.dischargeCurrentA = dischargeCurrentA;
    chip.lowerThresholdV = basis.lowerThresholdV;
    chip.upperThresholdV = basis.upperThresholdV;
    // The typical swing keeps the basis's own thresholds, since recomputing them could change
    // their last bits and rtVoltages() compares them exactly. A swing of 1.8 V about 2.0 V gives
    // 1.1 V and 2.9 V.
    if (swingV != basis.swingV) {
        const double centreV = thresholdCentreV(basis);
        chip.lowerThresholdV = centreV - 0.5 * swingV;
        chip.upperThresholdV = centreV + 0.5 * swingV;
    }
    return chip;
}

double swingOf(const ChipModel &chip) noexcept
{
    return chip.upperThresholdV - chip.lowerThresholdV;
}

TemperatureRange gradeRange(Grade grade) noexcept
{
    switch (grade) {
    case Grade::Commercial:
        return { 0.0, 70.0 };
    case Grade::Industrial:
        return { -40.0, 85.0 };
    case Grade::Military:
        return { -55.0, 125.0 };
    }
    return { 0.0, 70.0 };
}

std::optional<Grade> parseGrade(std::string_view text) noexcept
{
    if (!parseFamily(text))
        return std::nullopt;
    text = ascii::trimmed(text);
    // The prefix is optional and its case is ignored: "uc2843" and "2843" both leave "2843", whose
    // first digit picks Industrial.
    if (text.size() >= 2 && ascii::upper(text[0]) == 'U' && ascii::upper(text[1]) == 'C')
        text.remove_prefix(2);
    if (text.size() < 4 || text[1] != '8')
        return std::nullopt;
    switch (text[0]) {
    case '1':
        return Grade::Military;
    case '2':
        return Grade::Industrial;
    case '3':
        return Grade::Commercial;
    default:
        return std::nullopt;
    }
}

bool temperatureBeyondDatasheet(const TemperatureRange &range) noexcept
{
    // One end away from 25 °C is enough; only the range from 25 to 25 gives false.
    return range.lowC != kDatasheetTemperatureC || range.highC != kDatasheetTemperatureC;
}

RtVoltages rtVoltages(const ChipModel &chip) noexcept
{
    // The nominal chip's voltages exactly as the window's formula takes them, so that both
    // give the same bits.
    if (chip.referenceV == kChipReferenceV && chip.lowerThresholdV == kChipLowerThresholdV
        && chip.upperThresholdV == kChipUpperThresholdV)
        return { kRtVoltageHigh, kRtVoltageLow };
    return { chip.referenceV - chip.lowerThresholdV, chip.referenceV - chip.upperThresholdV };
}

double chargeTimeConstants(const ChipModel &chip) noexcept
{
    const RtVoltages v = rtVoltages(chip);
    if (v.atLower == kRtVoltageHigh && v.atUpper == kRtVoltageLow)
        return kNominalChargeTimeConstants;
    // VH must lie below VREF, or the logarithm has no finite value. Thresholds of 1.1 V and 2.9 V
    // at 5 V give ln(3.9 / 2.1), about 0.619.
    return std::log(v.atLower / v.atUpper);
}

double stallResistanceOhm(const ChipModel &chip) noexcept
{
    // At this RT the current through it at the lower threshold equals the sink's, leaving nothing
    // to discharge CT: 3.8 V / 8.3 mA is about 458 Ω.
    return rtVoltages(chip).atLower / chip.dischargeCurrentA;
}

} // namespace tamberlo
