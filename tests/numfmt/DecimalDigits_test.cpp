// The exact binary-to-decimal conversion checked against the C library's
// printf under the C locale, which glibc computes exactly (multi-precision,
// round to nearest, ties to even), over random values of the whole 80-bit
// range and the values where a conversion goes wrong: exact ties, their
// neighbours, powers of ten, subnormals, the ends of the range and the
// report's rounding points.
#include "extended/ExtendedParts.h"
#include "numfmt/detail/DecimalDigits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using detail::DecimalDigits;
using detail::kMaxSignificantDigits;
using detail::RoundToSignificantDigits;

// printf("%.*Le") of |x| to `count` significant digits, taken apart.
DecimalDigits PrintfDigits(long double x, int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", count - 1, std::fabs(x));
    DecimalDigits d;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    ++p;
    if (*p == '+')
        ++p;
    std::from_chars(p, buffer + std::strlen(buffer), d.exponent);
    return d;
}

// Compares the conversion of x with printf's; returns whether they agree,
// reporting the first few disagreements.
bool AgreesWithPrintf(long double x, int count, int& reported)
{
    const ExtendedParts parts = DecomposeExtended(x);
    const DecimalDigits ours = RoundToSignificantDigits(parts.significand, parts.exponent, count);
    const DecimalDigits reference = PrintfDigits(x, count);
    if (ours.digits == reference.digits && ours.exponent == reference.exponent)
        return true;
    if (++reported <= 10) {
        char exact[128];
        std::snprintf(exact, sizeof exact, "%La", x);
        ADD_FAILURE() << exact << " to " << count << " digits: " << ours.digits << "e" << ours.exponent
                      << ", printf writes " << reference.digits << "e" << reference.exponent;
    }
    return false;
}

long double FromParts(bool negative, std::uint64_t significand, unsigned biasedExponent)
{
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    const unsigned top = biasedExponent | (negative ? 0x8000u : 0u);
    bytes[8] = static_cast<unsigned char>(top);
    bytes[9] = static_cast<unsigned char>(top >> 8);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

constexpr std::uint64_t kIntegerBit = std::uint64_t { 1 } << 63;

// A count of random values, scaled by KELVANE_DIGITS_SCALE for a longer run
// than the few seconds the suite gives this test.
int Samples(int count)
{
    const char* scale = std::getenv("KELVANE_DIGITS_SCALE");
    return scale == nullptr ? count : count * std::max(1, std::atoi(scale));
}

class DecimalDigitsAgainstPrintf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reference is printf in the C locale; the test program never
        // sets another.
        ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    }

    // Checks every value at 18 digits, the count Format uses, and at a
    // second count drawn at random.
    void Check(const std::vector<long double>& values)
    {
        int reported = 0;
        long disagreements = 0;
        std::uniform_int_distribution<int> anyCount(1, kMaxSignificantDigits);
        for (long double x : values) {
            disagreements += !AgreesWithPrintf(x, kMaxSignificantDigits, reported);
            disagreements += !AgreesWithPrintf(x, anyCount(m_random), reported);
        }
        EXPECT_EQ(disagreements, 0) << "of " << 2 * values.size() << " conversions";
    }

    std::mt19937_64 m_random { 20261216 };
};

TEST_F(DecimalDigitsAgainstPrintf, RandomValuesOfTheWholeRange)
{
    std::uniform_int_distribution<unsigned> anyExponent(1, 0x7FFE);
    std::vector<long double> values;
    for (int i = 0; i < Samples(4000); ++i)
        values.push_back(FromParts(i % 2 == 1, m_random() | kIntegerBit, anyExponent(m_random)));
    Check(values);
}

// The magnitudes a report shows and well beyond: 2^-200 to 2^200.
TEST_F(DecimalDigitsAgainstPrintf, RandomValuesOfModerateSize)
{
    std::uniform_int_distribution<unsigned> nearOne(16383 - 200, 16383 + 200);
    std::vector<long double> values;
    for (int i = 0; i < Samples(300000); ++i)
        values.push_back(FromParts(i % 2 == 1, m_random() | kIntegerBit, nearOne(m_random)));
    Check(values);
}

// Doubles, as most figures of the program are, widened to extended.
TEST_F(DecimalDigitsAgainstPrintf, RandomDoubles)
{
    std::uniform_real_distribution<double> score(-200.0, 200.0);
    std::vector<long double> values;
    for (int i = 0; i < Samples(50000); ++i) {
        const std::uint64_t bits = m_random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any) && any != 0)
            values.push_back(any);
        values.push_back(score(m_random));
    }
    Check(values);
}

TEST_F(DecimalDigitsAgainstPrintf, Subnormals)
{
    std::vector<long double> values;
    for (int bits = 0; bits < 64; ++bits)
        values.push_back(FromParts(false, std::uint64_t { 1 } << bits, 0));
    for (int i = 0; i < Samples(1000); ++i)
        values.push_back(FromParts(false, (m_random() >> (1 + m_random() % 63)) | 1, 0));
    values.push_back(FromParts(false, kIntegerBit - 1, 0)); // the largest subnormal
    Check(values);
}

// Values whose digits end in a 5 just after the 18th: m * 2^-j with m odd is
// m * 5^j / 10^j, so when m * 5^j has 19 digits, rounding to 18 meets an exact
// tie; its neighbours lie just below and just above it.
TEST_F(DecimalDigitsAgainstPrintf, ExactTiesAndTheirNeighbours)
{
    std::vector<long double> values;
    for (int j = 0; j <= 27; ++j) {
        long double fivePower = 1;
        for (int k = 0; k < j; ++k)
            fivePower *= 5;
        // m from 10^18 / 5^j to 10^19 / 5^j, odd, below 2^64.
        const long double low = 1e18L / fivePower;
        const long double high = std::fmin(1e19L / fivePower, 18446744073709551615.0L);
        std::uniform_real_distribution<long double> pick(low, high);
        for (int i = 0; i < Samples(500); ++i) {
            const std::uint64_t m = static_cast<std::uint64_t>(pick(m_random)) | 1;
            const long double tie = std::ldexp(static_cast<long double>(m), -j);
            values.push_back(tie);
            values.push_back(std::nextafter(tie, 0.0L));
            values.push_back(std::nextafter(tie, std::numeric_limits<long double>::infinity()));
        }
    }
    Check(values);
}

// Powers of ten and their neighbours over the whole range: the decimal
// exponent's first guess is most often wrong here, and a value just below a
// power of ten carries into the next exponent when rounded.
TEST_F(DecimalDigitsAgainstPrintf, PowersOfTenAndTheirNeighbours)
{
    std::vector<long double> values;
    for (int e = -4950; e <= 4932; e += e > -40 && e < 40 ? 1 : 7) {
        const std::string text = "1e" + std::to_string(e);
        const long double power = std::strtold(text.c_str(), nullptr);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0L));
        values.push_back(std::nextafter(power, std::numeric_limits<long double>::infinity()));
    }
    Check(values);
}

TEST_F(DecimalDigitsAgainstPrintf, EndsOfTheRange)
{
    Check({ std::numeric_limits<long double>::max(), std::numeric_limits<long double>::min(),
        std::numeric_limits<long double>::denorm_min(),
        std::nextafter(std::numeric_limits<long double>::min(), 0.0L), 1.0L, std::nextafter(1.0L, 0.0L),
        std::nextafter(1.0L, 2.0L), 18446744073709551615.0L, 999999999999999999.5L, 99999999999999999.95L,
        0.1L, 0.1 });
}

// Decimal texts with few digits ending in 5, as a report rounds them (x.x5 to
// one decimal, x.xx5 to two), read as long doubles and as doubles, with their
// neighbours.
TEST_F(DecimalDigitsAgainstPrintf, TheReportsRoundingPoints)
{
    std::uniform_int_distribution<int> whole(0, 200);
    std::uniform_int_distribution<int> fraction(0, 999);
    std::vector<long double> values;
    for (int i = 0; i < Samples(20000); ++i) {
        const std::string text
            = std::to_string(whole(m_random)) + "." + std::to_string(fraction(m_random)) + "5";
        const long double extended = std::strtold(text.c_str(), nullptr);
        if (extended == 0)
            continue;
        values.push_back(extended);
        values.push_back(std::nextafter(extended, 0.0L));
        values.push_back(std::strtod(text.c_str(), nullptr));
    }
    Check(values);
}

TEST(DecomposeExtended, ReadsTheKindSignAndValue)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(DecomposeExtended(0.0L).kind, ExtendedParts::Kind::Zero);
    EXPECT_FALSE(DecomposeExtended(0.0L).negative);
    EXPECT_EQ(DecomposeExtended(-0.0L).kind, ExtendedParts::Kind::Zero);
    EXPECT_TRUE(DecomposeExtended(-0.0L).negative);
    EXPECT_EQ(DecomposeExtended(inf).kind, ExtendedParts::Kind::Infinite);
    EXPECT_TRUE(DecomposeExtended(-inf).negative);
    EXPECT_EQ(
        DecomposeExtended(std::numeric_limits<long double>::quiet_NaN()).kind, ExtendedParts::Kind::NaN);
    EXPECT_EQ(
        DecomposeExtended(std::numeric_limits<long double>::signaling_NaN()).kind, ExtendedParts::Kind::NaN);

    const ExtendedParts one = DecomposeExtended(-1.0L);
    EXPECT_EQ(one.kind, ExtendedParts::Kind::Finite);
    EXPECT_TRUE(one.negative);
    EXPECT_EQ(one.significand, kIntegerBit);
    EXPECT_EQ(one.exponent, -63);

    const ExtendedParts smallest = DecomposeExtended(std::numeric_limits<long double>::denorm_min());
    EXPECT_EQ(smallest.significand, 1u);
    EXPECT_EQ(smallest.exponent, -16445);
}

// Encodings with the integer bit clear and a non-zero exponent are refused by
// the x87 as operands; they read as NaN, as std::isnan says of them.
TEST(DecomposeExtended, InvalidEncodingsReadAsNaN)
{
    for (const long double x : { FromParts(false, kIntegerBit >> 1, 16383), FromParts(false, 0, 0x7FFF),
             FromParts(true, 1, 0x7FFF) }) {
        EXPECT_EQ(DecomposeExtended(x).kind, ExtendedParts::Kind::NaN);
        EXPECT_TRUE(std::isnan(x));
    }
}

// A pseudo-denormal (exponent field 0, integer bit set) is worth what the x87
// makes of it: the normal number of the same significand and exponent 1.
TEST(DecomposeExtended, PseudoDenormalsReadAsTheX87ReadsThem)
{
    const long double pseudo = FromParts(false, kIntegerBit | 12345, 0);
    const long double normal = FromParts(false, kIntegerBit | 12345, 1);
    ASSERT_EQ(pseudo, normal);
    EXPECT_EQ(DecomposeExtended(pseudo).significand, DecomposeExtended(normal).significand);
    EXPECT_EQ(DecomposeExtended(pseudo).exponent, DecomposeExtended(normal).exponent);
}

TEST(DecomposeExtended, PartsGiveBackTheValue)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<unsigned> anyExponent(0, 0x7FFE);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t significand = random();
        const unsigned exponent = anyExponent(random);
        const long double x
            = FromParts(i % 2 == 1, exponent == 0 ? significand : significand | kIntegerBit, exponent);
        const ExtendedParts parts = DecomposeExtended(x);
        if (x == 0) {
            EXPECT_EQ(parts.kind, ExtendedParts::Kind::Zero);
            continue;
        }
        ASSERT_EQ(parts.kind, ExtendedParts::Kind::Finite);
        const long double magnitude = std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
        ASSERT_EQ(parts.negative ? -magnitude : magnitude, x);
    }
}

} // namespace
} // namespace kelvane
