#include "Metrics_Papers/base_rates/detail/floating_point_environment.h"

#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kelvane {

bool default_floating_point_environment()
{
#if !(defined(__x86_64__) || defined(__i386__))
    // WebAssembly has one floating-point environment: rounding to nearest,
    // which nothing can change.
    return true;
#else
    std::uint16_t x87;
    asm volatile("fnstcw %0" : "=m"(x87));
    constexpr std::uint16_t kPrecisionAndRounding = 0x0F00;
    constexpr std::uint16_t kExtendedToNearest = 0x0300;
    constexpr unsigned kSseRounding = 0x6000;
    return (x87 & kPrecisionAndRounding) == kExtendedToNearest && (_mm_getcsr() & kSseRounding) == 0;
#endif
}

} // namespace kelvane
