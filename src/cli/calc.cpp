// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/calc.h"

#include "cli/compute.h"
#include "cli/output.h"
#include "cli/request.h"

namespace tamberlo::cli {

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
    if (request.mode == Mode::Help || request.mode == Mode::Version) {
        output.standardOutput = request.text;
        return output;
    }

    const std::variant<Result, Failure> computed = compute(request);
    if (const Failure *failure = std::get_if<Failure>(&computed))
        return fail(*failure);
    const Result &result = std::get<Result>(computed);

    for (const Verdict &warning : result.warnings)
        output.standardError += warningLine(verdictText(warning));
    output.standardOutput = request.json ? jsonText(request, result) : tableText(request, result);
    output.plotPath = request.plotPath;
    return output;
}

} // namespace tamberlo::cli
