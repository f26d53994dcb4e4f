#include "Metrics_Papers/bonferroni.h"

#include "tests/Metrics_Papers/normative_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <utility>
#include <vector>

namespace kelvane {
namespace {

using test_support::FlagsFrom;
using test_support::VectorFrom;

using test_support::kAllFive;

std::vector<int> FlaggedIndexes(const tBoolean_vector& flags, int n)
{
    std::vector<int> flagged;
    for (int i = 1; i <= n; ++i)
        if (flags[i])
            flagged.push_back(i);
    return flagged;
}

// Every flagged [i, j] of the n-by-n block, row by row.
std::vector<std::pair<int, int>> FlaggedPairs(const tBoolean_matrix& flags, int n)
{
    std::vector<std::pair<int, int>> flagged;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (flags(i, j))
                flagged.emplace_back(i, j);
    return flagged;
}

TEST(SequentialBonferroniVector, Examples)
{
    struct Case {
        const char* what;
        tBoolean_vector required;
        tVector p;
        extended alpha;
        std::vector<int> flagged;
    };
    const Case cases[] = {
        { "smallest fails .05 / 5", kAllFive, VectorFrom({ 0.011L, 0.030L, 0.020L, 0.5L, 0.6L }), 0.05L, {} },
        { "second flagged, then .02 fails .05 / 4", kAllFive, VectorFrom({ 0.02L, 0.009L, 0.5L, 0.5L, 0.5L }),
            0.05L, { 2 } },
        // Pass 1 flags Index 2 only; in pass 2 each flag lowers k at once, so
        // Indexes 3, 4 and 5 follow Index 1 in the same pass.
        { "step-down within a pass", kAllFive, VectorFrom({ 0.0124L, 0.009L, 0.016L, 0.024L, 0.049L }), 0.05L,
            { 1, 2, 3, 4, 5 } },
        // alpha / k is exact here: .25 / 4 = .0625.
        { "exactly at alpha / k", FlagsFrom({ true, true, true, true, false }),
            VectorFrom({ 0.0625L, 0.5L, 0.5L, 0.5L, 0 }), 0.25L, {} },
        { "just below alpha / k", FlagsFrom({ true, true, true, true, false }),
            VectorFrom({ nextafter(extended(0.0625), extended(0)), 0.5L, 0.5L, 0.5L, 0 }), 0.25L, { 1 } },
        { "Index not required neither counted nor flagged", FlagsFrom({ false, true, false, true, true }),
            VectorFrom({ 0, 0.0166L, 0, 0.5L, 0.5L }), 0.05L, { 2 } },
    };
    for (const Case& c : cases) {
        tBoolean_vector flags = kAllFive;
        sequential_bonferroni_vector(5, c.required, c.p, c.alpha, flags);
        EXPECT_EQ(FlaggedIndexes(flags, 5), c.flagged) << c.what;
    }
}

TEST(SequentialBonferroniMatrix, FivePassesStopShortOfHolm)
{
    // One-tailed probabilities of the pairs (1,2), (1,3), ... (4,5), each
    // below its Holm threshold; the five passes add one flag each.
    const extended probabilities[]
        = { 0.0499L, 0.0249L, 0.0166L, 0.0124L, 0.0099L, 0.0083L, 0.0071L, 0.0062L, 0.0055L, 0.0049L };
    tMatrix p;
    int k = 0;
    for (int i = 1; i <= 5; ++i)
        for (int j = i + 1; j <= 5; ++j) {
            p(i, j) = probabilities[k++];
            p(j, i) = 0; // the differences below the diagonal are never read
        }
    tBoolean_matrix flags;
    sequential_bonferroni_matrix(5, p, kAllFive, 0.05L, flags);
    const std::vector<std::pair<int, int>> expected { { 2, 4 }, { 2, 5 }, { 3, 4 }, { 3, 5 }, { 4, 5 } };
    EXPECT_EQ(FlaggedPairs(flags, 5), expected);
}

TEST(SequentialBonferroniMatrix, SingleRequiredPairIsTestedAgainstAlpha)
{
    tMatrix p;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            p(i, j) = 0.0001L; // would be significant if a missing Index were read
    p(2, 4) = 0.049L;
    tBoolean_matrix flags;
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            flags(i, j) = true;
    const tBoolean_vector two = FlagsFrom({ false, true, false, true, false });
    sequential_bonferroni_matrix(5, p, two, 0.05L, flags);
    EXPECT_EQ(FlaggedPairs(flags, 5), (std::vector<std::pair<int, int>> { { 2, 4 } }));

    p(2, 4) = 0.05L; // exactly alpha: not significant
    sequential_bonferroni_matrix(5, p, two, 0.05L, flags);
    EXPECT_TRUE(FlaggedPairs(flags, 5).empty());
}

} // namespace
} // namespace kelvane
