// The criterion cut-offs the base-rate tests simulate under, found from the
// standard normal distribution itself (std::erfc, by bisection) for the
// percentages the worksheet's criterion group states, not copied from the
// normative model: the model's own cut-offs are checked against the same
// distribution in tests/analysis/normative_model_test.cpp.
#pragma once

#include "matrix_handling/MatrixTypes.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace kelvane::test_support {

// The z below which `percent` per cent of the standard normal lies, to
// within a unit in the last place of a double.
inline double NormalQuantile(double percent)
{
    double below = -40;
    double above = 40;
    while (true) {
        const double middle = below + (above - below) / 2;
        if (middle == below || middle == above)
            return middle;
        if (50 * std::erfc(-middle / std::sqrt(2.0)) < percent)
            below = middle;
        else
            above = middle;
    }
}

struct CriterionCutoffs {
    extended low; // one-tailed: a z score below it is abnormally low
    extended large; // two-tailed: a difference beyond it, either sign, is abnormally large
};

inline CriterionCutoffs CutoffsFor(double percent)
{
    return { NormalQuantile(percent), -NormalQuantile(percent / 2) };
}

// The worksheet's criterion group, items 0 to 6: 25%, 15.87%, 15%, 10%, 5%,
// 2% and 1% of the population.
inline std::array<CriterionCutoffs, 7> WorksheetCriteria()
{
    std::array<CriterionCutoffs, 7> criteria;
    const double stated[] = { 25, 15.87, 15, 10, 5, 2, 1 };
    for (std::size_t c = 0; c < criteria.size(); ++c)
        criteria[c] = CutoffsFor(stated[c]);
    return criteria;
}

// The cut-offs of the 5% criterion, which most simulation tests run under,
// and those of every criterion the worksheet offers.
inline const extended kLow5 = CutoffsFor(5).low;
inline const extended kLarge5 = CutoffsFor(5).large;
inline const std::array<CriterionCutoffs, 7> kWorksheetCriteria = WorksheetCriteria();

} // namespace kelvane::test_support
