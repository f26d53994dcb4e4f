// The generic operations of tDistribution: parameter checks and the default
// support, the distribution function and interval probability through the
// concrete class, the standard deviation and the draw by inversion.
#include "distrib/ArgumentError.h"
#include "distrib/Distributions.h"
#include "distrib/Tolerance.h"
#include "distrib/UniformRandom.h"

#include <cmath>

namespace kelvane {

bool tDistribution::SetParameters(extended p1, extended p2, extended p3)
{
    m_Parameters[0].Value = p1;
    m_Parameters[1].Value = p2;
    m_Parameters[2].Value = p3;
    for (int i = 0; i < m_ParameterCount; ++i) {
        const ParameterRecord& parameter = m_Parameters[i];
        const ParameterChecks& checks = kParameterChecks[i];
        if (parameter.IntegerOnly) {
            CheckBelow(checks.belowUpperBound, parameter.Value, parameter.UpperBound);
            FailIf(!IsInteger(parameter.Value), checks.wholeNumber);
        } else {
            CheckAbove(checks.aboveLowerBound, parameter.Value, parameter.LowerBound);
            CheckBelow(checks.belowUpperBound, parameter.Value, parameter.UpperBound);
        }
    }
    m_SupportLow = -kIntegerLimit;
    m_SupportHigh = kIntegerLimit;
    return true;
}

bool tDistribution::InSupport(extended x) const
{
    return m_SupportLow <= x && x <= m_SupportHigh;
}

extended tDistribution::Density(extended) const
{
    return 0;
}

extended tDistribution::PointProbability(extended) const
{
    return 0;
}

// The concrete classes call this only for an x outside their own support.
extended tDistribution::CumulativeProbability(extended x) const
{
    // A NaN is neither below, above nor inside the support; handing it on to
    // IntervalProbability would ask the concrete class back without end. It
    // is refused with the empty-message error that GammaP gives a NaN.
    FailIf(isnan(x), ArgumentCheck::NumberWithinIntegerLimit);
    if (m_SupportLow > x)
        return 0;
    if (x >= m_SupportHigh)
        return 1;
    return IntervalProbability(m_SupportLow, x);
}

extended tDistribution::IntervalProbability(extended lo, extended hi) const
{
    if (m_SupportLow > lo)
        lo = m_SupportLow;
    if (hi > m_SupportHigh)
        hi = m_SupportHigh;
    extended p;
    if (hi >= kIntegerLimit)
        p = 1 - CumulativeProbability(lo) + PointProbability(lo);
    else if (lo <= -kIntegerLimit)
        p = CumulativeProbability(hi);
    else
        p = CumulativeProbability(hi) - CumulativeProbability(lo) + PointProbability(lo);
    if (p < 0)
        return 0;
    if (p > 1)
        return 1;
    return p;
}

bool tDistribution::HasMean() const
{
    return true;
}

bool tDistribution::HasVariance() const
{
    return true;
}

extended tDistribution::StdDev() const
{
    FailIf(!HasVariance(), ArgumentCheck::HasVariance);
    return sqrt(Variance());
}

extended tDistribution::RandomValue()
{
    return Quantile(UniformRandom());
}

} // namespace kelvane
