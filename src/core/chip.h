// SPDX-License-Identifier: GPL-3.0-or-later
// The chip's oscillator as the design sheet and the command line model it: its reference, its
// two thresholds, its discharge current and the output's toggle flip-flop, with the spread
// from chip to chip that the datasheets guarantee. The window keeps its own quick formula
// (computeTiming(f, d, family) in core/timing.h).
#pragma once

#include "core/family.h"

#include <optional>
#include <string_view>

namespace tamberlo {

// The datasheets' typical figures (see docs/model.md for where each is read).
inline constexpr double kChipReferenceV = 5.0;
inline constexpr double kChipLowerThresholdV = 1.2;
inline constexpr double kChipUpperThresholdV = 2.8;
// One discharge current for all four parts, 25 °C: 7.8 / 8.3 / 8.8 mA.
inline constexpr double kChipDischargeCurrentA = 8.3e-3;
inline constexpr double kChipDischargeCurrentMinA = 7.8e-3;
inline constexpr double kChipDischargeCurrentMaxA = 8.8e-3;
// The thresholds move apart or together about this centre: the swing is VH − VL.
inline constexpr double kThresholdCentreV = 2.0;
inline constexpr double kChipSwingV = 1.6;
// The swing's spread, fitted so that the worst case at RT 10 kΩ, CT 3.3 nF with exact parts
// and 7.8 to 8.8 mA covers the datasheets' 47 to 57 kHz (it gives 46.85 to 57.34 kHz, a
// range 5 % wider).
inline constexpr double kChipSwingMinV = 1.50;
inline constexpr double kChipSwingMaxV = 1.81;
// The widest swing the model takes: the lower threshold stays above 0 V.
inline constexpr double kMaxSwingV = 2.0 * kThresholdCentreV;
// The narrowest: far below any chip's (about 1.7 V), and wide enough that every figure of a
// worst case stays a finite number (a swing of a few hundred zeros after the point would make
// the frequency infinite and the duty cycle 0 / 0).
inline constexpr double kMinSwingV = 0.1;

// A closed range, lowest first.
struct Span {
    double low;
    double high;
};

// One chip: CT charges through RT from VREF between the thresholds and discharges with the
// sink current less RT's current. halvesOutput for 3844/45, whose output runs at half the
// oscillator's frequency and is on for one charge in two cycles.
struct ChipModel {
    bool halvesOutput = false;
    double referenceV = kChipReferenceV;
    double lowerThresholdV = kChipLowerThresholdV;
    double upperThresholdV = kChipUpperThresholdV;
    double dischargeCurrentA = kChipDischargeCurrentA;
};

// Where a line of parts puts its thresholds: its reference, its typical thresholds, and their
// swing as its datasheet writes it (swingV: the typical swing gives the typical thresholds bit
// for bit). Another swing moves both thresholds by half its change about their centre. The
// default is the UC384x's.
struct ThresholdBasis {
    double referenceV = kChipReferenceV;
    double lowerThresholdV = kChipLowerThresholdV;
    double upperThresholdV = kChipUpperThresholdV;
    double swingV = kChipSwingV;
};
// The centre the swing moves about, (VL + VH) / 2, and the widest swing about it that keeps
// the lower threshold above 0 V.
double thresholdCentreV(const ThresholdBasis &basis) noexcept;
double maxSwingV(const ThresholdBasis &basis) noexcept;

// The nominal chip of a family with a given current and swing about the basis's centre.
ChipModel chipModel(Family family, double dischargeCurrentA, double swingV = kChipSwingV,
    const ThresholdBasis &basis = {}) noexcept;
// The thresholds' swing VH − VL.
double swingOf(const ChipModel &chip) noexcept;

// The spread the worst case covers: the swing about the thresholds' centre and the discharge
// current. The reference stays at its typical value: the swing's spread is fitted to the
// datasheets' frequency at the typical reference and so takes in what the reference adds.
struct ChipSpread {
    Span swingV;
    Span dischargeCurrentA;
};

// Operating temperature grades, from the part number's first digit.
enum class Grade { Commercial, Industrial, Military }; // 384x, 284x, 184x
struct TemperatureRange {
    double lowC;
    double highC;
};
inline constexpr double kDatasheetTemperatureC = 25.0;
TemperatureRange gradeRange(Grade grade) noexcept;
// The grade a part number names (UC2843: Industrial); a family name reads as its digits do
// ("3842/43": Commercial).
std::optional<Grade> parseGrade(std::string_view text) noexcept;
// Every grade's range together: where no part number names one.
inline constexpr TemperatureRange kAnyGradeRange = { -55.0, 125.0 };

// Whether a range of temperatures reaches beyond 25 °C, the one temperature at which most
// lines' datasheets give their spread (core/part.h: lineSpread()).
bool temperatureBeyondDatasheet(const TemperatureRange &range) noexcept;

// The voltages across RT at the bottom and top of CT's swing: VREF − VL and VREF − VH.
struct RtVoltages {
    double atLower;
    double atUpper;
};
RtVoltages rtVoltages(const ChipModel &chip) noexcept;

// The charge's length in time constants RT·CT: ln((VREF − VL)/(VREF − VH)).
double chargeTimeConstants(const ChipModel &chip) noexcept;

// The largest RT at which the sink cannot pull CT down: (VREF − VL) / Id.
double stallResistanceOhm(const ChipModel &chip) noexcept;

} // namespace tamberlo
