// The tolerance test, the whole-number test, the bound checks and the text
// of a bound. Expected values follow from the tolerance 5e-12, the integer
// limit 2147483647 and the pattern "0.############".
#include "distrib/distrib.h"
#include "numfmt/NumberFormat.h"
#include "tests/distrib/ArgumentErrorAssert.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvane {
namespace {

using test_support::RaisesArgumentError;

const extended kNaN = std::numeric_limits<extended>::quiet_NaN();

TEST(ApproxEqualTest, DifferenceMustStayStrictlyBelowTolerance)
{
    struct Case {
        extended a, b;
        bool expected;
    };
    const Case cases[] = {
        { 0, 5e-12L, false }, // exactly the tolerance is not equal
        { 0, 4e-12L, true },
        { 0, -4e-12L, true },
        { 1, 1 + 6e-12L, false },
        { kNaN, kNaN, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApproxEqual(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(IsIntegerTest, WholeNumbersWithinTheLimitAndTolerance)
{
    struct Case {
        extended x;
        bool expected;
    };
    const Case cases[] = {
        { 2147483647.0L, false }, // the limit itself is excluded
        { -2147483647.0L, false },
        { 2147483646.0L, true },
        { 2.5L, false },
        { 0.5L, false }, // rounds to 0 (half to even), 0.5 away
        { -3, true },
        { 3.000000000001L, true }, // 1e-12 off lies within the tolerance
        { 3.00000001L, false },
        { 0, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInteger(c.x), c.expected) << c.x;
}

TEST(FailIfTest, RaisesWithEmptyMessageOnlyWhenTheConditionHolds)
{
    EXPECT_TRUE(FailIf(false, 1361));
    EXPECT_TRUE(RaisesArgumentError([] { FailIf(true, 1361); }, ""));
    EXPECT_TRUE(RaisesArgumentError([] { FailIf(true, 1304); }, ""));
}

// Each identifier group with a value on, just past and just short of the
// bound; the message is the bound, never the offending value.
TEST(CheckBoundTest, RuleOfEachIdentifier)
{
    struct Case {
        int id;
        extended value, bound;
        bool raises;
    };
    const Case cases[] = {
        // must exceed the bound
        { 1301, 0, 0, true },
        { 1301, 1e-20L, 0, false },
        { 1305, -1, 0, true },
        { 1309, 5, 4, false },
        { 1301, kNaN, 0, false }, // a NaN passes the lower-bound rules
        // must not be below the bound
        { 1302, 0, 0, false },
        { 1302, -1e-13L, 0, true },
        { 1306, -1, 0, true },
        { 1310, kNaN, 0, false },
        // must stay below the bound
        { 1303, 2147483647.0L, 2147483647.0L, true },
        { 1307, 2147483646.0L, 2147483647.0L, false },
        { 1311, 3e9L, 2147483647.0L, true },
        { 1303, kNaN, 0, true }, // and fails the upper-bound rules
        // must not exceed the bound
        { 1315, 1, 1, false },
        { 1315, 1.0000001L, 1, true },
        { 1315, kNaN, 1, true },
        // identifiers without a rule never raise
        { 1304, 5, 0, false },
        { 1361, -5, 0, false },
        { 0, 1, 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " value " << c.value << " bound " << c.bound);
        if (c.raises)
            EXPECT_TRUE(RaisesArgumentError([&] { CheckBound(c.id, c.value, c.bound); }, BoundText(c.bound)));
        else
            EXPECT_TRUE(CheckBound(c.id, c.value, c.bound));
    }
}

TEST(CheckBoundTest, MessageIsTheBoundAsText)
{
    EXPECT_TRUE(RaisesArgumentError([] { CheckBound(1315, 1.0000001L, 1); }, "1"));
    EXPECT_TRUE(RaisesArgumentError([] { CheckBound(1303, 3e9L, 2147483647.0L); }, "2147483647"));
    EXPECT_TRUE(RaisesArgumentError([] { CheckBound(1301, -2147483648.0L, -2147483647.0L); }, "-2147483647"));
    EXPECT_TRUE(RaisesArgumentError([] { CheckBound(1302, 0, 0.25L); }, "0.25"));
}

class BoundTextTest : public ::testing::Test {
protected:
    ~BoundTextTest() override { SetDecimalSeparator('.'); }
};

TEST_F(BoundTextTest, PatternWithAtMostTwelveDecimals)
{
    struct Case {
        extended x;
        char separator;
        const char* expected;
    };
    const Case cases[] = {
        { 0, '.', "0" },
        { 1, '.', "1" },
        { 2147483647.0L, '.', "2147483647" },
        { -2147483647.0L, '.', "-2147483647" },
        { 0.5L, '.', "0.5" },
        { 0.5L, ',', "0,5" },
        { -2.25L, ',', "-2,25" },
        { 123.456L, '.', "123.456" },
        { 1.0L / 3, '.', "0.333333333333" },
        { 2.0L / 3, '.', "0.666666666667" }, // rounded at the twelfth decimal
        { 0.0000000000005L, '.', "0.000000000001" }, // a remaining 5 rounds up
        { 0.9999999999999L, '.', "1" }, // the carry reaches the units
        { 1e-13L, '.', "0" },
        { -1e-13L, '.', "0" }, // rounds to zero: no minus sign
        { 1e20L, '.', "100000000000000000000" },
    };
    for (const Case& c : cases) {
        SetDecimalSeparator(c.separator);
        EXPECT_EQ(BoundText(c.x), c.expected) << static_cast<double>(c.x);
    }
}

} // namespace
} // namespace kelvane
