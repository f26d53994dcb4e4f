// Jumps through the uniform stream: both components are multiplicative
// congruential generators, so n steps multiply a seed by the multiplier's
// n-th power modulo the modulus. Every operand is below 2^31, so each
// product fits in 64 bits.
#include "distrib/UniformStep.h"

namespace kelvane {
namespace {

std::int64_t power_modulo(std::int64_t base, std::uint64_t exponent, std::int64_t modulus)
{
    std::int64_t result = 1;
    while (exponent != 0) {
        if (exponent & 1)
            result = result * base % modulus;
        base = base * base % modulus;
        exponent >>= 1;
    }
    return result;
}

std::int32_t jump_component(std::int32_t seed, std::int64_t multiplier, std::int64_t modulus)
{
    std::int64_t reduced = seed % modulus;
    if (reduced < 0)
        reduced += modulus;
    return static_cast<std::int32_t>(multiplier * reduced % modulus);
}

} // namespace

UniformJump UniformJumpOf(std::uint64_t steps)
{
    return { power_modulo(kUniformMultiplier1, steps, kUniformModulus1),
        power_modulo(kUniformMultiplier2, steps, kUniformModulus2) };
}

UniformState JumpUniformState(UniformState state, const UniformJump& jump)
{
    return { jump_component(state.seed1, jump.multiplier1, kUniformModulus1),
        jump_component(state.seed2, jump.multiplier2, kUniformModulus2) };
}

} // namespace kelvane
