/*
 * Approximates the normal integral by halving the trapezoid step stage by stage and combining
 * successive estimates into Simpson values until two of them agree closely. The upper tail is
 * taken from the distribution function, which integrates from 0 to x. Each integration keeps its
 * own state, and its stages must run in order from 1.
 */
#include "Metrics_Papers/normal_integral.h"

#include "Metrics_Papers/portable_math.h"

#include "platform/Platform.h"

#include <cmath>

namespace kelvane {
namespace {

constexpr int kMaxStages = 20;
constexpr double kRelativeTolerance = 1e-6;

} // namespace

double std_normal_ordinate(double x)
{
    return 0.39894228 * portable_exp(-0.5 * x * x);
}

double trapezoid_stage(int stage, double a, double b, TrapezoidState& state)
{
    if (stage == 1) {
        state.estimate = 0.5 * (b - a) * (std_normal_ordinate(a) + std_normal_ordinate(b));
        state.points = 1;
        return state.estimate;
    }
    // Stage 4, for example, finds points = 4 and samples the midpoints of the four existing
    // intervals.
    const double count = static_cast<double>(state.points);
    const double h = (b - a) / count;
    double x = a + 0.5 * h;
    double sum = 0;
    for (long k = 1; k <= state.points; ++k) {
        sum += std_normal_ordinate(x);
        x += h;
    }
    // Averaging the old estimate with the midpoint sum halves the step without evaluating earlier
    // ordinates again.
    state.estimate = 0.5 * (state.estimate + (b - a) * sum / count);
    state.points = 2 * state.points;
    return state.estimate;
}

double simpson_integral(double a, double b)
{
    TrapezoidState state;
    double previousTrapezoid = 0;
    double previousSimpson = 0;
    double simpson = 0;
    for (int stage = 1; stage <= kMaxStages; ++stage) {
        const double trapezoid = trapezoid_stage(stage, a, b, state);
        if (stage >= 2)
            simpson = (4 * trapezoid - previousTrapezoid) / 3;
        // Stages 1 and 2 never end the iteration: there is no earlier Simpson
        // estimate to compare with until stage 3.
        if (stage >= 3 && stage < kMaxStages
            && std::fabs(simpson - previousSimpson) < kRelativeTolerance * std::fabs(previousSimpson))
            return simpson;
        previousTrapezoid = trapezoid;
        previousSimpson = simpson;
    }
    ShowWarning("Too many steps");
    return simpson;
}

double normal_probability(double x)
{
    // A negative x makes the integral negative, so the result falls below 0.5.
    return 0.5 + simpson_integral(0, x);
}

extended normal_upper_tail(extended z)
{
    return 1 - static_cast<extended>(normal_probability(static_cast<double>(z)));
}

} // namespace kelvane
