// The layout of a run's JSON record: which objects and keys a run's options
// and missing Indexes give, and the base rates' standard errors.
#include "TemplateForm/core/ComputationStage.h"
#include "kelvane/RecordColumns.h"
#include "kelvane/RunRecordJson.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelvane {
namespace {

// A record's figures need no meaning for its layout.
AnalysisRun RunWithout(std::initializer_list<int> missing)
{
    AnalysisRun run;
    for (int i = 1; i <= kIndexCount; ++i)
        run.required[i] = true;
    for (int i : missing)
        run.required[i] = false;
    return run;
}

std::vector<std::string> Keys(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

using Names = std::vector<std::string>;

TEST(RunRecordJson, DeviationsLeaveMissingIndexesOut)
{
    ReportOptions options;
    const Json record = RunRecordJson(RunWithout({ 2, 6 }), options, kUniformStartState);
    EXPECT_EQ(Keys(record),
        (Names { "schema", "options", "indexes", "low_scores", "deviations", "mahalanobis", "monte_carlo" }));
    EXPECT_EQ(record["options"],
        Json::parse(R"({"differences":"deviations","bonferroni":false,"criterion_percent":5})"));
    EXPECT_EQ(Keys(record["indexes"]), (Names { "IM", "VC", "La", "At", "DM", "TS" }));
    EXPECT_EQ(record["indexes"]["VC"], Json::parse(R"({"score":null})"));
    EXPECT_EQ(record["indexes"]["TS"], Json::parse(R"({"score":null})"));
    EXPECT_EQ(Keys(record["indexes"]["IM"]),
        (Names { "score", "z", "ci95_lower", "ci95_upper", "percentile_rank" }));
    EXPECT_EQ(Keys(record["low_scores"]),
        (Names { "count", "base_rate_percent", "base_rate_se_percent", "exact_percent", "exact_error_percent",
            "cutoff_z" }));
    EXPECT_EQ(Keys(record["deviations"]),
        (Names { "case_mean", "items", "abnormal_count", "base_rate_percent", "base_rate_se_percent",
            "cutoff_z" }));
    EXPECT_EQ(Keys(record["deviations"]["items"]), (Names { "IM", "La", "At", "DM" }));
    EXPECT_EQ(Keys(record["deviations"]["items"]["IM"]),
        (Names { "deviation", "ci95_lower", "ci95_upper", "p_one_tailed", "p_two_tailed",
            "abnormality_percent", "abnormality_percent_either_sign" }));
    EXPECT_EQ(
        record["monte_carlo"], Json::parse(R"({"cases":1000000,"start_state":[897183450,1841323562]})"));
}

TEST(RunRecordJson, PairsInTheReportsOrderWithBonferroniFlags)
{
    ReportOptions options;
    options.Pairs_vs_Deviations = 0;
    options.Bonferroni = 1;
    options.RadioGroup1 = 1;
    const Json record = RunRecordJson(RunWithout({ 3 }), options, { 5, 7 });
    EXPECT_FALSE(record.contains("deviations"));
    EXPECT_EQ(record["options"]["criterion_percent"], 15.87);
    EXPECT_EQ(
        Keys(record["pairs"]["items"]), (Names { "IM-VC", "IM-At", "IM-DM", "VC-At", "VC-DM", "At-DM" }));
    EXPECT_EQ(Keys(record["pairs"]["items"]["VC-DM"]),
        (Names { "difference", "ci95_lower", "ci95_upper", "p_one_tailed", "p_two_tailed",
            "abnormality_percent", "abnormality_percent_either_sign", "significant_one_tailed",
            "significant_two_tailed" }));
    EXPECT_EQ(record["monte_carlo"]["start_state"], Json::array({ 5, 7 }));
}

// The pair matrices' halves go to the fields the report prints them in.
TEST(RunRecordJson, PairFiguresComeFromTheReportsHalvesOfTheMatrices)
{
    AnalysisRun run = RunWithout({});
    run.PairRel_mat(4, 2) = -12; // VC minus At
    run.PairRel_mat(2, 4) = 0.0625L; // its one-tailed p
    run.PairLimits_mat(4, 2) = -20;
    run.PairLimits_mat(2, 4) = -4;
    run.PairAbn_mat(4, 2) = -12;
    run.PairAbn_mat(2, 4) = 3.5L;
    run.PairSig1_mat(2, 4) = true;
    ReportOptions options;
    options.Pairs_vs_Deviations = 0;
    options.Bonferroni = 1;
    const Json item = RunRecordJson(run, options, kUniformStartState)["pairs"]["items"]["VC-At"];
    EXPECT_EQ(
        item, Json::parse(R"({"difference":-12.0,"ci95_lower":-20.0,"ci95_upper":-4.0,"p_one_tailed":0.0625,
        "p_two_tailed":0.125,"abnormality_percent":3.5,"abnormality_percent_either_sign":7.0,
        "significant_one_tailed":true,"significant_two_tailed":false})"));
}

TEST(BaseRateStandardErrorPercent, IsTheBinomialStandardErrorInPercent)
{
    struct Case {
        extended percent;
        long cases;
        double se;
    };
    const Case cases[] = {
        { 50, 1000000, 0.05 }, // 100 sqrt(0.25 / 1e6)
        { 100, 1000000, 0 }, { 0, 1000000, 0 }, { 10, 100, 3 }, // 100 sqrt(0.09 / 100)
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BaseRateStandardErrorPercent(c.percent, c.cases), c.se)
            << static_cast<double>(c.percent);
}

// The batch's columns: its own three after the schema, then every figure of
// both analyses of differences, each path once.
TEST(RecordColumns, NameEveryFigureOnce)
{
    const std::vector<std::string> columns = RecordColumns(true);
    EXPECT_EQ(std::vector<std::string>(columns.begin(), columns.begin() + 5),
        (Names { "schema", "id", "line", "error", "options.differences" }));
    std::vector<std::string> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // 3 options, 6 x 5 Index figures, 6 low-score figures, 5 + 5 x 9 deviation
    // figures, 4 + 10 x 9 pair figures, 4 Mahalanobis and 3 Monte Carlo ones.
    EXPECT_EQ(columns.size(), 4u + 3 + 30 + 6 + 50 + 94 + 4 + 3);
    for (const char* column :
        { "indexes.TS.percentile_rank", "low_scores.exact_error_percent",
            "deviations.items.DM.significant_two_tailed", "pairs.items.At-DM.abnormality_percent_either_sign",
            "pairs.base_rate_se_percent", "monte_carlo.start_state.1" })
        EXPECT_NE(std::find(columns.begin(), columns.end(), column), columns.end()) << column;
    EXPECT_EQ(RecordColumns(false).size(), columns.size() - 3);
}

// Each convention quotes the cells that hold its own separator; only a
// number with a fraction changes its point, never text or a whole number.
TEST(CsvRecordWriter, EachConventionQuotesItsSeparatorAndWritesItsDecimalMark)
{
    const Json record
        = { { "id", "a;b" }, { "z", -0.25 }, { "line", 2 }, { "note", "c,d 1.5" }, { "big", 1e-07 } };
    const struct {
        CsvConvention convention;
        std::string expected;
    } cases[] = {
        { CsvConvention::DecimalPoint, "id,z,line,note,big\na;b,-0.25,2,\"c,d 1.5\",1e-07\n" },
        { CsvConvention::DecimalComma, "id;z;line;note;big\n\"a;b\";-0,25;2;c,d 1.5;1e-07\n" },
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        CsvRecordWriter writer(out, { "id", "z", "line", "note", "big" }, c.convention);
        writer.Write(record);
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(RunRecordJson, ExactBaseRateBesideTheSimulatedOne)
{
    AnalysisRun run = RunWithout({});
    run.kLow = 1;
    run.pctLow = 17.9635L;
    run.lowExact = ExactBaseRate { 17.965588333584L, 1.18e-10L };
    run.low_cutoff = -1.644854L;
    const Json low = RunRecordJson(run, ReportOptions {}, kUniformStartState)["low_scores"];
    EXPECT_EQ(low["base_rate_percent"].get<double>(), 17.9635);
    EXPECT_EQ(low["exact_percent"].get<double>(), 17.965588333584);
    EXPECT_EQ(low["exact_error_percent"].get<double>(), 1.18e-10);
}

// A Compute leaves the exact base rate out (the report does not show it):
// the record computes it for the run's given Indexes, count and cut-off.
TEST(RunRecordJson, ComputesTheExactBaseRateARunLeftOut)
{
    AnalysisRun run = RunWithout({ 2, 4 });
    run.kLow = 2;
    run.low_cutoff = -1.644854L;
    ASSERT_FALSE(run.lowExact.has_value());
    const Json low = RunRecordJson(run, ReportOptions {}, kUniformStartState)["low_scores"];
    const ExactBaseRate exact = ExactLowBaseRate(run);
    EXPECT_GT(exact.percent, 0.0L);
    EXPECT_EQ(low["exact_percent"].get<double>(), static_cast<double>(exact.percent));
    EXPECT_EQ(low["exact_error_percent"].get<double>(), static_cast<double>(exact.errorPercent));
}

} // namespace
} // namespace kelvane
