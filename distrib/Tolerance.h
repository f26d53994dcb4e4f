// The tolerance test and the whole-number test of the distribution classes,
// and the text of a bound as their argument errors show it.
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <string>

namespace kelvane {

inline constexpr extended kTolerance = 5e-12L;
inline constexpr extended kIntegerLimit = 2147483647.0L;

// |a - b| strictly below kTolerance.
bool ApproxEqual(extended a, extended b);
// Within kTolerance of a whole number of magnitude below kIntegerLimit.
bool IsInteger(extended x);
// The real with the pattern "0.############" and DecimalSeparator().
std::string BoundText(extended x);

} // namespace kelvane
