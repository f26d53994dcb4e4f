// The profile chart's model on runs filled by hand: where the points, the
// interval bars and the cut-off line stand, what the texts say, and that
// nothing leaves the plot at the ends of the score ranges.
#include "ProfileChart/core/ProfileChartModel.h"
#include "numfmt/NumberFormat.h"
#include "tests/ProfileChart/HandFilledRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelvane {
namespace {

using test_support::RunWithIndexes;

// The y of a score on an axis running up the plot from 34 at its bottom
// edge to 166 at its top: 6 points of room past the end ticks, 40 and 160.
double ExpectedY(const ProfileChartModel& chart, double score)
{
    return chart.plot.bottom - (score - 34) / 132 * (chart.plot.bottom - chart.plot.top);
}

const ChartIndex& Column(const ProfileChartModel& chart, int index)
{
    return chart.indexes[static_cast<std::size_t>(index - 1)];
}

struct CutoffCase {
    int criterion;
    double score; // 100 + 15 z, z from the normative table
    const char* label;
    const char* noteLine;
};

// The scores are 100 + 15 z worked by hand from the table's seven z values.
const CutoffCase kCutoffCases[] = {
    { 0, 89.88265, "25% cut-off",
        "Dashed line: cut-off for an abnormally low score (25% of the population, 89.9)." },
    { 1, 85.0, "15.87% cut-off",
        "Dashed line: cut-off for an abnormally low score (15.87% of the population, 85.0)." },
    { 2, 84.453499, "15% cut-off",
        "Dashed line: cut-off for an abnormally low score (15% of the population, 84.5)." },
    { 3, 80.77672, "10% cut-off",
        "Dashed line: cut-off for an abnormally low score (10% of the population, 80.8)." },
    { 4, 75.32719, "5% cut-off",
        "Dashed line: cut-off for an abnormally low score (5% of the population, 75.3)." },
    { 5, 69.193765, "2% cut-off",
        "Dashed line: cut-off for an abnormally low score (2% of the population, 69.2)." },
    { 6, 65.10478, "1% cut-off",
        "Dashed line: cut-off for an abnormally low score (1% of the population, 65.1)." },
};

void PrintTo(const CutoffCase& c, std::ostream* out)
{
    *out << "criterion row " << c.criterion;
}

class CutoffAtEachCriterion : public ::testing::TestWithParam<CutoffCase> { };

TEST_P(CutoffAtEachCriterion, StandsAtTheCriterionsScoreWithItsLabel)
{
    const CutoffCase& c = GetParam();
    // An Index just below and one just above the line: only the first is
    // abnormally low, as the report counts them.
    const ProfileChartModel chart
        = BuildProfileChart(RunWithIndexes({ { 1, c.score - 0.01, c.score - 10, c.score + 10, 1 },
                                               { 2, c.score + 0.01, c.score - 10, c.score + 10, 2 } },
            c.criterion));

    EXPECT_NEAR(static_cast<double>(chart.cutoff.score), c.score, 1e-5);
    EXPECT_NEAR(chart.cutoff.y, ExpectedY(chart, c.score), 1e-9);
    EXPECT_EQ(chart.cutoff.label.text, c.label);
    EXPECT_DOUBLE_EQ(chart.cutoff.label.at.y, chart.cutoff.y);
    EXPECT_GT(chart.cutoff.label.at.x, chart.plot.right);
    ASSERT_EQ(chart.note.size(), 3u);
    EXPECT_EQ(chart.note[1].text, c.noteLine);

    EXPECT_TRUE(Column(chart, 1).abnormallyLow);
    EXPECT_EQ(Column(chart, 1).marker, PointMarker::DownTriangle);
    EXPECT_FALSE(Column(chart, 2).abnormallyLow);
    EXPECT_EQ(Column(chart, 2).marker, PointMarker::Circle);
}

INSTANTIATE_TEST_SUITE_P(Criteria, CutoffAtEachCriterion, ::testing::ValuesIn(kCutoffCases),
    [](const auto& info) { return "row" + std::to_string(info.param.criterion); });

TEST(ProfileChartModel, AxisMeanAndAverageBand)
{
    const ProfileChartModel chart = BuildProfileChart(RunWithIndexes({ { 1, 100, 90, 110, 50 } }));
    EXPECT_EQ(chart.title.text, "Index score profile");
    ASSERT_EQ(chart.ticks.size(), 13u);
    for (std::size_t t = 0; t < chart.ticks.size(); ++t) {
        const int score = 40 + 10 * static_cast<int>(t);
        EXPECT_EQ(chart.ticks[t].score, score);
        EXPECT_NEAR(chart.ticks[t].y, ExpectedY(chart, score), 1e-12);
        EXPECT_EQ(chart.ticks[t].label.text, std::to_string(score));
    }
    EXPECT_LT(chart.ticks.front().y, chart.plot.bottom);
    EXPECT_GT(chart.ticks.back().y, chart.plot.top);
    EXPECT_NEAR(chart.mean.y, (chart.plot.top + chart.plot.bottom) / 2, 1e-12);
    EXPECT_EQ(chart.mean.label.text, "Mean");
    EXPECT_NEAR(chart.bandTop, ExpectedY(chart, 115), 1e-12);
    EXPECT_NEAR(chart.bandBottom, ExpectedY(chart, 85), 1e-12);
    ASSERT_EQ(chart.note.size(), 3u);
    EXPECT_EQ(chart.note[0].text,
        "Bars: 95% confidence interval of each score.  Shaded band: average range, 85 to 115.  PR: "
        "percentile "
        "rank.");
}

// The legend says which markers the report counts: a triangle (an Index
// below the cut-off) is counted, the Total Scale's diamond never, and the
// chart draws them so: a Total Scale below the cut-off keeps its diamond.
TEST(ProfileChartModel, LegendSaysWhichMarkersAreCounted)
{
    const ProfileChartModel chart = BuildProfileChart(
        RunWithIndexes({ { 1, 60, 50, 70, 0.4 }, { 2, 100, 90, 110, 50 }, { 6, 60, 52, 68, 0.4 } }));
    ASSERT_EQ(chart.note.size(), 3u);
    EXPECT_EQ(chart.note[2].text,
        "A triangle marks an Index below the cut-off, counted as abnormally low;  the Total Scale, a "
        "diamond, "
        "is never counted.");
    EXPECT_EQ(Column(chart, 1).marker, PointMarker::DownTriangle);
    EXPECT_EQ(Column(chart, 6).marker, PointMarker::Diamond);
    EXPECT_LT(chart.note[2].at.y, 1.0);
    EXPECT_GT(chart.note[2].at.y, chart.note[1].at.y);
}

TEST(ProfileChartModel, PointsAndBarsStandAtTheComputesFigures)
{
    const ProfileChartModel chart = BuildProfileChart(RunWithIndexes(
        { { 1, 74, 63.8, 84.2, 4.18 }, { 2, 94.5, 81.35, 107.65, 35.86 }, { 3, 104, 92.6, 115.4, 60.51 },
            { 4, 59, 45.7, 72.3, 0.31 }, { 5, 112, 99.9, 124.1, 78.81 }, { 6, 70, 62.8, 77.2, 2.28 } }));

    struct Expected {
        int index;
        double score, lower, upper;
        const char* scoreText; // Format's rounding, the report's: half away from zero
        const char* prText;
        PointMarker marker;
    };
    const Expected expected[] = {
        { 1, 74, 63.8, 84.2, "74", "PR 4.2", PointMarker::DownTriangle },
        { 2, 94.5, 81.35, 107.65, "95", "PR 35.9", PointMarker::Circle },
        { 3, 104, 92.6, 115.4, "104", "PR 60.5", PointMarker::Circle },
        { 4, 59, 45.7, 72.3, "59", "PR 0.3", PointMarker::DownTriangle },
        { 5, 112, 99.9, 124.1, "112", "PR 78.8", PointMarker::Circle },
        // The Total Scale keeps its own shape below the cut-off: the report
        // leaves it out of the count of abnormally low scores.
        { 6, 70, 62.8, 77.2, "70", "PR 2.3", PointMarker::Diamond },
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.index);
        const ChartIndex& column = Column(chart, e.index);
        ASSERT_TRUE(column.given);
        EXPECT_NEAR(column.y, ExpectedY(chart, e.score), 1e-9);
        EXPECT_NEAR(column.lowerY, ExpectedY(chart, e.lower), 1e-9);
        EXPECT_NEAR(column.upperY, ExpectedY(chart, e.upper), 1e-9);
        EXPECT_FALSE(column.lowerClipped);
        EXPECT_FALSE(column.upperClipped);
        EXPECT_EQ(column.marker, e.marker);
        EXPECT_EQ(column.scoreLabel.text, e.scoreText);
        EXPECT_DOUBLE_EQ(column.scoreLabel.at.y, column.y);
        EXPECT_GT(column.scoreLabel.at.x, column.x + chart.capHalfWidth);
        EXPECT_EQ(column.underHeading.text, e.prText);
        EXPECT_GT(column.underHeading.at.y, column.heading.back().at.y);
    }
    // Columns left to right in the report's order, the Total Scale beyond
    // the divider and farther from the fifth Index than the Indexes are from
    // each other.
    for (int i = 2; i <= kIndexCount; ++i)
        EXPECT_LT(Column(chart, i - 1).x, Column(chart, i).x);
    EXPECT_LT(Column(chart, 5).x, chart.dividerX);
    EXPECT_LT(chart.dividerX, Column(chart, 6).x);
    EXPECT_GT(Column(chart, 6).x - Column(chart, 5).x, 1.2 * (Column(chart, 2).x - Column(chart, 1).x));
    EXPECT_LT(Column(chart, 6).x + chart.capHalfWidth, chart.plot.right);
    EXPECT_GT(Column(chart, 1).x - chart.capHalfWidth, chart.plot.left);
}

TEST(ProfileChartModel, MissingIndexesSayNotGivenAndShowNoPoint)
{
    const ProfileChartModel chart
        = BuildProfileChart(RunWithIndexes({ { 1, 85, 75, 95, 15.87 }, { 4, 96, 84, 108, 39.5 } }));
    for (int i : { 2, 3, 5, 6 }) {
        SCOPED_TRACE(i);
        const ChartIndex& column = Column(chart, i);
        EXPECT_FALSE(column.given);
        EXPECT_EQ(column.underHeading.text, "not given");
        EXPECT_TRUE(column.underHeading.italic);
        EXPECT_TRUE(column.scoreLabel.text.empty());
        EXPECT_FALSE(column.heading.empty());
    }
    EXPECT_TRUE(Column(chart, 1).given);
    EXPECT_TRUE(Column(chart, 4).given);
}

struct EndCase {
    const char* name;
    int index;
    extended score, lower, upper;
    bool lowerClipped, upperClipped;
};

// The score ranges' ends (40 for every Index, 160 for the Total Scale) with
// the intervals the standard errors give there, which reach past the axis;
// an interval that ends in the room past the end tick keeps its cap.
const EndCase kEndCases[] = {
    { "IndexAt40", 1, 40, 29.82, 50.18, true, false },
    { "TotalScaleAt40", 6, 40, 32.8, 47.2, true, false },
    { "TotalScaleAt160", 6, 160, 152.8, 167.2, false, true },
    { "AttentionAt154", 4, 154, 140.7, 167.3, false, true },
    { "BothEndsPastTheAxis", 2, 100, 30, 170, true, true },
    { "PastTheEndTicksInsideThePlot", 6, 158, 150.8, 165.2, false, false },
    { "LowerEndInsideThePlot", 3, 44, 34.5, 53.5, false, false },
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScoresAtTheEnds : public ::testing::TestWithParam<EndCase> { };

TEST_P(ScoresAtTheEnds, StayInsideThePlotAndMarkTheClippedEnd)
{
    const EndCase& c = GetParam();
    const ProfileChartModel chart
        = BuildProfileChart(RunWithIndexes({ { c.index, c.score, c.lower, c.upper, 50 } }));
    const ChartIndex& column = Column(chart, c.index);
    for (double y : { column.y, column.lowerY, column.upperY }) {
        EXPECT_GE(y, chart.plot.top);
        EXPECT_LE(y, chart.plot.bottom);
    }
    EXPECT_NEAR(column.y, ExpectedY(chart, static_cast<double>(c.score)), 1e-12);
    EXPECT_EQ(column.lowerClipped, c.lowerClipped);
    EXPECT_EQ(column.upperClipped, c.upperClipped);
    if (c.lowerClipped) {
        EXPECT_DOUBLE_EQ(column.lowerY, chart.plot.bottom);
    }
    if (c.upperClipped) {
        EXPECT_DOUBLE_EQ(column.upperY, chart.plot.top);
    }
    // The figures themselves are kept whole, for the labels and the text
    // alternative.
    EXPECT_EQ(column.lower, c.lower);
    EXPECT_EQ(column.upper, c.upper);
}

INSTANTIATE_TEST_SUITE_P(Ends, ScoresAtTheEnds, ::testing::ValuesIn(kEndCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileChartModel, DescriptionNamesEveryScoreAndInterval)
{
    const ProfileChartModel chart = BuildProfileChart(RunWithIndexes(
        { { 1, 76, 65.8, 86.2, 5.48 }, { 3, 104, 92.6, 115.4, 60.51 }, { 6, 70, 62.8, 77.2, 2.28 } }, 3));
    EXPECT_EQ(ProfileChartDescription(chart),
        "Index score profile.\n"
        "Immediate Memory Index: 76, 95% confidence interval 66 to 86, percentile rank 5.5, abnormally low.\n"
        "Visuospatial/Constructional: not given.\n"
        "Language Index: 104, 95% confidence interval 93 to 115, percentile rank 60.5.\n"
        "Attention Index: not given.\n"
        "Delayed Memory Index: not given.\n"
        "Total Scale Index: 70, 95% confidence interval 63 to 77, percentile rank 2.3.\n"
        "Average range 85 to 115; 10% cut-off at 80.8.");
}

TEST(ProfileChartModel, NumbersTakeTheUsersDecimalSeparator)
{
    const DecimalSeparatorScope comma(',');
    const ProfileChartModel chart = BuildProfileChart(RunWithIndexes({ { 1, 76, 65.8, 86.2, 5.48 } }, 1));
    EXPECT_EQ(Column(chart, 1).underHeading.text, "PR 5,5");
    EXPECT_EQ(chart.cutoff.label.text, "15,87% cut-off");
}

} // namespace
} // namespace kelvane
