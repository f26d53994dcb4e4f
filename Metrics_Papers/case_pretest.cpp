#include "case_pretest.h"

#include "attempt_pretest.h"
#include "simd_lanes.h"

#include <algorithm>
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
// - Their mean, the sum times 1/m, then differs by at most E + (m + 1) eps Y,
//   and
//   y[i] - ybar and y[i] - y[j] by at most 2E + 25 eps Y from the exact
//   difference of the extended values.
// - tally_simulated_case rounds that difference once, divides it by the SD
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

constexpr double kSumErrorPerRowWeight = 0x1p-40;
constexpr double kRelativeSlack = 0x1p-47;

CaseBounds bounds_of(const SimulatedCaseCriteria& criteria, const tMatrix& L)
{
    CaseBounds b;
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
// deviate makes the sum of the y NaN.
template <int W>
[[gnu::always_inline]] inline void count_lanes(const CaseBounds& b, const CaseBatch& batch, CaseVerdicts& out)
{
    using Real = typename SimdLanes<W>::Real;
    const Real one = Real {} + 1;
    const Real zero = Real {};
    for (int k = 0; k < kCaseBatch; k += W) {
        Real y[kMaxEntries];
        Real total = zero;
        for (int i = 0; i < b.m; ++i) {
            const int columns = b.lowerTriangular ? i + 1 : b.m;
            Real sum = zero;
            for (int j = 0; j < columns; ++j) {
                Real x;
                std::memcpy(&x, &batch.deviates[j][k], sizeof x);
                sum += b.L[i][j] * x;
            }
            y[i] = sum;
            total += sum;
        }
        const Real mean = total * b.inverseM;

        Real low = zero, maybeLow = zero, dev = zero, maybeDev = zero, pair = zero, maybePair = zero;
        for (int i = 0, p = 0; i < b.m; ++i) {
            low += y[i] < b.lowBelow ? one : zero;
            maybeLow += y[i] <= b.lowAbove ? one : zero;
            const Real fromMean = y[i] - mean;
            const Real deviation = fromMean < 0 ? -fromMean : fromMean;
            dev += deviation > b.devAbove[i] ? one : zero;
            maybeDev += deviation >= b.devBelow[i] ? one : zero;
            for (int j = i + 1; j < b.m; ++j, ++p) {
                const Real between = y[i] - y[j];
                const Real difference = between < 0 ? -between : between;
                pair += difference > b.pairAbove[p] ? one : zero;
                maybePair += difference >= b.pairBelow[p] ? one : zero;
            }
        }
        Real certain = total == total ? one : zero;
        certain = low == maybeLow ? certain : zero;
        certain = dev == maybeDev ? certain : zero;
        certain = pair == maybePair ? certain : zero;
        std::memcpy(&out.certain[k], &certain, sizeof certain);
        std::memcpy(&out.low[k], &low, sizeof low);
        std::memcpy(&out.dev[k], &dev, sizeof dev);
        std::memcpy(&out.pair[k], &pair, sizeof pair);
    }
}

void count_baseline(const CaseBounds& b, const CaseBatch& batch, CaseVerdicts& out)
{
    count_lanes<2>(b, batch, out);
}

[[gnu::target("avx2")]] void count_avx2(const CaseBounds& b, const CaseBatch& batch, CaseVerdicts& out)
{
    count_lanes<4>(b, batch, out);
}

[[gnu::target("avx512f")]] void count_avx512(const CaseBounds& b, const CaseBatch& batch, CaseVerdicts& out)
{
    count_lanes<8>(b, batch, out);
}

} // namespace

CasePretest::CasePretest(const SimulatedCaseCriteria& criteria, const tMatrix& L)
    : m_bounds(bounds_of(criteria, L))
{
}

void CasePretest::count(SimdKernel kernel, const CaseBatch& batch, CaseVerdicts& verdicts) const
{
    if (!m_bounds.usable) {
        std::fill(std::begin(verdicts.certain), std::end(verdicts.certain), 0.0);
        return;
    }
    switch (kernel) {
    case SimdKernel::Baseline:
        count_baseline(m_bounds, batch, verdicts);
        break;
    case SimdKernel::Avx2:
        count_avx2(m_bounds, batch, verdicts);
        break;
    case SimdKernel::Avx512:
        count_avx512(m_bounds, batch, verdicts);
        break;
    }
}

} // namespace kelvane
