// Constants of the distributions as literals rounded to the extended format,
// not computed by exp and log where they are used: the C library's results
// and the software model's could differ in the last bit, and the literal is
// the same value in every build (equal to glibc's exp(1) and log of the
// rounded 2 pi on x87).
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

// e
inline constexpr extended kEulerNumber = 2.718281828459045235360287L;
// The natural logarithm of 2 pi, 2 pi first rounded to the extended format.
inline constexpr extended kLogTwoPi = 1.837877066409345483560659L;

} // namespace kelvane
