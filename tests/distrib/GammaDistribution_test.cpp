// The gamma and chi-square distributions. Reference values: the figures of
// the program's chi-square and gamma tables to the digits stated, which
// follow from the log-gamma series, the incomplete gamma function and, above
// shape 500, the Wilson-Hilferty approximation; moments and densities from
// their closed forms.
#include "distrib/Distributions.h"
#include "distrib/UniformRandom.h"
#include "tests/distrib/ArgumentErrorAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kelvane {
namespace {

using test_support::RaisesArgumentError;

struct CumulativeCase {
    extended x, expected, tolerance;
};

void ExpectCumulative(const tDistribution& distribution, std::initializer_list<CumulativeCase> cases)
{
    for (const CumulativeCase& c : cases)
        EXPECT_NEAR(distribution.CumulativeProbability(c.x), c.expected, c.tolerance) << "at " << c.x;
}

TEST(ChiSquareDistributionTest, TwoDegreesOfFreedom)
{
    const tChi_square_distribution chiSquare(2);
    ExpectCumulative(chiSquare, { { 2, 0.632120559L, 5e-10L } }); // 1 - e^-1
    EXPECT_NEAR(chiSquare.Density(0), 0.5L, 5e-16L);
    EXPECT_NEAR(chiSquare.Mean(), 2, 5e-16L);
    EXPECT_NEAR(chiSquare.Variance(), 4, 5e-16L);
    EXPECT_EQ(chiSquare.Parameter(1).Value, 1); // shape nu/2
    EXPECT_EQ(chiSquare.Parameter(2).Value, 0.5L); // rate 1/2
}

TEST(ChiSquareDistributionTest, FiveAndSixDegreesOfFreedom)
{
    ExpectCumulative(tChi_square_distribution(6),
        {
            { 3, 0.191153169L, 5e-10L },
            { 12.5916L, 0.9500002L, 5e-8L },
            { 0, 0, 0 },
        });
    ExpectCumulative(tChi_square_distribution(5), { { 11.0705L, 0.9500000L, 5e-8L } });
}

// Upper tail as the profile test takes it: 1 - CumulativeProbability.
TEST(ChiSquareDistributionTest, UpperTailAtTheCriticalValue)
{
    const tChi_square_distribution chiSquare(5);
    EXPECT_NEAR(1 - chiSquare.CumulativeProbability(11.0705L), 0.05L, 5e-8L);
}

TEST(ChiSquareDistributionTest, SetParametersIgnoresTheOtherArguments)
{
    tChi_square_distribution chiSquare(2);
    chiSquare.SetParameters(6, 123, 456);
    EXPECT_EQ(chiSquare.Parameter(1).Value, 3);
    EXPECT_EQ(chiSquare.Parameter(2).Value, 0.5L);
    EXPECT_NEAR(chiSquare.CumulativeProbability(3), 0.191153169L, 5e-10L);
}

TEST(GammaDistributionTest, LargeShapesAroundTheApproximationThreshold)
{
    ExpectCumulative(tGamma_distribution(600, 1),
        {
            { 550, 0.018438882L, 5e-10L },
            { 600, 0.505428749L, 5e-10L },
            { 650, 0.977284193L, 5e-10L },
            { 0, 0, 0 },
        });
    // 500 still takes the incomplete gamma function, 501 the approximation.
    ExpectCumulative(tGamma_distribution(500, 1), { { 480, 0.186281915L, 5e-10L } });
    ExpectCumulative(tGamma_distribution(501, 1), { { 480, 0.174445806L, 5e-10L } });
}

TEST(GammaDistributionTest, ShapeTwoRateThree)
{
    const tGamma_distribution gamma(2, 3);
    EXPECT_NEAR(gamma.Density(1), 0.448083615L, 5e-10L); // 9 e^-3
    EXPECT_NEAR(gamma.Mean(), 0.666666667L, 5e-10L);
    EXPECT_NEAR(gamma.Variance(), 0.222222222L, 5e-10L);
    EXPECT_NEAR(gamma.CumulativeProbability(1), 0.800851727L, 5e-10L); // 1 - 4 e^-3
    EXPECT_NEAR(gamma.Quantile(0.5L), 0.559448996666L, 5e-12L);
}

TEST(GammaDistributionTest, PointZero)
{
    const tGamma_distribution halfShape(0.5L, 1);
    EXPECT_FALSE(halfShape.InSupport(0));
    EXPECT_EQ(halfShape.Density(0), 0);
    EXPECT_EQ(tGamma_distribution(1, 2).Density(0), 2); // the exponential density at 0
    EXPECT_EQ(tGamma_distribution(2, 1).Density(0), 0);
    EXPECT_TRUE(tGamma_distribution(2, 1).InSupport(0));
}

// Below shape 1 the point 0 is inside the default support but outside the
// gamma's own; the distribution function there is 0 (the generic function
// would hand it straight back).
TEST(GammaDistributionTest, DistributionFunctionAtZeroBelowShapeOne)
{
    EXPECT_EQ(tGamma_distribution(0.5L, 1).CumulativeProbability(0), 0);
    EXPECT_EQ(tChi_square_distribution(1).CumulativeProbability(0), 0);
    EXPECT_EQ(tChi_square_distribution(1).CumulativeProbability(-1), 0);
    EXPECT_EQ(tChi_square_distribution(1).CumulativeProbability(3e9L), 1);
    EXPECT_NEAR(tChi_square_distribution(1).CumulativeProbability(3.841458821L), 0.95L, 5e-10L);
    EXPECT_NEAR(tGamma_distribution(0.5L, 1).Quantile(0.5L), 0.227468211559L, 5e-12L);
}

TEST(GammaDistributionTest, DistributionFunctionRaisesWhenTheScaledArgumentIsTooLarge)
{
    const tGamma_distribution gamma(2, 3);
    EXPECT_TRUE(RaisesArgumentError([&] { gamma.CumulativeProbability(1e9L); }, ""));
}

TEST(GammaDistributionTest, ParameterErrors)
{
    struct Case {
        extended shape, rate;
        const char* message;
    };
    const Case cases[] = {
        { 0, 1, "0" },
        { -1, 1, "0" },
        { 1, 0, "0" },
        { 2147483647.0L, 1, "2147483647" },
        { 1, 2147483647.0L, "2147483647" },
        { 0, 0, "0" },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(RaisesArgumentError([&] { tGamma_distribution(c.shape, c.rate); }, c.message))
            << c.shape << ", " << c.rate;
}

TEST(ChiSquareDistributionTest, DegreesOfFreedomErrors)
{
    EXPECT_TRUE(RaisesArgumentError([] { tChi_square_distribution(0); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([] { tChi_square_distribution(-2); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([] { tChi_square_distribution(4294967294.0L); }, "2147483647"));
}

// Shape 1 takes exactly one uniform, -ln u, scaled by the rate: from the
// start stream u = 0.5218831019230361.
TEST(GammaDistributionTest, ShapeOneDrawIsMinusLogOfOneUniform)
{
    SetUniformState(kUniformStartState);
    tGamma_distribution gamma(1, 2);
    EXPECT_NEAR(gamma.RandomValue(), 0.325155829427L, 5e-12L);
    EXPECT_EQ(GetUniformState(), (UniformState { 415845629, 1442593794 }));
}

// Each of the three methods, run for 40000 draws from the start stream,
// yields the mean and variance of its distribution within four standard
// errors.
TEST(GammaDistributionTest, DrawsHaveGammaMoments)
{
    struct Case {
        extended shape, rate;
    };
    const Case cases[] = {
        { 0.5L, 1 }, // method GS
        { 0.2L, 4 }, // method GS, scaled
        { 1, 2 }, // -ln u, scaled
        { 2, 3 }, // ratio of uniforms, scaled
        { 1.01L, 1 }, // ratio of uniforms just above shape 1
        { 600, 1 }, // ratio of uniforms, large shape
    };
    const int count = 40000;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << c.shape << " rate " << c.rate);
        SetUniformState(kUniformStartState);
        tGamma_distribution gamma(c.shape, c.rate);
        extended sum = 0;
        extended sumOfSquares = 0;
        for (int i = 0; i < count; ++i) {
            const extended x = gamma.RandomValue();
            ASSERT_GE(x, 0);
            sum += x;
            sumOfSquares += x * x;
        }
        const extended mean = sum / count;
        const extended variance = sumOfSquares / count - mean * mean;
        const extended expectedMean = c.shape / c.rate;
        const extended expectedVariance = c.shape / (c.rate * c.rate);
        EXPECT_NEAR(mean, expectedMean, 4 * kelvane::sqrt(expectedVariance / count));
        // Var of x^2 about its mean: m4 - m2^2 from the gamma's raw moments.
        const extended a = c.shape;
        const extended b = c.rate;
        const extended m2 = a * (a + 1) / (b * b);
        const extended m4 = a * (a + 1) * (a + 2) * (a + 3) / (b * b * b * b);
        EXPECT_NEAR(variance, expectedVariance, 4 * kelvane::sqrt((m4 - m2 * m2) / count));
    }
}

} // namespace
} // namespace kelvane
