// The log-gamma series and the regularised incomplete gamma function.
// Reference values: exact functions (mpmath) to 9 decimals, well clear of
// the eleventh-digit departure of the six-term log-gamma series, and that
// series' own departures where they are the point.
#include "distrib/GammaFunctions.h"
#include "tests/distrib/ArgumentErrorAssert.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvane {
namespace {

using test_support::RaisesArgumentError;

struct Reference {
    extended x;
    extended expected;
    extended tolerance; // half a unit of the last stated digit
};

TEST(LnGammaTest, SeriesValues)
{
    const Reference cases[] = {
        { 0.5L, 0.572364943L, 5e-10L }, // ln sqrt(pi)
        { 10, 12.80182748L, 5e-9L }, // ln 9!
        // The series is not the exact log-gamma: at 1 and 2 it misses the
        // exact 0 in the eleventh significant digit.
        { 1, -4.565e-12L, 5e-16L },
        { 2, -1.1867e-11L, 5e-16L },
    };
    for (const Reference& c : cases)
        EXPECT_NEAR(LnGamma(c.x), c.expected, c.tolerance) << c.x;
}

TEST(GammaPTest, Values)
{
    struct Case {
        extended x, a, expected, tolerance;
    };
    const Case cases[] = {
        { 0.5L, 0.5L, 0.682689492L, 5e-10L }, // erf(1/sqrt 2), series path
        { 0, 0.5L, 0, 0 }, // x = 0 gives exactly 0
        { 0, 7, 0, 0 }, // for any shape
        { 2, 1, 0.864664717L, 5e-10L }, // x = a + 1: continued fraction, 1 - e^-2
        { 1.5L, 0.5L, 0.916735483L, 5e-10L }, // x = a + 1: erf(sqrt 1.5)
        { 4, 3, 0.761896694L, 5e-10L }, // x = a + 1: 1 - 13 e^-4
        // x = a + 1 with a large shape: only the continued fraction gets it
        // right here, the series would stop after 100 terms far too low.
        { 501, 500, 0.523761670L, 5e-10L },
        { 2.9L, 2, 0.785409442L, 5e-10L }, // just below a + 1: series path
        { 100, 10, 1, 5e-12L }, // far tail of the continued fraction
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GammaP(c.x, c.a), c.expected, c.tolerance) << "x " << c.x << " a " << c.a;
}

// The series stops after 100 added terms without an error. With a = 500 and
// x = 480 it has not settled by then: the result (as the gamma distribution
// function reports it) is 0.186281915, against the exact 0.186281973.
TEST(GammaPTest, SeriesStopsAfterOneHundredTerms)
{
    EXPECT_NEAR(GammaP(480, 500), 0.186281915L, 5e-10L);
}

TEST(GammaPTest, ArgumentErrorsInCheckOrder)
{
    const extended nan = std::numeric_limits<extended>::quiet_NaN();
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(-0.1L, 1); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(1, 0); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(1, -2); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(3e9L, 1); }, ""));
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(1, 3e9L); }, ""));
    EXPECT_TRUE(RaisesArgumentError([&] { GammaP(nan, 1); }, ""));
    // x is checked before a: a bad x with a bad a reports x's bound.
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(-1, 0); }, "0"));
    EXPECT_TRUE(RaisesArgumentError([] { GammaP(3e9L, 0); }, ""));
    EXPECT_NO_THROW(GammaP(2147483647.0L, 2147483647.0L)); // the limits themselves pass
}

} // namespace
} // namespace kelvane
