// The portable elementary functions against 200-bit references
// (make_portable_math_references.py, mpmath), as the largest error in ulps
// of the true value over each table, and their values at the ends of their
// domains; the forms over several points against the one-point forms.
#include "Metrics_Papers/portable_math.h"

#include "tests/Metrics_Papers/portable_math_references.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace kelvane {
namespace {

using test::PortableMathReference;

// The error of got in units of the spacing of doubles at the true value
// high + low (the spacing below high where the true value lies below it).
double ulp_error(double got, const PortableMathReference& reference)
{
    const double magnitude = std::fabs(reference.high);
    const bool below = (reference.low < 0) == (reference.high > 0) && reference.low != 0;
    double ulp = below ? magnitude - std::nextafter(magnitude, 0.0)
                       : std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    if (ulp == 0)
        ulp = std::numeric_limits<double>::denorm_min();
    return std::fabs(((got - reference.high) - reference.low) / ulp);
}

struct AccuracyCase {
    const char* name;
    double (*function)(double);
    std::span<const PortableMathReference> references;
    double maxUlps; // the bound each value must meet, a little above the largest error measured
};

class PortableMathAccuracy : public testing::TestWithParam<AccuracyCase> { };

TEST_P(PortableMathAccuracy, StaysWithinItsBoundInUlps)
{
    const AccuracyCase& c = GetParam();
    double worst = 0;
    double worstAt = 0;
    for (const PortableMathReference& reference : c.references) {
        const double error = ulp_error(c.function(reference.x), reference);
        EXPECT_LE(error, c.maxUlps) << c.name << "(" << reference.x << ")";
        if (error > worst) {
            worst = error;
            worstAt = reference.x;
        }
    }
    std::cout << c.name << ": " << c.references.size() << " arguments, largest error " << worst << " ulp at "
              << worstAt << "\n";
}

INSTANTIATE_TEST_SUITE_P(Tables, PortableMathAccuracy,
    testing::Values(AccuracyCase { "exp", portable_exp, test::kExpReferences, 1.0 },
        // Up to 2 ulps to -8.5, 3 beyond (one more rounding through exp).
        AccuracyCase { "normal_cdf", portable_normal_cdf, test::kNormalCdfReferences, 3.5 },
        AccuracyCase { "asin", portable_asin, test::kAsinReferences, 1.0 },
        AccuracyCase { "sin", portable_sin, test::kSinReferences, 1.5 },
        AccuracyCase { "cos", portable_cos, test::kCosReferences, 1.5 }),
    [](const testing::TestParamInfo<AccuracyCase>& info) { return std::string(info.param.name); });

TEST(PortableMath, EndsOfTheDomains)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double got;
        double expected;
    };
    const Case cases[] = {
        { "exp(0)", portable_exp(0), 1 },
        { "exp(-745): e^-745 is 0.57 of the smallest subnormal", portable_exp(-745),
            4.9406564584124654e-324 },
        { "exp(-745.2) rounds to 0", portable_exp(-745.2), 0 },
        { "exp(-inf)", portable_exp(-kInf), 0 },
        { "exp(709.79) overflows", portable_exp(709.79), kInf },
        { "exp(inf)", portable_exp(kInf), kInf },
        { "Phi(0)", portable_normal_cdf(0), 0.5 },
        { "Phi(-38.6) is below half the smallest subnormal", portable_normal_cdf(-38.6), 0 },
        { "Phi(-inf)", portable_normal_cdf(-kInf), 0 },
        { "Phi(9) rounds to 1", portable_normal_cdf(9), 1 },
        { "Phi(inf)", portable_normal_cdf(kInf), 1 },
        { "asin(1)", portable_asin(1), std::numbers::pi / 2 },
        { "asin(-1)", portable_asin(-1), -std::numbers::pi / 2 },
        { "sin(0)", portable_sin(0), 0 },
        { "cos(0)", portable_cos(0), 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(std::signbit(portable_sin(-0.0)));
    EXPECT_TRUE(std::signbit(portable_asin(-0.0)));
    for (double nan : { portable_exp(kNan), portable_normal_cdf(kNan), portable_asin(kNan),
             portable_asin(1.0000000000000002), portable_asin(-2), portable_sin(kNan), portable_sin(kInf),
             portable_cos(-kInf) })
        EXPECT_TRUE(std::isnan(nan));
}

TEST(PortableMath, TrigRefusesArgumentsBeyondTheExactReduction)
{
    EXPECT_NO_THROW(portable_sin(kPortableTrigLimit));
    EXPECT_NO_THROW(portable_cos(-kPortableTrigLimit));
    EXPECT_THROW(portable_sin(std::nextafter(kPortableTrigLimit, 2e3)), std::domain_error);
    EXPECT_THROW(portable_cos(-1e6), std::domain_error);
}

// The forms over several points against the one-point forms, bit for bit:
// points through the whole range of each function, lanes that end their
// series at different terms side by side, points beyond the table (and NaN,
// infinities, the ends of exp's range) amid points near it, and lengths that
// leave a few points over after the last full set of lanes.
TEST(PortableMath, SeveralPointsGiveTheOnePointBits)
{
    std::vector<double> points;
    for (double x = -40; x <= 12; x += 0.0137)
        points.push_back(x);
    for (double x : { 0.0, -0.0, 1e-300, -1e-300, 8.5, -8.5, 8.500000000000002, -8.500000000000002, -38.5,
             -38.6, 0.03125, -0.03125, 5.0 / 64, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(points.size() / 2), x);
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (std::size_t length : { std::size_t { 1 }, std::size_t { 3 }, std::size_t { 7 }, points.size() }) {
        for (std::size_t first = 0; first + length <= points.size();
             first += std::max<std::size_t>(length, 997)) {
            const std::span<const double> x(points.data() + first, length);
            std::vector<double> cdf(length);
            portable_normal_cdf(x, cdf);
            std::vector<double> exponent(length);
            for (std::size_t i = 0; i < length; ++i)
                exponent[i] = x[i] * 19; // -760 .. 228: past both ends of exp's range
            std::vector<double> e(length);
            portable_exp(exponent, e);
            for (std::size_t i = 0; i < length; ++i) {
                EXPECT_TRUE(sameBits(cdf[i], portable_normal_cdf(x[i]))) << "Phi(" << x[i] << ")";
                EXPECT_TRUE(sameBits(e[i], portable_exp(exponent[i]))) << "exp(" << exponent[i] << ")";
            }
        }
    }
}

} // namespace
} // namespace kelvane
