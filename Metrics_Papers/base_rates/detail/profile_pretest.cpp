#include "Metrics_Papers/base_rates/detail/profile_pretest.h"

#include "Metrics_Papers/base_rates/detail/attempt_pretest.h"
#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"
#include "Metrics_Papers/base_rates/detail/simd_lanes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>

namespace kelvane {

// Error analysis, with eps = 2^-53. A deviate that is not NaN lies within
// kDeviateError = 2^-42 of its extended value and within kDeviateBound = 4.75
// of zero (attempt_pretest.h). Let r be the largest sum of |L[i][j]| over a
// row and m <= 20.
// - y[i] = sum of L[i][j] x[j] in doubles differs from the extended y[i] by
//   at most r (2^-42 + (m + 2) eps 4.75) plus the extended sum's own
//   rounding, below 2^-41.7 r: E = 2^-40 r bounds it with room, and
//   Y = 4.75 r bounds |y|.
// - Their mean, the sum times 1/m, then differs from the extended mean by
//   at most E + (m + 1) eps Y, and y[i] - ybar and y[i] - y[j] differ by at
//   most 2E + 25 eps Y from the exact difference of the extended values.
// - tally_simulated_profile rounds that difference once, divides it by the SD
//   (one more rounding, 2^-64 each) and compares the magnitude with
//   |large_cutoff|: it finds the difference abnormal exactly when its
//   magnitude exceeds t = |large_cutoff| |sd| up to a relative 2^-62. The
//   double t carries at most 3 eps.
// - So a magnitude over t + M is abnormal and one under t - M is not, with
//   M = 4E + 2^-47 (Y + t): 2^-47 = 64 eps covers 25 eps Y, 4 eps t and the
//   rounding of t - M and t + M. Likewise a score under low - M_low is
//   abnormally low and one over low + M_low is not, M_low = 2E + 2^-47 |low|.
// Signed zeros change none of these comparisons.
namespace {

// Each profile's counts as the pretest found them, lane by lane.
struct LaneCounts {
    double low[kProfileBundle];
    double dev[kProfileBundle];
    double pair[kProfileBundle];
};

constexpr double kSumErrorPerRowWeight = 0x1p-40;
constexpr double kRelativeSlack = 0x1p-47;

ProfileBounds bounds_of(const SimulatedProfileCriteria& criteria, const tMatrix& L)
{
    ProfileBounds b;
    b.m = criteria.m;
    bool finite = true;
    double rowWeight = 0;
    for (int i = 0; i < b.m; ++i) {
        double weight = 0;
        for (int j = 0; j < b.m; ++j) {
            b.L[i][j] = static_cast<double>(L(i + 1, j + 1));
            b.lowerTriangular = b.lowerTriangular && (j <= i || b.L[i][j] == 0);
            weight += std::fabs(b.L[i][j]);
        }
        finite = finite && std::isfinite(weight);
        rowWeight = std::max(rowWeight, weight);
    }
    b.inverseM = 1.0 / b.m;
    b.kLow = criteria.kLow;
    b.kDev = criteria.kDev;
    b.kPair = criteria.kPair;
    const double sumError = kSumErrorPerRowWeight * rowWeight;
    const double bound = kDeviateBound * rowWeight;

    const double low = static_cast<double>(criteria.low_cutoff);
    const double lowMargin = 2 * sumError + kRelativeSlack * std::fabs(low);
    b.lowBelow = low - lowMargin;
    b.lowAbove = low + lowMargin;
    finite = finite && std::isfinite(b.lowBelow) && std::isfinite(b.lowAbove);

    const double large = std::fabs(static_cast<double>(criteria.large_cutoff));
    const auto set_bounds = [&](extended sd, double& below, double& above) {
        const double threshold = large * std::fabs(static_cast<double>(sd));
        const double margin = 4 * sumError + kRelativeSlack * (bound + threshold);
        below = threshold - margin;
        above = threshold + margin;
        finite = finite && std::isfinite(below) && std::isfinite(above);
    };
    for (int i = 0, pair = 0; i < b.m; ++i) {
        set_bounds(criteria.sd_dev[i + 1], b.devBelow[i], b.devAbove[i]);
        for (int j = i + 1; j < b.m; ++j, ++pair)
            set_bounds(criteria.sd_diff(i + 1, j + 1), b.pairBelow[pair], b.pairAbove[pair]);
    }
    b.usable = finite && b.m > 0;
    return b;
}

// Without branches: every comparison of every profile is made, and its
// outcome added as 0 or 1. A comparison is uncertain when its value lies
// between its two bounds; counting the values past the far bound and those
// past the near bound gives equal counts exactly when none does. A NaN
// deviate makes the sum of the y NaN. M: the number of Indexes when known at
// compile time (L then lower triangular), so that the loops unroll; 0 for any.
// Where laneCounts is given, it receives each profile's three counts, exact
// for the certain profiles.
template <int W, int M>
[[gnu::always_inline]] inline std::uint32_t tally_lanes(const ProfileBounds& b, const ProfileBundle& bundle,
    int profiles, BaseRateTally& tally, LaneCounts* laneCounts)
{
    using Real = typename SimdLanes<W>::Real;
    const int m = M > 0 ? M : b.m;
    const Real one = Real {} + 1;
    const Real zero = Real {};
    double present[kProfileBundle];
    for (int c = 0; c < kProfileBundle; ++c)
        present[c] = c < profiles;
    Real low = zero, dev = zero, pair = zero; // the tallies of the certain profiles
    double certainty[kProfileBundle];
    for (int k = 0; k < kProfileBundle; k += W) {
        Real y[kMaxEntries];
        Real total = zero;
        for (int i = 0; i < m; ++i) {
            const int columns = M > 0 || b.lowerTriangular ? i + 1 : m;
            Real sum = zero;
            for (int j = 0; j < columns; ++j) {
                Real x;
                std::memcpy(&x, &bundle.deviates[j][k], sizeof x);
                sum += b.L[i][j] * x;
            }
            y[i] = sum;
            total += sum;
        }
        const Real mean = total * b.inverseM;

        Real lows = zero, maybeLows = zero, devs = zero, maybeDevs = zero, pairs = zero, maybePairs = zero;
        for (int i = 0, p = 0; i < m; ++i) {
            lows += y[i] < b.lowBelow ? one : zero;
            maybeLows += y[i] <= b.lowAbove ? one : zero;
            Real deviation = y[i] - mean;
            magnitude_of<W>(deviation);
            devs += deviation > b.devAbove[i] ? one : zero;
            maybeDevs += deviation >= b.devBelow[i] ? one : zero;
            for (int j = i + 1; j < m; ++j, ++p) {
                Real difference = y[i] - y[j];
                magnitude_of<W>(difference);
                pairs += difference > b.pairAbove[p] ? one : zero;
                maybePairs += difference >= b.pairBelow[p] ? one : zero;
            }
        }
        // Whole numbers, 0 only where every comparison is certain; NaN
        // where a deviate is. (Comparisons for equality would keep GCC's
        // AVX-512 code from staying in vector registers.)
        const Real doubt = (maybeLows - lows) + (maybeDevs - devs) + (maybePairs - pairs) + (total - total);
        Real inBundle;
        std::memcpy(&inBundle, &present[k], sizeof inBundle);
        const Real certain = doubt < 0.5 ? inBundle : zero;
        low += lows >= b.kLow ? certain : zero;
        dev += devs >= b.kDev ? certain : zero;
        pair += pairs >= b.kPair ? certain : zero;
        std::memcpy(&certainty[k], &certain, sizeof certain);
        if (laneCounts) {
            std::memcpy(&laneCounts->low[k], &lows, sizeof lows);
            std::memcpy(&laneCounts->dev[k], &devs, sizeof devs);
            std::memcpy(&laneCounts->pair[k], &pairs, sizeof pairs);
        }
    }
    for (int i = 0; i < W; ++i) {
        tally.low += static_cast<long long>(low[i]);
        tally.dev += static_cast<long long>(dev[i]);
        tally.pair += static_cast<long long>(pair[i]);
    }
    std::uint32_t uncertain = 0;
    for (int c = 0; c < profiles; ++c)
        uncertain |= static_cast<std::uint32_t>(certainty[c] == 0) << c;
    return uncertain;
}

template <int W>
[[gnu::always_inline]] inline std::uint32_t tally_any(const ProfileBounds& b, const ProfileBundle& bundle,
    int profiles, BaseRateTally& tally, LaneCounts* laneCounts)
{
    if (!b.lowerTriangular)
        return tally_lanes<W, 0>(b, bundle, profiles, tally, laneCounts);
    switch (b.m) {
    case 2:
        return tally_lanes<W, 2>(b, bundle, profiles, tally, laneCounts);
    case 3:
        return tally_lanes<W, 3>(b, bundle, profiles, tally, laneCounts);
    case 4:
        return tally_lanes<W, 4>(b, bundle, profiles, tally, laneCounts);
    case 5:
        return tally_lanes<W, 5>(b, bundle, profiles, tally, laneCounts);
    default:
        return tally_lanes<W, 0>(b, bundle, profiles, tally, laneCounts);
    }
}

std::uint32_t tally_baseline(const ProfileBounds& b, const ProfileBundle& bundle, int profiles,
    BaseRateTally& tally, LaneCounts* laneCounts)
{
    return tally_any<2>(b, bundle, profiles, tally, laneCounts);
}

KELVANE_SIMD_TARGET("avx2")
std::uint32_t tally_avx2(const ProfileBounds& b, const ProfileBundle& bundle, int profiles,
    BaseRateTally& tally, LaneCounts* laneCounts)
{
    return tally_any<4>(b, bundle, profiles, tally, laneCounts);
}

KELVANE_SIMD_TARGET("avx512f")
std::uint32_t tally_avx512(const ProfileBounds& b, const ProfileBundle& bundle, int profiles,
    BaseRateTally& tally, LaneCounts* laneCounts)
{
    return tally_any<8>(b, bundle, profiles, tally, laneCounts);
}

} // namespace

ProfilePretest::ProfilePretest(const SimulatedProfileCriteria& criteria, const tMatrix& L)
    : m_bounds(bounds_of(criteria, L))
{
}

namespace {

std::uint32_t tally_with(SimdKernel kernel, const ProfileBounds& bounds, const ProfileBundle& bundle,
    int profiles, BaseRateTally& tally, LaneCounts* laneCounts)
{
    assert(profiles >= 0 && profiles <= kProfileBundle);
    if (!bounds.usable)
        return (std::uint32_t { 1 } << profiles) - 1;
    switch (kernel) {
    case SimdKernel::Baseline:
        return tally_baseline(bounds, bundle, profiles, tally, laneCounts);
    case SimdKernel::Avx2:
        return tally_avx2(bounds, bundle, profiles, tally, laneCounts);
    case SimdKernel::Avx512:
        return tally_avx512(bounds, bundle, profiles, tally, laneCounts);
    }
    return 0;
}

} // namespace

std::uint32_t ProfilePretest::tally(
    SimdKernel kernel, const ProfileBundle& bundle, int profiles, BaseRateTally& tally) const
{
    return tally_with(kernel, m_bounds, bundle, profiles, tally, nullptr);
}

std::uint32_t ProfilePretest::count(
    SimdKernel kernel, const ProfileBundle& bundle, int profiles, BaseRateCounts& counts) const
{
    BaseRateTally unused;
    LaneCounts lanes;
    const std::uint32_t uncertain = tally_with(kernel, m_bounds, bundle, profiles, unused, &lanes);
    for (int c = 0; c < profiles; ++c)
        if ((uncertain >> c & 1) == 0)
            counts.add(SimulatedProfileCounts { static_cast<int>(lanes.low[c]),
                static_cast<int>(lanes.dev[c]), static_cast<int>(lanes.pair[c]) });
    return uncertain;
}

} // namespace kelvane
