// The pairwise sections of the report: the ten differences between the
// first five Indexes, in four groups by the first Index of the pair.
#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportSections.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

// The pairs (j, i) with j < i, grouped by j, one blank line between groups.
// `available(j, i)` gives the line after the pair name when both Indexes have
// scores, the dash line `missing` stands in otherwise.
template <typename LineOfPair>
void AppendPairRows(ReportLines& lines, const AnalysisRun& run, const char* missing, LineOfPair available)
{
    for (int j = 1; j < kProfileIndexCount; ++j) {
        if (j > 1)
            AppendBlankLines(lines, 1);
        for (int i = j + 1; i <= kProfileIndexCount; ++i) {
            const std::string lead = std::string(" ") + kIndexAbbreviations[static_cast<std::size_t>(j)]
                + " minus " + kIndexAbbreviations[static_cast<std::size_t>(i)];
            lines.push_back(
                lead + (run.required[j] && run.required[i] ? available(j, i) : std::string(missing)));
        }
    }
}

// The matrices hold each pair j < i below the diagonal at [i, j] and above
// it at [j, i] (difference score j minus score i).
void AppendReliabilityWithBonferroni(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model)
{
    lines.emplace_back(
        " RELIABLITY of pairwise differences between RBANS Index scores (with Bonferroni correction):");
    lines.push_back(UnderscoreRule(98));
    lines.emplace_back(" Index Pair        Difference  (95% CI for difference)         One-tailed p          "
                       " Two-tailed p ");
    lines.push_back(UnderscoreRule(98));
    AppendBlankLines(lines, 1);
    AppendPairRows(lines, run,
        "          --       (    --  to     --    )            -----                   -----",
        [&](int j, int i) {
            return Format("       %5.0f       (%6.0f  to %6.0f    )          ",
                       { run.PairRel_mat(i, j), run.PairLimits_mat(i, j), run.PairLimits_mat(j, i) })
                + SignificanceMark(model, run.PairSig1_mat(j, i)) + std::string(16, ' ')
                + SignificanceMark(model, run.PairSig2_mat(j, i));
        });
    lines.push_back(UnderscoreRule(98));
}

void AppendReliability(ReportLines& lines, const AnalysisRun& run)
{
    lines.emplace_back(" RELIABLITY of pairwise differences between Index scores:");
    lines.push_back(UnderscoreRule(95));
    lines.emplace_back(
        " Index Pair       Difference  (95% CI for difference)      One-tailed p        Two-tailed p");
    lines.push_back(UnderscoreRule(95));
    AppendBlankLines(lines, 1);
    AppendPairRows(lines, run, "          --      (    --  to     --    )         -----                -----",
        [&](int j, int i) {
            const extended p1 = run.PairRel_mat(j, i);
            return Format("       %5.0f      (%6.0f  to %6.0f    )      %8.3f             %8.3f  ",
                { run.PairRel_mat(i, j), run.PairLimits_mat(i, j), run.PairLimits_mat(j, i), p1, 2 * p1 });
        });
    lines.push_back(UnderscoreRule(95));
}

// The abnormality lines end in 1, 3 or 2 blanks by pair; the report has
// always been laid out so, and saved reports are compared with it.
std::string AbnormalityTrailingBlanks(int j, int i)
{
    if (j == 1 && i == 2)
        return " ";
    return j <= 2 ? "   " : "  ";
}

void AppendAbnormality(ReportLines& lines, const AnalysisRun& run)
{
    AppendBlankLines(lines, 2);
    lines.emplace_back(
        " ABNORMALITY of pairwise differences between Index scores, i.e., percentage of population "
        "estimated");
    lines.emplace_back(" to exhibit a larger difference in the same direction; the final column records the "
                       "percentage regardless");
    lines.emplace_back(
        " of sign (the count of the case's number of abnormal differences is based on this latter column):");
    lines.push_back(UnderscoreRule(103));
    lines.emplace_back(" Index Pair        Difference         Percentage of population        Percentage "
                       "with larger differences");
    lines.emplace_back(
        "                                      with larger differences                 regardless of sign");
    lines.push_back(UnderscoreRule(103));
    AppendBlankLines(lines, 1);
    AppendPairRows(lines, run, "          --                      ------                              ------",
        [&](int j, int i) {
            const extended pct = run.PairAbn_mat(j, i);
            return Format("       %5.0f                    %8.3f                            %8.3f",
                       { run.PairAbn_mat(i, j), pct, 2 * pct })
                + AbnormalityTrailingBlanks(j, i);
        });
    lines.push_back(UnderscoreRule(104));
    lines.push_back(Format(
        " NUMBER of case's pairwise differences that meet criterion for abnormality = %2d ", { run.kPair }));
    // With no abnormal difference this line reads "= %100%", percent sign
    // first, unlike its deviation counterpart; saved reports show it so.
    lines.push_back(run.kPair == 0
            ? std::string(" PERCENTAGE of normal population expected to exhibit this number or "
                          "more of abnormal differences = %100%")
            : Format(" PERCENTAGE of normal population expected to exhibit this number or more "
                     "of abnormal differences = %3.2f%%",
                { run.pctPair }));
}

} // namespace

void AppendPairwiseSections(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, bool withBonferroni)
{
    AppendBlankLines(lines, 1);
    if (withBonferroni)
        AppendReliabilityWithBonferroni(lines, run, model);
    else
        AppendReliability(lines, run);
    AppendAbnormality(lines, run);
}

} // namespace kelvane
