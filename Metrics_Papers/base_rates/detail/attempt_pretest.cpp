/*
 * Decides a normal-draw attempt from its two combined uniforms, in doubles first. The comparisons
 * run from cheap to costly and stop at the first that settles the attempt or is too close to call.
 * Undecided attempts go to the extended test, which uses the same span unrounded.
 */
#include "Metrics_Papers/base_rates/detail/attempt_pretest.h"

#include "Metrics_Papers/base_rates/detail/exact_arithmetic.h"
#include "distrib/NormalAttempt.h"

#include <cmath>
#include <limits>

namespace kelvane {
namespace {

const extended& extended_span()
{
    static const extended span = NormalUniformSpan();
    return span;
}

} // namespace

double attempt_span()
{
    static const double span = static_cast<double>(extended_span());
    return span;
}

// The comparisons in the order of NormalAttempt, each taken only when it
// clears the margin.
AttemptPretest pretest_attempt(std::int32_t z1, std::int32_t z2)
{
    const double u = z1 * kUniformScale;
    const double w = z2 * kUniformScale;
    const double v = (2 * w - 1) * attempt_span();
    const double x = v / u;
    const double s = x * x;
    // Checked before any verdict, since z1 = 0 makes x infinite or NaN.
    if (!(u >= kTrustedU))
        return { AttemptVerdict::Undecided, x };

    // At u = 0.5 this bound is 2.5, the outer one 3 and the logarithmic one about 2.773: s = 2 is
    // accepted here, s = 3.5 rejected next, and s = 2.6 needs the logarithm.
    const double squeeze = 2 * u * u - 8 * u + 6;
    if (s < squeeze - kAttemptMargin)
        return { AttemptVerdict::Accepted, x };
    if (!(s > squeeze + kAttemptMargin))
        return { AttemptVerdict::Undecided, x };

    const double outer = 2 / u - 2 * u;
    if (s > outer + kAttemptMargin)
        return { AttemptVerdict::Rejected, x };
    if (!(s < outer - kAttemptMargin))
        return { AttemptVerdict::Undecided, x };

    const double bound = -4 * std::log(u);
    if (s < bound - kAttemptMargin)
        return { AttemptVerdict::Accepted, x };
    if (s > bound + kAttemptMargin)
        return { AttemptVerdict::Rejected, x };
    return { AttemptVerdict::Undecided, x };
}

bool exact_attempt(std::int32_t z1, std::int32_t z2, extended& x)
{
    return NormalAttempt(UniformFromCombination(z1), UniformFromCombination(z2), extended_span(), x);
}

AttemptOutcome decide_attempt(std::int32_t z1, std::int32_t z2)
{
    const AttemptPretest pretest = pretest_attempt(z1, z2);
    if (pretest.verdict != AttemptVerdict::Undecided)
        return { pretest.verdict == AttemptVerdict::Accepted, pretest.x };
    extended x;
    // The extended x is dropped even on acceptance; callers needing it keep z1 and z2 and run
    // exact_attempt again.
    return { exact_attempt(z1, z2, x), std::numeric_limits<double>::quiet_NaN() };
}

} // namespace kelvane
