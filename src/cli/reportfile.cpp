// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/reportfile.h"

#include "cli/help.h"
#include "cli/plotfile.h"
#include "core/quantity.h"
#include "plot/report.h"
#include "words/command.h"
#include "words/figures.h"

#include <QByteArray>

#include <sstream>
#include <utility>

namespace tamberlo::cli {

namespace {

// Builds the PDF report from an answer that is already worked out. requestedReport() puts together
// the title, the printed table, the warnings, the command line and the chart data, then has them
// rendered to bytes; nothing is calculated again, so the report agrees with what the run prints.
// reproducingArguments() makes the command from the request, and this width is where its printed
// lines are to break.
constexpr std::size_t kCommandWidth = 80; // characters of a printed line of the command

std::string titleText(const Request &request)
{
    const DesignRequest &design = request.design;
    const std::string chip = partLabel(request) + " oscillator: ";
    // A forward design is titled by what was asked for, frequency and duty cycle; given parts are
    // titled by their own values.
    if (design.mode == DesignMode::Forward)
        return chip + conciseText(design.frequencyHz, Unit::Hertz) + " at "
            + conciseText(design.dutyPercent, Unit::Percent) + " maximum duty";
    return chip + "RT " + conciseText(design.rtOhm, Unit::Ohm) + " and CT "
        + conciseText(design.ctFarad, Unit::Farad);
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    // Only blank lines at the end are dropped, so "a\n\nb\n\n" keeps the one between a and b.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

std::vector<std::string> reproducingArguments(const Request &request)
{
    std::vector<std::string> arguments = commandArguments(request.design, request.grade);
    // The part as --chip named it, where it named one.
    if (!request.partNumber.empty() && arguments.size() >= 2 && arguments.front() == "--chip")
        arguments[1] = request.partNumber;
    // The measured values are not part of the design, so commandArguments() cannot give them. The
    // paths of output files are left out, as they change no figure.
    if (request.measuredFrequencyHz) {
        arguments.push_back("--measured-freq");
        arguments.push_back(shortestDecimal(*request.measuredFrequencyHz));
    }
    if (request.measuredDutyPercent) {
        arguments.push_back("--measured-duty");
        arguments.push_back(shortestDecimal(*request.measuredDutyPercent));
    }
    return arguments;
}

RequestedFile requestedReport(const Answer &answer)
{
    const Request &request = answer.request;
    plot::ReportData report;
    report.title = titleText(request);
    report.blocks.push_back({ "Figures", linesOf(answer.table), true });
    // An empty list is said in words, so that the block does not look as if something were lost.
    report.blocks.push_back({ "Warnings",
        answer.warnings.empty() ? std::vector<std::string> { "None." } : answer.warnings, false });
    report.blocks.push_back({ "The command line that gives these figures",
        commandLines(reproducingArguments(request), kCommandWidth), true });
    report.chart = chartData(request, answer.result);
    report.footer = versionLine();
    const QByteArray bytes = plot::renderReport(report, plot::reportCreationTime());
    RequestedFile file { "--report", *request.reportPath, {}, {} };
    file.content.assign(bytes.constData(), std::size_t(bytes.size()));
    return file;
}

} // namespace tamberlo::cli
