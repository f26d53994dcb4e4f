// The double-precision pretest of normal-draw attempts on many stretches of
// the uniform stream side by side in SIMD registers: the bulk of the
// Monte Carlo base rates' draws. Both generator components are stepped in
// doubles, where every product of a seed and a multiplier is exact.
#pragma once

#include "attempt_pretest.h"
#include "simd_kernel.h"

#include <cstdint>

namespace kelvane {

// Stretches of the stream stepped together, each a lane.
inline constexpr int kAttemptLanes = 16;

// Per-attempt results, at [step * kAttemptLanes + lane].
struct AttemptLaneResults {
    double* x;
    double* z1; // the two combined uniform values, whole numbers
    double* z2;
    // AttemptVerdict values as doubles: Accepted or Rejected only where the
    // double comparisons settle the attempt, with the logarithm bracketed by
    // series; everything else is Undecided and goes to decide_attempt with
    // z1 and z2.
    double* verdict;
};

// Runs `steps` attempts in each lane: lane l's attempt t takes the uniforms
// 2t + 1 and 2t + 2 after starts[l], whose seeds lie within [0, modulus).
void pretest_attempt_lanes(
    SimdKernel kernel, const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out);

} // namespace kelvane
