/*
 * Checks the way from reliabilities to limits around single scores: sem_vector turns standard
 * deviations and reliabilities into standard errors, which score_confidence_limits then spreads
 * around the scores. Rescaling to another metric and percentile ranks work from the scores, means
 * and standard deviations instead. Vectors are 1-based, and entries of Indexes not required keep
 * what the caller had in them.
 */
#include "Metrics_Papers/score_limits.h"

#include "tests/Metrics_Papers/normative_fixture.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using test_support::Fill;
using test_support::FlagsFrom;
using test_support::NormReliabilities;
using test_support::NormSds;
using test_support::VectorFrom;

TEST(SemVector, NormativeSemsToFourDecimals)
{
    // 15 * sqrt(1 - reliability) for reliabilities .88 .80 .85 .82 .83 .94.
    const extended expected[] = { 5.1962L, 6.7082L, 5.8095L, 6.3640L, 6.1847L, 3.6742L };
    tVector sems;
    sem_vector(6, NormSds(), NormReliabilities(), sems);
    for (int i = 1; i <= 6; ++i)
        EXPECT_NEAR(sems[i], expected[i - 1], 0.00005L) << "Index " << i;
}

TEST(RescaleScores, ZScoresAndOtherMetricsForRequiredIndexesOnly)
{
    const tVector scores = VectorFrom({ 85, 100, 130, 70 });
    const tBoolean_vector required = FlagsFrom({ true, true, true, false });
    tVector z = Fill(4, -7);
    // The last two numbers are the new mean and standard deviation, so 0 and 1 give plain z
    // scores: (85 - 100) / 15 = -1. With 50 and 10 below, the same score becomes 50 - 10 = 40.
    rescale_scores(scores, Fill(4, 100), NormSds(), 4, required, 0.0L, 1.0L, z);
    EXPECT_NEAR(z[1], -1.0L, 1e-15L);
    EXPECT_EQ(z[2], 0.0L);
    EXPECT_NEAR(z[3], 2.0L, 1e-15L);
    EXPECT_EQ(z[4], -7.0L); // not required: left as the caller had it

    tVector t;
    rescale_scores(scores, Fill(4, 100), NormSds(), 4, required, 50.0L, 10.0L, t);
    EXPECT_NEAR(t[1], 40.0L, 1e-15L);
    EXPECT_NEAR(t[3], 70.0L, 1e-15L);
}

TEST(ScoreConfidenceLimits, ScoreOf85WithReliability088)
{
    tVector sems;
    sem_vector(1, VectorFrom({ 15 }), VectorFrom({ 0.88L }), sems);
    EXPECT_NEAR(sems[1], 5.196L, 0.0005L);

    tVector lower;
    tVector upper;
    score_confidence_limits(1, VectorFrom({ 85 }), sems, FlagsFrom({ true }), 95.0L, true, lower, upper);
    // The half-width is 1.959964 * 5.196 = 10.18, taken off and added to 85.
    EXPECT_NEAR(lower[1], 74.82L, 0.005L);
    EXPECT_NEAR(upper[1], 95.18L, 0.005L);
}

TEST(ScoreConfidenceLimits, CriticalValueOneAndTwoTailed)
{
    // With a standard error of 1 the distance from score to limit is the critical value itself.
    // Two-tailed 95% leaves 2.5% in each tail, one-tailed 5% in one, hence the smaller value.
    const tVector unitSem = VectorFrom({ 1 });
    struct Case {
        bool two_tailed;
        extended critical; // standard-normal quantile of .975 or .95, six decimals
    };
    for (const Case c : { Case { true, 1.959964L }, Case { false, 1.644854L } }) {
        tVector lower;
        tVector upper;
        score_confidence_limits(
            1, VectorFrom({ 100 }), unitSem, FlagsFrom({ true }), 95.0L, c.two_tailed, lower, upper);
        EXPECT_NEAR(upper[1] - 100, c.critical, 5e-7L) << "two-tailed " << c.two_tailed;
        EXPECT_NEAR(100 - lower[1], c.critical, 5e-7L) << "two-tailed " << c.two_tailed;
    }
}

TEST(ScoreConfidenceLimits, SkipsIndexesNotRequired)
{
    // Different fill values for the two vectors would also reveal one limit being written into the
    // other's place.
    tVector lower = Fill(2, -7);
    tVector upper = Fill(2, -8);
    score_confidence_limits(2, VectorFrom({ 85, 85 }), VectorFrom({ 5, 5 }), FlagsFrom({ false, true }),
        95.0L, true, lower, upper);
    EXPECT_EQ(lower[1], -7.0L);
    EXPECT_EQ(upper[1], -8.0L);
    EXPECT_LT(lower[2], 85.0L);
}

TEST(ScoreConfidenceLimits, LowerLimitMayOverwriteTheScores)
{
    tVector scores = VectorFrom({ 85 });
    tVector upper;
    tVector sems;
    sem_vector(1, VectorFrom({ 15 }), VectorFrom({ 0.88L }), sems);
    // The scores serve as input and as lower limits at once, so each score must be read for both
    // limits before it is overwritten. Otherwise the upper limit would start from 74.82 and come
    // out at 85 instead of 95.18.
    score_confidence_limits(1, scores, sems, FlagsFrom({ true }), 95.0L, true, scores, upper);
    EXPECT_NEAR(scores[1], 74.82L, 0.005L);
    EXPECT_NEAR(upper[1], 95.18L, 0.005L);
}

TEST(PercentileRanks, RanksOfScoresAtAndBelowTheMean)
{
    tVector ranks = Fill(3, -7);
    percentile_ranks(
        VectorFrom({ 100, 85, 70 }), Fill(3, 100), NormSds(), 3, FlagsFrom({ true, true, false }), ranks);
    // A score at the mean has z = 0 and exactly half the population below it; 85 has z = -1, which
    // gives 15.87%.
    EXPECT_EQ(ranks[1], 50.0L);
    EXPECT_NEAR(ranks[2], 15.87L, 0.005L);
    EXPECT_EQ(ranks[3], -7.0L);
}

} // namespace
} // namespace kelvane
