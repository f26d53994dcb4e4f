/*
 * Builds the JSON record of one completed run from its stored vectors and matrices. RunRecordJson
 * joins the sections, each made by its own helper, and the options decide whether deviations or
 * pairs are written. Statistics stay in extended precision through the arithmetic here and are
 * narrowed by Figure as they enter the JSON. Sections with a simulated base rate merge in the
 * fragment from BaseRate, and both kinds of difference share DifferenceItem.
 */
#include "kelvane/RunRecordJson.h"

#include "Metrics_Papers/base_rates/base_rates.h"
#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"
#include "kelvane/CaseOptions.h"

#include <cmath>
#include <string>

namespace kelvane {
namespace {

double Figure(extended x)
{
    return static_cast<double>(x);
}

// Returns a fragment that callers merge into their own object with update, so these two key names
// must not be used there for anything else. The error assumes that the percentage was estimated
// from kMonteCarloProfiles cases.
Json BaseRate(extended percent)
{
    return { { "base_rate_percent", Figure(percent) },
        { "base_rate_se_percent", BaseRateStandardErrorPercent(percent, kMonteCarloProfiles) } };
}

Json Options(const ReportOptions& options)
{
    // The criterion is stored as a row number; at() throws for a row outside the table, including
    // a negative one, which the cast turns into a huge index.
    return { { "differences", DifferencesName(options) }, { "bonferroni", options.Bonferroni == 1 },
        { "criterion_percent", kCriterionPercents.at(static_cast<std::size_t>(options.RadioGroup1)) } };
}

Json Indexes(const AnalysisRun& run)
{
    Json indexes = Json::object();
    for (int i = 1; i <= kIndexCount; ++i) {
        // Creates the key and refers to its value. An ordered_json object keeps its members in a
        // vector, so adding another key can invalidate this reference; it is used only within its
        // own pass of the loop.
        Json& index = indexes[kIndexAbbreviations[static_cast<std::size_t>(i)]];
        if (!run.required[i]) {
            // An Index without a score keeps its key but has only a null score, so the entries of
            // its other vectors are never read.
            index = { { "score", nullptr } };
            continue;
        }
        index = { { "score", Figure(run.Scores_vec[i]) }, { "z", Figure(run.z_vec[i]) },
            { "ci95_lower", Figure(run.Lower_vec[i]) }, { "ci95_upper", Figure(run.Upper_vec[i]) },
            { "percentile_rank", Figure(run.PR_vec[i]) } };
    }
    return indexes;
}

Json LowScores(const AnalysisRun& run)
{
    Json low = { { "count", run.kLow } };
    low.update(BaseRate(run.pctLow));
    // Computed here, where it is shown, unless a batch has already filled it in.
    const ExactBaseRate exact = run.lowExact ? *run.lowExact : ExactLowBaseRate(run);
    low["exact_percent"] = Figure(exact.percent);
    low["exact_error_percent"] = Figure(exact.errorPercent);
    low["cutoff_z"] = Figure(run.low_cutoff);
    return low;
}

// The fields shared by a deviation and a pairwise difference, after the
// figure itself (named `name`).
struct DifferenceFigures {
    // Both callers fill this by position. Reordering these members, or the initialisers, would
    // still compile and would put figures under the wrong keys.
    extended value, lower, upper, p1, p2, abnormal, abnormalEitherSign;
    bool significant1, significant2;
};

Json DifferenceItem(const char* name, const DifferenceFigures& f, bool withBonferroni)
{
    Json item = { { name, Figure(f.value) }, { "ci95_lower", Figure(f.lower) },
        { "ci95_upper", Figure(f.upper) }, { "p_one_tailed", Figure(f.p1) }, { "p_two_tailed", Figure(f.p2) },
        { "abnormality_percent", Figure(f.abnormal) },
        { "abnormality_percent_either_sign", Figure(f.abnormalEitherSign) } };
    // Without the correction the two keys are absent, not false, so a reader cannot mistake "not
    // tested" for "not significant".
    if (withBonferroni) {
        item["significant_one_tailed"] = f.significant1;
        item["significant_two_tailed"] = f.significant2;
    }
    return item;
}

// Covers only the first kProfileIndexCount Indexes and leaves out one without a score altogether,
// whereas Indexes writes a null score for it.
Json Deviations(const AnalysisRun& run, bool withBonferroni)
{
    Json items = Json::object();
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        if (!run.required[i])
            continue;
        items[kIndexAbbreviations[static_cast<std::size_t>(i)]] = DifferenceItem("deviation",
            { run.Dev_vec[i], run.DevLower_vec[i], run.DevUpper_vec[i], run.DevP1_vec[i], run.DevP2_vec[i],
                run.DevAbn1_vec[i], run.DevAbn2_vec[i], run.DevSig1_vec[i], run.DevSig2_vec[i] },
            withBonferroni);
    }
    Json deviations = { { "case_mean", Figure(run.CaseMean) }, { "items", std::move(items) },
        { "abnormal_count", run.kDev } };
    deviations.update(BaseRate(run.pctDev));
    deviations["cutoff_z"] = Figure(run.large_cutoff);
    return deviations;
}

// The pairs j < i in the report's order; the matrices hold pair (j, i)
// below the diagonal at [i, j] and above it at [j, i], the difference being
// score j minus score i. The report doubles the one-tailed probability and
// the one-tailed abnormality for their two-tailed columns.
Json Pairs(const AnalysisRun& run, bool withBonferroni)
{
    Json items = Json::object();
    for (int j = 1; j < kProfileIndexCount; ++j)
        for (int i = j + 1; i <= kProfileIndexCount; ++i) {
            if (!run.required[j] || !run.required[i])
                continue;
            // For j = 1 and i = 2, the difference and its lower limit come from row 2, column 1;
            // the upper limit, probability, abnormality and both flags come from row 1, column 2.
            // Exchanging the subscripts would silently pick up a different statistic.
            const extended p1 = run.PairRel_mat(j, i);
            const extended abnormal = run.PairAbn_mat(j, i);
            const std::string key = std::string(kIndexAbbreviations[static_cast<std::size_t>(j)]) + "-"
                + kIndexAbbreviations[static_cast<std::size_t>(i)];
            items[key] = DifferenceItem("difference",
                { run.PairRel_mat(i, j), run.PairLimits_mat(i, j), run.PairLimits_mat(j, i), p1, 2 * p1,
                    abnormal, 2 * abnormal, run.PairSig1_mat(j, i), run.PairSig2_mat(j, i) },
                withBonferroni);
        }
    Json pairs = { { "items", std::move(items) }, { "abnormal_count", run.kPair } };
    pairs.update(BaseRate(run.pctPair));
    pairs["cutoff_z"] = Figure(run.large_cutoff);
    return pairs;
}

Json Mahalanobis(const AnalysisRun& run)
{
    return { { "chi_square", Figure(run.MahalD2) }, { "df", run.MahalDF }, { "p", Figure(run.MahalP) },
        { "percent_more_unusual", Figure(100 * run.MahalP) } };
}

} // namespace

// Dividing an extended value by cases avoids integer division. For 5 percent and 1,000,000 cases,
// p is 0.05, p(1 - p) / cases is 4.75e-8, and the result is about 0.0218 percent. At 0 or 100
// percent the result is 0; cases must be positive and percent within 0 to 100, or the root has no
// usable value.
double BaseRateStandardErrorPercent(extended percent, long cases)
{
    const extended p = percent / 100;
    return Figure(100 * sqrt(p * (1 - p) / cases));
}

Json RunRecordJson(const AnalysisRun& run, const ReportOptions& options, UniformState start)
{
    const bool withBonferroni = options.Bonferroni == 1;
    Json record = { { "schema", kJsonSchemaVersion }, { "options", Options(options) },
        { "indexes", Indexes(run) }, { "low_scores", LowScores(run) } };
    // Exactly one of the two keys is written, and any option value other than 1 gives pairs. Since
    // the object keeps insertion order, it falls between low_scores and mahalanobis.
    if (options.Pairs_vs_Deviations == 1)
        record["deviations"] = Deviations(run, withBonferroni);
    else
        record["pairs"] = Pairs(run, withBonferroni);
    record["mahalanobis"] = Mahalanobis(run);
    record["monte_carlo"]
        = { { "cases", kMonteCarloProfiles }, { "start_state", Json::array({ start.seed1, start.seed2 }) } };
    return record;
}

} // namespace kelvane
