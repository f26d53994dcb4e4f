/*
 * Writes the second half of the report from a record that must already be filled: the options
 * choose deviation or pairwise sections, and the profile section follows either.
 */
#include "TemplateForm/core/ReportDifferences.h"

#include "TemplateForm/core/ReportSections.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

void AppendProfileSection(ReportLines& lines, const AnalysisRun& run)
{
    AppendBlankLines(lines, 2);
    lines.emplace_back(
        " MAHALANOBIS DISTANCE Index of the overall abnormality of the case's Index score profile: ");
    lines.push_back(
        Format(" Chi-square = %3.3f on %3d df,  p value = %2.5f", { run.MahalD2, run.MahalDF, run.MahalP }));
    // MahalP is a proportion, so it is scaled here: 0.05 prints as a p value of 0.05000 and as
    // 5.000%.
    lines.push_back(
        Format(" Percentage of normative population expected to exhibit a more unusual profile = %3.3f%% ",
            { 100 * run.MahalP }));
}

} // namespace

void AppendReportDifferences(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, const ReportOptions& options)
{
    const bool withBonferroni = options.Bonferroni == 1;
    // Only 1 selects deviations; any other value gives the pairwise sections.
    if (options.Pairs_vs_Deviations == 1)
        AppendDeviationSections(lines, run, model, withBonferroni);
    else
        AppendPairwiseSections(lines, run, model, withBonferroni);
    AppendProfileSection(lines, run);
}

} // namespace kelvane
