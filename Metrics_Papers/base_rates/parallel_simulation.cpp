// The parallel simulation: the reference simulation's counts and uniform
// state afterwards, with the work spread over the processor's cores. Each
// attempt of the normal draw takes exactly two uniforms, so attempt t always
// uses uniforms 2t - 1 and 2t, and the generator can jump to any of them: the
// attempts are run group by group on every core, their accepted deviates
// put back in stream order, and the profiles formed from consecutive
// deviates as in the reference loop (README.md has the words).
#include "Metrics_Papers/base_rates/detail/parallel_simulation.h"

#include "Metrics_Papers/base_rates/detail/attempt_lanes.h"
#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"
#include "Metrics_Papers/base_rates/detail/floating_point_environment.h"
#include "Metrics_Papers/base_rates/detail/profile_pretest.h"
#include "distrib/NormalAttempt.h"
#include "distrib/UniformRandom.h"
#include "matrix_handling/matrix_handling.h"

#if KELVANE_THREADS
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace kelvane {
namespace {

// Each lane runs a stretch of this many attempts; a group of kAttemptLanes
// stretches is one item of work.
constexpr int kStepsPerLane = 256;
constexpr std::int64_t kAttemptsPerGroup = std::int64_t { kAttemptLanes } * kStepsPerLane;

// A deviate as a round keeps it: its double value from decide_attempt and
// the combined uniforms of its attempt, from which the extended value is
// made again when the pretest cannot classify a profile.
struct StoredDeviate {
    double x;
    std::int32_t z1;
    std::int32_t z2;
};

struct LaneScratch {
    std::vector<double> x = std::vector<double>(kAttemptsPerGroup);
    std::vector<std::int32_t> z1 = std::vector<std::int32_t>(kAttemptsPerGroup);
    std::vector<std::int32_t> z2 = std::vector<std::int32_t>(kAttemptsPerGroup);

    AttemptLaneResults results() { return { x.data(), z1.data(), z2.data() }; }
};

// A place in a round's sequence of deviates: those carried over from the
// last round first (segment -1), then each segment's in stream order.
struct DeviateCursor {
    int segment;
    std::int64_t index;
};

#if KELVANE_THREADS
// Runs work(group, worker) for every group on oneTBB's threads, the calling
// thread among them, and tells whether every thread that ran a group
// computed in the default floating-point environment. Worker numbers lie in
// [0, workers()), for scratch space of each thread's own.
class GroupRunner {
public:
    // threads: 0 for the calling thread's own arena, shared with any other
    // oneTBB work of the program, otherwise an arena of that many threads.
    explicit GroupRunner(unsigned threads)
    {
        if (threads != 0)
            m_arena.emplace(static_cast<int>(threads));
    }

    unsigned workers() const
    {
        return static_cast<unsigned>(
            m_arena ? m_arena->max_concurrency() : tbb::this_task_arena::max_concurrency());
    }

    // oneTBB gives its threads the floating-point settings that an arena
    // captured from the thread that initialised it, perhaps long before this
    // call and in another environment; so the environment is checked where
    // each group runs. The affinity partitioner gives each thread again the
    // groups it ran in the last call where it can, so that its data is still
    // in its cache when the deviates it generated are classified.
    template <typename Work> bool run(std::size_t count, const Work& work)
    {
        std::atomic<bool> foreign { false };
        const auto loop = [&] {
            tbb::parallel_for(
                tbb::blocked_range<std::size_t>(0, count),
                [&](const tbb::blocked_range<std::size_t>& range) {
                    if (!default_floating_point_environment())
                        foreign.store(true, std::memory_order_relaxed);
                    const auto worker = static_cast<unsigned>(tbb::this_task_arena::current_thread_index());
                    for (std::size_t group = range.begin(); group != range.end(); ++group)
                        work(group, worker);
                },
                m_affinity);
        };
        if (m_arena)
            m_arena->execute(loop);
        else
            loop();
        return !foreign.load(std::memory_order_relaxed);
    }

private:
    std::optional<tbb::task_arena> m_arena;
    tbb::affinity_partitioner m_affinity;
};
#else
// Without threads (WebAssembly): runs work(group, 0) for every group, in
// order, on the calling thread, whose floating-point environment
// simulate_base_rates_if_exact has checked.
class GroupRunner {
public:
    explicit GroupRunner(unsigned) { }

    unsigned workers() const { return 1; }

    template <typename Work> bool run(std::size_t count, const Work& work)
    {
        for (std::size_t group = 0; group != count; ++group)
            work(group, 0);
        return true;
    }
};
#endif

class ParallelSimulation {
public:
    ParallelSimulation(
        const SimulatedProfileCriteria& criteria, const tMatrix& L, const ParallelSimulationOptions& options);

    // Simulates `profiles` profiles from the current uniform state and leaves
    // the state after the last attempt whose deviate was used; nothing, with
    // the state untouched, when a thread that took part was not in the
    // default floating-point environment. Where `counts` is given, it
    // receives every profile's counts instead, and the tally is empty.
    std::optional<BaseRateTally> run(std::int64_t profiles, BaseRateCounts* counts = nullptr);

private:
    void generate_group(std::int64_t firstAttempt, std::size_t group, LaneScratch& scratch);
    void classify_group(
        std::size_t group, std::int64_t roundProfiles, BaseRateTally& tally, BaseRateCounts* counts) const;
    void tally_exactly(const StoredDeviate* deviates, BaseRateTally& tally, BaseRateCounts* counts) const;
    UniformState state_after(std::int64_t firstAttempt, std::int64_t lastPosition) const;
    void carry_over(std::int64_t firstUnused);

    std::int64_t segment_size(int segment) const
    {
        return segment < 0 ? static_cast<std::int64_t>(m_carried.size()) : m_count[segment];
    }
    DeviateCursor locate(std::int64_t position) const;
    // The deviate at the cursor, which then moves on.
    const StoredDeviate& next(DeviateCursor& cursor) const
    {
        while (cursor.index >= segment_size(cursor.segment)) {
            ++cursor.segment;
            cursor.index = 0;
        }
        const std::int64_t index = cursor.index++;
        if (cursor.segment < 0)
            return m_carried[index];
        return m_deviates[static_cast<std::size_t>(cursor.segment) * kStepsPerLane + index];
    }

    const SimulatedProfileCriteria& m_criteria;
    const tMatrix& m_L;
    const ProfilePretest m_pretest;
    const SimdKernel m_kernel;
    const std::size_t m_maxGroups;
    const UniformState m_start;
    const UniformJump m_laneJump;
    GroupRunner m_runner;
    std::vector<LaneScratch> m_scratch;
    int m_segments = 0; // in the current round
    // Segment s at [s * kStepsPerLane, + m_count[s]); left uninitialised, as
    // every entry is written before it is read.
    std::unique_ptr<StoredDeviate[]> m_deviates;
    std::vector<std::int64_t> m_count;
    std::vector<std::int64_t> m_offset; // each segment's first position in the round, then the round's end
    std::vector<StoredDeviate> m_carried; // fewer than m
    std::vector<BaseRateTally> m_groupTally;
    std::vector<BaseRateCounts> m_groupCounts; // when every count is asked for
};

ParallelSimulation::ParallelSimulation(
    const SimulatedProfileCriteria& criteria, const tMatrix& L, const ParallelSimulationOptions& options)
    : m_criteria(criteria)
    , m_L(L)
    , m_pretest(criteria, L)
    , m_kernel(options.kernel)
    , m_maxGroups(static_cast<std::size_t>(std::max(options.groupsPerRound, 1)))
    , m_start(GetUniformState())
    , m_laneJump(UniformJumpOf(2 * kStepsPerLane))
    , m_runner(options.threads)
    , m_scratch(m_runner.workers())
    , m_deviates(new StoredDeviate[m_maxGroups * kAttemptsPerGroup])
    , m_count(m_maxGroups * kAttemptLanes)
    , m_offset(m_maxGroups * kAttemptLanes + 1)
    , m_groupTally(m_maxGroups)
{
    m_carried.reserve(kMaxEntries);
}

std::optional<BaseRateTally> ParallelSimulation::run(std::int64_t profiles, BaseRateCounts* counts)
{
    if (counts)
        m_groupCounts.resize(m_maxGroups);
    const int m = m_criteria.m;
    BaseRateTally total;
    std::int64_t firstAttempt = 0;
    for (std::int64_t profilesLeft = profiles;;) {
        // Enough groups for the deviates still needed at the usual acceptance
        // rate of about 0.73, with room: a short round is simply followed by
        // another, so the size changes only the work, never the result.
        const std::int64_t roundLimit = static_cast<std::int64_t>(m_maxGroups) * kAttemptsPerGroup;
        const std::int64_t attemptsWanted = std::min(profilesLeft, roundLimit) * m * 3 / 2;
        const auto groups = static_cast<std::size_t>(
            std::min(attemptsWanted / kAttemptsPerGroup + 1, static_cast<std::int64_t>(m_maxGroups)));
        m_segments = static_cast<int>(groups) * kAttemptLanes;
        const bool generated = m_runner.run(groups, [&](std::size_t group, unsigned worker) {
            generate_group(firstAttempt + static_cast<std::int64_t>(group) * kAttemptsPerGroup, group,
                m_scratch[worker]);
        });
        if (!generated)
            return std::nullopt;

        std::int64_t position = static_cast<std::int64_t>(m_carried.size());
        for (int segment = 0; segment < m_segments; ++segment) {
            m_offset[segment] = position;
            position += m_count[segment];
        }
        m_offset[m_segments] = position;
        const bool lastRound = position / m >= profilesLeft;
        const std::int64_t roundProfiles = lastRound ? profilesLeft : position / m;

        const bool classified = m_runner.run(groups, [&](std::size_t group, unsigned) {
            // Tallied locally, so that threads do not share the cache line
            // of neighbouring groups' tallies while they count.
            BaseRateTally tally;
            if (counts) {
                BaseRateCounts groupCounts;
                classify_group(group, roundProfiles, tally, &groupCounts);
                m_groupCounts[group] = groupCounts;
            } else {
                classify_group(group, roundProfiles, tally, nullptr);
            }
            m_groupTally[group] = tally;
        });
        if (!classified)
            return std::nullopt;
        for (std::size_t group = 0; group < groups; ++group) {
            total.low += m_groupTally[group].low;
            total.dev += m_groupTally[group].dev;
            total.pair += m_groupTally[group].pair;
            if (counts)
                counts->add(m_groupCounts[group]);
        }

        if (lastRound) {
            SetUniformState(state_after(firstAttempt, roundProfiles * m - 1));
            return total;
        }
        carry_over(roundProfiles * m);
        profilesLeft -= roundProfiles;
        firstAttempt += static_cast<std::int64_t>(groups) * kAttemptsPerGroup;
    }
}

// Segment s of the round holds the deviates of attempts
// [firstAttempt of the round + s * kStepsPerLane, + kStepsPerLane).
void ParallelSimulation::generate_group(std::int64_t firstAttempt, std::size_t group, LaneScratch& scratch)
{
    UniformState starts[kAttemptLanes];
    starts[0] = JumpUniformState(m_start, UniformJumpOf(2 * static_cast<std::uint64_t>(firstAttempt)));
    for (int lane = 1; lane < kAttemptLanes; ++lane)
        starts[lane] = JumpUniformState(starts[lane - 1], m_laneJump);
    const AttemptLaneResults results = scratch.results();
    pretest_attempt_lanes(m_kernel, starts, kStepsPerLane, results);

    // A few lanes at a time, step by step, so that each lane's output
    // pointer stays in a register; each lane's deviates go to its own
    // segment in the order they were drawn.
    constexpr double kRejected = std::numeric_limits<double>::infinity();
    constexpr int kLanesAtOnce = 8;
    static_assert(kAttemptLanes % kLanesAtOnce == 0);
    const double* const xs = results.x;
    const std::int32_t* const z1s = results.z1;
    const std::int32_t* const z2s = results.z2;
    StoredDeviate* const segments = &m_deviates[group * kAttemptsPerGroup];
    for (int first = 0; first < kAttemptLanes; first += kLanesAtOnce) {
        StoredDeviate* out[kLanesAtOnce];
        for (int lane = 0; lane < kLanesAtOnce; ++lane)
            out[lane] = segments + (first + lane) * kStepsPerLane;
        for (std::size_t at = first; at < static_cast<std::size_t>(kAttemptsPerGroup); at += kAttemptLanes)
            for (int lane = 0; lane < kLanesAtOnce; ++lane) {
                double x = xs[at + lane];
                bool accepted = x != kRejected;
                if (std::isnan(x)) [[unlikely]] {
                    const AttemptOutcome outcome = decide_attempt(z1s[at + lane], z2s[at + lane]);
                    x = outcome.x;
                    accepted = outcome.accepted;
                }
                // Written always and kept only when accepted, without a branch.
                *out[lane] = { x, z1s[at + lane], z2s[at + lane] };
                out[lane] += accepted;
            }
        for (int lane = 0; lane < kLanesAtOnce; ++lane)
            m_count[group * kAttemptLanes + first + lane]
                = out[lane] - (segments + (first + lane) * kStepsPerLane);
    }
}

// The profiles whose first deviate lies in the group's segments (group 0 also
// takes a profile that starts among the carried deviates), a bundle at a time.
void ParallelSimulation::classify_group(
    std::size_t group, std::int64_t roundProfiles, BaseRateTally& tally, BaseRateCounts* counts) const
{
    const int m = m_criteria.m;
    const std::int64_t begin = group == 0 ? 0 : m_offset[group * kAttemptLanes];
    const std::int64_t end = m_offset[(group + 1) * kAttemptLanes];
    const std::int64_t first = (begin + m - 1) / m;
    const std::int64_t stop = std::min(roundProfiles, (end + m - 1) / m);
    if (first >= stop)
        return;
    DeviateCursor cursor = locate(first * m);
    ProfileBundle bundle {};
    DeviateCursor profileStart[kProfileBundle];
    for (std::int64_t simulated = first; simulated < stop; simulated += kProfileBundle) {
        const int profiles = static_cast<int>(std::min<std::int64_t>(kProfileBundle, stop - simulated));
        for (int c = 0; c < profiles; ++c) {
            profileStart[c] = cursor;
            if (cursor.segment >= 0 && cursor.index + m <= m_count[cursor.segment]) {
                // Most profiles lie within one segment.
                const StoredDeviate* deviate
                    = &m_deviates[static_cast<std::size_t>(cursor.segment) * kStepsPerLane
                        + static_cast<std::size_t>(cursor.index)];
                for (int j = 0; j < m; ++j)
                    bundle.deviates[j][c] = deviate[j].x;
                cursor.index += m;
            } else {
                for (int j = 0; j < m; ++j)
                    bundle.deviates[j][c] = next(cursor).x;
            }
        }
        for (std::uint32_t uncertain = counts ? m_pretest.count(m_kernel, bundle, profiles, *counts)
                                              : m_pretest.tally(m_kernel, bundle, profiles, tally);
             uncertain != 0; uncertain &= uncertain - 1) {
            DeviateCursor place = profileStart[__builtin_ctz(uncertain)];
            StoredDeviate deviates[kMaxEntries];
            for (int j = 0; j < m; ++j)
                deviates[j] = next(place);
            tally_exactly(deviates, tally, counts);
        }
    }
}

// The sequential simulation's own computation for one profile, from the
// extended deviates of the stored attempts (N(0, 1): mean 0, SD 1).
void ParallelSimulation::tally_exactly(
    const StoredDeviate* deviates, BaseRateTally& tally, BaseRateCounts* counts) const
{
    const int m = m_criteria.m;
    tVector z;
    for (int j = 0; j < m; ++j) {
        extended x;
        const bool accepted = exact_attempt(deviates[j].z1, deviates[j].z2, x);
        assert(accepted);
        (void)accepted;
        z[j + 1] = NormalDeviate(0, 1, x);
    }
    tVector y;
    matrix_times_vector(m_L, m, z, y);
    if (counts)
        counts->add(count_simulated_profile(m_criteria, y));
    else
        tally_simulated_profile(m_criteria, y, tally);
}

// Runs the stretch whose segment holds the deviate at lastPosition again with the
// extended attempt, up to that deviate's attempt.
UniformState ParallelSimulation::state_after(std::int64_t firstAttempt, std::int64_t lastPosition) const
{
    const DeviateCursor place = locate(lastPosition);
    assert(place.segment >= 0);
    const std::uint64_t segmentStart
        = static_cast<std::uint64_t>(firstAttempt) + place.segment * kStepsPerLane;
    UniformState state = JumpUniformState(m_start, UniformJumpOf(2 * segmentStart));
    for (std::int64_t accepted = 0;;) {
        state = NextUniformState(state);
        const std::int32_t z1 = UniformCombination(state);
        state = NextUniformState(state);
        const std::int32_t z2 = UniformCombination(state);
        extended x;
        if (exact_attempt(z1, z2, x) && accepted++ == place.index)
            return state;
    }
}

void ParallelSimulation::carry_over(std::int64_t firstUnused)
{
    std::array<StoredDeviate, kMaxEntries> unused;
    const std::int64_t count = m_offset[m_segments] - firstUnused;
    assert(count >= 0 && count < m_criteria.m);
    DeviateCursor cursor = locate(firstUnused);
    for (std::int64_t i = 0; i < count; ++i)
        unused[i] = next(cursor);
    m_carried.assign(unused.begin(), unused.begin() + count);
}

DeviateCursor ParallelSimulation::locate(std::int64_t position) const
{
    if (position < static_cast<std::int64_t>(m_carried.size()))
        return { -1, position };
    const auto after = std::upper_bound(m_offset.begin(), m_offset.begin() + m_segments, position);
    const int segment = static_cast<int>(after - m_offset.begin()) - 1;
    return { segment, position - m_offset[segment] };
}

// With no Index required a profile has no deviates and every profile is
// classified alike.
BaseRateTally tally_without_deviates(const SimulatedProfileCriteria& criteria, std::int64_t profiles)
{
    BaseRateTally one;
    tally_simulated_profile(criteria, tVector {}, one);
    return { one.low * profiles, one.dev * profiles, one.pair * profiles };
}

BaseRateCounts counts_without_deviates(const SimulatedProfileCriteria& criteria, std::int64_t profiles)
{
    BaseRateCounts counts;
    const SimulatedProfileCounts one = count_simulated_profile(criteria, tVector {});
    counts.low[one.low] = counts.dev[one.dev] = counts.pair[one.pair] = profiles;
    return counts;
}

} // namespace

std::optional<BaseRateTally> simulate_base_rates_if_exact(const SimulatedProfileCriteria& criteria,
    const tMatrix& L, long profiles, const ParallelSimulationOptions& options)
{
    if (profiles <= 0)
        return BaseRateTally {};
    if (criteria.m == 0)
        return tally_without_deviates(criteria, profiles);
    if (!default_floating_point_environment())
        return std::nullopt;
    return ParallelSimulation(criteria, L, options).run(profiles);
}

std::optional<BaseRateCounts> simulate_base_rate_counts_if_exact(const SimulatedProfileCriteria& criteria,
    const tMatrix& L, long profiles, const ParallelSimulationOptions& options)
{
    if (profiles <= 0)
        return BaseRateCounts {};
    if (criteria.m == 0)
        return counts_without_deviates(criteria, profiles);
    if (!default_floating_point_environment())
        return std::nullopt;
    BaseRateCounts counts;
    if (!ParallelSimulation(criteria, L, options).run(profiles, &counts))
        return std::nullopt;
    return counts;
}

BaseRateCounts simulate_base_rate_counts_parallel(const SimulatedProfileCriteria& criteria, const tMatrix& L,
    long profiles, const ParallelSimulationOptions& options)
{
    if (const std::optional<BaseRateCounts> counts
        = simulate_base_rate_counts_if_exact(criteria, L, profiles, options))
        return *counts;
    return simulate_base_rate_counts_reference(criteria, L, profiles);
}

BaseRateTally simulate_base_rates_parallel(const SimulatedProfileCriteria& criteria, const tMatrix& L,
    long profiles, const ParallelSimulationOptions& options)
{
    if (const std::optional<BaseRateTally> tally
        = simulate_base_rates_if_exact(criteria, L, profiles, options))
        return *tally;
    return simulate_base_rates_reference(criteria, L, profiles);
}

} // namespace kelvane
