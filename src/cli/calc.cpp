// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/calc.h"

#include "cli/help.h"
#include "cli/measurement.h"
#include "cli/output.h"
#include "cli/verdicts.h"

namespace tamberlo::cli {

// Takes the arguments through one path: parse, answer help or version at once, evaluate the
// design, check it against a measured frequency where one was given, then word the warnings, the
// table and the JSON. A stage that fails returns through one lambda, which leaves only an exit
// code and an error line; warnings are gathered after the last stage that can fail, so none
// precede that line. The answer is set only on full success.
Output run(const QStringList &arguments)
{
    Output output;
    const auto fail = [&](const Failure &failure) {
        output.exitCode = failure.exitCode;
        output.standardError += errorLine(failure.message);
        return output;
    };

    const std::variant<Request, Failure> read = readRequest(arguments);
    if (const Failure *failure = std::get_if<Failure>(&read))
        return fail(*failure);
    const Request &request = std::get<Request>(read);
    switch (request.mode) {
    case Mode::Help:
        output.standardOutput = helpText();
        return output;
    case Mode::Version:
        output.standardOutput = versionText();
        return output;
    case Mode::Evaluate:
        break;
    }

    DesignResult result = evaluateDesign(request.design);
    if (result.failure)
        return fail(failureOf(*result.failure));
    std::optional<BenchCheck> bench;
    if (request.measuredFrequencyHz) {
        std::variant<BenchCheck, Failure> checked = checkBench(request, result);
        if (const Failure *failure = std::get_if<Failure>(&checked))
            return fail(*failure);
        bench = std::move(std::get<BenchCheck>(checked));
    }
    std::vector<std::string> warnings;
    for (const Warning &warning : runWarnings(result, bench)) {
        output.standardError += warningLine(warning.text);
        warnings.push_back(warning.text);
    }
    // The table is left out only for JSON without a report. With both, standardOutput gets the
    // JSON and the answer gets the table.
    const std::string table
        = request.json && !request.reportPath ? std::string() : tableText(request, result, bench);
    output.standardOutput = request.json ? jsonText(request, result, bench) : table;
    // Moves result away, so every text that reads it has to be built before this.
    output.answer = Answer { request, std::move(result), request.reportPath ? table : std::string(),
        request.reportPath ? std::move(warnings) : std::vector<std::string>() };
    return output;
}

} // namespace tamberlo::cli
