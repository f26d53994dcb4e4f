// The quantile of a continuous distribution: a bracket around the mean,
// widened by factors of 8 until it holds p, then refined by Newton steps on
// the distribution function that fall back to bisection whenever a step
// would leave the bracket or shrink it too slowly.
#include "distrib/ArgumentError.h"
#include "distrib/Distributions.h"
#include "distrib/Tolerance.h"

#include <cmath>

namespace kelvane {

extended tContinuous_distribution::Quantile(extended p) const
{
    CheckAtLeast(ArgumentCheck::NotNegative, p, 0);
    if (ApproxEqual(0, p))
        return m_SupportLow;
    CheckAtMost(ArgumentCheck::ProbabilityAtMostOne, p, 1);
    if (ApproxEqual(1, p))
        return m_SupportHigh;

    extended lo = m_SupportLow;
    extended hi = m_SupportHigh;
    const extended c = HasMean() ? Mean() : (lo + hi) / 2;
    const extended w = HasVariance() ? 2 * StdDev() : 8;
    if (hi > c + w)
        hi = c + w;
    if (lo < c - w)
        lo = c - w;

    while (p > CumulativeProbability(hi)) {
        lo = hi;
        hi = c + 8 * (hi - c);
        if (hi > m_SupportHigh)
            hi = m_SupportHigh;
    }
    // Widen downwards only while the bracket is still the initial, unclipped
    // one: once it has moved up, its lower end already lies below p.
    if (ApproxEqual(hi - lo, 2 * w)) {
        while (p < CumulativeProbability(lo)) {
            hi = lo;
            lo = c + 8 * (lo - c);
            if (lo < m_SupportLow)
                lo = m_SupportLow;
        }
    }

    extended x = (lo + hi) / 2;
    extended xOld;
    do {
        const extended d = CumulativeProbability(x) - p;
        const extended f = Density(x);
        xOld = x;
        if (d <= 0)
            lo = x;
        if (d >= 0)
            hi = x;
        if ((hi - lo) * f > fabs(2 * d))
            x = x - d / f;
        else
            x = (lo + hi) / 2;
    } while (!(fabs(x - xOld) < kTolerance));
    return x;
}

} // namespace kelvane
