#include "TemplateForm/core/NormativeModel.h"

#include "Metrics_Papers/abnormality.h"
#include "Metrics_Papers/score_limits.h"
#include "tests/support/CriterionCutoffs.h"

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

TEST(NormativeModel, ReportLabelsAndMarks)
{
    const NormativeModel model = Built();
    const char* indexLabels[] = {
        "Immediate Memory Index       : ",
        "Visuospatial/Constructional  : ",
        "Language Index               : ",
        "Attention Index              : ",
        "Delayed Memory Index         : ",
        "Total Scale Index            : ",
    };
    for (int i = 1; i <= N; ++i)
        EXPECT_EQ(model.IndexLabels[i], indexLabels[i - 1]) << "Index " << i;
    const char* devLabels[] = {
        "IM minus Mean : ", "VC minus Mean : ", "La minus Mean : ", "At minus Mean : ", "DM minus Mean : "
    };
    for (int i = 1; i <= K; ++i)
        EXPECT_EQ(model.DevLabels[i], devLabels[i - 1]) << "Index " << i;
    EXPECT_EQ(model.SigMark, " p < .05");
    EXPECT_EQ(model.NotSigMark, " not sig");
}

TEST(NormativeModel, CriterionTableHoldsTheDecimalConstants)
{
    const NormativeModel model = Built();
    // RadioGroup1 items 0..6: 25%, 15.87%, 15%, 10%, 5%, 2%, 1%.
    static_assert(std::size(test_support::kCriterionCutoffs) == kCriterionCount);
    for (int c = 0; c < kCriterionCount; ++c) {
        EXPECT_EQ(model.CriterionTable[c].low_cutoff, test_support::kCriterionCutoffs[c].low) << "item " << c;
        EXPECT_EQ(model.CriterionTable[c].large_cutoff, test_support::kCriterionCutoffs[c].large)
            << "item " << c;
    }
    EXPECT_EQ(model.Z95, 1.959964L);
}

TEST(NormativeModel, MeansSdsAndReliabilities)
{
    const NormativeModel model = Built();
    const extended reliabilities[] = { 0.88L, 0.80L, 0.85L, 0.82L, 0.83L, 0.94L };
    for (int i = 1; i <= N; ++i) {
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
    for (int i = 1; i <= N; ++i) {
        EXPECT_EQ(model.Corr_mat(i, i), 1.0L) << "Index " << i;
        for (int j = 1; j <= N; ++j) {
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
    sem_vector(N, model.SDs_vec, model.rels_vec, sems);
    const extended expected[] = { 5.1962L, 6.7082L, 5.8095L, 6.3640L, 6.1847L, 3.6742L };
    for (int i = 1; i <= N; ++i)
        EXPECT_NEAR(sems[i], expected[i - 1], 0.00005L) << "Index " << i;

    tBoolean_vector all;
    for (int i = 1; i <= K; ++i)
        all[i] = true;
    tMatrix sdDiff;
    sd_of_pairwise_differences(K, model.SDs_vec, all, model.Corr_mat, sdDiff);
    EXPECT_EQ(sdDiff(1, 2), 18.0L); // sqrt(225 + 225 - 2 * 63)
}

} // namespace
} // namespace kelvane
