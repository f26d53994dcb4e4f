#include "app/kelvane_report_cli.h"

#include "app/kelvane_report_batch.h"
#include "app/kelvane_report_output.h"
#include "files/SharedFolderRule.h"

#ifdef KELVANE_REPORT_FILES
#include "app/kelvane_report_files.h"
#endif

#include <functional>
#include <iostream>
#include <memory>

namespace kelvane {
namespace {

// One case: its report, records or document, then the --pdf and --chart
// files once that is written.
ExitStatus RunCaseCommand(const ReportCommand& command, std::ostream& out, std::ostream& err)
{
    const CaseReport report = RunOneCase(command, err);
    if (report.status != ExitStatus::Done)
        return report.status;
    WriteCaseReport(command, report, out);
    if (!out.flush())
        return ExitStatus::Failed; // the caller names the output and the reason
#ifdef KELVANE_REPORT_FILES
    std::vector<ComputedReport> computed;
    for (const ComputeResult& run : report.computes)
        computed.push_back({ run.lines, run.run, run.options, std::nullopt });
    // The repeat assessment's section follows the last report, as in the
    // text output, and its change chart that report's profile chart.
    if (report.retest && !computed.empty()) {
        ComputedReport& last = computed.back();
        last.lines.insert(last.lines.end(), report.retest->lines.begin(), report.retest->lines.end());
        last.change = report.retest->figures;
    }
    const char separator = command.decimalComma ? ',' : '.';
    if (command.format == OutputFormat::Odt || command.format == OutputFormat::Html) {
        const DocumentFormat format
            = command.format == OutputFormat::Odt ? DocumentFormat::Odt : DocumentFormat::Html;
        if (!WriteReportDocumentTo(computed, format, separator, out, err))
            return ExitStatus::Failed;
        if (!out.flush())
            return ExitStatus::Failed;
    }
    if ((!command.pdfFile.empty() || !command.chartFile.empty())
        && !WriteReportFiles(computed, command.pdfFile, command.chartFile, separator, err))
        return ExitStatus::Failed;
#endif
    return ExitStatus::Done;
}

// Every file the command names, checked by the shared-folder rule before
// any is read or written, so that a refused one leaves all of them as they
// were. Other faults are left to the reads and writes, which name them.
bool PassesSharedFolderRule(const ReportCommand& command, std::ostream& err)
{
    const struct {
        const std::string& path;
        FileAccess access;
        const char* kind;
    } files[] = {
        { command.notesFile, FileAccess::Read, "notes file" },
        { command.batchFile, FileAccess::Read, "batch file" },
        { command.outputFile, FileAccess::Write, "output file" },
        { command.pdfFile, FileAccess::Write, "file" },
        { command.chartFile, FileAccess::Write, "file" },
    };
    for (const auto& file : files) {
        if (file.path.empty() || file.path == "-")
            continue;
        try {
            CheckSharedFolderRule(file.path, file.access, file.kind);
        } catch (const FileError& error) {
            if (error.plantedByAnotherUser()) {
                err << error.what() << '\n';
                return false;
            }
        }
    }
    return true;
}

ExitStatus RunCommandTo(const ReportCommand& command, std::ostream& out, std::ostream& err,
    bool errIsTerminal, const std::function<bool()>& finishOutput)
{
    return command.batchFile.empty()
        ? RunCaseCommand(command, out, err)
        : RunBatchCommand(command, std::cin, out, err, errIsTerminal, finishOutput);
}

} // namespace

ExitStatus RunReportCommand(
    const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    if (!PassesSharedFolderRule(command, err))
        return ExitStatus::Failed;
    // Standard output is checked by the caller once more, which names it.
    if (command.outputFile.empty())
        return RunCommandTo(
            command, out, err, errIsTerminal, [&out] { return static_cast<bool>(out.flush()); });
    std::string problem;
    const std::unique_ptr<OutputFile> file = OutputFile::Open(command.outputFile, problem);
    if (!file) {
        err << "Cannot write the output file " << command.outputFile << ": " << problem << '\n';
        return ExitStatus::Failed;
    }
    bool committed = false;
    const auto commit = [&] {
        committed = true;
        if (file->Commit(problem))
            return true;
        err << "Cannot write the output file " << command.outputFile << ": " << problem << '\n';
        return false;
    };
    const ExitStatus status = RunCommandTo(command, file->stream(), err, errIsTerminal, commit);
    if (committed)
        return status;
    // A run that stopped for another reason than the output leaves no file.
    if (status != ExitStatus::Done && status != ExitStatus::RowsRefused && file->stream().good())
        return status;
    return commit() ? status : ExitStatus::Failed;
}

ExitStatus RunKelvaneReport(
    const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    const ParsedArguments parsed = ParseReportArguments(arguments);
    ExitStatus status = ExitStatus::Done;
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << ReportUsageText();
    } else if (std::holds_alternative<VersionRequest>(parsed)) {
        out << ReportVersionText() << '\n';
    } else if (const UsageError* usage = std::get_if<UsageError>(&parsed)) {
        err << "kelvane-report: " << usage->message << '\n' << kUsageHint << '\n';
        status = ExitStatus::Refused;
    } else {
        status = RunReportCommand(std::get<ReportCommand>(parsed), out, err, errIsTerminal);
    }
    if (!out.flush()) {
        err << "Cannot write to standard output: " << WriteFailureReason(out) << '\n';
        return ExitStatus::Failed;
    }
    return status;
}

} // namespace kelvane
