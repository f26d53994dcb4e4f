// The uniform random source: its start state, its first values and the
// state save and restore that lets a caller jump the stream. Reference
// values: the generator stepped by hand from the seeds 897183450 and
// 1841323562 (z = 1120735397, 376398899, 248445365).
#include "distrib/UniformRandom.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Taken while the test program starts, before any test draws: the seeds
// are constant-initialised, so they already hold their start values here.
const UniformState g_stateAtProgramStart = GetUniformState();

TEST(UniformRandomTest, SeedsHoldTheirStartValuesAtProgramStart)
{
    EXPECT_EQ(g_stateAtProgramStart, kUniformStartState);
    EXPECT_EQ(kUniformStartState, (UniformState { 897183450, 1841323562 }));
}

TEST(UniformRandomTest, FirstThreeValuesAfterStart)
{
    SetUniformState(kUniformStartState);
    const extended expected[] = { 0.5218831019230361L, 0.1752744006269087L, 0.1156913916448745L };
    for (const extended value : expected)
        EXPECT_NEAR(UniformRandom(), value, 5e-17L);
}

TEST(UniformRandomTest, SeedsAfterOneStep)
{
    SetUniformState(kUniformStartState);
    UniformRandom();
    EXPECT_EQ(GetUniformState(), (UniformState { 415845629, 1442593794 }));
}

TEST(UniformRandomTest, RestoredStateRepeatsTheStream)
{
    SetUniformState({ 12345, 67890 });
    for (int i = 0; i < 1000; ++i)
        UniformRandom();
    const UniformState saved = GetUniformState();
    extended first[50];
    for (extended& value : first)
        value = UniformRandom();
    SetUniformState(saved);
    for (const extended value : first)
        EXPECT_EQ(UniformRandom(), value);
}

// Values stay strictly inside (0, 1) and the components never leave their
// moduli; 200000 steps from the start state also run Schrage's products
// through many residues under the overflow sanitizer.
TEST(UniformRandomTest, ValuesStayInsideTheOpenUnitInterval)
{
    SetUniformState(kUniformStartState);
    for (int i = 0; i < 200000; ++i) {
        const extended u = UniformRandom();
        ASSERT_GT(u, 0);
        ASSERT_LT(u, 1);
        const UniformState state = GetUniformState();
        ASSERT_GT(state.seed1, 0);
        ASSERT_LT(state.seed1, 2147483563);
        ASSERT_GT(state.seed2, 0);
        ASSERT_LT(state.seed2, 2147483399);
    }
}

} // namespace
} // namespace kelvane
