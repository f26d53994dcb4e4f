// The criterion table's cut-off pairs as published: for items 0 to 6 of the
// worksheet's criterion group (25%, 15.87%, 15%, 10%, 5%, 2% and 1% of the
// population), the cut-off below which a z score is abnormally low and the
// one beyond which a deviation or difference, in SD units, is abnormally
// large: the criteria the base-rate tests simulate under, kept apart from
// the normative model so that the engine's tests need none of its layers.
// The model's own constants are checked against the normal distribution
// itself (tests/analysis/normative_model_test.cpp).
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane::test_support {

struct CriterionCutoffs {
    extended low;
    extended large;
};

inline constexpr CriterionCutoffs kCriterionCutoffs[] = {
    { -0.67449L, 1.150349L },
    { -1.0L, 1.40961L },
    { -1.0364334L, 1.4395315L },
    { -1.281552L, 1.644854L },
    { -1.644854L, 1.959964L },
    { -2.053749L, 2.326348L },
    { -2.326348L, 2.575829L },
};

inline constexpr CriterionCutoffs kFivePercentCutoffs = kCriterionCutoffs[4];

} // namespace kelvane::test_support
