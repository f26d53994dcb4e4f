/*
 * Checks choleski_decompose, which replaces a matrix by its lower triangular factor in place and
 * has no return value. Success clears the upper triangle and sends no message. A diagonal
 * remainder below 1e-12 stops the work, leaves the columns from there on as they were and reports
 * through the platform, which the recorder stands in for. The message differs between the first
 * diagonal and a later one, and both texts are checked in full.
 */
#include "matrix_handling/matrix_handling.h"
#include "numfmt/NumberFormat.h"
#include "tests/matrix_handling/MatrixFixtures.h"
#include "tests/support/RecordingPlatform.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using test_support::MatrixFrom;
using test_support::RecordedMessage;

// Gives each test its own recorder. The decimal separator outlives a test, so TearDown puts back
// the point after the test that switches to a comma.
class CholeskiDecompose : public ::testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator('.'); }
    void ExpectOnlyInformation(const std::string& text)
    {
        // The whole list is compared, so a second message or another kind fails as well.
        EXPECT_EQ(recorder.messages, std::vector<RecordedMessage>({ { MessageKind::Information, text } }));
    }
    test_support::RecordingPlatform recorder;
};

TEST_F(CholeskiDecompose, FactorTimesItsTransposeGivesTheNormativeCorrelation)
{
    // The factor overwrites its input, so a keeps the values the product is compared with.
    const tMatrix a = test_support::NormativeCorrelation();
    tMatrix l = a;
    choleski_decompose(5, l);
    const tMatrix product = test_support::Product(l, test_support::Transposed(l), 5);
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) {
            EXPECT_NEAR(product(i, j), a(i, j), 1e-18L) << i << "," << j;
            if (j > i) {
                EXPECT_EQ(l(i, j), 0) << i << "," << j;
            }
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

// The upper triangle is never read: whatever stands there, the factor is
// the same and the upper triangle comes back cleared.
TEST_F(CholeskiDecompose, TwoByTwoCorrelationIgnoresAndClearsTheUpperTriangle)
{
    const extended r = 0.28L;
    // The matching value, a zero and plain junk must all lead to the same factor.
    for (extended upper : { r, extended(0), extended(123) }) {
        tMatrix a = MatrixFrom({ { 1, upper }, { r, 1 } });
        choleski_decompose(2, a);
        EXPECT_EQ(a(1, 1), 1);
        EXPECT_EQ(a(1, 2), 0);
        EXPECT_EQ(a(2, 1), r);
        // 1 - 0.28 * 0.28 = 0.9216, whose root is 0.96.
        EXPECT_EQ(a(2, 2), kelvane::sqrt(1 - r * r));
        EXPECT_NEAR(a(2, 2), 0.96L, 1e-18L);
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(CholeskiDecompose, AllOnesFailsAtTheSecondDiagonal)
{
    // Column 1 gives l(2, 1) = 1, which leaves 1 - 1 * 1 = 0 for the second diagonal, below the
    // tolerance.
    tMatrix a = MatrixFrom({ { 1, 1 }, { 1, 1 } });
    choleski_decompose(2, a);
    ExpectOnlyInformation("Not pos def 2nd : sum=  0.000000000  i=  2  j=   2");
}

// Failing at column 2 of 4 times the 3-by-3 all-ones matrix: column 1 is
// already factored (sqrt 4 = 2, then 4 / 2), columns 2 and 3 and the upper
// triangle keep their input.
TEST_F(CholeskiDecompose, SecondFailureLeavesTheRemainingColumnsAndUpperTriangle)
{
    tMatrix a = MatrixFrom({ { 4, 7, 8 }, { 4, 4, 9 }, { 4, 4, 4 } });
    choleski_decompose(3, a);
    // Entry [2, 2] is still 4: its remainder 4 - 2 * 2 = 0 is tested but not stored.
    EXPECT_EQ(a, MatrixFrom({ { 2, 7, 8 }, { 2, 4, 9 }, { 2, 4, 4 } }));
    ASSERT_EQ(recorder.messages.size(), 1u);
}

TEST_F(CholeskiDecompose, NegativeRemainderIsShownWithItsSign)
{
    // s = 1.75 - 1.5 * 1.5 = -0.5
    tMatrix a = MatrixFrom({ { 1, 0 }, { 1.5L, 1.75L } });
    choleski_decompose(2, a);
    ExpectOnlyInformation("Not pos def 2nd : sum=  -0.500000000  i=  2  j=   2");
}

TEST_F(CholeskiDecompose, FirstDiagonalBelowToleranceLeavesTheMatrixUnchanged)
{
    // The comma shows that the message follows the regional separator. This text has three
    // decimals, the one for later diagonals nine.
    SetDecimalSeparator(',');
    const tMatrix input = MatrixFrom({ { -2.5L, 3 }, { 1, 1 } });
    tMatrix a = input;
    choleski_decompose(2, a);
    EXPECT_EQ(a, input);
    ExpectOnlyInformation("Not pos def 1st : sum=  -2,500 ");
}

// The comparison is strict: a diagonal of exactly 1e-12 is accepted.
TEST_F(CholeskiDecompose, DiagonalOfExactlyTheToleranceIsAccepted)
{
    tMatrix a = MatrixFrom({ { 1e-12L } });
    choleski_decompose(1, a);
    EXPECT_EQ(a(1, 1), sqrt(extended(1e-12L)));
    // The first matrix meets the limit at the first diagonal, this one at the second, where the
    // remainder is 1e-12 - 0 * 0. The two checks are separate, as their messages show.
    tMatrix b = MatrixFrom({ { 1, 0 }, { 0, 1e-12L } });
    choleski_decompose(2, b);
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
} // namespace kelvane
