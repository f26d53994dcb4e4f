// A value computed in long double (a reference from the C library, such as
// erfc) as an extended value: natively the same type; on the software model
// the same 80 bits where long double is the x87 format, and the value rounded
// to them where it is wider.
#pragma once

#include "extended/Extended.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace kelvane {

inline extended ExtendedOf(long double x)
{
#ifndef KELVANE_SOFT_EXTENDED
    return x;
#elif LDBL_MANT_DIG == 64
    return Extended80::FromX87(x);
#else
    // A wider long double (WebAssembly's binary128), rounded to nearest.
    return Extended80::FromFloat(x, LDBL_MANT_DIG, false);
#endif
}

} // namespace kelvane
