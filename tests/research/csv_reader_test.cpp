// The CSV reader on what spreadsheets write and on what they should not:
// every record comes back, a malformed one with its error and line, and the
// records after it are read as they stand.
#include "Research/CsvReader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelvane {
namespace {

struct Read {
    char separator;
    std::vector<CsvRecord> records;
};

// Collects the records until Next returns false. A malformed record does not end the loop: it
// arrives like the others, with its error set. The one record object is reused between calls, so
// each result is copied into the list.
Read ReadAll(const std::string& text)
{
    std::istringstream in(text);
    CsvReader reader(in);
    Read read { reader.separator(), {} };
    CsvRecord record;
    while (reader.Next(record))
        read.records.push_back(record);
    return read;
}

using Cells = std::vector<std::string>;

struct Expected {
    long line;
    Cells cells; // when error is empty
    std::string error;
};

struct ReaderCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    char separator;
    std::vector<Expected> records;
};

// One byte over the limit, the shortest cell that is refused. It must be defined above kCases,
// which copies it during start-up in the order of definition. The expected errors spell the limits
// out as numbers, so a changed constant needs changed texts too.
const std::string kLong(kCsvMaxCellBytes + 1, 'x');

// Points to keep in mind when adding a case: a separator at the end of a line opens one more,
// empty cell, so "A;85,5;" has three; and n separators make n + 1 cells, so a line of 256 commas
// is one cell over the limit. Empty input still reports a comma as its separator.
const ReaderCase kCases[] = {
    { "CommaLf", "id,IM\nA,85\n", ',', { { 1, { "id", "IM" }, "" }, { 2, { "A", "85" }, "" } } },
    { "SemicolonCrLfWithByteOrderMark", "\xEF\xBB\xBFid;IM;VC\r\nA;85,5;\r\n", ';',
        { { 1, { "id", "IM", "VC" }, "" }, { 2, { "A", "85,5", "" }, "" } } },
    // A quoted comma in the header does not vote for the comma.
    { "SeparatorCountedOutsideQuotes", "\"a,b,c\";IM;VC\nx;1;2", ';',
        { { 1, { "a,b,c", "IM", "VC" }, "" }, { 2, { "x", "1", "2" }, "" } } },
    { "QuotedSeparatorsQuotesAndLineBreaks", "id,IM\n\"a \"\"b\"\", c\nd\",85\nnext,90\n", ',',
        { { 1, { "id", "IM" }, "" }, { 2, { "a \"b\", c\nd", "85" }, "" }, { 4, { "next", "90" }, "" } } },
    { "LastLineWithoutLineEnd", "IM\n85", ',', { { 1, { "IM" }, "" }, { 2, { "85" }, "" } } },
    { "OldMacLineEnds", "IM\r85\r", ',', { { 1, { "IM" }, "" }, { 2, { "85" }, "" } } },
    { "EmptyLineIsOneEmptyCell", "IM\n\n85\n", ',',
        { { 1, { "IM" }, "" }, { 2, { "" }, "" }, { 3, { "85" }, "" } } },
    { "RaggedRowsAsTheyStand", "a,b,c\n1\n1,2,3,4\n", ',',
        { { 1, { "a", "b", "c" }, "" }, { 2, { "1" }, "" }, { 3, { "1", "2", "3", "4" }, "" } } },
    { "QuoteInsideAnUnquotedCell", "a,b\n1,2\"3\n4,5\n", ',',
        { { 1, { "a", "b" }, "" }, { 2, {}, "a quote inside a cell that does not start with one" },
            { 3, { "4", "5" }, "" } } },
    { "TextAfterAClosingQuote", "a,b\n\"1\"x,2\n4,5\n", ',',
        { { 1, { "a", "b" }, "" }, { 2, {}, "text after the closing quote of a cell" },
            { 3, { "4", "5" }, "" } } },
    // The lines after the one with the unclosed quote are read again as records.
    { "UnclosedQuoteGivesBackTheLinesAfterIt", "a,b\n\"1,2\n3,4\r\n5,6\n", ',',
        { { 1, { "a", "b" }, "" }, { 2, {}, "a quoted cell opened on line 2 is never closed" },
            { 3, { "3", "4" }, "" }, { 4, { "5", "6" }, "" } } },
    { "UnclosedQuoteOnTheLastLine", "a\n\"1", ',',
        { { 1, { "a" }, "" }, { 2, {}, "a quoted cell opened on line 2 is never closed" } } },
    { "CellTooLong", "a,b\n" + kLong + ",1\n2,3\n", ',',
        { { 1, { "a", "b" }, "" }, { 2, {}, "a cell longer than 4096 bytes" }, { 3, { "2", "3" }, "" } } },
    { "QuotedCellTooLongIsGivenUpOn", "a\n\"" + kLong + "\n2\n", ',',
        { { 1, { "a" }, "" },
            { 2, {}, "a quoted cell opened on line 2 is longer than 4096 bytes or never closed" },
            { 3, { "2" }, "" } } },
    { "TooManyCells", "a\n" + std::string(kCsvMaxCells, ',') + "\n1\n", ',',
        { { 1, { "a" }, "" }, { 2, {}, "more than 256 cells" }, { 3, { "1" }, "" } } },
    { "Empty", "", ',', {} },
    { "OnlyAByteOrderMark", "\xEF\xBB\xBF", ',', {} },
};

class CsvReaderCases : public ::testing::TestWithParam<ReaderCase> { };

TEST_P(CsvReaderCases, ReturnEveryRecordWithItsLine)
{
    const ReaderCase& c = GetParam();
    const Read read = ReadAll(c.text);
    EXPECT_EQ(read.separator, c.separator);
    // Stops here on a different count, since the loop below would index past the end of the
    // shorter list.
    ASSERT_EQ(read.records.size(), c.records.size());
    for (std::size_t r = 0; r < c.records.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(read.records[r].line, c.records[r].line);
        EXPECT_EQ(read.records[r].error, c.records[r].error);
        // For a malformed record only the line and the error are laid down; what its cells hold is
        // left open.
        if (c.records[r].error.empty()) {
            EXPECT_EQ(read.records[r].cells, c.records[r].cells);
        }
    }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReaderCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// A file larger than the reader's chunk: records that straddle chunk
// boundaries come back whole.
TEST(CsvReader, RecordsAcrossChunkBoundaries)
{
    // About 317,000 bytes in all. Row lengths vary with the digits, so quotes, separators and CR
    // LF pairs fall at shifting places relative to a chunk's edge.
    std::string text = "id;IM\n";
    for (int r = 0; r < 20000; ++r)
        text += "\"row " + std::to_string(r) + "\";" + std::to_string(40 + r % 100) + "\r\n";
    const Read read = ReadAll(text);
    ASSERT_EQ(read.records.size(), 20001u);
    for (int r = 0; r < 20000; ++r) {
        const CsvRecord& record = read.records[static_cast<std::size_t>(r + 1)];
        // ASSERT ends the test at the first wrong row, where EXPECT could report thousands.
        ASSERT_EQ(record.cells, (Cells { "row " + std::to_string(r), std::to_string(40 + r % 100) })) << r;
        ASSERT_EQ(record.line, r + 2);
    }
}

} // namespace
} // namespace kelvane
