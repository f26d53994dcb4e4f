// Stateless pieces of the uniform random source: one step of each
// multiplicative congruential component, the combination of the two into a
// value in (0, 1), and jumps of any length through the stream. UniformRandom
// is built from them, and code that splits the stream between threads uses
// the same functions, so both see one sequence.
#pragma once

#include "distrib/UniformRandom.h"

#include <cstdint>

namespace kelvane {

// L'Ecuyer's moduli and multipliers (Communications of the ACM 31, 1988).
inline constexpr std::int32_t kUniformModulus1 = 2147483563;
inline constexpr std::int32_t kUniformMultiplier1 = 40014;
inline constexpr std::int32_t kUniformModulus2 = 2147483399;
inline constexpr std::int32_t kUniformMultiplier2 = 40692;

// One step of both components by Schrage's decomposition, so that every
// product fits in 32 bits: 53668 and 12211 are the quotient and remainder of
// 2147483563 by 40014, 52774 and 3791 those of 2147483399 by 40692. For any
// 32-bit seed the result is multiplier * seed mod modulus, in [0, modulus).
inline UniformState NextUniformState(UniformState state)
{
    std::int32_t k = state.seed1 / 53668;
    state.seed1 = 40014 * (state.seed1 - k * 53668) - k * 12211;
    if (state.seed1 < 0)
        state.seed1 += kUniformModulus1;

    k = state.seed2 / 52774;
    state.seed2 = 40692 * (state.seed2 - k * 52774) - k * 3791;
    if (state.seed2 < 0)
        state.seed2 += kUniformModulus2;
    return state;
}

// The combined value z in 1 .. 2147483562 of a stepped state.
inline std::int32_t UniformCombination(UniformState state)
{
    std::int32_t z = state.seed1 - state.seed2;
    if (z < 1)
        z += 2147483562;
    return z;
}

// The uniform value of a combined value. The constant is slightly below
// 1/2147483563, as the generator has always used it: the result lies in
// [4.656613e-10, 0.99999998720955], never 0 or 1.
constexpr extended UniformFromCombination(std::int32_t z)
{
    return static_cast<extended>(z) * 4.656613e-10L;
}

// The two components' multipliers raised to a number of steps, each modulo
// its modulus: applying them jumps that many steps at once.
struct UniformJump {
    std::int64_t multiplier1;
    std::int64_t multiplier2;
};

UniformJump UniformJumpOf(std::uint64_t steps);

// The state `steps` steps after `state`, for the steps the jump was made
// for. For one step or more this equals that many NextUniformState calls
// from any seeds; a jump of no steps returns the seeds reduced into
// [0, modulus), which the next step treats exactly as the seeds themselves.
UniformState JumpUniformState(UniformState state, const UniformJump& jump);

} // namespace kelvane
