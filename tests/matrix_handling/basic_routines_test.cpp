/*
 * Checks the elementary vector and matrix routines on small cases with results worked out by hand.
 * Indexes start at 1, and the routines that take a size n work on the leading n entries or the
 * leading n-by-n block. Several cases place kUntouched just outside that block, so reading it
 * would spoil the result and writing over it would show in the comparison. The conversions between
 * covariances and correlations are run both ways, also with one matrix as input and output.
 */
#include "matrix_handling/matrix_handling.h"
#include "tests/matrix_handling/MatrixFixtures.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using test_support::MatrixFrom;
using test_support::VectorFrom;

// Written into entries beyond the size in use, which no routine may touch.
constexpr extended kUntouched = 777;

TEST(VectorRoutines, UseOnlyTheLeadingEntries)
{
    tVector v;
    // The marker goes in first, so v[4] shows whether the second call wrote past entry 3.
    fill_vector(20, v, kUntouched);
    fill_vector(3, v, 2.5L);
    EXPECT_EQ(v[1], 2.5L);
    EXPECT_EQ(v[3], 2.5L);
    EXPECT_EQ(v[4], kUntouched);

    // (1 + 2 + 4) / 3; with the fourth entry included the mean would be 784 / 4 = 196.
    const tVector w = VectorFrom({ 1, 2, 4, kUntouched });
    EXPECT_EQ(vector_mean(3, w), 7.0L / 3);

    tBoolean_vector flags;
    set_all_required(3, flags);
    EXPECT_TRUE(flags[3]);
    EXPECT_FALSE(flags[4]);

    tBoolean_vector pattern;
    // Flag 6 lies outside a size of 5, so the counts are 3 (flags 1, 3 and 5) and then 4.
    pattern[1] = pattern[3] = pattern[5] = pattern[6] = true;
    EXPECT_EQ(count_required(5, pattern), 3);
    EXPECT_EQ(count_required(6, pattern), 4);
}

TEST(ZeroMatrix, ClearsAllFourHundredEntriesWhateverTheSizeInUse)
{
    tMatrix a;
    // The smallest value is 101, so no entry is zero before the call.
    for (int i = 1; i <= kMaxEntries; ++i)
        for (int j = 1; j <= kMaxEntries; ++j)
            a(i, j) = i * 100 + j;
    zero_matrix(a);
    EXPECT_EQ(a, tMatrix {});
}

TEST(MatrixMeans, AverageTheLeadingBlockOnly)
{
    tMatrix a
        = MatrixFrom({ { 1, 2, kUntouched }, { 3, 4, kUntouched }, { kUntouched, kUntouched, kUntouched } });
    // Grand mean (1 + 2 + 3 + 4) / 4 = 2.5; row means 3 / 2 and 7 / 2.
    extended grand = 0;
    matrix_grand_mean(a, 2, grand);
    EXPECT_EQ(grand, 2.5L);

    tVector means = VectorFrom({ kUntouched, kUntouched, kUntouched });
    matrix_row_means(a, 2, means);
    EXPECT_EQ(means, VectorFrom({ 1.5L, 3.5L, kUntouched }));
}

TEST(MatrixProducts, QuadraticFormAndMatrixTimesVector)
{
    // x'Ax = 25*1 + 30*(2 + 3) + 36*4 = 319; Ax = (5 + 12, 15 + 24).
    const tMatrix a
        = MatrixFrom({ { 1, 2, kUntouched }, { 3, 4, kUntouched }, { kUntouched, kUntouched, kUntouched } });
    const tVector x = VectorFrom({ 5, 6, kUntouched });
    extended q = 0;
    quadratic_form(a, 2, x, q);
    EXPECT_EQ(q, 319);

    tVector y = VectorFrom({ 0, 0, kUntouched });
    matrix_times_vector(a, 2, x, y);
    EXPECT_EQ(y, VectorFrom({ 17, 39, kUntouched }));
}

TEST(MatrixProducts, MatrixTimesVectorMayOverwriteItsInput)
{
    // Row 2 needs the old x[1]: 3 * 5 + 4 * 6 = 39. Had x[1] already become 17, it would give 75.
    const tMatrix a = MatrixFrom({ { 1, 2, 0 }, { 3, 4, 0 }, { 0, 1, 1 } });
    tVector x = VectorFrom({ 5, 6, 7, kUntouched });
    matrix_times_vector(a, 3, x, x);
    EXPECT_EQ(x, VectorFrom({ 17, 39, 13, kUntouched }));
}

TEST(CovarianceCorrelation, NormativeCovarianceGivesTheCorrelationTable)
{
    tMatrix correlation;
    // Each deviation is 15, so 63 / (15 * 15) = 0.28. The comparison is exact, which leaves no
    // room for an error in the last bit.
    cov_to_cor(test_support::NormativeCovariance(), 5, correlation);
    EXPECT_EQ(correlation, test_support::NormativeCorrelation());
}

// With the diagonal rewritten to 1 as it goes, an in-place conversion would
// divide later entries by the wrong standard deviations.
TEST(CovarianceCorrelation, RoundTripWithUnequalDeviationsAlsoInPlace)
{
    // Unequal deviations matter here: with equal ones, dividing by the wrong one would go
    // unnoticed. Entry [4, 4] becomes 5 * 5 = 25.
    const tVector sds = VectorFrom({ 15, 10, 20, 5, 12 });
    tMatrix covariance;
    cor_to_cov(test_support::NormativeCorrelation(), 5, sds, covariance);
    EXPECT_EQ(covariance(1, 2), 0.28L * 15 * 10);
    EXPECT_EQ(covariance(4, 4), 25);

    tMatrix viaCopy;
    cov_to_cor(covariance, 5, viaCopy);
    tMatrix inPlace = covariance;
    cov_to_cor(inPlace, 5, inPlace);
    EXPECT_EQ(inPlace, viaCopy);
    const tMatrix expected = test_support::NormativeCorrelation();
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            EXPECT_NEAR(viaCopy(i, j), expected(i, j), 1e-18L) << i << "," << j;

    // Entries now reach 20 * 20 = 400, so the absolute tolerance is wider than for correlations.
    tMatrix back = viaCopy;
    cor_to_cov(back, 5, sds, back);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            EXPECT_NEAR(back(i, j), covariance(i, j), 1e-15L) << i << "," << j;
}

} // namespace
} // namespace kelvane
