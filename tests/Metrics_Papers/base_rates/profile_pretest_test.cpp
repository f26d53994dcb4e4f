// The double-precision classification of simulated profiles against
// tally_simulated_profile: it must answer only where it is certain, and then
// with the extended counts; profiles built to lie on a cut-off, NaN deviates
// and criteria that are not finite must be left to the extended classifier.
#include "Metrics_Papers/base_rates/base_rates.h"
#include "Metrics_Papers/base_rates/detail/profile_pretest.h"
#include "tests/Metrics_Papers/normative_fixture.h"
#include "tests/support/NormalCutoffs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace kelvane {
namespace {

using test_support::FlagsFrom;
using test_support::NormCorrelations;

using test_support::kLarge5;
using test_support::kLow5;

struct Counts {
    int low = 0;
    int dev = 0;
    int pair = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "low " << c.low << ", dev " << c.dev << ", pair " << c.pair;
}

struct Simulation {
    SimulatedProfileCriteria criteria;
    tMatrix L;
};

Simulation Prepared(const tBoolean_vector& required, extended large = kLarge5, extended low = kLow5)
{
    Simulation s;
    prepare_simulated_profiles(NormCorrelations(), 5, required, 1, 1, 1, large, low, s.criteria, s.L);
    return s;
}

// The extended counts of the profile L * x: tally_simulated_profile tells
// whether each count reaches a case count k, so a count is the number of
// k >= 1 that it reaches.
Counts ExtendedCounts(const Simulation& s, const std::vector<double>& x)
{
    const int m = s.criteria.m;
    tVector z;
    for (int j = 0; j < m; ++j)
        z[j + 1] = x[j];
    tVector y;
    matrix_times_vector(s.L, m, z, y);
    Counts counts;
    for (int k = 1; k <= m * (m - 1) / 2 + 1; ++k) {
        SimulatedProfileCriteria criteria = s.criteria;
        criteria.kLow = criteria.kDev = criteria.kPair = k;
        BaseRateTally tally;
        tally_simulated_profile(criteria, y, tally);
        counts.low += static_cast<int>(tally.low);
        counts.dev += static_cast<int>(tally.dev);
        counts.pair += static_cast<int>(tally.pair);
    }
    return counts;
}

// The deviates whose profile is y (L * x = y, by forward substitution in
// extended precision), rounded to doubles.
std::vector<double> DeviatesFor(const Simulation& s, const std::vector<extended>& y)
{
    const int m = s.criteria.m;
    std::vector<extended> x(m);
    for (int i = 0; i < m; ++i) {
        extended rest = y[i];
        for (int j = 0; j < i; ++j)
            rest -= s.L(i + 1, j + 1) * x[j];
        x[i] = rest / s.L(i + 1, i + 1);
    }
    return std::vector<double>(x.begin(), x.end());
}

// The criteria with every case count set to k.
Simulation WithCaseCounts(Simulation s, int k)
{
    s.criteria.kLow = s.criteria.kDev = s.criteria.kPair = k;
    return s;
}

// The pretest's tally of the profiles, bundle by bundle, with
// tally_simulated_profile (through ExtendedCounts) for those it leaves;
// `uncertain` counts those.
struct Tallied {
    BaseRateTally tally;
    int uncertain = 0;
};

Tallied Tally(const Simulation& s, const std::vector<std::vector<double>>& profiles, SimdKernel kernel)
{
    const ProfilePretest pretest(s.criteria, s.L);
    Tallied result;
    for (std::size_t first = 0; first < profiles.size(); first += kProfileBundle) {
        const int inBundle = static_cast<int>(std::min<std::size_t>(kProfileBundle, profiles.size() - first));
        ProfileBundle bundle {};
        for (int c = 0; c < inBundle; ++c)
            for (int j = 0; j < s.criteria.m; ++j)
                bundle.deviates[j][c] = profiles[first + c][j];
        const std::uint32_t uncertain = pretest.tally(kernel, bundle, inBundle, result.tally);
        EXPECT_EQ(uncertain >> inBundle, 0u) << "bits only for the bundle's profiles";
        for (int c = 0; c < inBundle; ++c) {
            if ((uncertain >> c & 1) == 0)
                continue;
            ++result.uncertain;
            const Counts counts = ExtendedCounts(s, profiles[first + c]);
            result.tally.low += counts.low >= s.criteria.kLow;
            result.tally.dev += counts.dev >= s.criteria.kDev;
            result.tally.pair += counts.pair >= s.criteria.kPair;
        }
    }
    return result;
}

BaseRateTally ExtendedTally(const Simulation& s, const std::vector<std::vector<double>>& profiles)
{
    BaseRateTally tally;
    for (const auto& profile : profiles) {
        const Counts counts = ExtendedCounts(s, profile);
        tally.low += counts.low >= s.criteria.kLow;
        tally.dev += counts.dev >= s.criteria.kDev;
        tally.pair += counts.pair >= s.criteria.kPair;
    }
    return tally;
}

void ExpectTallyEq(const BaseRateTally& actual, const BaseRateTally& expected)
{
    EXPECT_EQ(actual.low, expected.low);
    EXPECT_EQ(actual.dev, expected.dev);
    EXPECT_EQ(actual.pair, expected.pair);
}

// Whether the pretest leaves a single profile to the extended classifier.
bool Uncertain(const Simulation& s, const std::vector<double>& profile)
{
    return Tally(s, { profile }, SimdKernel::Baseline).uncertain == 1;
}

std::vector<std::vector<double>> RandomProfiles(int m, int count)
{
    std::mt19937_64 engine(20240611);
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> profiles(count, std::vector<double>(m));
    for (auto& profile : profiles)
        for (double& x : profile)
            x = normal(engine);
    return profiles;
}

const tBoolean_vector kPatterns[] = {
    FlagsFrom({ true, true, true, true, true }),
    FlagsFrom({ true, false, true, false, true }),
    FlagsFrom({ false, true, false, false, true }),
};

std::vector<SimdKernel> SupportedKernels()
{
    std::vector<SimdKernel> kernels;
    for (const SimdKernel kernel : { SimdKernel::Baseline, SimdKernel::Avx2, SimdKernel::Avx512 })
        if (simd_kernel_supported(kernel))
            kernels.push_back(kernel);
    return kernels;
}

// For case counts from 0 past the largest count, in every kernel, over a
// last bundle that is only partly filled: the pretest's tally with the
// extended classifier for the rest is the extended tally, and the pretest
// leaves none of these profiles.
TEST(ProfilePretest, TallyIsTheExtendedTally)
{
    for (const tBoolean_vector& required : kPatterns) {
        const Simulation prepared = Prepared(required);
        const int m = prepared.criteria.m;
        const auto profiles = RandomProfiles(m, 999);
        for (int k = 0; k <= m * (m - 1) / 2 + 1; ++k) {
            const Simulation s = WithCaseCounts(prepared, k);
            const BaseRateTally expected = ExtendedTally(s, profiles);
            for (const SimdKernel kernel : SupportedKernels()) {
                SCOPED_TRACE("m " + std::to_string(m) + ", k " + std::to_string(k) + ", kernel "
                    + std::to_string(static_cast<int>(kernel)));
                const Tallied tallied = Tally(s, profiles, kernel);
                ExpectTallyEq(tallied.tally, expected);
                EXPECT_EQ(tallied.uncertain, 0);
            }
        }
    }
}

// Profiles built to put one comparison on its cut-off (within the rounding
// of the deviates to doubles), next to profiles a little to either side.
TEST(ProfilePretest, ProfilesOnACutOffAreLeftToTheExtendedClassifier)
{
    for (const tBoolean_vector& required : kPatterns) {
        const Simulation s = Prepared(required);
        const SimulatedProfileCriteria& c = s.criteria;
        const int m = c.m;
        const extended large = c.large_cutoff;
        // The first value of y varies; the others are 0.25, so y[1] - ybar is
        // (y[1] - 0.25) (1 - 1/m).
        struct Target {
            const char* what;
            extended cutOff; // where y[1] meets its cut-off
        };
        const Target targets[] = {
            { "low score", c.low_cutoff },
            { "deviation", 0.25L + large * c.sd_dev[1] / (1 - 1 / extended(m)) },
            { "pairwise difference", 0.25L + large * c.sd_diff(1, 2) },
        };
        const auto profile = [&](extended first) {
            std::vector<extended> y(m, 0.25L);
            y[0] = first;
            return DeviatesFor(s, y);
        };
        for (const Target& target : targets) {
            SCOPED_TRACE(target.what);
            EXPECT_TRUE(Uncertain(s, profile(target.cutOff)));
            const auto below = profile(target.cutOff - 1e-6L);
            const auto above = profile(target.cutOff + 1e-6L);
            EXPECT_FALSE(Uncertain(s, below));
            EXPECT_FALSE(Uncertain(s, above));
            EXPECT_NE(ExtendedCounts(s, below), ExtendedCounts(s, above)) << "the sides differ";
            for (int k = 0; k <= m * (m - 1) / 2 + 1; ++k) {
                const Simulation counted = WithCaseCounts(s, k);
                ExpectTallyEq(Tally(counted, { below, above }, SimdKernel::Baseline).tally,
                    ExtendedTally(counted, { below, above }));
            }
        }
    }
}

TEST(ProfilePretest, NaNDeviateMakesItsProfileUncertain)
{
    const Simulation s = Prepared(kPatterns[0]);
    auto profiles = RandomProfiles(5, 3);
    EXPECT_FALSE(Uncertain(s, profiles[1]));
    profiles[1][4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(Uncertain(s, profiles[1]));
    EXPECT_EQ(Tally(s, profiles, SimdKernel::Baseline).uncertain, 1);
}

TEST(ProfilePretest, CriteriaThatAreNotFiniteLeaveEveryProfileUncertain)
{
    const extended infinity = std::numeric_limits<extended>::infinity();
    for (const Simulation& s :
        { Prepared(kPatterns[0], infinity), Prepared(kPatterns[0], kLarge5, -infinity) }) {
        const auto profiles = RandomProfiles(5, 20);
        const Tallied tallied = Tally(s, profiles, SimdKernel::Baseline);
        EXPECT_EQ(tallied.uncertain, 20);
        ExpectTallyEq(tallied.tally, ExtendedTally(s, profiles));
    }
}

} // namespace
} // namespace kelvane
