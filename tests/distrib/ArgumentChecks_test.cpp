// The tolerance test, the whole-number test, the bound checks and the text
// of a bound. Expected values follow from the tolerance 5e-12, the integer
// limit 2147483647 and the pattern "0.############".
#include "distrib/ArgumentError.h"
#include "distrib/Tolerance.h"
#include "numfmt/NumberFormat.h"
#include "tests/distrib/ArgumentErrorAssert.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace kelvane {
namespace {

using test_support::RaisesArgumentError;

// Runs tables of cases through the free functions that test and report arguments. An accepted
// argument gives true, while a rejected one raises EArgumentError, so the tests look either at the
// returned value or, through RaisesArgumentError, at the exact message. BoundText supplies the
// expected message in the rule table, and its own output is pinned by literal strings in other
// tests. The decimal separator is state that outlives a call, so the tests that change it use a
// fixture that puts the point back.
const extended kNaN = std::numeric_limits<extended>::quiet_NaN();

TEST(ApproxEqualTest, DifferenceMustStayStrictlyBelowTolerance)
{
    struct Case {
        extended a, b;
        bool expected;
    };
    // The differences 4e-12 and -4e-12 both count as equal, so the sign of the difference must not
    // matter. 1 and 1 + 6e-12 differ by more than 5e-12. NaN is unequal even to itself, because
    // every ordered comparison with NaN is false.
    const Case cases[] = {
        { 0, 5e-12L, false }, // exactly the tolerance is not equal
        { 0, 4e-12L, true },
        { 0, -4e-12L, true },
        { 1, 1 + 6e-12L, false },
        { kNaN, kNaN, false },
    };
    // Two bools alone would not identify the failing row, so the operands are added to the output.
    for (const Case& c : cases)
        EXPECT_EQ(ApproxEqual(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(IsIntegerTest, WholeNumbersWithinTheLimitAndTolerance)
{
    struct Case {
        extended x;
        bool expected;
    };
    // Two conditions must hold together: the magnitude lies strictly below 2147483647, and the
    // distance to the nearest whole number lies within the tolerance. 3.00000001 is 1e-8 away and
    // fails the second, while 2147483647 is whole and fails only the first.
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
    // A condition that does not hold returns true, the same success value the bound checks give.
    EXPECT_TRUE(FailIf(false, ArgumentCheck::NumberWithinIntegerLimit));
    EXPECT_TRUE(RaisesArgumentError([] { FailIf(true, ArgumentCheck::NumberWithinIntegerLimit); }, ""));
    EXPECT_TRUE(RaisesArgumentError([] { FailIf(true, ArgumentCheck::FirstParameterWholeNumber); }, ""));
}

using BoundCheck = bool (*)(ArgumentCheck, extended, extended);

// Each rule with a value on, just past and just short of the bound; the
// message is the bound, never the offending value.
TEST(BoundChecksTest, RuleOfEachCheck)
{
    struct Case {
        const char* rule;
        BoundCheck check;
        extended value, bound;
        bool raises;
    };
    // One identifier serves all rows, because the expected outcome depends only on the rule, the
    // value and the bound.
    const ArgumentCheck any = ArgumentCheck::FirstParameterAboveLowerBound;
    // The bounds are compared without the 5e-12 tolerance: 1e-20 is already above 0, and -1e-13
    // already fails "at least 0".
    const Case cases[] = {
        { "above", CheckAbove, 0, 0, true },
        { "above", CheckAbove, 1e-20L, 0, false },
        { "above", CheckAbove, -1, 0, true },
        { "above", CheckAbove, 5, 4, false },
        { "above", CheckAbove, kNaN, 0, false }, // a NaN passes the lower-bound rules
        { "at least", CheckAtLeast, 0, 0, false },
        { "at least", CheckAtLeast, -1e-13L, 0, true },
        { "at least", CheckAtLeast, kNaN, 0, false },
        { "below", CheckBelow, 2147483647.0L, 2147483647.0L, true },
        { "below", CheckBelow, 2147483646.0L, 2147483647.0L, false },
        { "below", CheckBelow, 3e9L, 2147483647.0L, true },
        { "below", CheckBelow, kNaN, 0, true }, // and fails the upper-bound rules
        { "at most", CheckAtMost, 1, 1, false },
        { "at most", CheckAtMost, 1.0000001L, 1, true },
        { "at most", CheckAtMost, kNaN, 1, true },
    };
    for (const Case& c : cases) {
        // RaisesArgumentError reports only messages, so the trace names the rule and the numbers
        // of the failing row.
        SCOPED_TRACE(::testing::Message() << c.rule << " value " << c.value << " bound " << c.bound);
        if (c.raises)
            EXPECT_TRUE(RaisesArgumentError([&] { c.check(any, c.value, c.bound); }, BoundText(c.bound)));
        else
            EXPECT_TRUE(c.check(any, c.value, c.bound));
    }
}

TEST(BoundChecksTest, MessageIsTheBoundAsText)
{
    EXPECT_TRUE(
        RaisesArgumentError([] { CheckAtMost(ArgumentCheck::ProbabilityAtMostOne, 1.0000001L, 1); }, "1"));
    EXPECT_TRUE(RaisesArgumentError(
        [] { CheckBelow(ArgumentCheck::FirstParameterBelowUpperBound, 3e9L, 2147483647.0L); }, "2147483647"));
    // The value lies one below the bound, so the two texts differ in the last digit and a message
    // built from the value would fail.
    EXPECT_TRUE(RaisesArgumentError(
        [] { CheckAbove(ArgumentCheck::FirstParameterAboveLowerBound, -2147483648.0L, -2147483647.0L); },
        "-2147483647"));
    // The expected text contains a decimal point, so this line relies on the separator being '.'
    // when it runs.
    EXPECT_TRUE(RaisesArgumentError([] { CheckAtLeast(ArgumentCheck::NotNegative, 0, 0.25L); }, "0.25"));
}

// Parameter i's checks are the rules named for parameter i, whatever their
// identifiers.
TEST(ParameterChecksTest, EachParameterHasTheRulesNamedForIt)
{
    const struct {
        const char* parameter;
        ArgumentCheck aboveLowerBound;
        ArgumentCheck belowUpperBound;
        ArgumentCheck wholeNumber;
    } expected[] = {
        { "first", ArgumentCheck::FirstParameterAboveLowerBound, ArgumentCheck::FirstParameterBelowUpperBound,
            ArgumentCheck::FirstParameterWholeNumber },
        { "second", ArgumentCheck::SecondParameterAboveLowerBound,
            ArgumentCheck::SecondParameterBelowUpperBound, ArgumentCheck::SecondParameterWholeNumber },
        { "third", ArgumentCheck::ThirdParameterAboveLowerBound, ArgumentCheck::ThirdParameterBelowUpperBound,
            ArgumentCheck::ThirdParameterWholeNumber },
    };
    // This must be a fatal assertion: the loop takes its limit from kParameterChecks but also
    // indexes expected, and would read past the end if that table were shorter.
    ASSERT_EQ(std::size(expected), kParameterChecks.size());
    for (std::size_t i = 0; i < kParameterChecks.size(); ++i) {
        SCOPED_TRACE(expected[i].parameter);
        EXPECT_EQ(kParameterChecks[i].aboveLowerBound, expected[i].aboveLowerBound);
        EXPECT_EQ(kParameterChecks[i].belowUpperBound, expected[i].belowUpperBound);
        EXPECT_EQ(kParameterChecks[i].wholeNumber, expected[i].wholeNumber);
    }
}

// The message identifier of each rule, as the messages number them.
TEST(ParameterChecksTest, EachRuleCarriesItsMessageIdentifier)
{
    // The numbers are written out and have gaps, such as 1305 followed by 1307, so an enumerator
    // that merely counts on from its predecessor is caught here.
    const struct {
        const char* rule;
        ArgumentCheck check;
        int identifier;
    } rules[] = {
        { "FirstParameterAboveLowerBound", ArgumentCheck::FirstParameterAboveLowerBound, 1301 },
        { "NotNegative", ArgumentCheck::NotNegative, 1302 },
        { "FirstParameterBelowUpperBound", ArgumentCheck::FirstParameterBelowUpperBound, 1303 },
        { "FirstParameterWholeNumber", ArgumentCheck::FirstParameterWholeNumber, 1304 },
        { "SecondParameterAboveLowerBound", ArgumentCheck::SecondParameterAboveLowerBound, 1305 },
        { "SecondParameterBelowUpperBound", ArgumentCheck::SecondParameterBelowUpperBound, 1307 },
        { "SecondParameterWholeNumber", ArgumentCheck::SecondParameterWholeNumber, 1308 },
        { "ThirdParameterAboveLowerBound", ArgumentCheck::ThirdParameterAboveLowerBound, 1309 },
        { "ThirdParameterBelowUpperBound", ArgumentCheck::ThirdParameterBelowUpperBound, 1311 },
        { "ThirdParameterWholeNumber", ArgumentCheck::ThirdParameterWholeNumber, 1312 },
        { "ProbabilityAtMostOne", ArgumentCheck::ProbabilityAtMostOne, 1315 },
        { "NumberWithinIntegerLimit", ArgumentCheck::NumberWithinIntegerLimit, 1361 },
        { "HasVariance", ArgumentCheck::HasVariance, 1363 },
    };
    // The cast makes a failure print the identifier as a number, next to the rule's name.
    for (const auto& r : rules)
        EXPECT_EQ(static_cast<int>(r.check), r.identifier) << r.rule;
}

class BoundTextTest : public ::testing::Test {
protected:
    // GoogleTest destroys the fixture after each test, even when a fatal assertion leaves the body
    // early, so a comma set by a row cannot reach later tests.
    ~BoundTextTest() override { SetDecimalSeparator('.'); }
};

TEST_F(BoundTextTest, PatternWithAtMostTwelveDecimals)
{
    struct Case {
        extended x;
        char separator;
        const char* expected;
    };
    // Decimals appear only as far as needed: 0.5 is not padded to twelve places, and 1 has no
    // separator. In 1/3 the thirteenth digit is 3 and is dropped, while in 2/3 it is 6 and raises
    // the last place to 7. 1e20 exceeds the range of a 64-bit integer, so the whole part must not
    // pass through one.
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
        // The separator is set for every row, before the text is made, since it stays in force:
        // 123.456 follows a row that used the comma.
        SetDecimalSeparator(c.separator);
        EXPECT_EQ(BoundText(c.x), c.expected) << static_cast<double>(c.x);
    }
}

} // namespace
} // namespace kelvane
