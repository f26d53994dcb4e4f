// The correlation matrix whose every off-diagonal entry is the same, for
// which several lower-orthant probabilities are known in closed form.
#pragma once

#include "Metrics_Papers/mvn_probability.h"

namespace kelvane::test_support {

inline MvnCorrelation Equicorrelated(int d, double rho)
{
    MvnCorrelation c;
    c.d = d;
    for (int i = 0; i < d; ++i)
        for (int j = 0; j < d; ++j)
            c(i, j) = i == j ? 1 : rho;
    return c;
}

} // namespace kelvane::test_support
