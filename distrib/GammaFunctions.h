// The log-gamma series and the regularised lower incomplete gamma function.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

extended LnGamma(extended x);
// Regularised lower incomplete gamma P(a, x); note x comes first.
extended GammaP(extended x, extended a);

} // namespace kelvane
