// What a batch file's rows ask for: the header names the columns (an id,
// the six Index columns, three option columns and, for a repeat assessment,
// the six of the second occasion with retest_data and change_method, in any
// order and letter case), and each row becomes the score texts and options
// of one case, or a plain statement of what is wrong with the row.
#pragma once

#include "Research/CsvReader.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "kelvane/RepeatAssessment.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvane {

// A header the batch cannot work with: no header line, unknown or repeated
// column names, no Index column.
class BatchUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each field is the column's position in the row, or -1 for a column the
// file does not have.
struct BatchColumns {
    std::size_t count = 0;
    int id = -1;
    std::array<int, kIndexCount> indexes { -1, -1, -1, -1, -1, -1 };
    int differences = -1;
    int bonferroni = -1;
    int criterion = -1;
    // The second occasion of a repeat assessment (IM2 .. TS2), and the
    // retest_data and change_method columns.
    std::array<int, kIndexCount> retestIndexes { -1, -1, -1, -1, -1, -1 };
    int retestData = -1;
    int changeMethod = -1;
    // Scores may use the decimal comma: the cells are separated by semicolons.
    bool decimalComma = false;

    bool HasRetest() const;
};

// What a row's empty retest_data and change_method cells stand for: the
// command line's --retest-data and --change-method.
struct RetestDefaults {
    std::string dataFile; // empty: no data set
    std::optional<ChangeMethod> method; // unset: rci without a data set, regression with one
};

// The columns a header names, in a file whose cells the separator parts.
// Throws BatchUsageError.
BatchColumns ReadBatchHeader(const CsvRecord& header, char separator);

struct BatchCase {
    long line = 0;
    std::optional<std::string> id; // the id cell; none without an id column
    std::array<std::string, kIndexCount> scores; // empty: the Index is missing
    ReportOptions options;
    // The second occasion's score texts when the row gives any; then the
    // retest data file (empty: none) and the chosen method, if any.
    std::optional<std::array<std::string, kIndexCount>> retest;
    std::string retestData;
    std::optional<ChangeMethod> changeMethod;
    std::string problem; // not empty: the row cannot be computed, and why
};

// True when the record holds nothing but empty cells: a blank line of the
// sheet, not a case.
bool IsBlankRecord(const CsvRecord& record);

// The case of a data row; the option cells that are not empty override
// `defaults`. Spaces and tabs around a score or option cell are ignored. In
// a semicolon-separated file a score's one comma is its decimal separator.
BatchCase ReadBatchCase(const CsvRecord& record, const BatchColumns& columns, const ReportOptions& defaults,
    const RetestDefaults& retestDefaults = {});

} // namespace kelvane
