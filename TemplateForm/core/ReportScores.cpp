/*
 * Lays out figures the run already holds and calculates none itself: a row for each Index, then
 * the number of low scores and its base rate.
 */
#include "TemplateForm/core/ReportScores.h"

#include "numfmt/NumberFormat.h"

namespace kelvane {

void AppendReportScores(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model)
{
    lines.emplace_back(" OUTPUTS:");
    lines.emplace_back(
        " Index scores with confidence limits expressed on an Index score metric and as percentile ranks:");
    lines.push_back(UnderscoreRule(95));
    lines.emplace_back(
        " RBANS Index                              Score       (     95% CI    )            PR        ");
    lines.push_back(UnderscoreRule(95));
    AppendBlankLines(lines, 1);

    // Run vectors and labels are both read from 1, so i serves them all unshifted.
    for (int i = 1; i <= kIndexCount; ++i) {
        if (i == kIndexCount)
            AppendBlankLines(lines, 1); // the Total Scale stands apart
        const std::string lead = " " + model.IndexLabels[static_cast<std::size_t>(i)];
        // An empty field is stored as a score of 100.0 by ReadScoreFields, so without this test
        // the row would show a score nobody entered. Both row forms share their column widths, and
        // the dashes end where the numbers would; change them together.
        if (run.required[i])
            lines.push_back(lead
                + Format("        %6.0f        (%4.0f  to%6.0f )       %8.1f     ",
                    { run.Scores_vec[i], run.Lower_vec[i], run.Upper_vec[i], run.PR_vec[i] }));
        else
            lines.push_back(lead + "            --        (  --  to    -- )             --   ");
    }
    lines.push_back(UnderscoreRule(94));

    lines.push_back(
        Format(" NUMBER of case's Index scores classified as abnormally low (the Total Scale is excluded "
               "from count) = %2d",
            { run.kLow }));
    lines.emplace_back(
        " PERCENTAGE of normal population expected to exhibit this number or more of abnormally low scores:");
    // Everyone has zero or more low scores, so a count of 0 is 100% by definition and pctLow is
    // not read.
    lines.push_back(
        run.kLow == 0 ? std::string(" Percentage = 100%") : Format(" Percentage = %3.2f%%", { run.pctLow }));
    AppendBlankLines(lines, 2);
}

} // namespace kelvane
