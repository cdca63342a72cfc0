// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plotfile.h"

#include "cli/plaintext.h"
#include "plot/chart.h"
#include "plot/chartformat.h"
#include "plot/designchart.h"
#include "words/findings.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace tamberlo::cli {

// Gathers what a chart shows and renders it to the bytes of a file. requestedChart() picks the
// format from the path's ending and, only if there is one, renders what chartData() builds;
// requestedReport() takes the same chartData() for its own page, so both show the same warnings
// and part name.
plot::ChartData chartData(const Request &request, const DesignResult &result)
{
    std::vector<std::string> notes;
    for (const Verdict &warning : result.warnings)
        notes.push_back(words::commandSentence(warning));
    plot::ChartData data
        = plot::designChartData(request.design, result, result.worstCase, std::move(notes));
    data.chipName = partLabel(request);
    return data;
}

RequestedFile requestedChart(const Request &request, const DesignResult &result)
{
    RequestedFile file { "--plot", *request.plotPath, {}, {} };
    const std::optional<plot::ChartFormat> format
        = plot::chartFormatForPath(QString::fromStdString(file.path));
    if (!format) {
        // Content stays empty here; writeRequestedFiles() tests the refusal before it writes
        // anything.
        file.refusal
            = std::string("the chart's file name must end in ") + plot::acceptedChartEndings();
        return file;
    }
    const QByteArray bytes = plot::renderChart(chartData(request, result), *format);
    file.content.assign(bytes.constData(), std::size_t(bytes.size()));
    return file;
}

} // namespace tamberlo::cli
