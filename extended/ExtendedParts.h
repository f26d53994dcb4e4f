// A real of the extended type taken apart into sign, integer significand and
// power of two, so that code which must read a value exactly (the number
// formatting) works on integers and never on the type's own arithmetic.
// On x86 the extended type is the x87 80-bit long double, read here from its
// bits; a platform without it adds an overload for the type it uses instead.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace kelvane {

struct ExtendedParts {
    enum class Kind { Zero, Finite, Infinite, NaN };
    Kind kind = Kind::Zero;
    bool negative = false;
    // For a finite value: value = significand * 2^exponent, significand > 0.
    std::uint64_t significand = 0;
    int exponent = 0;
};

#if LDBL_MANT_DIG == 64
// The x87 80-bit layout: a 64-bit significand with an explicit integer bit
// (bytes 0 to 7, little-endian), then 15 bits of biased exponent and the sign
// (bytes 8 and 9). Encodings that no arithmetic produces and the x87 refuses
// as operands (an exponent with a clear integer bit: unnormals, pseudo-
// infinities, pseudo-NaNs) read as NaN, as std::isnan reports them.
inline ExtendedParts DecomposeExtended(long double value)
{
    static_assert(sizeof(long double) >= 10, "the x87 80-bit format");
    constexpr int kBias = 16383;
    constexpr int kFractionBits = 63;
    constexpr std::uint64_t kIntegerBit = std::uint64_t { 1 } << kFractionBits;
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    const unsigned top = static_cast<unsigned>(bytes[8]) | static_cast<unsigned>(bytes[9]) << 8;
    const int biased = static_cast<int>(top & 0x7FFF);

    ExtendedParts parts;
    parts.negative = (top & 0x8000) != 0;
    if (biased == 0x7FFF) {
        parts.kind = significand == kIntegerBit ? ExtendedParts::Kind::Infinite : ExtendedParts::Kind::NaN;
    } else if (biased == 0) {
        // Subnormals (and pseudo-denormals, whose integer bit is set) share
        // the scale of the smallest normal exponent.
        parts.kind = significand == 0 ? ExtendedParts::Kind::Zero : ExtendedParts::Kind::Finite;
        parts.significand = significand;
        parts.exponent = significand == 0 ? 0 : 1 - kBias - kFractionBits;
    } else if ((significand & kIntegerBit) == 0) {
        parts.kind = ExtendedParts::Kind::NaN;
    } else {
        parts.kind = ExtendedParts::Kind::Finite;
        parts.significand = significand;
        parts.exponent = biased - kBias - kFractionBits;
    }
    return parts;
}
#endif

} // namespace kelvane
