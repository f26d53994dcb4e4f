/*
 * Tests the simulated base rates at two levels: whole runs through Simulate, and single hand-made
 * profiles given straight to tally_simulated_profile. The runs draw from one shared uniform stream
 * whose state carries over from call to call, so tests that expect exact equality between runs set
 * or restore that state first. The tally test needs no random numbers, because each row of its
 * table supplies the profile and the criteria itself.
 */
#include "Metrics_Papers/base_rates/base_rates.h"

#include "distrib/Distributions.h"
#include "distrib/UniformRandom.h"
#include "numfmt/NumberFormat.h"
#include "tests/Metrics_Papers/normative_fixture.h"
#include "tests/support/NormalCutoffs.h"
#include "tests/support/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane {
namespace {

using test_support::FlagsFrom;
using test_support::NormCorrelations;
using test_support::RecordingPlatform;

const tBoolean_vector kAllFive = FlagsFrom({ true, true, true, true, true });
using test_support::kLarge5;
using test_support::kLow5;
// Enough for tests that compare runs on identical draws or expect an exact result, where sampling
// error plays no part.
constexpr long kFewProfiles = 20000;

// A percentage cannot be negative, so -1 marks a rate that the call never wrote.
struct BaseRates {
    extended low = -1;
    extended dev = -1;
    extended pair = -1;
};

// The size passed is 5 even for a smaller matrix, so the caller must clear the flags of Indexes
// the matrix lacks. The stream is not reset here; each call continues where the last one stopped.
BaseRates Simulate(const tMatrix& r, const tBoolean_vector& required, int kLow, int kDev, int kPair,
    long profiles = kMonteCarloProfiles)
{
    BaseRates rates;
    get_MC_estimate_percent_abnorm_SUBSET_E(
        r, 5, required, kLow, kDev, kPair, kLarge5, kLow5, rates.low, rates.dev, rates.pair, profiles);
    return rates;
}

TEST(MonteCarlo, FirstCallAfterStartAndTheContinuedStream)
{
    RecordingPlatform platform;
    SetUniformState(kUniformStartState);
    const BaseRates first = Simulate(NormCorrelations(), kAllFive, 1, 1, 1);
    // This value belongs to the start state and the default number of profiles; changing either,
    // or the order of the draws, can change it.
    EXPECT_EQ(Format("%3.2f", { first.low }, '.'), "17.96");

    const BaseRates second = Simulate(NormCorrelations(), kAllFive, 1, 1, 1);
    // The second run uses later draws, so the rates differ, but only by sampling error, taken here
    // as under 0.2 percentage points.
    EXPECT_NE(second.low, first.low);
    EXPECT_NEAR(second.low, first.low, 0.2L);
    EXPECT_NEAR(second.dev, first.dev, 0.2L);
    EXPECT_NEAR(second.pair, first.pair, 0.2L);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(MonteCarlo, SameStateGivesTheSameRates)
{
    SetUniformState(kUniformStartState);
    const BaseRates first = Simulate(NormCorrelations(), kAllFive, 1, 1, 1, kFewProfiles);
    // Saved between the runs, so that the third run replays the draws of the second from the
    // middle of the stream.
    const UniformState after = GetUniformState();
    const BaseRates second = Simulate(NormCorrelations(), kAllFive, 1, 1, 1, kFewProfiles);
    SetUniformState(after);
    const BaseRates again = Simulate(NormCorrelations(), kAllFive, 1, 1, 1, kFewProfiles);
    EXPECT_EQ(again.low, second.low);
    EXPECT_EQ(again.dev, second.dev);
    EXPECT_EQ(again.pair, second.pair);
    EXPECT_NE(first.low, second.low);
}

TEST(MonteCarlo, CaseCountOfZeroGivesExactly100)
{
    // No state is set because the draws do not matter: every count is at least 0, so all 20000
    // profiles qualify.
    const BaseRates rates = Simulate(NormCorrelations(), kAllFive, 0, 0, 0, kFewProfiles);
    EXPECT_EQ(rates.low, 100.0L);
    EXPECT_EQ(rates.dev, 100.0L);
    EXPECT_EQ(rates.pair, 100.0L);
}

TEST(MonteCarlo, TwoIndexesHaveZeroOrTwoAbnormalDeviations)
{
    // Both deviations are abnormal exactly when the one difference is, so at
    // least one, at least two and the pair base rates all coincide.
    const tBoolean_vector two = FlagsFrom({ false, true, false, false, true });
    const UniformState start = GetUniformState();
    const BaseRates one = Simulate(NormCorrelations(), two, 1, 1, 1, kFewProfiles);
    SetUniformState(start);
    const BaseRates both = Simulate(NormCorrelations(), two, 1, 2, 1, kFewProfiles);
    EXPECT_EQ(one.dev, both.dev);
    EXPECT_EQ(one.dev, one.pair);
    // Without this, the equalities above would also hold if every rate were zero.
    EXPECT_GT(one.pair, 0.0L);
}

TEST(MonteCarlo, MissingIndexesTakeNoPart)
{
    // Indexes 1, 3 and 5 of the five simulate exactly what the three alone do,
    // and draw three deviates per case, not five.
    const tMatrix full = NormCorrelations();
    const tMatrix three = test_support::NormCorrelationsOf135();
    const tBoolean_vector firstThree = FlagsFrom({ true, true, true, false, false });

    SetUniformState(kUniformStartState);
    const BaseRates fromFive
        = Simulate(full, FlagsFrom({ true, false, true, false, true }), 1, 1, 1, kFewProfiles);
    const UniformState afterFive = GetUniformState();
    SetUniformState(kUniformStartState);
    const BaseRates fromThree = Simulate(three, firstThree, 1, 1, 1, kFewProfiles);
    EXPECT_EQ(fromFive.low, fromThree.low);
    EXPECT_EQ(fromFive.dev, fromThree.dev);
    EXPECT_EQ(fromFive.pair, fromThree.pair);

    SetUniformState(kUniformStartState);
    tNormal_distribution normal(0, 1);
    // Drawing 3 * 20000 = 60000 deviates by hand from the same start must leave the stream where
    // the run left it.
    for (long i = 0; i < 3 * kFewProfiles; ++i)
        normal.RandomValue();
    EXPECT_EQ(afterFive, GetUniformState());
}

TEST(TallySimulatedProfile, StrictComparisonsAndAtLeastTheCaseCount)
{
    // Two Indexes with unit SDs of deviations; a difference SD chosen per row.
    struct Case {
        const char* what;
        extended y1, y2;
        extended sd_diff;
        int kLow, kDev, kPair;
        long long low, dev, pair; // tallies after this one profile
    };
    // A case count of 3 is out of reach with two Indexes, which silences the tallies a row does
    // not test. For the pair rows the difference is 3: 3 / 2 = 1.5 only meets the cut-off, while 3
    // / 1.99 is about 1.508 and passes it.
    const Case cases[] = {
        { "score at the low cut-off", -1.5L, 0.5L, 100, 1, 3, 3, 0, 0, 0 },
        { "score just below it", nextafter(extended(-1.5), extended(-2)), 0.5L, 100, 1, 3, 3, 1, 0, 0 },
        { "deviations at the large cut-off", 1.5L, -1.5L, 100, 3, 2, 3, 0, 0, 0 },
        { "deviations beyond it", 1.75L, -1.75L, 100, 3, 2, 3, 0, 1, 0 },
        { "difference at the large cut-off", 1.5L, -1.5L, 2, 3, 3, 1, 0, 0, 0 },
        { "difference beyond it, either sign", -1.5L, 1.5L, 1.99L, 3, 3, 1, 0, 0, 1 },
        { "case counts of zero", 0, 0, 1, 0, 0, 0, 1, 1, 1 },
    };
    for (const Case& c : cases) {
        SimulatedProfileCriteria criteria;
        criteria.m = 2;
        criteria.sd_dev[1] = criteria.sd_dev[2] = 1;
        // Vectors and matrices count from 1, and the single pair is stored with the smaller Index
        // first.
        criteria.sd_diff(1, 2) = c.sd_diff;
        criteria.low_cutoff = -1.5L;
        criteria.large_cutoff = 1.5L;
        criteria.kLow = c.kLow;
        criteria.kDev = c.kDev;
        criteria.kPair = c.kPair;
        tVector y;
        y[1] = c.y1;
        y[2] = c.y2;
        // A new tally for each row keeps earlier profiles out of the expected 0 or 1.
        BaseRateTally tally;
        tally_simulated_profile(criteria, y, tally);
        EXPECT_EQ(tally.low, c.low) << c.what;
        EXPECT_EQ(tally.dev, c.dev) << c.what;
        EXPECT_EQ(tally.pair, c.pair) << c.what;
    }
}

} // namespace
} // namespace kelvane
