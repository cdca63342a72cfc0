// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "cli/plaintext.h"
#include "core/quantity.h"
#include "words/findings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tamberlo::cli {

namespace {

// "label           value\n": labels padded to one column.
std::string row(std::string_view label, std::string_view value)
{
    constexpr std::size_t kLabelWidth = 16;
    std::string line(label);
    // Leaves at least one space after a long label: "  fitted discharge" has 18 characters, so its
    // value starts at column 19 and not 16. The length is in bytes, which fits as long as the
    // labels are plain ASCII.
    line.resize(std::max(kLabelWidth, line.size() + 1), ' ');
    line.append(value);
    line += '\n';
    return line;
}

// A relative deviation in percent with its sign and two decimals: "+3.78 %".
std::string signedPercent(double value)
{
    // Room for any finite double in fixed notation: up to 309 digits before the point, then the
    // point and two decimals.
    std::array<char, 400> buffer {};
    // Converts the magnitude alone, as the sign is put in front below, a plus included.
    const auto converted = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), std::abs(value), std::chars_format::fixed, 2);
    if (converted.ec != std::errc())
        return formatEngineering(value, Unit::Percent);
    // The sign is that of the unrounded value: -0.001 prints as "-0.00 %", and an exact zero as
    // "+0.00 %".
    return (value < 0.0 ? "-" : "+") + std::string(buffer.data(), converted.ptr) + " %";
}

// Reads the bytes as UTF-8, which the texts are: they hold signs such as "°" and "Ω".
QString qString(const std::string &text)
{
    return QString::fromStdString(text);
}

// The ranked pairs' rows: each cell padded to its column's width (the widest cell and one
// space, at least the column's own) and one space, the last one not.
std::vector<std::string> columns(const std::vector<std::vector<std::string>> &rows)
{
    // One entry for each column of pairsText(), so a column added there needs a width here. The
    // last is 0 because the last cell of a row is not padded.
    static constexpr std::array<std::size_t, 7> kMinWidths = { 10, 10, 11, 10, 9, 10, 0 };
    std::array<std::size_t, kMinWidths.size()> widths = kMinWidths;
    for (const std::vector<std::string> &cells : rows) {
        // Passes over the last cell of each row, and keeps the index within the array. A cell 12
        // columns wide raises its column from 10 to 13, so that one space is left before the next
        // cell.
        for (std::size_t i = 0; i + 1 < cells.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(cells[i]) + 1);
    }
    std::vector<std::string> lines;
    for (const std::vector<std::string> &cells : rows) {
        std::string line;
        // The padding is counted with displayWidth() and not size(), because a sign such as "Ω"
        // takes more bytes than columns. The subtraction cannot wrap, since the pass above made
        // each width larger than its widest cell.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line += cells[i];
            if (i + 1 < cells.size())
                line.append(widths[i] - displayWidth(cells[i]), ' ');
        }
        lines.push_back(line);
    }
    return lines;
}

// "E96 pairs", or "E96/E12 pairs" where CT's series is another.
std::string pairsHeading(const DesignRequest &design)
{
    // Both series have to be set by now, as they are dereferenced; tableText() gets here only
    // where wantsStandardPairs() holds.
    std::string heading = seriesName(*design.rtSeries);
    if (design.ctSeries != design.rtSeries)
        heading += std::string("/") + seriesName(*design.ctSeries);
    return heading + " pairs";
}

// The digits of the parts that would be built: the best pair's, or the exact parts'.
const FigureDigits &builtDigits(const DesignResult &result)
{
    // Asks only whether there are pairs, not whether the request wants them shown. The reference
    // points into `result`, which has to outlive it.
    return result.standard.empty() ? result.digits : result.standard.front().digits;
}

// What the worst case covers: "RT 715.0 Ω ±1 %, CT 12.70 nF ±5 %, 7.8 mA to 8.8 mA".
std::string boxText(const Request &request, const DesignResult &result)
{
    // Brings its own leading space, so a part without a tolerance leaves no gap: 1 gives " ±1 %",
    // none an empty text. The escaped bytes are "±" in UTF-8.
    const auto tolerance = [](const std::optional<double> &percent) {
        return percent ? " \xC2\xB1" + conciseText(*percent, Unit::Percent) : std::string();
    };
    // Shows equal ends once: a temperature of 25 to 25 prints "25 °C", one of 0 to 70 "0 °C to 70
    // °C". The ends come as finished texts because each of the three quantities is formatted in
    // its own way.
    const auto span = [](const Span &range, const std::string &low, const std::string &high) {
        return range.low == range.high ? low : low + " to " + high;
    };
    const Span &currents = result.spread.dischargeCurrentA;
    const Span &swings = result.spread.swingV;
    // Holds more than the current: the spans of current, swing and temperature in a row, which end
    // the line after RT and CT.
    const std::string current = span(currents, conciseText(currents.low, Unit::Ampere),
                                    conciseText(currents.high, Unit::Ampere))
        + ", swing " + span(swings, voltsText(swings.low), voltsText(swings.high)) + ", "
        + span({ result.temperature.lowC, result.temperature.highC },
            shortestDecimal(result.temperature.lowC) + " °C",
            shortestDecimal(result.temperature.highC) + " °C");
    // Needs a worst case to be present; tableText() tests for it before the call.
    const BuiltWorstCase &worst = *result.worstCase;
    // RT and CT here are the parts the worst case was worked out for, so their digits come from
    // the best pair where there is one, and not from the exact parts.
    const FigureDigits &digits = builtDigits(result);
    return "RT " + formatEngineering(worst.rtOhm, Unit::Ohm, digits.rt)
        + tolerance(request.design.rtTolerancePercent) + ", CT "
        + formatEngineering(worst.ctFarad, Unit::Farad, digits.ct)
        + tolerance(request.design.ctTolerancePercent) + ", " + current;
}

std::string pairsText(const Request &request, const DesignResult &result)
{
    // The headings are the first row of the cells, so columns() lines them up with the figures
    // below.
    std::vector<std::vector<std::string>> cells {
        { "RT", "CT", "frequency", "error", "duty", "error", "stall margin" },
    };
    // Keeps the engine's order, best first, from which the ranks are counted below.
    for (const RankedPair &ranked : result.standard) {
        const StandardPair &pair = ranked.pair;
        // The errors are fractions and are shown in percent, so 0.0378 prints as "+3.78 %". RT, CT
        // and the duty cycle take the digits of their own pair.
        cells.push_back({ formatEngineering(pair.rtOhm, Unit::Ohm, ranked.digits.rt),
            formatEngineering(pair.ctFarad, Unit::Farad, ranked.digits.ct),
            formatEngineering(pair.frequencyHz, Unit::Hertz),
            signedPercent(100.0 * pair.frequencyError),
            formatEngineering(pair.dutyPercent, Unit::Percent, ranked.digits.duty),
            signedPercent(100.0 * pair.dutyError),
            formatEngineering(ranked.stallMarginPercent, Unit::Percent) });
    }
    const std::vector<std::string> lines = columns(cells);
    // front() is there even without pairs, as the headings always make one line.
    std::string text = row(pairsHeading(request.design), lines.front());
    // Starts after the headings, so the index is the rank itself and the best pair is number 1.
    for (std::size_t rank = 1; rank < lines.size(); ++rank)
        text += row("  " + std::to_string(rank), lines[rank]);
    return text;
}

std::string benchText(const DesignResult &result, const BenchCheck &bench)
{
    std::string measured = formatEngineering(bench.measured.frequencyHz, Unit::Hertz);
    // The duty cycle joins the row only where it was measured. Its digits are chosen with the
    // family's maximum in view, and not by the figure alone.
    if (const std::optional<double> &duty = bench.measured.dutyPercent)
        measured += ", "
            + formatEngineering(*duty, Unit::Percent,
                digitsBelow(*duty, familyTraits(result.family).maxDutyPercent, Unit::Percent,
                    kMinFigureDigits));
    const Calibration &fit = bench.calibration;
    std::string text = row("measured", measured);
    // Volts have no Unit of their own, so the swing is rounded as a Percent figure and the " V" is
    // added by hand. The percentage after it tells how far an error in the measured frequency
    // carries into the fit.
    text += row("  fitted swing",
        shortestDecimal(printedValue(fit.swingV, Unit::Percent, kMinFigureDigits))
            + " V (1 % of "
              "frequency moves it by "
            + formatEngineering(fit.swingPercentPerFrequencyPercent, Unit::Percent, 2) + ")");
    // The current is fitted only with a measured duty cycle. The figure in brackets shows how
    // sharp the fit is: at 3 %, reading 45.1 in place of 45.0 would move the current by about 3 %.
    // Without a fit the row says that the current is the nominal one.
    if (fit.currentFitted)
        text += row("  fitted discharge",
            formatEngineering(fit.dischargeCurrentA, Unit::Ampere)
                + " (0.1 point of duty moves "
                  "it by "
                + formatEngineering(fit.currentPercentPerTenthDutyPoint, Unit::Percent, 2) + ")");
    else
        text += row("  discharge",
            formatEngineering(fit.dischargeCurrentA, Unit::Ampere)
                + " nominal, not fitted: a frequency alone cannot show the duty cycle's error "
                  "(measure the duty cycle too)");
    // Where there is no command line the row is left out, and runWarnings() gives the reason.
    if (!bench.redesign.empty())
        text += row("redesign", bench.redesign);
    return text;
}

// Adds to an object that is already begun, so the design and each pair of standard parts carry the
// times under the same keys.
void insertTimes(QJsonObject &object, const OscillatorTimes &times)
{
    object.insert(QStringLiteral("charge_time_s"), times.chargeSeconds);
    object.insert(QStringLiteral("discharge_time_s"), times.dischargeSeconds);
    object.insert(QStringLiteral("output_off_time_s"), times.outputOffSeconds);
}

QJsonObject pairObject(const DesignRequest &design, const RankedPair &ranked)
{
    const StandardPair &pair = ranked.pair;
    // Each pair repeats the two series, so an entry can be read by itself. The numbers go in
    // unrounded, without the pair's digits; only the errors are scaled, from fractions to percent.
    QJsonObject object {
        { QStringLiteral("rt_series"), QLatin1String(seriesName(*design.rtSeries)) },
        { QStringLiteral("ct_series"), QLatin1String(seriesName(*design.ctSeries)) },
        { QStringLiteral("rt_ohm"), pair.rtOhm },
        { QStringLiteral("ct_farad"), pair.ctFarad },
        { QStringLiteral("frequency_hz"), pair.frequencyHz },
        { QStringLiteral("duty_percent"), pair.dutyPercent },
        { QStringLiteral("frequency_error_percent"), 100.0 * pair.frequencyError },
        { QStringLiteral("duty_error_percent"), 100.0 * pair.dutyError },
        { QStringLiteral("stall_margin_percent"), ranked.stallMarginPercent },
    };
    // These are the pair's own times, which differ from those of the exact parts.
    insertTimes(object, ranked.times);
    return object;
}

// What the worst case covers.
QJsonObject coversObject(const Request &request, const DesignResult &result)
{
    // A tolerance that was not given is written as 0, so the keys are there in every worst case.
    // The table does tell the two apart, in boxText().
    return {
        { QStringLiteral("rt_tolerance_percent"), request.design.rtTolerancePercent.value_or(0.0) },
        { QStringLiteral("ct_tolerance_percent"), request.design.ctTolerancePercent.value_or(0.0) },
        { QStringLiteral("discharge_current_a_min"), result.spread.dischargeCurrentA.low },
        { QStringLiteral("discharge_current_a_max"), result.spread.dischargeCurrentA.high },
        { QStringLiteral("threshold_swing_v_min"), result.spread.swingV.low },
        { QStringLiteral("threshold_swing_v_max"), result.spread.swingV.high },
        { QStringLiteral("temperature_c_min"), result.temperature.lowC },
        { QStringLiteral("temperature_c_max"), result.temperature.highC },
        // The swing's spread moves both thresholds about the part's centre, below its
        // reference.
        { QStringLiteral("reference_v"), partLineTraits(result.part).thresholds.referenceV },
        { QStringLiteral("threshold_centre_v"),
            thresholdCentreV(partLineTraits(result.part).thresholds) },
    };
}

// The nominal chip the figures are of: its reference, its thresholds and its current.
QJsonObject nominalChipObject(const DesignResult &result)
{
    // Read from the model in the result, whereas coversObject() takes its reference and centre
    // from the traits of the line.
    const ChipModel &chip = result.chip;
    return {
        { QStringLiteral("reference_v"), chip.referenceV },
        { QStringLiteral("lower_threshold_v"), chip.lowerThresholdV },
        { QStringLiteral("upper_threshold_v"), chip.upperThresholdV },
        { QStringLiteral("discharge_current_a"), chip.dischargeCurrentA },
    };
}

QJsonObject benchObject(const BenchCheck &bench)
{
    // These keys are there in every calibration. The current is written even where it is only the
    // nominal one, so a reader has to look at discharge_current_fitted before taking it for a
    // measured value.
    QJsonObject object {
        { QStringLiteral("measured_frequency_hz"), bench.measured.frequencyHz },
        { QStringLiteral("discharge_current_a"), bench.calibration.dischargeCurrentA },
        { QStringLiteral("discharge_current_fitted"), bench.calibration.currentFitted },
        { QStringLiteral("threshold_swing_v"), bench.calibration.swingV },
        { QStringLiteral("swing_percent_per_frequency_percent"),
            bench.calibration.swingPercentPerFrequencyPercent },
    };
    // From here on a key is left out where it has no value, and not written as null or 0.
    if (bench.measured.dutyPercent)
        object.insert(QStringLiteral("measured_duty_percent"), *bench.measured.dutyPercent);
    // Without a fitted current there is no sensitivity to report, just as benchText() prints none.
    if (bench.calibration.currentFitted)
        object.insert(QStringLiteral("current_percent_per_tenth_duty_point"),
            bench.calibration.currentPercentPerTenthDutyPoint);
    if (!bench.redesign.empty())
        object.insert(QStringLiteral("redesign"), qString(bench.redesign));
    return object;
}

} // namespace

// Gathers the engine's findings in their own order and then the one the bench check may add.
// jsonText() puts them into its object, while tableText() prints none of them.
std::vector<Warning> runWarnings(const DesignResult &result, const std::optional<BenchCheck> &bench)
{
    std::vector<Warning> warnings;
    for (const Verdict &warning : result.warnings)
        warnings.push_back({ findingCode(warning), words::commandSentence(warning) });
    // The bench check exists only for a measurement, and its reason is empty where a command line
    // was found.
    if (bench && !bench->noRedesign.empty())
        warnings.push_back({ kNoRedesignCode, bench->noRedesign });
    return warnings;
}

std::string tableText(
    const Request &request, const DesignResult &result, const std::optional<BenchCheck> &bench)
{
    // The digits of the exact parts, for RT, CT and the duty cycle of the design; the pairs and
    // the worst case bring their own.
    const FigureDigits &digits = result.digits;
    std::string text;
    text
        += row("chip", request.partNumber.empty() ? familyName(result.family) : request.partNumber);
    text += row("frequency", formatEngineering(result.frequencyHz, Unit::Hertz));
    // Shown only where the two differ. The 3844/45 family puts out half its oscillator's
    // frequency, so 100 kHz at the output stands beside an oscillator at 200 kHz.
    if (result.oscillatorHz != result.frequencyHz)
        text += row("oscillator", formatEngineering(result.oscillatorHz, Unit::Hertz));
    text += row("duty cycle", formatEngineering(result.dutyPercent, Unit::Percent, digits.duty));
    // Only a single value replaces the nominal and gets a row; a range IMIN:IMAX appears in the
    // worst case's row instead.
    if (request.design.dischargeCurrentA)
        text
            += row("discharge", formatEngineering(*request.design.dischargeCurrentA, Unit::Ampere));
    text += row("RT", formatEngineering(result.rtOhm, Unit::Ohm, digits.rt));
    text += row("CT", formatEngineering(result.ctFarad, Unit::Farad, digits.ct));
    // The digits of the stall resistance are chosen with RT and its digits at hand, since a reader
    // compares the two.
    text += row("stall margin",
        formatEngineering(result.stallMarginPercent, Unit::Percent) + " above "
            + formatEngineering(result.cornerStallOhm, Unit::Ohm,
                stallDigits(result.rtOhm, digits.rt, result.cornerStallOhm))
            + " at the worst corner");
    text += row("charge time", formatEngineering(result.times.chargeSeconds, Unit::Second));
    text += row("discharge time", formatEngineering(result.times.dischargeSeconds, Unit::Second));
    text += row("output off time", formatEngineering(result.times.outputOffSeconds, Unit::Second));
    // Pairs in the result are not enough, the request must want them as well. jsonText() makes the
    // same test, and the two have to change together.
    if (!result.standard.empty() && wantsStandardPairs(request.design))
        text += pairsText(request, result);
    if (result.worstCase) {
        const BuiltWorstCase &worst = *result.worstCase;
        text += row("worst case", boxText(request, result));
        text += row("  frequency",
            formatEngineering(worst.range.frequencyHzMin, Unit::Hertz) + " to "
                + formatEngineering(worst.range.frequencyHzMax, Unit::Hertz));
        // Both ends take the same digits, so that they can be compared.
        text += row("  duty cycle",
            formatEngineering(worst.range.dutyPercentMin, Unit::Percent, worst.dutyDigits) + " to "
                + formatEngineering(worst.range.dutyPercentMax, Unit::Percent, worst.dutyDigits));
    }
    if (bench)
        text += benchText(result, *bench);
    return text;
}

std::string jsonText(
    const Request &request, const DesignResult &result, const std::optional<BenchCheck> &bench)
{
    // Filled before the object is built, because inserting the array copies it: a warning appended
    // later would not be in the output.
    QJsonArray warnings;
    for (const Warning &warning : runWarnings(result, bench))
        warnings.append(QJsonObject {
            { QStringLiteral("code"), qString(warning.code) },
            { QStringLiteral("text"), qString(warning.text) },
        });
    // Every number is the model's own double; Qt writes the shortest text that reads back
    // as exactly that double.
    QJsonObject object {
        { QStringLiteral("schema"), kJsonSchema },
        { QStringLiteral("chip"), QLatin1String(familyName(result.family)) },
        { QStringLiteral("part"), qString(partLabel(request)) },
        { QStringLiteral("part_line"), QLatin1String(partLineTraits(result.part).name) },
        { QStringLiteral("nominal_chip"), nominalChipObject(result) },
        { QStringLiteral("frequency_hz"), result.frequencyHz },
        { QStringLiteral("oscillator_hz"), result.oscillatorHz },
        { QStringLiteral("duty_percent"), result.dutyPercent },
        { QStringLiteral("rt_ohm"), result.rtOhm },
        { QStringLiteral("ct_farad"), result.ctFarad },
        { QStringLiteral("stall_margin_percent"), result.stallMarginPercent },
        { QStringLiteral("warnings"), warnings },
    };
    // The order of insertion does not show, as QJsonObject keeps its keys sorted.
    insertTimes(object, result.times);
    // The test for empty also guards alternatives.first() below, which needs at least one element.
    if (!result.standard.empty() && wantsStandardPairs(request.design)) {
        QJsonArray alternatives;
        for (const RankedPair &ranked : result.standard)
            alternatives.append(pairObject(request.design, ranked));
        // The best pair appears twice, by itself and as the first of the alternatives, so a reader
        // who wants only one need not open the list.
        object.insert(QStringLiteral("standard"), alternatives.first());
        object.insert(QStringLiteral("alternatives"), alternatives);
    }
    // The key is missing where there is no worst case. Its RT and CT are the parts it was worked
    // out for, which need not be the rt_ohm and ct_farad at the top.
    if (result.worstCase) {
        const BuiltWorstCase &worst = *result.worstCase;
        object.insert(QStringLiteral("worst_case"),
            QJsonObject {
                { QStringLiteral("rt_ohm"), worst.rtOhm },
                { QStringLiteral("ct_farad"), worst.ctFarad },
                { QStringLiteral("frequency_hz_min"), worst.range.frequencyHzMin },
                { QStringLiteral("frequency_hz_max"), worst.range.frequencyHzMax },
                { QStringLiteral("duty_percent_min"), worst.range.dutyPercentMin },
                { QStringLiteral("duty_percent_max"), worst.range.dutyPercentMax },
                { QStringLiteral("covers"), coversObject(request, result) },
            });
    }
    if (bench)
        object.insert(QStringLiteral("calibration"), benchObject(*bench));
    // The compact form has no line breaks, so with the newline added each run gives one line with
    // one object.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

// Returns the line with its newline and prints nothing; the caller chooses the stream.
std::string errorLine(std::string_view message)
{
    return "tamberlo-calc: " + std::string(message) + "\n";
}

std::string warningLine(std::string_view message)
{
    // The word "warning" after the program's name is what tells this line from one of errorLine().
    return "tamberlo-calc: warning: " + std::string(message) + "\n";
}

} // namespace tamberlo::cli
