#include "app/kelvane_report_cli.h"

#include "Metrics_Papers/ScoreEntry.h"
#include "TemplateForm/core/AnalysisRunFrame.h"
#include "TemplateForm/core/InMemoryAnalysisViews.h"
#include "distrib/distrib.h"
#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"
#ifdef KELVANE_REPORT_FILES
#include "app/kelvane_report_files.h"
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace kelvane {
namespace {

constexpr int kNotesBoxLimit = 250; // the worksheet's notes box, a line break counting two
constexpr int kMaxRepeat = 1000;

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// UTF-8 characters: every byte that does not continue a sequence.
int CharacterCount(const std::string& text)
{
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// A whole number from `low` to `high` written with digits only.
bool ParseBoundedInteger(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

std::string ReadWholeFile(const std::string& path, bool& ok)
{
    std::ifstream file(path, std::ios::binary);
    std::string content { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    ok = file.is_open() && !file.bad();
    return content;
}

// The first score text longer than the worksheet's fields take gets the
// fields' length message; the worksheet would never have held it.
bool ScoresFitTheFields(const std::array<std::string, N>& scores)
{
    for (const std::string& text : scores) {
        if (LimitScoreLength(text) != text)
            return false;
    }
    return true;
}

} // namespace

bool NotesFromFileText(const std::string& content, std::vector<std::string>& lines, std::string& message)
{
    std::string text = content;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '\n')
        text.pop_back();

    lines.clear();
    if (text.empty())
        return true;
    std::vector<std::string> parts = SplitAt(text, '\n');
    int length = 2 * static_cast<int>(parts.size() - 1);
    for (std::string& part : parts) {
        if (!part.empty() && part.back() == '\r')
            part.pop_back();
        length += CharacterCount(part);
    }
    if (length > kNotesBoxLimit) {
        message = "The notes hold " + std::to_string(length)
            + " characters (a line break counting two); the notes box takes at most "
            + std::to_string(kNotesBoxLimit) + ".";
        return false;
    }
    // As in the box, a line break at the very end starts no further line.
    if (parts.back().empty())
        parts.pop_back();
    lines = std::move(parts);
    return true;
}

ParsedArguments ParseReportArguments(const std::vector<std::string>& arguments)
{
    // --help answers whatever else the arguments hold.
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end())
        return HelpRequest {};

    ReportCommand command;
    bool haveScores = false;
    std::vector<std::string> seen;
    for (std::size_t a = 0; a < arguments.size(); ++a) {
        const std::string& option = arguments[a];
        for (const std::string& earlier : seen)
            if (earlier == option)
                return UsageError { option + " is given more than once" };
        seen.push_back(option);

        if (option == "--bonferroni") {
            command.options.Bonferroni = 1;
            continue;
        }
        if (option == "--decimal-comma") {
            command.decimalComma = true;
            continue;
        }
#ifdef KELVANE_REPORT_FILES
        if (option == "--pdf" || option == "--chart") {
            if (a + 1 == arguments.size() || arguments[a + 1].empty())
                return UsageError { option + " needs a file name" };
            const std::string& file = arguments[++a];
            if (option == "--chart" && !IsChartFileName(file))
                return UsageError { "--chart takes a file name ending in .png, .svg or .pdf, not " + file };
            (option == "--pdf" ? command.pdfFile : command.chartFile) = file;
            continue;
        }
#endif
        if (option != "--scores" && option != "--differences" && option != "--criterion"
            && option != "--notes" && option != "--repeat")
            return UsageError { "unknown argument " + option };
        if (a + 1 == arguments.size())
            return UsageError { option + " needs a value" };
        const std::string& value = arguments[++a];

        if (option == "--scores") {
            const std::vector<std::string> texts = SplitAt(value, ',');
            if (texts.size() != N)
                return UsageError {
                    "--scores takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not "
                    + std::to_string(texts.size())
                };
            std::copy(texts.begin(), texts.end(), command.scores.begin());
            haveScores = true;
        } else if (option == "--differences") {
            if (value == "pairwise")
                command.options.Pairs_vs_Deviations = 0;
            else if (value == "deviations")
                command.options.Pairs_vs_Deviations = 1;
            else
                return UsageError { "--differences takes pairwise or deviations, not " + value };
        } else if (option == "--criterion") {
            if (!ParseBoundedInteger(value, 0, kCriterionCount - 1, command.options.RadioGroup1))
                return UsageError { "--criterion takes a whole number from 0 to 6, not " + value };
        } else if (option == "--notes") {
            if (value.empty())
                return UsageError { "--notes needs a file name" };
            command.notesFile = value;
        } else if (!ParseBoundedInteger(value, 1, kMaxRepeat, command.repeat)) {
            return UsageError { "--repeat takes a whole number from 1 to " + std::to_string(kMaxRepeat)
                + ", not " + value };
        }
    }
    if (!haveScores)
        return UsageError { "--scores is required" };
    return command;
}

std::string ReportUsageText()
{
    const std::string files = KelvaneReportWritesFiles() ? R"(  --pdf FILE
        Also write the report to FILE as a PDF: its pages laid out as the
        desktop program prints them, then a page with the profile chart of
        the last Compute, as the results window's Save as PDF... writes it.
  --chart FILE.png|FILE.svg|FILE.pdf
        Also write the profile chart of the last Compute to FILE, as a PNG
        image, an SVG drawing or a one-page PDF by the name's extension.
        Neither file needs a display.
)"
                                                         : "";
    return R"(Usage: kelvane-report --scores IM,VC,La,At,DM,TS [options]

Presses Kelvane's Compute for the six RBANS Index scores given and prints the
report that the results window then holds, one report line per line.

  --scores IM,VC,La,At,DM,TS
        The six score fields in Index order: Immediate Memory,
        Visuospatial/Constructional, Language, Attention, Delayed Memory,
        Total Scale. Leave a text empty for an Index without a score
        (--scores 85,,92,104,96,). Each text is read as the worksheet reads
        a typed score: at most 6 characters, digits with one optional '.'
        and an optional leading '-'.
  --differences pairwise|deviations
        Base the analysis of differences on PAIRWISE comparisons or on
        DEVIATIONS from the case's mean Index score (default: deviations).
  --bonferroni
        Apply the sequential Bonferroni correction (default: not applied).
  --criterion 0-6
        Criterion for an abnormally low score or large difference, as a
        percentage of the normative population: 0 25%, 1 15.87%, 2 15%,
        3 10%, 4 5% (default), 5 2%, 6 1%.
  --notes FILE
        The user's notes: the file's lines as the notes box would hold them.
        One final line end is not part of the notes; the rest must fit the
        box's 250 characters, a line break counting two.
  --repeat N
        Press Compute N times (1 to 1000, default 1). The reports accumulate
        as in the results window, each after a separator, and the Monte
        Carlo base rates continue the random stream.
  --decimal-comma
        Print numbers with a decimal comma, as the desktop program does under
        regional settings that use one (default: a decimal point).
)" + files
        + R"(  --help
        Show this text.

Every call starts as a freshly started program: the random stream begins at
its start state. The tool reads and writes no data file.

Exit status: 0 when the report is printed; 2 for bad arguments, a score that
the worksheet refuses or fewer than two of the first five Indexes (the
worksheet's message goes to standard error); 1 for an error while computing)"
        + std::string(KelvaneReportWritesFiles() ? " or\na file that cannot be written" : "") + R"(.
)";
}

int RunReportCommand(const ReportCommand& command, std::ostream& out, std::ostream& err)
{
    StreamPlatform messages(err);
    PlatformScope installed(messages);
    DecimalSeparatorScope separator(command.decimalComma ? ',' : '.');

    ReportOptions options = command.options;
    if (!command.notesFile.empty()) {
        bool readable = false;
        const std::string content = ReadWholeFile(command.notesFile, readable);
        if (!readable) {
            err << "Cannot read the notes file " << command.notesFile << '\n';
            return kReportStatusBadInput;
        }
        std::string message;
        if (!NotesFromFileText(content, options.notesLines, message)) {
            err << command.notesFile << ": " << message << '\n';
            return kReportStatusBadInput;
        }
    }
    if (!ScoresFitTheFields(command.scores))
        return kReportStatusBadInput;

    SetUniformState(kUniformStartState);
    TextWorksheet worksheet(command.scores, options);
    LineListResults results;
    RunResult last;
    try {
        for (int r = 0; r < command.repeat; ++r) {
            last = RunAnalysis(worksheet, results);
            if (last.outcome != RunOutcome::Completed)
                return kReportStatusBadInput;
        }
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
        return kReportStatusError;
    }
    for (const std::string& line : results.lines)
        out << line << '\n';
#ifdef KELVANE_REPORT_FILES
    if ((!command.pdfFile.empty() || !command.chartFile.empty())
        && !WriteReportFiles(results.lines, *last.run, command.pdfFile, command.chartFile, err))
        return kReportStatusError;
#endif
    return kReportStatusOk;
}

int RunKelvaneReport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const ParsedArguments parsed = ParseReportArguments(arguments);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << ReportUsageText();
        return kReportStatusOk;
    }
    if (const UsageError* usage = std::get_if<UsageError>(&parsed)) {
        err << "kelvane-report: " << usage->message << "\n\n" << ReportUsageText();
        return kReportStatusBadInput;
    }
    return RunReportCommand(std::get<ReportCommand>(parsed), out, err);
}

} // namespace kelvane
