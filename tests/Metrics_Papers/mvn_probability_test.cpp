// Multivariate normal probabilities against values known in closed form and
// against SciPy's, which integrates with Genz's own Fortran code:
// tests/Metrics_Papers/make_mvn_references.py wrote those, and says how.
#include "Metrics_Papers/mvn_probability.h"

#include "tests/Metrics_Papers/Equicorrelated.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

// The Indexes' intercorrelations (covariances / 225), IM VC La At DM.
constexpr double kCovariances[5][5] = {
    { 225, 63, 103.5, 90, 141.75 },
    { 63, 225, 72, 72, 78.75 },
    { 103.5, 72, 225, 90, 92.25 },
    { 90, 72, 90, 225, 81 },
    { 141.75, 78.75, 92.25, 81, 225 },
};

MvnCorrelation IndexCorrelations(std::initializer_list<int> indexes)
{
    MvnCorrelation c;
    for (int i : indexes) {
        int column = 0;
        for (int j : indexes)
            c(c.d, column++) = kCovariances[i][j] / 225;
        ++c.d;
    }
    return c;
}

using test_support::Equicorrelated;

std::array<double, kMaxMvnDimension> Limits(double b)
{
    std::array<double, kMaxMvnDimension> limits;
    limits.fill(b);
    return limits;
}

TEST(StandardNormalCdf, KnownValues)
{
    // Phi(0) = 1/2; the others from scipy.stats.norm.cdf (SciPy 1.10); the
    // lower tail keeps its relative accuracy.
    EXPECT_EQ(standard_normal_cdf(0), 0.5);
    EXPECT_NEAR(standard_normal_cdf(-1), 0.15865525393145707, 1e-16);
    EXPECT_NEAR(standard_normal_cdf(-1.959964), 0.024999999096442398, 1e-16);
    EXPECT_NEAR(standard_normal_cdf(-5) / 2.866515718791933e-07, 1, 1e-14);
    EXPECT_NEAR(standard_normal_cdf(3), 0.9986501019683699, 1e-16);
}

TEST(BivariateNormalCdf, AgreesWithScipy)
{
    struct Case {
        double h, k, rho, p;
    };
    // make_mvn_references.py: SciPy 1.10, Genz's BVNU, error request 1e-14.
    const Case cases[] = {
        { -1.644854, -1.644854, 0.28, 0.0067262166254 },
        { 0.5, -1.2, -0.7, 0.02172676987800712 },
        { -2.3, 1.0, 0.9, 0.010724110021674279 },
        { -1.0, -0.4, 0.63, 0.11907429160012827 },
        { 2.5, 2.5, -0.9, 0.9875806693484477 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(bivariate_normal_cdf(c.h, c.k, c.rho), c.p, 1e-13) << c.h << " " << c.k << " " << c.rho;
}

TEST(BivariateNormalCdf, ClosedFormsAtZeroAndWithoutCorrelation)
{
    // P(X < 0, Y < 0) = 1/4 + asin(rho) / (2 pi) (Sheppard 1898).
    for (double rho : { -0.9, -0.5, 0.0, 0.28, 0.63, 0.9 })
        EXPECT_NEAR(bivariate_normal_cdf(0, 0, rho), 0.25 + std::asin(rho) / (2 * std::numbers::pi), 1e-15)
            << rho;
    EXPECT_NEAR(
        bivariate_normal_cdf(-1.3, 0.4, 0), standard_normal_cdf(-1.3) * standard_normal_cdf(0.4), 1e-16);
}

// With every correlation 1/2, Y_i = (X_i + X_0) / sqrt(2) for independent
// X: all d below 0 has probability 1 / (d + 1).
TEST(LowerOrthantProbability, EquicorrelatedHalfAtZero)
{
    for (int d = 1; d <= kMaxMvnDimension; ++d) {
        const MvnEstimate p = lower_orthant_probability(Equicorrelated(d, 0.5), Limits(0));
        EXPECT_NEAR(p.value, 1.0 / (d + 1), 1e-10) << d;
        EXPECT_LT(p.error, 1e-9) << d;
    }
}

TEST(LowerOrthantProbability, IndependentVariablesMultiply)
{
    const std::array<double, kMaxMvnDimension> b { -1.2, 0.3, 2.0, -0.5, 0 };
    const MvnEstimate p = lower_orthant_probability(Equicorrelated(4, 0), b);
    double product = 1;
    for (int i = 0; i < 4; ++i)
        product *= standard_normal_cdf(b[i]);
    EXPECT_NEAR(p.value, product, 1e-12);
}

TEST(LowerOrthantProbability, NestedRuleMatchesTheClosedForms)
{
    QuadratureSettings nested;
    nested.closedForms = false;
    const MvnCorrelation one = IndexCorrelations({ 2 });
    EXPECT_NEAR(lower_orthant_probability(one, Limits(-1.281552), nested).value,
        standard_normal_cdf(-1.281552), 1e-14);
    for (double rho : { -0.7, 0.28, 0.63, 0.9 }) {
        MvnCorrelation two = Equicorrelated(2, rho);
        const std::array<double, kMaxMvnDimension> b { -1.0, 0.4, 0, 0, 0 };
        const MvnEstimate p = lower_orthant_probability(two, b, nested);
        EXPECT_NEAR(p.value, bivariate_normal_cdf(-1.0, 0.4, rho), 1e-11) << rho;
        EXPECT_LT(p.error, 1e-9) << rho;
    }
}

TEST(LowerOrthantProbability, AgreesWithScipy)
{
    struct Case {
        std::string label;
        MvnCorrelation correlation;
        std::array<double, kMaxMvnDimension> b;
        double p;
        double largestError; // the Indexes' correlations (0.28 to 0.63) converge fastest
    };
    MvnCorrelation strong = Equicorrelated(4, 0);
    const double strongR[4][4]
        = { { 1, .9, .5, .3 }, { .9, 1, .6, .4 }, { .5, .6, 1, .7 }, { .3, .4, .7, 1 } };
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            strong(i, j) = strongR[i][j];
    // make_mvn_references.py: SciPy 1.10, Genz's MVNDST, error request 1e-8.
    const Case cases[] = {
        { "five Indexes at the 5% cut-off", IndexCorrelations({ 0, 1, 2, 3, 4 }), Limits(-1.644854),
            0.000598967096941121, 1e-9 },
        { "five Indexes at the 25% cut-off", IndexCorrelations({ 0, 1, 2, 3, 4 }), Limits(-0.67449),
            0.02400323613291053, 1e-9 },
        { "five Indexes at the 1% cut-off", IndexCorrelations({ 0, 1, 2, 3, 4 }), Limits(-2.326348),
            1.7524229906318284e-05, 1e-9 },
        { "IM La DM at the 15.87% cut-off", IndexCorrelations({ 0, 2, 4 }), Limits(-1.0),
            0.033811249107603455, 1e-9 },
        { "IM VC La At at the 10% cut-off", IndexCorrelations({ 0, 1, 2, 3 }), Limits(-1.281552),
            0.00425243879280382, 1e-9 },
        { "strong correlations, unequal limits", strong, { 0.5, -0.3, 1.2, -1.0, 0 }, 0.09907753818083502,
            1e-6 },
    };
    for (const Case& c : cases) {
        const MvnEstimate p = lower_orthant_probability(c.correlation, c.b);
        // SciPy's request of 1e-8 is an estimate, not a bound (the 1% case lies
        // 1.03e-8 off, where ours is the same to 1e-17 with 24, 32 or 48 nodes):
        // twice it, plus our own estimate.
        EXPECT_NEAR(p.value, c.p, 2e-8 + p.error) << c.label;
        EXPECT_LT(p.error, c.largestError) << c.label;
    }
}

TEST(LowerOrthantProbability, RefusesWhatItCannotIntegrate)
{
    MvnCorrelation singular = Equicorrelated(3, 1);
    EXPECT_THROW(lower_orthant_probability(singular, Limits(0)), std::invalid_argument);
    MvnCorrelation empty;
    EXPECT_THROW(lower_orthant_probability(empty, Limits(0)), std::invalid_argument);
    QuadratureSettings nested;
    nested.closedForms = false;
    EXPECT_THROW(lower_orthant_probability(Equicorrelated(2, 1), Limits(0), nested), std::invalid_argument);
    EXPECT_THROW(lower_orthant_probability(Equicorrelated(2, 1), Limits(0)), std::invalid_argument);
}

} // namespace
} // namespace kelvane
