#include "kelvane/RecordColumns.h"

#include <string_view>
#include <unordered_map>

namespace kelvane {
namespace {

// A spreadsheet opening the file reads a cell that starts with one of these
// as a formula (or a command), so a text cell such as an id "=HYPERLINK(...)"
// gets a leading apostrophe, which spreadsheets take as "this is text".
// Numbers (a negative z among them) are not text cells and stay as JSON
// writes them.
bool StartsLikeAFormula(const std::string& text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

char SeparatorOf(CsvConvention convention)
{
    return convention == CsvConvention::DecimalComma ? ';' : ',';
}

std::string CellText(const Json& value, CsvConvention convention)
{
    if (value.is_null())
        return "";
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        return StartsLikeAFormula(text) ? "'" + text : text;
    }
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (convention == CsvConvention::DecimalComma && value.is_number_float())
        for (char& c : text)
            if (c == '.')
                c = ',';
    return text;
}

// Calls leaf(path, value) for every value that is neither an object nor an
// array; an array's items are named by their positions from 0.
template <typename Leaf> void VisitLeaves(const Json& value, const std::string& path, Leaf&& leaf)
{
    const auto child = [&](const std::string& key) { return path.empty() ? key : path + "." + key; };
    if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            VisitLeaves(item, child(key), leaf);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            VisitLeaves(value[i], child(std::to_string(i)), leaf);
    } else {
        leaf(path, value);
    }
}

std::string Quoted(const std::string& cell, CsvConvention convention)
{
    const char special[] = { SeparatorOf(convention), '"', '\r', '\n', '\0' };
    if (cell.find_first_of(special) == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// A record of a run with every Index, for the names of every figure.
Json FullRecord(const ReportOptions& options)
{
    AnalysisRun run;
    for (int i = 1; i <= kIndexCount; ++i)
        run.required[i] = true;
    run.lowExact = ExactBaseRate {}; // names only: nothing to integrate
    return RunRecordJson(run, options, kUniformStartState);
}

} // namespace

std::vector<std::string> RecordColumns(bool batch)
{
    ReportOptions withDeviations;
    withDeviations.Bonferroni = 1;
    withDeviations.Pairs_vs_Deviations = 1;
    ReportOptions withPairs = withDeviations;
    withPairs.Pairs_vs_Deviations = 0;
    const Json pairs = FullRecord(withPairs);

    const Json deviations = FullRecord(withDeviations);
    Json full;
    for (const auto& [key, value] : deviations.items()) {
        full[key] = value;
        if (key == "schema" && batch) {
            full["id"] = "";
            full["line"] = 0;
            full["error"] = "";
        }
        if (key == "deviations")
            full["pairs"] = pairs["pairs"];
    }
    std::vector<std::string> columns;
    VisitLeaves(full, "", [&](const std::string& path, const Json&) { columns.push_back(path); });
    return columns;
}

CsvRecordWriter::CsvRecordWriter(
    std::ostream& out, std::vector<std::string> columns, CsvConvention convention)
    : m_out(out)
    , m_columns(std::move(columns))
    , m_convention(convention)
{
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        if (c > 0)
            m_out << SeparatorOf(m_convention);
        m_out << Quoted(m_columns[c], m_convention);
    }
    m_out << '\n';
}

void CsvRecordWriter::Write(const Json& record)
{
    m_out << Line(record);
}

std::string CsvRecordWriter::Line(const Json& record) const
{
    std::unordered_map<std::string, std::string> cells;
    VisitLeaves(record, "",
        [&](const std::string& path, const Json& value) { cells[path] = CellText(value, m_convention); });
    std::string line;
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const auto cell = cells.find(m_columns[c]);
        if (c > 0)
            line += SeparatorOf(m_convention);
        if (cell != cells.end())
            line += Quoted(cell->second, m_convention);
    }
    line += '\n';
    return line;
}

std::string JsonLine(const Json& record)
{
    return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace kelvane
