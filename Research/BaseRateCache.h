// The Monte Carlo base rates of a batch, each simulation run once and shared.
//
// A freshly started program simulates its profiles from the start state, and
// which profiles it draws depends only on the Indexes the row has among the
// first five: the criterion row fixes the cut-offs they are judged by, and
// the row's three counts only decide which of the profiles are tallied. So
// one simulation per (given Indexes, criterion row), keeping how many
// profiles had each count, gives the base rate of every count, the same
// whichever row asks. The cache runs that simulation from the batch's start
// state for the first row that needs it; the figures are exactly those of a
// fresh start of each row. The base rate of the low-score count computed
// from the normal model depends on the given Indexes, the criterion row and
// that count, and is kept likewise.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "distrib/UniformRandom.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

namespace kelvane {

struct BaseRateCounts;

class BaseRateCache {
public:
    explicit BaseRateCache(UniformState start);
    ~BaseRateCache();

    // Sets pctLow, pctDev and pctPair of a run whose case statistics are
    // computed under criterion row `criterion`, simulating first when the
    // run's Indexes and criterion have not been simulated yet, and lowExact,
    // computing it when not yet known.
    // Leaves the uniform source wherever a simulation left it.
    void FillBaseRates(AnalysisRun& run, int criterion);

    // For rows computed on several threads: sets the base rates as
    // FillBaseRates does where their simulation has run, and otherwise notes
    // it as wanted and returns false. Safe to call from several threads at
    // once, while no simulation runs.
    bool FillKnownBaseRates(AnalysisRun& run, int criterion);
    // Runs the simulations noted as wanted, one after the other, each from
    // the start state (on the calling thread's uniform source, left wherever
    // the last ended) and spread over the cores.
    void RunWantedSimulations();

    // Simulations run so far.
    long simulations() const { return m_simulations; }
    // Exact base rates computed so far.
    long exactComputations() const { return static_cast<long>(m_exact.size()); }

private:
    using Key = std::pair<unsigned, int>; // given-Index mask, criterion row

    UniformState m_start;
    std::mutex m_mutex; // guards m_wanted and m_exact while rows are computed
    std::map<Key, std::unique_ptr<const BaseRateCounts>> m_counts;
    std::map<Key, AnalysisRun> m_wanted; // a run of each key, for its Indexes and cut-offs
    // lowExact by given-Index mask, criterion row and count
    std::map<std::tuple<unsigned, int, int>, ExactBaseRate> m_exact;
    long m_simulations = 0;
};

} // namespace kelvane
