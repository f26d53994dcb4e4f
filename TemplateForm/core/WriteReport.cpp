/*
 * Builds the normative model once and passes it to the score and difference writers, which add to
 * one shared list, so the order of the calls is the order of the report.
 */
#include "TemplateForm/core/WriteReport.h"

#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportDifferences.h"
#include "TemplateForm/core/ReportInputs.h"
#include "TemplateForm/core/ReportScores.h"

namespace kelvane {

ReportLines WriteReport(const AnalysisRun& run, const ReportOptions& options, bool viewHoldsText)
{
    // The model must be filled before the writers below take labels and marks from it.
    NormativeModel model;
    BuildNormativeModel(model);
    ReportLines report;
    AppendReportInputs(report, viewHoldsText, options);
    AppendReportScores(report, run, model);
    AppendReportDifferences(report, run, model, options);
    return report;
}

} // namespace kelvane
