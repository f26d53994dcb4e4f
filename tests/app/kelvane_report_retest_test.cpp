// kelvane-report's repeat assessment: --retest appends the REPEAT ASSESSMENT
// section to the unchanged report and a retest object to the JSON record;
// a bad retest data set or a refused score is one message and status 2 with
// nothing on standard output.
#include "kelvane/RepeatAssessment.h"
#include "kelvane/RetestRecordJson.h"
#include "tests/app/ReportToolRun.h"
#include "tests/repeat_assessment/BadRetestSets.h"
#include "tests/support/ReportGolden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kelvane {
namespace {

using test_support::ReadExpectedLines;
using test_support::RunTool;
using test_support::SameLines;
using test_support::SplitLines;

const std::string kExample = std::string(KELVANE_SOURCE_DIR) + "/docs/retest/example.json";
const std::vector<std::string> kFirst = { "--scores", "85,100,92,104,96,94" };
const std::string kSecond = "80,98,93,101,84,90";

// The report without --retest, then the section.
void ExpectReportThenSection(std::vector<std::string> retestArguments, const std::string& golden)
{
    std::vector<std::string> plain = kFirst;
    for (std::size_t i = 0; i < retestArguments.size(); ++i)
        if (retestArguments[i] == "--decimal-comma" || retestArguments[i] == "--criterion") {
            plain.push_back(retestArguments[i]);
            if (retestArguments[i] == "--criterion")
                plain.push_back(retestArguments[i + 1]);
        }
    std::vector<std::string> arguments = kFirst;
    arguments.insert(arguments.end(), retestArguments.begin(), retestArguments.end());
    const auto report = RunTool(plain);
    const auto tool = RunTool(arguments);
    ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
    EXPECT_EQ(tool.err, "");
    ReportLines expected = SplitLines(report.out);
    const ReportLines section = ReadExpectedLines(golden);
    expected.insert(expected.end(), section.begin(), section.end());
    EXPECT_TRUE(SameLines(SplitLines(tool.out), expected)) << golden;
}

TEST(KelvaneReportRetest, TextAppendsTheSectionToTheUnchangedReport)
{
    ExpectReportThenSection({ "--retest", kSecond }, "retest_rci.txt");
    ExpectReportThenSection({ "--retest", kSecond, "--retest-data", kExample, "--change-method", "practice" },
        "retest_practice.txt");
    ExpectReportThenSection(
        { "--retest", kSecond, "--retest-data", kExample, "--criterion", "15.87", "--decimal-comma" },
        "retest_regression_comma.txt");
}

TEST(KelvaneReportRetest, JsonHoldsTheRetestObjectOfTheAnalysis)
{
    std::vector<std::string> arguments = kFirst;
    for (const char* argument : { "--retest", "80,98,93,101,84,", "--retest-data", kExample.c_str(),
             "--format", "json", "--criterion", "10" })
        arguments.push_back(argument);
    const auto tool = RunTool(arguments);
    ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
    const Json record = Json::parse(tool.out);
    RepeatAssessmentRequest request;
    request.first = { "85", "100", "92", "104", "96", "94" };
    request.second = { "80", "98", "93", "101", "84", "" };
    request.method = ChangeMethod::Regression;
    request.criterion = 3;
    request.dataSet = ReadRetestDataFile(kExample);
    const RepeatAssessmentResult expected = ComputeRepeatAssessment(request);
    ASSERT_TRUE(expected.completed);
    EXPECT_EQ(record["retest"], RetestJson(*expected.figures));

    const Json& retest = record["retest"];
    std::vector<std::string> keys;
    for (const auto& item : retest.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
        (std::vector<std::string> {
            "method", "criterion_percent", "data_set", "indexes", "declines", "change_profile" }));
    EXPECT_EQ(retest["method"], "regression");
    EXPECT_EQ(retest["criterion_percent"], 10.0);
    EXPECT_TRUE(retest["indexes"]["TS"].is_null());
    keys.clear();
    for (const auto& item : retest["indexes"]["IM"].items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
        (std::vector<std::string> { "first", "second", "change", "expected_change", "predicted",
            "standard_error", "statistic", "df", "percent_lower", "percent_lower_ci", "effect_size",
            "decline", "improvement" }));
    EXPECT_TRUE(retest["indexes"]["IM"]["expected_change"].is_null());
    EXPECT_EQ(retest["indexes"]["IM"]["df"], 118);
    EXPECT_EQ(retest["declines"]["indexes_counted"], Json::array({ "IM", "VC", "La", "At", "DM" }));
    EXPECT_EQ(retest["change_profile"]["df"], 5);

    const auto plain = RunTool({ "--scores", "85,100,92,104,96,94", "--format", "json" });
    EXPECT_FALSE(Json::parse(plain.out).contains("retest"));
}

struct Refusal {
    std::vector<std::string> arguments; // after --scores
    std::string message; // how standard error begins: the data set's refusals are one line
};

// Every data set the reader refuses, given to the real tool: its one line on
// standard error, status 2, nothing on standard output.
TEST(KelvaneReportRetest, EveryBadDataSetIsItsOneLineWithStatus2AndNoOutput)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kelvane_report_bad_sets_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "set.json").string();
    for (const test_support::BadRetestSet& bad : test_support::BadRetestSets(file)) {
        std::ofstream(file, std::ios::trunc) << bad.text;
        std::vector<std::string> arguments = kFirst;
        arguments.insert(arguments.end(), { "--retest", kSecond, "--retest-data", file });
        const auto tool = RunTool(arguments);
        EXPECT_EQ(tool.status, ExitStatus::Refused) << bad.reason;
        EXPECT_EQ(tool.out, "") << bad.reason;
        EXPECT_EQ(tool.err, bad.message + "\n") << bad.reason;
    }
    std::filesystem::remove_all(folder);
}

TEST(KelvaneReportRetest, RefusalsAreOneMessageWithStatus2AndNoOutput)
{
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kelvane_report_retest_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string badSd = (folder / "bad-sd.json").string();
    std::ofstream(badSd) << R"({"kelvane_retest_data": 1, "name": "n", "citation": "c", "sample": "s",)"
                         << R"( "interval": "i", "forms": "f", "indexes": {"IM": {"m1": 100, "sd1": 0,)"
                         << R"( "m2": 100, "sd2": 15, "r12": 0.7, "n": 50}}})";
    const std::string big = (folder / "big.json").string();
    std::ofstream(big) << std::string(70000, ' ');
    const std::string folderName = folder.string();
    const Refusal cases[] = {
        { { "--retest", kSecond, "--retest-data", badSd },
            "Retest data " + badSd + ": indexes.IM.sd1: an SD not above 0\n" },
        { { "--retest", kSecond, "--retest-data", folderName },
            "Retest data " + folderName + ": cannot be read: " },
        { { "--retest", kSecond, "--retest-data", big },
            "Retest data " + big + ": cannot be read: it is larger than " },
        { { "--retest", "80,9x,93,101,84,90" }, "INPUT ERROR" },
        { { "--retest", ",,93,,,90" },
            "A repeat assessment needs at least two of the first five Indexes given on both occasions.\n" },
        { { "--retest", kSecond, "--change-method", "practice" },
            "The practice method needs a retest data set.\n" },
        { { "--retest", kSecond, "--retest-data", kExample, "--change-method", "rci" },
            "The rci method takes its figures from the normative model alone" },
    };
    for (const Refusal& refusal : cases) {
        std::vector<std::string> arguments = kFirst;
        arguments.insert(arguments.end(), refusal.arguments.begin(), refusal.arguments.end());
        const auto tool = RunTool(arguments);
        EXPECT_EQ(tool.status, ExitStatus::Refused) << refusal.arguments[1];
        EXPECT_EQ(tool.out, "") << refusal.arguments[1];
        EXPECT_EQ(tool.err.rfind(refusal.message, 0), 0u) << tool.err;
        if (refusal.message.starts_with("Retest data")) {
            EXPECT_EQ(tool.err.find('\n'), tool.err.size() - 1) << tool.err;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(KelvaneReportRetest, RefusedScoresNameTheirOccasion)
{
    std::vector<std::string> arguments
        = { "--scores", "85,100,92,104,96,94", "--retest", "80,9x,93,101,84,90" };
    auto tool = RunTool(arguments);
    EXPECT_EQ(tool.status, ExitStatus::Refused);
    EXPECT_NE(
        tool.err.find("Second occasion, Visuospatial/Constructional Index score:  9x"), std::string::npos)
        << tool.err;
    tool = RunTool({ "--scores", "85,100,92,104,96,94", "--retest", "80,98,93,101,84,200" });
    EXPECT_EQ(tool.status, ExitStatus::Refused);
    EXPECT_NE(tool.err.find("Second occasion, Total Scale Index score:  200.000"), std::string::npos)
        << tool.err;
}

TEST(KelvaneReportRetest, RetestOptionsNeedRetestAndKnownMethods)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "--retest-data", "x.json" }, "--retest-data needs --retest" },
        { { "--change-method", "rci" }, "--change-method needs --retest" },
        { { "--retest", kSecond, "--change-method", "bayes" },
            "--change-method takes rci, practice or regression, not bayes" },
        { { "--retest", kSecond, "--format", "csv" }, "--retest writes the text report or json, not csv" },
        { { "--retest", "1,2,3" },
            "--retest takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not 3" },
    };
    for (const auto& [extra, problem] : cases) {
        std::vector<std::string> arguments = kFirst;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const auto tool = RunTool(arguments);
        EXPECT_EQ(tool.status, ExitStatus::Refused);
        EXPECT_EQ(tool.err, "kelvane-report: " + problem + "\nRun 'kelvane-report --help' for usage.\n");
        EXPECT_EQ(tool.out, "");
    }
}

// Each batch row's retest object is the single run's, under the row's own
// data set and method or the command line's; a row whose data set is
// refused gets the data set's message as its error.
TEST(KelvaneReportRetest, BatchRowsGetTheSingleRunsRetest)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kelvane_report_retest_batch_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string batch = (folder / "rows.csv").string();
    std::ofstream(batch)
        << "id,IM,VC,La,At,DM,TS,IM2,VC2,La2,At2,DM2,TS2,retest_data,change_method,criterion\n"
        << "a,85,100,92,104,96,94,80,98,93,101,84,90,,,\n"
        << "b,85,100,92,104,96,94,80,98,93,101,84,90,,practice,10\n"
        << "c,70,90,,104,96,,66,91,,99,80,,,rci,\n"
        << "d,85,100,92,104,96,94,,,,,,,,,\n"
        << "e,85,100,92,104,96,94,80,98,93,101,84,90,missing.json,,\n";
    const auto tool = RunTool({ "--batch", batch, "--format", "json", "--retest-data", kExample, "--quiet" });
    EXPECT_EQ(tool.status, ExitStatus::RowsRefused) << tool.err;
    const ReportLines records = SplitLines(tool.out);
    ASSERT_EQ(records.size(), 5u);
    const std::vector<std::vector<std::string>> single = {
        { "--retest", kSecond, "--retest-data", kExample },
        { "--retest", kSecond, "--retest-data", kExample, "--change-method", "practice", "--criterion",
            "10" },
        { "--scores", "70,90,,104,96,", "--retest", "66,91,,99,80," },
    };
    for (std::size_t i = 0; i < single.size(); ++i) {
        std::vector<std::string> arguments
            = single[i][0] == "--scores" ? std::vector<std::string> {} : kFirst;
        arguments.insert(arguments.end(), single[i].begin(), single[i].end());
        arguments.insert(arguments.end(), { "--format", "json" });
        const auto run = RunTool(arguments);
        ASSERT_EQ(run.status, ExitStatus::Done) << run.err;
        EXPECT_EQ(Json::parse(records[i])["retest"], Json::parse(run.out)["retest"]) << "row " << i + 1;
    }
    EXPECT_FALSE(Json::parse(records[3]).contains("retest"));
    EXPECT_EQ(Json::parse(records[4])["error"].get<std::string>().rfind(
                  "line 6: Retest data missing.json: cannot be read: ", 0),
        0u)
        << records[4];

    const auto csv = RunTool({ "--batch", batch, "--retest-data", kExample, "--quiet" });
    EXPECT_EQ(csv.status, ExitStatus::Refused);
    EXPECT_EQ(csv.out, "");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kelvane
