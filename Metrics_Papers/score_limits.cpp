/*
 * Turns each Index's score, mean, SD and reliability into the figures shown beside it. The SEMs
 * from sem_vector feed score_confidence_limits, while rescaling and percentile ranks work straight
 * from the norms. Elements are handled one by one from 1 to n, with nothing carried between them.
 */
#include "Metrics_Papers/score_limits.h"

#include "distrib/Distributions.h"

#include <cmath>

namespace kelvane {

void sem_vector(int n, const tVector& SDs_vec, const tVector& rels_vec, tVector& SEMs_vec)
{
    for (int i = 1; i <= n; ++i)
        SEMs_vec[i] = SDs_vec[i] * sqrt(1 - rels_vec[i]);
}

void rescale_scores(const tVector& x, const tVector& mean, const tVector& sd, int n,
    const tBoolean_vector& required, extended new_mean, extended new_sd, tVector& out)
{
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        const extended c = new_sd / sd[i];
        // From mean 100 and SD 15 to mean 0 and SD 1, a score of 85 gives 5.667 - 6.667 = -1, its
        // z score.
        out[i] = c * x[i] - (c * mean[i] - new_mean);
    }
}

void score_confidence_limits(int n, const tVector& x, const tVector& sem, const tBoolean_vector& required,
    extended confidence, bool two_tailed, tVector& lower, tVector& upper)
{
    const tNormal_distribution normal(0, 1);
    // For 95 this is (95 + 2.5) / 100 = 0.975 two-tailed, 0.95 one-tailed.
    const extended p = two_tailed ? (confidence + (100 - confidence) / 2) / 100 : confidence / 100;
    const extended z_c = normal.Quantile(p);
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        // Read both inputs before writing: an output may be the score or SEM vector itself.
        const extended score = x[i];
        const extended margin = z_c * sem[i];
        lower[i] = score - margin;
        upper[i] = score + margin;
    }
}

void percentile_ranks(const tVector& x, const tVector& mean, const tVector& sd, int n,
    const tBoolean_vector& required, tVector& rank)
{
    const tNormal_distribution normal(0, 1);
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        const extended z = (x[i] - mean[i]) / sd[i];
        rank[i] = 100 * normal.CumulativeProbability(z);
    }
}

} // namespace kelvane
