// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheetreport.h"

#include "gui/sheetchart.h"
#include "words/command.h"

#include <QCoreApplication>

#include <algorithm>

namespace tamberlo::gui {

namespace {

// Turns the sheet's model into the data of a report and writes that out. sheetReport() copies the
// model's texts into titled blocks in a fixed order, while two helpers line figures and pairs up
// in columns padded with spaces, then adds the chart and the footer. writeSheetReport() renders
// the result and hands the bytes to the file writer. The model is only read, so it has to be
// updated beforehand.
constexpr std::size_t kCommandWidth = 80; // characters of a printed line of the command

using Size = decltype(QString().size()); // int in Qt 5, qsizetype in Qt 6

QString tr(const char *text)
{
    return QCoreApplication::translate("tamberlo::gui::SheetReport", text);
}

// Named figures as lines, their values aligned after the longest name.
std::vector<std::string> figureLines(const std::vector<Figure> &figures)
{
    // std::max() takes two arguments of one type, so the width has the type of QString::size()
    // under either Qt.
    Size width = 0;
    for (const Figure &f : figures)
        width = std::max(width, f.name.size());
    std::vector<std::string> lines;
    // Two spaces follow the longest name: with "Exact RT" (8 characters) as the longest, values
    // start after 10.
    for (const Figure &f : figures)
        lines.push_back((f.name.leftJustified(width + 2) + f.value).toStdString());
    return lines;
}

// The pairs under their columns' names, each column as wide as its widest cell.
std::vector<std::string> pairLines(const SheetModel &model)
{
    // The header is a row like the others, so a column is never narrower than its name.
    std::vector<QStringList> rows { QStringList { QStringLiteral("#") }
        + SheetModel::pairColumns() };
    int number = 0;
    for (const QStringList &cells : model.pairRows())
        rows.push_back(QStringList { QString::number(++number) } + cells);
    // The header sets the number of columns; cells beyond it are neither measured nor printed.
    std::vector<Size> widths(std::size_t(rows.front().size()), 0);
    for (const QStringList &row : rows)
        for (Size i = 0; i < row.size() && std::size_t(i) < widths.size(); ++i)
            widths[std::size_t(i)] = std::max(widths[std::size_t(i)], row[i].size());
    std::vector<std::string> lines;
    for (const QStringList &row : rows) {
        QString line;
        for (Size i = 0; i < row.size() && std::size_t(i) < widths.size(); ++i)
            line += row[i].leftJustified(widths[std::size_t(i)] + 2);
        // Drops the padding after the last cell.
        lines.push_back(line.trimmed().toStdString());
    }
    return lines;
}

} // namespace

plot::ReportData sheetReport(const SheetModel &model)
{
    plot::ReportData report;
    report.title = model.subject().toStdString();
    report.blocks.push_back({ tr("Figures").toStdString(), figureLines(model.figures()), true });
    if (!model.pairRows().empty())
        report.blocks.push_back({ model.pairsCaption().toStdString(), pairLines(model), true });
    // The caption decides, not the figures: it may say why there is no worst case, and then stands
    // over an empty block.
    if (!model.worstCaseCaption().isEmpty())
        report.blocks.push_back(
            { model.worstCaseCaption().toStdString(), figureLines(model.worstCase()), true });
    std::vector<std::string> messages;
    for (const Message &message : model.messages())
        messages.push_back(message.text.toStdString());
    // Keeps the block from being empty, so that the report says outright that there are no
    // warnings.
    if (messages.empty())
        messages.push_back(tr("None.").toStdString());
    report.blocks.push_back({ tr("Warnings").toStdString(), messages, false });
    report.blocks.push_back({ tr("The command line that gives these figures").toStdString(),
        commandLines(commandArguments(model.request()), kCommandWidth), true });
    report.chart = chartData(model);
    report.footer = "Tamberlo " TAMBERLO_VERSION;
    return report;
}

std::optional<std::string> writeSheetReport(const SheetModel &model, const QString &path)
{
    // Refused before anything is rendered, so the path stays untouched; an empty result means
    // success.
    if (!model.hasFigures())
        return std::string("there is no design to report");
    return plot::writeBytes(
        plot::renderReport(sheetReport(model), plot::reportCreationTime()), path);
}

} // namespace tamberlo::gui
