// Refuses to compile the base-rate engine with options that void its
// exactness arguments (README.md lists them): each counts one IEEE rounding
// per operation in the order written, and the pretests carry infinities and
// NaNs as verdicts. The engine's build turns contraction into fused
// multiply-adds off.
#pragma once

#if defined(__FAST_MATH__)
#error "Metrics_Papers/base_rates needs IEEE arithmetic as written: build it without -ffast-math"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "Metrics_Papers/base_rates marks verdicts with infinity and NaN: build it without -ffinite-math-only"
#endif
