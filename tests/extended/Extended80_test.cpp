// The software 80-bit model against the x87 unit itself: every operation and
// conversion on millions of operands (random encodings over the whole range,
// ties, subnormals, overflow, infinities, NaN payloads, values near the
// report's decimal rounding points), compared bit for bit with long double.
// exp, log and pow are compared with the correctly rounded results, from
// quad precision.
// KELVANE_EXTENDED80_ROUNDS multiplies the number of random operands.
#include "extended/Extended80.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

// Feeds the same operands to the software model and to a reference, then compares encodings rather
// than values, so the sign of a zero and a NaN's payload count too. Operands supplies the random
// values; hardware() and model() carry an encoding between the two types unchanged, and bits_of()
// brings both sides to Bits. Arithmetic, comparisons and conversions are checked against native
// long double; exp, log and pow go through count_misrounded() against quad results rounded once.
// The comparison loops count every difference but print only the first few. The byte copies rely
// on a 64-bit significand followed by sign and exponent, hence this assertion.
static_assert(LDBL_MANT_DIG == 64, "the reference is the x87 unit's long double");

namespace kelvane {
namespace {

// Holds the ten value bytes of an 80-bit number: the sign in the top bit of signExponent above a
// 15-bit exponent, and the significand with its explicit integer bit. The defaulted comparison
// goes member by member, so padding has no part in it.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool operator==(const Bits&) const = default;
};

// Copies the eight significand bytes and the two bytes after them separately. A long double object
// is larger than its ten value bytes, and comparing the padding as well would report differences
// that mean nothing.
Bits bits_of(long double x)
{
    Bits b {};
    std::memcpy(&b.significand, &x, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return b;
}

Bits bits_of(Extended80 x)
{
    return { x.SignExponent(), x.Significand() };
}

// The same value as a long double, for the x87 unit to compute with. It is
// read back from a volatile object, so that the compiler cannot fold an
// operation on it at compile time: clang folds inf - inf to a NaN of the
// other sign than the unit's.
long double hardware(Extended80 x)
{
    long double value = 0;
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signExponent = x.SignExponent();
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, 2);
    const volatile long double opaque = value;
    return opaque;
}

// The inverse of hardware(): the encoding is taken over bit for bit, with no rounding, so a NaN
// keeps its payload.
Extended80 model(long double x)
{
    const Bits b = bits_of(x);
    return Extended80::FromBits(b.signExponent, b.significand);
}

// Writes sign and exponent as four hex digits and the significand as sixteen; 1.0 shows as
// 3fff:8000000000000000. That is 21 characters and a terminator, well within the buffer.
std::string show(Bits b)
{
    char text[40];
    std::snprintf(
        text, sizeof text, "%04x:%016llx", b.signExponent, static_cast<unsigned long long>(b.significand));
    return text;
}

long rounds()
{
    // An unset variable gives 1, and so does text without a leading number, because strtol then
    // returns 0 and anything below 1 is replaced by 1.
    const char* text = std::getenv("KELVANE_EXTENDED80_ROUNDS");
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return n > 0 ? n : 1;
}

// Operands: canonical encodings of every kind, weighted toward the places
// where rounding is delicate.
class Operands {
public:
    // A fixed seed repeats the same operands on every run, so a reported difference can be
    // reproduced.
    explicit Operands(std::uint64_t seed)
        : m_random(seed)
    {
    }

    std::uint64_t bits64() { return m_random(); }

    // Half the draws (8 to 15) are normal numbers spread over the whole exponent range. The others
    // go to the delicate groups, with two shares for values near 1.
    Extended80 any()
    {
        switch (m_random() % 16) {
        case 0:
            return special();
        case 1:
            return subnormal();
        case 2:
        case 3:
            return near_unity();
        case 4:
            return report_value();
        case 5:
            return whole();
        case 6:
            return extreme_exponent();
        case 7:
            return sparse();
        default:
            // Gives biased exponents 1 to 0x7FFE. Exponent 0 belongs to zero and the subnormals
            // and 0x7FFF to infinities and NaNs, which other cases produce.
            return finite(static_cast<std::uint16_t>(1 + m_random() % 0x7FFE));
        }
    }

    // A second operand related to the first: nearly equal (cancellation),
    // half a last place away (ties), or far smaller (sticky bits).
    Extended80 partner(Extended80 a)
    {
        // Without the sign bit, 0 means zero or subnormal and 0x7FFF infinity or NaN. Neither has
        // a normal exponent to offset from, so the partner is then an unrelated operand.
        const int biased = a.SignExponent() & 0x7FFF;
        if (biased == 0 || biased == 0x7FFF)
            return any();
        const std::uint16_t sign = static_cast<std::uint16_t>(m_random() % 2 ? 0x8000 : 0);
        switch (m_random() % 6) {
        case 0:
            // The exclusive or touches only the lowest four significand bits, so the integer bit
            // stays set. With the sign flipped half the time, both addition and subtraction meet
            // nearly complete cancellation.
            return Extended80::FromBits(a.SignExponent() ^ sign, a.Significand() ^ (m_random() % 16));
        case 1: {
            const int shift = static_cast<int>(m_random() % 3);
            // A power of two measured against the last place of a. For a = 1 the last place is
            // 2^-63; shift 0 gives 2^-64, exactly half of it and so a tie, while shifts 1 and 2
            // give a quarter and an eighth.
            const int e = biased - 64 - shift;
            return e > 0 ? Extended80::FromBits(static_cast<std::uint16_t>(e | sign), Extended80::kIntegerBit)
                         : any();
        }
        case 2: {
            // Up to 139 binary places smaller. Beyond a gap of about 64 the partner no longer
            // overlaps a's significand and can affect a sum only through rounding.
            const int e = biased - static_cast<int>(m_random() % 140);
            return e > 0 ? finite(static_cast<std::uint16_t>(e), sign) : subnormal();
        }
        case 3: {
            // Stays within two binary places of a, where the operands overlap almost fully. Both
            // ends are tested because the offset can reach exponent 0 or 0x7FFF, which are not
            // normal numbers.
            const int e = biased + static_cast<int>(m_random() % 5) - 2;
            return e > 0 && e < 0x7FFF ? finite(static_cast<std::uint16_t>(e), sign) : any();
        }
        default:
            return any();
        }
    }

    // The default 0xFFFF stands for a sign still to be drawn; a real sign argument is 0 or 0x8000,
    // so the two cannot be confused. The caller must keep biased within 1 to 0x7FFE, since the
    // integer bit is forced on.
    Extended80 finite(std::uint16_t biased, std::uint16_t sign = 0xFFFF)
    {
        if (sign == 0xFFFF)
            sign = m_random() % 2 ? 0x8000 : 0;
        return Extended80::FromBits(
            static_cast<std::uint16_t>(biased | sign), m_random() | Extended80::kIntegerBit);
    }

    Extended80 subnormal()
    {
        const std::uint16_t sign = m_random() % 2 ? 0x8000 : 0;
        // Exponent 0 with the integer bit clear makes a subnormal. The shift of 0 to 63 varies the
        // number of leading zeros, so short significands are common and zero itself can come out.
        return Extended80::FromBits(sign, (m_random() & ~Extended80::kIntegerBit) >> (m_random() % 64));
    }

    Extended80 special()
    {
        const std::uint16_t sign = m_random() % 2 ? 0x8000 : 0;
        // A shift of at least 2 leaves no more than 62 bits, which keeps the payload off the
        // integer bit and the bit below it. The cases can then set or omit the quiet bit
        // themselves.
        const std::uint64_t payload = m_random() >> (2 + m_random() % 62);
        switch (m_random() % 8) {
        case 0:
            return Extended80::FromBits(sign, 0);
        case 1:
            return Extended80::FromBits(0x7FFF | sign, Extended80::kIntegerBit);
        case 2:
            return Extended80::FromBits(
                0x7FFF | sign, Extended80::kIntegerBit | Extended80::kQuietBit | payload);
        case 3:
            // A NaN without the quiet bit. A zero payload here would spell infinity, so 1 takes
            // its place.
            return Extended80::FromBits(
                0x7FFF | sign, Extended80::kIntegerBit | (payload == 0 ? 1 : payload));
        // This case and the following ones sit on the edges of the range: the four largest finite
        // values, the four smallest normals, the four largest subnormals and the four smallest
        // subnormals.
        case 4:
            return Extended80::FromBits(0x7FFE | sign, ~std::uint64_t { 0 } - m_random() % 4);
        case 5:
            return Extended80::FromBits(1 | sign, Extended80::kIntegerBit + m_random() % 4);
        case 6:
            return Extended80::FromBits(sign, Extended80::kIntegerBit - 1 - m_random() % 4);
        default:
            return Extended80::FromBits(sign, 1 + m_random() % 4);
        }
    }

    Extended80 near_unity()
    {
        // Exponent 0x3FFF belongs to 1, so four either way gives magnitudes from 1/16 up to just
        // below 32.
        const int e = 0x3FFF + static_cast<int>(m_random() % 9) - 4;
        return finite(static_cast<std::uint16_t>(e));
    }

    // A two-decimal value and its neighbours: 8.75, 25.51, ...
    Extended80 report_value()
    {
        // Draws -10000.00 to 10000.00 in steps of 0.01. The added 0.005 moves half of them to a
        // decimal halfway point: 875 becomes 8.75 and then 8.755, which binary cannot hold
        // exactly.
        const long hundredths = static_cast<long>(m_random() % 2000001) - 1000000;
        long double x = hundredths / 100.0L;
        if (m_random() % 2)
            x = x + 0.005L;
        const Extended80 value = model(x);
        return Extended80::FromBits(value.SignExponent(), value.Significand() + m_random() % 3 - 1);
    }

    Extended80 whole()
    {
        // The random shift spreads the draws over bit lengths, so small integers turn up about as
        // often as huge ones. The 64-bit significand holds each of them exactly.
        const long long n = static_cast<long long>(m_random() >> (m_random() % 64));
        return model(static_cast<long double>(m_random() % 2 ? -n : n));
    }

    Extended80 extreme_exponent()
    {
        // Keeps within 80 binary places of either end of the normal range, where products and
        // quotients overflow, turn subnormal or vanish.
        const int e = m_random() % 2 ? static_cast<int>(1 + m_random() % 80)
                                     : static_cast<int>(0x7FFE - m_random() % 80);
        return finite(static_cast<std::uint16_t>(e));
    }

    // Few significant bits: products and quotients that are exact or land on
    // exact ties.
    Extended80 sparse()
    {
        // Keeps only the top 1 to 34 significand bits. Two factors of up to 32 bits have an exact
        // product; two of 34 can need 68 bits, four too many, and those four can form an exact
        // tie. Since bits is at least 1, the mask's shift stays below 64.
        const int bits = 1 + static_cast<int>(m_random() % 34);
        const std::uint64_t significand
            = (Extended80::kIntegerBit | (m_random() >> 1)) & ~((std::uint64_t { 1 } << (64 - bits)) - 1);
        const int e = 0x3FFF + static_cast<int>(m_random() % 200) - 100;
        const std::uint16_t sign = m_random() % 2 ? 0x8000 : 0;
        return Extended80::FromBits(static_cast<std::uint16_t>(e | sign), significand);
    }

private:
    std::mt19937_64 m_random;
};

constexpr long kOperandsPerRound = 400000;

// Runs op on pairs of operands and counts results that differ from the x87
// unit's, showing the first few.
template <typename Model, typename Hardware>
void expect_same_binary(const char* name, Model modelOp, Hardware hardwareOp, std::uint64_t seed)
{
    Operands operands(seed);
    long differences = 0;
    const long count = kOperandsPerRound * rounds();
    for (long i = 0; i < count; ++i) {
        const Extended80 a = operands.any();
        // Every second pair is related, as two independent draws would rarely lie close enough to
        // cancel or tie.
        const Extended80 b = i % 2 ? operands.partner(a) : operands.any();
        const Bits got = bits_of(modelOp(a, b));
        const Bits want = bits_of(hardwareOp(hardware(a), hardware(b)));
        // The counter moves only on a mismatch, because the comparison short-circuits; from the
        // sixth on, mismatches are counted without a message.
        if (got != want && ++differences <= 5)
            ADD_FAILURE() << name << "(" << show(bits_of(a)) << ", " << show(bits_of(b)) << "): model "
                          << show(got) << ", x87 " << show(want);
    }
    EXPECT_EQ(differences, 0) << name << " differs in " << differences << " of " << count;
}

TEST(Extended80, ArithmeticIsTheX87Units)
{
    expect_same_binary(
        "add", [](Extended80 a, Extended80 b) { return a + b; },
        [](long double a, long double b) { return a + b; }, 1);
    expect_same_binary(
        "subtract", [](Extended80 a, Extended80 b) { return a - b; },
        [](long double a, long double b) { return a - b; }, 2);
    expect_same_binary(
        "multiply", [](Extended80 a, Extended80 b) { return a * b; },
        [](long double a, long double b) { return a * b; }, 3);
    expect_same_binary(
        "divide", [](Extended80 a, Extended80 b) { return a / b; },
        [](long double a, long double b) { return a / b; }, 4);
}

TEST(Extended80, SquareRootIsTheX87Units)
{
    // The unary operations reuse the binary harness; the second operand is drawn and ignored.
    expect_same_binary(
        "sqrt", [](Extended80 a, Extended80) { return sqrt(a); },
        [](long double a, long double) { return std::sqrt(a); }, 5);
}

TEST(Extended80, NearbyintIsTheX87Units)
{
    expect_same_binary(
        "nearbyint", [](Extended80 a, Extended80) { return nearbyint(a); },
        [](long double a, long double) { return std::nearbyint(a); }, 6);
}

TEST(Extended80, NextafterIsGlibcs)
{
    expect_same_binary(
        "nextafter", [](Extended80 a, Extended80 b) { return nextafter(a, b); },
        [](long double a, long double b) { return std::nextafter(a, b); }, 14);
}

TEST(Extended80, ComparisonsAreTheX87Units)
{
    Operands operands(7);
    long differences = 0;
    for (long i = 0; i < kOperandsPerRound * rounds(); ++i) {
        const Extended80 a = operands.any();
        // A third of the pairs are an operand and itself. They reach the equal outcome of each
        // operator, and a NaN paired with itself must still compare unequal.
        const Extended80 b = i % 3 == 0 ? a : (i % 3 == 1 ? operands.partner(a) : operands.any());
        const long double x = hardware(a);
        const long double y = hardware(b);
        // All six operators are checked separately because NaN makes all but != false, so none of
        // them can be inferred by negating another.
        const bool same = (a < b) == (x < y) && (a <= b) == (x <= y) && (a > b) == (x > y)
            && (a >= b) == (x >= y) && (a == b) == (x == y) && (a != b) == (x != y);
        if (!same && ++differences <= 5)
            ADD_FAILURE() << show(bits_of(a)) << " against " << show(bits_of(b));
    }
    EXPECT_EQ(differences, 0);
}

TEST(Extended80, ConversionsWithDoubleAreTheX87Units)
{
    Operands operands(8);
    long differences = 0;
    for (long i = 0; i < kOperandsPerRound * rounds(); ++i) {
        // Every double encoding, NaNs and subnormals among them, loads exactly.
        std::uint64_t raw = operands.bits64();
        // Random bits rarely give a subnormal double. With shift 0 the mask clears the exponent
        // field and keeps sign and fraction; from shift 12 on it leaves only fraction bits, fewer
        // each time, so the subnormals get smaller.
        if (i % 4 == 0)
            raw &= 0x800FFFFFFFFFFFFFu >> (i % 64);
        double d;
        std::memcpy(&d, &raw, sizeof d);
        const long double widened = d;
        if (bits_of(Extended80(d)) != bits_of(widened) && ++differences <= 5)
            ADD_FAILURE() << "from double " << raw;
        // Rounding to double, across its whole range and beyond.
        Extended80 x = operands.any();
        // Covers exponents from -1100 to 1099. A double's finite values span -1074 to 1023, so
        // these operands round to zero, subnormals, normals and infinity; most draws from any()
        // lie far outside that range.
        if (i % 2)
            x = operands.finite(static_cast<std::uint16_t>(0x3FFF - 1100 + operands.bits64() % 2200));
        const double narrowed = static_cast<double>(hardware(x));
        const double got = static_cast<double>(x);
        // The bytes are compared because == would call two identical NaNs different and zeros of
        // opposite sign equal.
        if (std::memcmp(&narrowed, &got, sizeof got) != 0 && ++differences <= 5)
            ADD_FAILURE() << "to double " << show(bits_of(x));
    }
    EXPECT_EQ(differences, 0);
}

TEST(Extended80, ConversionsWithIntegersAreTheX87Units)
{
    Operands operands(9);
    long differences = 0;
    for (long i = 0; i < kOperandsPerRound * rounds(); ++i) {
        const auto n = static_cast<long long>(operands.bits64() >> (operands.bits64() % 64));
        const long long signedN = i % 2 ? -n : n;
        const auto small = static_cast<int>(signedN);
        // Uses all 64 bits, so about half the values exceed the largest signed one and would
        // expose a conversion that goes through a signed type.
        const auto u = static_cast<unsigned long long>(operands.bits64());
        if (bits_of(Extended80(signedN)) != bits_of(static_cast<long double>(signedN))
            || bits_of(Extended80(small)) != bits_of(static_cast<long double>(small))
            || bits_of(Extended80(u)) != bits_of(static_cast<long double>(u))) {
            if (++differences <= 5)
                ADD_FAILURE() << "from " << signedN << " or " << small << " or " << u;
        }
        // Truncation toward zero of values in range.
        const Extended80 x = operands.any();
        const long double h = hardware(x);
        // The native cast is undefined outside the target's range, so it can serve as reference
        // only inside it. 9.2e18 lies just below 2^63, about 9.223e18.
        if (std::isfinite(h) && std::fabs(h) < 9.2e18L
            && static_cast<long long>(x) != static_cast<long long>(h) && ++differences <= 5)
            ADD_FAILURE() << "to long long " << show(bits_of(x));
        // The same guard for int: 2.1e9 lies just below 2^31, about 2.147e9.
        if (std::isfinite(h) && std::fabs(h) < 2.1e9L && static_cast<int>(x) != static_cast<int>(h)
            && ++differences <= 5)
            ADD_FAILURE() << "to int " << show(bits_of(x));
    }
    EXPECT_EQ(differences, 0);
    // Out of range and NaN: the x87 unit's integer indefinite.
    EXPECT_EQ(static_cast<int>(Extended80(3e9)), INT32_MIN);
    // Overflow in either direction gives the same minimum value; the result does not saturate by
    // sign.
    EXPECT_EQ(static_cast<int>(Extended80(-3e9)), INT32_MIN);
    EXPECT_EQ(static_cast<long long>(Extended80(1e19)), INT64_MIN);
    EXPECT_EQ(static_cast<long long>(-Extended80::Indefinite()), INT64_MIN);
    EXPECT_EQ(static_cast<long long>(Extended80(-9223372036854775807LL - 1)), INT64_MIN);
    // Truncation comes before the range matters: -2147483648.9 becomes -2147483648, which still
    // fits. Here the minimum is the true result, not the mark of an overflow.
    EXPECT_EQ(static_cast<int>(Extended80(-2147483648.9)), INT32_MIN);
}

// Special cases whose results the standard fixes, beside the random ones.
TEST(Extended80, SpecialValues)
{
    const Extended80 inf = Extended80::Infinity();
    const Extended80 zero;
    // Native operands passed through hardware() make the unit compute at run time. The two
    // halvings near denorm_min are ties that go to the even neighbour: half a step becomes 0, and
    // one and a half steps become two.
    const struct {
        const char* what;
        Extended80 got;
        long double want;
    } cases[] = {
        { "inf - inf", inf - inf, hardware(inf) - hardware(inf) },
        { "0 * inf", zero * inf, 0.0L * hardware(inf) },
        { "0 / 0", zero / zero, 0.0L / hardware(zero) },
        { "-0 + -0", -zero + -zero, -0.0L + -0.0L },
        { "1 - 1", Extended80(1) - Extended80(1), 1.0L - hardware(Extended80(1)) },
        { "sqrt(-0)", sqrt(-zero), std::sqrt(-hardware(zero)) },
        { "sqrt(-1)", sqrt(Extended80(-1)), std::sqrt(-hardware(Extended80(1))) },
        { "1 / -0", Extended80(1) / -zero, 1.0L / -hardware(zero) },
        { "max * 2", std::numeric_limits<Extended80>::max() * 2, LDBL_MAX * hardware(Extended80(2)) },
        { "denorm_min / 2", std::numeric_limits<Extended80>::denorm_min() / 2,
            LDBL_TRUE_MIN / hardware(Extended80(2)) },
        { "3 * denorm_min / 2", std::numeric_limits<Extended80>::denorm_min() * 3 / 2,
            LDBL_TRUE_MIN * 3 / hardware(Extended80(2)) },
        { "min - denorm_min",
            std::numeric_limits<Extended80>::min() - std::numeric_limits<Extended80>::denorm_min(),
            LDBL_MIN - LDBL_TRUE_MIN },
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(bits_of(c.got)), show(bits_of(c.want))) << c.what;
    EXPECT_EQ(bits_of(std::numeric_limits<Extended80>::max()), bits_of(LDBL_MAX));
    EXPECT_EQ(bits_of(std::numeric_limits<Extended80>::min()), bits_of(LDBL_MIN));
    EXPECT_EQ(bits_of(std::numeric_limits<Extended80>::epsilon()), bits_of(LDBL_EPSILON));
    EXPECT_EQ(bits_of(std::numeric_limits<Extended80>::denorm_min()), bits_of(LDBL_TRUE_MIN));
}

// The core's long double literals, from their decimal text through quad
// precision (the path a literal takes where long double is quad precision)
// and directly.
#define LITERAL(x)                                                                                           \
    {                                                                                                        \
        x##Q, x##L, #x                                                                                       \
    }
// One decimal in three forms, built by LITERAL: parsed as quad, parsed directly as long double,
// and as text for the failure message.
struct Literal {
    __float128 quad;
    long double native;
    const char* text;
};

TEST(Extended80, LiteralsThroughQuadPrecisionKeepTheirNearestValue)
{
    const Literal literals[] = {
        LITERAL(0.025),
        LITERAL(0.05),
        LITERAL(0.06),
        LITERAL(0.0),
        LITERAL(0.1208650973866179e-2),
        LITERAL(0.12),
        LITERAL(0.15),
        LITERAL(0.17),
        LITERAL(0.18),
        LITERAL(0.2),
        LITERAL(0.5395239384953e-5),
        LITERAL(0.5),
        LITERAL(0.67449),
        LITERAL(1.0364334),
        LITERAL(1.0),
        LITERAL(1.150349),
        LITERAL(1.231739572450155),
        LITERAL(1.281552),
        LITERAL(1.40961),
        LITERAL(1.4395315),
        LITERAL(1.644854),
        LITERAL(1.959964),
        LITERAL(100.0),
        LITERAL(1e-10),
        LITERAL(1e-12),
        LITERAL(2.053749),
        LITERAL(2.326348),
        LITERAL(2.5066282746310005),
        LITERAL(2.575829),
        LITERAL(2147483647.0),
        LITERAL(24.01409824083091),
        LITERAL(4.5),
        LITERAL(4.656613e-10),
        LITERAL(5.5),
        LITERAL(5e-12),
        LITERAL(6.283185307179586477),
        LITERAL(76.18009172947146),
        LITERAL(86.50532032941677),
        LITERAL(95.0),
        LITERAL(0.005),
        LITERAL(8.75),
        LITERAL(0.1),
        LITERAL(1e-300),
        LITERAL(1e300),
        LITERAL(3.4e-4950),
        LITERAL(1.1e4932),
    };
    // Rounding a decimal to 113 bits and then to 64 can differ from rounding it to 64 at once;
    // each literal must come out the same both ways. The list reaches the ends of the range:
    // 3.4e-4950 is only about nine subnormal steps, and 1.1e4932 is just under the largest finite
    // value.
    for (const Literal& l : literals) {
        EXPECT_EQ(show(bits_of(Extended80::FromFloat(l.quad, 113, true))), show(bits_of(l.native))) << l.text;
        EXPECT_EQ(show(bits_of(Extended80::FromFloat(l.native, 64, true))), show(bits_of(l.native)))
            << l.text;
    }
    // A quad value halfway between two 80-bit values: the decimal it came
    // from might lie on either side, so it is refused.
    const __float128 halfway = 1 + 0x1p-64Q;
    // With the last argument true a halfway value throws; with false it goes to the even
    // neighbour. So 1 + 2^-64 falls back to 1, while 1 + 1.5 * 2^-63 rises to 1 + 2^-62.
    EXPECT_THROW((void)Extended80::FromFloat(halfway, 113, true), const char*);
    EXPECT_EQ(bits_of(Extended80::FromFloat(halfway, 113, false)), bits_of(1.0L));
    EXPECT_EQ(bits_of(Extended80::FromFloat(1 + 0x1.8p-63Q, 113, false)), bits_of(1 + 0x1p-62L));
    // Being constexpr, this also proves that the conversion works at compile time, where reaching
    // the throw would stop the build.
    constexpr Extended80 literal = 5e-12L;
    EXPECT_EQ(bits_of(literal), bits_of(5e-12L));
}

// The result of a function of quad precision (libquadmath, 113 bits, within
// an ulp of the true value there) rounded once to the 80-bit format: the
// correctly rounded result, unless the true value lies within 2^-49 of a
// last place of a halfway point. Random arguments meet that only where the
// quad result is a halfway point itself (exp of a tiny x is 1 + x to quad
// precision, and 1 + x can be halfway when x's digits stop near 2^-64):
// there quad precision cannot tell the way, and the argument is skipped.
Bits quad_reference(__float128 value)
{
    return bits_of(static_cast<long double>(value));
}

bool quad_halfway(__float128 value)
{
    const long double rounded = static_cast<long double>(value);
    // The part that rounding dropped. The value is a tie when twice this part equals the gap to
    // the next long double on that side: 1 + 2^-64 rounds to 1, leaves 2^-64, and the gap to 1 +
    // 2^-63 is 2^-63.
    const __float128 rest = value - static_cast<__float128>(rounded);
    if (!std::isfinite(rounded) || rest == 0)
        return false;
    const long double neighbour = std::nextafter(rounded, rest > 0 ? HUGE_VALL : -HUGE_VALL);
    return 2 * rest == static_cast<__float128>(neighbour) - static_cast<__float128>(rounded);
}

// Any NaN matches any other here, since the quad functions need not return the model's sign or
// payload. All other results, signed zeros included, must agree bit for bit.
bool same_result(Bits got, Bits want)
{
    const auto isNaN = [](Bits b) {
        // With all exponent bits set, a significand of exactly the integer bit is infinity;
        // everything else counts as NaN.
        return (b.signExponent & 0x7FFF) == 0x7FFF && b.significand != (std::uint64_t { 1 } << 63);
    };
    return got == want || (isNaN(got) && isNaN(want));
}

// Counts the model's results that are not the correctly rounded ones, and
// shows the first few.
template <typename Model, typename Quad>
long count_misrounded(const char* name, const std::vector<std::array<Extended80, 2>>& arguments,
    Model modelFunction, Quad quadFunction)
{
    // Differences are printed rather than raised as failures; the test fails when the caller
    // compares the returned count with 0. Skipped halfway cases are not part of that count.
    long misrounded = 0;
    for (const auto& [x, y] : arguments) {
        const __float128 quad
            = quadFunction(static_cast<__float128>(hardware(x)), static_cast<__float128>(hardware(y)));
        if (quad_halfway(quad))
            continue;
        const Bits got = bits_of(modelFunction(x, y));
        const Bits want = quad_reference(quad);
        if (!same_result(got, want) && ++misrounded <= 3)
            std::cout << "    " << name << "(" << show(bits_of(x)) << ", " << show(bits_of(y)) << "): model "
                      << show(got) << ", correctly rounded " << show(want) << "\n";
    }
    return misrounded;
}

std::vector<std::array<Extended80, 2>> single(const std::vector<Extended80>& xs)
{
    // Pads each argument with a zero that the unary functions ignore, so that they share the
    // two-argument harness.
    std::vector<std::array<Extended80, 2>> pairs;
    for (const Extended80& x : xs)
        pairs.push_back({ x, Extended80() });
    return pairs;
}

long misrounded_exp(const std::vector<Extended80>& xs)
{
    return count_misrounded(
        "exp", single(xs), [](Extended80 x, Extended80) { return exp(x); },
        [](__float128 x, __float128) { return expq(x); });
}

long misrounded_log(const std::vector<Extended80>& xs)
{
    return count_misrounded(
        "log", single(xs), [](Extended80 x, Extended80) { return log(x); },
        [](__float128 x, __float128) { return logq(x); });
}

long misrounded_pow(const std::vector<std::array<Extended80, 2>>& pairs)
{
    return count_misrounded(
        "pow", pairs, [](Extended80 x, Extended80 y) { return pow(x, y); },
        [](__float128 x, __float128 y) { return powq(x, y); });
}

// The arguments that the statistics give exp, log and pow: the uniforms of
// the normal draw (log u), variances, shapes and probabilities of the
// distributions, and cube roots.
TEST(Extended80, ExpLogPowOnTheCoresArgumentsAreCorrectlyRounded)
{
    std::mt19937_64 random(10);
    const long count = 200000 * rounds();
    std::vector<Extended80> uniforms;
    for (long i = 0; i < count; ++i) {
        // z runs from 1 to 2147483562, and the scaled value stays strictly between 0 and 1, so its
        // logarithm is finite and negative.
        const auto z = static_cast<std::int32_t>(1 + random() % 2147483562);
        uniforms.push_back(Extended80(z) * 4.656613e-10L);
    }
    // The smallest uniforms are tested one by one. They give the largest logarithms in magnitude,
    // about -21.5 for z = 1, and random draws would hardly ever reach them.
    for (std::int32_t z = 1; z <= 4096; ++z)
        uniforms.push_back(Extended80(z) * 4.656613e-10L);
    EXPECT_EQ(misrounded_log(uniforms), 0);

    std::vector<Extended80> moderate;
    // Setting the lowest bit keeps the argument from being 0. The values spread over binary
    // exponents from about -32 to 31, on both sides of 1.
    for (long i = 0; i < count; ++i)
        moderate.push_back(model(std::ldexp(
            static_cast<long double>(random() | 1) / 0x1p64L, static_cast<int>(random() % 64) - 32)));
    EXPECT_EQ(misrounded_log(moderate), 0);

    std::vector<Extended80> exponents { Extended80(1), Extended80(-1), Extended80(0) };
    // Spreads the exponents evenly over -45 to 45.
    for (long i = 0; i < count; ++i)
        exponents.push_back(model((static_cast<long double>(random()) / 0x1p64L - 0.5L) * 90));
    EXPECT_EQ(misrounded_exp(exponents), 0);

    // One third rounded to 80 bits. Model and reference both receive this rounded value, so the
    // check concerns pow with that exponent, not the exact cube root.
    const Extended80 third = Extended80(1) / Extended80(3);
    std::vector<std::array<Extended80, 2>> cubeRoots;
    for (long i = 0; i < count; ++i)
        cubeRoots.push_back({ model(static_cast<long double>(random()) / 0x1p64L * 4), third });
    EXPECT_EQ(misrounded_pow(cubeRoots), 0);
}

// Over the whole range: every kind of operand, subnormal and overflowing
// results, special values.
TEST(Extended80, ExpLogPowOverTheirRangeAreCorrectlyRounded)
{
    Operands operands(11);
    // A second generator with its own seed keeps pow's exponent independent of its base.
    Operands second(12);
    const long count = 100000 * rounds();
    std::vector<Extended80> any;
    std::vector<Extended80> exponents;
    std::vector<std::array<Extended80, 2>> pairs;
    for (long i = 0; i < count; ++i) {
        any.push_back(operands.any());
        // For most operands from any(), exp is just 1, 0 or infinity. The other half has
        // magnitudes from 2^-15 to just below 2^14 = 16384, which passes the overflow point near
        // 11356 and its negative counterpart.
        exponents.push_back(i % 2
                ? operands.any()
                : operands.finite(static_cast<std::uint16_t>(0x3FF0 + operands.bits64() % 29)));
        // Half the exponents stay below 32 in magnitude, so that many powers of the wide-ranging
        // bases remain finite and nonzero.
        pairs.push_back({ operands.any(), i % 2 ? second.near_unity() : second.any() });
    }
    EXPECT_EQ(misrounded_log(any), 0);
    EXPECT_EQ(misrounded_exp(exponents), 0);
    EXPECT_EQ(misrounded_pow(pairs), 0);
}

TEST(Extended80, DecomposesAsTheNativeReader)
{
    Operands operands(13);
    // The number of operands is fixed here and not scaled by rounds(). An assertion ends the test
    // at the first mismatch.
    for (int i = 0; i < 100000; ++i) {
        const Extended80 x = operands.any();
        const ExtendedParts got = DecomposeExtended(x);
        const ExtendedParts want = DecomposeExtended(hardware(x));
        ASSERT_TRUE(got.kind == want.kind && got.negative == want.negative
            && got.significand == want.significand && got.exponent == want.exponent)
            << show(bits_of(x));
        // Only finite values are compared by value, since a NaN would not equal itself.
        if (got.kind == ExtendedParts::Kind::Finite) {
            ASSERT_EQ(hardware(x), static_cast<long double>(x));
        }
    }
}

} // namespace
} // namespace kelvane
