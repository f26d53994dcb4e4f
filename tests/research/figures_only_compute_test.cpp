// A batch asks a Compute for its figures only (no report text, no chart):
// the run record, and so every figure a batch writes, must be the one the
// full Compute makes for the same worksheet, and the stream must end where
// the full Compute leaves it.
#include "kelvane/Analysis.h"
#include "kelvane/RunRecordJson.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct Worksheet {
    const char* name;
    ScoreTexts scores;
    int pairs;
    int bonferroni;
    int criterion;
};

const Worksheet kWorksheets[] = {
    { "Deviations", { "70", "100", "100", "100", "100", "95" }, 0, 0, 4 },
    { "PairsWithBonferroni", { "85", "100", "92", "104", "96", "94" }, 1, 1, 0 },
    { "MissingIndexesAndDecimals", { "75.5", "", "101", "79.25", "107", "" }, 0, 1, 6 },
};

class FiguresOnlyCompute : public ::testing::TestWithParam<Worksheet> { };

TEST_P(FiguresOnlyCompute, GivesTheFullComputesRecordWithoutLinesOrChart)
{
    const Worksheet& worksheet = GetParam();
    ComputeRequest request;
    request.scores = worksheet.scores;
    request.options.Pairs_vs_Deviations = worksheet.pairs;
    request.options.Bonferroni = worksheet.bonferroni;
    request.options.RadioGroup1 = worksheet.criterion;
    request.start = { 12345, 67890 };
    const ComputeResult full = Compute(request);
    request.writeReport = false;
    const ComputeResult figures = Compute(request);

    ASSERT_EQ(full.outcome, RunOutcome::Completed);
    ASSERT_EQ(figures.outcome, RunOutcome::Completed);
    ASSERT_FALSE(full.lines.empty());
    EXPECT_TRUE(figures.lines.empty());
    EXPECT_FALSE(figures.chart.has_value());
    EXPECT_EQ(figures.end, full.end);
    EXPECT_EQ(figures.messages, full.messages);
    EXPECT_EQ(RunRecordJson(*figures.run, figures.options, request.start).dump(),
        RunRecordJson(*full.run, full.options, request.start).dump());
}

INSTANTIATE_TEST_SUITE_P(Worksheets, FiguresOnlyCompute, ::testing::ValuesIn(kWorksheets),
    [](const ::testing::TestParamInfo<Worksheet>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvane
