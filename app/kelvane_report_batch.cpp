#include "app/kelvane_report_batch.h"

#include "Research/BatchRun.h"
#include "Research/ProgressText.h"
#include "app/kelvane_report_output.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace kelvane {
namespace {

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

// Opens the batch file; false with the reason. A folder opens but cannot be
// read, so it is named as what it is.
bool OpenBatchFile(const std::string& path, std::ifstream& file, std::uint64_t& size, std::string& reason)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        reason = "it is a folder, not a file";
        return false;
    }
    file.open(path, std::ios::binary);
    if (!file.is_open()) {
        reason = SystemReason(errno);
        return false;
    }
    size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

std::string RowsText(long rows)
{
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace

ExitStatus RunBatchCommand(const ReportCommand& command, std::istream& standardInput, std::ostream& out,
    std::ostream& err, bool errIsTerminal)
{
    std::ifstream file;
    const bool fromStandardInput = command.batchFile == "-";
    const std::string inputName = fromStandardInput ? std::string("standard input") : command.batchFile;
    std::uint64_t inputSize = 0;
    if (!fromStandardInput) {
        std::string reason;
        if (!OpenBatchFile(command.batchFile, file, inputSize, reason)) {
            err << "Cannot read the batch file " << command.batchFile << ": " << reason << '\n';
            return ExitStatus::Refused;
        }
    }
    std::istream& in = fromStandardInput ? standardInput : file;

    BatchSettings settings;
    settings.defaults = command.options;
    settings.start = command.start;
    settings.format = command.format == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv;
    settings.retest = { command.retestDataFile, command.changeMethod };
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
        err << "kelvane-report: " << inputName << ": " << error.what() << '\n';
        return ExitStatus::Refused;
    }
    if (progressLine)
        progressLine->Finish(summary.rows);
    if (summary.outputFailed)
        return ExitStatus::Failed; // the caller names the output and the reason
    if (in.bad()) {
        err << "Reading the batch file " << inputName << " failed after " << RowsText(summary.rows) << '\n';
        return ExitStatus::Failed;
    }
    if (summary.failed > 0)
        err << summary.failed << " of " << RowsText(summary.rows)
            << " failed with an error while computing; each has an error record.\n";
    if (summary.refused > 0)
        err << summary.refused << " of " << RowsText(summary.rows) << " refused; each has an error record.\n";
    if (summary.failed > 0)
        return ExitStatus::Failed;
    return summary.refused > 0 ? ExitStatus::RowsRefused : ExitStatus::Done;
}

} // namespace kelvane
