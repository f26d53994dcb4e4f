// kelvane-report's files: the report as a PDF (its pages and the chart page,
// as Save as PDF... writes them) and the profile chart as PNG, SVG or PDF.
// They are drawn with Qt's painter offscreen, so they need no display; the
// tool starts Qt only when one of them is asked for.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportText.h"

#include <iosfwd>
#include <string>

namespace kelvane {

// True for a chart file's name: one ending in .png, .svg or .pdf, in any case.
bool IsChartFileName(const std::string& path);

// Writes the report's lines to pdfPath and the chart of run to chartPath;
// an empty path writes nothing. Returns false after telling err what could
// not be written.
bool WriteReportFiles(const ReportLines& lines, const AnalysisRun& run, const std::string& pdfPath,
    const std::string& chartPath, std::ostream& err);

} // namespace kelvane
