/*
 * Turns the parsed records of a batch file into column positions and then into cases.
 * ReadBatchHeader comes first, and the BatchColumns it returns tell ReadBatchCase where each cell
 * lies. A bad header throws and so ends the reading, while a bad row is returned with its problem
 * text set, so the caller can go on to the next. The first problem found in a row ends the reading
 * of its cells, and what was read before it stays in the case.
 */
#include "Research/BatchInput.h"

#include "TemplateForm/core/NormativeModel.h"
#include "kelvane/CaseOptions.h"
#include "kelvane/RunRecordJson.h"

#include <algorithm>
#include <vector>

namespace kelvane {
namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    // Text of nothing but blanks has to leave here: substr throws when its start is npos.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + ("\"" + name + "\"");
    return text;
}

// The cell of an option column, when the file has the column and the row
// fills it; false with the problem when the cell names no value.
bool ReadOption(const CsvRecord& record, int column, const char* name, CaseOption option,
    ReportOptions& options, std::string& problem)
{
    // A column the file lacks and an empty cell both leave the default already in options. The
    // cell is indexed without a bounds test, so the caller must have checked the record's cell
    // count first.
    if (column < 0)
        return true;
    const std::string text = Trimmed(record.cells[static_cast<std::size_t>(column)]);
    if (text.empty() || SetCaseOption(option, text, options))
        return true;
    problem = "line " + std::to_string(record.line) + ": the " + name + " cell holds \"" + text
        + "\"; it takes " + CaseOptionValues(option);
    return false;
}

// A score written with the decimal comma ("84,5"), as spreadsheets write
// numbers where the comma is the decimal separator and the semicolon
// separates cells: the worksheet's reading of it with a point. Any other
// text is left for the worksheet to judge.
std::string WithDecimalPoint(std::string text)
{
    // Exactly one comma and no point are required: "84,5" becomes "84.5", while "1,084,5" and
    // "1.084,5" stay as written.
    if (std::count(text.begin(), text.end(), ',') == 1 && text.find('.') == std::string::npos)
        text[text.find(',')] = '.';
    return text;
}

} // namespace

BatchColumns ReadBatchHeader(const CsvRecord& header, char separator)
{
    if (!header.error.empty())
        throw BatchUsageError("the header line cannot be read: " + header.error);
    BatchColumns columns;
    // Each data row must have this many cells, which is what makes the positions stored below
    // valid for it.
    columns.count = header.cells.size();
    columns.decimalComma = separator == ';';
    std::vector<std::string> unknown;
    std::vector<std::string> repeated;
    bool anyIndex = false;
    for (std::size_t c = 0; c < header.cells.size(); ++c) {
        const std::string& name = header.cells[c];
        const std::string key = AsciiLowercase(Trimmed(name));
        // Points at the field the name belongs to. Still null after the tests, the name is
        // unknown; already 0 or more, an earlier column has claimed it. With the header
        // "id,IM,im", id gets 0, IM gets 1 and the third name is reported as repeated.
        int* slot = nullptr;
        if (key == "id")
            slot = &columns.id;
        else if (key == "differences")
            slot = &columns.differences;
        else if (key == "bonferroni")
            slot = &columns.bonferroni;
        else if (key == "criterion")
            slot = &columns.criterion;
        else if (key == "retest_data")
            slot = &columns.retestData;
        else if (key == "change_method")
            slot = &columns.changeMethod;
        // The abbreviations are numbered from 1 and the column arrays from 0, hence i - 1. Only a
        // first-occasion name sets anyIndex, so a header with second-occasion columns alone is
        // refused.
        for (int i = 1; i <= kIndexCount; ++i) {
            const std::string index = AsciiLowercase(kIndexAbbreviations[static_cast<std::size_t>(i)]);
            if (key == index) {
                slot = &columns.indexes[static_cast<std::size_t>(i - 1)];
                anyIndex = true;
            } else if (key == index + "2") {
                slot = &columns.retestIndexes[static_cast<std::size_t>(i - 1)];
            }
        }
        if (slot == nullptr)
            unknown.push_back(name);
        else if (*slot >= 0)
            repeated.push_back(name);
        else
            *slot = static_cast<int>(c);
    }
    // Names are collected over the whole header so that one message lists all the unknown ones;
    // repeated names are reported only when none is unknown.
    if (!unknown.empty())
        throw BatchUsageError("unknown column" + std::string(unknown.size() > 1 ? "s " : " ")
            + Joined(unknown)
            + "; the columns are id, IM, VC, La, At, DM, TS, differences, bonferroni, criterion, IM2, VC2, "
              "La2, "
              "At2, DM2, TS2, retest_data and change_method");
    if (!repeated.empty())
        throw BatchUsageError("more than one column named " + Joined(repeated));
    if (!anyIndex)
        throw BatchUsageError("no Index column: the header names none of IM, VC, La, At, DM, TS");
    return columns;
}

bool BatchColumns::HasRetest() const
{
    return std::any_of(retestIndexes.begin(), retestIndexes.end(), [](int column) { return column >= 0; });
}

bool IsBlankRecord(const CsvRecord& record)
{
    // A record with a read error is not blank, so its error still reaches the output as a row.
    // Cells are not trimmed here: a single space makes the record a case.
    return record.error.empty()
        && std::all_of(
            record.cells.begin(), record.cells.end(), [](const std::string& cell) { return cell.empty(); });
}

namespace {

// The row's repeat assessment, when its second-occasion cells give any
// score; false with the problem when a cell names no value.
bool ReadRetest(
    const CsvRecord& record, const BatchColumns& columns, const RetestDefaults& defaults, BatchCase& row)
{
    std::array<std::string, kIndexCount> texts;
    bool any = false;
    for (std::size_t i = 0; i < kIndexCount; ++i) {
        if (columns.retestIndexes[i] < 0)
            continue;
        std::string score = Trimmed(record.cells[static_cast<std::size_t>(columns.retestIndexes[i])]);
        texts[i] = columns.decimalComma ? WithDecimalPoint(std::move(score)) : std::move(score);
        any = any || !texts[i].empty();
    }
    // With no second-occasion score the row is an ordinary case, and its retest_data and
    // change_method cells are not looked at, even if they name no value.
    if (!any)
        return true;
    row.retest = texts;
    // The default may be unset. It then stays unset and compares unequal to Rci below, so such a
    // row still takes the default data file.
    row.changeMethod = defaults.method;
    std::string dataCell;
    if (columns.retestData >= 0)
        dataCell = Trimmed(record.cells[static_cast<std::size_t>(columns.retestData)]);
    if (columns.changeMethod >= 0) {
        const std::string cell = Trimmed(record.cells[static_cast<std::size_t>(columns.changeMethod)]);
        if (!cell.empty()) {
            row.changeMethod = ChangeMethodNamed(cell);
            if (!row.changeMethod) {
                row.problem = "line " + std::to_string(record.line) + ": the change_method cell holds \""
                    + cell + "\"; it takes rci, practice or regression";
                return false;
            }
        }
    }
    // The command line's data set is for the rows whose method uses one: a
    // row that chooses rci takes none unless its own cell names one (which
    // the analysis then refuses).
    if (!dataCell.empty())
        row.retestData = dataCell;
    else if (row.changeMethod != ChangeMethod::Rci)
        row.retestData = defaults.dataFile;
    return true;
}

} // namespace

BatchCase ReadBatchCase(const CsvRecord& record, const BatchColumns& columns, const ReportOptions& defaults,
    const RetestDefaults& retestDefaults)
{
    BatchCase row;
    row.line = record.line;
    // The defaults go in first, so that the option cells read later replace only what they fill.
    row.options = defaults;
    if (!record.error.empty()) {
        row.problem = "line " + std::to_string(record.line) + ": " + record.error;
        return row;
    }
    // Read before the cell count is checked, so that a row of the wrong length can still be told
    // by its id. That is why this access needs its own bounds test: with id in position 3, a row
    // of two cells gets no id.
    if (columns.id >= 0 && static_cast<std::size_t>(columns.id) < record.cells.size())
        row.id = record.cells[static_cast<std::size_t>(columns.id)];
    // Every position in columns is below count, so the reads after this check, here and in the
    // helpers, need no bounds test of their own.
    if (record.cells.size() != columns.count) {
        row.problem = "line " + std::to_string(record.line) + ": " + std::to_string(record.cells.size())
            + " cells where the header has " + std::to_string(columns.count);
        return row;
    }
    for (std::size_t i = 0; i < kIndexCount; ++i) {
        // An Index without a column keeps its empty text, the same as an empty cell.
        if (columns.indexes[i] < 0)
            continue;
        std::string score = Trimmed(record.cells[static_cast<std::size_t>(columns.indexes[i])]);
        row.scores[i] = columns.decimalComma ? WithDecimalPoint(std::move(score)) : std::move(score);
    }
    // Each reader runs only if the one before it succeeded, so the problem names the first bad
    // cell in the order differences, bonferroni, criterion, change_method. The result of
    // ReadRetest can be dropped because it has already set the problem in the row.
    if (ReadOption(
            record, columns.differences, "differences", CaseOption::Differences, row.options, row.problem)
        && ReadOption(
            record, columns.bonferroni, "bonferroni", CaseOption::Bonferroni, row.options, row.problem))
        if (ReadOption(
                record, columns.criterion, "criterion", CaseOption::Criterion, row.options, row.problem))
            ReadRetest(record, columns, retestDefaults, row);
    return row;
}

} // namespace kelvane
