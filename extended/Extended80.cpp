#include "extended/Extended80.h"

#include <array>
#include <cassert>
#include <cmath>

namespace kelvane {
namespace {

using Wide = Extended80::Wide;

// Square root of a 128-bit whole number, digit by digit: the root and the
// remainder.
struct WholeRoot {
    std::uint64_t root;
    Wide remainder;
};

WholeRoot whole_root(Wide x)
{
    Wide root = 0;
    Wide bit = Wide { 1 } << 126;
    while (bit > x)
        bit >>= 2;
    while (bit != 0) {
        if (x >= root + bit) {
            x -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return { static_cast<std::uint64_t>(root), x };
}

// A working real of exp, log and pow: significand * 2^exponent with a
// 128-bit significand whose top bit is set (or zero). Every operation
// truncates, losing at most a few units of 2^-126 relative; the results are
// rounded to the 80-bit format only once, at the end.
struct Real {
    bool negative = false;
    int exponent = 0;
    Wide significand = 0;
};

Real normalised(bool negative, int exponent, Wide significand)
{
    if (significand == 0)
        return {};
    const int shift = 128 - Extended80::BitLength(significand);
    return { negative, exponent - shift, significand << shift };
}

Real real_of(Extended80 x)
{
    const int biased = x.SignExponent() & Extended80::kMaxBiased;
    const int exponent = (biased == 0 ? 1 : biased) - Extended80::kBias - Extended80::kFractionBits;
    return normalised(x.Negative(), exponent, x.Significand());
}

Real real_of(long long n)
{
    const bool negative = n < 0;
    return normalised(
        negative, 0, negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n));
}

Extended80 rounded(const Real& x)
{
    return x.significand == 0 ? Extended80() : Extended80::Round(x.negative, x.exponent, x.significand);
}

double approximate(const Real& x)
{
    const double d
        = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(x.significand >> 64)), x.exponent + 64);
    return x.negative ? -d : d;
}

Real multiply(const Real& a, const Real& b)
{
    if (a.significand == 0 || b.significand == 0)
        return {};
    const auto ah = static_cast<std::uint64_t>(a.significand >> 64);
    const auto al = static_cast<std::uint64_t>(a.significand);
    const auto bh = static_cast<std::uint64_t>(b.significand >> 64);
    const auto bl = static_cast<std::uint64_t>(b.significand);
    const Wide hh = Wide { ah } * bh;
    const Wide hl = Wide { ah } * bl;
    const Wide lh = Wide { al } * bh;
    const Wide ll = Wide { al } * bl;
    const Wide middle = (ll >> 64) + static_cast<std::uint64_t>(hl) + static_cast<std::uint64_t>(lh);
    Wide high = hh + (hl >> 64) + (lh >> 64) + (middle >> 64);
    int exponent = a.exponent + b.exponent + 128;
    if ((high >> 127) == 0) {
        high = (high << 1) | ((middle >> 63) & 1);
        --exponent;
    }
    return { a.negative != b.negative, exponent, high };
}

Real add(Real a, Real b)
{
    if (b.significand == 0)
        return a;
    if (a.significand == 0)
        return b;
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        const Real t = a;
        a = b;
        b = t;
    }
    const int shift = a.exponent - b.exponent + 1;
    const Wide big = a.significand >> 1;
    const Wide small = shift >= 128 ? 0 : b.significand >> shift;
    if (a.negative == b.negative)
        return normalised(a.negative, a.exponent + 1, big + small);
    return normalised(a.negative, a.exponent + 1, big - small);
}

Real negated(Real x)
{
    x.negative = !x.negative;
    return x;
}

Real scaled(Real x, int powerOfTwo)
{
    if (x.significand != 0)
        x.exponent += powerOfTwo;
    return x;
}

// x / n for a small whole n > 0, the quotient's bits below the first 128
// taken from the remainder.
Real divided(const Real& x, std::uint64_t n)
{
    if (x.significand == 0)
        return {};
    Wide quotient = x.significand / n;
    const Wide remainder = x.significand % n;
    const int shift = 128 - Extended80::BitLength(quotient);
    quotient = (quotient << shift) | ((remainder << shift) / n);
    return { x.negative, x.exponent - shift, quotient };
}

// 1 / n for the series' whole divisors: multiplying by a reciprocal made
// once costs a fraction of the 128-bit division it replaces, which took a
// third of the time of exp and log.
Real reciprocal_of_whole(std::uint64_t n)
{
    static const std::array<Real, 64> kTable = [] {
        std::array<Real, 64> table {};
        for (std::uint64_t d = 1; d < table.size(); ++d)
            table[d] = divided(real_of(1), d);
        return table;
    }();
    return n < kTable.size() ? kTable[n] : divided(real_of(1), n);
}

// 1 / b by Newton's iteration r + r (1 - b r) from a double estimate, each
// step doubling the correct bits: 53, 106, past 128.
Real reciprocal(const Real& b)
{
    const Real one = real_of(1);
    Real r = real_of(Extended80(1 / approximate(b)));
    for (int step = 0; step < 2; ++step)
        r = add(r, multiply(r, add(one, negated(multiply(b, r)))));
    return r;
}

// ln 2 to 128 bits, truncated: 0.B17217F7D1CF79ABC9E3B39803F2F6AF... (hex).
const Real kLn2 { false, -128, (Wide { 0xB17217F7D1CF79ABu } << 64) | 0xC9E3B39803F2F6AFu };

// The sum of the series until its terms fall below 2^-132 of its first.
template <typename NextTerm> Real series(Real sum, Real term, NextTerm next)
{
    const int floor = sum.exponent - 132;
    for (int n = 1; term.significand != 0 && term.exponent > floor; ++n) {
        term = next(term, n);
        sum = add(sum, term);
    }
    return sum;
}

// ln(f / c) = 2 artanh(s) = 2 (s + s^3/3 + s^5/5 + ...) for f, c > 0, with
// s = (f - c)/(f + c); f - c and f + c are exact for the f and c below.
Real log_ratio(const Real& f, const Real& c)
{
    const Real numerator = add(f, negated(c));
    if (numerator.significand == 0)
        return {};
    const Real s = multiply(numerator, reciprocal(add(f, c)));
    const Real s2 = multiply(s, s);
    Real power = s;
    const Real sum = series(s, s, [&](const Real&, int n) {
        power = multiply(power, s2);
        return multiply(power, reciprocal_of_whole(static_cast<std::uint64_t>(2 * n + 1)));
    });
    return scaled(sum, 1);
}

// e^r by its Taylor series.
Real exp_series(const Real& r)
{
    const Real one = real_of(1);
    return series(one, one, [&](const Real& term, int n) {
        return multiply(multiply(term, r), reciprocal_of_whole(static_cast<std::uint64_t>(n)));
    });
}

// exp and log first move their argument to within 1/128 of a point j/64 and
// take that point's value from a table, so that their series need about a
// third of the terms (|s| < 0.0056 for log, |r| < 0.008 for exp). The tables
// are made once by the same series around 0 and 1, with the same accuracy.
constexpr int kPointsPerUnit = 64;
constexpr int kFirstLogPoint = 45; // sqrt(1/2) * 64 = 45.25
constexpr int kLastLogPoint = 91; // sqrt(2) * 64 = 90.5
constexpr int kExpPoints = 23; // 0.35 * 64 = 22.4

Real point(int j)
{
    return scaled(real_of(j), -6);
}

// ln(j / 64) for j from kFirstLogPoint to kLastLogPoint.
const Real& log_of_point(int j)
{
    static const auto kTable = [] {
        std::array<Real, kLastLogPoint - kFirstLogPoint + 1> table {};
        for (int p = kFirstLogPoint; p <= kLastLogPoint; ++p)
            table[p - kFirstLogPoint] = log_ratio(point(p), real_of(1));
        return table;
    }();
    assert(j >= kFirstLogPoint && j <= kLastLogPoint);
    return kTable[j - kFirstLogPoint];
}

// e^(j / 64) for |j| <= kExpPoints.
const Real& exp_of_point(int j)
{
    static const auto kTable = [] {
        std::array<Real, 2 * kExpPoints + 1> table {};
        for (int p = -kExpPoints; p <= kExpPoints; ++p)
            table[p + kExpPoints] = exp_series(point(p));
        return table;
    }();
    assert(j >= -kExpPoints && j <= kExpPoints);
    return kTable[j + kExpPoints];
}

// The point j/64 nearest x, as its j. std::round, unlike nearbyint, does
// not follow the caller's rounding mode, which could pick a point beyond
// the tables.
int nearest_point(const Real& x)
{
    return static_cast<int>(std::round(approximate(x) * kPointsPerUnit));
}

// ln x for finite x > 0: x = f 2^k with f in [sqrt(1/2), sqrt(2)), and
// ln f = ln c + ln(f / c) for the point c nearest f. Near 1 the point is 1,
// whose logarithm is exactly 0, which keeps relative accuracy there.
Real log_real(Extended80 x)
{
    const Real r = real_of(x);
    const auto top = static_cast<std::uint64_t>(r.significand >> 64);
    int k = r.exponent + 127;
    // f = top / 2^63, or half of that above sqrt(2).
    constexpr std::uint64_t kSqrt2 = 0xB504F333F9DE6484u;
    int fExponent = -63;
    if (top > kSqrt2) {
        ++k;
        fExponent = -64;
    }
    const Real f = normalised(false, fExponent, top);
    const int j = nearest_point(f);
    const Real logF = add(log_of_point(j), log_ratio(f, point(j)));
    return add(multiply(kLn2, real_of(k)), logF);
}

// Beyond these exp overflows or rounds to zero.
constexpr double kExpOverflow = 11357.3;
constexpr double kExpUnderflow = -11400.0;

// e^y: y = k ln 2 + r with |r| <= 0.35, and e^r = e^(j/64) e^(r - j/64).
Extended80 exp_real(const Real& y)
{
    const double approx = approximate(y);
    if (approx > kExpOverflow)
        return Extended80::Infinity();
    if (approx < kExpUnderflow)
        return Extended80();
    // Rounded whatever the caller's rounding mode, so that |r| <= 0.35.
    const auto k = static_cast<long long>(std::round(approx / 0.6931471805599453));
    const Real r = add(y, negated(multiply(kLn2, real_of(k))));
    const int j = nearest_point(r);
    const Real sum = multiply(exp_of_point(j), exp_series(add(r, negated(point(j)))));
    return rounded(scaled(sum, static_cast<int>(k)));
}

bool is_whole(Extended80 y)
{
    return nearbyint(y) == y;
}

bool is_odd_whole(Extended80 y)
{
    if (!is_whole(y))
        return false;
    const int biased = y.SignExponent() & Extended80::kMaxBiased;
    const int exponent = biased - Extended80::kBias - Extended80::kFractionBits;
    if (exponent > 0)
        return false;
    return ((y.Significand() >> -exponent) & 1) != 0;
}

} // namespace

Extended80 sqrt(Extended80 x)
{
    if (x.IsNaN())
        return x + x;
    if (x.IsZero())
        return x;
    if (x.Negative())
        return Extended80::Indefinite();
    if (x.IsInfinite())
        return x;
    const Real r = real_of(x);
    // x = m 2^e with a 64-bit m; the root of m 2^s for an even e - s.
    const auto m = static_cast<std::uint64_t>(r.significand >> 64);
    const int e = r.exponent + 64;
    const int s = (e & 1) == 0 ? 64 : 63;
    const WholeRoot root = whole_root(Wide { m } << s);
    // The exact root lies in [root, root + 1), above the half exactly when
    // the remainder exceeds the root; it is never exactly the half.
    const Wide tail = root.remainder > root.root ? 3 : (root.remainder != 0 ? 1 : 0);
    return Extended80::Round(false, (e - s) / 2 - 2, (Wide { root.root } << 2) | tail);
}

Extended80 exp(Extended80 x)
{
    if (x.IsNaN())
        return x + x;
    if (x.IsInfinite())
        return x.Negative() ? Extended80() : x;
    if (x.IsZero())
        return 1;
    return exp_real(real_of(x));
}

Extended80 log(Extended80 x)
{
    if (x.IsNaN())
        return x + x;
    if (x.IsZero())
        return Extended80::Infinity(true);
    if (x.Negative())
        return -Extended80::Indefinite();
    if (x.IsInfinite())
        return x;
    if (x == 1)
        return Extended80();
    return rounded(log_real(x));
}

Extended80 pow(Extended80 x, Extended80 y)
{
    if (y.IsZero() || x == 1)
        return 1;
    if (x.IsNaN() || y.IsNaN())
        return x + y;
    const bool oddPower = is_odd_whole(y);
    if (y.IsInfinite()) {
        const Extended80 size = fabs(x);
        if (size == 1)
            return 1;
        return (size > 1) != y.Negative() ? Extended80::Infinity() : Extended80();
    }
    if (x.IsZero() || x.IsInfinite()) {
        const bool large = x.IsInfinite() != y.Negative();
        const bool negative = x.Negative() && oddPower;
        return large ? Extended80::Infinity(negative) : (negative ? -Extended80() : Extended80());
    }
    if (x.Negative() && !is_whole(y))
        return Extended80::Indefinite();
    const Extended80 magnitude = exp_real(multiply(log_real(fabs(x)), real_of(y)));
    return x.Negative() && oddPower ? -magnitude : magnitude;
}

} // namespace kelvane
