/*
 * Checks that select_required_submatrix packs the flagged rows and columns into the top left
 * corner and clears the rest, also when input and output are one matrix.
 */
#include "matrix_handling/matrix_handling.h"
#include "tests/matrix_handling/MatrixFixtures.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Within the first five rows and columns the digits name the source: 35 came from [3, 5].
tMatrix Numbered()
{
    // Entry [i, j] = 10 i + j, over all 400 entries.
    tMatrix a;
    for (int i = 1; i <= kMaxEntries; ++i)
        for (int j = 1; j <= kMaxEntries; ++j)
            a(i, j) = 10 * i + j;
    return a;
}

tMatrix Rows135()
{
    return test_support::MatrixFrom({ { 11, 13, 15 }, { 31, 33, 35 }, { 51, 53, 55 } });
}

TEST(SelectRequiredSubmatrix, KeepsFlaggedRowsAndColumnsInOrderAndZerosTheRest)
{
    // Flags beyond n (here 6) play no part.
    const tBoolean_vector flags = test_support::FlagsFrom({ true, false, true, false, true, true });
    // The output starts full of non-zero values, so an entry left uncleared would show.
    tMatrix b = Numbered();
    select_required_submatrix(Numbered(), 5, flags, b);
    EXPECT_EQ(b, Rows135());
}

TEST(SelectRequiredSubmatrix, OutputMayBeTheInput)
{
    tMatrix a = Numbered();
    // Entry [3, 5] moves to [2, 3] within the same matrix.
    select_required_submatrix(a, 5, test_support::FlagsFrom({ true, false, true, false, true }), a);
    EXPECT_EQ(a, Rows135());
}

TEST(SelectRequiredSubmatrix, NoFlagsGiveTheZeroMatrix)
{
    tMatrix b = Numbered();
    select_required_submatrix(Numbered(), 5, tBoolean_vector {}, b);
    EXPECT_EQ(b, tMatrix {});
}

} // namespace
} // namespace kelvane
