// A reader of spreadsheet text exported as CSV (RFC 4180): cells separated
// by a comma or a semicolon, whichever the header line uses more; cells in
// double quotes may hold separators, line breaks and doubled quotes; records
// end at LF, CR LF or CR. A UTF-8 byte-order mark at the start is skipped.
//
// Our own rather than libcsv's, because a sample's file must lose no row:
// a malformed record is returned as one record with its error and its input
// line, and reading goes on with the next line; libcsv's strict mode stops
// at the first fault and its tolerant mode silently accepts malformed
// quoting. Memory is bounded by the cell and record limits below, whatever
// the input holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace kelvane {

inline constexpr std::size_t kCsvMaxCellBytes = 4096;
inline constexpr std::size_t kCsvMaxCells = 256;
// A refused line is skipped up to the length of the longest record the
// limits allow (every cell quoted, every quote doubled, and a separator).
// A line that goes on past it is no spreadsheet's (an endless line from a
// pipe): the record says so and reading stops there.
inline constexpr std::size_t kCsvMaxLineBytes = kCsvMaxCells * (2 * kCsvMaxCellBytes + 3);

struct CsvRecord {
    std::vector<std::string> cells;
    long line = 0; // the input line where the record starts, from 1
    // Empty for a well-formed record; otherwise what is wrong, and `cells`
    // holds no meaning.
    std::string error;
};

class CsvReader {
public:
    // Reads the first line to choose the separator.
    explicit CsvReader(std::istream& in);

    char separator() const { return m_separator; }

    // Empty for input that may be UTF-8; otherwise what its first bytes say
    // it is instead (UTF-16 text, a doubled byte-order mark), for a message.
    const std::string& encodingProblem() const { return m_encodingProblem; }

    // The next record; false at the end of the input. A line that holds
    // nothing at all is a record of one empty cell.
    bool Next(CsvRecord& record);

    // Bytes of the stream read so far, about as far as the records returned.
    std::uint64_t bytesRead() const
    {
        const std::size_t ahead = m_buffer.size() - m_pos;
        return ahead < m_bytesRead ? m_bytesRead - ahead : 0;
    }

private:
    static constexpr int kEnd = -1;
    int Get();
    int Peek();
    bool Fill();
    // Takes the rest of the line, up to and including its line break, and
    // at most kCsvMaxLineBytes of it; past that it stops the reading and
    // adds the reason to error.
    void SkipLine(std::string& error);
    // After a line break character c: takes the LF of a CR LF pair.
    void FinishLineBreak(int c);
    void PushBack(const std::string& text);
    void ChooseSeparator();
    void RecogniseEncoding();

    std::istream& m_in;
    std::string m_buffer;
    std::size_t m_pos = 0;
    std::uint64_t m_bytesRead = 0;
    long m_line = 1;
    bool m_stopped = false;
    char m_separator = ',';
    std::string m_encodingProblem;
};

} // namespace kelvane
