#include "distrib/StudentT.h"

#include "distrib/Distributions.h"

#include <stdexcept>

namespace kelvane {
namespace {

// ln 2pi / 2.
inline constexpr extended kHalfLogTwoPi = 0.918938533204672741780329736405617639861L;
// 2^-63, the spacing of the extended type's numbers just above 1.
inline constexpr extended kEpsilon = 0x1p-63L;
// Far below any quantity met here, far above the least normal number.
inline constexpr extended kTiny = 1e-4000L;

// ln Gamma(x), x > 0, to about the extended type's rounding: Stirling's
// series with nine terms at x >= 15, reached through the recurrence
// Gamma(x + 1) = x Gamma(x). (The program's LnGamma is the six-term Lanczos
// series, good to eleven digits only; the regression's probabilities need
// more.)
extended LogGamma(extended x)
{
    extended shift = 0;
    while (x < 15) {
        shift += log(x);
        x += 1;
    }
    // B_2k / (2k (2k - 1)), k = 1..9.
    static constexpr extended kStirling[9] = { 1.0L / 12, -1.0L / 360, 1.0L / 1260, -1.0L / 1680, 1.0L / 1188,
        -691.0L / 360360, 1.0L / 156, -3617.0L / 122400, 43867.0L / 244188 };
    const extended inverse = 1 / x;
    const extended inverseSquared = inverse * inverse;
    extended series = 0;
    for (int k = 8; k >= 0; --k)
        series = series * inverseSquared + kStirling[k];
    return (x - 0.5L) * log(x) - x + kHalfLogTwoPi + series * inverse - shift;
}

extended LogBeta(extended a, extended b)
{
    return LogGamma(a) + LogGamma(b) - LogGamma(a + b);
}

// x^a y^b / (a B(a, b)): I_x(a, b) - I_x(a + 1, b).
extended BetaStep(extended x, extended y, extended a, extended b)
{
    return exp(a * log(x) + b * log(y) - LogBeta(a, b) - log(a));
}

// The continued fraction of I_x(a, b) (Press et al., Numerical Recipes,
// section 6.4, by the modified Lentz method), for x < (a + 1) / (a + b + 2).
extended BetaContinuedFraction(extended x, extended a, extended b)
{
    auto guarded = [](extended v) { return fabs(v) < kTiny ? kTiny : v; };
    extended c = 1;
    extended d = 1 / guarded(1 - (a + b) * x / (a + 1));
    extended h = d;
    for (int m = 1; m < 1'000'000; ++m) {
        const extended m2 = 2 * m;
        extended aa = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
        d = 1 / guarded(1 + aa * d);
        c = guarded(1 + aa / c);
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2));
        d = 1 / guarded(1 + aa * d);
        c = guarded(1 + aa / c);
        const extended step = d * c;
        h *= step;
        if (fabs(step - 1) < 2 * kEpsilon)
            return h;
    }
    throw std::runtime_error("incomplete beta function: the continued fraction did not converge");
}

// Brent's method on a bracket [lo, hi] where f changes sign (Brent 1973,
// Algorithms for Minimization without Derivatives, chapter 4).
template <typename F> extended FindRoot(const F& f, extended lo, extended hi)
{
    extended a = lo, b = hi, fa = f(a), fb = f(b);
    extended c = a, fc = fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 300; ++iteration) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (fabs(fc) < fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const extended tolerance = 2 * kEpsilon * fabs(b) + extended(1e-300L);
        const extended middle = (c - b) / 2;
        if (fabs(middle) <= tolerance || fb == 0)
            return b;
        if (fabs(e) >= tolerance && fabs(fa) > fabs(fb)) {
            extended p, q;
            const extended s = fb / fa;
            if (a == c) {
                p = 2 * middle * s;
                q = 1 - s;
            } else {
                const extended qa = fa / fc;
                const extended r = fb / fc;
                p = s * (2 * middle * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < 3 * middle * q - fabs(tolerance * q) && 2 * p < fabs(e * q)) {
                e = d;
                d = p / q;
            } else {
                d = middle;
                e = d;
            }
        } else {
            d = middle;
            e = d;
        }
        a = b;
        fa = fb;
        b += fabs(d) > tolerance ? d : (middle > 0 ? tolerance : -tolerance);
        fb = f(b);
    }
    return b;
}

// A root of f, which falls from positive to negative, found by widening a
// bracket around `guess` by doubling steps.
template <typename F> extended FindFallingRoot(const F& f, extended guess)
{
    extended step = 1;
    extended lo = guess - step;
    while (f(lo) < 0) {
        step *= 2;
        lo = guess - step;
    }
    step = 1;
    extended hi = guess + step;
    while (f(hi) > 0) {
        step *= 2;
        hi = guess + step;
    }
    return FindRoot(f, lo, hi);
}

extended StandardNormalCdf(extended z)
{
    static const tNormal_distribution standard(0, 1);
    return standard.CumulativeProbability(z);
}

// The noncentral t distribution function at t >= 0 (see the header).
extended NoncentralTCdfAtOrAbove(extended t, extended df, extended delta)
{
    if (t == 0)
        return StandardNormalCdf(-delta);
    const extended denominator = t * t + df;
    const extended x = t * t / denominator;
    const extended y = df / denominator;
    const extended b = df / 2;
    const extended halfLambda = delta * delta / 2;
    // The Poisson mode, and the weights there:
    //   P_j = exp(-lambda/2) (lambda/2)^j / j!,
    //   Q_j = exp(-lambda/2) (lambda/2)^j delta / (sqrt 2 Gamma(j + 3/2)).
    // Beyond any noncentrality a root search starting from a finite t meets.
    if (!(halfLambda < 1e15L))
        throw std::invalid_argument("noncentral t: noncentrality too large");
    const extended mode = extended(static_cast<long long>(halfLambda));
    extended pMode = 1;
    extended qMode = 0;
    if (delta != 0) {
        const extended logPower = -halfLambda + mode * log(halfLambda);
        pMode = exp(logPower - LogGamma(mode + 1));
        const extended logQ = logPower + log(fabs(delta)) - 0.5L * log(extended(2)) - LogGamma(mode + 1.5L);
        qMode = delta > 0 ? exp(logQ) : -exp(logQ);
    }
    // The two incomplete beta functions I_x(j + 1/2, b) and I_x(j + 1, b),
    // each with its step to the next j.
    struct Beta {
        extended a;
        extended value;
        extended step;
    };
    auto direct = [&](extended a) {
        extended value;
        if (x < (a + 1) / (a + b + 2))
            value = BetaStep(x, y, a, b) * BetaContinuedFraction(x, a, b);
        else
            value = 1 - BetaStep(y, x, b, a) * BetaContinuedFraction(y, b, a);
        return Beta { a, value, BetaStep(x, y, a, b) };
    };
    const Beta oddStart = direct(mode + 0.5L);
    const Beta evenStart = direct(mode + 1);
    const extended negligible = extended(1e-24L);

    extended sum = pMode * oddStart.value + qMode * evenStart.value;
    // Upwards: I(a + 1) = I(a) - step(a); step(a + 1) = step(a) x (a + b) / (a + 1).
    {
        Beta odd = oddStart, even = evenStart;
        extended p = pMode, q = qMode;
        for (extended j = mode + 1;; j += 1) {
            for (Beta* beta : { &odd, &even }) {
                beta->value -= beta->step;
                beta->step *= x * (beta->a + b) / (beta->a + 1);
                beta->a += 1;
                if (beta->step == 0)
                    *beta = direct(beta->a);
            }
            p *= halfLambda / j;
            q *= halfLambda / (j + 0.5L);
            sum += p * odd.value + q * even.value;
            if ((p + fabs(q) < negligible && j > halfLambda) || (p == 0 && q == 0))
                break;
        }
    }
    // Downwards: step(a - 1) = step(a) a / (x (a - 1 + b)); I(a - 1) = I(a) + step(a - 1).
    {
        Beta odd = oddStart, even = evenStart;
        extended p = pMode, q = qMode;
        for (extended j = mode - 1; j >= 0; j -= 1) {
            for (Beta* beta : { &odd, &even }) {
                beta->step *= beta->a / (x * (beta->a - 1 + b));
                beta->a -= 1;
                beta->value += beta->step;
                if (beta->step == 0 || !isfinite(beta->step))
                    *beta = direct(beta->a);
            }
            p *= (j + 1) / halfLambda;
            q *= (j + 1.5L) / halfLambda;
            sum += p * odd.value + q * even.value;
            if (p + fabs(q) < negligible)
                break;
        }
    }
    return StandardNormalCdf(-delta) + sum / 2;
}

} // namespace

extended RegularizedBeta(extended x, extended y, extended a, extended b)
{
    if (x <= 0)
        return 0;
    if (y <= 0)
        return 1;
    if (x < (a + 1) / (a + b + 2))
        return BetaStep(x, y, a, b) * BetaContinuedFraction(x, a, b);
    return 1 - BetaStep(y, x, b, a) * BetaContinuedFraction(y, b, a);
}

extended StudentTCdf(extended t, extended df)
{
    const extended denominator = t * t + df;
    // I_{df / (df + t^2)}(df / 2, 1/2) is the two-tailed probability beyond |t|.
    const extended tails = RegularizedBeta(df / denominator, t * t / denominator, df / 2, 0.5L);
    return t < 0 ? tails / 2 : 1 - tails / 2;
}

extended StudentTQuantile(extended p, extended df)
{
    if (!(p > 0 && p < 1))
        throw std::invalid_argument("Student's t quantile: p outside (0, 1)");
    return FindFallingRoot([&](extended t) { return p - StudentTCdf(t, df); }, 0);
}

extended NoncentralTCdf(extended t, extended df, extended delta)
{
    if (t < 0)
        return 1 - NoncentralTCdfAtOrAbove(-t, df, -delta);
    return NoncentralTCdfAtOrAbove(t, df, delta);
}

extended NoncentralTDelta(extended t, extended df, extended p)
{
    if (!(p > 0 && p < 1))
        throw std::invalid_argument("noncentral t: p outside (0, 1)");
    return FindFallingRoot([&](extended delta) { return NoncentralTCdf(t, df, delta) - p; }, t);
}

} // namespace kelvane
