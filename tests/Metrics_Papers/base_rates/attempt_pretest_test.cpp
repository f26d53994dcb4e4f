// The double-precision decisions of normal-draw attempts against the
// extended-precision attempt that tNormal_distribution::RandomValue makes:
// along the stream, at constructed attempts that lie on each of the three
// boundaries, and in every SIMD kernel of the lanes.
#include "Metrics_Papers/base_rates/detail/attempt_lanes.h"
#include "Metrics_Papers/base_rates/detail/attempt_pretest.h"
#include "distrib/NormalAttempt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace kelvane {
namespace {

// An attempt as the stream gives it: the combined values of two steps.
struct Attempt {
    std::int32_t z1;
    std::int32_t z2;
};

Attempt NextAttempt(UniformState& state)
{
    state = NextUniformState(state);
    const std::int32_t z1 = UniformCombination(state);
    state = NextUniformState(state);
    return { z1, UniformCombination(state) };
}

void ExpectAgreesWithExtendedAttempt(Attempt attempt)
{
    extended exact;
    const bool accepted = exact_attempt(attempt.z1, attempt.z2, exact);
    const AttemptOutcome outcome = decide_attempt(attempt.z1, attempt.z2);
    ASSERT_EQ(outcome.accepted, accepted) << attempt.z1 << ", " << attempt.z2;
    if (accepted && !std::isnan(outcome.x)) {
        ASSERT_LE(kelvane::fabs(outcome.x - exact), kDeviateError) << attempt.z1 << ", " << attempt.z2;
        ASSERT_LE(std::fabs(outcome.x), kDeviateBound);
    }
}

TEST(DecideAttempt, AgreesWithTheExtendedAttemptAlongTheStream)
{
    for (UniformState state : { kUniformStartState, UniformState { 12345, 67890 } })
        for (int i = 0; i < 100000; ++i)
            ExpectAgreesWithExtendedAttempt(NextAttempt(state));
}

// The three comparisons of the attempt, as functions of u, in extended precision.
struct Boundary {
    const char* name;
    std::function<extended(extended)> bound;
};

const Boundary kBoundaries[] = {
    { "quadratic squeeze", [](extended u) { return 2 * u * u - 8 * u + 6; } },
    { "outer squeeze", [](extended u) { return 2 / u - 2 * u; } },
    { "logarithm", [](extended u) { return -4 * kelvane::log(u); } },
};

// The double s = x^2 of an attempt, by the pretest's own expressions.
double DoubleSquare(Attempt attempt)
{
    const double u = attempt.z1 * kUniformScale;
    const double v = (2 * (attempt.z2 * kUniformScale) - 1) * attempt_span();
    const double x = v / u;
    return x * x;
}

// For u across (0.05, 0.95), the second uniform that puts s as near the
// boundary as whole combined values allow; those within half the margin
// must be left to the extended attempt, which then decides them.
TEST(DecideAttempt, AttemptsOnABoundaryGoToTheExtendedAttempt)
{
    for (const Boundary& boundary : kBoundaries) {
        int onBoundary = 0;
        for (std::int32_t z1 = 107374182; z1 < 2040109465; z1 += 98304) {
            const extended u = UniformFromCombination(z1);
            for (const int sign : { -1, 1 }) {
                const extended x = sign * kelvane::sqrt(boundary.bound(u));
                const extended w = (x * u / NormalUniformSpan() + 1) / 2;
                const Attempt attempt { z1,
                    static_cast<std::int32_t>(
                        std::lround(static_cast<long double>(w / UniformFromCombination(1)))) };
                if (std::fabs(DoubleSquare(attempt) - static_cast<double>(boundary.bound(u)))
                    >= kAttemptMargin / 2)
                    continue;
                ++onBoundary;
                EXPECT_EQ(pretest_attempt(attempt.z1, attempt.z2).verdict, AttemptVerdict::Undecided)
                    << boundary.name << ": " << attempt.z1 << ", " << attempt.z2;
                ExpectAgreesWithExtendedAttempt(attempt);
                EXPECT_TRUE(std::isnan(decide_attempt(attempt.z1, attempt.z2).x));
            }
        }
        EXPECT_GE(onBoundary, 20) << boundary.name;
    }
}

// Below u = 2^-8 the double value of x is too coarse to be trusted.
TEST(DecideAttempt, SmallFirstUniformGoesToTheExtendedAttempt)
{
    UniformState state { 424242, 171717 };
    for (int i = 0; i < 20000; ++i) {
        Attempt attempt = NextAttempt(state);
        attempt.z1 = 1 + attempt.z1 % 8388607; // u below 2^-8
        EXPECT_EQ(pretest_attempt(attempt.z1, attempt.z2).verdict, AttemptVerdict::Undecided);
        ExpectAgreesWithExtendedAttempt(attempt);
    }
}

// Seeds whose first product lies near a half-way point of its modulus,
// where the lanes' rounding of the quotient could go either way, and the
// ends of the seed ranges.
UniformState EdgeStart(int lane)
{
    const auto half_way = [lane](std::int64_t multiplier, std::int64_t modulus) {
        const std::int64_t k = 997 * lane + 13;
        return static_cast<std::int32_t>((2 * k + 1) * modulus / (2 * multiplier) + lane % 3 - 1);
    };
    if (lane == 0)
        return { 0, 0 };
    if (lane == 1)
        return { kUniformModulus1 - 1, kUniformModulus2 - 1 };
    return { half_way(kUniformMultiplier1, kUniformModulus1),
        half_way(kUniformMultiplier2, kUniformModulus2) };
}

class AttemptLanes : public ::testing::TestWithParam<SimdKernel> { };

// Every lane steps as the scalar generator does, and every attempt a lane
// settles is settled as the extended attempt settles it.
TEST_P(AttemptLanes, AgreeWithTheScalarStreamAndTheExtendedAttempt)
{
    if (!simd_kernel_supported(GetParam()))
        GTEST_SKIP() << "kernel not supported here";
    constexpr int kSteps = 2048;
    std::vector<double> x(kSteps * kAttemptLanes);
    std::vector<std::int32_t> z1(x.size()), z2(x.size());
    const AttemptLaneResults results { x.data(), z1.data(), z2.data() };
    for (const bool edges : { false, true }) {
        UniformState starts[kAttemptLanes];
        for (int lane = 0; lane < kAttemptLanes; ++lane)
            starts[lane] = edges ? EdgeStart(lane)
                                 : JumpUniformState(kUniformStartState, UniformJumpOf(2 * kSteps * lane));
        pretest_attempt_lanes(GetParam(), starts, kSteps, results);
        int settled = 0;
        for (int lane = 0; lane < kAttemptLanes; ++lane) {
            UniformState state = starts[lane];
            for (int step = 0; step < kSteps; ++step) {
                const Attempt attempt = NextAttempt(state);
                const std::size_t at = static_cast<std::size_t>(step) * kAttemptLanes + lane;
                ASSERT_EQ(z1[at], attempt.z1) << "lane " << lane << " step " << step;
                ASSERT_EQ(z2[at], attempt.z2) << "lane " << lane << " step " << step;
                if (std::isnan(x[at]))
                    continue;
                ++settled;
                extended exact;
                const bool accepted = exact_attempt(attempt.z1, attempt.z2, exact);
                ASSERT_EQ(x[at] != std::numeric_limits<double>::infinity(), accepted)
                    << "lane " << lane << " step " << step;
                if (accepted) {
                    ASSERT_LE(kelvane::fabs(x[at] - exact), kDeviateError);
                }
            }
        }
        // Only attempts with u below 2^-8 or on a boundary are left over.
        EXPECT_GT(settled, kSteps * kAttemptLanes * 99 / 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, AttemptLanes,
    ::testing::Values(SimdKernel::Baseline, SimdKernel::Avx2, SimdKernel::Avx512),
    [](const ::testing::TestParamInfo<SimdKernel>& info) {
        switch (info.param) {
        case SimdKernel::Baseline:
            return "Baseline";
        case SimdKernel::Avx2:
            return "Avx2";
        case SimdKernel::Avx512:
            return "Avx512";
        }
        return "Unknown";
    });

} // namespace
} // namespace kelvane
