// The gamma distribution with shape alpha and rate beta, and the chi-square
// distribution as the gamma with shape nu/2 and rate 1/2. Above shape 500
// the distribution function uses the Wilson-Hilferty cube-root normal
// approximation.
#include "distrib/Distributions.h"
#include "distrib/ExtendedConstants.h"
#include "distrib/GammaFunctions.h"
#include "distrib/Tolerance.h"
#include "distrib/UniformRandom.h"

#include <cmath>

namespace kelvane {

tGamma_distribution::tGamma_distribution()
{
    m_ParameterCount = 2;
    for (int i = 0; i < 2; ++i) {
        m_Parameters[i].LowerBound = 0;
        m_Parameters[i].UpperBound = kIntegerLimit;
    }
}

tGamma_distribution::tGamma_distribution(extended shape, extended rate)
    : tGamma_distribution()
{
    SetParameters(shape, rate, 0);
}

bool tGamma_distribution::SetParameters(extended p1, extended p2, extended p3)
{
    tContinuous_distribution::SetParameters(p1, p2, p3);
    m_Shape = p1;
    m_Rate = p2;
    m_LogDensityOffset = m_Shape * log(m_Rate) - LnGamma(m_Shape);
    m_SupportLow = 0;
    m_SupportHigh = kIntegerLimit;

    const extended alpha = m_Shape;
    if (alpha > 1) {
        // Ends of the v-range of the ratio-of-uniforms rectangle for the
        // variable shifted by the mode alpha - 1.
        const extended s = sqrt(2 * alpha - 1);
        m_DrawConst1 = (1 - s) * sqrt(exp((alpha - 1) * (log(alpha - s) - log(alpha - 1)) + s - 1));
        m_DrawConst2 = (1 + s) * sqrt(exp((alpha - 1) * (log(alpha + s) - log(alpha - 1)) - s - 1));
    } else if (alpha < 1) {
        const extended e = kEulerNumber;
        m_DrawConst1 = (e + alpha) / e;
        m_DrawConst2 = 1 / alpha;
    }
    return true;
}

// Below shape 1 the density is unbounded at 0, so the point 0 is left out.
bool tGamma_distribution::InSupport(extended x) const
{
    if (m_Shape >= 1)
        return tContinuous_distribution::InSupport(x);
    return tContinuous_distribution::InSupport(x) && x > 0;
}

extended tGamma_distribution::Density(extended x) const
{
    if (InSupport(x) && x > 0)
        return exp((m_Shape - 1) * log(x) + m_LogDensityOffset - m_Rate * x);
    if (ApproxEqual(m_Shape, 1) && x == 0)
        return m_Rate; // the exponential density at 0
    return 0;
}

extended tGamma_distribution::CumulativeProbability(extended x) const
{
    if (!InSupport(x)) {
        // The only point inside [SupportLow, SupportHigh] that the gamma
        // leaves out is 0 for a shape below 1, where the answer is 0; the
        // generic function would ask this one back through
        // IntervalProbability without end.
        if (tContinuous_distribution::InSupport(x))
            return 0;
        return tContinuous_distribution::CumulativeProbability(x);
    }
    if (m_Shape <= 500)
        return GammaP(m_Rate * x, m_Shape);
    const extended w = pow(m_Rate * x / m_Shape, 1.0L / 3) - 1 + 1 / (9 * m_Shape);
    const extended p = GammaP(4.5L * m_Shape * (w * w), 0.5L);
    if (w >= 0)
        return (1 + p) / 2;
    return (1 - p) / 2;
}

extended tGamma_distribution::Mean() const
{
    return m_Shape / m_Rate;
}

extended tGamma_distribution::Variance() const
{
    return m_Shape / (m_Rate * m_Rate);
}

namespace {

// Shape above 1: ratio of uniforms around the mode alpha - 1, with v between
// the two draw constants and quadratic squeezes before the logarithm.
extended DrawAboveShapeOne(extended alpha, extended vLow, extended vHigh)
{
    for (;;) {
        const extended u = UniformRandom();
        const extended v = UniformRandom() * (vHigh - vLow) + vLow;
        const extended x = v / u;
        const extended y = x + alpha - 1;
        const extended s = x * x;
        const extended q = -2 * u * u + 8 * u - 6;
        const bool quickAccept = x >= 0 ? -s * (x + y) >= q * (y * y) : -s >= q * y;
        if (quickAccept)
            return y;
        const extended reach = x >= 0 ? y : alpha - 1;
        if (-u * s <= (2 * u * u - 2) * reach || y <= 0)
            continue;
        if (2 * log(u) + x <= (alpha - 1) * log(1 + x / (alpha - 1)))
            return y;
    }
}

// Shape below 1: Ahrens and Dieter's method GS (Computing 12, 1974), a
// rejection from a mixture of the power density on [0, 1] and the
// exponential tail; mix is (e + alpha)/e and power is 1/alpha.
extended DrawBelowShapeOne(extended alpha, extended mix, extended power)
{
    for (;;) {
        const extended u = UniformRandom();
        const extended p = mix * u;
        const extended u2 = UniformRandom();
        if (p <= 1) {
            const extended x = pow(p, power);
            if (-x >= log(u2))
                return x;
        } else {
            const extended x = -log((mix - p) * power);
            if (u2 <= pow(x, alpha - 1))
                return x;
        }
    }
}

} // namespace

// Each method draws with rate 1; the rate scales the value at the end.
extended tGamma_distribution::RandomValue()
{
    extended value;
    if (m_Shape == 1)
        value = -log(UniformRandom());
    else if (m_Shape > 1)
        value = DrawAboveShapeOne(m_Shape, m_DrawConst1, m_DrawConst2);
    else
        value = DrawBelowShapeOne(m_Shape, m_DrawConst1, m_DrawConst2);
    return value / m_Rate;
}

tChi_square_distribution::tChi_square_distribution(extended degreesOfFreedom)
{
    SetParameters(degreesOfFreedom, 0, 0);
}

bool tChi_square_distribution::SetParameters(extended p1, extended, extended)
{
    return tGamma_distribution::SetParameters(p1 / 2, 0.5L, 0);
}

} // namespace kelvane
