/*
 * Reduces R to the required Indexes, then derives from that one block both the judging criteria
 * and the factor L used to correlate the simulated deviates.
 */
#include "Metrics_Papers/base_rates/simulated_profile.h"

#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"
#include "Metrics_Papers/difference_sds.h"

namespace kelvane {

void prepare_simulated_profiles(const tMatrix& R, int n, const tBoolean_vector& required, int kLow, int kDev,
    int kPair, extended large_cutoff, extended low_cutoff, SimulatedProfileCriteria& criteria, tMatrix& L)
{
    const int m = count_required(n, required);
    tMatrix compactR;
    select_required_submatrix(R, n, required, compactR);
    tVector unitSds;
    // Unit SDs put sd_dev and sd_diff on the same z scale as the simulated scores.
    fill_vector(m, unitSds, 1.0L);

    criteria.m = m;
    sd_of_deviations_compact(m, unitSds, compactR, criteria.sd_dev);
    sd_of_pairwise_differences_compact(m, unitSds, compactR, criteria.sd_diff);
    criteria.low_cutoff = low_cutoff;
    criteria.large_cutoff = large_cutoff;
    criteria.kLow = kLow;
    criteria.kDev = kDev;
    criteria.kPair = kPair;

    // The decomposition overwrites compactR, so both SD calculations have to come before it.
    choleski_decompose(m, compactR);
    L = compactR;
}

} // namespace kelvane
