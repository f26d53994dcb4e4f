// The base-rate engine's entry points in WebAssembly, which has neither the
// x87 unit that the parallel simulation's exactness checks read nor
// oneTBB's threads: the reference simulation serves every call.
#include "Metrics_Papers/base_rates/base_rates.h"

namespace kelvane {

SimdKernel fastest_simd_kernel()
{
    return SimdKernel::Baseline;
}

BaseRateTally simulate_base_rates_parallel(
    const SimulatedCaseCriteria& criteria, const tMatrix& L, long cases, const ParallelSimulationOptions&)
{
    return simulate_base_rates_reference(criteria, L, cases);
}

} // namespace kelvane
