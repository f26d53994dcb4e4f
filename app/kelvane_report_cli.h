// The kelvane-report command: runs Compute on scores and options given as
// arguments, exactly as the worksheet's Compute button does, and prints the
// report that the results view then holds, or the run's figures as JSON or
// CSV; with --batch, the figures of every case of a CSV file. Kept apart
// from main() so that tests can run it in-process.
#pragma once

#include "Research/BatchRun.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "distrib/UniformRandom.h"

#include <array>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace kelvane {

inline constexpr int kReportStatusOk = 0;
inline constexpr int kReportStatusError = 1; // an error raised while computing
inline constexpr int kReportStatusBadInput = 2; // bad scores, too few Indexes, bad arguments
inline constexpr int kReportStatusRowsRefused = 3; // a batch wrote every row, and some were refused

enum class OutputFormat { Text, Json, Csv };

struct ReportCommand {
    std::array<std::string, N> scores; // field texts in Index order; empty: not available
    std::string batchFile; // not empty: the cases of this CSV file ("-": standard input)
    ReportOptions options; // notes are read from notesFile when it is given
    std::string notesFile;
    int repeat = 1;
    bool decimalComma = false;
    OutputFormat format = OutputFormat::Text;
    std::string outputFile; // empty: standard output
    UniformState start = kUniformStartState;
    bool quiet = false; // no progress line
    // Files of the last Compute, when the tool is built with Qt: the
    // report as a PDF and the profile chart; empty: not written.
    std::string pdfFile;
    std::string chartFile;
};

struct HelpRequest { };
struct VersionRequest { };

// A usage error: what is wrong with the arguments.
struct UsageError {
    std::string message;
};

using ParsedArguments = std::variant<ReportCommand, HelpRequest, VersionRequest, UsageError>;

// Arguments without the program name.
ParsedArguments ParseReportArguments(const std::vector<std::string>& arguments);

// The notes box's lines for a notes file's content: the content without one
// final line end is what the box would hold; its line ends (LF or CR LF)
// separate its lines. Returns false with a message when the text would not
// fit the box, as NotesLength counts.
bool NotesFromFileText(const std::string& content, std::vector<std::string>& lines, std::string& message);

std::string ReportUsageText();
std::string ReportVersionText();

// Runs the command: `out` receives the report lines or records, one per
// line; `err` the messages the worksheet would show, their lines separated
// by '\n', and a batch's progress when errIsTerminal. Returns the exit status.
int RunReportCommand(
    const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

// Parses and runs; the whole program apart from main().
int RunKelvaneReport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
    bool errIsTerminal = false);

} // namespace kelvane
