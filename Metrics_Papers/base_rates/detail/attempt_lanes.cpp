#include "Metrics_Papers/base_rates/detail/attempt_lanes.h"

#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"
#include "Metrics_Papers/base_rates/detail/simd_lanes.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <limits>

namespace kelvane {
namespace {

// One generator step seed -> multiplier * seed mod modulus on whole numbers
// held in doubles, in a balanced form: any number congruent to the seed with
// magnitude at most modulus / 2 + 1. q is the nearest whole number to
// seed * multiplier / modulus: the quotient's rounding error (about 2^-52 of
// a value below 2^15) can move q by one only where its fraction is within
// 1e-11 of a half. multiplier * seed and q * modulus are whole numbers below
// 2^47, so both and their difference are exact, and that difference lies
// within modulus / 2 + 1 of zero. Adding and subtracting 1.5 * 2^52 rounds
// to a whole number (the build must not reassociate floating-point sums).
template <int W>
[[gnu::always_inline]] inline void step_seed(
    typename SimdLanes<W>::Real& seed, double multiplier, double modulus)
{
    constexpr double kRound = 0x1.8p52;
    const typename SimdLanes<W>::Real q = (seed * (multiplier / modulus) + kRound) - kRound;
    seed = seed * multiplier - q * modulus;
}

// The combined value z of UniformCombination from two balanced seeds: first
// each seed in [0, modulus), then their difference wrapped into 1 .. 2147483562.
template <int W>
[[gnu::always_inline]] inline void combine_seeds(typename SimdLanes<W>::Real& z,
    const typename SimdLanes<W>::Real& seed1, const typename SimdLanes<W>::Real& seed2)
{
    const typename SimdLanes<W>::Real first = seed1 < 0 ? seed1 + kUniformModulus1 : seed1;
    const typename SimdLanes<W>::Real second = seed2 < 0 ? seed2 + kUniformModulus2 : seed2;
    z = first - second;
    z = z < 1 ? z + 2147483562 : z;
}

// The comparisons of pretest_attempt, lane by lane, with the same double
// expressions, except that the logarithm is bracketed instead of computed:
// -4 ln u = 8 artanh(t) with t = (1 - u) / (1 + u) in (0, 1), that is
// 8 (t + t^3/3 + t^5/5 + ...), all terms positive. The first five terms
// bound it from below; adding 8 t^11 / (11 (1 - t^2)), more than all the
// remaining terms, bounds it from above. Their rounding in doubles (under
// 1e-12 where u >= 2^-8) stays far inside the margin, so an attempt whose s
// clears both brackets by the margin is decided as the logarithm would
// decide it; one between them is left to decide_attempt. The outcome is
// chosen by selects, which every kernel does in its registers.
template <int W>
[[gnu::always_inline]] inline void pretest_lanes(typename SimdLanes<W>::Real& value,
    const typename SimdLanes<W>::Real& z1, const typename SimdLanes<W>::Real& z2, double span)
{
    using Real = typename SimdLanes<W>::Real;
    const Real rejected = Real {} + std::numeric_limits<double>::infinity();
    const Real undecided = Real {} + std::numeric_limits<double>::quiet_NaN();
    const Real u = z1 * kUniformScale;
    const Real w = z2 * kUniformScale;
    const Real v = (2 * w - 1) * span;
    const Real x = v / u;
    const Real s = x * x;
    const Real squeeze = 2 * u * u - 8 * u + 6;
    const Real outer = 2 / u - 2 * u;
    const Real t = (1 - u) / (1 + u);
    const Real t2 = t * t;
    const Real logBelow = 8 * t * (1 + t2 * (1.0 / 3 + t2 * (1.0 / 5 + t2 * (1.0 / 7 + t2 * (1.0 / 9)))));
    const Real t10 = (t2 * t2) * (t2 * t2) * t2;
    const Real logAbove = logBelow + 8 * t * t10 / (11 * (1 - t2));

    // The order of NormalAttempt, from the last comparison back to the first.
    value = s < logBelow - kAttemptMargin ? x : undecided;
    value = logAbove + kAttemptMargin < s ? rejected : value;
    value = s < outer - kAttemptMargin ? value : undecided;
    value = outer + kAttemptMargin < s ? rejected : value;
    value = squeeze + kAttemptMargin < s ? value : undecided;
    value = s < squeeze - kAttemptMargin ? x : value;
    value = kTrustedU <= u ? value : undecided;
}

template <int W>
[[gnu::always_inline]] inline void run_lanes(
    const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out)
{
    using Real = typename SimdLanes<W>::Real;
    using Whole = typename SimdLanes<W>::Whole;
    constexpr int kVectors = kAttemptLanes / W;
    Real seed1[kVectors];
    Real seed2[kVectors];
    for (int k = 0; k < kVectors; ++k)
        for (int i = 0; i < W; ++i) {
            seed1[k][i] = starts[k * W + i].seed1;
            seed2[k][i] = starts[k * W + i].seed2;
        }
    const double span = attempt_span();
    for (int t = 0; t < steps; ++t)
        for (int k = 0; k < kVectors; ++k) {
            Real z1, z2, value;
            step_seed<W>(seed1[k], kUniformMultiplier1, kUniformModulus1);
            step_seed<W>(seed2[k], kUniformMultiplier2, kUniformModulus2);
            combine_seeds<W>(z1, seed1[k], seed2[k]);
            step_seed<W>(seed1[k], kUniformMultiplier1, kUniformModulus1);
            step_seed<W>(seed2[k], kUniformMultiplier2, kUniformModulus2);
            combine_seeds<W>(z2, seed1[k], seed2[k]);
            pretest_lanes<W>(value, z1, z2, span);

            const std::size_t at = static_cast<std::size_t>(t) * kAttemptLanes + k * W;
            const Whole whole1 = __builtin_convertvector(z1, Whole);
            const Whole whole2 = __builtin_convertvector(z2, Whole);
            std::memcpy(out.x + at, &value, sizeof value);
            std::memcpy(out.z1 + at, &whole1, sizeof whole1);
            std::memcpy(out.z2 + at, &whole2, sizeof whole2);
        }
}

void run_baseline(const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out)
{
    run_lanes<2>(starts, steps, out);
}

KELVANE_SIMD_TARGET("avx2")
void run_avx2(const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out)
{
    run_lanes<4>(starts, steps, out);
}

KELVANE_SIMD_TARGET("avx512f")
void run_avx512(const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out)
{
    run_lanes<8>(starts, steps, out);
}

[[maybe_unused]] bool seeds_in_range(const UniformState (&starts)[kAttemptLanes])
{
    return std::all_of(std::begin(starts), std::end(starts), [](const UniformState& start) {
        return start.seed1 >= 0 && start.seed1 < kUniformModulus1 && start.seed2 >= 0
            && start.seed2 < kUniformModulus2;
    });
}

} // namespace

void pretest_attempt_lanes(
    SimdKernel kernel, const UniformState (&starts)[kAttemptLanes], int steps, const AttemptLaneResults& out)
{
    assert(seeds_in_range(starts));
    assert(simd_kernel_supported(kernel));
    switch (kernel) {
    case SimdKernel::Baseline:
        run_baseline(starts, steps, out);
        break;
    case SimdKernel::Avx2:
        run_avx2(starts, steps, out);
        break;
    case SimdKernel::Avx512:
        run_avx512(starts, steps, out);
        break;
    }
}

} // namespace kelvane
