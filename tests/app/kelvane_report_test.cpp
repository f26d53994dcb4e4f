// kelvane-report run in-process: its report is the frame's report for the
// same inputs, its refusals are the worksheet's messages with status 2, and
// malformed arguments get a one-line message with status 2.
#include "app/kelvane_report_cli.h"

#include "TemplateForm/core/AnalysisRunFrame.h"
#include "distrib/UniformRandom.h"
#include "kelvane/RunRecordJson.h"
#include "kelvane/detail/InMemoryAnalysisViews.h"
#include "settings/Settings.h"
#include "tests/app/ReportToolRun.h"
#include "tests/support/ReportGolden.h"
#include "tests/support/SkipUnderNode.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kelvane {
namespace {

using test_support::ReadExpectedLines;
using test_support::RunTool;
using test_support::SameLines;
using test_support::SplitLines;
using Outcome = test_support::ToolOutcome;

std::string DataFile(const std::string& name)
{
    return std::string(KELVANE_TEST_DATA_DIR) + "/" + name;
}

TEST(KelvaneReport, PrintsTheReportTheFramePutsIntoTheResultsView)
{
    const Outcome tool = RunTool({ "--scores", "60,,,,90,75", "--differences", "pairwise", "--bonferroni",
        "--criterion", "1", "--notes", DataFile("notes_three_lines.txt"), "--decimal-comma" });
    ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
    EXPECT_EQ(tool.err, "");
    EXPECT_EQ(DecimalSeparator(), '.'); // the comma was for that run only

    ReportOptions options;
    options.Pairs_vs_Deviations = 0;
    options.Bonferroni = 1;
    options.RadioGroup1 = 6;
    options.notesLines = { "one", "two", "three" };
    TextWorksheet worksheet({ "60", "", "", "", "90", "75" }, options);
    LineListResults results;
    SetUniformState(kUniformStartState);
    DecimalSeparatorScope comma(',');
    ASSERT_EQ(RunAnalysis(worksheet, results).outcome, RunOutcome::Completed);

    EXPECT_TRUE(SameLines(SplitLines(tool.out), results.lines));
    EXPECT_EQ(tool.out.back(), '\n');
}

// The expected file holds two reports of one abnormally low score at 5%:
// 17.96% and then 17.98% from the continued random stream, after the
// separator.
TEST(KelvaneReport, RepeatAccumulatesReportsWithTheSeparatorAndAContinuedStream)
{
    const Outcome tool
        = RunTool({ "--scores", "70,100,100,100,100,95", "--differences", "pairwise", "--repeat", "2" });
    ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
    EXPECT_TRUE(SameLines(SplitLines(tool.out), ReadExpectedLines("e2e_pairwise_twice.txt")));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string err;
};

const RefusalCase kRefusals[] = {
    { "FirstBadFieldOnly", { "--scores", "85,9-5,92,abc,96,94" },
        "INPUT ERROR\n(  Visuospatial/Constructional Index score:  9-5  )\n\nEnter numeric data only.\n" },
    { "OutOfRange", { "--scores", "39.99,,,,," },
        "INPUT ERROR\n(  Immediate Memory Index score:  39.990  )\nThe valid range for RBANS Immediate "
        "Memory Index "
        "scores is 40 to 152 \n" },
    { "TooFewIndexes", { "--scores", ",,92,,,94" },
        "Analysis cannot proceed as scores must be available for at least two Indexes (excluding the Total "
        "Scale "
        "Index)\n" },
    // The parser would skip the blanks and compute with 100.
    { "BlankInsideAScore", { "--scores", "85,1 0 0,92,104,96,94" },
        "INPUT ERROR\n(  Visuospatial/Constructional Index score:  1 0 0  )\n\nEnter numeric data only.\n" },
    { "BlankAfterTheMinus", { "--scores", "- 50,,92,104,96,94" },
        "INPUT ERROR\n(  Immediate Memory Index score:  - 50  )\n\nEnter numeric data only.\n" },
    { "LongerThanAField", { "--scores", "85,100.255,92,104,96,94" },
        "Maximum length of input is 6 characters.\n" },
    { "NotesFileMissing", { "--scores", "85,100,92,104,96,94", "--notes", "/nonexistent/notes.txt" },
        "Cannot read the notes file /nonexistent/notes.txt: No such file or directory\n" },
    { "NotesLongerThanTheBox",
        { "--scores", "85,100,92,104,96,94", "--notes", DataFile("notes_too_long.txt") },
        DataFile("notes_too_long.txt")
            + ": The notes hold 251 characters (a line break counting two); the notes box takes at most "
              "250.\n" },
};

class KelvaneReportRefusals : public ::testing::TestWithParam<RefusalCase> { };

TEST_P(KelvaneReportRefusals, ShowTheWorksheetMessageWithStatus2)
{
    const Outcome tool = RunTool(GetParam().arguments);
    EXPECT_EQ(tool.status, ExitStatus::Refused);
    EXPECT_EQ(tool.err, GetParam().err);
    EXPECT_EQ(tool.out, "");
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, KelvaneReportRefusals, ::testing::ValuesIn(kRefusals),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

const std::string kCriterionProblem
    = "--criterion takes 25, 15.87, 15, 10, 5, 2 or 1 (a percentage, with or without %), not ";

const std::string kStartStateProblem = "--start-state takes S1,S2 with S1 a whole number from 1 to "
                                       "2147483562 and S2 one from 1 to 2147483398, not ";

struct UsageCase {
    std::vector<std::string> arguments;
    std::string problem;
};

// One line says what is wrong, the next where the usage is.
TEST(KelvaneReport, MalformedArgumentsGetOneLineAndTheHelpHintWithStatus2)
{
    const UsageCase cases[] = {
        { {}, "--scores or --batch is required" },
        { { "--scores", "85,100,92,104,96" },
            "--scores takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not 5" },
        { { "--scores", "85,100,92,104,96,94," },
            "--scores takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not 7" },
        { { "--scores" }, "--scores: 1 required IM,VC,La,At,DM,TS missing" },
        { { "--scores", "85,100,92,104,96,94", "--criterion", "7" }, kCriterionProblem + "7" },
        { { "--scores", "85,100,92,104,96,94", "--differences", "both" },
            "--differences takes pairwise or deviations, not both" },
        { { "--scores", "85,100,92,104,96,94", "--repeat", "0" },
            "--repeat takes a whole number from 1 to 1000, not 0" },
        { { "--scores", "85,100,92,104,96,94", "--notes", "" }, "--notes needs a file name" },
        { { "--scores", "85,100,92,104,96,94", "--bonferroni", "--bonferroni" },
            "--bonferroni is given more than once" },
        { { "--scores", "85,100,92,104,96,94", "--verbose" }, "unexpected argument: --verbose" },
        { { "85,100,92,104,96,94" }, "unexpected argument: 85,100,92,104,96,94" },
        { { "--scores", "85,100,92,104,96,94", "one", "--two", "three" },
            "unexpected arguments: one --two three" },
        { { "--scores", "85,100,92,104,96,94", "--criterion", "1", "--criterion", "1" },
            "--criterion is given more than once" },
        { { "--scores", "85,100,92,104,96,94", "--batch", "rows.csv" },
            "--scores and --batch exclude each other" },
        { { "--batch", "rows.csv", "--format", "text" }, "--batch writes csv or json, not the text report" },
        { { "--batch", "rows.csv", "--repeat", "2" },
            "--repeat is for one case; every row of a batch is computed once" },
#ifdef KELVANE_REPORT_FILES
        { { "--scores", "85,100,92,104,96,94", "--format", "xml" },
            "--format takes text, json, csv, odt or html, not xml" },
        { { "--batch", "rows.csv", "--format", "odt" }, "--batch writes csv or json, not the text report" },
        { { "--scores", "85,100,92,104,96,94", "--format", "csv", "--chart", "c.png" },
            "--chart is for the text report of one case" },
#else
        { { "--scores", "85,100,92,104,96,94", "--format", "xml" },
            "--format takes text, json or csv, not xml" },
        { { "--scores", "85,100,92,104,96,94", "--format", "odt" },
            "--format odt needs a kelvane-report built with Qt" },
#endif
        { { "--scores", "85,100,92,104,96,94", "--format", "json", "--decimal-comma" },
            "--decimal-comma is for the text report only" },
        { { "--scores", "85,100,92,104,96,94", "--csv-decimal-comma" },
            "--csv-decimal-comma is for CSV output only" },
        { { "--batch", "rows.csv", "--format", "json", "--csv-decimal-comma" },
            "--csv-decimal-comma is for CSV output only" },
        { { "--scores", "85,100,92,104,96,94", "--start-state", "0,1" }, kStartStateProblem + "0,1" },
        { { "--scores", "85,100,92,104,96,94", "--start-state", "2147483563,1" },
            kStartStateProblem + "2147483563,1" },
        { { "--scores", "85,100,92,104,96,94", "--start-state", "1,2147483399" },
            kStartStateProblem + "1,2147483399" },
        { { "--scores", "85,100,92,104,96,94", "--start-state", "1" }, kStartStateProblem + "1" },
        { { "--scores", "85,100,92,104,96,94", "--start-state", "-1,5" }, kStartStateProblem + "-1,5" },
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.problem);
        const Outcome tool = RunTool(c.arguments);
        EXPECT_EQ(tool.status, ExitStatus::Refused);
        EXPECT_EQ(tool.err, "kelvane-report: " + c.problem + "\nRun 'kelvane-report --help' for usage.\n");
        EXPECT_EQ(tool.out, "");
    }
}

TEST(KelvaneReport, HelpPrintsTheUsageTextWithStatus0)
{
    const Outcome tool = RunTool({ "--scores", "85", "--help" });
    EXPECT_EQ(tool.status, ExitStatus::Done);
    EXPECT_EQ(tool.out, ReportUsageText());
    EXPECT_EQ(tool.err, "");
    for (const char* option :
        { "--scores", "--batch", "--differences", "--bonferroni", "--criterion", "--format", "--output",
            "--notes", "--repeat", "--decimal-comma", "--start-state", "--quiet", "--version" })
        EXPECT_NE(tool.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    EXPECT_EQ(tool.out.rfind("Usage: kelvane-report --scores IM,VC,La,At,DM,TS [options]\n", 0), 0u);
}

// The help names the documents where the program installs them, never a
// folder of the source tree.
TEST(KelvaneReport, HelpNamesTheInstalledDocuments)
{
    const std::string help = ReportUsageText();
    for (const char* document : { "batch.md", "json-schema.md", "retest-data.md" })
        EXPECT_NE(help.find(KelvaneDocFolder() + "/" + document + "."), std::string::npos) << document;
    EXPECT_EQ(help.find("docs/"), std::string::npos) << help;
}

TEST(KelvaneReport, VersionPrintsTheProjectVersionWithStatus0)
{
    const Outcome tool = RunTool({ "--version", "--scores", "85" });
    EXPECT_EQ(tool.status, ExitStatus::Done);
    EXPECT_EQ(tool.out, "kelvane-report " KELVANE_PROJECT_VERSION "\n");
    EXPECT_EQ(tool.err, "");
}

// --start-state starts the stream of the text report's Compute there.
TEST(KelvaneReport, StartStateStartsTheRandomStreamThere)
{
    const Outcome tool = RunTool({ "--scores", "70,100,100,100,100,95", "--start-state", "12345,678" });
    ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
    TextWorksheet worksheet({ "70", "100", "100", "100", "100", "95" }, ReportOptions {});
    LineListResults results;
    SetUniformState({ 12345, 678 });
    ASSERT_EQ(RunAnalysis(worksheet, results).outcome, RunOutcome::Completed);
    EXPECT_TRUE(SameLines(SplitLines(tool.out), results.lines));
}

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int t = 0; t < times; ++t)
        repeated += text;
    return repeated;
}

// The notes box takes 250 characters, a line break counting two; one final
// line end of the file is not part of the notes.
TEST(KelvaneReportNotes, FileTextBecomesTheNotesBoxLines)
{
    struct Case {
        std::string content;
        bool fits;
        std::vector<std::string> lines;
    };
    const std::string a248(248, 'a');
    const Case cases[] = {
        { "", true, {} },
        { "\n", true, {} },
        { "one\ntwo\nthree\n", true, { "one", "two", "three" } },
        { "one\r\ntwo\r\n", true, { "one", "two" } },
        { "one\n\n", true, { "one" } },
        { "one\n\nthree", true, { "one", "", "three" } },
        { std::string(250, 'a') + "\n", true, { std::string(250, 'a') } },
        { std::string(251, 'a'), false, {} },
        { a248 + "\nb", false, {} }, // 248 + 2 + 1
        { std::string(247, 'a') + "\nb", true, { std::string(247, 'a'), "b" } },
        { std::string(125, 'a') + "\xC3\xA9" + std::string(124, 'a'), true,
            { std::string(125, 'a') + "\xC3\xA9" + std::string(124, 'a') } }, // 250 characters in 251 bytes
        // An emoji takes two UTF-16 units of the box: 125 fit, 126 do not.
        { Repeated("\xF0\x9F\x98\x80", 125), true, { Repeated("\xF0\x9F\x98\x80", 125) } },
        { Repeated("\xF0\x9F\x98\x80", 126), false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.size());
        std::vector<std::string> lines { "left over" };
        std::string message;
        EXPECT_EQ(NotesFromFileText(c.content, lines, message), c.fits);
        if (c.fits) {
            EXPECT_EQ(lines, c.lines);
        }
    }
    std::vector<std::string> lines;
    std::string message;
    NotesFromFileText(a248 + "\nb", lines, message);
    EXPECT_EQ(message,
        "The notes hold 251 characters (a line break counting two); the notes box takes at most 250.");
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

const char* const kFullProfile = "85,100,92,104,96,94";

// The worksheet's captions give the percentages; each is accepted with and
// without its sign, and anything else (the former row numbers among them)
// is refused naming the values.
TEST(KelvaneReportCriterion, TakesThePercentagesTheWorksheetShows)
{
    const struct {
        const char* typed;
        double percent; // 0: refused
    } cases[] = {
        { "25", 25 },
        { "25%", 25 },
        { "15.87", 15.87 },
        { "15.87%", 15.87 },
        { "15", 15 },
        { "15%", 15 },
        { "10", 10 },
        { "10%", 10 },
        { "5", 5 },
        { "5%", 5 },
        { "2", 2 },
        { "2%", 2 },
        { "1", 1 },
        { "1%", 1 },
        { "0", 0 },
        { "3", 0 },
        { "4", 0 },
        { "6", 0 },
        { "7", 0 },
        { "-1", 0 },
        { "15.870", 0 },
        { "5.0", 0 },
        { "05", 0 },
        { "%", 0 },
        { "5%%", 0 },
        { " 5", 0 },
        { "15,87", 0 },
        { "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Outcome tool
            = RunTool({ "--scores", kFullProfile, "--criterion", c.typed, "--format", "json" });
        if (c.percent == 0) {
            EXPECT_EQ(tool.status, ExitStatus::Refused);
            EXPECT_EQ(tool.err,
                "kelvane-report: " + kCriterionProblem + c.typed
                    + "\nRun 'kelvane-report --help' for usage.\n");
        } else {
            ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
            EXPECT_EQ(Json::parse(tool.out)["options"]["criterion_percent"], c.percent);
        }
    }
}

// The command line reads the differences and the Bonferroni switch as a
// batch's cells are read: any letter case, the same values.
TEST(KelvaneReportOptions, DifferencesAndBonferroniTakeTheBatchCellsValues)
{
    const struct {
        std::vector<std::string> arguments;
        std::string differences; // empty: refused
        bool bonferroni;
    } cases[] = {
        { { "--differences", "PAIRWISE" }, "pairwise", false },
        { { "--differences", "Deviations" }, "deviations", false },
        { { "--bonferroni" }, "deviations", true },
        { { "--bonferroni=yes" }, "deviations", true },
        { { "--bonferroni=NO" }, "deviations", false },
        { { "--bonferroni=0" }, "deviations", false },
        { { "--bonferroni=off" }, "", false },
        { { "--differences", "pairs" }, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        std::vector<std::string> arguments { "--scores", kFullProfile, "--format", "json" };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome tool = RunTool(arguments);
        if (c.differences.empty()) {
            EXPECT_EQ(tool.status, ExitStatus::Refused);
            EXPECT_EQ(SplitLines(tool.err).size(), 2u);
            continue;
        }
        ASSERT_EQ(tool.status, ExitStatus::Done) << tool.err;
        const Json options = Json::parse(tool.out)["options"];
        EXPECT_EQ(options["differences"], c.differences);
        EXPECT_EQ(options["bonferroni"], c.bonferroni);
    }
}

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "/" + name;
}

// Each status as the manual page gives it.
TEST(KelvaneReportStatus, EachStatusHasItsMeaning)
{
    const std::string batch = TempPath("status.csv");
    std::ofstream(batch) << "IM,VC\n85,\n";
    const struct {
        const char* meaning;
        std::vector<std::string> arguments;
        ExitStatus status;
    } cases[] = {
        { "report written", { "--scores", kFullProfile }, ExitStatus::Done },
        { "output that cannot be opened", { "--scores", kFullProfile, "--output", "/nonexistent/out.txt" },
            ExitStatus::Failed },
        { "bad arguments", { "--scores", "85" }, ExitStatus::Refused },
        { "a refused score", { "--scores", "85,9-5,,,," }, ExitStatus::Refused },
        { "a batch with a refused row", { "--batch", batch, "--quiet" }, ExitStatus::RowsRefused },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meaning);
        EXPECT_EQ(RunTool(c.arguments).status, c.status);
    }
}

// --output problems: one line naming the file and the reason, never an
// abort; "-" is standard output.
TEST(KelvaneReportOutput, UnwritableOutputIsOneLineWithTheReason)
{
    KELVANE_SKIP_UNDER_NODE("file modes that bind root");
    const std::string folder = TempPath("output-folder");
    std::filesystem::create_directories(folder);
    const std::string loop = TempPath("loop.txt");
    std::filesystem::remove(loop);
    std::filesystem::create_symlink(loop, loop);
    const std::string dangling = TempPath("dangling.txt");
    std::filesystem::remove(dangling);
    std::filesystem::create_symlink(TempPath("no-such-target.txt"), dangling);
    const std::string overlong = TempPath(std::string(300, 'x'));
    const struct {
        std::string output;
        std::string reason;
    } cases[] = {
        { folder, "Is a directory" },
        { loop, "Too many levels of symbolic links" },
        { overlong, "File name too long" },
        { "/nonexistent/out.txt", "No such file or directory" },
        { dangling, "it is a link to " + TempPath("no-such-target.txt") + ", which does not exist" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const Outcome tool = RunTool({ "--scores", kFullProfile, "--output", c.output });
        EXPECT_EQ(tool.status, ExitStatus::Failed);
        EXPECT_EQ(tool.err, "Cannot write the output file " + c.output + ": " + c.reason + "\n");
        EXPECT_EQ(tool.out, "");
    }
    const Outcome dash = RunTool({ "--scores", kFullProfile, "--output", "-" });
    EXPECT_EQ(dash.status, ExitStatus::Done);
    EXPECT_EQ(dash.out, RunTool({ "--scores", kFullProfile }).out);
}

// The batch would be overwritten by its own records: refused before
// anything is read or written, through a link as well.
TEST(KelvaneReportOutput, OutputNamingTheBatchFileIsRefused)
{
    const std::string batch = TempPath("self.csv");
    const std::string content = "IM,VC\n85,100\n";
    std::ofstream(batch) << content;
    const std::string link = TempPath("self-link.csv");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(batch, link);
    for (const std::string& output : { batch, link }) {
        const Outcome tool = RunTool({ "--batch", batch, "--output", output });
        EXPECT_EQ(tool.status, ExitStatus::Refused);
        EXPECT_EQ(tool.err,
            "kelvane-report: --output " + output + " names the batch file " + batch
                + " itself\nRun 'kelvane-report --help' for usage.\n");
        std::ifstream kept(batch);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), content);
    }
}

TEST(KelvaneReportNotes, NotesFileProblemsNameTheFileAndTheReason)
{
    const std::string folder = TempPath("notes-folder");
    std::filesystem::create_directories(folder);
    const Outcome tool = RunTool({ "--scores", kFullProfile, "--notes", folder });
    EXPECT_EQ(tool.status, ExitStatus::Refused);
    EXPECT_EQ(tool.err, "Cannot read the notes file " + folder + ": Is a directory\n");
}

// Tabs and line ends are the notes box's own; any other control character
// would reach the report as it is.
TEST(KelvaneReportNotes, ControlCharactersOtherThanTabAndLineEndsAreRefused)
{
    const struct {
        std::string content;
        std::string message; // empty: accepted
    } cases[] = {
        { "one\ttab\r\nsecond line\n", "" },
        { "bell\a", "Line 1 of the notes holds the control character U+0007" },
        { "one\ntwo\x1b[31m", "Line 2 of the notes holds the control character U+001B" },
        { std::string("nul\0here", 8), "Line 1 of the notes holds the control character U+0000" },
        { "lone\rreturn", "Line 1 of the notes holds the control character U+000D" },
        { "delete\x7f", "Line 1 of the notes holds the control character U+007F" },
        { "c1 \xC2\x85 next line", "Line 1 of the notes holds the control character U+0085" },
        { "\xC3\xA9t\xC3\xA9", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::vector<std::string> lines;
        std::string message;
        EXPECT_EQ(NotesFromFileText(c.content, lines, message), c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(message, c.message + "; the notes take text, tabs and line breaks only.");
        }
    }
}

} // namespace
} // namespace kelvane

#ifdef KELVANE_REPORT_FILES
namespace kelvane {
namespace {

// The HTML document of --repeat holds the text report's every line in its
// blocks, a summary and a chart per report, with the report's decimal comma.
TEST(KelvaneReport, HtmlDocumentHoldsEveryReportWithItsSummaryAndChart)
{
    const std::vector<std::string> arguments { "--scores", "70,100,100,100,100,95", "--repeat", "3",
        "--decimal-comma" };
    const Outcome text = RunTool(arguments);
    std::vector<std::string> withFormat = arguments;
    withFormat.insert(withFormat.end(), { "--format", "html" });
    const Outcome html = RunTool(withFormat);
    ASSERT_EQ(html.status, ExitStatus::Done) << html.err;
    EXPECT_EQ(html.err, "");

    std::string blocks;
    for (std::size_t at = html.out.find("<pre"); at != std::string::npos; at = html.out.find("<pre", at)) {
        const std::size_t start = html.out.find('>', at) + 1;
        const std::size_t end = html.out.find("</pre>", start);
        blocks += html.out.substr(start, end - start);
        at = end;
    }
    EXPECT_EQ(blocks, text.out); // the report holds no character that HTML escapes
    for (const char* part : { "<h3>Report 1</h3>", "<h3>Report 2</h3>", "<h3>Report 3</h3>",
             "Immediate Memory Index: score 70 (percentile rank 2,3), below average." }) {
        const std::size_t first = html.out.find(part);
        EXPECT_NE(first, std::string::npos) << part;
        EXPECT_NE(html.out.find(part, first + 1), std::string::npos) << part << " twice: summary and report";
    }
    std::size_t charts = 0;
    for (std::size_t at = html.out.find("src=\"data:image/png;base64,iVBORw0KGgo"); at != std::string::npos;
         at = html.out.find("src=\"data:image/png;base64,iVBORw0KGgo", at + 1))
        ++charts;
    EXPECT_EQ(charts, 3u);
}

TEST(KelvaneReport, OdtDocumentStartsWithItsStoredMimeType)
{
    const Outcome odt = RunTool({ "--scores", "70,100,100,100,100,95", "--format", "odt" });
    ASSERT_EQ(odt.status, ExitStatus::Done) << odt.err;
    EXPECT_EQ(odt.out.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_EQ(odt.out.substr(30, 47), "mimetypeapplication/vnd.oasis.opendocument.text");
}

} // namespace
} // namespace kelvane
#endif
