// The population model of two occasions: the analysed Indexes' scores on
// the first and the second occasion as one jointly normal vector. Within an
// occasion the Indexes correlate as in the normative sample; between
// occasions an Index correlates with itself by its test-retest r12 and with
// another Index by the normative correlation (measurement errors independent
// between occasions), unless a data set gives its own between-occasions
// correlations.
#pragma once

#include "RepeatAssessment/core/RetestData.h"

#include <array>
#include <optional>
#include <vector>

namespace kelvane {

struct TwoOccasionModel {
    std::vector<int> indexes; // the 1-based Indexes modelled, m of them
    // Means and covariances of the 2m variables: the first occasion's
    // scores in the order of `indexes`, then the second occasion's.
    std::vector<double> mean;
    std::vector<double> covariance; // 2m by 2m, row by row
    int size() const { return static_cast<int>(mean.size()); }
    double operator()(int i, int j) const { return covariance[static_cast<std::size_t>(i * size() + j)]; }
};

// The reliable-change norms of Index `index` (1..6) from the normative model
// alone: mean 100 and SD 15 on both occasions, r12 its reliability.
RetestIndexNorms NormativeRetestNorms(int index);

using BetweenOccasions = std::array<std::array<std::optional<double>, kIndexCount>, kIndexCount>;

// The model of `indexes`, each of which `norms` holds.
TwoOccasionModel BuildTwoOccasionModel(const std::array<std::optional<RetestIndexNorms>, kIndexCount>& norms,
    const std::optional<BetweenOccasions>& betweenOccasions, const std::vector<int>& indexes);

// Whether the model's covariance matrix is positive definite (a Cholesky
// factorisation in extended precision with every pivot above a relative
// 1e-12, so that a matrix singular but for rounding is refused too).
bool IsPositiveDefinite(const TwoOccasionModel& model);

} // namespace kelvane
