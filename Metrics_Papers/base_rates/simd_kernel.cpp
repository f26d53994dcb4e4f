#include "Metrics_Papers/base_rates/simd_kernel.h"

namespace kelvane {

bool simd_kernel_supported(SimdKernel kernel)
{
#if defined(__x86_64__) || defined(__i386__)
    // Also checks that the system saves the wider registers.
    __builtin_cpu_init();
    switch (kernel) {
    case SimdKernel::Baseline:
        return true;
    case SimdKernel::Avx2:
        return __builtin_cpu_supports("avx2");
    case SimdKernel::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    // The wider kernels are x86 instruction sets.
    return kernel == SimdKernel::Baseline;
#endif
}

SimdKernel fastest_simd_kernel()
{
    if (simd_kernel_supported(SimdKernel::Avx512))
        return SimdKernel::Avx512;
    if (simd_kernel_supported(SimdKernel::Avx2))
        return SimdKernel::Avx2;
    return SimdKernel::Baseline;
}

} // namespace kelvane
