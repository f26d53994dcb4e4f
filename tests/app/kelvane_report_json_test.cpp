// kelvane-report --format json against its own text report: every figure of
// the JSON, put back into a run's record and printed by the report writers,
// gives the report's text line for line, so each JSON number formatted the
// report's way is the report's figure.
#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportDifferences.h"
#include "TemplateForm/core/ReportInputs.h"
#include "TemplateForm/core/ReportScores.h"
#include "app/kelvane_report_cli.h"
#include "kelvane/RunRecordJson.h"
#include "tests/app/ReportToolRun.h"
#include "tests/support/ReportGolden.h"

#include <sstream>

namespace kelvane {
namespace {

using test_support::SameLines;
using test_support::SplitLines;

// What the tool writes for arguments it must accept.
std::string OutputOf(const std::vector<std::string>& arguments)
{
    // The status check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value. A refused run is recorded with the tool's error text, and whatever was printed is
    // still returned.
    const test_support::ToolOutcome outcome = test_support::RunTool(arguments);
    EXPECT_EQ(outcome.status, ExitStatus::Done) << outcome.err;
    return outcome.out;
}

// The keys' Index numbers: "IM" 1 .. "TS" 6.
int IndexOfKey(const std::string& key)
{
    for (int i = 1; i <= kIndexCount; ++i)
        if (key == kIndexAbbreviations[static_cast<std::size_t>(i)])
            return i;
    // An unknown key fails the test but still yields 1, a valid number, so the caller's array
    // accesses stay in range.
    ADD_FAILURE() << "no Index " << key;
    return 1;
}

// JSON numbers are read as double and widened to the record's type. A null would throw here, so
// callers must first know that the figure is present.
extended Figure(const Json& value)
{
    return static_cast<extended>(value.get<double>());
}

// Where the report writers read each figure, as the record's comments say.
AnalysisRun RunFromJson(const Json& json)
{
    AnalysisRun run;
    for (const auto& [key, index] : json["indexes"].items()) {
        const int i = IndexOfKey(key);
        // A null score marks an Index that was not given. Its other figures are then not read, and
        // the record keeps its initial values there.
        run.required[i] = !index["score"].is_null();
        if (!run.required[i])
            continue;
        run.Scores_vec[i] = Figure(index["score"]);
        run.z_vec[i] = Figure(index["z"]);
        run.Lower_vec[i] = Figure(index["ci95_lower"]);
        run.Upper_vec[i] = Figure(index["ci95_upper"]);
        run.PR_vec[i] = Figure(index["percentile_rank"]);
    }
    run.kLow = json["low_scores"]["count"].get<int>();
    run.pctLow = Figure(json["low_scores"]["base_rate_percent"]);
    // The object holds either deviations or pairs, depending on the kind of comparison asked for,
    // and just the matching part of the record is filled.
    if (json.contains("deviations")) {
        const Json& deviations = json["deviations"];
        run.CaseMean = Figure(deviations["case_mean"]);
        for (const auto& [key, item] : deviations["items"].items()) {
            const int i = IndexOfKey(key);
            run.Dev_vec[i] = Figure(item["deviation"]);
            run.DevLower_vec[i] = Figure(item["ci95_lower"]);
            run.DevUpper_vec[i] = Figure(item["ci95_upper"]);
            run.DevP1_vec[i] = Figure(item["p_one_tailed"]);
            run.DevP2_vec[i] = Figure(item["p_two_tailed"]);
            run.DevAbn1_vec[i] = Figure(item["abnormality_percent"]);
            run.DevAbn2_vec[i] = Figure(item["abnormality_percent_either_sign"]);
            // The significance flags may be absent from an item, and a missing one counts as
            // false.
            run.DevSig1_vec[i] = item.value("significant_one_tailed", false);
            run.DevSig2_vec[i] = item.value("significant_two_tailed", false);
        }
        run.kDev = deviations["abnormal_count"].get<int>();
        run.pctDev = Figure(deviations["base_rate_percent"]);
    } else {
        const Json& pairs = json["pairs"];
        for (const auto& [key, item] : pairs["items"].items()) {
            // A key is two letters, one separating character and the second Index. The first Index
            // becomes j and the second i: for Indexes 1 and 2, the difference goes to (2, 1) and
            // the one-tailed p to (1, 2).
            const int j = IndexOfKey(key.substr(0, 2));
            const int i = IndexOfKey(key.substr(3));
            // The same difference is needed in both matrices. Their mirrored cells hold other
            // figures, the p value in one and the abnormality percentage in the other, so swapping
            // i and j would mix up kinds of figures.
            run.PairRel_mat(i, j) = run.PairAbn_mat(i, j) = Figure(item["difference"]);
            run.PairRel_mat(j, i) = Figure(item["p_one_tailed"]);
            run.PairLimits_mat(i, j) = Figure(item["ci95_lower"]);
            run.PairLimits_mat(j, i) = Figure(item["ci95_upper"]);
            run.PairAbn_mat(j, i) = Figure(item["abnormality_percent"]);
            run.PairSig1_mat(j, i) = item.value("significant_one_tailed", false);
            run.PairSig2_mat(j, i) = item.value("significant_two_tailed", false);
        }
        run.kPair = pairs["abnormal_count"].get<int>();
        run.pctPair = Figure(pairs["base_rate_percent"]);
    }
    run.MahalD2 = Figure(json["mahalanobis"]["chi_square"]);
    run.MahalDF = json["mahalanobis"]["df"].get<int>();
    run.MahalP = Figure(json["mahalanobis"]["p"]);
    return run;
}

// One set of choices in two forms: options as typed for the tool and expected as the report
// writers take them. The two must be changed together.
struct JsonCase {
    const char* name;
    std::vector<std::string> options;
    ReportOptions expected;
};

// The criterion is a position in the list of choices, not a percentage. In the cases below, 25
// goes with 0, 15.87 with 1, 1% with 6, and leaving it out with 4.
ReportOptions Options(int pairsVsDeviations, int bonferroni, int criterion)
{
    ReportOptions options;
    options.Pairs_vs_Deviations = pairsVsDeviations;
    options.Bonferroni = bonferroni;
    options.RadioGroup1 = criterion;
    return options;
}

// The cases cover both kinds of comparison, each with and without Bonferroni, and both complete
// and partly missing scores. The first passes nothing but scores, so it also fixes the defaults.
const JsonCase kJsonCases[] = {
    { "DeviationsAllSix", { "--scores", "78,95,104,69,88,84" }, Options(1, 0, 4) },
    { "DeviationsWithBonferroniTwoMissing",
        { "--scores", "55,,131,72.5,90,", "--bonferroni", "--criterion", "25" }, Options(1, 1, 0) },
    { "PairwiseWithBonferroniThreeMissing",
        { "--scores", "60,,,,90,75", "--differences", "pairwise", "--bonferroni", "--criterion", "1%" },
        Options(0, 1, 6) },
    { "PairwiseExtremes",
        { "--scores", "40,136,40,154,40,40", "--differences", "pairwise", "--criterion", "15.87" },
        Options(0, 0, 1) },
};

class KelvaneReportJson : public ::testing::TestWithParam<JsonCase> { };

// Runs the tool twice with the same options, once as text and once as JSON. The figures from the
// JSON then go through the report writers, and the result must equal the text.
TEST_P(KelvaneReportJson, FiguresPrintedTheReportsWayGiveTheReport)
{
    const JsonCase& c = GetParam();
    const std::string report = OutputOf(c.options);
    std::vector<std::string> jsonArguments = c.options;
    jsonArguments.insert(jsonArguments.end(), { "--format", "json" });
    const std::string line = OutputOf(jsonArguments);
    // One object on one line is the format. This must hold before parsing, so a failure ends the
    // test here.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    const Json json = Json::parse(line);

    // RunFromJson does not read the options, so they are compared separately.
    EXPECT_EQ(
        json["options"]["differences"], c.expected.Pairs_vs_Deviations == 1 ? "deviations" : "pairwise");
    EXPECT_EQ(json["options"]["bonferroni"], c.expected.Bonferroni == 1);
    const AnalysisRun run = RunFromJson(json);
    NormativeModel model;
    BuildNormativeModel(model);
    ReportLines expected;
    // The three writers append to one list, so they must be called in the order of the printed
    // report.
    AppendReportInputs(expected, false, c.expected);
    AppendReportScores(expected, run, model);
    AppendReportDifferences(expected, run, model, c.expected);
    EXPECT_TRUE(SameLines(SplitLines(report), expected));
}

// GoogleTest finds this through the type's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const JsonCase& c, std::ostream* os)
{
    *os << c.name;
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, KelvaneReportJson, ::testing::ValuesIn(kJsonCases),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return info.param.name; });

// --repeat writes one object per Compute; each names the state its
// simulation started from, the next continuing the stream of the last, and
// --start-state moves the first.
TEST(KelvaneReportJsonLines, RepeatWritesOneObjectPerComputeWithItsStartState)
{
    const std::string text = OutputOf({ "--scores", "70,100,100,100,100,95", "--format", "json", "--repeat",
        "2", "--start-state", "12345,678" });
    const ReportLines lines = SplitLines(text);
    // Ends the test unless there are two lines, since both are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    const Json first = Json::parse(lines[0]);
    const Json second = Json::parse(lines[1]);
    EXPECT_EQ(first["monte_carlo"]["start_state"], Json::array({ 12345, 678 }));
    EXPECT_NE(second["monte_carlo"]["start_state"], first["monte_carlo"]["start_state"]);
    EXPECT_EQ(first["monte_carlo"]["cases"], 1000000);
    // The Index figures must not depend on the simulation: they agree although the two start
    // states differ.
    EXPECT_EQ(first["indexes"], second["indexes"]);
}

} // namespace
} // namespace kelvane
