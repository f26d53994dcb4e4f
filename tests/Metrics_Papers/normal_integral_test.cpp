/*
 * Checks the normal integral from its ordinate up: trapezoid stages, the Simpson estimates built
 * from them, and the probability derived from the integral. A TrapezoidState carries one integral
 * from stage to stage, so its stages must run in order from 1. The tests rebuild the Simpson
 * sequence by hand to show at which stage the library stops, and a recording platform shows
 * whether it warned.
 */
#include "Metrics_Papers/normal_integral.h"
#include "Metrics_Papers/portable_math.h"

#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvane {
namespace {

using test_support::RecordedMessage;
using test_support::RecordingPlatform;

// The Simpson estimates S_2, S_3, ... of one integral, built from the
// trapezoid stages; index j holds S_j.
std::vector<double> SimpsonEstimates(double a, double b, int stages)
{
    TrapezoidState state;
    std::vector<double> simpson(stages + 1, 0.0);
    double previous = trapezoid_stage(1, a, b, state);
    for (int j = 2; j <= stages; ++j) {
        const double current = trapezoid_stage(j, a, b, state);
        // Weighting the finer trapezoid sum by 4 cancels the leading error term, which falls to a
        // quarter when the step halves. Entries 0 and 1 stay 0 and are no estimates.
        simpson[j] = (4 * current - previous) / 3;
        previous = current;
    }
    return simpson;
}

// Needs j of at least 3, as S_2 is the first estimate. The comparison is strict, so two zero
// estimates do not count as converged.
bool Converged(const std::vector<double>& s, int j)
{
    return std::fabs(s[j] - s[j - 1]) < 1e-6 * std::fabs(s[j - 1]);
}

TEST(StdNormalOrdinate, UsesTheEightDecimalFactor)
{
    EXPECT_EQ(std_normal_ordinate(0), 0.39894228);
    EXPECT_EQ(std_normal_ordinate(1), 0.39894228 * portable_exp(-0.5));
}

TEST(TrapezoidStage, RefinesStageByStage)
{
    TrapezoidState state;
    const double t1 = trapezoid_stage(1, 0, 2, state);
    EXPECT_EQ(t1, 0.5 * 2 * (std_normal_ordinate(0) + std_normal_ordinate(2)));
    const double t2 = trapezoid_stage(2, 0, 2, state);
    EXPECT_EQ(t2, 0.5 * (t1 + 2 * std_normal_ordinate(1) / 1));
    // Stage 3 adds the two midpoints 0.5 and 1.5, where stage 2 added only 1; the divisor is the
    // number of new points.
    const double t3 = trapezoid_stage(3, 0, 2, state);
    EXPECT_EQ(t3, 0.5 * (t2 + 2 * (std_normal_ordinate(0.5) + std_normal_ordinate(1.5)) / 2));
}

TEST(TrapezoidStage, InterleavedIntegralsDoNotDisturbEachOther)
{
    TrapezoidState alone;
    std::vector<double> expected;
    for (int stage = 1; stage <= 8; ++stage)
        expected.push_back(trapezoid_stage(stage, 0, 1, alone));

    TrapezoidState first;
    TrapezoidState second;
    for (int stage = 1; stage <= 8; ++stage) {
        // Advancing the other integral first at each stage would spoil the next result if the two
        // shared any progress.
        trapezoid_stage(stage, -3, 0.25, second);
        EXPECT_EQ(trapezoid_stage(stage, 0, 1, first), expected[stage - 1]) << "stage " << stage;
    }
}

TEST(NormalProbability, ConvergesAtStageSixToSixDecimals)
{
    RecordingPlatform platform;
    struct Case {
        double x;
        double expected; // standard normal distribution function, six decimals
    };
    for (const Case c : { Case { 1.0, 0.841345 }, Case { 1.959964, 0.975000 } }) {
        const std::vector<double> s = SimpsonEstimates(0, c.x, 6);
        for (int j = 3; j <= 5; ++j)
            EXPECT_FALSE(Converged(s, j)) << "x " << c.x << " stage " << j;
        EXPECT_TRUE(Converged(s, 6)) << "x " << c.x;
        // Exact equality with S_6 shows that the integral stops at the first converged stage.
        EXPECT_EQ(simpson_integral(0, c.x), s[6]) << "x " << c.x;
        EXPECT_NEAR(normal_probability(c.x), c.expected, 5e-7) << "x " << c.x;
    }
    EXPECT_NEAR(normal_probability(-1.0), 1 - 0.841345, 5e-7);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(SimpsonIntegral, EmptyRangeRunsAllStagesAndWarns)
{
    RecordingPlatform platform;
    // From 0 to 0 every estimate is 0, and 0 < 0 fails at each stage, so the stages run out; the
    // probability is still exactly one half.
    EXPECT_EQ(normal_probability(0), 0.5);
    const std::vector<RecordedMessage> expected { { MessageKind::Warning, "Too many steps" } };
    EXPECT_EQ(platform.messages, expected);
}

} // namespace
} // namespace kelvane
