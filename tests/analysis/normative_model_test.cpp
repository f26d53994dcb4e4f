#include "TemplateForm/core/NormativeModel.h"

#include "Metrics_Papers/abnormality.h"
#include "Metrics_Papers/score_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace kelvane {
namespace {

NormativeModel Built()
{
    NormativeModel model;
    BuildNormativeModel(model);
    return model;
}

// The report prints each Index label followed directly by its score, so the
// labels must line up: the same width, each ending in ": ". The deviation
// labels name the Indexes by the abbreviations of the report's other tables.
TEST(NormativeModel, ReportLabelsLineUp)
{
    const NormativeModel model = Built();
    for (int i = 1; i <= kIndexCount; ++i) {
        EXPECT_EQ(model.IndexLabels[i].size(), model.IndexLabels[1].size()) << "Index " << i;
        EXPECT_TRUE(model.IndexLabels[i].ends_with(": ")) << "Index " << i;
    }
    for (int i = 1; i <= kProfileIndexCount; ++i) {
        EXPECT_EQ(model.DevLabels[i].size(), model.DevLabels[1].size()) << "Index " << i;
        EXPECT_TRUE(model.DevLabels[i].ends_with(" minus Mean : ")) << "Index " << i;
    }
    EXPECT_EQ(model.SigMark.size(), model.NotSigMark.size());
}

// The normal distribution function from the C++ library, independent of the
// program's own normal integral.
double Phi(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// The decimals a stated percentage is printed with (15.87 has two).
int PrintedDecimals(double percent)
{
    int decimals = 0;
    while (
        std::fabs(percent * std::pow(10.0, decimals) - std::round(percent * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    return decimals;
}

// Each cut-off gives the percentage the worksheet states for its criterion,
// to that percentage's printed rounding: the low cut-off one tail, the large
// one two tails (a difference is abnormal regardless of its sign).
TEST(NormativeModel, CriterionCutoffsGiveTheStatedPercentages)
{
    const NormativeModel model = Built();
    // The worksheet's criterion group, items 0 to 6.
    const double stated[kCriterionCount] = { 25, 15.87, 15, 10, 5, 2, 1 };
    for (int c = 0; c < kCriterionCount; ++c) {
        const double halfUnit = 0.5 * std::pow(10.0, -PrintedDecimals(stated[c]));
        const double low = 100 * Phi(static_cast<double>(model.CriterionTable[c].low_cutoff));
        const double large = 200 * (1 - Phi(static_cast<double>(model.CriterionTable[c].large_cutoff)));
        EXPECT_NEAR(low, stated[c], halfUnit) << "item " << c;
        EXPECT_NEAR(large, stated[c], halfUnit) << "item " << c;
        // Both cut-offs carry six or seven significant digits, far more than
        // the stated percentage: they must give the same percentage to that
        // precision, so a slipped digit in either shows.
        EXPECT_NEAR(low, large, 1e-4) << "item " << c;
    }
    EXPECT_NEAR(200 * (1 - Phi(static_cast<double>(model.Z95))), 5.0, 1e-5);
}

TEST(NormativeModel, MeansSdsAndReliabilities)
{
    const NormativeModel model = Built();
    const extended reliabilities[] = { 0.88L, 0.80L, 0.85L, 0.82L, 0.83L, 0.94L };
    for (int i = 1; i <= kIndexCount; ++i) {
        EXPECT_EQ(model.Means_vec[i], 100.0L) << "Index " << i;
        EXPECT_EQ(model.SDs_vec[i], 15.0L) << "Index " << i;
        EXPECT_NEAR(model.rels_vec[i], reliabilities[i - 1], 1e-18L) << "Index " << i;
        // One rounding step of the subtraction at most.
        EXPECT_NEAR(1 - model.rels_vec[i], model.relcompl_vec[i], 1e-19L) << "Index " << i;
    }
}

TEST(NormativeModel, CorrelationsAreCovariancesOver225)
{
    const NormativeModel model = Built();
    for (int i = 1; i <= kIndexCount; ++i) {
        EXPECT_EQ(model.Corr_mat(i, i), 1.0L) << "Index " << i;
        for (int j = 1; j <= kIndexCount; ++j) {
            EXPECT_EQ(model.Cov_mat(i, j), model.Cov_mat(j, i)) << i << "," << j;
            EXPECT_EQ(model.Corr_mat(i, j), model.Cov_mat(i, j) / 225) << i << "," << j;
        }
    }
    EXPECT_EQ(model.Cov_mat(1, 5), 141.75L);
    EXPECT_EQ(model.Cov_mat(3, 6), 159.75L);
    EXPECT_NEAR(model.Corr_mat(1, 2), 0.28L, 1e-18L);
    EXPECT_NEAR(model.Corr_mat(5, 6), 0.77L, 1e-18L);
    EXPECT_NEAR(model.Corr_mat(2, 4), 0.32L, 1e-18L);
}

TEST(NormativeModel, DerivedSemsAndSdOfImMinusVc)
{
    const NormativeModel model = Built();
    tVector sems;
    sem_vector(kIndexCount, model.SDs_vec, model.rels_vec, sems);
    const extended expected[] = { 5.1962L, 6.7082L, 5.8095L, 6.3640L, 6.1847L, 3.6742L };
    for (int i = 1; i <= kIndexCount; ++i)
        EXPECT_NEAR(sems[i], expected[i - 1], 0.00005L) << "Index " << i;

    tBoolean_vector all;
    for (int i = 1; i <= kProfileIndexCount; ++i)
        all[i] = true;
    tMatrix sdDiff;
    sd_of_pairwise_differences(kProfileIndexCount, model.SDs_vec, all, model.Corr_mat, sdDiff);
    EXPECT_EQ(sdDiff(1, 2), 18.0L); // sqrt(225 + 225 - 2 * 63)
}

} // namespace
} // namespace kelvane
