#include "app/kelvane_report_cli.h"

#include "Research/CaseCompute.h"
#include "Research/ProgressText.h"
#include "Research/RecordColumns.h"
#include "Research/RunRecordJson.h"
#include "TemplateForm/core/NotesLength.h"
#include "app/kelvane_report_files.h"
#include "app/settings/Settings.h"
#include "distrib/UniformStep.h"
#include "kelvane/Analysis.h"
#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>

namespace kelvane {
namespace {

constexpr int kMaxRepeat = 1000;

// Every option as typed, before its checks. A new option is a field here, a
// line in DeclareOptions and its check in CommandFromArguments.
struct TypedArguments {
    std::string scores;
    std::string batch;
    std::string differences;
    bool bonferroni = false;
    std::string criterion;
    std::string notes;
    std::string repeat;
    bool decimalComma = false;
    std::string format;
    std::string output;
    std::string startState;
    bool quiet = false;
    std::string pdf;
    std::string chart;
};

const char* const kDescription
    = R"(Presses Kelvane's Compute for the six RBANS Index scores given and prints the
report that the results window then holds, one report line per line; or
writes the run's figures as JSON or CSV; or, with --batch, the figures of
every case of a CSV file, one record per row.)";

const char* const kFooter = R"(Every case starts as a freshly started program: the random stream begins at
its start state (or at --start-state). The tool reads and writes no data file.

Exit status: 0 when the report or every record is written; 2 for bad
arguments, a score that the worksheet refuses or fewer than two of the first
five Indexes (the worksheet's message goes to standard error), or a batch
file that cannot be read or whose header names unknown columns; 3 when a
batch wrote every row but refused some (their records hold an error); 1 for
an error while computing or a file that cannot be written.)";

void DeclareOptions(CLI::App& app, TypedArguments& typed)
{
    app.add_option("--scores", typed.scores,
           "The six score fields in Index order: Immediate Memory,\n"
           "Visuospatial/Constructional, Language, Attention,\n"
           "Delayed Memory, Total Scale. Leave a text empty for an\n"
           "Index without a score (--scores 85,,92,104,96,). Each\n"
           "text is read as the worksheet reads a typed score: at\n"
           "most 6 characters, digits with one optional '.' and an\n"
           "optional leading '-'.")
        ->type_name("IM,VC,La,At,DM,TS");
    app.add_option("--batch", typed.batch,
           "Compute every row of a CSV file ('-': standard input)\n"
           "with a header row naming its columns: IM, VC, La, At,\n"
           "DM, TS (any letter case; an empty cell is a missing\n"
           "Index), an optional id, and optional differences,\n"
           "bonferroni and criterion columns that override the\n"
           "options below for their row. Comma or semicolon\n"
           "separated, UTF-8 with or without a byte-order mark.\n"
           "See docs/batch.md.")
        ->type_name("FILE");
    app.add_option("--differences", typed.differences,
           "Base the analysis of differences on PAIRWISE\n"
           "comparisons or on DEVIATIONS from the case's mean\n"
           "Index score (default: deviations).")
        ->type_name("pairwise|deviations");
    app.add_flag("--bonferroni", typed.bonferroni,
        "Apply the sequential Bonferroni correction (default:\n"
        "not applied).");
    app.add_option("--criterion", typed.criterion,
           "Criterion for an abnormally low score or large\n"
           "difference, as a percentage of the normative\n"
           "population: 0 25%, 1 15.87%, 2 15%, 3 10%, 4 5%\n"
           "(default), 5 2%, 6 1%.")
        ->type_name("0-6");
    app.add_option("--format", typed.format,
           "What to write: the TEXT report (the default for one\n"
           "case), the figures as JSON (one object per line) or as\n"
           "CSV (the default for a batch). The figures are those\n"
           "of the Compute at full precision; see\n"
           "docs/json-schema.md.")
        ->type_name("text|json|csv");
    app.add_option("--output", typed.output,
           "Write to FILE instead of standard output; the file\n"
           "appears only when the output is complete.")
        ->type_name("FILE");
    app.add_option("--notes", typed.notes,
           "The user's notes for the text report: the file's lines\n"
           "as the notes box would hold them. One final line end\n"
           "is not part of the notes; the rest must fit the box's\n"
           "250 characters, counted as the box counts them (a line\n"
           "break and a character beyond the Basic Multilingual\n"
           "Plane counting two).")
        ->type_name("FILE");
    app.add_option("--repeat", typed.repeat,
           "Press Compute N times (1 to 1000, default 1). The\n"
           "reports accumulate as in the results window, each\n"
           "after a separator, and the Monte Carlo base rates\n"
           "continue the random stream.")
        ->type_name("N");
    app.add_flag("--decimal-comma", typed.decimalComma,
        "Print the text report's numbers with a decimal comma,\n"
        "as the desktop program does under regional settings\n"
        "that use one (default: a decimal point).");
    app.add_option("--start-state", typed.startState,
           "Start the random stream at the generator state S1,S2\n"
           "instead of the program's start state, for replications\n"
           "(S1 from 1 to 2147483562, S2 from 1 to 2147483398).")
        ->type_name("S1,S2");
    app.add_flag("--quiet", typed.quiet, "Show no batch progress on standard error.");
#ifdef KELVANE_REPORT_FILES
    app.add_option("--pdf", typed.pdf,
           "Also write the text report to FILE as a PDF: its pages\n"
           "laid out as the desktop program prints them, then a\n"
           "page with the profile chart of the last Compute, as the\n"
           "results window's Save as PDF... writes it. Needs no\n"
           "display.")
        ->type_name("FILE");
    app.add_option("--chart", typed.chart,
           "Also write the profile chart of the last Compute to\n"
           "FILE, as a PNG image, an SVG drawing or a one-page PDF\n"
           "by the name's extension. Needs no display.")
        ->type_name("FILE.png|FILE.svg|FILE.pdf");
#endif
}

// The help text as the command has always begun it: the usage lines, then
// what the command does, then the options.
class ReportHelpFormatter final : public CLI::Formatter {
public:
    std::string make_description(const CLI::App*) const override { return ""; }
    std::string make_usage(const CLI::App*, std::string) const override
    {
        return std::string("Usage: kelvane-report --scores IM,VC,La,At,DM,TS [options]\n"
                           "       kelvane-report --batch FILE [options]\n\n")
            + kDescription + "\n";
    }
};

// The application object whose help text and parsing the command uses.
std::unique_ptr<CLI::App> MakeApp(TypedArguments& typed)
{
    auto app = std::make_unique<CLI::App>(kDescription, "kelvane-report");
    app->set_help_flag("--help", "Show this text.");
    app->set_version_flag("--version", ReportVersionText(), "Show the program's version.");
    app->footer(kFooter);
    auto formatter = std::make_shared<ReportHelpFormatter>();
    formatter->column_width(24);
    app->formatter(formatter);
    // Repeated options are counted and refused after parsing with the
    // option's own name, flags as well as options with values.
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    DeclareOptions(*app, typed);
    return app;
}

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

// A whole number from `low` to `high` written with digits only.
bool ParseBoundedInteger(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return value >= low && value <= high;
}

bool ParseBoundedInteger(const std::string& text, int low, int high, int& value)
{
    long long wide = 0;
    const bool ok = ParseBoundedInteger(text, low, high, wide);
    value = static_cast<int>(wide);
    return ok;
}

// Seeds inside the components' cycles: from 1 to the modulus less one.
bool ParseStartState(const std::string& text, UniformState& state)
{
    const std::vector<std::string> parts = SplitAt(text, ',');
    long long seed1 = 0;
    long long seed2 = 0;
    if (parts.size() != 2 || !ParseBoundedInteger(parts[0], 1, kUniformModulus1 - 1, seed1)
        || !ParseBoundedInteger(parts[1], 1, kUniformModulus2 - 1, seed2))
        return false;
    state = { static_cast<std::int32_t>(seed1), static_cast<std::int32_t>(seed2) };
    return true;
}

std::variant<ReportCommand, UsageError> CommandFromArguments(const CLI::App& app, const TypedArguments& typed)
{
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1)
            return UsageError { option->get_name() + " is given more than once" };
    const auto given = [&](const char* name) { return app.get_option(name)->count() > 0; };

    ReportCommand command;
    if (given("--scores") == given("--batch"))
        return UsageError { given("--scores") ? "--scores and --batch exclude each other"
                                              : "--scores or --batch is required" };
    if (given("--scores")) {
        const std::vector<std::string> texts = SplitAt(typed.scores, ',');
        if (texts.size() != N)
            return UsageError { "--scores takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not "
                + std::to_string(texts.size()) };
        std::copy(texts.begin(), texts.end(), command.scores.begin());
    } else {
        if (typed.batch.empty())
            return UsageError { "--batch needs a file name" };
        command.batchFile = typed.batch;
    }
    if (given("--differences")) {
        if (typed.differences == "pairwise")
            command.options.Pairs_vs_Deviations = 0;
        else if (typed.differences == "deviations")
            command.options.Pairs_vs_Deviations = 1;
        else
            return UsageError { "--differences takes pairwise or deviations, not " + typed.differences };
    }
    command.options.Bonferroni = typed.bonferroni ? 1 : 0;
    if (given("--criterion")
        && !ParseBoundedInteger(typed.criterion, 0, kCriterionCount - 1, command.options.RadioGroup1))
        return UsageError { "--criterion takes a whole number from 0 to 6, not " + typed.criterion };
    if (given("--notes")) {
        if (typed.notes.empty())
            return UsageError { "--notes needs a file name" };
        command.notesFile = typed.notes;
    }
    if (given("--repeat") && !ParseBoundedInteger(typed.repeat, 1, kMaxRepeat, command.repeat))
        return UsageError { "--repeat takes a whole number from 1 to " + std::to_string(kMaxRepeat) + ", not "
            + typed.repeat };
    command.decimalComma = typed.decimalComma;

    const bool batch = !command.batchFile.empty();
    command.format = batch ? OutputFormat::Csv : OutputFormat::Text;
    if (given("--format")) {
        if (typed.format == "text")
            command.format = OutputFormat::Text;
        else if (typed.format == "json")
            command.format = OutputFormat::Json;
        else if (typed.format == "csv")
            command.format = OutputFormat::Csv;
        else
            return UsageError { "--format takes text, json or csv, not " + typed.format };
    }
    if (batch && command.format == OutputFormat::Text)
        return UsageError { "--batch writes csv or json, not the text report" };
    if (batch && given("--repeat"))
        return UsageError { "--repeat is for one case; every row of a batch is computed once" };
    if (command.format != OutputFormat::Text) {
        for (const char* textOnly : { "--notes", "--decimal-comma" })
            if (given(textOnly))
                return UsageError { std::string(textOnly) + " is for the text report only" };
    }
    if (given("--output")) {
        if (typed.output.empty())
            return UsageError { "--output needs a file name" };
        command.outputFile = typed.output;
    }
    if (given("--start-state") && !ParseStartState(typed.startState, command.start))
        return UsageError { "--start-state takes S1,S2 with S1 a whole number from 1 to "
            + std::to_string(kUniformModulus1 - 1) + " and S2 one from 1 to "
            + std::to_string(kUniformModulus2 - 1) + ", not " + typed.startState };
    command.quiet = typed.quiet;
    for (const auto& [name, typedPath, path] : { std::tuple { "--pdf", &typed.pdf, &command.pdfFile },
             { "--chart", &typed.chart, &command.chartFile } }) {
        if (!given(name))
            continue;
        if (typedPath->empty())
            return UsageError { std::string(name) + " needs a file name" };
        if (batch || command.format != OutputFormat::Text)
            return UsageError { std::string(name) + " is for the text report of one case" };
        *path = *typedPath;
    }
#ifdef KELVANE_REPORT_FILES
    if (!command.chartFile.empty() && !IsChartFileName(command.chartFile))
        return UsageError { "--chart takes a file name ending in .png, .svg or .pdf, not "
            + command.chartFile };
#endif
    return command;
}

std::string ReadWholeFile(const std::string& path, bool& ok)
{
    std::ifstream file(path, std::ios::binary);
    std::string content { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    ok = file.is_open() && !file.bad();
    return content;
}

// Output that reaches its file only when complete: a regular file (or one
// that does not exist yet) is written beside it under a temporary name and
// renamed over it on Commit, or removed on failure; through a symbolic link,
// the file it names. Anything else (a device such as /dev/null, a pipe) is
// written to directly, as renaming over it would replace it.
class OutputFile {
public:
    explicit OutputFile(const std::string& path)
        : m_path(FinalPath(path))
        , m_direct(std::filesystem::exists(m_path) && !std::filesystem::is_regular_file(m_path))
        , m_written(m_direct ? m_path : m_path + ".partial")
        , m_stream(m_written, std::ios::binary | std::ios::trunc)
    {
    }
    ~OutputFile()
    {
        if (!m_committed && !m_direct) {
            m_stream.close();
            std::remove(m_written.c_str());
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool is_open() const { return m_stream.is_open(); }
    std::ostream& stream() { return m_stream; }
    bool Commit()
    {
        m_stream.close();
        if (m_stream.fail())
            return false;
        std::error_code error;
        if (!m_direct)
            std::filesystem::rename(m_written, m_path, error);
        m_committed = !error;
        return m_committed;
    }

private:
    static std::string FinalPath(const std::string& path)
    {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
        return error ? path : target.string();
    }

    std::string m_path;
    bool m_direct;
    std::string m_written;
    std::ofstream m_stream;
    bool m_committed = false;
};

int RunOneCase(const ReportCommand& command, std::ostream& out, std::ostream& err)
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

    ComputeRequest request;
    request.scores = command.scores;
    request.options = options;
    request.start = command.start;
    request.decimalSeparator = command.decimalComma ? ',' : '.';
    ReportLines lines;
    std::vector<Json> records;
    ComputeResult last;
    std::vector<ComputedReport> computed; // each Compute's report, for --pdf
    try {
        for (int r = 0; r < command.repeat; ++r) {
            last = Compute(request);
            for (const ShownMessage& message : last.messages)
                messages.ShowMessage(message.kind, message.text);
            if (last.outcome != RunOutcome::Completed)
                return kReportStatusBadInput;
            lines.insert(lines.end(), last.lines.begin(), last.lines.end());
            computed.push_back({ last.lines, last.run, last.options });
            if (command.format != OutputFormat::Text)
                records.push_back(RunRecordJson(*last.run, last.options, request.start));
            request.start = last.end;
            request.resultsHoldLines = true;
        }
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
        return kReportStatusError;
    }
    if (command.format == OutputFormat::Text) {
        for (const std::string& line : lines)
            out << line << '\n';
    } else if (command.format == OutputFormat::Json) {
        for (const Json& record : records)
            out << JsonLine(record) << '\n';
    } else {
        CsvRecordWriter csv(out, RecordColumns(false));
        for (const Json& record : records)
            csv.Write(record);
    }
#ifdef KELVANE_REPORT_FILES
    if ((!command.pdfFile.empty() || !command.chartFile.empty())
        && !WriteReportFiles(computed, command.pdfFile, command.chartFile, err))
        return kReportStatusError;
#endif
    return kReportStatusOk;
}

// The batch's progress on a terminal, a few times a second and once at the end.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, std::uint64_t inputSize)
        : m_err(err)
        , m_inputSize(inputSize)
    {
    }
    void Update(long rows, std::uint64_t bytesRead)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_shown < std::chrono::milliseconds(250))
            return;
        m_shown = now;
        Show(rows, bytesRead);
    }
    void Finish(long rows)
    {
        Show(rows, m_inputSize);
        m_err << '\n';
    }

private:
    void Show(long rows, std::uint64_t bytesRead)
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_started;
        m_err << "\r\x1b[K" << ProgressText(rows, elapsed.count(), bytesRead, m_inputSize) << std::flush;
    }

    std::ostream& m_err;
    std::uint64_t m_inputSize;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_shown {};
};

int RunBatchCommand(const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    std::ifstream file;
    const bool fromStandardInput = command.batchFile == "-";
    std::uint64_t inputSize = 0;
    if (!fromStandardInput) {
        file.open(command.batchFile, std::ios::binary);
        if (!file.is_open()) {
            err << "Cannot read the batch file " << command.batchFile << '\n';
            return kReportStatusBadInput;
        }
        std::error_code error;
        inputSize = std::filesystem::file_size(command.batchFile, error);
        if (error)
            inputSize = 0;
    }
    std::istream& in = fromStandardInput ? std::cin : file;

    BatchSettings settings;
    settings.defaults = command.options;
    settings.start = command.start;
    settings.format = command.format == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv;
    std::optional<ProgressLine> progressLine;
    BatchProgress progress;
    if (errIsTerminal && !command.quiet) {
        progressLine.emplace(err, inputSize);
        progress = [&](long rows, std::uint64_t bytesRead) { progressLine->Update(rows, bytesRead); };
    }
    BatchSummary summary;
    try {
        summary = RunBatch(in, out, settings, progress);
    } catch (const BatchUsageError& error) {
        err << "kelvane-report: " << (fromStandardInput ? std::string("standard input") : command.batchFile)
            << ": " << error.what() << '\n';
        return kReportStatusBadInput;
    }
    if (progressLine)
        progressLine->Finish(summary.rows);
    if (in.bad()) {
        err << "Reading the batch file " << command.batchFile << " failed\n";
        return kReportStatusError;
    }
    if (summary.failed > 0)
        return kReportStatusError;
    return summary.refused > 0 ? kReportStatusRowsRefused : kReportStatusOk;
}

int RunCommandTo(const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    return command.batchFile.empty() ? RunOneCase(command, out, err)
                                     : RunBatchCommand(command, out, err, errIsTerminal);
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
    const int length = NotesLength(text);
    if (length > kNotesBoxLimit) {
        message = "The notes hold " + std::to_string(length)
            + " characters (a line break counting two); the notes box takes at most "
            + std::to_string(kNotesBoxLimit) + ".";
        return false;
    }
    std::vector<std::string> parts = SplitAt(text, '\n');
    for (std::string& part : parts)
        if (!part.empty() && part.back() == '\r')
            part.pop_back();
    // As in the box, a line break at the very end starts no further line.
    if (parts.back().empty())
        parts.pop_back();
    lines = std::move(parts);
    return true;
}

ParsedArguments ParseReportArguments(const std::vector<std::string>& arguments)
{
    TypedArguments typed;
    const std::unique_ptr<CLI::App> app = MakeApp(typed);
    // CLI11 reads the arguments from last to first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return HelpRequest {};
    } catch (const CLI::CallForVersion&) {
        return VersionRequest {};
    } catch (const CLI::ParseError& error) {
        return UsageError { error.what() };
    }
    return std::visit(
        [](auto&& parsed) -> ParsedArguments { return parsed; }, CommandFromArguments(*app, typed));
}

std::string ReportUsageText()
{
    TypedArguments typed;
    return MakeApp(typed)->help();
}

std::string ReportVersionText()
{
    return "kelvane-report " + KelvaneVersion();
}

int RunReportCommand(const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    if (command.outputFile.empty())
        return RunCommandTo(command, out, err, errIsTerminal);
    OutputFile file(command.outputFile);
    if (!file.is_open()) {
        err << "Cannot write the output file " << command.outputFile << '\n';
        return kReportStatusBadInput;
    }
    const int status = RunCommandTo(command, file.stream(), err, errIsTerminal);
    if (status != kReportStatusOk && status != kReportStatusRowsRefused)
        return status;
    if (!file.Commit()) {
        err << "Cannot write the output file " << command.outputFile << '\n';
        return kReportStatusError;
    }
    return status;
}

int RunKelvaneReport(
    const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    const ParsedArguments parsed = ParseReportArguments(arguments);
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << ReportUsageText();
        return kReportStatusOk;
    }
    if (std::holds_alternative<VersionRequest>(parsed)) {
        out << ReportVersionText() << '\n';
        return kReportStatusOk;
    }
    if (const UsageError* usage = std::get_if<UsageError>(&parsed)) {
        err << "kelvane-report: " << usage->message << "\n\n" << ReportUsageText();
        return kReportStatusBadInput;
    }
    return RunReportCommand(std::get<ReportCommand>(parsed), out, err, errIsTerminal);
}

} // namespace kelvane
