// The generic operations of the base classes: the quantile search, the
// interval probability and the draw by inversion. Reference values: the
// standard normal and exponential quantiles to 30 digits (mpmath).
#include "distrib/Distributions.h"
#include "distrib/UniformRandom.h"
#include "tests/distrib/ArgumentErrorAssert.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane {
namespace {

using test_support::RaisesArgumentError;

TEST(ContinuousQuantileTest, StandardNormalQuantiles)
{
    struct Case {
        extended p, expected, tolerance;
    };
    const Case cases[] = {
        { 0.5L, 0, 0 }, // exactly: the first refinement point is the mean
        { 0.975L, 1.959963985L, 5e-10L },
        { 0.95L, 1.644853627L, 5e-10L },
        { 0.01L, -2.326347874L, 5e-10L },
        { 0.999L, 3.090232306L, 5e-10L }, // beyond the initial bracket of 2 sd
        { 1e-6L, -4.753424309L, 5e-10L },
    };
    const tNormal_distribution normal(0, 1);
    for (const Case& c : cases)
        EXPECT_NEAR(normal.Quantile(c.p), c.expected, c.tolerance) << c.p;
}

TEST(ContinuousQuantileTest, QuantileOfAShiftedScaledNormal)
{
    const tNormal_distribution normal(100, 225);
    EXPECT_NEAR(normal.Quantile(0.975L), 100 + 15 * 1.959963985L, 15 * 5e-10L);
}

TEST(ContinuousQuantileTest, ProbabilitiesWithinToleranceOfTheEndsGiveTheSupportEnds)
{
    const tNormal_distribution normal(0, 1);
    EXPECT_EQ(normal.Quantile(0), -2147483647.0L);
    EXPECT_EQ(normal.Quantile(1e-13L), -2147483647.0L);
    EXPECT_EQ(normal.Quantile(1), 2147483647.0L);
    EXPECT_EQ(normal.Quantile(1 - 1e-13L), 2147483647.0L);
}

TEST(ContinuousQuantileTest, ProbabilityOutsideTheUnitIntervalRaises)
{
    const tNormal_distribution normal(0, 1);
    EXPECT_TRUE(RaisesArgumentError([&] { normal.Quantile(-1e-13L); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([&] { normal.Quantile(1.0000001L); }, "1"));
}

TEST(IntervalProbabilityTest, StandardNormal)
{
    struct Case {
        extended lo, hi, expected, tolerance;
    };
    const Case cases[] = {
        { -10, 10, 1, 5e-12L }, // all but 1.5e-23
        { 3e9L, 4e9L, 0, 0 }, // wholly above the support
        { 1, -1, 0, 0 }, // a negative difference is clamped to 0
        { -1.96L, 1.96L, 0.950004210L, 5e-10L }, // both ends inside
        { -3e9L, 0, 0.5L, 0 }, // clipped to the support, lower end open
        { 0, 3e9L, 0.5L, 0 }, // clipped to the support, upper end open
    };
    const tNormal_distribution normal(0, 1);
    for (const Case& c : cases)
        EXPECT_NEAR(normal.IntervalProbability(c.lo, c.hi), c.expected, c.tolerance) << c.lo << ", " << c.hi;
}

// A minimal continuous distribution with neither mean nor variance, which
// drives the parts of the base classes that the program's own classes do
// not: the bracket centred in the support, the draw by inversion, the
// missing variance and whole-number parameters. It is the exponential
// distribution with rate 1 on [0, 2147483647]; parameter 1 must be a whole
// number below 100, parameters 2 and 3 must lie in (0, 10).
class tExponentialWithoutMoments : public tContinuous_distribution {
public:
    tExponentialWithoutMoments()
    {
        m_ParameterCount = 3;
        m_Parameters[0] = { 0, true, 0, 100 };
        m_Parameters[1] = { 0, false, 0, 10 };
        m_Parameters[2] = { 0, false, 0, 10 };
        SetParameters(1, 1, 1);
    }
    bool SetParameters(extended p1, extended p2, extended p3) override
    {
        tContinuous_distribution::SetParameters(p1, p2, p3);
        m_SupportLow = 0;
        return true;
    }
    extended Density(extended x) const override { return InSupport(x) ? kelvane::exp(-x) : 0; }
    extended CumulativeProbability(extended x) const override
    {
        if (!InSupport(x))
            return tContinuous_distribution::CumulativeProbability(x);
        return 1 - kelvane::exp(-x);
    }
    bool HasMean() const override { return false; }
    bool HasVariance() const override { return false; }
    extended Mean() const override { return 1; }
    extended Variance() const override { return 1; }
};

TEST(ContinuousQuantileTest, WithoutMomentsTheSearchStartsInTheMiddleOfTheSupport)
{
    const tExponentialWithoutMoments exponential;
    EXPECT_NEAR(exponential.Quantile(0.5L), 0.693147180560L, 5e-12L); // ln 2
    EXPECT_NEAR(exponential.Quantile(0.999L), 6.907755278982L, 5e-12L);
}

TEST(DistributionTest, StdDevWithoutVarianceRaisesWithEmptyMessage)
{
    const tExponentialWithoutMoments exponential;
    EXPECT_TRUE(RaisesArgumentError([&] { exponential.StdDev(); }, ""));
}

// The generic draw is the quantile of one uniform: the first value after
// start, 0.5218831019230361, gives -ln(1 - u).
TEST(DistributionTest, GenericDrawInvertsTheDistributionFunction)
{
    SetUniformState(kUniformStartState);
    tExponentialWithoutMoments exponential;
    EXPECT_NEAR(exponential.RandomValue(), 0.737900019743L, 5e-12L);
    EXPECT_EQ(GetUniformState(), (UniformState { 415845629, 1442593794 }));
}

TEST(DistributionTest, ParameterChecksInOrder)
{
    struct Case {
        extended p1, p2, p3;
        const char* message; // nullptr: the parameters are accepted
    };
    const Case cases[] = {
        { 2.5L, 1, 1, "" }, // a whole-number parameter that is not whole
        { 100, 1, 1, "100" }, // its upper bound
        { -3, 1, 1, nullptr }, // its lower bound is not checked
        { 1, 0, 1, "0" }, // parameter 2 must exceed 0
        { 1, 10, 1, "10" }, // and stay below 10
        { 1, 1, 0, "0" }, // parameter 3 likewise
        { 1, 1, 10, "10" },
        { 2.5L, 0, 10, "" }, // the first failing parameter reports
        { 3.000000000001L, 9.5L, 0.5L, nullptr },
    };
    tExponentialWithoutMoments distribution;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p1 << ", " << c.p2 << ", " << c.p3);
        if (c.message)
            EXPECT_TRUE(
                RaisesArgumentError([&] { distribution.SetParameters(c.p1, c.p2, c.p3); }, c.message));
        else
            EXPECT_TRUE(distribution.SetParameters(c.p1, c.p2, c.p3));
    }
}

} // namespace
} // namespace kelvane
