// The Monte Carlo base rates of a batch, each simulation run once and shared.
//
// A freshly started program simulates its profiles from the start state, and
// which profiles it draws depends only on the Indexes the case has among the
// first five: the criterion row fixes the cut-offs they are judged by, and
// the case's three counts only decide which of the profiles are tallied,
// each count for its own base rate alone. So the base rate of a count k is
// one figure per (given Indexes, criterion row, which count, k), the same
// whichever case asks. The cache runs the simulation the run's own stage
// runs, from the batch's start state, for the first case that asks for a
// figure it lacks, and fills in the others that run gives; the figures are
// exactly those of a fresh start of that case. The base rate of the low-score
// count computed from the normal model depends on the same three things
// (given Indexes, criterion row, count) and is kept likewise.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "distrib/UniformRandom.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace kelvane {

class BaseRateCache {
public:
    explicit BaseRateCache(UniformState start)
        : m_start(start)
    {
    }

    // Sets pctLow, pctDev and pctPair of a run whose case statistics are
    // computed under criterion row `criterion`, simulating when a figure is
    // not yet known, and pctLowExact and pctLowExactError, computing them
    // when not yet known. Leaves the uniform source wherever a simulation
    // left it.
    void FillBaseRates(AnalysisRun& run, int criterion);

    // Simulations run so far.
    long simulations() const { return m_simulations; }
    // Exact base rates computed so far.
    long exactComputations() const { return static_cast<long>(m_exact.size()); }

private:
    // The three counts, and the figure each value of them was given.
    using CountFigures = std::array<std::map<int, extended>, 3>;

    UniformState m_start;
    std::map<std::pair<unsigned, int>, CountFigures> m_figures; // by given-Index mask and criterion row
    // pctLowExact and pctLowExactError by given-Index mask, criterion row and count
    std::map<std::tuple<unsigned, int, int>, std::pair<extended, extended>> m_exact;
    long m_simulations = 0;
};

} // namespace kelvane
