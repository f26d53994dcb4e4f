// kelvane-report's arguments: every option declared once, checked once, and
// read into one ReportCommand in one place; the help and version texts.
#pragma once

#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "distrib/UniformRandom.h"
#include "kelvane/RecordColumns.h"
#include "kelvane/RepeatAssessment.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvane {

enum class OutputFormat { Text, Json, Csv, Odt, Html };

// True for the formats that write the run's figures (JSON and CSV) rather
// than its report.
inline bool WritesRecords(OutputFormat format)
{
    return format == OutputFormat::Json || format == OutputFormat::Csv;
}

struct ReportCommand {
    std::array<std::string, kIndexCount> scores; // field texts in Index order; empty: not available
    std::string batchFile; // not empty: the cases of this CSV file ("-": standard input)
    ReportOptions options; // notes are read from notesFile when it is given
    std::string notesFile;
    int repeat = 1;
    bool decimalComma = false;
    OutputFormat format = OutputFormat::Text;
    CsvConvention csvConvention = CsvConvention::DecimalPoint; // --csv-decimal-comma
    std::string outputFile; // empty: standard output
    UniformState start = kUniformStartState;
    bool quiet = false; // no progress line
    // Files of the last Compute, when the tool is built with Qt: the
    // report as a PDF and the profile chart; empty: not written.
    std::string pdfFile;
    std::string chartFile;
    // A repeat assessment: the second occasion's field texts (the first
    // occasion's are `scores`); none without --retest.
    std::optional<std::array<std::string, kIndexCount>> retest;
    std::string retestDataFile; // empty: no retest data set (a batch row's default)
    std::optional<ChangeMethod> changeMethod; // unset: rci without a data set, regression with one
};

struct HelpRequest { };
struct VersionRequest { };

// A usage error: what is wrong with the arguments, on one line.
struct UsageError {
    std::string message;
};

using ParsedArguments = std::variant<ReportCommand, HelpRequest, VersionRequest, UsageError>;

// Arguments without the program name.
ParsedArguments ParseReportArguments(const std::vector<std::string>& arguments);

std::string ReportUsageText();
std::string ReportVersionText();

// The line after a usage error's own.
inline constexpr const char* kUsageHint = "Run 'kelvane-report --help' for usage.";

// The parts of a text between the separators: n separators give n + 1
// parts, empty ones included.
std::vector<std::string> SplitAt(const std::string& text, char separator);

} // namespace kelvane
