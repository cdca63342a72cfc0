// SPDX-License-Identifier: GPL-3.0-or-later
// A design on paper: its words and figures, then its chart, on A4 pages of a PDF file.
#pragma once

#include "plot/chart.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace tamberlo::plot {

// A part of a report: a heading and its lines, each a paragraph that wraps at the page's
// width, or, preformatted, kept as it is in a fixed-pitch font small enough for the widest.
struct ReportBlock {
    std::string heading; // "Figures"; none where empty
    std::vector<std::string> lines;
    bool preformatted = false;
};

// Everything one report shows, each text worded in full by whoever made the design.
struct ReportData {
    std::string title; // "UC3842/43: 100 kHz at 45 % maximum duty"
    std::vector<ReportBlock> blocks; // in the order they are printed
    ChartData chart; // drawn after the blocks, on the first page where it fits there
    std::string footer; // at the foot of every page: "Tamberlo 1.0.0"
};

// The time a report says it was made: SOURCE_DATE_EPOCH where it is set to a number of
// seconds, so that the same design gives the same bytes, otherwise now.
std::int64_t reportCreationTime();

// The report as the bytes of a PDF file of A4 pages, written by Qt's own PDF writer: the
// same data and time always give the same bytes. Needs a QGuiApplication for its fonts.
QByteArray renderReport(const ReportData &data, std::int64_t creationTime);

} // namespace tamberlo::plot
