#include "app/kelvane_report_cli.h"

#include "app/kelvane_report_batch.h"
#include "app/kelvane_report_output.h"

#ifdef KELVANE_REPORT_FILES
#include "app/kelvane_report_files.h"
#endif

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
        computed.push_back({ run.lines, run.run, run.options });
    if (command.format == OutputFormat::Odt || command.format == OutputFormat::Html) {
        const DocumentFormat format
            = command.format == OutputFormat::Odt ? DocumentFormat::Odt : DocumentFormat::Html;
        if (!WriteReportDocumentTo(computed, format, command.decimalComma ? ',' : '.', out, err))
            return ExitStatus::Failed;
        if (!out.flush())
            return ExitStatus::Failed;
    }
    if ((!command.pdfFile.empty() || !command.chartFile.empty())
        && !WriteReportFiles(computed, command.pdfFile, command.chartFile, err))
        return ExitStatus::Failed;
#endif
    return ExitStatus::Done;
}

ExitStatus RunCommandTo(
    const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    return command.batchFile.empty() ? RunCaseCommand(command, out, err)
                                     : RunBatchCommand(command, std::cin, out, err, errIsTerminal);
}

} // namespace

ExitStatus RunReportCommand(
    const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    if (command.outputFile.empty())
        return RunCommandTo(command, out, err, errIsTerminal);
    std::string problem;
    const std::unique_ptr<OutputFile> file = OutputFile::Open(command.outputFile, problem);
    if (!file) {
        err << "Cannot write the output file " << command.outputFile << ": " << problem << '\n';
        return ExitStatus::Failed;
    }
    const ExitStatus status = RunCommandTo(command, file->stream(), err, errIsTerminal);
    // A run that stopped for another reason than the output leaves no file.
    if (status != ExitStatus::Done && status != ExitStatus::RowsRefused && file->stream().good())
        return status;
    if (!file->Commit(problem)) {
        err << "Cannot write the output file " << command.outputFile << ": " << problem << '\n';
        return ExitStatus::Failed;
    }
    return status;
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
