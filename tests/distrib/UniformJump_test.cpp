// The stateless step and the jumps of the uniform source: Schrage's step
// must be the plain product modulo the modulus for every seed it can meet,
// and a jump of n steps must land where n single steps do.
#include "distrib/UniformStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace kelvane {
namespace {

std::int64_t product_modulo(std::int64_t multiplier, std::int32_t seed, std::int64_t modulus)
{
    const std::int64_t product = multiplier * seed % modulus;
    return product < 0 ? product + modulus : product;
}

// Seeds where Schrage's quotient changes or its correction is needed: both
// ends of the 32-bit range, the moduli and their neighbours, multiples of
// the quotients 53668 and 52774 and their neighbours, and a spread between.
std::vector<std::int32_t> EdgeSeeds()
{
    std::vector<std::int32_t> seeds = { 0, 1, 2, -1, -2, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(), kUniformModulus1 - 1, kUniformModulus1,
        kUniformModulus1 + 1, kUniformModulus2 - 1, kUniformModulus2, kUniformModulus2 + 1 };
    for (const std::int64_t quotient : { 53668, 52774 })
        for (std::int64_t k = 1; k * quotient < std::numeric_limits<std::int32_t>::max(); k += 997)
            for (const std::int64_t offset : { -1, 0, 1 }) {
                seeds.push_back(static_cast<std::int32_t>(k * quotient + offset));
                seeds.push_back(static_cast<std::int32_t>(-(k * quotient + offset)));
            }
    for (std::int64_t seed = std::numeric_limits<std::int32_t>::min();
         seed <= std::numeric_limits<std::int32_t>::max(); seed += 104729 * 7)
        seeds.push_back(static_cast<std::int32_t>(seed));
    return seeds;
}

TEST(UniformStepTest, SchrageStepIsTheProductModuloTheModulus)
{
    for (const std::int32_t seed : EdgeSeeds()) {
        const UniformState next = NextUniformState({ seed, seed });
        ASSERT_EQ(next.seed1, product_modulo(kUniformMultiplier1, seed, kUniformModulus1)) << seed;
        ASSERT_EQ(next.seed2, product_modulo(kUniformMultiplier2, seed, kUniformModulus2)) << seed;
    }
}

TEST(UniformStepTest, UniformRandomIsTheStatelessStep)
{
    SetUniformState(kUniformStartState);
    UniformState state = kUniformStartState;
    for (int i = 0; i < 1000; ++i) {
        state = NextUniformState(state);
        ASSERT_EQ(UniformRandom(), UniformFromCombination(UniformCombination(state)));
        ASSERT_EQ(GetUniformState(), state);
    }
}

UniformState Stepped(UniformState state, int steps)
{
    for (int i = 0; i < steps; ++i)
        state = NextUniformState(state);
    return state;
}

TEST(UniformJumpTest, JumpLandsWhereSingleStepsDo)
{
    const UniformState starts[] = { kUniformStartState, { 1, 1 }, { 12345, 67890 },
        { kUniformModulus1 - 1, kUniformModulus2 - 1 }, { -5, std::numeric_limits<std::int32_t>::max() } };
    for (const UniformState start : starts)
        for (const int steps : { 1, 2, 3, 7, 64, 1000, 4097 })
            EXPECT_EQ(JumpUniformState(start, UniformJumpOf(steps)), Stepped(start, steps))
                << start.seed1 << ", " << start.seed2 << " by " << steps;
}

// Long jumps compose: n + m steps are n steps after m steps, also beyond
// 2^32 steps, where a 32-bit step count would wrap.
TEST(UniformJumpTest, LongJumpsCompose)
{
    const std::uint64_t lengths[] = { 1000000, 13700000, (std::uint64_t { 1 } << 32) + 3, 987654321987ULL };
    for (const std::uint64_t first : lengths)
        for (const std::uint64_t second : lengths) {
            const UniformState viaFirst = JumpUniformState(
                JumpUniformState(kUniformStartState, UniformJumpOf(first)), UniformJumpOf(second));
            EXPECT_EQ(JumpUniformState(kUniformStartState, UniformJumpOf(first + second)), viaFirst);
        }
    EXPECT_EQ(JumpUniformState(kUniformStartState, UniformJumpOf(1000000)),
        Stepped(JumpUniformState(kUniformStartState, UniformJumpOf(999990)), 10));
}

// A jump of no steps leaves seeds inside their ranges as they are and
// reduces others into range, which the next step cannot tell apart.
TEST(UniformJumpTest, JumpOfNoSteps)
{
    EXPECT_EQ(JumpUniformState(kUniformStartState, UniformJumpOf(0)), kUniformStartState);
    const UniformState outside { -5, std::numeric_limits<std::int32_t>::max() };
    const UniformState reduced = JumpUniformState(outside, UniformJumpOf(0));
    EXPECT_EQ(reduced,
        (UniformState { kUniformModulus1 - 5, std::numeric_limits<std::int32_t>::max() - kUniformModulus2 }));
    EXPECT_EQ(NextUniformState(reduced), NextUniformState(outside));
}

} // namespace
} // namespace kelvane
