// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/spice.h"

#include "cli/plaintext.h"
#include "core/timing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace tamberlo::cli {

namespace {

// The simulator's step must be short against the times it measures: a switch changes state
// at the first step past its threshold, and the late step costs more where CT moves faster
// on one side of the threshold than on the other. This keeps that error below about 0.02 %
// of the charge and of the discharge.
constexpr double kStepError = 2e-4;
// Cycles simulated: the first two settle nothing (CT starts at 1.2 V, where every charge
// starts), the third is measured, and the rest is room for a simulator whose period comes
// out longer than the model's.
constexpr double kCyclesSimulated = 4.5;
// Significant digits of the step and the run's length: they need not be exact.
constexpr int kTimeDigits = 3;
// Significant digits of the model's figures in the comments: more than a simulator gives.
constexpr int kModelDigits = 7;

// SPICE's scale factors: M is milli there, mega is Meg.
std::string_view scaleFactor(int exponent)
{
    static constexpr std::array<std::string_view, 10> kFactors
        = { "f", "p", "n", "u", "m", "", "k", "Meg", "G", "T" };
    return kFactors[std::size_t((exponent + 15) / 3)];
}

// A number in SPICE's notation: "722.8915662650602", "12.655285544553756n", "8.3m", "1Meg";
// every digit the double needs to read back, or `digits` significant ones, rounded once.
std::string spiceNumber(double value, int digits = 0)
{
    std::array<char, 40> buffer {};
    const auto converted = digits > 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                               std::abs(value), std::chars_format::scientific, digits - 1)
                                      : std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          std::abs(value), std::chars_format::scientific);
    const std::string_view text(buffer.data(), std::size_t(converted.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    std::string mantissa(1, text[0]);
    if (e > 1)
        mantissa += text.substr(2, e - 2); // the digits after the point
    int exponent = 0;
    std::from_chars(
        text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const std::string sign = value < 0.0 ? "-" : "";
    if (value == 0.0)
        return "0";
    if (exponent < -15 || exponent > 14)
        return sign + mantissa.substr(0, 1)
            + (mantissa.size() > 1 ? "." + mantissa.substr(1) : std::string()) + "e"
            + std::to_string(exponent);
    const int scale = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
    const std::size_t integer = std::size_t(exponent - scale + 1); // 1 to 3
    if (mantissa.size() < integer)
        mantissa.append(integer - mantissa.size(), '0');
    std::string number = mantissa.substr(0, integer);
    if (mantissa.size() > integer)
        number += "." + mantissa.substr(integer);
    return sign + number + std::string(scaleFactor(scale));
}

// A voltage in plain decimals to twelve significant digits ("0.8", "2.905"): a threshold's
// last bits are no part of any chip.
std::string voltsNumber(double volts)
{
    std::array<char, 32> buffer {};
    const auto converted = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), volts, std::chars_format::general, 12);
    return std::string(buffer.data(), converted.ptr);
}

// RT and CT as the netlist's comments name them, in ASCII: "722.9 ohm", "12.66 nF".
std::string partsText(double rtOhm, double ctFarad)
{
    return "RT " + spiceNumber(rtOhm, 4) + " ohm, CT " + spiceNumber(ctFarad, 4) + "F";
}

} // namespace

std::optional<std::string> spiceNetlist(
    Family family, double rtOhm, double ctFarad, double dischargeCurrentA)
{
    return spiceNetlist(chipModel(family, dischargeCurrentA), rtOhm, ctFarad);
}

std::optional<std::string> spiceNetlist(
    const ChipModel &chip, double rtOhm, double ctFarad, const std::string &chipName)
{
    const Family family = chip.halvesOutput ? Family::UC3844 : Family::UC3842;
    const double dischargeCurrentA = chip.dischargeCurrentA;
    const RtVoltages across = rtVoltages(chip);
    const OscillatorTimes times = oscillatorTimes(rtOhm, ctFarad, chip);
    const OperatingPoint expected = operatingPoint(rtOhm, ctFarad, chip);
    if (!std::isfinite(times.dischargeSeconds) || !std::isfinite(expected.frequencyHz))
        return std::nullopt;
    // x = k·RT: the slopes of CT's voltage at the thresholds, charging and discharging, are
    // VREF − VL and x − (VREF − VL) at VL, VREF − VH and x − (VREF − VH) at VH (each over
    // RT·CT).
    const double sinkVolts = dischargeCurrentA * rtOhm;
    const double step = kStepError
        * std::min(times.chargeSeconds * across.atLower / sinkVolts,
            times.dischargeSeconds * (sinkVolts - across.atUpper) / sinkVolts);
    // The switch's centre and half its hysteresis.
    const std::string middle = voltsNumber(0.5 * (chip.lowerThresholdV + chip.upperThresholdV));
    const std::string half = voltsNumber(0.5 * (chip.upperThresholdV - chip.lowerThresholdV));
    const std::string low = voltsNumber(chip.lowerThresholdV);
    const std::string high = voltsNumber(chip.upperThresholdV);
    const double stop = kCyclesSimulated * (times.chargeSeconds + times.dischargeSeconds);
    const bool halved = family == Family::UC3844;
    // The output's period: one oscillator cycle, or two for 3844/45.
    const std::string period = halved ? "(2*(cycle_end-charge_start))" : "(cycle_end-charge_start)";
    const std::string current = spiceNumber(dischargeCurrentA);

    std::string netlist;
    netlist += "* Tamberlo: the "
        + (chipName.empty() ? "UC" + std::string(familyName(family)) : chipName) + " oscillator, "
        + partsText(rtOhm, ctFarad) + ", discharge current " + spiceNumber(dischargeCurrentA, 4)
        + "A\n";
    netlist += "* Tamberlo's model: frequency " + spiceNumber(expected.frequencyHz, kModelDigits)
        + "Hz, duty " + spiceNumber(expected.dutyPercent, kModelDigits)
        + "% (the output's, as the .meas results below give them).\n";
    netlist += "* ngspice -b FILE, or open it in LTspice and run.\n";
    netlist += "*\n";
    netlist += "* The " + voltsNumber(chip.referenceV)
        + " V reference charges CT through RT. A switch with hysteresis (on above\n";
    netlist += "* " + middle + " + " + half + " = " + high + " V, off below " + middle + " - "
        + half + " = " + low + " V) watches CT; while it is on,\n";
    netlist
        += "* the chip's current sink draws " + current + "A out of CT. V(sink) is high while\n";
    netlist += "* CT charges, when the output is on"
        + std::string(halved ? " (in every other cycle: the 3844/45's toggle\n* flip-flop halves "
                               "the output's frequency)"
                             : "")
        + ".\n";
    netlist += "Vref ref 0 DC " + voltsNumber(chip.referenceV) + "\n";
    netlist += "RT ref ct " + spiceNumber(rtOhm) + "\n";
    netlist += "CT ct 0 " + spiceNumber(ctFarad) + " IC=" + low + "\n";
    netlist += "Rsink ref sink 1k\n";
    netlist += "Ssink sink 0 ct 0 HYST OFF\n";
    netlist += ".model HYST SW(Ron=1 Roff=1T Vt=" + middle + " Vh=" + half + ")\n";
    netlist += "Bsink ct 0 I=" + current + "*u(2.5-V(sink))\n";
    netlist += "*\n";
    netlist += "* CT starts at " + low
        + " V, where every charge starts: the cycles repeat from the first.\n";
    netlist += ".tran " + spiceNumber(step, kTimeDigits) + " " + spiceNumber(stop, kTimeDigits)
        + " 0 " + spiceNumber(step, kTimeDigits) + " UIC\n";
    netlist += ".options plotwinsize=0\n";
    netlist += ".save V(ct) V(sink)\n";
    netlist += "* The third charge and the discharge after it.\n";
    netlist += ".meas tran charge_start WHEN V(sink)=2.5 RISE=2\n";
    netlist += ".meas tran charge_end WHEN V(sink)=2.5 FALL=3\n";
    netlist += ".meas tran cycle_end WHEN V(sink)=2.5 RISE=3\n";
    netlist += ".meas tran frequency PARAM={1/" + period + "}\n";
    netlist += ".meas tran duty PARAM={100*(charge_end-charge_start)/" + period + "}\n";
    netlist += ".end\n";
    return netlist;
}

RequestedFile requestedNetlist(const Request &request, const DesignResult &result)
{
    RequestedFile file { "--spice", *request.spicePath, {}, {} };
    const bool standard = !result.standard.empty();
    const double rtOhm = standard ? result.standard.front().pair.rtOhm : result.rtOhm;
    const double ctFarad = standard ? result.standard.front().pair.ctFarad : result.ctFarad;
    // The UC384x as its family; another line's parts by their names.
    const std::string chipName
        = result.part == PartLine::UC384x ? std::string() : partName(result.part, result.family);
    if (std::optional<std::string> netlist = spiceNetlist(result.chip, rtOhm, ctFarad, chipName))
        file.content = std::move(*netlist);
    else
        file.refusal = "the parts cannot oscillate";
    return file;
}

} // namespace tamberlo::cli
