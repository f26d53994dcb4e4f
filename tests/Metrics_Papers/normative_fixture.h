// The published RBANS norms as the statistics tests use them: SD 15 and the
// reliabilities and intercorrelations of the six Indexes (Total Scale last),
// the correlations formed as covariance / 225 exactly as the model forms them.
#pragma once

#include "matrix_handling/MatrixTypes.h"
#include "tests/support/FixedContainerBuilders.h"

#include <initializer_list>

namespace kelvane::test_support {

inline tVector Fill(int n, extended value)
{
    tVector v;
    for (int i = 1; i <= n; ++i)
        v[i] = value;
    return v;
}

inline tVector NormSds()
{
    return Fill(6, 15);
}

inline tVector NormReliabilities()
{
    return VectorFrom({ 1 - 0.12L, 1 - 0.2L, 1 - 0.15L, 1 - 0.18L, 1 - 0.17L, 1 - 0.06L });
}

inline tMatrix NormCorrelations()
{
    static constexpr extended covariances[6][6] = {
        { 225, 63, 103.5, 90, 141.75, 173.25 },
        { 63, 225, 72, 72, 78.75, 141.75 },
        { 103.5, 72, 225, 90, 92.25, 159.75 },
        { 90, 72, 90, 225, 81, 153 },
        { 141.75, 78.75, 92.25, 81, 225, 173.25 },
        { 173.25, 141.75, 159.75, 153, 173.25, 225 },
    };
    tMatrix r;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            r(i, j) = covariances[i - 1][j - 1] / 225;
    return r;
}

// The normative correlations of Indexes 1, 3 and 5 alone, built entry by
// entry (not by the routine under test), for comparison with a run in which
// Indexes 2 and 4 are missing.
inline tMatrix NormCorrelationsOf135()
{
    const tMatrix full = NormCorrelations();
    const int kept[] = { 1, 3, 5 };
    tMatrix three;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            three(i, j) = full(kept[i - 1], kept[j - 1]);
    return three;
}

// SEMs of the six Indexes: 15 * sqrt(1 - reliability).
inline tVector NormSems()
{
    return VectorFrom({ 5.196152422706632L, 6.708203932499369L, 5.809475019311125L, 6.363961030678928L,
        6.18465843842649L, 3.674234614174767L });
}

} // namespace kelvane::test_support
