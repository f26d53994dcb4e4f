// One attempt of the normal draw: Kinderman and Monahan's ratio of uniforms
// (ACM TOMS 3, 1977) with the quadratic squeezes of -4 ln u. tNormal_distribution
// draws through it, and code that runs many attempts at once decides each of
// them with it, so both come to the same decisions and the same values.
#pragma once

#include "distrib/ExtendedConstants.h"
#include "matrix_handling/MatrixTypes.h"

#include <cmath>

namespace kelvane {

// sqrt(2/e): the half-width of the ratio-of-uniforms rectangle.
inline extended NormalUniformSpan()
{
    return sqrt(2 / kEulerNumber);
}

// The attempt with first uniform u and second uniform w. Returns whether it
// is accepted, with the standard normal value in x (set either way).
inline bool NormalAttempt(extended u, extended w, extended span, extended& x)
{
    const extended v = (2 * w - 1) * span;
    x = v / u;
    const extended s = x * x;
    if (s <= 2 * u * u - 8 * u + 6)
        return true;
    if (s >= 2 / u - 2 * u)
        return false;
    return s <= -4 * log(u);
}

// The draw of a normal distribution from an accepted attempt's value.
inline extended NormalDeviate(extended mean, extended sd, extended x)
{
    return mean + sd * x;
}

} // namespace kelvane
