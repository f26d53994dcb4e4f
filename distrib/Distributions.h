// The distribution class family: an abstract base with checked parameters
// and support, the generic continuous quantile search, and the normal,
// gamma and chi-square distributions.
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <cstdint>

namespace kelvane {

struct ParameterRecord {
    extended Value = 0;
    bool IntegerOnly = false;
    extended LowerBound = 0;
    extended UpperBound = 0;
};

class tDistribution {
public:
    virtual ~tDistribution() = default;
    tDistribution(const tDistribution&) = delete;
    tDistribution& operator=(const tDistribution&) = delete;

    virtual bool SetParameters(extended p1, extended p2, extended p3);
    virtual bool InSupport(extended x) const;
    virtual extended Density(extended x) const;
    virtual extended PointProbability(extended x) const;
    virtual extended CumulativeProbability(extended x) const;
    virtual extended IntervalProbability(extended lo, extended hi) const;
    virtual extended Quantile(extended p) const = 0;
    virtual bool HasMean() const;
    virtual bool HasVariance() const;
    virtual extended Mean() const = 0;
    virtual extended Variance() const = 0;
    virtual extended StdDev() const;
    virtual extended RandomValue();

    extended SupportLow() const { return m_SupportLow; }
    extended SupportHigh() const { return m_SupportHigh; }
    const ParameterRecord& Parameter(int i) const { return m_Parameters[i - 1]; }

protected:
    tDistribution() = default;

    std::uint8_t m_ParameterCount = 0;
    ParameterRecord m_Parameters[3];
    extended m_SupportLow = 0;
    extended m_SupportHigh = 0;
};

class tContinuous_distribution : public tDistribution {
public:
    // Bracketing search with Newton steps.
    extended Quantile(extended p) const override;

protected:
    tContinuous_distribution() = default;
};

class tNormal_distribution : public tContinuous_distribution {
public:
    // The second argument is the variance, not the standard deviation.
    tNormal_distribution(extended mean, extended variance);

    bool SetParameters(extended p1, extended p2, extended p3) override;
    extended Density(extended x) const override;
    extended CumulativeProbability(extended x) const override;
    // The search of tContinuous_distribution, remembered on each thread for
    // the last few questions.
    extended Quantile(extended p) const override;
    extended Mean() const override;
    extended Variance() const override;
    // Kinderman-Monahan ratio of uniforms; two uniforms per attempt.
    extended RandomValue() override;

private:
    extended m_MeanValue = 0;
    extended m_VarianceValue = 0;
    extended m_SdValue = 0;
    extended m_LogDensityOffset = 0;
    extended m_UniformSpan = 0;
};

class tGamma_distribution : public tContinuous_distribution {
public:
    tGamma_distribution(extended shape, extended rate);

    bool SetParameters(extended p1, extended p2, extended p3) override;
    bool InSupport(extended x) const override;
    extended Density(extended x) const override;
    extended CumulativeProbability(extended x) const override;
    extended Mean() const override;
    extended Variance() const override;
    extended RandomValue() override;

protected:
    tGamma_distribution(); // parameters set by a derived constructor

    extended m_Shape = 0;
    extended m_Rate = 0;
    extended m_LogDensityOffset = 0;
    extended m_DrawConst1 = 0;
    extended m_DrawConst2 = 0;
};

class tChi_square_distribution : public tGamma_distribution {
public:
    explicit tChi_square_distribution(extended degreesOfFreedom);
    // Shape p1 / 2 and rate 0.5; p2 and p3 are ignored.
    bool SetParameters(extended p1, extended p2, extended p3) override;
};

} // namespace kelvane
