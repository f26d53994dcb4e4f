/*
 * Splits a byte stream into CSV records with one byte of look-ahead over a refillable buffer. The
 * constructor inspects the first chunk for a wrong encoding, steps over a UTF-8 mark and picks the
 * separator; Next then reads one record per call through Get and Peek. Next returns true for a
 * malformed record too, so callers must look at its error before using the cells. An encoding
 * problem is only noted and does not stop the reading.
 */
#include "Research/CsvReader.h"

#include <algorithm>
#include <string_view>

namespace kelvane {
namespace {

constexpr std::size_t kChunk = 65536;

bool IsLineBreak(int c)
{
    return c == '\n' || c == '\r';
}

} // namespace

CsvReader::CsvReader(std::istream& in)
    : m_in(in)
{
    RecogniseEncoding();
    if (Peek() == 0xEF && m_buffer.compare(m_pos, 3, "\xEF\xBB\xBF") == 0)
        m_pos += 3;
    ChooseSeparator();
}

// A spreadsheet's "Unicode text" is UTF-16, which starts with its
// byte-order mark or, without one, has a zero byte beside each ASCII
// letter of the header; a file saved twice with a mark may hold two marks.
void CsvReader::RecogniseEncoding()
{
    if (Peek() == kEnd)
        return;
    const auto startsWith
        = [&](std::string_view prefix) { return m_buffer.compare(0, prefix.size(), prefix) == 0; };
    // Without a line break find_first_of gives npos, so the whole buffer counts as header. "ID" in
    // little-endian UTF-16 has its first zero byte at offset 1, well before the break.
    const std::size_t headerEnd = std::min(m_buffer.find_first_of("\r\n"), m_buffer.size());
    if (startsWith("\xFF\xFE"))
        m_encodingProblem = "the file is UTF-16 text (little-endian, with a byte-order mark), not UTF-8";
    else if (startsWith("\xFE\xFF"))
        m_encodingProblem = "the file is UTF-16 text (big-endian, with a byte-order mark), not UTF-8";
    else if (startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"))
        m_encodingProblem = "the file starts with two UTF-8 byte-order marks; a UTF-8 file has one at most";
    else if (m_buffer.find('\0') < headerEnd)
        m_encodingProblem = "the header line holds zero bytes: the file looks like UTF-16 text, not UTF-8";
}

bool CsvReader::Fill()
{
    // Refills only a used-up buffer, so unread and pushed-back bytes are kept. m_bytesRead grows
    // by stream bytes alone; text given back by PushBack is not counted twice.
    if (m_pos < m_buffer.size())
        return true;
    m_buffer.resize(kChunk);
    m_in.read(m_buffer.data(), static_cast<std::streamsize>(kChunk));
    m_buffer.resize(static_cast<std::size_t>(m_in.gcount()));
    m_bytesRead += m_buffer.size();
    m_pos = 0;
    return !m_buffer.empty();
}

int CsvReader::Peek()
{
    // Through unsigned char the byte 0xFF becomes 255 and cannot be mistaken for kEnd, which is
    // -1.
    return Fill() ? static_cast<unsigned char>(m_buffer[m_pos]) : kEnd;
}

int CsvReader::Get()
{
    const int c = Peek();
    if (c != kEnd)
        ++m_pos;
    return c;
}

void CsvReader::PushBack(const std::string& text)
{
    m_buffer = text + m_buffer.substr(m_pos);
    m_pos = 0;
}

void CsvReader::FinishLineBreak(int c)
{
    if (c == '\r' && Peek() == '\n')
        Get();
    ++m_line;
}

void CsvReader::SkipLine(std::string& error)
{
    std::size_t skipped = 0;
    for (int c = Get(); c != kEnd; c = Get()) {
        if (IsLineBreak(c)) {
            FinishLineBreak(c);
            return;
        }
        // The limit is 256 * (2 * 4096 + 3) = 2,097,920 bytes. Once m_stopped is set, Next returns
        // false, so the line is not taken up again in its middle.
        if (++skipped > kCsvMaxLineBytes) {
            m_stopped = true;
            error += "; the line goes on past " + std::to_string(kCsvMaxLineBytes)
                + " bytes, so reading stops there";
            return;
        }
    }
}

// The header line is short; its first line break ends the look, so a
// quoted header cell holding a line break only shortens it. The first
// chunk holds it unless the header is longer than a chunk, when the
// comma is kept.
void CsvReader::ChooseSeparator()
{
    if (Peek() == kEnd)
        return;
    long commas = 0;
    long semicolons = 0;
    bool quoted = false;
    // A doubled quote flips the flag twice and so leaves it as it was. In "a,b";c the comma is
    // quoted, which makes 0 commas against 1 semicolon and chooses the semicolon; a tie gives the
    // comma.
    for (std::size_t i = m_pos; i < m_buffer.size() && !(IsLineBreak(m_buffer[i]) && !quoted); ++i) {
        const char c = m_buffer[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    m_separator = semicolons > commas ? ';' : ',';
}

bool CsvReader::Next(CsvRecord& record)
{
    record.cells.clear();
    record.error.clear();
    record.line = m_line;
    if (m_stopped || Peek() == kEnd)
        return false;

    std::string cell;
    // To be called only while c is not a line break: SkipLine reads on to the next break and would
    // otherwise swallow the following line.
    const auto fail = [&](std::string what) {
        record.error = std::move(what);
        record.cells.clear();
        SkipLine(record.error);
        return true;
    };
    const auto endCell = [&]() {
        if (record.cells.size() == kCsvMaxCells)
            return false;
        record.cells.push_back(std::move(cell));
        cell.clear();
        return true;
    };
    const std::string tooManyCells = "more than " + std::to_string(kCsvMaxCells) + " cells";
    const std::string tooLong = "a cell longer than " + std::to_string(kCsvMaxCellBytes) + " bytes";

    for (;;) {
        int c = Get();
        if (c == '"') {
            // A quoted cell. Its text is kept as read too, so that a cell
            // that is never closed can give back the lines after its first.
            const long opened = m_line;
            std::string raw;
            for (;;) {
                c = Get();
                // The size is tested one byte after the cell grew, so 4096 bytes pass and 4097
                // fail, the same limit as for an unquoted cell.
                if (c == kEnd || cell.size() > kCsvMaxCellBytes) {
                    record.error = "a quoted cell opened on line " + std::to_string(opened)
                        + (c == kEnd ? " is never closed"
                                     : " is longer than " + std::to_string(kCsvMaxCellBytes)
                                    + " bytes or never closed");
                    record.cells.clear();
                    if (c != kEnd)
                        raw.push_back(static_cast<char>(c));
                    // Reading goes on at the line after the quote's own.
                    const auto lineEnd = std::find_if(raw.begin(), raw.end(), IsLineBreak);
                    if (lineEnd == raw.end()) {
                        SkipLine(record.error);
                        return true;
                    }
                    // A CR LF is taken whole, even when its LF is still unread; a leftover LF
                    // would come back as an empty record.
                    auto rest = lineEnd + 1;
                    if (*lineEnd == '\r' && rest != raw.end() && *rest == '\n')
                        ++rest;
                    else if (*lineEnd == '\r' && rest == raw.end() && Peek() == '\n')
                        Get();
                    PushBack(std::string(rest, raw.end()));
                    m_line = opened + 1;
                    return true;
                }
                raw.push_back(static_cast<char>(c));
                if (c == '"') {
                    if (Peek() != '"')
                        break;
                    raw.push_back(static_cast<char>(Get()));
                }
                // A CR LF pair counts once, at its LF; a lone CR counts by itself.
                if (c == '\r' && Peek() != '\n')
                    ++m_line;
                else if (c == '\n')
                    ++m_line;
                cell.push_back(static_cast<char>(c));
            }
            c = Get();
            if (c != m_separator && !IsLineBreak(c) && c != kEnd)
                return fail("text after the closing quote of a cell");
        } else {
            while (c != m_separator && !IsLineBreak(c) && c != kEnd) {
                if (c == '"')
                    return fail("a quote inside a cell that does not start with one");
                if (cell.size() == kCsvMaxCellBytes)
                    return fail(tooLong);
                cell.push_back(static_cast<char>(c));
                c = Get();
            }
        }
        if (!endCell()) {
            // A 257th cell followed by a separator leaves a rest of the line to skip. After a line
            // break or the end there is none, and fail would lose the next line.
            if (c == m_separator)
                return fail(tooManyCells);
            record.error = tooManyCells;
            record.cells.clear();
        }
        if (c == m_separator)
            continue;
        if (c != kEnd)
            FinishLineBreak(c);
        return true;
    }
}

} // namespace kelvane
