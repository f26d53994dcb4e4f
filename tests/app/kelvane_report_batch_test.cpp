// kelvane-report --batch: each row's record is the single case's JSON, in
// the file's order whatever that order is, and rows that cannot be computed
// keep their place with an error.
#include "Research/BatchRun.h"
#include "app/kelvane_report_cli.h"
#include "app/kelvane_report_options.h"
#include "kelvane/RecordColumns.h"
#include "kelvane/RunRecordJson.h"
#include "tests/app/ReportToolRun.h"
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace kelvane {
namespace {

using test_support::RunTool;
using Outcome = test_support::ToolOutcome;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// A file in the test's temporary folder holding `content`.
std::string BatchFile(const std::string& name, const std::string& content)
{
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A row and the command line that asks for the same case on its own.
struct Row {
    std::string id;
    std::string cells; // after the id: IM..TS, differences, bonferroni, criterion
    std::vector<std::string> single;
};

// Rows chosen so that cases share given-Index patterns and criteria with
// different counts, and cases with the same counts share everything: the
// shared simulations must give each the figures of its own fresh start.
const std::vector<Row> kRows = {
    { "r1", "78,95,104,69,88,84,,,", { "--scores", "78,95,104,69,88,84" } },
    { "r2", "55,60,100,100,100,,,,", { "--scores", "55,60,100,100,100," } },
    { "r3", "40,136,40,154,40,40,,,", { "--scores", "40,136,40,154,40,40" } },
    { "r4", "60,,,,90,75,pairwise,yes,1",
        { "--scores", "60,,,,90,75", "--differences", "pairwise", "--bonferroni", "--criterion", "1%" } },
    { "r5", "70,,,,66,,pairwise,no,1%",
        { "--scores", "70,,,,66,", "--differences", "Pairwise", "--criterion", "1" } },
    { "r6", "85,100,92,104,96,94,PAIRWISE,,15.87%",
        { "--scores", "85,100,92,104,96,94", "--differences", "pairwise", "--criterion", "15.87" } },
    { "r7", "55,50,100,100,100,,pairwise,,",
        { "--scores", "55,50,100,100,100,", "--differences", "pairwise" } },
};

const char* const kHeader = "ID,im,VC,La,At,DM,TS,differences,bonferroni,criterion\n";

std::string BatchOf(const std::vector<Row>& rows)
{
    std::string text = kHeader;
    for (const Row& row : rows)
        text += row.id + "," + row.cells + "\n";
    return text;
}

// The record without the batch's own fields.
Json Figures(Json record)
{
    record.erase("id");
    record.erase("line");
    return record;
}

TEST(KelvaneReportBatch, RowsEqualTheSingleCaseJsonInAnyOrder)
{
    std::vector<Json> singles;
    for (const Row& row : kRows) {
        std::vector<std::string> arguments = row.single;
        arguments.insert(arguments.end(), { "--format", "json" });
        const Outcome single = RunTool(arguments);
        ASSERT_EQ(single.status, ExitStatus::Done) << single.err;
        singles.push_back(Json::parse(single.out));
    }

    std::vector<Row> shuffled = kRows;
    std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
    std::swap(shuffled[1], shuffled[5]);
    for (const std::vector<Row>* rows :
        std::initializer_list<const std::vector<Row>*> { &kRows, &shuffled }) {
        const std::string path = BatchFile("rows.csv", BatchOf(*rows));
        const Outcome batch = RunTool({ "--batch", path, "--format", "json", "--quiet" });
        ASSERT_EQ(batch.status, ExitStatus::Done) << batch.err;
        const std::vector<std::string> records = Lines(batch.out);
        ASSERT_EQ(records.size(), rows->size());
        for (std::size_t r = 0; r < rows->size(); ++r) {
            const Json record = Json::parse(records[r]);
            const std::string& id = (*rows)[r].id;
            EXPECT_EQ(record["id"], id);
            EXPECT_EQ(record["line"], r + 2);
            const std::size_t single = static_cast<std::size_t>(id[1] - '1');
            EXPECT_EQ(Figures(record), singles[single]) << id;
            // Byte for byte, not only as equal numbers.
            EXPECT_EQ(JsonLine(Figures(record)), JsonLine(singles[single])) << id;
        }
    }
}

TEST(KelvaneReportBatch, StartStateMovesEveryRowsStreamAsItMovesTheSingleCase)
{
    const Outcome single
        = RunTool({ "--scores", "55,60,100,100,100,", "--format", "json", "--start-state", "1,2" });
    ASSERT_EQ(single.status, ExitStatus::Done) << single.err;
    const Outcome batch = RunTool({ "--batch", BatchFile("start.csv", "IM,VC,La,At,DM\n55,60,100,100,100\n"),
        "--format", "json", "--start-state", "1,2" });
    ASSERT_EQ(batch.status, ExitStatus::Done) << batch.err;
    EXPECT_EQ(Figures(Json::parse(batch.out)), Json::parse(single.out));
    EXPECT_EQ(Json::parse(single.out)["monte_carlo"]["start_state"], Json::array({ 1, 2 }));
}

// The CSV cells are the JSON's leaves under their dotted paths, as JSON
// writes them.
TEST(KelvaneReportBatch, CsvHoldsTheJsonFiguresUnderTheirPaths)
{
    const std::string path = BatchFile("csv.csv", BatchOf({ kRows[3], kRows[1] }));
    const Outcome json = RunTool({ "--batch", path, "--format", "json" });
    const Outcome csv = RunTool({ "--batch", path });
    ASSERT_EQ(csv.status, ExitStatus::Done) << csv.err;
    const std::vector<std::string> records = Lines(json.out);
    const std::vector<std::string> rows = Lines(csv.out);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> columns = RecordColumns(true);
    std::string header;
    for (const std::string& column : columns)
        header += (header.empty() ? "" : ",") + column;
    EXPECT_EQ(rows[0], header);
    for (std::size_t r = 0; r < 2; ++r) {
        const Json record = Json::parse(records[r]);
        std::string expected;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string pointer = "/" + columns[c];
            std::replace(pointer.begin(), pointer.end(), '.', '/');
            const Json::json_pointer at(pointer);
            std::string cell;
            if (record.contains(at) && !record[at].is_null())
                cell = record[at].is_string() ? record[at].get<std::string>() : record[at].dump();
            expected += (c == 0 ? "" : ",") + cell;
        }
        EXPECT_EQ(rows[r + 1], expected);
    }
    EXPECT_NE(rows[1].find(",pairwise,true,1.0,60.0,"), std::string::npos);
}

// --csv-decimal-comma writes the same cells for a decimal-comma spreadsheet:
// semicolons between them, a number's decimal point made a comma, every
// other cell (whole numbers, text, the header) as it was. Also for one case.
TEST(KelvaneReportBatch, CsvDecimalCommaHoldsTheSameCellsBetweenSemicolons)
{
    const std::string path = BatchFile("comma.csv", BatchOf({ kRows[3], kRows[1] }));
    for (const std::vector<std::string>& run : { std::vector<std::string> { "--batch", path },
             { "--scores", "85,100,92,104,96,94", "--format", "csv" } }) {
        const Outcome plain = RunTool(run);
        std::vector<std::string> commaRun = run;
        commaRun.push_back("--csv-decimal-comma");
        const Outcome comma = RunTool(commaRun);
        ASSERT_EQ(comma.status, ExitStatus::Done) << comma.err;
        const std::vector<std::string> plainRows = Lines(plain.out);
        const std::vector<std::string> commaRows = Lines(comma.out);
        ASSERT_EQ(commaRows.size(), plainRows.size());
        int decimals = 0;
        for (std::size_t r = 0; r < plainRows.size(); ++r) {
            // These rows hold no quoted cell, so the separators split them.
            const std::vector<std::string> cells = SplitAt(plainRows[r], ',');
            const std::vector<std::string> commaCells = SplitAt(commaRows[r], ';');
            ASSERT_EQ(commaCells.size(), cells.size()) << commaRows[r];
            for (std::size_t c = 0; c < cells.size(); ++c) {
                std::string expected = cells[c];
                const bool number
                    = !expected.empty() && expected.find_first_not_of("-0123456789.e+") == std::string::npos;
                if (r > 0 && number && expected.find('.') != std::string::npos) {
                    expected[expected.find('.')] = ',';
                    ++decimals;
                }
                EXPECT_EQ(commaCells[c], expected) << "row " << r << ", cell " << c;
            }
        }
        EXPECT_GT(decimals, 20);
    }
}

// Every refused or unreadable row keeps its place with the worksheet's
// message or what is wrong, and the rows after it are computed.
TEST(KelvaneReportBatch, BadRowsKeepTheirPlaceWithAnError)
{
    const std::string content = "\xEF\xBB\xBF"
                                "id;IM;VC;La;At;DM;TS;criterion\r\n"
                                "text;85;9-5;;;;;\r\n"
                                "range;39.99;100;;;;;\r\n"
                                "few;;;92;;;94;\r\n"
                                "long;100.255;100;;;;;\r\n"
                                "ragged;85;100\r\n"
                                "option;85;100;;;;;7\r\n"
                                ";;;;;;;\r\n"
                                "\"quoted;id\";85;\"100\";;;;;\r\n"
                                "\"open;85;100;;;;;\r\n"
                                "last;85;100;;;;;5%\r\n";
    const Outcome batch = RunTool({ "--batch", BatchFile("bad.csv", content), "--format", "json" });
    EXPECT_EQ(batch.status, ExitStatus::RowsRefused);
    EXPECT_EQ(batch.err, "7 of 9 rows refused; each has an error record.\n");
    const std::vector<std::string> records = Lines(batch.out);
    struct Expected {
        Json id;
        int line;
        std::string error; // empty: figures
    };
    const Expected expected[] = {
        { "text", 2,
            "line 2: INPUT ERROR (  Visuospatial/Constructional Index score:  9-5  ) Enter numeric data "
            "only." },
        { "range", 3,
            "line 3: INPUT ERROR (  Immediate Memory Index score:  39.990  ) The valid range for RBANS "
            "Immediate "
            "Memory Index scores is 40 to 152" },
        { "few", 4,
            "line 4: Analysis cannot proceed as scores must be available for at least two Indexes (excluding "
            "the "
            "Total Scale Index)" },
        { "long", 5, "line 5: Maximum length of input is 6 characters." },
        { "ragged", 6, "line 6: 3 cells where the header has 8" },
        { "option", 7,
            "line 7: the criterion cell holds \"7\"; it takes 25, 15.87, 15, 10, 5, 2 or 1 (a percentage, "
            "with "
            "or without %)" },
        { "quoted;id", 9, "" },
        { nullptr, 10, "line 10: a quoted cell opened on line 10 is never closed" },
        { "last", 11, "" },
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t r = 0; r < records.size(); ++r) {
        SCOPED_TRACE(r);
        const Json record = Json::parse(records[r]);
        EXPECT_EQ(record["id"], expected[r].id);
        EXPECT_EQ(record["line"], expected[r].line);
        if (expected[r].error.empty()) {
            EXPECT_FALSE(record.contains("error"));
            EXPECT_TRUE(record.contains("mahalanobis"));
        } else {
            EXPECT_EQ(record["error"], expected[r].error);
            EXPECT_EQ(record.size(), 4u); // schema, id, line, error: no figures
        }
    }
    EXPECT_EQ(Json::parse(records.back())["options"]["criterion_percent"], 5.0);
}

// A blank between a score's characters refuses the row as "9-5" does; blanks
// and tabs around the cell's text are not part of the score.
TEST(KelvaneReportBatch, BlanksInsideAScoreRefuseTheRowAroundItAreAllowed)
{
    const struct {
        const char* cell;
        bool refused;
    } cases[] = {
        { "8 5", true },
        { "\" 8 5 \"", true },
        { "85. 5", true },
        { "- 50", true },
        { " 85", false },
        { "85 ", false },
        { "\t85\t", false },
        { "\"  85  \"", false },
    };
    for (const auto& c : cases) {
        const Outcome batch = RunTool({ "--batch",
            BatchFile("blanks.csv", std::string("IM,VC\n") + c.cell + ",100\n"), "--format", "json" });
        const std::string refusal = "INPUT ERROR (  Immediate Memory Index score:  ";
        EXPECT_EQ(batch.status, c.refused ? ExitStatus::RowsRefused : ExitStatus::Done)
            << c.cell << batch.err;
        EXPECT_EQ(batch.out.find(refusal) != std::string::npos, c.refused) << c.cell << batch.out;
    }
    const Outcome tool = RunTool({ "--scores", " 85 ,100,,,," });
    EXPECT_EQ(tool.status, ExitStatus::Done) << tool.err;
}

TEST(KelvaneReportBatch, HeaderProblemsAreUsageErrorsBeforeAnyOutput)
{
    struct Case {
        std::string content;
        std::string message;
    };
    const Case cases[] = {
        { "id,IM,Verbal,VC,x\n85,100\n",
            "unknown columns \"Verbal\", \"x\"; the columns are id, IM, VC, La, At, DM, TS, differences, "
            "bonferroni, criterion, IM2, VC2, La2, At2, DM2, TS2, retest_data and change_method" },
        { "IM,vc,VC\n", "more than one column named \"VC\"" },
        { "id,criterion\n", "no Index column: the header names none of IM, VC, La, At, DM, TS" },
        { "", "the batch holds no header line" },
        { "IM,\"VC\n", "the header line cannot be read: a quoted cell opened on line 1 is never closed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = BatchFile("header.csv", c.content);
        const Outcome batch = RunTool({ "--batch", path });
        EXPECT_EQ(batch.status, ExitStatus::Refused);
        EXPECT_EQ(batch.out, "");
        EXPECT_EQ(batch.err, "kelvane-report: " + path + ": " + c.message + "\n");
    }
    const Outcome missing = RunTool({ "--batch", "/nonexistent/sample.csv" });
    EXPECT_EQ(missing.status, ExitStatus::Refused);
    EXPECT_EQ(missing.err, "Cannot read the batch file /nonexistent/sample.csv: No such file or directory\n");
}

// --output: the file appears complete or not at all.
TEST(KelvaneReportBatch, OutputFileAppearsOnlyWhenComplete)
{
    const std::string output = ::testing::TempDir() + "/records.jsonl";
    std::filesystem::remove(output);
    const Outcome bad = RunTool({ "--batch", BatchFile("unknown.csv", "IM,Q\n"), "--output", output });
    EXPECT_EQ(bad.status, ExitStatus::Refused);
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(output + ".partial"));

    const Outcome good = RunTool(
        { "--batch", BatchFile("few.csv", "IM,VC\n85,\n"), "--format", "json", "--output", output });
    EXPECT_EQ(good.status, ExitStatus::RowsRefused);
    EXPECT_EQ(good.out, "");
    std::ifstream file(output);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(Json::parse(line)["line"], 2);
    EXPECT_FALSE(std::filesystem::exists(output + ".partial"));
}

// A pipe or a device named by --output is written to, never replaced by a
// renamed file; a symbolic link stays a link to the file written.
TEST(KelvaneReportBatch, OutputIntoAPipeOrThroughALinkLeavesThemInPlace)
{
    KELVANE_SKIP_UNDER_NODE("named pipes");
    const std::string batch = BatchFile("pipe.csv", "IM,VC\n85,\n");
    const std::filesystem::path pipe = ::testing::TempDir() + "/records.pipe";
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(pipe);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const Outcome piped = RunTool({ "--batch", batch, "--format", "json", "--output", pipe.string() });
    reader.join();
    EXPECT_EQ(piped.status, ExitStatus::RowsRefused);
    EXPECT_EQ(Json::parse(received)["line"], 2);
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(pipe)));
    std::filesystem::remove(pipe);

    const std::filesystem::path target = ::testing::TempDir() + "/linked.jsonl";
    const std::filesystem::path link = ::testing::TempDir() + "/link.jsonl";
    std::filesystem::remove(target);
    std::filesystem::remove(link);
    std::ofstream(target) << "old\n";
    std::filesystem::create_symlink(target, link);
    const Outcome linked = RunTool({ "--batch", batch, "--format", "json", "--output", link.string() });
    EXPECT_EQ(linked.status, ExitStatus::RowsRefused);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    std::ifstream written(target);
    std::string line;
    ASSERT_TRUE(std::getline(written, line));
    EXPECT_EQ(Json::parse(line)["line"], 2);
}

// A spreadsheet runs a text cell that starts with =, +, -, @, a tab or a
// carriage return as a formula: the CSV gives such ids an apostrophe,
// numbers (negative z among them) stay as they are, JSON keeps the id.
TEST(KelvaneReportBatch, CsvTextCellsNeverStartAFormula)
{
    const struct {
        std::string id; // as the batch file writes it
        std::string given; // the id as read
        std::string csvCell; // its CSV cell
    } cases[] = {
        { "\"=HYPERLINK(\"\"http://x\"\")\"", "=HYPERLINK(\"http://x\")",
            "\"'=HYPERLINK(\"\"http://x\"\")\"" },
        { "+cmd|x", "+cmd|x", "'+cmd|x" },
        { "-5", "-5", "'-5" },
        { "@SUM(1)", "@SUM(1)", "'@SUM(1)" },
        { "\"\ttab\"", "\ttab", "'\ttab" },
        { "\"\rreturn\"", "\rreturn", "\"'\rreturn\"" },
        { "P01", "P01", "P01" },
        { "a=b", "a=b", "a=b" },
    };
    std::string content = "id,IM,VC\n";
    for (const auto& c : cases)
        content += c.id + ",40,100\n";
    const std::string path = BatchFile("formulas.csv", content);
    const Outcome csv = RunTool({ "--batch", path });
    const Outcome json = RunTool({ "--batch", path, "--format", "json" });
    ASSERT_EQ(csv.status, ExitStatus::Done) << csv.err;
    ASSERT_EQ(json.status, ExitStatus::Done) << json.err;
    const std::vector<std::string> records = Lines(json.out);
    ASSERT_EQ(records.size(), std::size(cases));
    // Each CSV record starts with the schema and the id.
    std::size_t r = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(Json::parse(records[r++])["id"], c.given);
        EXPECT_NE(csv.out.find("\n1," + c.csvCell + ","), std::string::npos);
    }
    // z of IM = (40 - 100) / 15, a negative number, written as JSON writes it.
    EXPECT_NE(csv.out.find(",40.0,-4.0,"), std::string::npos);
}

// In a semicolon-separated file the comma may be a score's decimal
// separator, as such spreadsheets write it; in a comma-separated file a
// quoted comma is still no number.
TEST(KelvaneReportBatch, DecimalCommaOnlyInSemicolonFiles)
{
    const struct {
        std::string content;
        Json score; // IM's score, or null with an error
    } cases[] = {
        { "IM;VC\n84,5;100\n", 84.5 },
        { "IM;VC\n 84,5 ;100\n", 84.5 },
        { "IM;VC\n84.5;100\n", 84.5 },
        { "IM;VC\n84;100,25\n", 84.0 },
        { "IM;VC\n8,4,5;100\n", nullptr },
        { "IM;VC\n1.084,5;100\n", nullptr },
        { "IM,VC\n\"84,5\",100\n", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const Outcome batch = RunTool({ "--batch", BatchFile("comma.csv", c.content), "--format", "json" });
        const Json record = Json::parse(batch.out);
        if (c.score.is_null()) {
            EXPECT_EQ(batch.status, ExitStatus::RowsRefused);
            EXPECT_TRUE(record.contains("error"));
        } else {
            ASSERT_EQ(batch.status, ExitStatus::Done) << batch.out;
            EXPECT_EQ(record["indexes"]["IM"]["score"], c.score);
        }
    }
}

// A file that cannot be a batch says what it is instead.
TEST(KelvaneReportBatch, FoldersAndOtherEncodingsAreNamed)
{
    const std::string folder = ::testing::TempDir() + "/batch-folder";
    std::filesystem::create_directories(folder);
    const Outcome directory = RunTool({ "--batch", folder });
    EXPECT_EQ(directory.status, ExitStatus::Refused);
    EXPECT_EQ(directory.err, "Cannot read the batch file " + folder + ": it is a folder, not a file\n");

    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        { std::string("\xFF\xFEI\0M\0,\0V\0C\0\n\0", 14),
            "the file is UTF-16 text (little-endian, with a byte-order mark), not UTF-8" },
        { std::string("\xFE\xFF\0I\0M\0,\0V\0C\0\n", 14),
            "the file is UTF-16 text (big-endian, with a byte-order mark), not UTF-8" },
        { std::string("I\0M\0,\0V\0C\0\r\0\n\0", 14),
            "the header line holds zero bytes: the file looks like UTF-16 text, not UTF-8" },
        { "\xEF\xBB\xBF\xEF\xBB\xBFIM,VC\n85,100\n",
            "the file starts with two UTF-8 byte-order marks; a UTF-8 file has one at most" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = BatchFile("encoding.csv", c.content);
        const Outcome batch = RunTool({ "--batch", path });
        EXPECT_EQ(batch.status, ExitStatus::Refused);
        EXPECT_EQ(batch.err, "kelvane-report: " + path + ": " + c.message + "\n");
        EXPECT_EQ(batch.out, "");
    }
}

// A stream buffer that takes nothing, as a full disk.
class RefusingBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Output that cannot be written stops the batch before the next row is
// computed, not after the last.
TEST(KelvaneReportBatch, OutputThatFailsStopsTheBatchAtOnce)
{
    for (const RecordFormat format : { RecordFormat::Csv, RecordFormat::Json }) {
        std::istringstream in("IM,VC\n85,100\n86,100\n87,100\n");
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        BatchSettings settings;
        settings.format = format;
        long progressCalls = 0;
        const BatchSummary summary
            = RunBatch(in, out, settings, [&](long, std::uint64_t) { ++progressCalls; });
        EXPECT_TRUE(summary.outputFailed);
        EXPECT_EQ(summary.rows, 0);
        EXPECT_EQ(progressCalls, 0);
        EXPECT_LE(summary.simulations, 1);
    }
}

} // namespace
} // namespace kelvane
