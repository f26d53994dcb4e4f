// The double-precision classification of simulated profiles against
// tally_simulated_case: it must answer only where it is certain, and then
// with the extended counts; profiles built to lie on a cut-off, NaN deviates
// and criteria that are not finite must be left to the extended classifier.
#include "case_pretest.h"
#include "monte_carlo.h"
#include "normative_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace kelvane {
namespace {

using testing::Flags;
using testing::NormCorrelations;

constexpr extended kLow5 = -1.644854L; // the 5% row of the criterion table
constexpr extended kLarge5 = 1.959964L;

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
    SimulatedCaseCriteria criteria;
    tMatrix L;
};

Simulation Prepared(const tBoolean_vector& required, extended large = kLarge5, extended low = kLow5)
{
    Simulation s;
    prepare_simulated_cases(NormCorrelations(), 5, required, 1, 1, 1, large, low, s.criteria, s.L);
    return s;
}

// The extended counts of the profile L * x: tally_simulated_case tells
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
        SimulatedCaseCriteria criteria = s.criteria;
        criteria.kLow = criteria.kDev = criteria.kPair = k;
        BaseRateTally tally;
        tally_simulated_case(criteria, y, tally);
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

struct Verdict {
    bool certain;
    Counts counts;
};

std::vector<Verdict> Classify(const Simulation& s, const std::vector<std::vector<double>>& profiles,
    SimdKernel kernel = SimdKernel::Baseline)
{
    const CasePretest pretest(s.criteria, s.L);
    std::vector<Verdict> verdicts;
    for (std::size_t first = 0; first < profiles.size(); first += kCaseBatch) {
        CaseBatch batch {};
        for (std::size_t c = first; c < profiles.size() && c < first + kCaseBatch; ++c)
            for (int j = 0; j < s.criteria.m; ++j)
                batch.deviates[j][c - first] = profiles[c][j];
        CaseVerdicts out;
        pretest.count(kernel, batch, out);
        for (std::size_t c = first; c < profiles.size() && c < first + kCaseBatch; ++c) {
            const std::size_t lane = c - first;
            verdicts.push_back({ out.certain[lane] != 0,
                { static_cast<int>(out.low[lane]), static_cast<int>(out.dev[lane]),
                    static_cast<int>(out.pair[lane]) } });
        }
    }
    return verdicts;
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
    Flags({ true, true, true, true, true }),
    Flags({ true, false, true, false, true }),
    Flags({ false, true, false, false, true }),
};

TEST(CasePretest, CertainVerdictsAreTheExtendedCounts)
{
    for (const tBoolean_vector& required : kPatterns) {
        const Simulation s = Prepared(required);
        const auto profiles = RandomProfiles(s.criteria.m, 4000);
        const auto verdicts = Classify(s, profiles);
        int certain = 0;
        for (std::size_t c = 0; c < profiles.size(); ++c) {
            if (!verdicts[c].certain)
                continue;
            ++certain;
            ASSERT_EQ(verdicts[c].counts, ExtendedCounts(s, profiles[c])) << "profile " << c;
        }
        EXPECT_EQ(certain, 4000);
    }
}

TEST(CasePretest, EveryKernelGivesTheSameVerdicts)
{
    const Simulation s = Prepared(kPatterns[0]);
    auto profiles = RandomProfiles(5, 999);
    profiles[500][2] = std::numeric_limits<double>::quiet_NaN();
    const auto baseline = Classify(s, profiles, SimdKernel::Baseline);
    for (const SimdKernel kernel : { SimdKernel::Avx2, SimdKernel::Avx512 }) {
        if (!simd_kernel_supported(kernel))
            continue;
        const auto wide = Classify(s, profiles, kernel);
        for (std::size_t c = 0; c < profiles.size(); ++c) {
            ASSERT_EQ(wide[c].certain, baseline[c].certain) << "profile " << c;
            if (baseline[c].certain) {
                ASSERT_EQ(wide[c].counts, baseline[c].counts) << "profile " << c;
            }
        }
    }
}

// Profiles built to put one comparison on its cut-off (within the rounding
// of the deviates to doubles), next to profiles a little to either side.
TEST(CasePretest, ProfilesOnACutOffAreLeftToTheExtendedClassifier)
{
    for (const tBoolean_vector& required : kPatterns) {
        const Simulation s = Prepared(required);
        const SimulatedCaseCriteria& c = s.criteria;
        const int m = c.m;
        const extended large = c.large_cutoff;
        struct Target {
            const char* what;
            extended cutOff; // where the first value of y meets its cut-off
            std::vector<extended> y(extended first) const
            {
                std::vector<extended> profile(size, 0.25L);
                profile[0] = first;
                return profile;
            }
            int size;
        };
        // y[1] - ybar with the others equal is y[1] (1 - 1/m) less the rest's share.
        const Target targets[] = {
            { "low score", c.low_cutoff, m },
            { "deviation", 0.25L + large * c.sd_dev[1] / (1 - 1.0L / m), m },
            { "pairwise difference", 0.25L + large * c.sd_diff(1, 2), m },
        };
        for (const Target& target : targets) {
            const std::vector<std::vector<double>> profiles = {
                DeviatesFor(s, target.y(target.cutOff)),
                DeviatesFor(s, target.y(target.cutOff - 1e-6L)),
                DeviatesFor(s, target.y(target.cutOff + 1e-6L)),
            };
            const auto verdicts = Classify(s, profiles);
            EXPECT_FALSE(verdicts[0].certain) << target.what;
            for (const std::size_t side : { 1, 2 }) {
                ASSERT_TRUE(verdicts[side].certain) << target.what;
                EXPECT_EQ(verdicts[side].counts, ExtendedCounts(s, profiles[side])) << target.what;
            }
            EXPECT_NE(verdicts[1].counts, verdicts[2].counts) << target.what << ": the sides differ";
        }
    }
}

TEST(CasePretest, NaNDeviateMakesItsProfileUncertain)
{
    const Simulation s = Prepared(kPatterns[0]);
    auto profiles = RandomProfiles(5, 3);
    profiles[1][4] = std::numeric_limits<double>::quiet_NaN();
    const auto verdicts = Classify(s, profiles);
    EXPECT_TRUE(verdicts[0].certain);
    EXPECT_FALSE(verdicts[1].certain);
    EXPECT_TRUE(verdicts[2].certain);
}

TEST(CasePretest, CriteriaThatAreNotFiniteLeaveEveryProfileUncertain)
{
    const extended infinity = std::numeric_limits<extended>::infinity();
    for (const Simulation& s :
        { Prepared(kPatterns[0], infinity), Prepared(kPatterns[0], kLarge5, -infinity) }) {
        for (const Verdict& verdict : Classify(s, RandomProfiles(5, 20)))
            EXPECT_FALSE(verdict.certain);
    }
}

} // namespace
} // namespace kelvane
