// The reports of a session as one PDF file: the pages PaintReportPages lays
// out on A4 paper, written whole or not at all. Save as PDF and
// kelvane-report --pdf write it.
#pragma once

#include "ReportFiles/ReportPages.h"

#include <QString>

#include <vector>

namespace kelvane {

// The PDF's title of a saved report.
inline constexpr char kReportPdfTitle[] = "Kelvane report";

// Writes the reports to a PDF on A4 paper laid out by PaintReportPages:
// each report's text as Print All prints it, followed by its chart's page.
// Throws std::runtime_error naming the file and the reason when it cannot be
// written.
void WriteReportPdf(const std::vector<ReportSection>& sections, const QString& path);

} // namespace kelvane
