// The reports of a session as a document for a letter, written as a
// standalone HTML page or an OpenDocument text: the summary of each report
// first, then each report's text in a monospaced block exactly as the text
// report, followed by its chart. The chart's picture is drawn by the front
// end (a PNG); the writers only place it.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

struct DocumentChart {
    std::string png; // the PNG file's bytes
    int width = 0; // in pixels, for the picture's proportions
    int height = 0;
    std::string description; // for readers that cannot see it
};

// One report: the text of a Compute with its summary and chart, or text
// that no Compute wrote (the results' text before the first report), which
// has neither.
struct DocumentReport {
    std::vector<std::string> summary; // WriteLetterSummary's paragraphs
    ReportLines lines;
    std::optional<DocumentChart> chart;
};

struct ReportDocument {
    std::string title;
    std::vector<DocumentReport> reports;
};

// The report of a completed Compute: the lines it appended and the summary
// of its run record (with DecimalSeparator(), as its lines have); the front
// end adds the chart.
DocumentReport ComputedDocumentReport(
    const ReportLines& lines, const AnalysisRun& run, const ReportOptions& options);

// The title every front end gives the document.
inline constexpr char kReportDocumentTitle[] = "Kelvane reports";

// The heading of the n-th report that has a summary (1, 2, ...): "Report n".
std::string ReportHeading(int n);

enum class DocumentFormat { Html, Odt };

// The document in the format given: WriteDocumentHtml or WriteDocumentOdt.
std::string WriteReportDocument(const ReportDocument& document, DocumentFormat format);

// A standalone HTML page (UTF-8) with the charts inside it.
std::string WriteDocumentHtml(const ReportDocument& document);

// An OpenDocument text (.odt), the charts inside it.
std::string WriteDocumentOdt(const ReportDocument& document);

} // namespace kelvane
