// The exact base rate of low scores on the 70 cells of the methods notes'
// validation table (every criterion row; five, three and two given Indexes;
// every count) against the figures the integration gave before it was made
// faster: each must lie within the error estimates of the two.
#include "tests/analysis/exact_base_rate_cells.h"

#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/NormativeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kelvane {
namespace {

tBoolean_vector GivenIndexes(std::string_view label)
{
    constexpr std::string_view kAbbreviations[] = { "IM", "VC", "La", "At", "DM" };
    tBoolean_vector required;
    for (int i = 0; i < 5; ++i)
        required[i + 1] = label.find(kAbbreviations[i]) != std::string_view::npos;
    return required;
}

TEST(ExactBaseRateCells, StayWithinTheirErrorEstimatesOfTheReference)
{
    NormativeModel model;
    BuildNormativeModel(model);
    for (const test_support::ExactBaseRateCell& cell : test_support::kExactBaseRateCells) {
        AnalysisRun run;
        run.required = GivenIndexes(cell.indexes);
        run.kLow = cell.k;
        run.low_cutoff = model.CriterionTable[cell.criterion].low_cutoff;
        const ExactBaseRate exact = ExactLowBaseRate(run);
        const double percent = static_cast<double>(exact.percent);
        const double error = static_cast<double>(exact.errorPercent);
        EXPECT_LE(std::fabs(percent - cell.percent), std::max(error, cell.errorPercent))
            << "criterion row " << cell.criterion << ", " << cell.indexes << ", k " << cell.k;
        // No cell loses the accuracy it had (about 1e-8 percentage points at most).
        EXPECT_LE(error, cell.errorPercent)
            << "criterion row " << cell.criterion << ", " << cell.indexes << ", k " << cell.k;
    }
}

} // namespace
} // namespace kelvane
