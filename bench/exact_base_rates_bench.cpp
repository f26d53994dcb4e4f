// The exact base rate of low scores with all five Indexes given, for each
// count k at the 5% criterion and for the slowest count (k = 3) at the 25%
// and 1% criteria: the orthant probabilities of up to 26 subsets of the five
// Indexes, each by nested Gauss-Legendre rules and again by the coarser
// checking rule.
#include "Metrics_Papers/exact_base_rates.h"

#include <benchmark/benchmark.h>

#include <array>

namespace kelvane {
namespace {

// The five Indexes' intercorrelations (covariances / 225), IM VC La At DM.
constexpr double kCovariances[5][5] = {
    { 225, 63, 103.5, 90, 141.75 },
    { 63, 225, 72, 72, 78.75 },
    { 103.5, 72, 225, 90, 92.25 },
    { 90, 72, 90, 225, 81 },
    { 141.75, 78.75, 92.25, 81, 225 },
};

// Cut-offs of the 25%, 5% and 1% criteria.
constexpr std::array<double, 3> kCutoffs { -0.67449, -1.644854, -2.326348 };

void BM_ExactBaseRateFiveIndexes(benchmark::State& state)
{
    MvnCorrelation correlation;
    correlation.d = 5;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            correlation(i, j) = kCovariances[i][j] / 225;
    const double cutoff = kCutoffs[static_cast<std::size_t>(state.range(0))];
    const int k = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(probability_at_least_k_below(correlation, cutoff, k));
}
BENCHMARK(BM_ExactBaseRateFiveIndexes)
    ->ArgNames({ "criterion", "k" })
    ->Args({ 1, 1 })
    ->Args({ 1, 2 })
    ->Args({ 1, 3 })
    ->Args({ 1, 4 })
    ->Args({ 1, 5 })
    ->Args({ 0, 3 })
    ->Args({ 2, 3 })
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvane
