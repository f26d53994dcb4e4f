// A run record filled by hand for chart tests: every Index missing but the
// rows given, z from the Index metric (mean 100, SD 15) as the computation
// stage writes it, and the cut-off of a criterion row of the normative table.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/NormativeModel.h"

#include <cstddef>
#include <initializer_list>

namespace kelvane::test_support {

struct GivenIndex {
    int index;
    extended score, lower, upper, pr;
};

inline AnalysisRun RunWithIndexes(std::initializer_list<GivenIndex> rows, int criterion = 4)
{
    NormativeModel norms;
    BuildNormativeModel(norms);
    AnalysisRun run;
    for (int i = 1; i <= kIndexCount; ++i) {
        run.required[i] = false;
        run.Scores_vec[i] = 100;
    }
    for (const GivenIndex& g : rows) {
        run.required[g.index] = true;
        run.Scores_vec[g.index] = g.score;
        run.z_vec[g.index] = (g.score - 100) / 15;
        run.Lower_vec[g.index] = g.lower;
        run.Upper_vec[g.index] = g.upper;
        run.PR_vec[g.index] = g.pr;
    }
    run.low_cutoff = norms.CriterionTable[static_cast<std::size_t>(criterion)].low_cutoff;
    return run;
}

} // namespace kelvane::test_support
