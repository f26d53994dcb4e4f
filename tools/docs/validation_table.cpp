// Writes the validation table of the exact base rate of low scores to
// standard output, in Markdown: for every criterion row, for five, three
// (IM, VC, La) and two (IM, VC) given Indexes and every count k from 1 to
// their number, the Monte Carlo percentage a freshly started program gives
// (the run's own stage from the generator's start state), its standard
// error sqrt(p (1 - p) / n) for the n simulated profiles, the exact
// percentage and the difference in standard errors. The table is printed as
// the generated block "validation-table" of the methods notes, which
// tools/docs/methods-tables puts in place and checks; tools/docs/validation-table
// builds and runs it alone. With --reference it prints instead the exact
// rates and their error estimates of the same cells at full precision, as
// the rows of tests/analysis/exact_base_rate_cells.h: the figures a faster
// integration must stay within its error estimates of.
#include "Metrics_Papers/base_rates/base_rates.h"
#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"
#include "distrib/UniformRandom.h"
#include "kelvane/CaseOptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace kelvane {
namespace {

struct GivenIndexes {
    const char* label;
    std::initializer_list<int> indexes; // 1 = IM .. 5 = DM
};

const GivenIndexes kSets[] = {
    { "IM VC La At DM", { 1, 2, 3, 4, 5 } },
    { "IM VC La", { 1, 2, 3 } },
    { "IM VC", { 1, 2 } },
};

// The run of one cell, its cut-offs and count set, no statistics computed.
AnalysisRun CellRun(const NormativeModel& model, int criterion, const GivenIndexes& set, int k)
{
    AnalysisRun run;
    for (int i : set.indexes)
        run.required[i] = true;
    run.kLow = k;
    run.low_cutoff = model.CriterionTable[criterion].low_cutoff;
    run.large_cutoff = model.CriterionTable[criterion].large_cutoff;
    return run;
}

int WriteReferenceRows()
{
    NormativeModel model;
    BuildNormativeModel(model);
    for (int criterion = 0; criterion < kCriterionCount; ++criterion)
        for (const GivenIndexes& set : kSets)
            for (int k = 1; k <= static_cast<int>(set.indexes.size()); ++k) {
                const ExactBaseRate exact = ExactLowBaseRate(CellRun(model, criterion, set, k));
                std::printf("    { %d, \"%s\", %d, %.17g, %.17g },\n", criterion, set.label, k,
                    static_cast<double>(exact.percent), static_cast<double>(exact.errorPercent));
            }
    return 0;
}

int WriteTable()
{
    NormativeModel model;
    BuildNormativeModel(model);
    std::printf("<!-- generated:validation-table -->\n");
    std::printf("| Criterion | Indexes given | k | Monte Carlo %% | SE %% | Exact %% | Difference (SE) |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
    for (int criterion = 0; criterion < kCriterionCount; ++criterion)
        for (const GivenIndexes& set : kSets)
            for (int k = 1; k <= static_cast<int>(set.indexes.size()); ++k) {
                AnalysisRun run = CellRun(model, criterion, set, k);
                SetUniformState(kUniformStartState);
                EstimateBaseRates(run);
                const ExactBaseRate exact = ExactLowBaseRate(run);
                const double p = static_cast<double>(run.pctLow) / 100;
                const double se = 100 * std::sqrt(p * (1 - p) / kMonteCarloProfiles);
                const double difference = static_cast<double>(run.pctLow - exact.percent);
                std::printf("| %g%% | %s | %d | %.4f | %.4f | %.4f | %+.2f |\n",
                    kCriterionPercents[static_cast<std::size_t>(criterion)], set.label, k,
                    static_cast<double>(run.pctLow), se, static_cast<double>(exact.percent),
                    se > 0 ? difference / se : 0.0);
            }
    std::printf("<!-- end:validation-table -->\n");
    return 0;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--reference") == 0)
        return kelvane::WriteReferenceRows();
    return kelvane::WriteTable();
}
