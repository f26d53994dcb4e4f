// The double-precision pretest of normal-draw attempts on many stretches of
// the uniform stream side by side in SIMD registers: the bulk of the
// Monte Carlo base rates' draws. Both generator components are stepped in
// doubles, where every product of a seed and a multiplier is exact.
#pragma once

#include "Metrics_Papers/base_rates/detail/attempt_pretest.h"
#include "Metrics_Papers/base_rates/simd_kernel.h"

#include <cstdint>

namespace kelvane {

// Stretches of the stream stepped together, each a lane.
inline constexpr int kAttemptLanes = 16;

// Per-attempt results, at [step * kAttemptLanes + lane].
struct AttemptLaneResults {
    // The double x where the pretest accepts the attempt, +infinity where it
    // rejects it and NaN where it cannot tell: then decide_attempt decides
    // it from z1 and z2. The logarithm is bracketed by series, so only
    // attempts with u below 2^-8 or on a boundary are left undecided.
    double* x;
    std::int32_t* z1; // the attempt's two combined uniform values
    std::int32_t* z2;
};

// Runs `steps` attempts in each lane: lane l's attempt t takes the uniforms
// 2t + 1 and 2t + 2 after starts[l], whose seeds lie within [0, modulus).
void pretest_attempt_lanes(
    SimdKernel kernel, const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out);

} // namespace kelvane
