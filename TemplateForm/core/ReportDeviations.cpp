// The deviation sections of the report: each of the five Indexes against
// the case's mean Index score.
#include "TemplateForm/core/ReportSections.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

// One line per Index 1..kProfileIndexCount: `available(i)` for an Index with a score, the
// dash line `missing` after its label otherwise.
template <typename LineOfIndex>
void AppendIndexRows(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model,
    const char* missing, LineOfIndex available)
{
    // Stops before the Total Scale Index, which has no deviation label: DevLabels ends at
    // kProfileIndexCount.
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        const std::string lead = " " + model.DevLabels[static_cast<std::size_t>(i)];
        // available(i) is called only when the Index has a score, so the record's figures for a
        // missing Index are not read. The label is printed either way, which keeps the number of
        // rows fixed.
        lines.push_back(lead + (run.required[i] ? available(i) : std::string(missing)));
    }
}

// Reports each test as a mark taken from DevSig1_vec and DevSig2_vec instead of a p value, and
// shows no confidence limits. The outcomes are read from the record as they stand, so the
// correction has to be applied before the report is written.
void AppendReliabilityWithBonferroni(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model)
{
    lines.emplace_back(" RELIABLITY of Index score deviations from the case's mean Index score (with "
                       "Bonferroni correction):");
    lines.push_back(Format(" Case's mean Index score = %3.2f ", { run.CaseMean }));
    lines.push_back(UnderscoreRule(96));
    lines.emplace_back(" Index                          Deviation             One-tailed p               "
                       "Two-tailed p       ");
    lines.push_back(UnderscoreRule(96));
    AppendBlankLines(lines, 1);
    AppendIndexRows(lines, run, model,
        "                  ---                   ---                        --- ", [&](int i) {
            // The model's two marks are eight characters each, so the fixed gap of 19 blanks keeps
            // the two-tailed column aligned whichever mark comes first. A mark of another length
            // would shift it.
            return Format("               %6.2f                ", { run.Dev_vec[i] })
                + SignificanceMark(model, run.DevSig1_vec[i]) + std::string(19, ' ')
                + SignificanceMark(model, run.DevSig2_vec[i]);
        });
    lines.push_back(UnderscoreRule(96));
    AppendBlankLines(lines, 2);
}

// The uncorrected counterpart: the same deviations to one decimal, with their 95% limits and the p
// values themselves. Its columns differ from the corrected table's, so it has its own headings,
// rule width and dash line, which must be changed together with the row format.
void AppendReliability(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model)
{
    lines.emplace_back(" RELIABLITY of Index score deviations from the case's mean Index score:");
    lines.push_back(Format(" Case's mean Index score = %3.2f ", { run.CaseMean }));
    lines.push_back(UnderscoreRule(104));
    lines.emplace_back(" Index                 Deviation    (  95% CI for deviation )        One-tailed p    "
                       "     Two-tailed p   ");
    lines.push_back(UnderscoreRule(104));
    AppendBlankLines(lines, 1);
    AppendIndexRows(lines, run, model,
        "          ---      (     ---  to     ---   )           ------              ------", [&](int i) {
            // The values are matched to the conversions by position: deviation, lower limit, upper
            // limit, one-tailed p, two-tailed p. Reordering one list without the other would put
            // figures under the wrong heading.
            return Format("   %10.1f      ( %7.1f  to %7.1f   )          %7.4f             %7.4f",
                { run.Dev_vec[i], run.DevLower_vec[i], run.DevUpper_vec[i], run.DevP1_vec[i],
                    run.DevP2_vec[i] });
        });
    lines.push_back(UnderscoreRule(104));
    AppendBlankLines(lines, 2);
}

// Writes the table of percentages, then the count of abnormal deviations and its base rate. It
// reads kDev and pctDev as well as the vectors, so the base rates must be in the record by then
// unless the count is zero.
void AppendAbnormality(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model)
{
    AppendBlankLines(lines, 1);
    lines.emplace_back(
        " ABNORMALITY of Index score deviations from the case's mean Index score, i.e., percentage of");
    lines.emplace_back(
        " population estimated to obtain a larger deviation in same direction; the final column records the");
    lines.emplace_back(" percentage regardless of sign (the count of the case's number of abnormal "
                       "deviations is based on this");
    lines.emplace_back(" latter column):");
    lines.push_back(Format(" Case's mean index score =  %3.2f", { run.CaseMean }));
    lines.push_back(UnderscoreRule(103));
    lines.emplace_back(" Index               Deviation          Percentage of population       Percentage "
                       "with larger deviations");
    lines.emplace_back(
        "                                         with larger deviations               regardless of sign ");
    lines.push_back(UnderscoreRule(103));
    AppendBlankLines(lines, 1);
    AppendIndexRows(lines, run, model,
        "        ---                    -----                                -----", [&](int i) {
            // Both abnormality figures are printed unscaled under percentage headings, so the
            // record must hold them as percentages: 5 prints as 5.00, while a proportion of 0.05
            // would print as 0.05.
            return Format(" %10.1f               %10.2f                           %10.2f",
                { run.Dev_vec[i], run.DevAbn1_vec[i], run.DevAbn2_vec[i] });
        });
    lines.push_back(UnderscoreRule(105));
    lines.push_back(
        Format(" NUMBER of case's deviation scores that meet criterion for abnormality = %2d", { run.kDev }));
    // Everyone shows zero or more abnormal deviations, so a count of 0 is reported as 100% without
    // reading pctDev. That text does not pass through Format, which is why its percent sign is
    // single while the other branch writes %%.
    lines.push_back(run.kDev == 0
            ? std::string(" PERCENTAGE of normal population expected to exhibit this number or "
                          "more of abnormal deviations = 100%")
            : Format(" PERCENTAGE of normal population expected to exhibit this number or more "
                     "of abnormal deviations = %3.2f%%",
                { run.pctDev }));
}

} // namespace

// Chooses one of the two reliability tables and follows it with the abnormality table in both
// cases, since the Bonferroni option bears only on the significance tests. Each reliability table
// ends with two blank lines and the abnormality table opens with one more, so changing the gap
// between them involves both places.
void AppendDeviationSections(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, bool withBonferroni)
{
    AppendBlankLines(lines, 1);
    if (withBonferroni)
        AppendReliabilityWithBonferroni(lines, run, model);
    else
        AppendReliability(lines, run, model);
    AppendAbnormality(lines, run, model);
}

} // namespace kelvane
