// Per-Index figures of the score table: standard errors of measurement,
// z scores, confidence limits on the Index metric and percentile ranks.
// Entries of Indexes that are not required are left as the caller had them.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// SEM[i] = SD[i] * sqrt(1 - reliability[i]) for i = 1..n, whatever is required.
void sem_vector(int n, const tVector& SDs_vec, const tVector& rels_vec, tVector& SEMs_vec);

// out[i] = new_mean + new_sd * (x[i] - mean[i]) / sd[i] for each required i.
void rescale_scores(const tVector& x, const tVector& mean, const tVector& sd, int n,
    const tBoolean_vector& required, extended new_mean, extended new_sd, tVector& out);

// Limits centred on the obtained score; confidence is a percentage (95, not 0.95).
void score_confidence_limits(int n, const tVector& x, const tVector& sem, const tBoolean_vector& required,
    extended confidence, bool two_tailed, tVector& lower, tVector& upper);

// Percentage of the normative population scoring lower.
void percentile_ranks(const tVector& x, const tVector& mean, const tVector& sd, int n,
    const tBoolean_vector& required, tVector& rank);

} // namespace kelvane
