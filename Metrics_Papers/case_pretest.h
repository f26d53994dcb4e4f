// Classification of simulated profiles in double precision, a batch of
// profiles side by side in SIMD registers, that provably agrees with
// tally_simulated_case wherever it answers: a profile with a value too close
// to a cut-off, or with a deviate that only the extended attempt could
// decide, is left to tally_simulated_case.
#pragma once

#include "monte_carlo_case.h"
#include "simd_kernel.h"

namespace kelvane {

inline constexpr int kCaseBatch = 16;

// deviates[j][c]: the double deviate j (0-based) of profile c, from
// decide_attempt. Every entry is read: lanes without a profile need finite
// values or NaN.
struct CaseBatch {
    double deviates[kMaxEntries][kCaseBatch];
};

// Per profile: 1 where every comparison is certain and 0 where not, and the
// counts of abnormally low scores, abnormal deviations and abnormal
// differences, as whole numbers in doubles.
struct CaseVerdicts {
    double certain[kCaseBatch];
    double low[kCaseBatch];
    double dev[kCaseBatch];
    double pair[kCaseBatch];
};

// The pretest's constants, fixed before the simulation.
struct CaseBounds {
    int m = 0;
    bool usable = false; // false: a value of the criteria or of L is not finite
    bool lowerTriangular = true;
    double L[kMaxEntries][kMaxEntries] = {};
    double inverseM = 0;
    double lowBelow = 0; // surely below the low cut-off under lowBelow,
    double lowAbove = 0; // surely not below it over lowAbove
    double devBelow[kMaxEntries] = {}; // the same bounds for |y[i] - ybar|
    double devAbove[kMaxEntries] = {};
    // and for |y[i] - y[j]|, pairs i < j in the order (1,2), (1,3), ..., (2,3), ...
    double pairBelow[kMaxEntries * (kMaxEntries - 1) / 2] = {};
    double pairAbove[kMaxEntries * (kMaxEntries - 1) / 2] = {};
};

class CasePretest {
public:
    // criteria and the Choleski factor L as prepare_simulated_cases leaves them.
    CasePretest(const SimulatedCaseCriteria& criteria, const tMatrix& L);

    // The verdicts on the profiles L * x of the batch's deviates. A NaN
    // deviate makes its profile uncertain; so does every profile when the
    // criteria or L hold a value that is not finite.
    void count(SimdKernel kernel, const CaseBatch& batch, CaseVerdicts& verdicts) const;

private:
    CaseBounds m_bounds;
};

// Adds a profile with these counts to each tally whose case count it reaches.
inline void add_case_counts(
    const SimulatedCaseCriteria& criteria, int low, int dev, int pair, BaseRateTally& tally)
{
    tally.low += low >= criteria.kLow;
    tally.dev += dev >= criteria.kDev;
    tally.pair += pair >= criteria.kPair;
}

} // namespace kelvane
