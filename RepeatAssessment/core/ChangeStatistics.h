// The repeat assessment's statistics: per analysed Index the change judged
// by the chosen method, the count of reliable declines among the first five
// with its exact base rate under the population model of two occasions,
// and the chi-square test of the change profile.
#pragma once

#include "RepeatAssessment/core/ChangeFigures.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace kelvane {

// An analysis that cannot be made as asked: what() is the message shown.
class ChangeRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using OccasionScores = std::array<std::optional<double>, kIndexCount>; // in Index order; empty: no score

// The figures for scores already checked against the Indexes' valid ranges.
// Throws ChangeRefusal for a method without the data set it needs (or rci
// with one), fewer than two of the first five Indexes analysed, or a
// population model that is not positive definite.
ChangeFigures ComputeChangeFigures(const OccasionScores& first, const OccasionScores& second,
    ChangeMethod method, int criterion, const std::optional<RetestDataSet>& dataSet);

} // namespace kelvane
