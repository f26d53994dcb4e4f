// The parallel simulation without its fallback, so that tests can see when
// it declines to run.
#pragma once

#include "Metrics_Papers/base_rates/base_rates.h"

#include <optional>

namespace kelvane {

// The tally of simulate_base_rates_parallel, and the uniform state after it,
// where every thread that did part of the work computed in the default
// floating-point environment; otherwise nothing, with the uniform state as
// it was, for the caller to run the reference simulation.
std::optional<BaseRateTally> simulate_base_rates_if_exact(const SimulatedProfileCriteria& criteria,
    const tMatrix& L, long profiles, const ParallelSimulationOptions& options);

// The same for simulate_base_rate_counts_parallel.
std::optional<BaseRateCounts> simulate_base_rate_counts_if_exact(const SimulatedProfileCriteria& criteria,
    const tMatrix& L, long profiles, const ParallelSimulationOptions& options);

} // namespace kelvane
