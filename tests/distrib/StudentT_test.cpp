// Student's t, central and noncentral, against mpmath at 30 digits: the
// central distribution function by its incomplete beta (mpmath.betainc),
// the noncentral one as the integral of Phi(t sqrt(v / df) - delta) over the
// chi-square density (mpmath.quad), which is not the series summed here.
#include "distrib/StudentT.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane {
namespace {

struct TValue {
    double t;
    double df;
    double delta;
    double expected;
};

TEST(StudentT, NoncentralDistributionFunctionMatchesMpmath)
{
    const TValue cases[] = {
        { 1.0, 2, 0.5, 0.63446646243234347985 },
        { -3.0, 3, -1.0, 0.12259897447608966735 },
        { 25.0, 10, 20.0, 0.77698178963209581219 }, // far tail of a large noncentrality
        { 2.0, 1000, 1.5, 0.691110725534435679 },
        { -0.5, 50, 5.0, 2.001235102115332809e-8 },
        { 60.0, 200, 55.0, 0.94164567466082381752 }, // about 1500 Poisson terms
        { -40.0, 118, -35.0, 0.037255728790334334634 },
        { 0.0, 7, 1.25, 0.10564977366685525769 }, // Phi(-delta)
        { 3.5, 4, -2.0, 0.99993146818494535806 },
    };
    for (const TValue& c : cases)
        EXPECT_NEAR(static_cast<double>(NoncentralTCdf(c.t, c.df, c.delta)), c.expected, 1e-15)
            << c.t << " " << c.df << " " << c.delta;
}

TEST(StudentT, CentralDistributionFunctionAndQuantileMatchMpmath)
{
    const TValue cases[] = {
        { -2.0, 5, 0, 0.050969739414929178123 },
        { 0.3, 2, 0, 0.60375716957991119468 },
        { -6.5, 118, 0, 1.004389406566601379e-9 },
        { 1.2, 3, 0, 0.84186894265094738753 },
    };
    for (const TValue& c : cases) {
        const double p = static_cast<double>(StudentTCdf(c.t, c.df));
        EXPECT_LE(std::fabs(p - c.expected), 1e-14 * c.expected) << c.t << " " << c.df;
        EXPECT_NEAR(static_cast<double>(NoncentralTCdf(c.t, c.df, 0)), c.expected, 1e-15);
    }
    EXPECT_NEAR(static_cast<double>(StudentTQuantile(0.025L, 10)), -2.2281388519862747157, 1e-13);
    EXPECT_NEAR(static_cast<double>(StudentTQuantile(0.05L, 118)), -1.657869522110690848, 1e-13);
    EXPECT_NEAR(static_cast<double>(StudentTQuantile(0.1587L, 4)), -1.1413851469529904153, 1e-13);
}

TEST(StudentT, NoncentralityRootGivesTheAskedProbability)
{
    for (const double p : { 0.025, 0.5, 0.975 })
        for (const double t : { -30.0, -1.0, 0.0, 2.5, 40.0 }) {
            const extended delta = NoncentralTDelta(t, 20, p);
            EXPECT_NEAR(static_cast<double>(NoncentralTCdf(t, 20, delta)), p, 1e-14) << t << " " << p;
        }
}

} // namespace
} // namespace kelvane
