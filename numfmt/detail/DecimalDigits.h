// The leading decimal digits of a binary real, computed exactly with integer
// arithmetic: the first step of every real that Format shows.
#pragma once

#include <cstdint>
#include <string>

namespace kelvane::detail {

// The largest digit count asked for: 10^18 and every quotient the
// computation meets fit in 64 bits.
constexpr int kMaxSignificantDigits = 18;

// `count` significant decimal digits, the first not 0, standing for the value
// d.ddd... * 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// significand * 2^binaryExponent (significand > 0) to `count` significant
// decimal digits (1 to kMaxSignificantDigits), rounded to nearest with ties
// to even on the exact value: the digits that C's printf("%.*Le", count - 1)
// writes under the default rounding mode.
DecimalDigits RoundToSignificantDigits(std::uint64_t significand, int binaryExponent, int count);

} // namespace kelvane::detail
