// The process-wide uniform random source: L'Ecuyer's combined multiplicative
// congruential generator (Communications of the ACM 31, 1988), with both
// components stepped by Schrage's decomposition so that every product fits
// in 32 bits.
#include "distrib.h"

namespace kelvane {
namespace {

// Constant-initialised, so the seeds hold their start values before any
// code of the process runs; nothing but UniformRandom and SetUniformState
// changes them.
std::int32_t RandomSeed1 = kUniformStartState.seed1;
std::int32_t RandomSeed2 = kUniformStartState.seed2;

} // namespace

extended UniformRandom()
{
    // 53668 and 12211 are the quotient and remainder of 2147483563 by 40014;
    // 52774 and 3791 those of 2147483399 by 40692.
    std::int32_t k = RandomSeed1 / 53668;
    RandomSeed1 = 40014 * (RandomSeed1 - k * 53668) - k * 12211;
    if (RandomSeed1 < 0)
        RandomSeed1 += 2147483563;

    k = RandomSeed2 / 52774;
    RandomSeed2 = 40692 * (RandomSeed2 - k * 52774) - k * 3791;
    if (RandomSeed2 < 0)
        RandomSeed2 += 2147483399;

    std::int32_t z = RandomSeed1 - RandomSeed2;
    if (z < 1)
        z += 2147483562;
    // Slightly below 1/2147483563, as the generator has always used it: the
    // result lies in [4.656613e-10, 0.99999998720955], never 0 or 1.
    return z * 4.656613e-10L;
}

UniformState GetUniformState()
{
    return { RandomSeed1, RandomSeed2 };
}

void SetUniformState(UniformState state)
{
    RandomSeed1 = state.seed1;
    RandomSeed2 = state.seed2;
}

} // namespace kelvane
