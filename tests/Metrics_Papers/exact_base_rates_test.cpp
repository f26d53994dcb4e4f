// The exact base rate of low scores against closed forms and against sums
// that SciPy made another way: make_mvn_references.py added up the
// probabilities of every pattern of scores below and above the cut-off,
// where the program uses inclusion-exclusion over orthants.
#include "Metrics_Papers/exact_base_rates.h"

#include "tests/Metrics_Papers/Equicorrelated.h"
#include "tests/Metrics_Papers/normative_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kelvane {
namespace {

using test_support::Equicorrelated;

// With every correlation 1/2 and the cut-off at 0, the number below it is
// uniform on 0..d: given X_0, each Y_i = (X_i + X_0) / sqrt(2) is below 0
// independently with probability Phi(-X_0), itself uniform on (0, 1).
TEST(ProbabilityAtLeastKBelow, UniformCountOfEquicorrelatedHalf)
{
    for (int d = 1; d <= 5; ++d)
        for (int k = 0; k <= d + 1; ++k) {
            const MvnEstimate p = probability_at_least_k_below(Equicorrelated(d, 0.5), 0, k);
            const double expected = k <= 0 ? 1 : k > d ? 0 : static_cast<double>(d - k + 1) / (d + 1);
            EXPECT_NEAR(p.value, expected, 1e-10) << d << " Indexes, k " << k;
            EXPECT_LT(p.error, 1e-9) << d << " Indexes, k " << k;
        }
}

// Two Indexes: at least one below is 1 - P(both above), at least two is
// P(both below); at 0 both are Sheppard's 1/4 + asin(rho) / (2 pi).
TEST(ProbabilityAtLeastKBelow, TwoIndexesInClosedForm)
{
    for (double rho : { 0.28, 0.42, 0.63 }) {
        const double both = 0.25 + std::asin(rho) / (2 * std::numbers::pi);
        EXPECT_NEAR(probability_at_least_k_below(Equicorrelated(2, rho), 0, 2).value, both, 1e-15) << rho;
        EXPECT_NEAR(probability_at_least_k_below(Equicorrelated(2, rho), 0, 1).value, 1 - both, 1e-15) << rho;
    }
    // One Index: Phi(c), from scipy.stats.norm.cdf.
    EXPECT_NEAR(
        probability_at_least_k_below(Equicorrelated(1, 0), -1.644854, 1).value, 0.049999961525413035, 1e-16);
}

TEST(ProbabilityAtLeastKBelow, AgreesWithScipyPatternSums)
{
    struct Case {
        const char* label;
        std::initializer_list<int> indexes; // 1 = IM .. 5 = DM
        double cutoff;
        std::vector<double> atLeast; // k = 1, 2, ...
    };
    // make_mvn_references.py: SciPy 1.10 (Genz's MVNDST, error request
    // 1e-7 for each of the 2^m patterns), so compared to the goal of 1e-6.
    const Case cases[] = {
        { "five Indexes at 5%", { 1, 2, 3, 4, 5 }, -1.644854,
            { 0.17965617870758324, 0.050927636834704554, 0.015031536016407998, 0.003786059815948738,
                0.0005988956691271043 } },
        { "IM VC La at 1%", { 1, 2, 3 }, -2.326348,
            { 0.02789139327044322, 0.001994045667533045, 0.00011418130401994797 } },
    };
    const tMatrix R = test_support::NormCorrelations();
    for (const Case& c : cases) {
        MvnCorrelation correlation;
        for (int i : c.indexes) {
            int column = 0;
            for (int j : c.indexes)
                correlation(correlation.d, column++) = static_cast<double>(R(i, j));
            ++correlation.d;
        }
        for (std::size_t k = 1; k <= c.atLeast.size(); ++k) {
            const MvnEstimate p = probability_at_least_k_below(correlation, c.cutoff, static_cast<int>(k));
            EXPECT_NEAR(p.value, c.atLeast[k - 1], 1e-6) << c.label << ", k " << k;
            EXPECT_LT(p.error, 1e-9) << c.label << ", k " << k;
        }
    }
}

TEST(GetExactPercentLow, TakesTheRequiredIndexesOnly)
{
    const tMatrix R = test_support::NormCorrelations();
    tBoolean_vector required;
    required[1] = required[3] = required[5] = true;
    extended percent = 0;
    extended error = 0;
    get_exact_percent_low_SUBSET(R, 5, required, 2, -1.0L, percent, error);

    MvnCorrelation imLaDm;
    const int given[] = { 1, 3, 5 };
    imLaDm.d = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            imLaDm(i, j) = static_cast<double>(R(given[i], given[j]));
    EXPECT_EQ(percent, 100 * static_cast<extended>(probability_at_least_k_below(imLaDm, -1.0, 2).value));
    EXPECT_LT(error, 1e-7L);

    get_exact_percent_low_SUBSET(R, 5, required, 0, -1.0L, percent, error);
    EXPECT_EQ(percent, 100.0L);
    EXPECT_EQ(error, 0.0L);
}

} // namespace
} // namespace kelvane
