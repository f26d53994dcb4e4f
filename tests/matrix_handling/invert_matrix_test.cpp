/*
 * Checks invert_matrix by multiplying the inverse back, by a small inverse worked out by hand, and
 * at the pivot tolerance of 1e-10. The routine swaps rows when the leading pivot is zero, and its
 * output may be its input. On a singular matrix it gives no message, so a caller is left with a
 * partly transformed B and no sign of it from the platform.
 */
#include "matrix_handling/matrix_handling.h"
#include "tests/matrix_handling/MatrixFixtures.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using test_support::MatrixFrom;

// Looks at the leading n-by-n block only; the tolerance is absolute.
void ExpectIdentity(const tMatrix& m, int n, long double tolerance)
{
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            EXPECT_NEAR(m(i, j), i == j ? 1 : 0, tolerance) << i << "," << j;
}

TEST(InvertMatrix, NormativeCorrelationTimesItsInverseIsTheIdentity)
{
    const tMatrix a = test_support::NormativeCorrelation();
    tMatrix b;
    invert_matrix(a, 5, b);
    ExpectIdentity(test_support::Product(a, b, 5), 5, 1e-17L);
    ExpectIdentity(test_support::Product(b, a, 5), 5, 1e-17L);
    // Entries outside the 5-by-5 block must come back as zero.
    for (int i = 1; i <= kMaxEntries; ++i)
        for (int j = 1; j <= kMaxEntries; ++j)
            if (i > 5 || j > 5) {
                EXPECT_EQ(b(i, j), 0) << i << "," << j;
            }
}

TEST(InvertMatrix, OutputMayBeTheInput)
{
    tMatrix expected;
    invert_matrix(test_support::NormativeCorrelation(), 5, expected);
    tMatrix a = test_support::NormativeCorrelation();
    invert_matrix(a, 5, a);
    // Exact equality: sharing the matrix may not change even the rounding.
    EXPECT_EQ(a, expected);
}

// [[0, 2], [4, 1]] has inverse [[-1/8, 1/4], [1/2, 0]]; every step is exact.
TEST(InvertMatrix, ZeroLeadingPivotSwapsRows)
{
    tMatrix b;
    // After the swap, row 1 is divided by 4 and row 2 by 2, giving B = [[0, 1/4], [1/2, 0]];
    // taking 1/4 of row 2 from row 1 gives -1/8.
    invert_matrix(MatrixFrom({ { 0, 2 }, { 4, 1 } }), 2, b);
    EXPECT_EQ(b, MatrixFrom({ { -0.125L, 0.25L }, { 0.5L, 0 } }));
}

// A pivot below 1e-10 counts as zero, so a matrix that is singular to that
// tolerance stops the elimination. After column 1 of [[1, 2], [2, 4]] the
// second row of A is 0 and B holds [[1, 0], [-2, 1]].
TEST(InvertMatrix, SingularMatrixStopsSilentlyWithPartialResult)
{
    test_support::RecordingPlatform recorder;
    // In the second case column 1 offers no pivot of at least 1e-10, so the elimination stops at
    // once and B is still the identity.
    const struct {
        tMatrix a;
        tMatrix partial;
    } cases[] = {
        { MatrixFrom({ { 1, 2 }, { 2, 4 } }), MatrixFrom({ { 1, 0 }, { -2, 1 } }) },
        { MatrixFrom({ { 0.5e-10L, 0 }, { 0, 1 } }), MatrixFrom({ { 1, 0 }, { 0, 1 } }) },
    };
    for (const auto& c : cases) {
        tMatrix b;
        invert_matrix(c.a, 2, b);
        EXPECT_EQ(b, c.partial);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(InvertMatrix, PivotOfExactlyTheToleranceIsAccepted)
{
    tMatrix b;
    invert_matrix(MatrixFrom({ { 1e-10L, 0 }, { 0, 1 } }), 2, b);
    // The comparison with the tolerance is strict, so 1e-10 itself is still divided by.
    EXPECT_EQ(b(1, 1), 1 / 1e-10L);
    EXPECT_EQ(b(2, 2), 1);
}

} // namespace
} // namespace kelvane
