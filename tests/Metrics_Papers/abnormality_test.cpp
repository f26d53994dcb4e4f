#include "Metrics_Papers/abnormality.h"

#include "tests/Metrics_Papers/normative_fixture.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane {
namespace {

using test_support::Fill;
using test_support::FlagsFrom;
using test_support::NormCorrelations;
using test_support::NormSds;
using test_support::RecordingPlatform;
using test_support::VectorFrom;

using test_support::kAllFive;

TEST(SdOfPairwiseDifferences, ImMinusVcIsExactly18)
{
    tMatrix d;
    sd_of_pairwise_differences(5, NormSds(), kAllFive, NormCorrelations(), d);
    EXPECT_EQ(d(1, 2), 18.0L); // sqrt(225 + 225 - 2 * 63)
    EXPECT_EQ(d(2, 1), 0.0L);
}

TEST(SdOfPairwiseDifferences, PairsWithAMissingIndexAreZero)
{
    tMatrix d;
    sd_of_pairwise_differences(
        5, NormSds(), FlagsFrom({ true, false, true, true, true }), NormCorrelations(), d);
    EXPECT_EQ(d(1, 2), 0.0L);
    EXPECT_EQ(d(2, 5), 0.0L);
    EXPECT_NEAR(d(1, 3), std::sqrt(450 - 2 * 103.5L), 1e-15L);
}

TEST(SdOfDeviations, DependsOnWhichIndexesAreRequired)
{
    // Normative SDs of the deviation from the mean of the required Indexes,
    // computed independently from the covariance matrix (four decimals).
    struct Case {
        tBoolean_vector required;
        extended expected[5]; // 0 where the Index is not required
    };
    const Case cases[] = {
        { kAllFive, { 9.5624L, 11.6808L, 10.3750L, 10.8416L, 9.6561L } },
        { FlagsFrom({ true, true, true, false, true }), { 9.1395L, 11.4360L, 10.1873L, 0, 9.0156L } },
        { FlagsFrom({ true, true, false, false, false }), { 9.0L, 9.0L, 0, 0, 0 } }, // half of 18
    };
    for (const Case& c : cases) {
        tVector sd = Fill(5, -7);
        sd_of_deviations(5, NormSds(), c.required, NormCorrelations(), sd);
        for (int i = 1; i <= 5; ++i)
            EXPECT_NEAR(sd[i], c.expected[i - 1], 0.00005L) << "Index " << i;
    }
}

TEST(DeviationAbnormality, ZeroAndOneSdDeviations)
{
    RecordingPlatform platform;
    tVector same = Fill(3, -7);
    tVector either = Fill(3, -7);
    deviation_abnormality(
        VectorFrom({ 0, -9, 9 }), FlagsFrom({ true, true, false }), VectorFrom({ 9, 9, 9 }), 3, same, either);
    EXPECT_EQ(same[1], 50.0L);
    EXPECT_EQ(either[1], 100.0L);
    EXPECT_NEAR(same[2], 15.8655L, 0.00005L); // 100 * (1 - Phi(1))
    EXPECT_EQ(either[2], 2 * same[2]);
    EXPECT_EQ(same[3], -7.0L);
    EXPECT_EQ(either[3], -7.0L);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(PairwiseAbnormality, DifferencesAndSameDirectionPercentages)
{
    tMatrix a;
    pairwise_abnormality(
        3, VectorFrom({ 100, 136, 100 }), NormSds(), FlagsFrom({ true, true, true }), NormCorrelations(), a);
    EXPECT_EQ(a(2, 1), -36.0L);
    EXPECT_NEAR(a(1, 2), 2.2750L, 0.00005L); // 100 * (1 - Phi(2)): 36 is 2 SDs of 18
    EXPECT_EQ(a(3, 1), 0.0L);
    EXPECT_EQ(a(1, 3), 50.0L); // equal scores
    EXPECT_EQ(a(3, 2), 36.0L);
}

// One Index per row of the table; the Total Scale never enters since n = 5.
struct CountCase {
    const char* what;
    extended z1; // z score of Index 1
    extended dev1; // deviation of Index 1 in units of its SD
    extended diff21; // difference of Indexes 1 and 2 in units of its SD
    extended low_cutoff;
    extended large_cutoff;
    int kLow, kDev, kPair;
};

TEST(CountAbnormal, StrictComparisonsAtTheCutOffs)
{
    const CountCase cases[] = {
        { "exactly at the cut-offs", -1.644854L, 1.959964L, 1.959964L, -1.644854L, 1.959964L, 0, 0, 0 },
        { "just beyond", nextafter(extended(-1.644854L), extended(-2)),
            nextafter(extended(1.959964L), extended(2)), nextafter(extended(1.959964L), extended(2)),
            -1.644854L, 1.959964L, 1, 1, 1 },
        { "negative deviation and difference", 0, -2.0L, -2.0L, -1.644854L, 1.959964L, 0, 1, 1 },
        { "2 SDs under the 2% criterion", -2.0L, 2.0L, 2.0L, -2.053749L, 2.326348L, 0, 0, 0 },
    };
    for (const CountCase& c : cases) {
        const tVector z = VectorFrom({ c.z1, 0, 0, 0, 0, -5 }); // a Total Scale far below every cut-off
        const tVector dev = VectorFrom({ c.dev1, 0, 0, 0, 0 });
        tMatrix a;
        a(2, 1) = c.diff21;
        tMatrix d;
        d(1, 2) = 1;
        int kLow = -1, kDev = -1, kPair = -1;
        count_abnormal(
            z, dev, Fill(5, 1), a, d, kAllFive, 5, c.low_cutoff, c.large_cutoff, kLow, kDev, kPair);
        EXPECT_EQ(kLow, c.kLow) << c.what;
        EXPECT_EQ(kDev, c.kDev) << c.what;
        EXPECT_EQ(kPair, c.kPair) << c.what;
    }
}

TEST(CountAbnormal, IndexesNotRequiredAreNotCounted)
{
    const tVector z = VectorFrom({ -3, -3, -3, -3, -3 });
    const tVector dev = VectorFrom({ 30, 30, 30, 30, 30 });
    tMatrix a;
    tMatrix d;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) {
            a(i, j) = 30;
            d(i, j) = 1;
        }
    int kLow = 0, kDev = 0, kPair = 0;
    count_abnormal(z, dev, Fill(5, 1), a, d, FlagsFrom({ true, false, true, true, false }), 5, -1.644854L,
        1.959964L, kLow, kDev, kPair);
    EXPECT_EQ(kLow, 3);
    EXPECT_EQ(kDev, 3);
    EXPECT_EQ(kPair, 3);

    // The flags name the counted ones: Indexes 1, 3 and 4 and their pairs.
    AbnormalFlags flags;
    flags.pair(2, 1) = true; // below the diagonal: never a pair's place
    flag_abnormal(z, dev, Fill(5, 1), a, d, FlagsFrom({ true, false, true, true, false }), 5, -1.644854L,
        1.959964L, flags);
    for (int i = 1; i <= 5; ++i) {
        const bool given = i == 1 || i == 3 || i == 4;
        EXPECT_EQ(flags.low[i], given) << i;
        EXPECT_EQ(flags.deviation[i], given) << i;
        for (int j = 1; j <= 5; ++j) {
            const bool bothGiven = given && (j == 1 || j == 3 || j == 4);
            EXPECT_EQ(flags.pair(j, i), j < i && bothGiven) << j << " " << i;
        }
    }
}

TEST(CountAbnormal, TwoIndexesHaveBothDeviationsAbnormalOrNeither)
{
    // With two Indexes each deviation is half the difference and its SD half
    // the SD of the difference (18), so they stand or fall with the pair.
    const tBoolean_vector two = FlagsFrom({ true, true, false, false, false });
    tVector sdDev;
    sd_of_deviations(5, NormSds(), two, NormCorrelations(), sdDev);
    tMatrix sdDiff;
    sd_of_pairwise_differences(5, NormSds(), two, NormCorrelations(), sdDiff);
    const extended differences[] = { 30.0L, 35.27L, 35.29L, 36.0L, -36.0L };
    for (const extended difference : differences) {
        const tVector scores = VectorFrom({ 100 + difference, 100 });
        tVector dev = VectorFrom({ difference / 2, -difference / 2 });
        tMatrix a;
        pairwise_abnormality(5, scores, NormSds(), two, NormCorrelations(), a);
        int kLow = 0, kDev = 0, kPair = 0;
        count_abnormal(Fill(5, 0), dev, sdDev, a, sdDiff, two, 5, -1.644854L, 1.959964L, kLow, kDev, kPair);
        EXPECT_EQ(kDev, 2 * kPair) << "difference " << difference;
        EXPECT_EQ(kPair, kelvane::fabs(difference) > 1.959964L * 18 ? 1 : 0) << "difference " << difference;
    }
}

} // namespace
} // namespace kelvane
