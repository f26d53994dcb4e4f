/*
 * Joins a run's summary to its lines, leaving the chart empty for the caller to fill, and picks
 * the writer: Odt or, for any other format, HTML.
 */
#include "Letter/ReportDocument.h"

#include "Letter/LetterSummary.h"

namespace kelvane {

DocumentReport ComputedDocumentReport(
    const ReportLines& lines, const AnalysisRun& run, const ReportOptions& options)
{
    return { WriteLetterSummary(run, options), lines, std::nullopt };
}

std::string WriteReportDocument(const ReportDocument& document, DocumentFormat format)
{
    return format == DocumentFormat::Odt ? WriteDocumentOdt(document) : WriteDocumentHtml(document);
}

std::string ReportHeading(int n)
{
    return "Report " + std::to_string(n);
}

} // namespace kelvane
