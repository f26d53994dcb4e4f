// Classification of simulated profiles in double precision, a bundle of
// profiles side by side in SIMD registers, that provably agrees with
// tally_simulated_profile wherever it answers: a profile with a value too close
// to a cut-off, or with a deviate that only the extended attempt could
// decide, is left to tally_simulated_profile.
#pragma once

#include "Metrics_Papers/base_rates/simd_kernel.h"
#include "Metrics_Papers/base_rates/simulated_profile.h"

#include <cstdint>

namespace kelvane {

inline constexpr int kProfileBundle = 16; // fits the bit mask of uncertain profiles

// deviates[j][c]: the double deviate j (0-based) of profile c, from
// decide_attempt. Every entry is read: lanes without a profile need finite
// values or NaN.
struct ProfileBundle {
    double deviates[kMaxEntries][kProfileBundle];
};

// The pretest's constants, fixed before the simulation.
struct ProfileBounds {
    int m = 0;
    bool usable = false; // false: a value of the criteria or of L is not finite
    bool lowerTriangular = true;
    double L[kMaxEntries][kMaxEntries] = {};
    double inverseM = 0;
    double kLow = 0; // the case's counts
    double kDev = 0;
    double kPair = 0;
    double lowBelow = 0; // surely below the low cut-off under lowBelow,
    double lowAbove = 0; // surely not below it over lowAbove
    double devBelow[kMaxEntries] = {}; // the same bounds for |y[i] - ybar|
    double devAbove[kMaxEntries] = {};
    // and for |y[i] - y[j]|, pairs i < j in the order (1,2), (1,3), ..., (2,3), ...
    double pairBelow[kMaxEntries * (kMaxEntries - 1) / 2] = {};
    double pairAbove[kMaxEntries * (kMaxEntries - 1) / 2] = {};
};

class ProfilePretest {
public:
    // criteria and the Choleski factor L as prepare_simulated_profiles leaves them.
    ProfilePretest(const SimulatedProfileCriteria& criteria, const tMatrix& L);

    // Adds to the tally each of the profiles L * x of the bundle's first
    // `profiles` (at most kProfileBundle) whose every comparison is certain, and
    // returns the others as a mask, bit c for profile c, for
    // tally_simulated_profile to classify. A NaN deviate makes its profile
    // uncertain; so does every profile when the criteria or L hold a value
    // that is not finite.
    std::uint32_t tally(
        SimdKernel kernel, const ProfileBundle& bundle, int profiles, BaseRateTally& tally) const;

    // The same for the count of each certain profile: adds its counts to
    // `counts` and returns the uncertain ones as a mask.
    std::uint32_t count(
        SimdKernel kernel, const ProfileBundle& bundle, int profiles, BaseRateCounts& counts) const;

private:
    ProfileBounds m_bounds;
};

} // namespace kelvane
