/*
 * Checks Format, which fills the %d, %f and %g conversions of a pattern from a list of arguments,
 * and FormatWithoutTrailingZeros, which shortens a fixed-point result. A real is first taken to 18
 * significant digits and then rounded half away from zero at the last digit shown, so some results
 * differ from printf's. The decimal separator is either passed in or taken from a setting shared
 * by the whole process. Most tests are tables of cases run through ExpectFormats, which passes the
 * separator explicitly and so does not depend on that setting. Patterns that cannot be filled must
 * throw std::invalid_argument with an exact message.
 */
#include "numfmt/NumberFormat.h"
#include "tests/support/ProcessLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace kelvane {
namespace {

// One row of a table: a pattern with a single argument, the separator and the full expected text.
// The type of the literal matters, since 2.675 and 2.675L hold different binary values and round
// differently. The last field is printed when the case fails.
struct FormatCase {
    const char* pattern;
    FormatArg value;
    char separator;
    const char* expected;
    const char* why;
};

void ExpectFormats(const FormatCase& c)
{
    // Padding counts, as the whole string is compared.
    EXPECT_EQ(Format(c.pattern, { c.value }, c.separator), c.expected)
        << "pattern \"" << c.pattern << "\", separator '" << c.separator << "': " << c.why;
}

// Expected texts worked out by hand from the exact binary value of each
// argument (Python's decimal.Decimal(x) for doubles), taken to 18
// significant digits and rounded half away from zero at the last digit shown.
TEST(Format, FixedRoundsEighteenDigitsHalfAwayFromZero)
{
    // Two roundings take place, and their order shows. The double 0.1245 lies just below the tie,
    // but at 18 digits it reads 0.124500000000000000, so %.3f gives 0.125 where rounding the exact
    // value once would give 0.124. The double 2.675 still reads 2.67499999999999982 at 18 digits,
    // so its third decimal is 4 and it goes down.
    const FormatCase cases[] = {
        { "%6.0f", 94.5, '.', "    95", "exact tie rounds away from zero" },
        { "%.0f", -2.5, '.', "-3", "negative tie rounds away from zero" },
        { "%.2f", 0.125, '.', "0.13", "exact binary tie" },
        { "%.2f", 2.675, '.', "2.67", "double is 2.67499999999999982 at 18 digits" },
        { "%.2f", 2.675L, '.', "2.68", "long double reads 2.67500000000000000 at 18 digits" },
        { "%.3f", 0.1245, '.', "0.125", "double 0.12449999999999999956 reads 0.124500000000000000" },
        { "%8.1f", -12.35, '.', "   -12.3", "double is -12.3499999999999996 at 18 digits" },
        { "%8.1f", -12.35L, '.', "   -12.4", "long double reads -12.3500000000000000" },
        { "%8.1f", 12.25, '.', "    12.3", "exact tie" },
        { "%10.4f", 1.00005, '.', "    1.0001", "double is 1.00005000000000011" },
        { "%10.4f", 0.12345, '.', "    0.1235", "double is 0.123450000000000004" },
        { "%10.4f", -0.00004, '.', "    0.0000", "rounds to zero: no sign" },
        { "%3.3f", 35.0, '.', "35.000", "at least three characters, three decimals" },
        { "%3.3f", -5.0, '.', "-5.000", "at least three characters, three decimals" },
        { "%7.4f", 0.0, '.', " 0.0000", "zero" },
        { "%8.3f", 1e-30, '.', "   0.000", "far below the last digit shown" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

TEST(Format, CarryRunsAcrossDigitsAndWidensTheField)
{
    // A field width is a minimum: -999.999 at two decimals carries through all its nines to
    // -1000.00, eight characters in a field of six. With %.0f the digit that decides is the first
    // decimal, so 0.5 gives 1 and 0.49 gives 0.
    const FormatCase cases[] = {
        { "%.2f", 9.995L, '.', "10.00", "long double reads 9.99500000000000000" },
        { "%.2f", 9.995, '.', "9.99", "double is 9.99499999999999922 at 18 digits" },
        { "%2.0f", 99.5, '.', "100", "carry adds a digit and widens the field" },
        { "%6.2f", -999.999, '.', "-1000.00", "carry on a negative value" },
        { "%.1f", 0.96, '.', "1.0", "carry into the units" },
        { "%.0f", 0.5, '.', "1", "first digit dropped is the 5" },
        { "%.0f", 0.49, '.', "0", "first digit dropped is below 5" },
        { "%2d", 123, '.', "123", "integer wider than its field" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

TEST(Format, ValueThatRoundsToZeroHasNoMinusSign)
{
    // The sign depends on the rounded digits, not on the argument: -0.04 becomes 0.0, while -0.05
    // keeps a non-zero digit and its sign.
    const FormatCase cases[] = {
        { "%.1f", -0.04, '.', "0.0", "rounds to zero" },
        { "%.1f", -0.05, '.', "-0.1", "double -0.0500000000000000028 rounds away from zero" },
        { "%.1f", -0.0, '.', "0.0", "negative zero" },
        { "%.0f", -0.4, '.', "0", "no decimals" },
        { "%6.2f", -0.004999, '.', "  0.00", "in a field" },
        { "%1.6g", -0.0, '.', "0", "negative zero, general format" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

// Beyond the 18 significant digits every digit printed is 0, whatever the
// binary value holds there.
TEST(Format, LargeValuesKeepEighteenSignificantDigits)
{
    // 2^70 is 1180591620717411303424; the 18 digits kept end in 1130 and the last four places are
    // filled with zeros. Integers skip this step: 9223372036854775807 has 19 digits and would end
    // in 810 if it were treated as a real.
    const FormatCase cases[] = {
        { "%.0f", 1e20, '.', "100000000000000000000", "exact power of ten" },
        { "%.1f", 1180591620717411303424.0L, '.', "1180591620717411300000.0",
            "2^70: digits after the 18th are 0" },
        { "%.0f", 1234567890123456789.0L, '.', "1234567890123456790", "19 digits rounded to 18" },
        { "%.0f", 12345678901234567.5L, '.', "12345678901234568", "18th digit is the 5" },
        { "%.2f", 123456789.125, '.', "123456789.13", "exact tie in the decimals" },
        { "%d", 9223372036854775807LL, '.', "9223372036854775807", "integers are printed whole" },
        { "%6d", -42, '.', "   -42", "negative integer" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

TEST(Format, DecimalSeparatorIsAppliedToRealsOnly)
{
    // The comma takes the place of the point only where a point would be written; in 1,23457e+06
    // the exponent part is unchanged.
    const FormatCase cases[] = {
        { "%8.3f", -1.5, ',', "  -1,500", "fixed" },
        { "%1.6g", 99.5, ',', "99,5", "general" },
        { "%1.6g", 1234567.0, ',', "1,23457e+06", "general with exponent" },
        { "%1.6g", 100.0, ',', "100", "no separator when no decimals remain" },
        { "%.0f", 2.5, ',', "3", "no decimals, no separator" },
        { "%d", 1234, ',', "1234", "integers carry no separator" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

// Expected texts are those of C's printf("%1.6g"), except where the
// rounding of a tie differs (marked).
TEST(Format, GeneralFormatDropsTrailingZeros)
{
    // The choice between fixed and exponent form is made after rounding: 999999.5 has exponent 5,
    // but at six digits it becomes 1000000 with exponent 6, which is not below the precision, so
    // it prints as 1e+06. At the other end, exponent -4 stays fixed and -5 does not. With %.0g, 25
    // is a tie at one digit and goes away from zero to 3e+01, where printf's rule of ties to even
    // gives 2e+01.
    const FormatCase cases[] = {
        { "%1.6g", 100.0, '.', "100", "needless decimal point dropped" },
        { "%1.6g", 99.5, '.', "99.5", "trailing zeros dropped" },
        { "%1.6g", 99.50, '.', "99.5", "typed as 99.50" },
        { "%1.6g", 95.0, '.', "95", "integer value" },
        { "%1.6g", 0.5, '.', "0.5", "below one" },
        { "%1.6g", 123456.0, '.', "123456", "six digits fit" },
        { "%1.6g", 1234567.0, '.', "1.23457e+06", "exponent not below the precision" },
        { "%1.6g", 999999.5, '.', "1e+06", "rounding to six digits raises the exponent" },
        { "%1.6g", 1e-5, '.', "1e-05", "exponent below -4" },
        { "%1.6g", 0.0001, '.', "0.0001", "exponent -4 stays fixed" },
        { "%1.6g", 0.00012345678, '.', "0.000123457", "six significant digits" },
        { "%1.6g", 1e100, '.', "1e+100", "three-digit exponent" },
        { "%1.6g", -2.5, '.', "-2.5", "negative" },
        { "%1.6g", 0.0, '.', "0", "zero" },
        { "%1.6g", 2.5000005, '.', "2.5", "double 2.50000050000000007: the seventh digit is 0" },
        { "%1.6g", 1.000035L, '.', "1.00004",
            "just below the tie, 1.00003500000000000 at 18 digits (printf: 1.00003)" },
        { "%10.3g", 1234.0, '.', "  1.23e+03", "field wider than the text" },
        { "%.0g", 25.0, '.', "3e+01", "precision 0 means one significant digit" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

TEST(Format, AbsentWidthAndPrecisionTakePrintfDefaults)
{
    // An integer is accepted by a real conversion; the reverse, a real given to %d, is refused, as
    // RefusesWhatItCannotFormat checks.
    const FormatCase cases[] = {
        { "%f", 1.5, '.', "1.500000", "six decimals" },
        { "%g", 0.1, '.', "0.1", "six significant digits" },
        { "%.f", 2.5, '.', "3", "a bare point means no decimals" },
        { "%d", -7, '.', "-7", "no width" },
        { "%5.1f", 3, '.', "  3.0", "an integer argument to a real conversion" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

TEST(Format, NotANumberAndInfinityPrintAsWords)
{
    constexpr long double infinity = std::numeric_limits<long double>::infinity();
    // The width still pads these words on the left; the precision has no effect on them.
    const FormatCase cases[] = {
        { "%5.0f", std::numeric_limits<long double>::quiet_NaN(), '.', "  NAN", "NaN" },
        { "%5.0f", infinity, '.', "  INF", "infinity" },
        { "%5.0f", -infinity, '.', " -INF", "negative infinity" },
        { "%1.6g", infinity, '.', "INF", "general format" },
    };
    for (const auto& c : cases)
        ExpectFormats(c);
}

// The process locale (which a Qt program sets to the user's) changes no
// character: the separator given is the only one written, and a locale's own
// separator never stands in for it or mixes with the digits.
TEST(Format, TextDoesNotDependOnTheProcessLocale)
{
    // A lambda, so that the same calls can be repeated under each locale. Together they cover
    // fixed and general form, ties, an exponent and both separators.
    const auto texts = [] {
        return Format("%6.0f|%.2f|%8.1f|%10.4f|%1.6g|%g|%.3g|%1.4g",
                   { 94.5, 2.675L, -12.35L, 1.00005, 99.5, 1e-7, 12345.0, 4.55 }, '.')
            + Format("|%.1f|%1.6g", { 8.55, 100.25 }, ',');
    };
    const std::string inC = texts();
    // Pins the text down first; otherwise the loop would only show that the results agree with
    // each other.
    ASSERT_EQ(inC, "    95|2.68|   -12.4|    1.0001|99.5|1e-07|1.23e+04|4.55|8,6|100,25");
    for (const char* name : test::kForeignLocales) {
        // Lives for one pass of the loop, so texts() runs while this locale is in place.
        const test::ProcessLocale locale(name);
        EXPECT_EQ(texts(), inC) << name;
    }
}

TEST(Format, CopiesLiteralTextAndFillsConversionsInOrder)
{
    // Literal text is copied with its runs of spaces, and a width adds its own: %3d turns 3 into
    // two spaces and the digit.
    EXPECT_EQ(Format(" Chi-square = %3.3f on %3d df,  p value = %2.5f", { 7.8147, 3, 0.05 }, '.'),
        " Chi-square = 7.815 on   3 df,  p value = 0.05000");
    // A doubled percent sign writes one and uses up no argument, so the pattern below needs none.
    EXPECT_EQ(Format(" Percentage = %3.2f%%", { 17.96 }, '.'), " Percentage = 17.96%");
    EXPECT_EQ(Format("100%% sure", {}, '.'), "100% sure");
    // The same text that choleski_decompose is expected to report for the matrix of ones.
    EXPECT_EQ(Format("Not pos def 2nd : sum=  %2.9f  i= %2d  j=  %2d", { 0.0, 2, 2 }, '.'),
        "Not pos def 2nd : sum=  0.000000000  i=  2  j=   2");
    EXPECT_EQ(Format("no conversions", {}, ','), "no conversions");
}

// For tests that change the shared separator. TearDown puts the point back, since later tests that
// rely on the default would otherwise print commas.
class FormatWithDefaultSeparator : public ::testing::Test {
protected:
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(FormatWithDefaultSeparator, UsesTheRegionalSeparator)
{
    // The point must be in force at the start; the second call below has the same pattern and
    // value, so only the setting can change its text.
    EXPECT_EQ(DecimalSeparator(), '.');
    EXPECT_EQ(Format("%6.2f", { 3.14159 }), "  3.14");
    SetDecimalSeparator(',');
    EXPECT_EQ(Format("%6.2f", { 3.14159 }), "  3,14");
}

// Passes only if Format throws std::invalid_argument with exactly this message. A normal return is
// reported here, and an exception of another type is not caught, so it fails the test too.
void ExpectInvalid(const char* pattern, std::initializer_list<FormatArg> args, const std::string& message)
{
    try {
        Format(pattern, args, '.');
        ADD_FAILURE() << "no exception for \"" << pattern << "\"";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST(Format, RefusesWhatItCannotFormat)
{
    // The message quotes the whole pattern and then the conversion up to the character where
    // reading stopped: %6.2Lf is cut after the L, %-5d after the minus sign and %05d after the
    // zero. A precision is refused for %d only once the d is reached, so %5.2d is quoted in full.
    ExpectInvalid("%s", { 1 }, "Format '%s': unsupported conversion '%s'");
    ExpectInvalid("%e", { 1.0 }, "Format '%e': unsupported conversion '%e'");
    ExpectInvalid("%6.2Lf", { 1.0 }, "Format '%6.2Lf': unsupported conversion '%6.2L'");
    ExpectInvalid("%-5d", { 1 }, "Format '%-5d': unsupported conversion '%-'");
    ExpectInvalid("%05d", { 1 }, "Format '%05d': unsupported conversion '%0'");
    ExpectInvalid("%5.2d", { 1 }, "Format '%5.2d': unsupported conversion '%5.2d'");
    ExpectInvalid("%5%", {}, "Format '%5%': unsupported conversion '%5%'");
    ExpectInvalid("50%", {}, "Format '50%': unsupported conversion '%'");
    // The first conversion takes the only argument, so the second one is reported.
    ExpectInvalid("%6.0f and %6.0f", { 1.0 }, "Format '%6.0f and %6.0f': missing argument for '%6.0f'");
    ExpectInvalid("%2d", {}, "Format '%2d': missing argument for '%2d'");
    ExpectInvalid("%2d", { 2.0 }, "Format '%2d': a real given to '%2d'");
    ExpectInvalid("%99999f", { 1.0 }, "Format '%99999f': field width or precision too large");
}

// Trailing zeros go, and with them a separator left bare; the rounding is
// Format's. (BoundText's tests cover the twelve-decimal pattern.)
TEST(FormatWithoutTrailingZeros, DropsTrailingZerosAfterRounding)
{
    // Here the number of decimals is an upper limit, given as an argument and not in a pattern.
    struct Case {
        extended value;
        int maxDecimals;
        char separator;
        const char* expected;
        const char* why;
    };
    // Rounding comes before trimming: 0.996 at two decimals becomes 1.00 and then 1. Only zeros
    // after a separator may go, since trimming 1200 with no decimals would leave 12.
    const Case cases[] = {
        { 2.5L, 3, '.', "2.5", "zeros after the last digit dropped" },
        { 2.0L, 3, ',', "2", "a bare separator dropped" },
        { 2.675L, 2, ',', "2,68", "a remaining 5 rounds away from zero" },
        { 0.996L, 2, '.', "1", "the carry leaves only zeros" },
        { -0.004L, 2, '.', "0", "rounds to zero: no minus sign" },
        { 1200.0L, 0, '.', "1200", "zeros before the separator stay" },
        { -std::numeric_limits<long double>::infinity(), 2, '.', "-INF", "as Format shows it" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWithoutTrailingZeros(c.value, c.maxDecimals, c.separator), c.expected) << c.why;
}

} // namespace
} // namespace kelvane
