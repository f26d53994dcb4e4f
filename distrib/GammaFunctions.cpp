// The log-gamma series and the regularised lower incomplete gamma function
// P(a, x), by its power series below a + 1 and by the continued fraction of
// the upper function Q(a, x) from a + 1 on (the split and the renormalised
// recurrences of Press et al., Numerical Recipes, section 6.2).
#include "distrib/GammaFunctions.h"
#include "distrib/ArgumentError.h"
#include "distrib/Tolerance.h"

#include <cmath>

namespace kelvane {
namespace {

// Power series of P(a, x), used for x < a + 1.
extended GammaSeries(extended x, extended a)
{
    if (ApproxEqual(x, 0))
        return 0;
    extended ap = a;
    extended sum = 1 / a;
    extended term = sum;
    int n = 1;
    // At most 100 terms after the first; the sum so far is used if the
    // series has not settled by then.
    do {
        ap = ap + 1;
        term = term * x / ap;
        sum = sum + term;
        n = n + 1;
    } while (!(fabs(term) < fabs(sum) * kTolerance || n > 100));
    return sum * exp(a * log(x) - x - LnGamma(a));
}

// Continued fraction of Q(a, x) = 1 - P(a, x), used for x >= a + 1, where it
// converges; the recurrences are renormalised by 1/a1 at every step.
extended GammaContinuedFraction(extended x, extended a)
{
    extended g = 0;
    extended gOld = 1;
    extended a0 = 1;
    extended a1 = x;
    extended b0 = 0;
    extended b1 = 1;
    extended fac = 1;
    extended n = 1;
    do {
        const extended an = n - a;
        a0 = (a1 + a0 * an) * fac;
        b0 = (b1 + b0 * an) * fac;
        const extended anf = n * fac;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        if (a1 != 0) {
            gOld = g;
            fac = 1 / a1;
            g = b1 * fac;
        }
        n = n + 1;
    } while (!(fabs((g - gOld) / g) < kTolerance));
    return exp(a * log(x) - x - LnGamma(a)) * g;
}

} // namespace

// Six-term Lanczos series (the coefficients of Numerical Recipes' gammln).
// Its results differ from the exact log-gamma in the eleventh significant
// digit; the probabilities of the program are defined by this series.
extended LnGamma(extended x)
{
    static constexpr extended kCoefficients[6] = {
        76.18009172947146L,
        -86.50532032941677L,
        24.01409824083091L,
        -1.231739572450155L,
        0.1208650973866179e-2L,
        -0.5395239384953e-5L,
    };
    extended y = x - 1;
    extended t = y + 5.5L;
    t = (y + 0.5L) * log(t) - t;
    extended s = 1;
    for (const extended c : kCoefficients) {
        y = y + 1;
        s = s + c / y;
    }
    return log(2.5066282746310005L * s) + t;
}

extended GammaP(extended x, extended a)
{
    CheckAtLeast(ArgumentCheck::NotNegative, x, 0);
    // Written as "not at most the limit" so that a NaN argument fails too.
    FailIf(!(x <= kIntegerLimit), ArgumentCheck::NumberWithinIntegerLimit);
    CheckAbove(ArgumentCheck::FirstParameterAboveLowerBound, a, 0);
    FailIf(!(a <= kIntegerLimit), ArgumentCheck::NumberWithinIntegerLimit);
    if (x < a + 1)
        return GammaSeries(x, a);
    return 1 - GammaContinuedFraction(x, a);
}

} // namespace kelvane
