// kelvane::extended, the real type of the statistics: the x87 80-bit format
// with a 64-bit significand. Natively that is long double (GCC on x86-64);
// where the compiler has no such type (WebAssembly), or when the build asks
// for KELVANE_SOFT_EXTENDED to test the model natively, it is Extended80, the
// same format in software, so that every result is the same to the last bit.
//
// Functions of extended values are called unqualified inside namespace
// kelvane: sqrt(x), not std::sqrt(x). The overloads below take extended and
// nothing else, so that a double argument fails to compile instead of
// quietly changing precision, and std:: is kept for doubles.
#pragma once

#if defined(__EMSCRIPTEN__) && !defined(KELVANE_SOFT_EXTENDED)
#define KELVANE_SOFT_EXTENDED 1
#endif

#ifdef KELVANE_SOFT_EXTENDED

#include "extended/Extended80.h"

namespace kelvane {
using extended = Extended80;
} // namespace kelvane

#else

#include "extended/Extended80.h"

#include <cmath>
#include <concepts>
#include <limits>

namespace kelvane {

using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
    "extended must be the 80-bit format with a 64-bit significand: build with KELVANE_SOFT_EXTENDED");

template <std::same_as<extended> T> inline T fabs(T x)
{
    return std::fabs(x);
}
template <std::same_as<extended> T> inline T sqrt(T x)
{
    return std::sqrt(x);
}
// exp, log and pow are the software model's, correctly rounded, and not the
// C library's x87 routines: those differ from the correctly rounded result in
// the last bit for some arguments in twenty, so the desktop and the
// WebAssembly build would disagree there. The arithmetic above stays the
// x87 unit's, which the model reproduces bit for bit.
template <std::same_as<extended> T> inline T exp(T x)
{
    return exp(Extended80::FromX87(x)).ToX87();
}
template <std::same_as<extended> T> inline T log(T x)
{
    return log(Extended80::FromX87(x)).ToX87();
}
template <std::same_as<extended> T> inline T pow(T x, T y)
{
    return pow(Extended80::FromX87(x), Extended80::FromX87(y)).ToX87();
}
template <std::same_as<extended> T> inline T nearbyint(T x)
{
    return std::nearbyint(x);
}
template <std::same_as<extended> T> inline T nextafter(T x, T y)
{
    return std::nextafter(x, y);
}
template <std::same_as<extended> T> inline bool isnan(T x)
{
    return std::isnan(x);
}
template <std::same_as<extended> T> inline bool isinf(T x)
{
    return std::isinf(x);
}
template <std::same_as<extended> T> inline bool isfinite(T x)
{
    return std::isfinite(x);
}
template <std::same_as<extended> T> inline bool signbit(T x)
{
    return std::signbit(x);
}

} // namespace kelvane

#endif
