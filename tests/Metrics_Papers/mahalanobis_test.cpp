/*
 * Checks the squared distance, probability and degrees of freedom that mahalanobis_test hands back
 * through its last three arguments. The tests share one wrapper that sets the means to 100 and
 * takes the published SDs, so cases differ only in scores, required flags and correlations.
 * Results are compared with a profile at the means, with four-decimal figures, and with a second
 * run on a reduced matrix.
 */
#include "Metrics_Papers/mahalanobis.h"

#include "tests/Metrics_Papers/normative_fixture.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using test_support::Fill;
using test_support::FlagsFrom;
using test_support::NormCorrelations;
using test_support::NormSds;
using test_support::VectorFrom;

// None of the three can truly be -1, so an output that the call leaves unwritten fails its
// comparison.
struct Result {
    extended d2 = -1;
    extended p = -1;
    int df = -1;
};

Result Mahalanobis(int n, const tVector& scores, const tBoolean_vector& required, const tMatrix& r)
{
    Result result;
    mahalanobis_test(n, scores, Fill(n, 100), NormSds(), required, r, result.d2, result.p, result.df);
    return result;
}

TEST(MahalanobisTest, ProfileAtTheMeansIsAsCommonAsCanBe)
{
    const Result r
        = Mahalanobis(5, Fill(5, 100), FlagsFrom({ true, true, true, true, true }), NormCorrelations());
    EXPECT_EQ(r.d2, 0.0L);
    EXPECT_EQ(r.p, 1.0L);
    EXPECT_EQ(r.df, 5);
}

TEST(MahalanobisTest, PublishedFigures)
{
    struct Case {
        const char* what;
        tVector scores;
        tBoolean_vector required;
        extended d2, p; // four decimals
        int df;
    };
    const Case cases[] = {
        // z = +1 and -1 with r = .28: (1 + .56 + 1) / (1 - .0784).
        { "IM and VC only", VectorFrom({ 115, 85, 100, 100, 100 }),
            FlagsFrom({ true, true, false, false, false }), 2.7778L, 0.2494L, 2 },
        { "all five at 85", Fill(5, 85), FlagsFrom({ true, true, true, true, true }), 1.9769L, 0.8523L, 5 },
    };
    for (const Case& c : cases) {
        const Result r = Mahalanobis(5, c.scores, c.required, NormCorrelations());
        // Half a unit of the fourth decimal. With 2 degrees of freedom the chi-square tail is
        // exp(-d2 / 2), so 2.7778 gives exp(-1.3889) = 0.2494.
        EXPECT_NEAR(r.d2, c.d2, 0.00005L) << c.what;
        EXPECT_NEAR(r.p, c.p, 0.00005L) << c.what;
        EXPECT_EQ(r.df, c.df) << c.what;
    }
}

TEST(MahalanobisTest, MissingIndexLeavesTheCorrelationBlock)
{
    // Indexes 1, 3 and 5 of the five give exactly what the three alone give.
    const tMatrix full = NormCorrelations();
    const tMatrix three = test_support::NormCorrelationsOf135();

    // The unflagged scores 140 and 60 lie far from the mean, so d2 would shift if either entered
    // the sum.
    const Result fromFive = Mahalanobis(
        5, VectorFrom({ 80, 140, 95, 60, 110 }), FlagsFrom({ true, false, true, false, true }), full);
    const Result fromThree
        = Mahalanobis(3, VectorFrom({ 80, 95, 110 }), FlagsFrom({ true, true, true }), three);
    EXPECT_EQ(fromFive.df, 3);
    EXPECT_EQ(fromFive.d2, fromThree.d2);
    EXPECT_EQ(fromFive.p, fromThree.p);
}

} // namespace
} // namespace kelvane
