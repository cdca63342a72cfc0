// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/digits.h"

#include "core/quantity.h"
#include "core/timing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tamberlo {

namespace {

// A figure as printed: the number, and one unit in its last digit.
struct Printed {
    double value;
    double unit;
};

Printed printed(double value, Unit unit, int digits)
{
    // The figure is rounded through its printed text, so the unit below belongs to what is shown
    // and not to the raw value.
    const double shown = printedValue(value, unit, digits);
    std::array<char, 40> buffer {};
    const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
        std::abs(shown), std::chars_format::scientific, digits - 1);
    // The exponent gives the place of the last digit: 52630 Hz to four digits is 5.263e+04, so one
    // unit is 10^(4 - 4 + 1) = 10 Hz. A NaN or an infinity has no 'e' and leaves the exponent at
    // 0.
    const char *e = std::find(buffer.data(), converted.ptr, 'e');
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus, so a plus is stepped over.
    if (e != converted.ptr)
        std::from_chars(e + (e[1] == '+' ? 2 : 1), converted.ptr, exponent);
    return { shown, std::pow(10.0, exponent - digits + 1) };
}

} // namespace

int stallDigits(double rtOhm, int rtDigits, double stallOhm) noexcept
{
    // Written as negations so that a NaN ends here too, before the logarithms.
    if (!(rtOhm > 0.0) || !(stallOhm > 0.0))
        return kMinFigureDigits;
    // Decades between the two values: RT 10050 Ω with seven digits ends at 0.01 Ω, and a stall at
    // 457.8 Ω lies two decades lower, so five digits end at the same place.
    const int places = int(std::floor(std::log10(rtOhm)) - std::floor(std::log10(stallOhm)));
    return std::clamp(rtDigits - places, kMinFigureDigits, kMaxSignificantDigits);
}

bool buildable(const FigureDigits &digits) noexcept
{
    return digits.rt <= kMaxBuildableDigits && digits.ct <= kMaxBuildableDigits;
}

FigureDigits figureDigits(Family family, double dischargeCurrentA, double rtOhm, double ctFarad,
    double frequencyHz, double dutyPercent)
{
    return figureDigits(
        chipModel(family, dischargeCurrentA), rtOhm, ctFarad, frequencyHz, dutyPercent);
}

FigureDigits figureDigits(
    const ChipModel &chip, double rtOhm, double ctFarad, double frequencyHz, double dutyPercent)
{
    const Family family = chip.halvesOutput ? Family::UC3844 : Family::UC3842;
    FigureDigits digits;
    // Against a maximum of 50 %, 49.998 % prints as 50.00 with four digits, so it takes five.
    digits.duty = digitsBelow(
        dutyPercent, familyTraits(family).maxDutyPercent, Unit::Percent, kMinFigureDigits);
    const Printed frequency = printed(frequencyHz, Unit::Hertz, kMinFigureDigits);
    const Printed duty = printed(dutyPercent, Unit::Percent, digits.duty);
    const auto returnsPrinted = [&](double rt, double ct) {
        const OperatingPoint back = operatingPoint(rt, ct, chip);
        return std::abs(back.frequencyHz - frequency.value) <= frequency.unit
            && std::abs(back.dutyPercent - duty.value) <= duty.unit;
    };
    // The fewest digits for the part that needs more, then for both. The duty cycle depends
    // on RT alone: an RT that misses it needs no look at the CTs.
    digits.rt = digits.ct = kMaxSignificantDigits;
    // One above the largest possible count, so that a first hit is accepted even at
    // kMaxSignificantDigits.
    int most = kMaxSignificantDigits + 1;
    int total = 2 * most;
    // The bound shrinks with each better hit. An RT with exactly `most` digits is still tried, as
    // its CT may need fewer and lower the total.
    for (int rtDigits = kMinFigureDigits; rtDigits <= std::min(most, kMaxSignificantDigits);
         ++rtDigits) {
        const double rt = printedValue(rtOhm, Unit::Ohm, rtDigits);
        if (!(std::abs(operatingPoint(rt, ctFarad, chip).dutyPercent - duty.value) <= duty.unit))
            continue;
        for (int ctDigits = kMinFigureDigits; ctDigits <= kMaxSignificantDigits; ++ctDigits) {
            const int worse = std::max(rtDigits, ctDigits);
            // Both measures only grow with ctDigits, so no later CT can win for this RT.
            if (worse > most || (worse == most && rtDigits + ctDigits >= total))
                break;
            if (returnsPrinted(rt, printedValue(ctFarad, Unit::Farad, ctDigits))) {
                most = worse;
                total = rtDigits + ctDigits;
                digits.rt = rtDigits;
                digits.ct = ctDigits;
                break;
            }
        }
    }
    return digits;
}

} // namespace tamberlo
