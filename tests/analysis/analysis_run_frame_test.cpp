// Compute without the windows: the order of the run's steps, its three
// outcomes, and whole reports written through it.
//
// The e2e_*.txt files under tests/data were generated once by the program
// (kelvane-report, which runs this same frame) and then checked by hand:
// every line against the report's layout rules, the confidence limits
// against score +/- 1.959964 SEM (SEMs 5.1962, 6.7082, 5.8095, 6.3640,
// 6.1847, 3.6742), the percentile ranks against the normal curve, the
// deviations against the case's mean, the IM minus VC SD of 18 and the
// chi-square probabilities for 2 df (exp(-x/2)). The base rates come from
// the Monte Carlo stream started at its start state; 17.96% for one
// abnormally low score of five at 5% is the figure the worksheet's
// description quotes.
#include "TemplateForm/core/AnalysisRunFrame.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "distrib/ArgumentError.h"
#include "distrib/UniformRandom.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "tests/support/ReportGolden.h"

#include <algorithm>
#include <stdexcept>

namespace kelvane {
namespace {

using test_support::Options;
using test_support::ReadExpectedLines;
using test_support::SameLines;

using EventLog = std::vector<std::string>;

// Logs messages and cursor changes into the same log as the views, so that
// the order of every step can be checked.
class LoggingPlatform final : public Platform {
public:
    explicit LoggingPlatform(EventLog& log)
        : m_log(log)
        , m_previous(InstallPlatform(this))
    {
    }
    ~LoggingPlatform() override { InstallPlatform(m_previous); }
    LoggingPlatform(const LoggingPlatform&) = delete;
    LoggingPlatform& operator=(const LoggingPlatform&) = delete;

    void ShowMessage(MessageKind kind, const std::string& text) override
    {
        const char* kindName = kind == MessageKind::Error ? "error"
            : kind == MessageKind::Warning                ? "warning"
                                                          : "info";
        m_log.push_back(std::string(kindName) + ": " + text);
    }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { m_log.emplace_back("beep"); }
    void SetBusyCursor(bool busy) override { m_log.emplace_back(busy ? "cursor busy" : "cursor default"); }

private:
    EventLog& m_log;
    Platform* m_previous;
};

class FakeWorksheet final : public AnalysisWorksheet {
public:
    FakeWorksheet(EventLog& log, std::array<std::string, kIndexCount> texts, ReportOptions options = {})
        : m_log(log)
        , m_texts(std::move(texts))
        , m_options(std::move(options))
    {
    }
    std::string FieldText(int k) const override { return m_texts.at(static_cast<std::size_t>(k - 1)); }
    std::string FieldCaption(int k) const override
    {
        return kScoreFieldCaptions.at(static_cast<std::size_t>(k - 1));
    }
    void FocusField(int k) override { m_log.push_back("focus " + std::to_string(k)); }
    ReportOptions Options() const override { return m_options; }
    void SaveCurrentData() override
    {
        if (saveFails)
            throw std::runtime_error("Cannot write the data file Kelvane.txt: Permission denied");
        m_log.emplace_back("save");
    }

    bool saveFails = false;

private:
    EventLog& m_log;
    std::array<std::string, kIndexCount> m_texts;
    ReportOptions m_options;
};

class FakeResults final : public AnalysisResults {
public:
    explicit FakeResults(EventLog& log)
        : m_log(log)
    {
    }
    bool HoldsAnyLine() const override { return !lines.empty(); }
    void AppendLines(const ReportLines& added) override
    {
        m_log.emplace_back("append");
        lines.insert(lines.end(), added.begin(), added.end());
    }
    void ShowResultsWindow() override { m_log.emplace_back("show results"); }
    void HideWorksheet() override { m_log.emplace_back("hide worksheet"); }
    void SetResultsCaption(const std::string& caption) override { m_log.push_back("caption " + caption); }

    ReportLines lines;

private:
    EventLog& m_log;
};

const EventLog kCompletedSteps { "save", "cursor busy", "cursor busy", "show results", "hide worksheet",
    "cursor default", "caption Results viewer: " + AppTitle, "append" };

// A program just started: the random stream at its start state.
class AnalysisRunFrame : public ::testing::Test {
protected:
    void SetUp() override { SetUniformState(kUniformStartState); }

    EventLog log;
    LoggingPlatform platform { log };
    FakeResults results { log };
};

TEST_F(AnalysisRunFrame, OnlyTheFirstBadFieldIsReportedAndNothingIsSaved)
{
    FakeWorksheet worksheet(log, { "85", "9-5", "92", "abc", "96", "94" });
    const RunResult result = RunAnalysis(worksheet, results);

    EXPECT_EQ(result.outcome, RunOutcome::StoppedAtField);
    EXPECT_EQ(result.focusedField, 2);
    EXPECT_EQ(log,
        (EventLog { "warning: INPUT ERROR\r(  Visuospatial/Constructional Index score:  9-5  )\r\r"
                    "Enter numeric data only.",
            "focus 2" }));
    EXPECT_TRUE(results.lines.empty());
}

TEST_F(AnalysisRunFrame, ScoreOutsideItsRangeStopsAtThatField)
{
    FakeWorksheet worksheet(log, { "85", "100", "92", "104", "138", "94" });
    const RunResult result = RunAnalysis(worksheet, results);

    EXPECT_EQ(result.outcome, RunOutcome::StoppedAtField);
    EXPECT_EQ(log,
        (EventLog { "warning: INPUT ERROR\r(  Delayed Memory Index score:  138.000  )\r"
                    "The valid range for RBANS Delayed Memory Index scores is 40 to 137 ",
            "focus 5" }));
}

// The Total Scale does not count towards the two Indexes a run needs; the
// worksheet is saved before the refusal.
TEST_F(AnalysisRunFrame, FewerThanTwoIndexesAreRefusedAfterSaving)
{
    const std::array<std::string, kIndexCount> cases[]
        = { { "", "", "", "", "", "" }, { "", "", "92", "", "", "94" } };
    for (const auto& texts : cases) {
        log.clear();
        FakeWorksheet worksheet(log, texts);
        const RunResult result = RunAnalysis(worksheet, results);

        EXPECT_EQ(result.outcome, RunOutcome::Refused);
        EXPECT_EQ(result.focusedField, 1);
        EXPECT_EQ(log,
            (EventLog { "save",
                "error: Analysis cannot proceed as scores must be available for at least two "
                "Indexes (excluding the Total Scale Index)",
                "focus 1" }));
        EXPECT_TRUE(results.lines.empty());
    }
}

const std::string kSaveFailureWarning = "warning: Cannot write the data file Kelvane.txt: Permission denied."
                                        "\r\rThe scores could not be kept for the next start; the report is "
                                        "computed all the same.";

// A data file that cannot be written costs the next start its scores, never
// the report: one warning, then the run as usual.
TEST_F(AnalysisRunFrame, SaveFailureWarnsOnceAndTheReportFollows)
{
    FakeWorksheet worksheet(
        log, { "85", "100", "92", "104", "96", "94" }, Options(1, 0, 4, { "Referred after a fall." }));
    worksheet.saveFails = true;
    const RunResult result = RunAnalysis(worksheet, results);

    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EventLog expected = kCompletedSteps;
    expected.front() = kSaveFailureWarning;
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(SameLines(results.lines, ReadExpectedLines("e2e_deviations_plain.txt")));
}

TEST_F(AnalysisRunFrame, SaveFailureBeforeTooFewIndexesWarnsThenRefuses)
{
    FakeWorksheet worksheet(log, { "", "", "92", "", "", "94" });
    worksheet.saveFails = true;
    EXPECT_EQ(RunAnalysis(worksheet, results).outcome, RunOutcome::Refused);
    EXPECT_EQ(log,
        (EventLog { kSaveFailureWarning,
            "error: Analysis cannot proceed as scores must be available for at least two "
            "Indexes (excluding the Total Scale Index)",
            "focus 1" }));
}

// An error in the statistics reaches the caller's error handling before any
// hand-over or report line, and leaves the cursor at its default again.
TEST_F(AnalysisRunFrame, ComputationErrorResetsTheBusyCursorAndPropagates)
{
    FakeWorksheet worksheet(log, { "85", "100", "92", "104", "96", "94" });
    const ComputationStage failing = [](AnalysisRun&, int) { throw EArgumentError("0"); };
    EXPECT_THROW(RunAnalysis(worksheet, results, failing), EArgumentError);
    EXPECT_EQ(log, (EventLog { "save", "cursor busy", "cursor default" }));
    EXPECT_TRUE(results.lines.empty());
}

struct EndToEndCase {
    const char* name;
    std::array<std::string, kIndexCount> texts;
    ReportOptions options;
    char decimalSeparator;
    const char* expectedFile;
};

const EndToEndCase kEndToEndCases[] = {
    { "DeviationsAllIndexes", { "85", "100", "92", "104", "96", "94" },
        Options(1, 0, 4, { "Referred after a fall." }), '.', "e2e_deviations_plain.txt" },
    { "DeviationsBonferroniLanguageMissing", { "110", "120", "", "105", "115", "112" },
        Options(1, 1, 0, { "one", "two", "three" }), '.', "e2e_deviations_bonferroni.txt" },
    { "PairwiseTwoAndTotalMissing", { "100", "", "", "102", "98", "" }, Options(0, 0, 1), '.',
        "e2e_pairwise_plain.txt" },
    { "PairwiseBonferroniExactlyTwoIndexesComma", { "60", "", "", "", "90", "75" }, Options(0, 1, 6), ',',
        "e2e_pairwise_bonferroni_comma.txt" },
};

class AnalysisRunFrameReports : public AnalysisRunFrame,
                                public ::testing::WithParamInterface<EndToEndCase> { };

TEST_P(AnalysisRunFrameReports, CompletedRunAppendsTheExpectedReport)
{
    const EndToEndCase& c = GetParam();
    DecimalSeparatorScope separator(c.decimalSeparator);
    FakeWorksheet worksheet(log, c.texts, c.options);
    const RunResult result = RunAnalysis(worksheet, results);

    EXPECT_EQ(result.outcome, RunOutcome::Completed);
    EXPECT_EQ(log, kCompletedSteps);
    EXPECT_TRUE(SameLines(results.lines, ReadExpectedLines(c.expectedFile)));
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EndToEndCase& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalysisRunFrameReports, ::testing::ValuesIn(kEndToEndCases),
    [](const ::testing::TestParamInfo<EndToEndCase>& info) { return info.param.name; });

// Two Computes in a row: the second report follows the first after the
// separator, and its base rates continue the random stream. The first run
// has one abnormally low score of five at 5%.
TEST_F(AnalysisRunFrame, TwoRunsAccumulateWithTheSeparator)
{
    FakeWorksheet worksheet(log, { "70", "100", "100", "100", "100", "95" }, Options(0, 0, 4));
    ASSERT_EQ(RunAnalysis(worksheet, results).outcome, RunOutcome::Completed);
    const ReportLines first = results.lines;
    ASSERT_EQ(RunAnalysis(worksheet, results).outcome, RunOutcome::Completed);

    EXPECT_NE(std::find(first.begin(), first.end(), " Percentage = 17.96%"), first.end());
    EXPECT_EQ(results.lines[first.size() + 3], std::string(103, '-'));
    EXPECT_TRUE(SameLines(results.lines, ReadExpectedLines("e2e_pairwise_twice.txt")));
}

} // namespace
} // namespace kelvane
