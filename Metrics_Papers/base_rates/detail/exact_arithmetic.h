// Refuses to compile the base-rate engine with options that void its
// exactness arguments (README.md lists them): each counts one IEEE rounding
// per operation in the order written, and the pretests carry infinities and
// NaNs as verdicts. The engine's build turns contraction into fused
// multiply-adds off.
#pragma once

#ifdef __FAST_MATH__
#error                                                                                                       \
    "The base-rate engine cannot be built with -ffast-math: its error analyses and the rounding of the generator steps need IEEE arithmetic in the order written (see Metrics_Papers/base_rates/README.md). Drop -ffast-math."
#endif

#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error                                                                                                       \
    "The base-rate engine cannot be built with -ffinite-math-only: its pretests mark rejected attempts with infinity and undecided ones with NaN (see Metrics_Papers/base_rates/README.md)."
#endif
