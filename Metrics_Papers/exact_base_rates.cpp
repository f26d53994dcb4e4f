/*
 * Reduces the chance that at least k of d correlated normal scores fall below their cut-offs to a
 * signed sum over subsets, and passes all its terms to orthant_probability_sum in one call. The
 * matrix entry point compacts the required Indexes into a 0-based double correlation block, then
 * goes through the single-cut-off overload to the one with a cut-off per variable, where the
 * subsets are enumerated.
 */
#include "Metrics_Papers/exact_base_rates.h"

#include "matrix_handling/matrix_handling.h"

#include <bit>
#include <stdexcept>
#include <vector>

namespace kelvane {
namespace {

double binomial(int n, int k)
{
    double value = 1;
    // Multiplying before dividing keeps value a whole number, C(n - k + i, i) after step i: C(4,
    // 2) runs 1, 3, 6.
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}

} // namespace

MvnEstimate probability_at_least_k_below(
    const MvnCorrelation& correlation, double cutoff, int k, const QuadratureSettings& settings)
{
    std::array<double, kMaxMvnDimension> cutoffs;
    cutoffs.fill(cutoff);
    return probability_at_least_k_below(correlation, cutoffs, k, settings);
}

MvnEstimate probability_at_least_k_below(const MvnCorrelation& correlation,
    const std::array<double, kMaxMvnDimension>& cutoffs, int k, const QuadratureSettings& settings)
{
    const int d = correlation.d;
    if (d < 0 || d > kMaxMvnDimension)
        throw std::invalid_argument("multivariate normal probability: dimension out of range");
    if (k <= 0)
        return { 1, 0 };
    if (k > d)
        return { 0, 0 };
    // At least k of the d below their cut-offs, by inclusion and exclusion
    // over the subsets of at least k: the chance that all of a subset of s
    // lie below, weighted by (-1)^(s - k) C(s - 1, k - 1).
    std::vector<OrthantTerm> terms;
    for (unsigned subset = 1; subset < (1u << d); ++subset) {
        const int s = std::popcount(subset);
        if (s < k)
            continue;
        OrthantTerm term;
        // With d = 3 and k = 2 each pair weighs 1 and the triple -2, so a profile with all three
        // low counts 3 - 2 = 1 time.
        term.coefficient = ((s - k) % 2 == 0 ? 1 : -1) * binomial(s - 1, k - 1);
        term.correlation.d = s;
        int row = 0;
        // Bits 0 and 2 of a subset become rows 0 and 1; row advances only after its correlations
        // are copied, so b keeps the same order.
        for (int i = 0; i < d; ++i) {
            if ((subset & (1u << i)) == 0)
                continue;
            int column = 0;
            for (int j = 0; j < d; ++j)
                if (subset & (1u << j))
                    term.correlation(row, column++) = correlation(i, j);
            term.b[row++] = cutoffs[i];
        }
        terms.push_back(term);
    }
    return orthant_probability_sum(0, terms, settings);
}

void get_exact_percent_low_SUBSET(const tMatrix& R, int n, const tBoolean_vector& required, int kLow,
    extended low_cutoff, extended& percent, extended& errorPercent)
{
    MvnCorrelation correlation;
    // Checked before the copy, since the fixed array has no room for more rows.
    if (count_required(n, required) > kMaxMvnDimension)
        throw std::invalid_argument("exact base rate: too many Indexes");
    for (int i = 1; i <= n; ++i) {
        if (!required[i])
            continue;
        int column = 0;
        // correlation.d serves as the row being filled and ends as the dimension.
        for (int j = 1; j <= n; ++j)
            if (required[j])
                correlation(correlation.d, column++) = static_cast<double>(R(i, j));
        ++correlation.d;
    }
    const MvnEstimate p = probability_at_least_k_below(correlation, static_cast<double>(low_cutoff), kLow);
    percent = 100 * static_cast<extended>(p.value);
    errorPercent = 100 * static_cast<extended>(p.error);
}

} // namespace kelvane
