// The SIMD code paths of the Monte Carlo base rates: plain x86-64 (SSE2),
// AVX2 and AVX-512, chosen while the program runs. All give the same results;
// the wider ones only take fewer instructions. Public so that a caller (the
// tests, the benchmarks) can pick one in ParallelSimulationOptions.
#pragma once

namespace kelvane {

enum class SimdKernel { Baseline, Avx2, Avx512 };

bool simd_kernel_supported(SimdKernel kernel);
// The widest kernel this processor and system support.
SimdKernel fastest_simd_kernel();

} // namespace kelvane
