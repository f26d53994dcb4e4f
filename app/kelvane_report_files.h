// kelvane-report's files: the reports as a PDF (each report's pages and its
// chart's page, as Save as PDF... writes them), the profile chart as PNG,
// SVG or PDF, and the reports as a letter-ready document (--format odt|html).
// They are drawn with Qt's painter offscreen, so they need no display; the
// tool starts Qt only when one of them is asked for.
#pragma once

#include "Letter/ReportDocument.h"
#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"
#include "kelvane/RepeatAssessment.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// True for a chart file's name: one ending in .png, .svg or .pdf, in any case.
bool IsChartFileName(const std::string& path);

// One Compute's report: the lines it appended, its run record and options.
struct ComputedReport {
    ReportLines lines;
    std::shared_ptr<const AnalysisRun> run;
    ReportOptions options;
    std::optional<ChangeFigures> change; // a repeat assessment whose section ends lines
};

// Writes the reports to pdfPath, each followed by its chart's page, and the
// chart of the last one to chartPath; an empty path writes nothing. The
// charts' numbers take the reports' decimal separator. Returns false after
// telling err what could not be written.
bool WriteReportFiles(const std::vector<ComputedReport>& reports, const std::string& pdfPath,
    const std::string& chartPath, char decimalSeparator, std::ostream& err);

// Writes the reports as one document in the format given to `out`, their
// summaries' numbers with the decimal separator of their lines. Returns
// false after telling err why the document could not be made.
bool WriteReportDocumentTo(const std::vector<ComputedReport>& reports, DocumentFormat format,
    char decimalSeparator, std::ostream& out, std::ostream& err);

} // namespace kelvane
