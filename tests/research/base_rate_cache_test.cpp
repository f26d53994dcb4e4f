// The batch's shared base rates against the simulation a freshly started
// program runs for each case: equal to the last bit for every count, with
// fewer simulations than cases; the exact base rate of low scores likewise.
#include "Research/BaseRateCache.h"
#include "TemplateForm/core/ComputationStage.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// IM and DM given: counts of abnormally low scores and deviations 0..2,
// of pairwise differences 0..1.
AnalysisRun CaseWithCounts(int kLow, int kDev, int kPair, int criterion)
{
    AnalysisRun run;
    run.required[1] = run.required[5] = true;
    run.Scores_vec[1] = 80;
    run.Scores_vec[5] = 95;
    ComputeCaseStatistics(run, criterion);
    run.kLow = kLow;
    run.kDev = kDev;
    run.kPair = kPair;
    return run;
}

TEST(BaseRateCache, GivesEachCaseTheFiguresOfItsOwnFreshStart)
{
    const UniformState start { 4242, 777 };
    BaseRateCache cache(start);
    struct Counts {
        int kLow, kDev, kPair, criterion;
    };
    const Counts cases[] = { { 1, 2, 1, 4 }, { 2, 1, 0, 4 }, { 1, 2, 1, 4 }, { 0, 0, 1, 4 }, { 2, 2, 1, 4 },
        { 1, 1, 1, 0 }, { 1, 2, 1, 4 } };
    for (const Counts& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kLow << c.kDev << c.kPair << " criterion " << c.criterion);
        AnalysisRun shared = CaseWithCounts(c.kLow, c.kDev, c.kPair, c.criterion);
        SetUniformState({ 1, 1 }); // wherever the stream stands, the cache starts from its own state
        cache.FillBaseRates(shared, c.criterion);

        AnalysisRun fresh = CaseWithCounts(c.kLow, c.kDev, c.kPair, c.criterion);
        SetUniformState(start);
        EstimateBaseRates(fresh);
        EXPECT_EQ(shared.pctLow, fresh.pctLow);
        EXPECT_EQ(shared.pctDev, fresh.pctDev);
        EXPECT_EQ(shared.pctPair, fresh.pctPair);
        ASSERT_TRUE(shared.lowExact.has_value());
        const ExactBaseRate freshExact = ExactLowBaseRate(fresh);
        EXPECT_EQ(shared.lowExact->percent, freshExact.percent);
        EXPECT_EQ(shared.lowExact->errorPercent, freshExact.errorPercent);
    }
    // One simulation gives every count under a criterion; the 1% criterion
    // is its own simulation.
    EXPECT_EQ(cache.simulations(), 2);
    // Exact rates: kLow 1, 2, 0 at 5% and 1 at 25%.
    EXPECT_EQ(cache.exactComputations(), 4);
}

} // namespace
} // namespace kelvane
