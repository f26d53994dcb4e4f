// Each thread's uniform random source: L'Ecuyer's combined multiplicative
// congruential generator (Communications of the ACM 31, 1988), stepped by
// the stateless functions of UniformStep.h.
#include "distrib/UniformStep.h"

namespace kelvane {
namespace {

// Constant-initialised, so the seeds hold their start values before any
// code of the thread runs; nothing but UniformRandom and SetUniformState
// changes them. Each thread has its own, so that computations on several
// threads (a batch's rows) each continue their own stream.
thread_local std::int32_t RandomSeed1 = kUniformStartState.seed1;
thread_local std::int32_t RandomSeed2 = kUniformStartState.seed2;

} // namespace

extended UniformRandom()
{
    const UniformState next = NextUniformState({ RandomSeed1, RandomSeed2 });
    RandomSeed1 = next.seed1;
    RandomSeed2 = next.seed2;
    return UniformFromCombination(UniformCombination(next));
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
