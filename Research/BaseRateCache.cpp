#include "Research/BaseRateCache.h"

#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"

namespace kelvane {
namespace {

unsigned GivenIndexMask(const AnalysisRun& run)
{
    unsigned mask = 0;
    for (int i = 1; i <= K; ++i)
        if (run.required[i])
            mask |= 1u << i;
    return mask;
}

int CountOfMask(unsigned mask)
{
    return __builtin_popcount(mask);
}

} // namespace

void BaseRateCache::FillBaseRates(AnalysisRun& run, int criterion)
{
    const unsigned mask = GivenIndexMask(run);
    CountFigures& known = m_figures[{ mask, criterion }];
    std::array<int*, 3> counts { &run.kLow, &run.kDev, &run.kPair };
    std::array<extended*, 3> figures { &run.pctLow, &run.pctDev, &run.pctPair };

    bool complete = true;
    for (std::size_t c = 0; c < 3; ++c)
        complete = complete && known[c].count(*counts[c]) == 1;
    if (!complete) {
        // One simulation gives a figure for each count: the case's own where
        // it is missing, and otherwise a value that later cases may ask for.
        const int m = CountOfMask(mask);
        const std::array<int, 3> highest { m, m, m * (m - 1) / 2 };
        AnalysisRun asked = run;
        std::array<int*, 3> askedCounts { &asked.kLow, &asked.kDev, &asked.kPair };
        for (std::size_t c = 0; c < 3; ++c) {
            if (known[c].count(*counts[c]) == 0)
                continue;
            for (int k = 0; k <= highest[c]; ++k)
                if (known[c].count(k) == 0) {
                    *askedCounts[c] = k;
                    break;
                }
        }
        SetUniformState(m_start);
        EstimateBaseRates(asked);
        ++m_simulations;
        const std::array<extended, 3> simulated { asked.pctLow, asked.pctDev, asked.pctPair };
        for (std::size_t c = 0; c < 3; ++c)
            known[c].emplace(*askedCounts[c], simulated[c]);
    }
    for (std::size_t c = 0; c < 3; ++c)
        *figures[c] = known[c].at(*counts[c]);

    const auto exactKey = std::make_tuple(mask, criterion, run.kLow);
    const auto exact = m_exact.find(exactKey);
    if (exact != m_exact.end()) {
        run.pctLowExact = exact->second.first;
        run.pctLowExactError = exact->second.second;
    } else {
        ComputeExactBaseRate(run);
        m_exact.emplace(exactKey, std::make_pair(run.pctLowExact, run.pctLowExactError));
    }
}

} // namespace kelvane
