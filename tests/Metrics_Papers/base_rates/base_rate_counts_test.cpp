// One simulation that keeps every profile's counts against the simulation
// for given case counts: for every pattern of required Indexes, every
// criterion of the criterion table and every case count from 0 past the
// largest possible, the tally of the counts equals the sequential
// simulation's tally for that count to the last profile, and the uniform
// state afterwards is the same, in parallel (any threads, rounds and SIMD
// kernel) and sequentially.
#include "Metrics_Papers/base_rates/base_rates.h"
#include "Metrics_Papers/base_rates/detail/parallel_simulation.h"

#include "distrib/UniformRandom.h"
#include "tests/Metrics_Papers/base_rates/SmallRounds.h"
#include "tests/Metrics_Papers/normative_fixture.h"
#include "tests/support/NormalCutoffs.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <functional>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test_support::FlagsFrom;
using test_support::NormCorrelations;
using test_support::RecordingPlatform;
using test_support::SmallRounds;
using Criterion = test_support::CriterionCutoffs;
using test_support::kWorksheetCriteria;

struct Pattern {
    tMatrix R = NormCorrelations();
    int n = 5;
    tBoolean_vector required = FlagsFrom({ true, true, true, true, true });
    Criterion criterion = test_support::CutoffsFor(5);
    long profiles = 3000;
};

using CountSimulation = std::function<BaseRateCounts(const SimulatedProfileCriteria&, const tMatrix&, long)>;

// The sequential simulation run from `start` for each case count k from 0
// to one past the most pairwise differences: the tally and the uniform state
// after it. Worked out once for a pattern and start, and checked against
// every simulation of them.
class SequentialForEveryCount {
public:
    SequentialForEveryCount(const Pattern& pattern, UniformState start)
        : profiles_(pattern.profiles)
        , start_(start)
    {
        prepare_simulated_profiles(pattern.R, pattern.n, pattern.required, 0, 0, 0, pattern.criterion.large,
            pattern.criterion.low, criteria_, L_);
        const int m = criteria_.m;
        for (int k = 0; k <= m * (m - 1) / 2 + 1 || k <= m + 1; ++k) {
            SimulatedProfileCriteria forK = criteria_;
            forK.kLow = forK.kDev = forK.kPair = k;
            SetUniformState(start);
            runs_.push_back({ simulate_base_rates_reference(forK, L_, profiles_), {} });
            runs_.back().after = GetUniformState();
        }
    }

    // All three counts at once from `start`: their tally for each k equals
    // the sequential simulation's for k, and so does the state after it.
    void Expect(const CountSimulation& simulate) const
    {
        SetUniformState(start_);
        const BaseRateCounts counts = simulate(criteria_, L_, profiles_);
        const UniformState after = GetUniformState();
        for (int k = 0; k < static_cast<int>(runs_.size()); ++k) {
            SCOPED_TRACE("case count " + std::to_string(k));
            const BaseRateTally fromCounts = counts.tally(k, k, k);
            EXPECT_EQ(fromCounts.low, runs_[k].tally.low);
            EXPECT_EQ(fromCounts.dev, runs_[k].tally.dev);
            EXPECT_EQ(fromCounts.pair, runs_[k].tally.pair);
            EXPECT_EQ(runs_[k].after, after);
        }
    }

private:
    struct Run {
        BaseRateTally tally;
        UniformState after;
    };
    long profiles_;
    UniformState start_;
    SimulatedProfileCriteria criteria_;
    tMatrix L_;
    std::vector<Run> runs_;
};

void ExpectEveryCountAsSequential(const Pattern& pattern, UniformState start, const CountSimulation& simulate)
{
    SequentialForEveryCount(pattern, start).Expect(simulate);
}

BaseRateCounts Parallel(const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles,
    const ParallelSimulationOptions& options)
{
    return simulate_base_rate_counts_parallel(criteria, L, profiles, options);
}

CountSimulation ParallelWith(const ParallelSimulationOptions& options)
{
    return [options](const SimulatedProfileCriteria& criteria, const tMatrix& L, long profiles) {
        return Parallel(criteria, L, profiles, options);
    };
}

std::string Describe(const tBoolean_vector& required, int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += required[i] ? '1' : '0';
    return text;
}

TEST(BaseRateCounts, EveryPatternCriterionAndCaseCount)
{
    UniformState start { 1234567, 7654321 };
    int variant = 0;
    for (int bits = 0; bits < 32; ++bits) {
        if (__builtin_popcount(bits) < 2)
            continue;
        for (const Criterion& criterion : kWorksheetCriteria) {
            Pattern pattern;
            pattern.required = FlagsFrom(
                { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0 });
            pattern.criterion = criterion;
            pattern.profiles = 1500 + 37 * variant++;
            SCOPED_TRACE(Describe(pattern.required, 5) + " criterion "
                + std::to_string(&criterion - kWorksheetCriteria.data()));
            const SequentialForEveryCount sequential(pattern, start);
            sequential.Expect(ParallelWith(SmallRounds()));
            sequential.Expect(simulate_base_rate_counts_reference);
            start = GetUniformState();
        }
    }
}

TEST(BaseRateCounts, AnyNumberOfThreadsKernelsAndRounds)
{
    Pattern pattern;
    pattern.profiles = 20000;
    const SequentialForEveryCount sequential(pattern, { 97531, 13579 });
    for (const unsigned threads : { 1u, 2u, 3u }) {
        for (const int groups : { 1, 3, 64 }) {
            for (const SimdKernel kernel : { SimdKernel::Baseline, SimdKernel::Avx2, SimdKernel::Avx512 }) {
                if (!simd_kernel_supported(kernel))
                    continue;
                SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(groups)
                    + " groups, kernel " + std::to_string(static_cast<int>(kernel)));
                sequential.Expect(ParallelWith({ threads, groups, kernel }));
            }
        }
    }
}

// No Index, one, six (the routines are general in n), a block that is not
// positive definite, and few or no profiles.
TEST(BaseRateCounts, UnusualRuns)
{
    RecordingPlatform platform; // the decompositions that report themselves
    std::vector<std::pair<std::string, Pattern>> patterns;
    Pattern none;
    none.required = FlagsFrom({ false, false, false, false, false });
    patterns.emplace_back("no Index", none);
    Pattern one;
    one.required = FlagsFrom({ false, false, true, false, false });
    patterns.emplace_back("one Index", one);
    Pattern six;
    six.n = 6;
    six.required = FlagsFrom({ true, true, true, true, true, true });
    patterns.emplace_back("six Indexes", six);
    Pattern singular;
    singular.R(2, 5) = singular.R(5, 2) = 1.0L;
    patterns.emplace_back("not positive definite", singular);
    for (const long profiles : { -3L, 0L, 1L, 7L }) {
        Pattern few;
        few.profiles = profiles;
        patterns.emplace_back(std::to_string(profiles) + " profiles", few);
    }
    for (const auto& [name, pattern] : patterns) {
        SCOPED_TRACE(name);
        ExpectEveryCountAsSequential(pattern, kUniformStartState, ParallelWith(SmallRounds()));
    }
}

// Rounding upwards, the parallel run declines without drawing and the
// sequential one gives the counts.
TEST(BaseRateCounts, RoundingUpwards)
{
    KELVANE_SKIP_UNDER_NODE("rounding modes");
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    SimulatedProfileCriteria criteria;
    tMatrix L;
    const Pattern pattern;
    prepare_simulated_profiles(pattern.R, pattern.n, pattern.required, 0, 0, 0, pattern.criterion.large,
        pattern.criterion.low, criteria, L);
    SetUniformState(kUniformStartState);
    EXPECT_FALSE(simulate_base_rate_counts_if_exact(criteria, L, pattern.profiles, SmallRounds()));
    EXPECT_EQ(GetUniformState(), kUniformStartState);
    ExpectEveryCountAsSequential(pattern, kUniformStartState, ParallelWith(SmallRounds()));
    ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
}

// The full million from the start state, as every run simulates it: the
// percentages of get_MC_estimate_percent_abnorm_SUBSET_E for each case count.
TEST(BaseRateCounts, FullMillionAsTheEstimate)
{
    const tMatrix R = NormCorrelations();
    const tBoolean_vector required = FlagsFrom({ true, false, true, true, true });
    const Criterion criterion = test_support::CutoffsFor(5);
    SetUniformState(kUniformStartState);
    const BaseRateCounts counts
        = get_MC_base_rate_counts_SUBSET_E(R, 5, required, criterion.large, criterion.low);
    const UniformState after = GetUniformState();
    for (const auto& [kLow, kDev, kPair] :
        { std::array { 0, 0, 0 }, std::array { 1, 2, 3 }, std::array { 4, 0, 6 }, std::array { 5, 5, 7 } }) {
        SCOPED_TRACE(std::to_string(kLow) + "/" + std::to_string(kDev) + "/" + std::to_string(kPair));
        extended expected[3];
        SetUniformState(kUniformStartState);
        get_MC_estimate_percent_abnorm_SUBSET_E(R, 5, required, kLow, kDev, kPair, criterion.large,
            criterion.low, expected[0], expected[1], expected[2]);
        EXPECT_EQ(GetUniformState(), after);
        extended shared[3];
        base_rate_percentages(
            counts.tally(kLow, kDev, kPair), kMonteCarloProfiles, shared[0], shared[1], shared[2]);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(shared[c], expected[c]) << "count " << c;
    }
}

} // namespace
} // namespace kelvane
