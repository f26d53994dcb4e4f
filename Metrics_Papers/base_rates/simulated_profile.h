// The judging of one simulated normative profile in the Monte Carlo base
// rates: the criteria fixed before a simulation, and the profile's counts of
// abnormally low scores, abnormal deviations from its own mean and abnormal
// pairwise differences, each set against the case's count. Inline so that
// every simulation loop classifies alike.
#pragma once

#include "matrix_handling/MatrixTypes.h"
#include "matrix_handling/matrix_handling.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace kelvane {

// Everything a simulated profile is judged against, fixed before the loop.
struct SimulatedProfileCriteria {
    int m = 0; // Indexes per simulated profile
    tVector sd_dev; // [1..m] SD of each deviation from the profile's mean, z metric
    tMatrix sd_diff; // [i, j], i < j <= m: SD of each pairwise difference, z metric
    extended low_cutoff = 0;
    extended large_cutoff = 0;
    int kLow = 0; // the case's own counts
    int kDev = 0;
    int kPair = 0;
};

// Numbers of simulated profiles that reach the case's counts.
struct BaseRateTally {
    long long low = 0;
    long long dev = 0;
    long long pair = 0;
};

// Compacts R to the m required Indexes among 1..n, fills the criteria
// (m, SDs of deviations and differences in the z metric, cut-offs, case
// counts) and leaves the Choleski factor of the compacted block in L. A
// block that is not positive definite is reported by the decomposition, and
// L is left as it stopped.
void prepare_simulated_profiles(const tMatrix& R, int n, const tBoolean_vector& required, int kLow, int kDev,
    int kPair, extended large_cutoff, extended low_cutoff, SimulatedProfileCriteria& criteria, tMatrix& L);

// A simulated profile's own counts: abnormally low scores, abnormal
// deviations from its mean and abnormal pairwise differences.
struct SimulatedProfileCounts {
    int low = 0;
    int dev = 0;
    int pair = 0;
};

// Classifies the simulated z scores y[1..m] with the same strict comparisons
// as the case's own counts.
inline SimulatedProfileCounts count_simulated_profile(
    const SimulatedProfileCriteria& criteria, const tVector& y)
{
    const int m = criteria.m;
    const extended large = fabs(criteria.large_cutoff);
    const extended ybar = vector_mean(m, y);
    SimulatedProfileCounts counts;
    for (int i = 1; i <= m; ++i) {
        if (y[i] < criteria.low_cutoff)
            ++counts.low;
        if (fabs((y[i] - ybar) / criteria.sd_dev[i]) > large)
            ++counts.dev;
    }
    for (int i = 1; i <= m; ++i)
        for (int j = i + 1; j <= m; ++j)
            if (fabs((y[i] - y[j]) / criteria.sd_diff(i, j)) > large)
                ++counts.pair;
    return counts;
}

// Adds the profile y[1..m] to each tally whose case count it reaches.
inline void tally_simulated_profile(
    const SimulatedProfileCriteria& criteria, const tVector& y, BaseRateTally& tally)
{
    const SimulatedProfileCounts counts = count_simulated_profile(criteria, y);
    if (counts.low >= criteria.kLow)
        ++tally.low;
    if (counts.dev >= criteria.kDev)
        ++tally.dev;
    if (counts.pair >= criteria.kPair)
        ++tally.pair;
}

// How many simulated profiles had each count: low[c] profiles with exactly c
// abnormally low scores, and so on. One simulation gives the tally of every
// case count, since which profiles are drawn does not depend on the counts.
struct BaseRateCounts {
    static constexpr int kMostPairs = kMaxEntries * (kMaxEntries - 1) / 2;

    std::array<long long, kMaxEntries + 1> low {};
    std::array<long long, kMaxEntries + 1> dev {};
    std::array<long long, kMostPairs + 1> pair {};

    void add(const SimulatedProfileCounts& counts)
    {
        ++low[counts.low];
        ++dev[counts.dev];
        ++pair[counts.pair];
    }
    void add(const BaseRateCounts& other)
    {
        for (std::size_t c = 0; c < low.size(); ++c) {
            low[c] += other.low[c];
            dev[c] += other.dev[c];
        }
        for (std::size_t c = 0; c < pair.size(); ++c)
            pair[c] += other.pair[c];
    }
    // The tally a simulation for these case counts gives: the profiles with
    // at least kLow, kDev and kPair.
    BaseRateTally tally(int kLow, int kDev, int kPair) const
    {
        return { at_least(low, kLow), at_least(dev, kDev), at_least(pair, kPair) };
    }

private:
    template <std::size_t Size> static long long at_least(const std::array<long long, Size>& counts, int k)
    {
        long long total = 0;
        for (std::size_t c = Size; c-- > 0;)
            if (static_cast<long long>(c) >= k)
                total += counts[c];
        return total;
    }
};

} // namespace kelvane
