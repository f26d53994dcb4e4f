// The vector type of the SIMD kernels: W doubles side by side, in GCC's
// vector extension, so that one source serves SSE2, AVX2 and AVX-512.
// Helpers take vectors by reference only, so no calling convention depends
// on the register width.
#pragma once

#include <cstdint>

namespace kelvane {

template <int W> struct SimdLanes {
    typedef double Real __attribute__((vector_size(W * sizeof(double))));
    typedef std::int32_t Whole __attribute__((vector_size(W * sizeof(std::int32_t))));
};

} // namespace kelvane
