// Feeds any content to the batch's CSV reader. Every record comes back with
// a line inside the input and either cells within the limits or an error,
// lines never go backwards, the reader stops, and a header of well-formed
// cells written back as CSV reads back to the same cells. The batch's header
// and row reading then run on whatever came back.
#include "Research/BatchInput.h"
#include "Research/CsvReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace {

using kelvane::CsvReader;
using kelvane::CsvRecord;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The cells written as RFC 4180 asks, every one quoted.
std::string Written(const std::vector<std::string>& cells, char separator)
{
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            text += separator;
        text += '"';
        for (char ch : cells[c]) {
            if (ch == '"')
                text += '"';
            text += ch;
        }
        text += '"';
    }
    return text + "\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const long lines = 1 + static_cast<long>(std::count(content.begin(), content.end(), '\n'))
        + static_cast<long>(std::count(content.begin(), content.end(), '\r'));
    std::istringstream in(content);
    CsvReader reader(in);
    CsvRecord record;
    long lastLine = 0;
    std::size_t records = 0;
    std::optional<kelvane::BatchColumns> columns;
    while (reader.Next(record)) {
        Check(++records <= size + 1);
        Check(record.line >= lastLine && record.line <= lines);
        lastLine = record.line;
        if (record.error.empty()) {
            Check(!record.cells.empty() && record.cells.size() <= kelvane::kCsvMaxCells);
            for (const std::string& cell : record.cells)
                Check(cell.size() <= kelvane::kCsvMaxCellBytes);
        }
        if (records == 1) {
            if (record.error.empty()) {
                std::istringstream again(Written(record.cells, reader.separator()));
                CsvReader rereader(again);
                CsvRecord reread;
                Check(rereader.Next(reread) && reread.error.empty());
                // A single cell leaves the separator to the rereader's choice.
                if (record.cells.size() > 1)
                    Check(reread.cells == record.cells);
            }
            try {
                columns = kelvane::ReadBatchHeader(record, reader.separator());
            } catch (const kelvane::BatchUsageError&) {
            }
        } else if (columns) {
            const kelvane::BatchCase row
                = kelvane::ReadBatchCase(record, *columns, kelvane::ReportOptions {});
            Check(row.line == record.line);
        }
    }
    return 0;
}
