// Side by side in one run: the sequential base-rate simulation (the
// reference the tests compare against) and the parallel one that the analysis
// run calls, each with all five Indexes and with two (IM and DM), and a whole
// Compute (every statistic and the report) with all five
// Indexes; the 5% criterion and case counts of 1 throughout.
// Compare the medians of one run only; other work on the machine moves all
// of them. For the NumPy yardstick run tools/compare/numpy_baseline.py right after.
#include "Metrics_Papers/base_rates/base_rates.h"
#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/WriteReport.h"
#include "distrib/UniformRandom.h"

#include <benchmark/benchmark.h>

namespace kelvane {
namespace {

// The required Indexes of the benchmark's argument: all five, or IM and DM.
tBoolean_vector RequiredIndexes(const benchmark::State& state)
{
    tBoolean_vector required;
    if (state.range(0) == kProfileIndexCount) {
        set_all_required(kProfileIndexCount, required);
    } else {
        required[1] = true;
        required[5] = true;
    }
    return required;
}

// The 5% criterion, case counts of 1.
struct PreparedProfiles {
    SimulatedProfileCriteria criteria;
    tMatrix L;
};

PreparedProfiles Prepared(const benchmark::State& state)
{
    NormativeModel model;
    BuildNormativeModel(model);
    const CriterionRow& criterion = model.CriterionTable[4];
    PreparedProfiles prepared;
    prepare_simulated_profiles(model.Corr_mat, kProfileIndexCount, RequiredIndexes(state), 1, 1, 1,
        criterion.large_cutoff, criterion.low_cutoff, prepared.criteria, prepared.L);
    return prepared;
}

void BM_SequentialSimulation(benchmark::State& state)
{
    const PreparedProfiles prepared = Prepared(state);
    SetUniformState(kUniformStartState);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            simulate_base_rates_reference(prepared.criteria, prepared.L, kMonteCarloProfiles));
}

void BM_ParallelSimulation(benchmark::State& state)
{
    const PreparedProfiles prepared = Prepared(state);
    SetUniformState(kUniformStartState);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            simulate_base_rates_parallel(prepared.criteria, prepared.L, kMonteCarloProfiles));
}

// Scores with one abnormally low Index and a spread that makes deviations
// and differences of every size.
void BM_WholeCompute(benchmark::State& state)
{
    const extended scores[kIndexCount] = { 78, 95, 104, 69, 88, 84 };
    ReportOptions options;
    SetUniformState(kUniformStartState);
    for (auto _ : state) {
        AnalysisRun run;
        set_all_required(kIndexCount, run.required);
        for (int i = 1; i <= kIndexCount; ++i)
            run.Scores_vec[i] = scores[i - 1];
        RunComputations(run, options.RadioGroup1);
        benchmark::DoNotOptimize(WriteReport(run, options, true).data());
    }
}

BENCHMARK(BM_SequentialSimulation)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("indexes")
    ->Arg(kProfileIndexCount)
    ->Arg(2);
BENCHMARK(BM_ParallelSimulation)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("indexes")
    ->Arg(kProfileIndexCount)
    ->Arg(2);
BENCHMARK(BM_WholeCompute)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvane
