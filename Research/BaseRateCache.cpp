/*
 * Looks base rates up by given-Index mask and criterion row, and queues a run for simulation on a
 * miss. Rows may call FillKnownBaseRates side by side; RunWantedSimulations must then run alone,
 * since it changes m_counts without the lock, and rows that got false are asked again.
 * FillBaseRates does all this for a single caller.
 */
#include "Research/BaseRateCache.h"

#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"

namespace kelvane {
namespace {

unsigned GivenIndexMask(const AnalysisRun& run)
{
    // Bit i stands for Index i, so Indexes 1 and 3 alone give 2 + 8 = 10.
    unsigned mask = 0;
    for (int i = 1; i <= kProfileIndexCount; ++i)
        if (run.required[i])
            mask |= 1u << i;
    return mask;
}

} // namespace

BaseRateCache::BaseRateCache(UniformState start)
    : m_start(start)
{
}

BaseRateCache::~BaseRateCache() = default;

void BaseRateCache::FillBaseRates(AnalysisRun& run, int criterion)
{
    if (!FillKnownBaseRates(run, criterion)) {
        RunWantedSimulations();
        FillKnownBaseRates(run, criterion);
    }
}

bool BaseRateCache::FillKnownBaseRates(AnalysisRun& run, int criterion)
{
    const Key key { GivenIndexMask(run), criterion };
    // The simulations are only added between rows, so reading them needs no lock.
    const auto known = m_counts.find(key);
    if (known == m_counts.end()) {
        const std::lock_guard lock(m_mutex);
        // Only the first run noted for a key is kept, so many rows missing it cause one
        // simulation.
        m_wanted.try_emplace(key, run);
        return false;
    }
    SetBaseRatesFromCounts(run, *known->second);

    const auto exactKey = std::make_tuple(key.first, criterion, run.kLow);
    {
        const std::lock_guard lock(m_mutex);
        const auto exact = m_exact.find(exactKey);
        if (exact != m_exact.end()) {
            run.lowExact = exact->second;
            return true;
        }
    }
    // Computed outside the lock; two rows that compute the same one at once
    // get the same figures.
    run.lowExact = ExactLowBaseRate(run);
    const std::lock_guard lock(m_mutex);
    m_exact.try_emplace(exactKey, *run.lowExact);
    return true;
}

void BaseRateCache::RunWantedSimulations()
{
    for (const auto& [key, run] : m_wanted) {
        // Without this reset, a simulation's draws would depend on the ones run before it.
        SetUniformState(m_start);
        m_counts.emplace(key, std::make_unique<const BaseRateCounts>(SimulateBaseRateCounts(run)));
        ++m_simulations;
    }
    m_wanted.clear();
}

} // namespace kelvane
