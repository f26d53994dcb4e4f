/*
 * Puts standard errors, limits and probabilities on differences within one set of scores: each
 * required score against the mean of the required ones, and each required pair against one
 * another. The deviation side takes two calls, since the errors from sem_of_deviations are an
 * input to deviation_reliability; the pairwise side works out its own errors. Vectors and matrices
 * are indexed from 1.
 */
#include "Metrics_Papers/reliability.h"

#include "Metrics_Papers/normal_integral.h"
#include "distrib/Distributions.h"
#include "matrix_handling/matrix_handling.h"

#include <cmath>

namespace kelvane {

void sem_of_deviations(const tVector& sem, int n, const tBoolean_vector& required, tVector& SEM_Diffs_Mean)
{
    // The result may be the SEM vector itself; work from a copy.
    const tVector sems = sem;
    // Entries not required keep this 0. With none required m is 0, but the second loop then never
    // reaches its divisions.
    fill_vector(n, SEM_Diffs_Mean, 0);
    const int m = count_required(n, required);
    extended sumOfSquares = 0;
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        const double square = static_cast<double>(sems[i] * sems[i]);
        sumOfSquares += square;
    }
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        const double square = static_cast<double>(sems[i] * sems[i]);
        // The score is itself part of the mean, so its own variance enters as (1 - 1/m)^2 and the
        // others' as 1/m^2 each, which gathers into this form. With m = 5 and every SEM 3: 0.6 * 9
        // + 45 / 25 = 7.2, so the SE is about 2.68.
        SEM_Diffs_Mean[i] = sqrt((static_cast<extended>(m - 2) / m) * square + sumOfSquares / (m * m));
    }
}

void sem_of_pairwise_differences(int n, const tVector& sem, const tBoolean_vector& required, tMatrix& SEMdiff)
{
    zero_matrix(SEMdiff);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (required[i] && required[j])
                SEMdiff(i, j) = sqrt(sem[j] * sem[j] + sem[i] * sem[i]);
}

void deviation_reliability(int n, const tVector& x, const tBoolean_vector& required,
    const tVector& SEM_Diffs_Mean, extended& CaseMean, tVector& Dev_vec, tVector& DevP1_vec,
    tVector& DevP2_vec, tVector& DevLower_vec, tVector& DevUpper_vec)
{
    // The outputs may share storage with the scores or the SEs; work from copies.
    const tVector scores = x;
    const tVector errors = SEM_Diffs_Mean;
    const int m = count_required(n, required);
    extended mean = 0;
    for (int i = 1; i <= n; ++i)
        if (required[i])
            mean += scores[i] / m;
    CaseMean = mean;

    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        const extended se = errors[i];
        const extended d = scores[i] - mean;
        extended p1 = 0.5L;
        extended p2 = 1.0L;
        // The integral over an empty range can never meet the relative
        // convergence test, so a zero deviation is settled without it.
        if (d != 0) {
            p1 = normal_upper_tail(fabs(d) / se);
            p2 = 2 * p1;
        }
        Dev_vec[i] = d;
        DevP1_vec[i] = p1;
        DevP2_vec[i] = p2;
        DevLower_vec[i] = d - Z95 * se;
        DevUpper_vec[i] = d + Z95 * se;
    }
}

void pairwise_reliability(int n, const tVector& x, const tVector& sem, const tBoolean_vector& required,
    extended confidence, bool two_tailed, tMatrix& P, tMatrix& Lim)
{
    const tNormal_distribution normal(0, 1);
    // A confidence of 95 gives 0.95 + 0.05 / 2 = 0.975 two-tailed and 0.95 one-tailed.
    const extended p = two_tailed ? confidence / 100 + (1 - confidence / 100) / 2 : confidence / 100;
    const extended z_c = normal.Quantile(p);
    zero_matrix(P);
    zero_matrix(Lim);
    tMatrix SEMdiff;
    sem_of_pairwise_differences(n, sem, required, SEMdiff);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            if (!(required[i] && required[j]))
                continue;
            // SEMdiff is filled only above its diagonal, so the smaller index j must come first.
            const extended se = SEMdiff(j, i);
            const extended d = x[j] - x[i];
            P(i, j) = d;
            Lim(j, i) = z_c * se + d;
            Lim(i, j) = d - z_c * se;
            // Uses |d|, so equal scores give 0.5 and the sign is found only in P(i, j).
            P(j, i) = 1 - normal.CumulativeProbability(fabs(d / se));
        }
    }
}

} // namespace kelvane
