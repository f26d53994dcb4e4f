// A whole repeat assessment through the engine's facade, as every front end
// runs it: both occasions' entry checks, the change of all six Indexes, the
// exact base rate of three reliable declines among the five (the count with
// the most orthant probabilities, 26 subsets), the change-profile test and
// the report section; by the normative rci and by regression on the
// illustrative data set (five noncentral-t intervals).
#include "kelvane/RepeatAssessment.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelvane {
namespace {

const std::string kExample = std::string(KELVANE_SOURCE_DIR) + "/docs/retest/example.json";

void BM_RepeatAssessment(benchmark::State& state)
{
    RepeatAssessmentRequest request;
    request.first = { "100", "100", "100", "100", "100", "100" };
    request.second = { "78", "78", "80", "101", "99", "88" };
    request.method = static_cast<ChangeMethod>(state.range(0));
    if (NeedsRetestData(request.method))
        request.dataSet = ReadRetestDataFile(kExample);
    RepeatAssessmentResult result;
    for (auto _ : state) {
        result = ComputeRepeatAssessment(request);
        benchmark::DoNotOptimize(result);
    }
    if (!result.completed || result.figures->declineCount != 3)
        state.SkipWithError("the benchmark's case is not three declines among five");
}
BENCHMARK(BM_RepeatAssessment)
    ->ArgName("method")
    ->Arg(static_cast<int>(ChangeMethod::Rci))
    ->Arg(static_cast<int>(ChangeMethod::Practice))
    ->Arg(static_cast<int>(ChangeMethod::Regression))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvane
