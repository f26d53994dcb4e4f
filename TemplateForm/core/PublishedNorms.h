// The published norms of the RBANS Indexes, in Index order (Total Scale
// last): the normative model is built from these tables, and the statistics
// tests take their norms from here, so there is one copy to get right.
#pragma once

#include "matrix_handling/MatrixTypes.h"
#include "settings/IndexCounts.h"

namespace kelvane {

inline constexpr extended kIndexMean = 100;
inline constexpr extended kIndexSd = 15;

// Intercorrelations of the Indexes times 15 times 15. Every entry is a
// multiple of 0.25, so each is held exactly.
inline constexpr extended kIndexCovariances[kIndexCount][kIndexCount] = {
    { 225, 63, 103.5, 90, 141.75, 173.25 },
    { 63, 225, 72, 72, 78.75, 141.75 },
    { 103.5, 72, 225, 90, 92.25, 159.75 },
    { 90, 72, 90, 225, 81, 153 },
    { 141.75, 78.75, 92.25, 81, 225, 173.25 },
    { 173.25, 141.75, 159.75, 153, 173.25, 225 },
};

// One minus the reliability of each Index, as published.
inline constexpr extended kReliabilityComplements[kIndexCount] = { 0.12L, 0.2L, 0.15L, 0.18L, 0.17L, 0.06L };

} // namespace kelvane
