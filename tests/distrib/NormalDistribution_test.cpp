// The normal distribution: density, distribution function, draws and
// parameter checks. Reference values: the standard normal to 30 digits
// (mpmath); the draws are the Kinderman-Monahan method run by hand on the
// generator's start stream.
#include "distrib/Distributions.h"
#include "distrib/UniformRandom.h"
#include "tests/distrib/ArgumentErrorAssert.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace kelvane {
namespace {

using test_support::RaisesArgumentError;

TEST(NormalDistributionTest, DensityAtTheMean)
{
    const tNormal_distribution normal(0, 1);
    EXPECT_NEAR(normal.Density(0), 0.398942280401433L, 5e-16L);
    EXPECT_NEAR(normal.Density(1), 0.241970724519143L, 5e-16L);
    EXPECT_EQ(normal.Density(3e9L), 0); // outside the support
}

TEST(NormalDistributionTest, DensityUsesTheVarianceNotTheStandardDeviation)
{
    const tNormal_distribution normal(10, 4); // sd 2
    EXPECT_NEAR(normal.Density(10), 0.398942280401433L / 2, 5e-16L);
    EXPECT_NEAR(normal.Density(12), 0.241970724519143L / 2, 5e-16L);
    EXPECT_EQ(normal.Mean(), 10);
    EXPECT_EQ(normal.Variance(), 4);
    EXPECT_EQ(normal.StdDev(), 2);
}

TEST(NormalDistributionTest, CumulativeProbability)
{
    struct Case {
        extended x, expected, tolerance;
    };
    const Case cases[] = {
        { 0, 0.5L, 0 }, // exactly
        { 1, 0.841344746L, 5e-10L }, // upper half
        { -1.96L, 0.024997895L, 5e-10L }, // lower half
        { -3e9L, 0, 0 }, // below the support
        { 3e9L, 1, 0 }, // above the support
    };
    const tNormal_distribution normal(0, 1);
    for (const Case& c : cases)
        EXPECT_NEAR(normal.CumulativeProbability(c.x), c.expected, c.tolerance) << c.x;
}

TEST(NormalDistributionTest, CumulativeProbabilityOfAShiftedScaledNormal)
{
    const tNormal_distribution normal(100, 225); // the Index metric
    EXPECT_NEAR(normal.CumulativeProbability(115), 0.841344746L, 5e-10L);
    EXPECT_NEAR(normal.CumulativeProbability(70.6L), 0.024997895L, 5e-10L);
}

// Far in the tails z^2/2 exceeds the incomplete gamma function's limit, so
// the distribution function raises although x lies inside the support.
TEST(NormalDistributionTest, CumulativeProbabilityRaisesFarInTheTails)
{
    const tNormal_distribution normal(0, 1);
    EXPECT_TRUE(RaisesArgumentError([&] { normal.CumulativeProbability(70000); }, ""));
    EXPECT_TRUE(RaisesArgumentError([&] { normal.CumulativeProbability(-70000); }, ""));
    EXPECT_NO_THROW(normal.CumulativeProbability(65535));
}

// A NaN lies neither inside nor outside the support; the generic function
// would hand it back to this one without end. It raises instead.
TEST(NormalDistributionTest, CumulativeProbabilityOfNaNRaises)
{
    const tNormal_distribution normal(0, 1);
    EXPECT_TRUE(RaisesArgumentError(
        [&] { normal.CumulativeProbability(std::numeric_limits<extended>::quiet_NaN()); }, ""));
}

TEST(NormalDistributionTest, ParameterErrors)
{
    struct Case {
        extended mean, variance;
        const char* message;
    };
    const Case cases[] = {
        { 0, 0, "0" }, // the variance must exceed 0
        { 0, -1, "0" }, // below 0
        { 0, 2147483647.0L, "2147483647" }, // and stay below the limit
        { 2147483647.0L, 1, "2147483647" }, // the mean must stay below the limit
        { -2147483647.0L, 1, "-2147483647" }, // and exceed its negative
        { 2147483647.0L, 0, "2147483647" }, // the mean is checked first
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RaisesArgumentError([&] { tNormal_distribution(c.mean, c.variance); }, c.message))
            << c.mean << ", " << c.variance;
}

// A failed check has stored the new values but keeps the support and the
// derived constants of the last good parameters.
TEST(NormalDistributionTest, FailedSetParametersKeepsThePreviousDistribution)
{
    tNormal_distribution normal(5, 4);
    EXPECT_TRUE(RaisesArgumentError([&] { normal.SetParameters(1, 0, 0); }, "0"));
    EXPECT_EQ(normal.Parameter(1).Value, 1);
    EXPECT_EQ(normal.Parameter(2).Value, 0);
    EXPECT_EQ(normal.Mean(), 5);
    EXPECT_EQ(normal.Variance(), 4);
    EXPECT_EQ(normal.CumulativeProbability(5), 0.5L);
    EXPECT_EQ(normal.SupportLow(), -2147483647.0L);
    EXPECT_EQ(normal.SupportHigh(), 2147483647.0L);
}

TEST(NormalDistributionTest, FirstFourDrawsAfterStart)
{
    SetUniformState(kUniformStartState);
    tNormal_distribution normal(0, 1);
    const extended expected[] = { -1.0674340313L, -1.1479177399L, -1.0376897801L, -1.5909945313L };
    for (const extended value : expected)
        EXPECT_NEAR(normal.RandomValue(), value, 5e-11L);
}

// The first draw is accepted at once (two uniforms) and the second after
// three rejected attempts (eight uniforms): ten steps of the generator.
TEST(NormalDistributionTest, EachAttemptTakesTwoUniforms)
{
    SetUniformState(kUniformStartState);
    for (int i = 0; i < 10; ++i)
        UniformRandom();
    const UniformState afterTenSteps = GetUniformState();

    SetUniformState(kUniformStartState);
    tNormal_distribution normal(0, 1);
    normal.RandomValue();
    normal.RandomValue();
    EXPECT_EQ(GetUniformState(), afterTenSteps);
}

TEST(NormalDistributionTest, DrawsAreShiftedByTheMeanAndScaledByTheStandardDeviation)
{
    SetUniformState(kUniformStartState);
    tNormal_distribution normal(100, 225);
    EXPECT_NEAR(normal.RandomValue(), 100 + 15 * -1.0674340313L, 15 * 5e-11L);
}

// 100000 draws from the start stream have the moments of the standard
// normal within four standard errors.
TEST(NormalDistributionTest, DrawsHaveNormalMoments)
{
    SetUniformState(kUniformStartState);
    tNormal_distribution normal(0, 1);
    const int count = 100000;
    extended sum = 0;
    extended sumOfSquares = 0;
    int belowMinusOneNinetySix = 0;
    for (int i = 0; i < count; ++i) {
        const extended x = normal.RandomValue();
        sum += x;
        sumOfSquares += x * x;
        if (x < -1.96L)
            ++belowMinusOneNinetySix;
    }
    const extended mean = sum / count;
    EXPECT_NEAR(mean, 0, 4 / kelvane::sqrt(static_cast<extended>(count)));
    EXPECT_NEAR(sumOfSquares / count - mean * mean, 1, 4 * std::sqrt(2.0L / count));
    EXPECT_NEAR(static_cast<extended>(belowMinusOneNinetySix) / count, 0.025L,
        4 * std::sqrt(0.025L * 0.975L / count));
}

// The quantile remembers its last answers: asked again, it must give the
// search's own answer bit for bit, and never an answer remembered for other
// parameters, another probability or another rounding mode. The questions
// outnumber what it remembers, and one object changes its parameters.
TEST(NormalDistributionTest, QuantileAnswersAsTheSearchDoesWhateverWasAskedBefore)
{
    struct Question {
        extended mean, variance, p;
        int rounding;
    };
    const Question questions[] = {
        { 0, 1, 0.975L, FE_TONEAREST },
        { 0, 1, 0.95L, FE_TONEAREST },
        { 100, 225, 0.975L, FE_TONEAREST },
        { 0, 1, 0.975L, FE_TONEAREST },
        { 0, 4, 0.975L, FE_TONEAREST },
        { 0, 1, 0.025L, FE_TONEAREST },
        { 0, 1, 0.975L, FE_UPWARD },
        { 0, 1, 0.975L, FE_DOWNWARD },
        { -3, 0.5L, 0.9999L, FE_TONEAREST },
        { 0, 1, 0.975L, FE_TONEAREST },
    };
    tNormal_distribution normal(0, 1);
    for (int round = 0; round < 3; ++round) {
        for (const Question& q : questions) {
            normal.SetParameters(q.mean, q.variance, 0);
            if (std::fesetround(q.rounding) != 0)
                continue; // a rounding mode this machine lacks (WebAssembly has one)
            const extended remembered = normal.Quantile(q.p);
            const extended searched = normal.tContinuous_distribution::Quantile(q.p);
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(remembered, searched) << "mean " << q.mean << ", variance " << q.variance << ", p "
                                            << q.p << ", rounding " << q.rounding << ", round " << round;
        }
    }
}

} // namespace
} // namespace kelvane
