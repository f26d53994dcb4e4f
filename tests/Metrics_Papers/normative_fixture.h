// The published RBANS norms as the statistics tests use them: the SD, the
// reliabilities and the intercorrelations of the six Indexes (Total Scale
// last), the correlations formed as covariance / 225 exactly as the model
// forms them.
#pragma once

#include "TemplateForm/core/PublishedNorms.h"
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
    return Fill(kIndexCount, kIndexSd);
}

inline tVector NormReliabilities()
{
    tVector r;
    for (int i = 1; i <= kIndexCount; ++i)
        r[i] = 1 - kReliabilityComplements[i - 1];
    return r;
}

inline tMatrix NormCorrelations()
{
    tMatrix r;
    for (int i = 1; i <= kIndexCount; ++i)
        for (int j = 1; j <= kIndexCount; ++j)
            r(i, j) = kIndexCovariances[i - 1][j - 1] / (kIndexSd * kIndexSd);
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
