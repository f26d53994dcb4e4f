// A value computed in long double (a reference from the C library, such as
// erfc) as an extended value: natively the same type; on the software model
// the same 80 bits, as long double is the x87 format where the tests run.
#pragma once

#include "extended/Extended.h"

#include <cstdint>
#include <cstring>

namespace kelvane {

inline extended ExtendedOf(long double x)
{
#ifdef KELVANE_SOFT_EXTENDED
    static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87 format");
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signExponent);
    return Extended80::FromBits(signExponent, significand);
#else
    return x;
#endif
}

} // namespace kelvane
