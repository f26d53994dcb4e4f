// Time of one Monte Carlo base-rate call of an analysis run (one million
// simulated profiles) with all five Indexes and with two, at the 5%
// criterion and case counts of 1. Run with --benchmark_filter to pick one.
#include "NormativeModel.h"
#include "distrib.h"
#include "monte_carlo.h"

#include <benchmark/benchmark.h>

#include <initializer_list>

namespace kelvane {
namespace {

void MonteCarlo(benchmark::State& state, const tBoolean_vector& required)
{
    NormativeModel model;
    BuildNormativeModel(model);
    const CriterionRow& criterion = model.CriterionTable[4];
    SetUniformState(kUniformStartState);
    for (auto _ : state) {
        extended pctLow = 0, pctDev = 0, pctPair = 0;
        get_MC_estimate_percent_abnorm_SUBSET_E(model.Corr_mat, K, required, 1, 1, 1, criterion.large_cutoff,
            criterion.low_cutoff, pctLow, pctDev, pctPair);
        benchmark::DoNotOptimize(pctLow);
        benchmark::DoNotOptimize(pctDev);
        benchmark::DoNotOptimize(pctPair);
    }
}

tBoolean_vector Flags(std::initializer_list<bool> values)
{
    tBoolean_vector flags;
    int i = 0;
    for (bool value : values)
        flags[++i] = value;
    return flags;
}

void BM_MonteCarloFiveIndexes(benchmark::State& state)
{
    MonteCarlo(state, Flags({ true, true, true, true, true }));
}

void BM_MonteCarloTwoIndexes(benchmark::State& state)
{
    MonteCarlo(state, Flags({ true, false, false, false, true }));
}

BENCHMARK(BM_MonteCarloFiveIndexes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MonteCarloTwoIndexes)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
} // namespace kelvane
