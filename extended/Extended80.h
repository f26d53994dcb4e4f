// Extended80: the x87 80-bit extended format in software, bit for bit as the
// x87 unit computes it at extended precision and rounding to nearest: a
// 64-bit significand with an explicit integer bit, a 15-bit exponent with
// subnormals, signed zeros, infinities and NaNs (propagated as the x87 unit
// propagates them, with its "indefinite" NaN for invalid operations).
// Addition, subtraction, multiplication, division and square root round once
// to nearest, ties to even; exp, log and pow are computed with about 120 bits
// and then rounded once.
//
// Kelvane's reports are defined by extended arithmetic. Where the compiler
// has no 80-bit type (WebAssembly's long double is 128-bit quad precision)
// this class stands in for it (extended/Extended.h), so that every figure,
// and so every printed digit, is the desktop's. It is written here rather
// than taken from a library because exactness is the point: nothing packaged
// in Debian models the 80-bit format exactly and compiles to WebAssembly.
// Everything is integer arithmetic on the fields (unsigned __int128 for the
// double-width products), so the results depend on no floating-point unit.
#pragma once

#include "extended/ExtendedParts.h"

#include <bit>
#include <cfloat>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace kelvane {

class Extended80 {
public:
    using Wide = unsigned __int128;

    static constexpr int kBias = 16383;
    static constexpr int kFractionBits = 63;
    static constexpr std::uint16_t kMaxBiased = 0x7FFF;
    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t { 1 } << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t { 1 } << 62;
    // The power of two of a significand's last bit: for subnormals and the
    // smallest normal exponent, and for the largest finite exponent.
    static constexpr int kMinExponent = 1 - kBias - kFractionBits;
    static constexpr int kMaxExponent = kMaxBiased - 1 - kBias - kFractionBits;

    constexpr Extended80() = default;

    template <std::integral I>
    constexpr Extended80(I value) // NOLINT: converts implicitly, as integers convert to long double
    {
        const bool negative = value < 0;
        const auto magnitude = negative ? std::uint64_t { 0 } - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
        *this = magnitude == 0 ? Extended80() : Round(negative, 0, magnitude);
    }

    constexpr Extended80(double value); // NOLINT: exact, as double converts to long double
    constexpr Extended80(float value) // NOLINT
        : Extended80(static_cast<double>(value))
    {
    }

    // A long double literal (5e-12L). Where long double is wider than 80
    // bits the literal was first rounded to that format: rounding it again
    // gives the literal's own nearest 80-bit value unless the wider value
    // lies exactly halfway between two 80-bit values, which then refuses to
    // compile (write the literal with more digits). consteval keeps runtime
    // long double values out of code built with this type.
    consteval Extended80(long double value); // NOLINT

    // The value of any binary floating-point type with `digits` significand
    // bits, rounded to nearest. `refuseTies`: fail constant evaluation where
    // the value lies halfway between two 80-bit values.
    template <typename Float> static constexpr Extended80 FromFloat(Float value, int digits, bool refuseTies);

    static constexpr Extended80 FromBits(std::uint16_t signExponent, std::uint64_t significand)
    {
        Extended80 x;
        x.m_signExponent = signExponent;
        x.m_significand = significand;
        return x;
    }
#if LDBL_MANT_DIG == 64
    // Where long double is the x87 format itself: the same 80 bits.
    static Extended80 FromX87(long double x)
    {
        std::uint64_t significand = 0;
        std::uint16_t signExponent = 0;
        std::memcpy(&significand, &x, sizeof significand);
        std::memcpy(
            &signExponent, reinterpret_cast<const char*>(&x) + sizeof significand, sizeof signExponent);
        return FromBits(signExponent, significand);
    }
    long double ToX87() const
    {
        long double x = 0;
        std::memcpy(&x, &m_significand, sizeof m_significand);
        std::memcpy(
            reinterpret_cast<char*>(&x) + sizeof m_significand, &m_signExponent, sizeof m_signExponent);
        return x;
    }
#endif
    constexpr std::uint16_t SignExponent() const
    {
        return m_signExponent;
    }
    constexpr std::uint64_t Significand() const
    {
        return m_significand;
    }

    explicit constexpr operator double() const;
    explicit constexpr operator float() const
    {
        return static_cast<float>(static_cast<double>(*this));
    }
    // Exact where long double holds the 80-bit values (x87, quad precision);
    // a NaN loses its payload.
    explicit constexpr operator long double() const;
    // Truncates toward zero. Out of range and NaN give the x87 unit's
    // "integer indefinite", the most negative value of a signed type.
    template <std::integral I> explicit constexpr operator I() const;

    // Classes of values. Encodings that no operation produces and that the
    // x87 unit refuses as operands (a clear integer bit with a nonzero
    // exponent) count as NaN, as std::isnan reports them.
    constexpr bool IsNaN() const
    {
        return Biased() == kMaxBiased ? m_significand != kIntegerBit
                                      : Biased() != 0 && (m_significand & kIntegerBit) == 0;
    }
    constexpr bool IsInfinite() const
    {
        return Biased() == kMaxBiased && m_significand == kIntegerBit;
    }
    constexpr bool IsFinite() const
    {
        return Biased() != kMaxBiased && !IsNaN();
    }
    constexpr bool IsZero() const
    {
        return Biased() == 0 && m_significand == 0;
    }
    constexpr bool Negative() const
    {
        return (m_signExponent & kSignBit) != 0;
    }

    static constexpr Extended80 Infinity(bool negative = false)
    {
        return FromBits(static_cast<std::uint16_t>(kMaxBiased | (negative ? kSignBit : 0)), kIntegerBit);
    }
    // The x87 unit's answer to an invalid operation (0/0, inf - inf,
    // sqrt(-1)): the negative quiet NaN "real indefinite".
    static constexpr Extended80 Indefinite()
    {
        return FromBits(kMaxBiased | kSignBit, kIntegerBit | kQuietBit);
    }

    constexpr Extended80 operator-() const
    {
        return FromBits(static_cast<std::uint16_t>(m_signExponent ^ kSignBit), m_significand);
    }
    constexpr Extended80 operator+() const
    {
        return *this;
    }

    friend constexpr Extended80 operator+(Extended80 a, Extended80 b)
    {
        return Add(a, b, false);
    }
    friend constexpr Extended80 operator-(Extended80 a, Extended80 b)
    {
        return Add(a, b, true);
    }
    friend constexpr Extended80 operator*(Extended80 a, Extended80 b)
    {
        return Multiply(a, b);
    }
    friend constexpr Extended80 operator/(Extended80 a, Extended80 b)
    {
        return Divide(a, b);
    }
    constexpr Extended80& operator+=(Extended80 b)
    {
        return *this = *this + b;
    }
    constexpr Extended80& operator-=(Extended80 b)
    {
        return *this = *this - b;
    }
    constexpr Extended80& operator*=(Extended80 b)
    {
        return *this = *this * b;
    }
    constexpr Extended80& operator/=(Extended80 b)
    {
        return *this = *this / b;
    }

    friend constexpr bool operator==(Extended80 a, Extended80 b)
    {
        return Compare(a, b) == 0;
    }
    friend constexpr std::partial_ordering operator<=>(Extended80 a, Extended80 b)
    {
        return Compare(a, b);
    }

    // A value rounded once from significand * 2^exponent, the significand of
    // any width. Where the significand is not exact its last bit must be a
    // sticky bit (set when anything was dropped) below the bits kept.
    static constexpr Extended80 Round(bool negative, int exponent, Wide significand);

    // A significand rounded to nearest, ties to even, to `precision` bits
    // whose last bit stands at a power of two not below minExponent:
    // value = significand * 2^exponent.
    struct Rounded {
        Wide significand;
        int exponent;
    };
    static constexpr Rounded RoundSignificand(Wide significand, int exponent, int precision, int minExponent);

    static constexpr int BitLength(Wide x)
    {
        const auto high = static_cast<std::uint64_t>(x >> 64);
        return high != 0 ? 128 - std::countl_zero(high)
                         : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
    }

private:
    constexpr int Biased() const
    {
        return m_signExponent & kMaxBiased;
    }
    // The power of two of the last significand bit of a finite value.
    constexpr int Exponent() const
    {
        return (Biased() == 0 ? 1 : Biased()) - kBias - kFractionBits;
    }
    // The operand NaN that the x87 unit passes on, made quiet, or the
    // indefinite NaN for the encodings it refuses.
    constexpr Extended80 Quieted() const
    {
        if (Biased() != kMaxBiased || (m_significand & kIntegerBit) == 0)
            return Indefinite();
        return FromBits(m_signExponent, m_significand | kQuietBit);
    }
    static constexpr Extended80 PropagateNaN(Extended80 a, Extended80 b);
    static constexpr Extended80 Add(Extended80 a, Extended80 b, bool subtract);
    static constexpr Extended80 Multiply(Extended80 a, Extended80 b);
    static constexpr Extended80 Divide(Extended80 a, Extended80 b);
    static constexpr std::partial_ordering Compare(Extended80 a, Extended80 b);

    std::uint64_t m_significand = 0;
    std::uint16_t m_signExponent = 0;
};

} // namespace kelvane

template <> class std::numeric_limits<kelvane::Extended80> {
    using T = kelvane::Extended80;

public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr std::float_round_style round_style = std::round_to_nearest;
    static constexpr T min() { return T::FromBits(1, T::kIntegerBit); }
    static constexpr T max() { return T::FromBits(T::kMaxBiased - 1, ~std::uint64_t { 0 }); }
    static constexpr T lowest() { return -max(); }
    static constexpr T epsilon() { return T::FromBits(T::kBias - 63, T::kIntegerBit); }
    static constexpr T infinity() { return T::Infinity(); }
    static constexpr T quiet_NaN() { return T::FromBits(T::kMaxBiased, T::kIntegerBit | T::kQuietBit); }
    static constexpr T denorm_min() { return T::FromBits(0, 1); }
};

namespace kelvane {

constexpr Extended80::Rounded Extended80::RoundSignificand(
    Wide significand, int exponent, int precision, int minExponent)
{
    if (significand == 0)
        return { 0, minExponent };
    int target = exponent + BitLength(significand) - precision;
    if (target < minExponent)
        target = minExponent;
    const int shift = target - exponent;
    if (shift <= 0)
        return { significand << -shift, target };
    Wide kept = 0;
    bool up = false;
    if (shift < 128) {
        kept = significand >> shift;
        const Wide rest = significand & ((Wide { 1 } << shift) - 1);
        const Wide half = Wide { 1 } << (shift - 1);
        up = rest > half || (rest == half && (kept & 1) != 0);
    } else if (shift == 128) {
        up = significand > (Wide { 1 } << 127);
    }
    kept += up;
    if (kept == Wide { 1 } << precision) {
        kept >>= 1;
        ++target;
    }
    return { kept, target };
}

constexpr Extended80 Extended80::Round(bool negative, int exponent, Wide significand)
{
    const std::uint16_t sign = negative ? kSignBit : 0;
    const Rounded r = RoundSignificand(significand, exponent, 64, kMinExponent);
    if (r.significand == 0)
        return FromBits(sign, 0);
    if (r.exponent > kMaxExponent)
        return Infinity(negative);
    const auto bits = static_cast<std::uint64_t>(r.significand);
    const int biased = (bits & kIntegerBit) != 0 ? r.exponent - kMinExponent + 1 : 0;
    return FromBits(static_cast<std::uint16_t>(sign | biased), bits);
}

constexpr Extended80::Extended80(double value)
{
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t { 1 } << 52) - 1);
    const std::uint16_t sign = negative ? kSignBit : 0;
    if (biased == 0x7FF) {
        // Loading a signaling NaN makes it quiet; the payload moves up.
        *this = fraction == 0 ? Infinity(negative)
                              : FromBits(kMaxBiased | sign, kIntegerBit | kQuietBit | (fraction << 11));
        return;
    }
    if (biased == 0) {
        *this = fraction == 0 ? FromBits(sign, 0) : Round(negative, -1074, fraction);
        return;
    }
    *this = Round(negative, biased - 1075, fraction | (std::uint64_t { 1 } << 52));
}

template <typename Float> constexpr Extended80 Extended80::FromFloat(Float value, int digits, bool refuseTies)
{
    if (value != value)
        return FromBits(kMaxBiased, kIntegerBit | kQuietBit);
    const bool negative
        = value < 0 || (value == 0 && __builtin_copysignl(1.0L, static_cast<long double>(value)) < 0);
    Float a = negative ? -value : value;
    if (a == 0)
        return FromBits(negative ? kSignBit : 0, 0);
    if (a > std::numeric_limits<double>::max() && a + a == a)
        return Infinity(negative);
    // Scaled by powers of two, which is exact, until a is a whole number of
    // exactly `digits` bits.
    Float top = 1;
    for (int i = 0; i < digits; ++i)
        top = top * 2;
    int exponent = 0;
    while (a >= top) {
        a = a / 2;
        ++exponent;
    }
    while (a * 2 < top) {
        a = a * 2;
        --exponent;
    }
    const auto significand = static_cast<Wide>(a);
    if (refuseTies && digits > 64) {
        const int shift = digits - 64;
        const Wide rest = significand & ((Wide { 1 } << shift) - 1);
        if (rest == Wide { 1 } << (shift - 1))
            throw "the literal lies halfway between two 80-bit values: give it more digits";
    }
    return Round(negative, exponent, significand);
}

consteval Extended80::Extended80(long double value)
    : Extended80(FromFloat(value, std::numeric_limits<long double>::digits, true))
{
}

constexpr Extended80::operator double() const
{
    const std::uint64_t sign = Negative() ? std::uint64_t { 1 } << 63 : 0;
    if (IsNaN()) {
        const Extended80 q = Quieted();
        const std::uint64_t qsign = q.Negative() ? std::uint64_t { 1 } << 63 : 0;
        return __builtin_bit_cast(double,
            qsign | (std::uint64_t { 0x7FF } << 52)
                | ((q.m_significand >> 11) & ((std::uint64_t { 1 } << 52) - 1)));
    }
    if (IsInfinite())
        return __builtin_bit_cast(double, sign | (std::uint64_t { 0x7FF } << 52));
    const Rounded r = RoundSignificand(m_significand, Exponent(), 53, -1074);
    const auto bits = static_cast<std::uint64_t>(r.significand);
    if (bits == 0)
        return __builtin_bit_cast(double, sign);
    if ((bits >> 52) == 0)
        return __builtin_bit_cast(double, sign | bits);
    const int biased = r.exponent + 1075;
    if (biased >= 0x7FF)
        return __builtin_bit_cast(double, sign | (std::uint64_t { 0x7FF } << 52));
    return __builtin_bit_cast(double,
        sign | (static_cast<std::uint64_t>(biased) << 52) | (bits & ((std::uint64_t { 1 } << 52) - 1)));
}

constexpr Extended80::operator long double() const
{
    static_assert(std::numeric_limits<long double>::digits >= 64
            && std::numeric_limits<long double>::min_exponent
                <= std::numeric_limits<Extended80>::min_exponent,
        "long double does not hold the 80-bit values");
    if (IsNaN())
        return Negative() ? -std::numeric_limits<long double>::quiet_NaN()
                          : std::numeric_limits<long double>::quiet_NaN();
    if (IsInfinite())
        return Negative() ? -std::numeric_limits<long double>::infinity()
                          : std::numeric_limits<long double>::infinity();
    // Scaling by powers of two is exact: every step is a value of the
    // 80-bit format, so of long double.
    long double value = static_cast<long double>(m_significand);
    for (int e = Exponent(); e > 0; --e)
        value = value * 2;
    for (int e = Exponent(); e < 0 && value != 0; ++e)
        value = value / 2;
    return Negative() ? -value : value;
}

template <std::integral I> constexpr Extended80::operator I() const
{
    using Limits = std::numeric_limits<I>;
    constexpr I kIndefinite = Limits::is_signed ? Limits::min() : I {};
    if (!IsFinite())
        return kIndefinite;
    const int e = Exponent();
    std::uint64_t magnitude = 0;
    if (e >= 0) {
        if (m_significand != 0 && e + BitLength(m_significand) > Limits::digits)
            return kIndefinite;
        magnitude = m_significand << e;
    } else if (e > -64) {
        magnitude = m_significand >> -e;
    }
    if (Negative()) {
        if constexpr (Limits::is_signed) {
            if (magnitude > static_cast<std::uint64_t>(Limits::max()) + 1)
                return kIndefinite;
            return static_cast<I>(std::uint64_t { 0 } - magnitude);
        } else {
            return magnitude == 0 ? I {} : kIndefinite;
        }
    }
    if (magnitude > static_cast<std::uint64_t>(Limits::max()))
        return kIndefinite;
    return static_cast<I>(magnitude);
}

constexpr Extended80 Extended80::PropagateNaN(Extended80 a, Extended80 b)
{
    const auto proper
        = [](Extended80 x) { return x.Biased() == kMaxBiased && (x.m_significand & kIntegerBit) != 0; };
    if ((a.IsNaN() && !proper(a)) || (b.IsNaN() && !proper(b)))
        return Indefinite();
    if (!b.IsNaN())
        return a.Quieted();
    if (!a.IsNaN())
        return b.Quieted();
    // Two NaNs: a quiet one before a signaling one, then the larger
    // significand, then the positive sign.
    const bool aQuiet = (a.m_significand & kQuietBit) != 0;
    const bool bQuiet = (b.m_significand & kQuietBit) != 0;
    if (aQuiet != bQuiet)
        return aQuiet ? a : b;
    if (a.m_significand != b.m_significand)
        return (a.m_significand > b.m_significand ? a : b).Quieted();
    return (a.Negative() ? b : a).Quieted();
}

constexpr Extended80 Extended80::Add(Extended80 a, Extended80 b, bool subtract)
{
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (subtract)
        b = -b;
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite() && a.Negative() != b.Negative())
            return Indefinite();
        return a.IsInfinite() ? a : b;
    }
    const bool aZero = a.m_significand == 0;
    const bool bZero = b.m_significand == 0;
    if (aZero && bZero)
        return FromBits(a.Negative() && b.Negative() ? kSignBit : 0, 0);
    if (aZero)
        return Round(b.Negative(), b.Exponent(), b.m_significand);
    if (bZero)
        return Round(a.Negative(), a.Exponent(), a.m_significand);
    if (a.Exponent() < b.Exponent()) {
        const Extended80 t = a;
        a = b;
        b = t;
    }
    // 62 guard bits; what falls off the smaller operand leaves a sticky bit,
    // which keeps the sum or difference odd and so off every rounding
    // boundary it should not sit on.
    const int shift = a.Exponent() - b.Exponent();
    const Wide big = Wide { a.m_significand } << 62;
    Wide small = Wide { b.m_significand } << 62;
    if (shift >= 128) {
        small = 1;
    } else if (shift > 0) {
        const bool lost = (small & ((Wide { 1 } << shift) - 1)) != 0;
        small = (small >> shift) | (lost ? 1 : 0);
    }
    const int exponent = a.Exponent() - 62;
    if (a.Negative() == b.Negative())
        return Round(a.Negative(), exponent, big + small);
    if (big == small)
        return Extended80();
    return big > small ? Round(a.Negative(), exponent, big - small)
                       : Round(b.Negative(), exponent, small - big);
}

constexpr Extended80 Extended80::Multiply(Extended80 a, Extended80 b)
{
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero())
            return Indefinite();
        return Infinity(negative);
    }
    if (a.m_significand == 0 || b.m_significand == 0)
        return FromBits(negative ? kSignBit : 0, 0);
    return Round(negative, a.Exponent() + b.Exponent(), Wide { a.m_significand } * b.m_significand);
}

constexpr Extended80 Extended80::Divide(Extended80 a, Extended80 b)
{
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const bool negative = a.Negative() != b.Negative();
    const std::uint16_t sign = negative ? kSignBit : 0;
    if (a.IsInfinite())
        return b.IsInfinite() ? Indefinite() : Infinity(negative);
    if (b.IsInfinite())
        return FromBits(sign, 0);
    if (b.m_significand == 0)
        return a.m_significand == 0 ? Indefinite() : Infinity(negative);
    if (a.m_significand == 0)
        return FromBits(sign, 0);
    // Normalised significands: the quotient of a * 2^64 by b has 64 or 65
    // bits; two more bits and a sticky bit follow from the remainder.
    const int aZeros = std::countl_zero(a.m_significand);
    const int bZeros = std::countl_zero(b.m_significand);
    const std::uint64_t divisor = b.m_significand << bZeros;
    const Wide dividend = Wide { a.m_significand << aZeros } << 64;
    Wide quotient = dividend / divisor;
    Wide remainder = dividend % divisor;
    for (int i = 0; i < 2; ++i) {
        remainder <<= 1;
        const bool bit = remainder >= divisor;
        if (bit)
            remainder -= divisor;
        quotient = (quotient << 1) | (bit ? 1 : 0);
    }
    quotient = (quotient << 1) | (remainder != 0 ? 1 : 0);
    const int exponent = (a.Exponent() - aZeros) - (b.Exponent() - bZeros) - 64 - 3;
    return Round(negative, exponent, quotient);
}

constexpr std::partial_ordering Extended80::Compare(Extended80 a, Extended80 b)
{
    if (a.IsNaN() || b.IsNaN())
        return std::partial_ordering::unordered;
    const bool aZero = a.m_significand == 0 && a.Biased() != kMaxBiased;
    const bool bZero = b.m_significand == 0 && b.Biased() != kMaxBiased;
    if (aZero && bZero)
        return std::partial_ordering::equivalent;
    if (a.Negative() != b.Negative() || aZero || bZero) {
        const int aSign = aZero ? 0 : (a.Negative() ? -1 : 1);
        const int bSign = bZero ? 0 : (b.Negative() ? -1 : 1);
        return aSign <=> bSign;
    }
    // Same sign: the magnitudes order as (exponent, significand), with
    // subnormals at the smallest normal exponent.
    const int aExponent = a.Biased() == 0 ? 1 : a.Biased();
    const int bExponent = b.Biased() == 0 ? 1 : b.Biased();
    std::partial_ordering magnitude
        = aExponent != bExponent ? aExponent <=> bExponent : a.m_significand <=> b.m_significand;
    if (a.Negative())
        magnitude = 0 <=> magnitude;
    return magnitude;
}

// The value's parts for code that reads it exactly (the number formatting).
constexpr ExtendedParts DecomposeExtended(const Extended80& value)
{
    ExtendedParts parts;
    parts.negative = value.Negative();
    if (value.IsNaN()) {
        parts.kind = ExtendedParts::Kind::NaN;
    } else if (value.IsInfinite()) {
        parts.kind = ExtendedParts::Kind::Infinite;
    } else if (value.Significand() != 0) {
        const int biased = value.SignExponent() & Extended80::kMaxBiased;
        parts.kind = ExtendedParts::Kind::Finite;
        parts.significand = value.Significand();
        parts.exponent = (biased == 0 ? 1 : biased) - Extended80::kBias - Extended80::kFractionBits;
    }
    return parts;
}

// Functions of the value, found unqualified (sqrt(x)) like the standard
// library's for long double.
constexpr Extended80 fabs(Extended80 x)
{
    return Extended80::FromBits(x.SignExponent() & Extended80::kMaxBiased, x.Significand());
}
constexpr bool isnan(Extended80 x)
{
    return x.IsNaN();
}
constexpr bool isinf(Extended80 x)
{
    return x.IsInfinite();
}
constexpr bool isfinite(Extended80 x)
{
    return x.IsFinite();
}
constexpr bool signbit(Extended80 x)
{
    return x.Negative();
}
// The nearest whole number, ties to even (the default rounding mode).
constexpr Extended80 nearbyint(Extended80 x);
constexpr Extended80 nextafter(Extended80 x, Extended80 y);
Extended80 sqrt(Extended80 x);
Extended80 exp(Extended80 x);
Extended80 log(Extended80 x);
Extended80 pow(Extended80 x, Extended80 y);

// The neighbour of x in the direction of y. The encodings of one sign are
// ordered as their magnitudes, the integer bit set from the smallest normal
// exponent on, so a step is one more or one less in the encoding.
constexpr Extended80 nextafter(Extended80 x, Extended80 y)
{
    if (x.IsNaN() || y.IsNaN())
        return x + y;
    if (x == y)
        return y;
    if (x.IsZero())
        return Extended80::FromBits(y.Negative() ? Extended80::kSignBit : 0, 1);
    constexpr std::uint64_t kAllOnes = ~std::uint64_t { 0 };
    std::uint16_t signExponent = x.SignExponent();
    std::uint64_t significand = x.Significand();
    const bool normal = (signExponent & Extended80::kMaxBiased) != 0;
    if ((y > x) != x.Negative()) {
        if (significand == kAllOnes || (!normal && significand == Extended80::kIntegerBit - 1)) {
            significand = Extended80::kIntegerBit;
            ++signExponent;
        } else {
            ++significand;
        }
    } else if (normal && significand == Extended80::kIntegerBit) {
        --signExponent;
        significand = (signExponent & Extended80::kMaxBiased) != 0 ? kAllOnes : Extended80::kIntegerBit - 1;
    } else {
        --significand;
    }
    return Extended80::FromBits(signExponent, significand);
}

constexpr Extended80 nearbyint(Extended80 x)
{
    if (!x.IsFinite())
        return x.IsNaN() ? x + x : x;
    const int e = (x.SignExponent() & Extended80::kMaxBiased) - Extended80::kBias - Extended80::kFractionBits;
    if (e >= 0 || x.Significand() == 0)
        return x;
    const Extended80::Rounded r = Extended80::RoundSignificand(x.Significand(), e, 64, 0);
    if (r.significand == 0)
        return Extended80::FromBits(x.SignExponent() & Extended80::kSignBit, 0);
    return Extended80::Round(x.Negative(), r.exponent, r.significand);
}

} // namespace kelvane
