// The parallel base-rate simulation against the sequential one: the same
// three percentages to the last bit and the same uniform state afterwards,
// for every pattern of required Indexes, every criterion of the criterion
// table, case counts from 0 past m, many stream positions, any number of
// threads and rounds, every SIMD kernel, the full million and consecutive
// calls.
#include "Metrics_Papers/base_rates/base_rates.h"
#include "Metrics_Papers/base_rates/detail/parallel_simulation.h"

#include "distrib/UniformRandom.h"
#include "distrib/UniformStep.h"
#include "numfmt/NumberFormat.h"
#include "tests/Metrics_Papers/base_rates/SmallRounds.h"
#include "tests/Metrics_Papers/normative_fixture.h"
#include "tests/support/NormalCutoffs.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>
#if KELVANE_THREADS
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#endif

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace kelvane {
namespace {

using test_support::FlagsFrom;
using test_support::NormCorrelations;
using test_support::RecordingPlatform;
using test_support::SmallRounds;

// The cut-off pairs of the criterion table, items 0 to 6.
using Criterion = test_support::CriterionCutoffs;
using test_support::kWorksheetCriteria;
const Criterion kFivePercent = test_support::CutoffsFor(5);

struct SimulationRun {
    tMatrix R = NormCorrelations();
    int n = 5;
    tBoolean_vector required = FlagsFrom({ true, true, true, true, true });
    int kLow = 1;
    int kDev = 1;
    int kPair = 1;
    Criterion criterion = kFivePercent;
    long profiles = kMonteCarloProfiles;
};

struct Outcome {
    extended pctLow;
    extended pctDev;
    extended pctPair;
    UniformState after;
};

// The percentages and the uniform state after one of the two simulations.
template <typename Simulate> Outcome Simulated(const SimulationRun& run, Simulate simulate)
{
    SimulatedProfileCriteria criteria;
    tMatrix L;
    prepare_simulated_profiles(run.R, run.n, run.required, run.kLow, run.kDev, run.kPair, run.criterion.large,
        run.criterion.low, criteria, L);
    Outcome o;
    base_rate_percentages(simulate(criteria, L, run.profiles), run.profiles, o.pctLow, o.pctDev, o.pctPair);
    o.after = GetUniformState();
    return o;
}

Outcome Sequential(const SimulationRun& run)
{
    return Simulated(run, simulate_base_rates_reference);
}

Outcome Parallel(const SimulationRun& run, const ParallelSimulationOptions& options = {})
{
    return Simulated(run, [&](const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles) {
        return simulate_base_rates_parallel(criteria, L, profiles, options);
    });
}

// Identical, NaN included (no profiles: 0 / 0).
bool Same(extended a, extended b)
{
    return (kelvane::isnan(a) && kelvane::isnan(b)) || (a == b && kelvane::signbit(a) == kelvane::signbit(b));
}

void ExpectSame(const Outcome& parallel, const Outcome& sequential)
{
    EXPECT_TRUE(Same(parallel.pctLow, sequential.pctLow)) << parallel.pctLow << " vs " << sequential.pctLow;
    EXPECT_TRUE(Same(parallel.pctDev, sequential.pctDev)) << parallel.pctDev << " vs " << sequential.pctDev;
    EXPECT_TRUE(Same(parallel.pctPair, sequential.pctPair))
        << parallel.pctPair << " vs " << sequential.pctPair;
    EXPECT_EQ(parallel.after, sequential.after);
}

Outcome SequentialFrom(UniformState start, const SimulationRun& run)
{
    SetUniformState(start);
    return Sequential(run);
}

Outcome ParallelFrom(
    UniformState start, const SimulationRun& run, const ParallelSimulationOptions& options = {})
{
    SetUniformState(start);
    return Parallel(run, options);
}

// Runs both from the given state and compares percentages and end states.
void ExpectSameAsSequential(
    const SimulationRun& run, UniformState start, const ParallelSimulationOptions& options = {})
{
    const Outcome sequential = SequentialFrom(start, run);
    ExpectSame(ParallelFrom(start, run, options), sequential);
}

std::vector<tBoolean_vector> PatternsOfTwoToFive()
{
    std::vector<tBoolean_vector> patterns;
    for (int bits = 0; bits < 32; ++bits)
        if (__builtin_popcount(bits) >= 2)
            patterns.push_back(FlagsFrom(
                { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0 }));
    return patterns;
}

std::string Describe(const tBoolean_vector& required)
{
    std::string text;
    for (int i = 1; i <= 5; ++i)
        text += required[i] ? '1' : '0';
    return text;
}

TEST(ParallelMonteCarlo, EveryPatternCriterionAndCaseCount)
{
    const std::vector<tBoolean_vector> patterns = PatternsOfTwoToFive();
    ASSERT_EQ(patterns.size(), 26u);
    UniformState start = { 1234567, 7654321 };
    int variant = 0;
    for (const tBoolean_vector& required : patterns) {
        const int m = count_required(5, required);
        for (const Criterion& criterion : kWorksheetCriteria) {
            // Case counts 0 .. m + 1 for scores and deviations, 0 .. pairs + 1
            // for differences, in turn.
            SimulationRun run;
            run.required = required;
            run.criterion = criterion;
            run.kLow = variant % (m + 2);
            run.kDev = (variant / 2) % (m + 2);
            run.kPair = (variant * 3) % (m * (m - 1) / 2 + 2);
            run.profiles = 1500 + 37 * variant;
            SCOPED_TRACE(Describe(required) + " criterion "
                + std::to_string(&criterion - kWorksheetCriteria.data()) + " counts "
                + std::to_string(run.kLow) + "/" + std::to_string(run.kDev) + "/"
                + std::to_string(run.kPair));
            ExpectSameAsSequential(run, start, SmallRounds());
            // The next run starts where this one left the stream.
            start = GetUniformState();
            ++variant;
        }
    }
}

TEST(ParallelMonteCarlo, StreamPositions)
{
    SimulationRun run;
    run.profiles = 4000;
    const UniformState starts[]
        = { kUniformStartState, { 1, 1 }, { kUniformModulus1 - 1, kUniformModulus2 - 1 },
              JumpUniformState(kUniformStartState, UniformJumpOf(987654321)), { 2147483647, -17 } };
    for (const UniformState start : starts) {
        SCOPED_TRACE(std::to_string(start.seed1) + ", " + std::to_string(start.seed2));
        ExpectSameAsSequential(run, start, SmallRounds());
    }
}

// From 0 profiles (0 / 0 per cent, the stream untouched) through fewer profiles
// than one round holds.
TEST(ParallelMonteCarlo, FewProfiles)
{
    for (const long profiles : { -3L, 0L, 1L, 2L, 3L, 7L, 100L, 599L, 2500L }) {
        for (const tBoolean_vector& required :
            { FlagsFrom({ true, true, true, true, true }), FlagsFrom({ true, true }) }) {
            SimulationRun run;
            run.required = required;
            run.profiles = profiles;
            SCOPED_TRACE(std::to_string(profiles) + " profiles, " + Describe(required));
            ExpectSameAsSequential(run, { 5550555, 3330333 });
        }
    }
}

TEST(ParallelMonteCarlo, AnyNumberOfThreadsKernelsAndRounds)
{
    SimulationRun run;
    run.profiles = 20000;
    run.kLow = 2;
    const UniformState start { 97531, 13579 };
    const Outcome sequential = SequentialFrom(start, run);
    for (const unsigned threads : { 1u, 2u, 3u, 8u }) {
        for (const int groups : { 1, 3, 64 }) {
            for (const SimdKernel kernel : { SimdKernel::Baseline, SimdKernel::Avx2, SimdKernel::Avx512 }) {
                if (!simd_kernel_supported(kernel))
                    continue;
                SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(groups)
                    + " groups, kernel " + std::to_string(static_cast<int>(kernel)));
                ExpectSame(ParallelFrom(start, run, { threads, groups, kernel }), sequential);
            }
        }
    }
}

// No Index, one Index and Indexes beyond the usual five (n = 6, the Total
// Scale included): the routines are general in n.
TEST(ParallelMonteCarlo, UnusualIndexCounts)
{
    // With no Index the decomposition of the empty block reports itself.
    RecordingPlatform platform;
    SimulationRun none;
    none.required = FlagsFrom({ false, false, false, false, false });
    none.profiles = 1000;
    ExpectSameAsSequential(none, kUniformStartState);
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0], platform.messages[1]);

    SimulationRun one;
    one.required = FlagsFrom({ false, false, true, false, false });
    one.profiles = 3000;
    ExpectSameAsSequential(one, kUniformStartState, SmallRounds());

    SimulationRun six;
    six.n = 6;
    six.required = FlagsFrom({ true, true, true, true, true, true });
    six.profiles = 3000;
    six.kPair = 2;
    ExpectSameAsSequential(six, kUniformStartState, SmallRounds());
}

// Whether the parallel run itself goes ahead from the given state; it must
// leave the uniform state alone when it declines.
bool ParallelRunGoesAhead(
    const SimulationRun& run, UniformState start, const ParallelSimulationOptions& options)
{
    SimulatedProfileCriteria criteria;
    tMatrix L;
    prepare_simulated_profiles(run.R, run.n, run.required, run.kLow, run.kDev, run.kPair, run.criterion.large,
        run.criterion.low, criteria, L);
    SetUniformState(start);
    const bool ran = simulate_base_rates_if_exact(criteria, L, run.profiles, options).has_value();
    if (!ran) {
        EXPECT_EQ(GetUniformState(), start);
    }
    return ran;
}

// Rounding upwards, or the x87 unit at double precision, changes the
// sequential simulation's arithmetic and voids the error analyses of the
// double-precision pretests: the parallel run declines, and the parallel
// simulation gives what the sequential one gives there.
TEST(ParallelMonteCarlo, OtherFloatingPointEnvironments)
{
    KELVANE_SKIP_UNDER_NODE("rounding modes");
    SimulationRun run;
    run.profiles = 3000;
    EXPECT_TRUE(ParallelRunGoesAhead(run, kUniformStartState, SmallRounds()));

    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    EXPECT_FALSE(ParallelRunGoesAhead(run, kUniformStartState, SmallRounds()));
    ExpectSameAsSequential(run, kUniformStartState, SmallRounds());
    ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);

#if defined(__x86_64__) || defined(__i386__)
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    const std::uint16_t doublePrecision = (control & ~0x0300) | 0x0200;
    asm volatile("fldcw %0" : : "m"(doublePrecision));
    EXPECT_FALSE(ParallelRunGoesAhead(run, kUniformStartState, SmallRounds()));
    ExpectSameAsSequential(run, kUniformStartState, SmallRounds());
    asm volatile("fldcw %0" : : "m"(control));
#endif
}

#if KELVANE_THREADS
// A thread inherits the floating-point environment of the thread that
// creates it, and oneTBB gives its threads the settings that the calling
// thread's arena captured when it was first used: here rounding upwards,
// while the calling thread is back at the default when the simulation runs.
// The parallel run must notice where its groups run.
TEST(ParallelMonteCarlo, ThreadsOfAnArenaStartedUnderAnotherRoundingMode)
{
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    tbb::parallel_for(0, 2, [](int) {});
    ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
    if (tbb::this_task_arena::max_concurrency() < 2)
        GTEST_SKIP() << "oneTBB has no thread besides the caller";

    // Two pieces that wait for each other, so that a thread other than the
    // caller runs one of them and reports the rounding mode it runs under.
    std::atomic<int> arrived { 0 };
    std::atomic<bool> otherRoundsUpward { false };
    tbb::parallel_for(
        tbb::blocked_range<int>(0, 2, 1),
        [&](const tbb::blocked_range<int>&) {
            ++arrived;
            if (tbb::this_task_arena::current_thread_index() != 0 && std::fegetround() == FE_UPWARD)
                otherRoundsUpward = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (arrived < 2 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        },
        tbb::simple_partitioner());
    ASSERT_EQ(arrived, 2);
    if (!otherRoundsUpward)
        GTEST_SKIP() << "the arena was started earlier in this process, in the default environment";

    // Enough rounds that the other threads surely take groups.
    SimulationRun run;
    run.profiles = kMonteCarloProfiles;
    EXPECT_FALSE(ParallelRunGoesAhead(run, kUniformStartState, {}));
    run.profiles = 3000;
    ExpectSameAsSequential(run, kUniformStartState, SmallRounds());
}
#endif

// A correlation block that is not positive definite: the decomposition
// reports it once per call, and both simulations run on with the partly
// transformed matrix.
TEST(ParallelMonteCarlo, MatrixThatIsNotPositiveDefinite)
{
    RecordingPlatform platform;
    SimulationRun run;
    run.R(2, 5) = run.R(5, 2) = 1.0L;
    run.profiles = 3000;
    ExpectSameAsSequential(run, kUniformStartState, SmallRounds());
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[0], platform.messages[1]);
}

// The full million from the start state, three calls in a row: the first
// gives the published 17.96 per cent, and every call leaves the stream
// where the sequential simulation leaves it.
TEST(ParallelMonteCarlo, FullMillionThreeConsecutiveCalls)
{
    RecordingPlatform platform;
    UniformState start = kUniformStartState;
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE("call " + std::to_string(call));
        const SimulationRun run;
        const Outcome sequential = SequentialFrom(start, run);
        const Outcome parallel = ParallelFrom(start, run);
        ExpectSame(parallel, sequential);
        if (call == 1) {
            EXPECT_EQ(Format("%3.2f", { parallel.pctLow }, '.'), "17.96");
        }
        start = parallel.after;
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST(ParallelMonteCarlo, FullMillionTwoIndexesOnOneThread)
{
    SimulationRun run;
    run.required = FlagsFrom({ false, true, false, false, true });
    run.criterion = kWorksheetCriteria[6];
    run.kDev = 2;
    ExpectSameAsSequential(
        run, JumpUniformState(kUniformStartState, UniformJumpOf(31337)), { 1, 64, fastest_simd_kernel() });
}

} // namespace
} // namespace kelvane
