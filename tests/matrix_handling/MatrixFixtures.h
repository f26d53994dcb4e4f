// Small helpers for the matrix tests: building a matrix from rows, the
// normative covariance matrix of the five profile Indexes, and products
// for checking identities.
#pragma once

#include "matrix_handling/MatrixTypes.h"
#include "tests/support/FixedContainerBuilders.h"

#include <initializer_list>

namespace kelvane::test_support {

// The normative covariances of IM, VC, La, At and DM (correlation times
// 15 times 15); every entry is a multiple of 0.25, so exact.
inline tMatrix NormativeCovariance()
{
    return MatrixFrom({
        { 225, 63, 103.5, 90, 141.75 },
        { 63, 225, 72, 72, 78.75 },
        { 103.5, 72, 225, 90, 92.25 },
        { 90, 72, 90, 225, 81 },
        { 141.75, 78.75, 92.25, 81, 225 },
    });
}

// The same as correlations, each entry the extended real nearest to the
// two-decimal value.
inline tMatrix NormativeCorrelation()
{
    return MatrixFrom({
        { 1, 0.28L, 0.46L, 0.40L, 0.63L },
        { 0.28L, 1, 0.32L, 0.32L, 0.35L },
        { 0.46L, 0.32L, 1, 0.40L, 0.41L },
        { 0.40L, 0.32L, 0.40L, 1, 0.36L },
        { 0.63L, 0.35L, 0.41L, 0.36L, 1 },
    });
}

// The leading n-by-n block of A times B, the plain way.
inline tMatrix Product(const tMatrix& a, const tMatrix& b, int n)
{
    tMatrix product;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            for (int k = 1; k <= n; ++k)
                product(i, j) += a(i, k) * b(k, j);
    return product;
}

inline tMatrix Transposed(const tMatrix& a)
{
    tMatrix t;
    for (int i = 1; i <= kMaxEntries; ++i)
        for (int j = 1; j <= kMaxEntries; ++j)
            t(i, j) = a(j, i);
    return t;
}

} // namespace kelvane::test_support
