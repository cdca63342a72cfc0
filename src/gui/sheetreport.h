// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's report: its figures, pairs, worst case, messages, command line and
// chart, on the report's pages. Built only where the chart module is (TAMBERLO_PLOT).
#pragma once

#include "gui/sheetmodel.h"
#include "plot/report.h"

#include <QString>

#include <optional>
#include <string>

namespace tamberlo::gui {

// What the report shows of the sheet, with the selected pair's worst case. Only for a model
// with figures.
plot::ReportData sheetReport(const SheetModel &model);

// Writes the report of the sheet to path through the file writer; why not, where it cannot.
std::optional<std::string> writeSheetReport(const SheetModel &model, const QString &path);

} // namespace tamberlo::gui
