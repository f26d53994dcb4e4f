/*
 * Checks how the reliability of differences between Index scores is worked out: standard errors
 * first, then the deviations, probabilities and confidence limits that rest on such errors. Each
 * test passes fixture or hand-picked figures to one function and compares the 1-based vectors or
 * matrices it fills with values worked out separately. Several outputs start at -7, so that an
 * entry left alone can be told from one set to zero.
 */
#include "Metrics_Papers/reliability.h"

#include "tests/Metrics_Papers/normative_fixture.h"
#include "tests/support/ExtendedOf.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane {
namespace {

using test_support::Fill;
using test_support::FlagsFrom;
using test_support::NormSems;
using test_support::RecordingPlatform;
using test_support::VectorFrom;

// Standard normal upper tail, for checking the Simpson-based probabilities.
extended UpperTail(extended z)
{
    // Taking erfc directly keeps small tails accurate, where 1 minus the lower tail would lose
    // digits.
    return ExtendedOf(0.5L * std::erfc(static_cast<long double>(z) / std::sqrt(2.0L)));
}

TEST(SemOfDeviations, AllFiveIndexesToThreeDecimals)
{
    tVector se;
    sem_of_deviations(NormSems(), 5, FlagsFrom({ true, true, true, true, true }), se);
    // With k Indexes the squared result is SEM² * (k - 2) / k plus the sum of all SEM² over k².
    // Index 1 gives 27 * 3/5 + 184.5/25 = 23.58, whose root is 4.856.
    const extended expected[] = { 4.856L, 5.863L, 5.256L, 5.628L, 5.507L };
    for (int i = 1; i <= 5; ++i)
        EXPECT_NEAR(se[i], expected[i - 1], 0.0005L) << "Index " << i;
}

TEST(SemOfDeviations, TwoIndexesGiveHalfTheSemOfTheirDifference)
{
    // For k = 2 an Index's own term drops out, so both get the root of (27 + 45) / 4 = 18. The -7
    // must turn into 0 for Indexes not required, whereas deviation_reliability leaves such entries
    // untouched.
    tVector se = Fill(5, -7);
    sem_of_deviations(NormSems(), 5, FlagsFrom({ true, true, false, false, false }), se);
    EXPECT_NEAR(se[1], 4.243L, 0.0005L);
    EXPECT_EQ(se[1], se[2]);
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(se[i], 0.0L) << "Index " << i;
}

TEST(SemOfPairwiseDifferences, UpperTriangleOfRequiredPairsOnly)
{
    tMatrix se;
    // A value put below the diagonal beforehand must come back as 0, so old contents do not
    // survive the call.
    se(2, 1) = -7;
    sem_of_pairwise_differences(5, NormSems(), FlagsFrom({ true, true, false, true, true }), se);
    EXPECT_NEAR(se(1, 2), sqrt(extended(72)), 1e-12L); // SEMs squared: 27 + 45
    EXPECT_NEAR(se(4, 5), sqrt(extended(40.5L + 38.25L)), 1e-12L);
    EXPECT_EQ(se(2, 1), 0.0L);
    EXPECT_EQ(se(1, 3), 0.0L);
    EXPECT_EQ(se(3, 4), 0.0L);
}

TEST(DeviationReliability, MeanAndDeviationsOverRequiredIndexesOnly)
{
    RecordingPlatform platform;
    // The mean is (100 + 90 + 80) / 3 = 90; counting the two skipped scores would give 94.
    const tVector scores = VectorFrom({ 100, 100, 90, 100, 80 });
    const tBoolean_vector required = FlagsFrom({ true, false, true, false, true });
    const tVector se = VectorFrom({ 4, 9, 5, 9, 6 });
    extended mean = 0;
    tVector dev = Fill(5, -7);
    tVector p1 = Fill(5, -7);
    tVector p2 = Fill(5, -7);
    tVector lower = Fill(5, -7);
    tVector upper = Fill(5, -7);
    deviation_reliability(5, scores, required, se, mean, dev, p1, p2, lower, upper);

    EXPECT_NEAR(mean, 90.0L, 1e-15L);
    EXPECT_NEAR(dev[1], 10.0L, 1e-15L);
    EXPECT_NEAR(dev[5], -10.0L, 1e-15L);
    EXPECT_NEAR(p1[1], UpperTail(10.0L / 4), 1e-7L);
    EXPECT_EQ(p2[1], 2 * p1[1]);
    EXPECT_NEAR(p1[5], UpperTail(10.0L / 6), 1e-7L);
    EXPECT_EQ(lower[1], dev[1] - Z95 * 4);
    EXPECT_EQ(upper[5], dev[5] + Z95 * 6);
    for (int i : { 2, 4 }) {
        EXPECT_EQ(dev[i], -7.0L) << "Index " << i;
        EXPECT_EQ(p1[i], -7.0L) << "Index " << i;
        EXPECT_EQ(lower[i], -7.0L) << "Index " << i;
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST(DeviationReliability, ZeroDeviationNeedsNoIntegral)
{
    RecordingPlatform platform;
    extended mean = 0;
    tVector dev, p1, p2, lower, upper;
    deviation_reliability(2, VectorFrom({ 95, 95 }), FlagsFrom({ true, true }), VectorFrom({ 5, 5 }), mean,
        dev, p1, p2, lower, upper);
    EXPECT_EQ(dev[1], 0.0L);
    EXPECT_EQ(p1[1], 0.5L);
    EXPECT_EQ(p2[1], 1.0L);
    EXPECT_EQ(lower[1], -1.959964L * 5);
    EXPECT_EQ(upper[1], 1.959964L * 5);
    EXPECT_TRUE(platform.messages.empty()); // no "Too many steps"
}

TEST(PairwiseReliability, DifferenceIsEarlierMinusLaterIndex)
{
    const extended sem = sqrt(extended(72));
    tMatrix p;
    tMatrix lim;
    pairwise_reliability(
        2, VectorFrom({ 100, 110 }), NormSems(), FlagsFrom({ true, true }), 95.0L, true, p, lim);
    // The matrices hold two results each: below the diagonal the difference and its lower limit,
    // above it the one-tailed probability and the upper limit. Here 10 / 8.485 = 1.18 gives a
    // probability of about 0.119, and the limits are about -26.63 and 6.63.
    EXPECT_EQ(p(2, 1), -10.0L);
    EXPECT_NEAR(p(1, 2), UpperTail(10 / sem), 1e-9L);
    EXPECT_NEAR(lim(2, 1), -10 - 1.959964L * sem, 1e-5L);
    EXPECT_NEAR(lim(1, 2), -10 + 1.959964L * sem, 1e-5L);
}

TEST(PairwiseReliability, EqualScoresHaveProbabilityOneHalf)
{
    tMatrix p;
    tMatrix lim;
    pairwise_reliability(
        2, VectorFrom({ 95, 95 }), NormSems(), FlagsFrom({ true, true }), 95.0L, true, p, lim);
    EXPECT_EQ(p(2, 1), 0.0L);
    EXPECT_EQ(p(1, 2), 0.5L);
}

TEST(PairwiseReliability, PairsWithAMissingIndexKeepZero)
{
    tMatrix p;
    tMatrix lim;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            p(i, j) = lim(i, j) = -7;
    pairwise_reliability(5, VectorFrom({ 100, 110, 90, 120, 80 }), NormSems(),
        FlagsFrom({ true, true, false, true, true }), 95.0L, true, p, lim);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            // The diagonal and the pairs with Index 3 must change from -7 to 0. The required
            // scores all differ, since a tie would give a true difference of 0 and look unfilled.
            const bool filled = i != j && i != 3 && j != 3;
            EXPECT_EQ(p(i, j) != 0, filled) << i << "," << j;
            EXPECT_EQ(lim(i, j) != 0, filled) << i << "," << j;
        }
    }
}

} // namespace
} // namespace kelvane
