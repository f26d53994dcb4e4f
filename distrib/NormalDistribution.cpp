// The normal distribution with a given mean and variance: its density, its
// distribution function through the incomplete gamma function, and draws by
// the ratio-of-uniforms method.
#include "distrib/Distributions.h"
#include "distrib/ExtendedConstants.h"
#include "distrib/GammaFunctions.h"
#include "distrib/NormalAttempt.h"
#include "distrib/Tolerance.h"
#include "distrib/UniformRandom.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstddef>

namespace kelvane {

tNormal_distribution::tNormal_distribution(extended mean, extended variance)
{
    m_ParameterCount = 2;
    m_Parameters[0].LowerBound = -kIntegerLimit;
    m_Parameters[0].UpperBound = kIntegerLimit;
    m_Parameters[1].LowerBound = 0;
    m_Parameters[1].UpperBound = kIntegerLimit;
    SetParameters(mean, variance, 0);
}

bool tNormal_distribution::SetParameters(extended p1, extended p2, extended p3)
{
    tContinuous_distribution::SetParameters(p1, p2, p3);
    m_MeanValue = p1;
    m_VarianceValue = p2;
    m_SdValue = sqrt(p2);
    m_LogDensityOffset = -(kLogTwoPi + log(p2)) / 2;
    m_UniformSpan = NormalUniformSpan();
    return true;
}

extended tNormal_distribution::Density(extended x) const
{
    if (!InSupport(x))
        return 0;
    const extended deviation = x - m_MeanValue;
    return exp(m_LogDensityOffset - deviation * deviation / (2 * m_VarianceValue));
}

// P(1/2, z^2/2) = erf(|z|/sqrt 2), the probability between -|z| and |z|.
extended tNormal_distribution::CumulativeProbability(extended x) const
{
    const extended z = (x - m_MeanValue) / m_SdValue;
    if (!InSupport(x))
        return tContinuous_distribution::CumulativeProbability(x);
    const extended p = GammaP(z * z / 2, 0.5L);
    if (z >= 0)
        return 0.5L + 0.5L * p;
    return 0.5L - 0.5L * p;
}

namespace {

// A quantile asked of a normal distribution, under the rounding mode of
// the moment, with its answer. Zeros of either sign count as different.
struct AskedQuantile {
    extended mean = 0;
    extended variance = 0;
    extended p = 0;
    int rounding = 0;
    extended quantile = 0;

    bool Answers(extended askedMean, extended askedVariance, extended askedP, int askedRounding) const
    {
        const auto same = [](extended a, extended b) {
            using std::signbit;
            return a == b && signbit(a) == signbit(b);
        };
        return same(mean, askedMean) && same(variance, askedVariance) && same(p, askedP)
            && rounding == askedRounding;
    }
};

} // namespace

// Every Compute asks the standard normal distribution for the same
// confidence levels, and each search evaluates the distribution function a
// dozen times or more: about a seventh of a batch row's time when measured.
// The answer given again is the search's own, bit for bit.
extended tNormal_distribution::Quantile(extended p) const
{
    thread_local std::array<AskedQuantile, 4> asked;
    thread_local std::size_t filled = 0;
    thread_local std::size_t next = 0;
    const int rounding = std::fegetround();
    for (std::size_t i = 0; i < filled; ++i)
        if (asked[i].Answers(m_MeanValue, m_VarianceValue, p, rounding))
            return asked[i].quantile;
    const extended quantile = tContinuous_distribution::Quantile(p);
    asked[next] = { m_MeanValue, m_VarianceValue, p, rounding, quantile };
    next = (next + 1) % asked.size();
    filled = std::max(filled, next == 0 ? asked.size() : next);
    return quantile;
}

extended tNormal_distribution::Mean() const
{
    return m_MeanValue;
}

extended tNormal_distribution::Variance() const
{
    return m_VarianceValue;
}

// Each attempt takes two uniforms, u first (NormalAttempt.h).
extended tNormal_distribution::RandomValue()
{
    extended x;
    for (;;) {
        const extended u = UniformRandom();
        const extended w = UniformRandom();
        if (NormalAttempt(u, w, m_UniformSpan, x))
            break;
    }
    return NormalDeviate(m_MeanValue, m_SdValue, x);
}

} // namespace kelvane
