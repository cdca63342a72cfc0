// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfiles.h"

#include "cli/plaintext.h"
#include "cli/spice.h"
#include "io/filewriter.h"

#include <QFile>
#include <QString>

#include <utility>
#include <vector>

#ifdef TAMBERLO_PLOT
#include "cli/plotfile.h"
#include "cli/reportfile.h"
#endif

namespace tamberlo::cli {

namespace {

// The option and path of each file the request names, in the order they are written.
std::vector<std::pair<std::string, std::string>> namedFiles(const Request &request)
{
    std::vector<std::pair<std::string, std::string>> files;
    if (request.plotPath)
        files.emplace_back("--plot", *request.plotPath);
    if (request.spicePath)
        files.emplace_back("--spice", *request.spicePath);
    if (request.reportPath)
        files.emplace_back("--report", *request.reportPath);
    return files;
}

// The path is what the user typed, so quoted() escapes it and may cut it short; the reason is
// escaped but goes in whole.
std::string cannotWrite(const RequestedFile &file, const std::string &why)
{
    return file.option + ": cannot write " + cli::quoted(file.path) + ": " + escapedWhole(why);
}

} // namespace

std::string nativeFileName(const std::string &path)
{
#ifdef _WIN32
    return path; // UTF-8, the writer's encoding there
#else
    return QFile::encodeName(QString::fromStdString(path)).toStdString();
#endif
}

std::optional<Failure> sameOutputFiles(const Request &request)
{
    const auto files = namedFiles(request);
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            // The native names are compared because those are what the writer is handed. As j runs
            // after i, the failure names the later option first, --report where it clashes with
            // --plot, and quotes its path as typed.
            if (namesSameFile(nativeFileName(files[i].second), nativeFileName(files[j].second)))
                return Failure { kExitUsage,
                    files[j].first + ": names the same file as " + files[i].first + " ("
                        + cli::quoted(files[j].second) + ")" };
        }
    }
    return std::nullopt;
}

std::optional<std::string> writeRequestedFiles(const Answer &answer)
{
    const Request &request = answer.request;
    const DesignResult &result = answer.result;
    // The order is chart, netlist, report, as in namedFiles(). Without TAMBERLO_PLOT only the
    // netlist is made, and readValue() refuses the other two options in such a build.
    std::vector<RequestedFile> files;
#ifdef TAMBERLO_PLOT
    if (request.plotPath)
        files.push_back(requestedChart(request, result));
#endif
    if (request.spicePath)
        files.push_back(requestedNetlist(request, result));
#ifdef TAMBERLO_PLOT
    if (request.reportPath)
        files.push_back(requestedReport(answer));
#endif
    // The refusals are looked at after every file is made and before one is written, so a chart
    // that cannot be made leaves no netlist behind.
    for (const RequestedFile &file : files) {
        if (file.refusal)
            return cannotWrite(file, *file.refusal);
    }

    std::vector<FileOutput> outputs;
    for (const RequestedFile &file : files)
        outputs.push_back({ nativeFileName(file.path), file.content });
    // outputs is filled in step with files, so the index of the failed output also finds its
    // option and path. Leaving out or moving an entry in the loop above would blame the wrong
    // file.
    if (const std::optional<BatchFailure> failed = writeFilesTogether(outputs))
        return cannotWrite(files[failed->index], writeFailureText(failed->failure));
    return std::nullopt;
}

} // namespace tamberlo::cli
