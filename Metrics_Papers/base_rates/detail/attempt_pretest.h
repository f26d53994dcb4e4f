// Decisions of normal-draw attempts in double precision that provably agree
// with the extended-precision attempt of NormalAttempt.h; the few attempts
// that come too close to one of its boundaries are decided by that attempt
// itself. The Monte Carlo base rates run millions of attempts through this.
#pragma once

#include "distrib/UniformStep.h"
#include "matrix_handling/MatrixTypes.h"

#include <cstdint>

namespace kelvane {

// Error analysis, with eps = 2^-53 and an attempt's two combined uniform
// values z1, z2 (UniformStep.h) as input:
// - u = z1 * scale and w = z2 * scale differ from their extended values by at
//   most 2.01 eps relatively (one rounding of the scale, one of the product);
//   v = (2w - 1) * span then by at most 6 eps absolutely (2w - 1 may cancel,
//   span < 0.86), and x = v / u by at most 6 eps / u + 4 eps |x|.
// - The double test decides only attempts with u >= 2^-8 (kTrustedU). There
//   the error of x is below 1536 eps + 4 eps |x|, and that of s = x^2 below
//   2 |x| (1536 + 4 |x|) eps + 2 eps s, which stays under 1e-11 wherever
//   s <= 600. The three bounds 2u^2 - 8u + 6 (<= 6), 2/u - 2u (<= 512) and
//   -4 ln u (<= 22.2, glibc's log within one unit in the last place) carry at
//   most 3e-13. Where s > 600 every comparison is decided by far.
// - kAttemptMargin = 2^-30 (9.3e-10) exceeds the sum of those errors about
//   ninety-fold, so a comparison that clears it by the margin has the
//   extended comparison's outcome; any other goes to the extended attempt.
// - An accepted attempt has s <= -4 ln u <= 22.2, so |x| <= 4.71, and its
//   double x lies within 2^-42 of the extended one (kDeviateError).
inline constexpr double kUniformScale = static_cast<double>(UniformFromCombination(1));
inline constexpr double kTrustedU = 0x1p-8;
inline constexpr double kAttemptMargin = 0x1p-30;
inline constexpr double kDeviateBound = 4.75;
inline constexpr double kDeviateError = 0x1p-42;

// sqrt(2/e) rounded to double.
double attempt_span();

enum class AttemptVerdict : std::int32_t { Rejected = 0, Accepted = 1, Undecided = 2 };

struct AttemptPretest {
    AttemptVerdict verdict;
    double x; // the double value of the attempt
};

// The double-precision test alone: Undecided when u < 2^-8 or when a
// comparison it needs falls within the margin.
AttemptPretest pretest_attempt(std::int32_t z1, std::int32_t z2);

// The extended-precision attempt, exactly as tNormal_distribution::RandomValue
// makes it from the same two uniforms.
bool exact_attempt(std::int32_t z1, std::int32_t z2, extended& x);

struct AttemptOutcome {
    bool accepted;
    // The double value within kDeviateError of the extended one, or NaN when
    // only the extended attempt could decide: a NaN makes every comparison of
    // the simulated profile uncertain, so the profile is classified exactly.
    double x;
};

AttemptOutcome decide_attempt(std::int32_t z1, std::int32_t z2);

} // namespace kelvane
