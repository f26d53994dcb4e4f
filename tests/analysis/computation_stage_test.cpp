// The computation stage on whole runs. Expected figures were computed
// independently (NumPy, closed-form normal and chi-square tails) from the
// published norms, to the decimals given.
#include "TemplateForm/core/ComputationStage.h"

#include "Metrics_Papers/base_rates/base_rates.h"
#include "TemplateForm/core/NormativeModel.h"
#include "distrib/UniformRandom.h"
#include "numfmt/NumberFormat.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvane {
namespace {

using test_support::RecordingPlatform;

// Score sets go through RunWith into an AnalysisRun, the stage fills that run in place, and the
// checks read its vectors, triangular matrices, counts and percentages. The abnormality counts and
// cut-offs found from the scores feed the simulated base rates, and ExactLowBaseRate later works
// from the same run. The simulation draws from one shared uniform stream, so a test that compares
// simulated figures sets the stream's state before each run. Recorded platform messages are
// expected to stay empty.
constexpr int k5Percent = 4; // RadioGroup1 item

// Scores in Index order; a negative score leaves the field empty.
AnalysisRun RunWith(std::initializer_list<extended> scores)
{
    // Slots are 1-based, so the counter is raised before each use. Zero counts as a given score.
    // An empty field still gets 100, so code that ignored required would compute with a plausible
    // score instead of failing visibly.
    AnalysisRun run;
    int i = 0;
    for (extended score : scores) {
        ++i;
        run.required[i] = score >= 0;
        run.Scores_vec[i] = run.required[i] ? score : 100.0L;
    }
    return run;
}

// Scans row by row, so expected lists must be sorted by first and then second Index. Both
// triangles and the diagonal are visited: a flag set at (3,1) as well as (1,3) would show up as an
// extra pair.
std::vector<std::pair<int, int>> FlaggedPairs(const tBoolean_matrix& flags)
{
    std::vector<std::pair<int, int>> flagged;
    for (int i = 1; i <= kProfileIndexCount; ++i)
        for (int j = 1; j <= kProfileIndexCount; ++j)
            if (flags(i, j))
                flagged.emplace_back(i, j);
    return flagged;
}

// Returns the flagged Indexes in ascending order; slot 6, the Total Scale, is not looked at.
std::vector<int> FlaggedIndexes(const tBoolean_vector& flags)
{
    std::vector<int> flagged;
    for (int i = 1; i <= kProfileIndexCount; ++i)
        if (flags[i])
            flagged.push_back(i);
    return flagged;
}

TEST(RunComputations, AllSixIndexes)
{
    RecordingPlatform platform;
    SetUniformState(kUniformStartState);
    AnalysisRun run = RunWith({ 120, 100, 70, 95, 80, 60 });
    RunComputations(run, k5Percent);

    // A score of 120 gives (120 - 100) / 15 = 1.3333, and 60 gives -2.6667.
    EXPECT_NEAR(run.z_vec[1], 1.3333L, 0.00005L);
    EXPECT_NEAR(run.z_vec[6], -2.6667L, 0.00005L);
    // The limits are 120 -/+ 1.959964 x 5.1962, that is 120 -/+ 10.1843.
    EXPECT_NEAR(run.Lower_vec[1], 109.8157L, 0.00005L);
    EXPECT_NEAR(run.Upper_vec[1], 130.1843L, 0.00005L);
    // Percentile ranks are percentages: a score of 70 is z = -2, with 2.2750% below it.
    EXPECT_NEAR(run.PR_vec[3], 2.2750L, 0.00005L);
    EXPECT_EQ(run.low_cutoff, -1.644854L);
    EXPECT_EQ(run.large_cutoff, 1.959964L);

    // The mean covers the five Indexes only: 465 / 5 = 93. With the Total Scale's 60 it would be
    // 87.5, and every deviation below would shift.
    EXPECT_NEAR(run.CaseMean, 93.0L, 1e-15L);
    const extended deviations[] = { 27, 7, -23, 2, -13 };
    for (int i = 1; i <= kProfileIndexCount; ++i)
        EXPECT_NEAR(run.Dev_vec[i], deviations[i - 1], 1e-15L) << "Index " << i;
    EXPECT_NEAR(run.DevP1_vec[5], 0.009125L, 0.0000005L);
    EXPECT_NEAR(run.DevAbn1_vec[2], 27.4494L, 0.00005L);
    // The two triangles hold different things. Below the diagonal, entry (row, column) is the
    // column's score minus the row's, here 120 - 70; above it stands the one-tailed probability,
    // or in PairAbn_mat the percentage. Swapping the subscripts therefore reads another quantity,
    // not the same one with its sign changed.
    EXPECT_EQ(run.PairRel_mat(3, 1), 50.0L); // IM minus La
    EXPECT_NEAR(run.PairRel_mat(1, 2), 0.0092111L, 0.00000005L);
    EXPECT_EQ(run.PairAbn_mat(4, 3), -25.0L); // La minus At
    EXPECT_NEAR(run.PairAbn_mat(1, 3), 0.0669L, 0.00005L);

    // La is the only abnormally low score (the Total Scale is never counted);
    // IM and La deviate abnormally; IM-La and IM-DM differ abnormally.
    EXPECT_EQ(run.kLow, 1);
    // Like kLow, these counts come from the case's own results and set what the base rates below
    // are rates of.
    EXPECT_EQ(run.kDev, 2);
    EXPECT_EQ(run.kPair, 2);

    // Holm would add (2,5) to the one-tailed pairs; five passes do not reach it.
    EXPECT_EQ(FlaggedPairs(run.PairSig1_mat),
        (std::vector<std::pair<int, int>> { { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 }, { 2, 3 }, { 3, 4 } }));
    // The pair (1,2) drops out here: its one-tailed probability of 0.0092 doubles to 0.0184.
    EXPECT_EQ(FlaggedPairs(run.PairSig2_mat),
        (std::vector<std::pair<int, int>> { { 1, 3 }, { 1, 4 }, { 1, 5 }, { 2, 3 }, { 3, 4 } }));
    // DM, with a one-tailed probability of 0.009125, is flagged in this list but not in the
    // two-tailed one.
    EXPECT_EQ(FlaggedIndexes(run.DevSig1_vec), (std::vector<int> { 1, 3, 5 }));
    EXPECT_EQ(FlaggedIndexes(run.DevSig2_vec), (std::vector<int> { 1, 3 }));

    EXPECT_NEAR(run.MahalD2, 16.4110L, 0.00005L);
    EXPECT_NEAR(run.MahalP, 0.0057635L, 0.00000005L);
    EXPECT_EQ(run.MahalDF, 5);

    // The Monte Carlo comes last and is the only user of the uniform source.
    EXPECT_EQ(Format("%3.2f", { run.pctLow }, '.'), "17.96");
    // Replays the simulation directly from the same start state, with the counts 1, 2 and 2 found
    // above. The results must match to the last bit, so a single extra draw before or within the
    // stage's simulation would break the equality.
    NormativeModel model;
    BuildNormativeModel(model);
    SetUniformState(kUniformStartState);
    extended pctLow = 0, pctDev = 0, pctPair = 0;
    get_MC_estimate_percent_abnorm_SUBSET_E(model.Corr_mat, kProfileIndexCount, run.required, 1, 2, 2,
        1.959964L, -1.644854L, pctLow, pctDev, pctPair);
    EXPECT_EQ(run.pctLow, pctLow);
    EXPECT_EQ(run.pctDev, pctDev);
    EXPECT_EQ(run.pctPair, pctPair);

    // The exact base rate is not in the report: a Compute leaves it to the
    // records that show it. At least one of the five Indexes below the 5%
    // cut-off: SciPy's sum over patterns
    // (tests/Metrics_Papers/make_mvn_references.py).
    EXPECT_FALSE(run.lowExact.has_value());
    // Worked out on request from the finished run. The result is a percentage, so the reference
    // proportion is multiplied by 100.
    const ExactBaseRate exact = ExactLowBaseRate(run);
    EXPECT_NEAR(exact.percent, 100 * 0.17965617870758324L, 1e-4L);
    EXPECT_LT(exact.errorPercent, 1e-6L);

    EXPECT_TRUE(platform.messages.empty());
}

TEST(RunComputations, TwoIndexes)
{
    RecordingPlatform platform;
    // No stream state is set, because the percentages checked here don't depend on which profiles
    // are drawn.
    AnalysisRun run = RunWith({ 130, -1, -1, -1, 80, 105 });
    RunComputations(run, k5Percent);

    EXPECT_NEAR(run.CaseMean, 105.0L, 1e-15L);
    EXPECT_NEAR(run.Dev_vec[1], 25.0L, 1e-15L);
    EXPECT_NEAR(run.Dev_vec[5], -25.0L, 1e-15L);
    EXPECT_EQ(run.PairRel_mat(5, 1), 50.0L);
    // Every entry outside the pair IM and DM must be zero. The empty fields hold 100, so a
    // difference computed by mistake would show, such as 130 - 100 = 30 at (2,1).
    for (int i = 1; i <= kProfileIndexCount; ++i)
        for (int j = 1; j <= kProfileIndexCount; ++j)
            if (!((i == 1 && j == 5) || (i == 5 && j == 1))) {
                EXPECT_EQ(run.PairRel_mat(i, j), 0.0L) << i << "," << j;
                EXPECT_EQ(run.PairAbn_mat(i, j), 0.0L) << i << "," << j;
            }
    // Each deviation is half the difference, with half its SD: 3.87 SDs.
    EXPECT_EQ(run.kLow, 0);
    EXPECT_EQ(run.kDev, 2);
    EXPECT_EQ(run.kPair, 1);
    // With no low score in the case, the rate is that of at least zero low scores, which every
    // profile meets; the exact rate is then 100 with no error.
    EXPECT_EQ(run.pctLow, 100.0L);
    EXPECT_EQ(ExactLowBaseRate(run).percent, 100.0L);
    EXPECT_EQ(ExactLowBaseRate(run).errorPercent, 0.0L);
    // With two Indexes, both deviations are abnormal exactly when the one difference is, so the
    // same simulated profiles count for both rates.
    EXPECT_EQ(run.pctDev, run.pctPair);
    EXPECT_NEAR(run.MahalD2, 15.1513L, 0.00005L);
    EXPECT_NEAR(run.MahalP, 0.0005128L, 0.00000005L);
    // The degrees of freedom follow the number of Indexes given, five in the full run and two
    // here. For 2 df the probability is exp(-15.1513 / 2) = 0.0005128.
    EXPECT_EQ(run.MahalDF, 2);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(RunComputations, TotalScaleMissingChangesOnlyItsOwnEntries)
{
    RecordingPlatform platform;
    SetUniformState(kUniformStartState);
    AnalysisRun withTotal = RunWith({ 120, 100, 70, 95, 80, 60 });
    RunComputations(withTotal, 0);

    // Back to the same start state, or the second run would draw other profiles and its
    // percentages could not be compared exactly.
    SetUniformState(kUniformStartState);
    AnalysisRun noTotal = RunWith({ 120, 100, 70, 95, 80, -1 });
    // Marks slot 6 with a value the stage would not produce there by itself, to show that it
    // leaves a missing Index's entries untouched.
    noTotal.z_vec[6] = noTotal.Lower_vec[6] = noTotal.Upper_vec[6] = noTotal.PR_vec[6] = -7;
    RunComputations(noTotal, 0);

    EXPECT_EQ(noTotal.low_cutoff, -0.67449L);
    EXPECT_EQ(noTotal.large_cutoff, 1.150349L);
    // The mark is checked first, then overwritten with the other run's value, so that the whole
    // vectors can be compared in one step.
    for (tVector AnalysisRun::*field :
        { &AnalysisRun::z_vec, &AnalysisRun::Lower_vec, &AnalysisRun::Upper_vec, &AnalysisRun::PR_vec }) {
        EXPECT_EQ((noTotal.*field)[6], -7.0L);
        (noTotal.*field)[6] = (withTotal.*field)[6];
        EXPECT_EQ(noTotal.*field, withTotal.*field);
    }
    // These need no such patching: deviations and pairs involve only the five Indexes, so slot 6
    // must agree already.
    for (tVector AnalysisRun::*field :
        { &AnalysisRun::Dev_vec, &AnalysisRun::DevP1_vec, &AnalysisRun::DevP2_vec, &AnalysisRun::DevLower_vec,
            &AnalysisRun::DevUpper_vec, &AnalysisRun::DevAbn1_vec, &AnalysisRun::DevAbn2_vec })
        EXPECT_EQ(noTotal.*field, withTotal.*field);
    for (tMatrix AnalysisRun::*field :
        { &AnalysisRun::PairRel_mat, &AnalysisRun::PairLimits_mat, &AnalysisRun::PairAbn_mat })
        EXPECT_EQ(noTotal.*field, withTotal.*field);
    EXPECT_EQ(noTotal.PairSig1_mat, withTotal.PairSig1_mat);
    EXPECT_EQ(noTotal.PairSig2_mat, withTotal.PairSig2_mat);
    EXPECT_EQ(noTotal.DevSig1_vec, withTotal.DevSig1_vec);
    EXPECT_EQ(noTotal.DevSig2_vec, withTotal.DevSig2_vec);
    EXPECT_EQ(noTotal.CaseMean, withTotal.CaseMean);
    EXPECT_EQ(std::make_tuple(noTotal.kLow, noTotal.kDev, noTotal.kPair),
        std::make_tuple(withTotal.kLow, withTotal.kDev, withTotal.kPair));
    EXPECT_EQ(std::make_tuple(noTotal.MahalD2, noTotal.MahalP, noTotal.MahalDF),
        std::make_tuple(withTotal.MahalD2, withTotal.MahalP, withTotal.MahalDF));
    EXPECT_EQ(std::make_tuple(noTotal.pctLow, noTotal.pctDev, noTotal.pctPair),
        std::make_tuple(withTotal.pctLow, withTotal.pctDev, withTotal.pctPair));
    const ExactBaseRate noTotalExact = ExactLowBaseRate(noTotal);
    const ExactBaseRate withTotalExact = ExactLowBaseRate(withTotal);
    EXPECT_EQ(std::make_pair(noTotalExact.percent, noTotalExact.errorPercent),
        std::make_pair(withTotalExact.percent, withTotalExact.errorPercent));
    EXPECT_TRUE(platform.messages.empty());
}

TEST(RunComputations, EqualScoresRaiseNoIntegrationWarning)
{
    RecordingPlatform platform;
    AnalysisRun run = RunWith({ 90, 90, 90, 90, 90, 90 });
    RunComputations(run, k5Percent);
    // Every deviation and difference is zero, so two-tailed figures are at their maximum (1 and
    // 100%) and one-tailed ones at the middle (0.5 and 50%).
    EXPECT_EQ(run.DevP2_vec[3], 1.0L);
    EXPECT_EQ(run.DevAbn2_vec[3], 100.0L);
    EXPECT_EQ(run.PairRel_mat(2, 4), 0.5L);
    EXPECT_EQ(run.PairAbn_mat(2, 4), 50.0L);
    // No deviation or difference is abnormal, so both rates are for at least zero of them.
    EXPECT_EQ(run.pctDev, 100.0L);
    EXPECT_EQ(run.pctPair, 100.0L);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(ExactLowBaseRate, DrawsNothingFromTheUniformSource)
{
    AnalysisRun run = RunWith({ 70, 75, 100, 72, 90, 80 });
    // Only the case statistics are needed: they supply the cut-offs and kLow without running the
    // simulation.
    ComputeCaseStatistics(run, k5Percent);
    // Differs from the start state, so that resetting the stream would be noticed as well as
    // drawing from it.
    const UniformState somewhere { 12345, 67890 };
    SetUniformState(somewhere);
    const ExactBaseRate exact = ExactLowBaseRate(run);
    EXPECT_EQ(GetUniformState(), somewhere);
    // The scores 70, 75 and 72 lie below -1.644854 SDs; 75 only just, at -1.6667.
    EXPECT_EQ(run.kLow, 3);
    EXPECT_GT(exact.percent, 0.0L);
}

// The simulation of a freshly started program against the exact rate of
// the same count: within four of the simulation's standard errors
// (sqrt(p (1 - p) / profiles), p the exact proportion).
TEST(ExactLowBaseRate, FreshStartSimulationLiesWithinItsStandardErrors)
{
    struct Case {
        std::initializer_list<int> given; // 1 = IM .. 5 = DM
        int criterion;
        int kLow;
    };
    const Case cases[] = {
        { { 1, 2, 3, 4, 5 }, k5Percent, 1 },
        { { 1, 2, 3, 4, 5 }, 0, 3 },
        { { 1, 3, 5 }, 6, 2 },
        { { 2, 4 }, 1, 2 },
    };
    NormativeModel model;
    BuildNormativeModel(model);
    for (const Case& c : cases) {
        // No scores are entered. The fields the low-score rate depends on are set by hand, which
        // allows counts and criteria to be combined freely.
        AnalysisRun run;
        for (int i : c.given)
            run.required[i] = true;
        run.kLow = c.kLow;
        run.low_cutoff = model.CriterionTable[c.criterion].low_cutoff;
        run.large_cutoff = model.CriterionTable[c.criterion].large_cutoff;
        // Each case starts afresh, so its result is repeatable and doesn't depend on the cases
        // before it.
        SetUniformState(kUniformStartState);
        EstimateBaseRates(run);
        const extended exact = ExactLowBaseRate(run).percent;
        const extended p = exact / 100;
        // In percentage points, like both rates. For p = 0.17966 the root of p (1 - p) is 0.3839,
        // so the standard error is 38.39 divided by the root of the number of profiles.
        const extended se = 100 * sqrt(p * (1 - p) / kMonteCarloProfiles);
        EXPECT_LT(fabs(run.pctLow - exact), 4 * se)
            << "criterion " << c.criterion << ", k " << c.kLow << ": " << run.pctLow << " vs " << exact;
    }
}

} // namespace
} // namespace kelvane
