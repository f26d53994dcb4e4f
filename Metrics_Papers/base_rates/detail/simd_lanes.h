// The vector type of the SIMD kernels: W doubles side by side, in GCC's
// vector extension, so that one source serves SSE2, AVX2 and AVX-512.
// Helpers take vectors by reference only, so no calling convention depends
// on the register width.
#pragma once

#include <cstdint>

// The wider kernels are x86 instruction sets, compiled for them alone. On
// other processors (WebAssembly) they are never chosen
// (simd_kernel_supported) and compile as plain code.
#if defined(__x86_64__) || defined(__i386__)
#define KELVANE_SIMD_TARGET(isa) [[gnu::target(isa)]]
#else
#define KELVANE_SIMD_TARGET(isa)
#endif

namespace kelvane {

template <int W> struct SimdLanes {
    typedef double Real __attribute__((vector_size(W * sizeof(double))));
    typedef std::int32_t Whole __attribute__((vector_size(W * sizeof(std::int32_t))));
    typedef std::int64_t Bits __attribute__((vector_size(W * sizeof(double))));
};

// |value| lane by lane: the value with its sign bit cleared.
template <int W> [[gnu::always_inline]] inline void magnitude_of(typename SimdLanes<W>::Real& value)
{
    using Bits = typename SimdLanes<W>::Bits;
    value = reinterpret_cast<typename SimdLanes<W>::Real>(reinterpret_cast<Bits>(value) & INT64_MAX);
}

} // namespace kelvane
