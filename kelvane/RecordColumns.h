// The figures of JSON records as CSV columns: a column for every leaf of a
// record, named by its path with the keys joined by dots
// ("indexes.IM.ci95_lower", "pairs.items.IM-VC.p_one_tailed"), so that the
// two formats name the same figures and give them the same text.
#pragma once

#include "kelvane/RunRecordJson.h"

#include <ostream>
#include <string>
#include <vector>

namespace kelvane {

// How a CSV file writes its cells: commas between them and numbers with a
// decimal point, or, for spreadsheets under a decimal-comma locale (which
// read the comma as the decimal separator), semicolons between them and
// numbers with a decimal comma.
enum class CsvConvention { DecimalPoint, DecimalComma };

// Every column a record can fill, in the order of the record's keys: both
// analyses of differences, every Index and pair, the Bonferroni flags; with
// `batch`, also the batch's id, line and error after the schema.
std::vector<std::string> RecordColumns(bool batch);

// Writes records as CSV: the header line of the columns, then a line per
// record with each figure as JSON writes it (null as an empty cell), under
// DecimalComma with the number's point made a comma; a column the record
// lacks is left empty. Cells are quoted as RFC 4180 asks, with the
// convention's separator.
// A text cell that a spreadsheet would run as a formula (one starting with
// =, +, -, @, a tab or a carriage return) is written after an apostrophe.
class CsvRecordWriter {
public:
    CsvRecordWriter(std::ostream& out, std::vector<std::string> columns,
        CsvConvention convention = CsvConvention::DecimalPoint);
    void Write(const Json& record);
    // The line Write writes, line end included; safe to call from several
    // threads at once.
    std::string Line(const Json& record) const;

private:
    std::ostream& m_out;
    std::vector<std::string> m_columns;
    CsvConvention m_convention;
};

// A record as one line of JSON (JSON Lines); text that is not UTF-8 is
// written with replacement characters.
std::string JsonLine(const Json& record);

} // namespace kelvane
