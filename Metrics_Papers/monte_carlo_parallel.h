// The Monte Carlo base rates spread over the processor's cores, with the
// same counts, the same percentages and the same uniform state afterwards as
// the sequential simulation. Each attempt of the normal draw takes exactly
// two uniforms, so attempt t always uses uniforms 2t - 1 and 2t, and the
// generator can jump to any of them: the attempts are run stretch by stretch
// on every core, their accepted deviates put back in stream order, and the
// simulated cases formed from consecutive deviates as in the sequential loop.
#pragma once

#include "Metrics_Papers/attempt_lanes.h"
#include "Metrics_Papers/monte_carlo_case.h"

namespace kelvane {

struct ParallelSimulationOptions {
    unsigned threads = 0; // 0: one per hardware thread
    // Stretches of 16 x 256 attempts run between two gatherings of deviates;
    // each takes 64 KiB of deviate storage.
    int groupsPerRound = 32;
    SimdKernel kernel = fastest_simd_kernel();
};

// As the sequential simulation: `cases` simulated normative profiles of the
// required Indexes among 1..n, classified against the case's counts, drawing
// from the shared uniform source and leaving it after the last attempt whose
// deviate was used. In a floating-point environment other than the default
// (rounding to nearest, x87 extended precision) it runs the sequential
// simulation itself.
void simulate_base_rates_in_parallel(const tMatrix& R, int n, const tBoolean_vector& required, int kLow,
    int kDev, int kPair, extended large_cutoff, extended low_cutoff, extended& pctLow, extended& pctDev,
    extended& pctPair, long cases, const ParallelSimulationOptions& options = {});

} // namespace kelvane
