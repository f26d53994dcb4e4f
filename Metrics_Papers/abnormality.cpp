/*
 * Measures how unusual a case's deviations and pairwise differences are, in units of their
 * normative SDs, and flags those beyond the cutoffs. The two SD functions come first: their
 * results are the divisors that flag_abnormal and count_abnormal take as SD_DevMean and D.
 * Matrices here are used by triangle: SDs of differences stand above the diagonal, while A holds
 * differences below it and percentages above it. Entries of Indexes that are not required have an
 * SD of 0, so each division is guarded by the required flags.
 */
#include "Metrics_Papers/abnormality.h"

#include "Metrics_Papers/difference_sds.h"
#include "Metrics_Papers/normal_integral.h"
#include "distrib/Distributions.h"
#include "matrix_handling/matrix_handling.h"

#include <cmath>

namespace kelvane {

// Packs the required Indexes into positions 1..m, computes there and spreads the results back.
// With Indexes 1 and 3 of 4 required, sd[3] is packed at position 2, and d[2] returns to
// SD_DevMean[3].
void sd_of_deviations(
    int n, const tVector& sd, const tBoolean_vector& required, const tMatrix& R, tVector& SD_DevMean)
{
    // The result may be the SD vector itself; compact the inputs before writing it.
    tVector compactSds;
    int k = 0;
    for (int i = 1; i <= n; ++i)
        if (required[i])
            compactSds[++k] = sd[i];
    tMatrix compactR;
    select_required_submatrix(R, n, required, compactR);
    fill_vector(n, SD_DevMean, 0);
    const int m = count_required(n, required);

    tVector d;
    sd_of_deviations_compact(m, compactSds, compactR, d);
    // This walk must visit the Indexes in the same order as the packing above, or the SDs would
    // land on the wrong ones.
    k = 0;
    for (int i = 1; i <= n; ++i)
        if (required[i])
            SD_DevMean[i] = d[++k];
}

void sd_of_pairwise_differences(
    int n, const tVector& sd, const tBoolean_vector& required, const tMatrix& R, tMatrix& D)
{
    // D may be the correlation matrix itself; work from a copy.
    const tMatrix correlations = R;
    zero_matrix(D);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (required[i] && required[j])
                D(i, j) = sd_of_difference(correlations(i, j), sd[i], sd[j]);
}

void deviation_abnormality(const tVector& Dev_vec, const tBoolean_vector& required, const tVector& SD_DevMean,
    int n, tVector& DevAbn1_vec, tVector& DevAbn2_vec)
{
    for (int i = 1; i <= n; ++i) {
        // The output entries of an Index that is not required keep whatever the caller had in
        // them.
        if (!required[i])
            continue;
        const extended d = Dev_vec[i];
        // These are the results for a zero deviation: half the population lies on either side, and
        // everyone deviates at least that much.
        extended sameDirection = 50;
        extended eitherSign = 100;
        // A zero deviation is settled without integrating over an empty range,
        // which could never meet the integral's relative convergence test.
        if (d != 0) {
            sameDirection = 100 * normal_upper_tail(fabs(d) / SD_DevMean[i]);
            eitherSign = 2 * sameDirection;
        }
        DevAbn1_vec[i] = sameDirection;
        DevAbn2_vec[i] = eitherSign;
    }
}

void pairwise_abnormality(
    int n, const tVector& x, const tVector& sd, const tBoolean_vector& required, const tMatrix& R, tMatrix& A)
{
    // A may be the correlation matrix itself; the SDs of differences are formed first.
    tMatrix D;
    sd_of_pairwise_differences(n, sd, required, R, D);
    zero_matrix(A);
    const tNormal_distribution normal(0, 1);
    // With x[1] = 100, x[2] = 85 and D(1, 2) = 15, A(2, 1) becomes 15 and A(1, 2) about 15.87, the
    // percentage beyond one SD.
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            if (!(required[i] && required[j]))
                continue;
            const extended d = x[j] - x[i];
            A(i, j) = d;
            A(j, i) = 100 * (1 - normal.CumulativeProbability(fabs(d / D(j, i))));
        }
    }
}

void flag_abnormal(const tVector& z, const tVector& Dev_vec, const tVector& SD_DevMean, const tMatrix& A,
    const tMatrix& D, const tBoolean_vector& required, int n, extended low_cutoff, extended large_cutoff,
    AbnormalFlags& flags)
{
    // Starts from all false, because the loops below skip some entries and would leave old flags
    // standing there.
    flags = AbnormalFlags {};
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        flags.low[i] = z[i] < low_cutoff;
        flags.deviation[i] = fabs(Dev_vec[i]) / SD_DevMean[i] > large_cutoff;
    }
    // The required tests come first so that && stops before dividing by the zero SD of an unused
    // pair.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j)
            flags.pair(j, i) = required[i] && required[j] && fabs(A(i, j) / D(j, i)) > large_cutoff;
}

void count_abnormal(const tVector& z, const tVector& Dev_vec, const tVector& SD_DevMean, const tMatrix& A,
    const tMatrix& D, const tBoolean_vector& required, int n, extended low_cutoff, extended large_cutoff,
    int& kLow, int& kDev, int& kPair)
{
    AbnormalFlags flags;
    flag_abnormal(z, Dev_vec, SD_DevMean, A, D, required, n, low_cutoff, large_cutoff, flags);
    kLow = 0;
    kDev = 0;
    kPair = 0;
    for (int i = 1; i <= n; ++i) {
        // Each flag adds 0 or 1; entries that are not required are false and add nothing.
        kLow += flags.low[i];
        kDev += flags.deviation[i];
        for (int j = 1; j < i; ++j)
            kPair += flags.pair(j, i);
    }
}

} // namespace kelvane
