/*
 * Feeds a batch input through RunBatch and turns the summary it returns into messages and an exit
 * status. A named file is opened, checked and wrapped in a stream buffer, so that RunBatch sees
 * one std::istream whether the rows come from a descriptor or from standard input. Progress
 * travels back through a callback that redraws a single terminal line. After the run the order
 * matters: the progress line is ended first, then output and input failures return early, then
 * finishOutput runs, and only after it succeeds are failed and refused rows counted on the error
 * stream.
 */
#include "app/kelvane_report_batch.h"

#include "Research/BatchRun.h"
#include "Research/ProgressText.h"
#include "app/kelvane_report_output.h"
#include "files/ErrnoText.h"
#include "files/WholeFile.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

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
        // Calls within 250 ms of the last drawing are dropped: after one at 1000 ms, a call at
        // 1200 ms draws nothing and one at 1250 ms draws. Finish skips this test, so the closing
        // count is shown however recent the last drawing was.
        if (now - m_shown < std::chrono::milliseconds(250))
            return;
        m_shown = now;
        Show(rows, bytesRead);
    }
    void Finish(long rows)
    {
        // The full input size stands in for the bytes read, so the last line shows the input as
        // used up; it is 0 when no size is known.
        Show(rows, m_inputSize);
        m_err << '\n';
    }

private:
    void Show(long rows, std::uint64_t bytesRead)
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_started;
        // The carriage return and the erase sequence clear the old line, so a shorter text leaves
        // no tail of a longer one. Without a line end, the flush is what brings it to the screen.
        m_err << "\r\x1b[K" << ProgressText(rows, elapsed.count(), bytesRead, m_inputSize) << std::flush;
    }

    std::ostream& m_err;
    std::uint64_t m_inputSize;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_shown {};
};

// A stream buffer reading a file descriptor it owns.
class DescriptorReader final : public std::streambuf {
public:
    explicit DescriptorReader(FileDescriptor file)
        : m_file(std::move(file))
    {
    }

protected:
    int_type underflow() override
    {
        for (;;) {
            const ssize_t got = ::read(m_file.get(), m_buffer.data(), m_buffer.size());
            // A signal that interrupts the read is no end of input, so the read is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return traits_type::eof();
            setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
            // Going through to_int_type keeps a byte of value 0xFF distinct from the end-of-file
            // value.
            return traits_type::to_int_type(m_buffer[0]);
        }
    }

private:
    FileDescriptor m_file;
    std::array<char, 65536> m_buffer {};
};

// Opens the batch file through the shared-folder rule; nothing, with the
// error, when it cannot be read. A folder opens but cannot be read, so it
// is named as what it is. A named pipe is opened without waiting for a
// writer, then read as it comes.
std::unique_ptr<DescriptorReader> OpenBatchFile(
    const std::string& path, std::uint64_t& size, std::string& reason, bool& planted)
{
    try {
        FileDescriptor file = OpenForReading(path, "batch file", O_NONBLOCK);
        struct stat status { };
        if (::fstat(file.get(), &status) != 0) {
            reason = ErrnoText(errno);
            return nullptr;
        }
        if (S_ISDIR(status.st_mode)) {
            reason = "it is a folder, not a file";
            return nullptr;
        }
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
        // Only a regular file has a size known beforehand; a pipe or device reports 0, as standard
        // input does.
        size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
        return std::make_unique<DescriptorReader>(std::move(file));
    } catch (const FileError& error) {
        reason = error.reason();
        planted = error.plantedByAnotherUser();
        return nullptr;
    }
}

std::string RowsText(long rows)
{
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace

ExitStatus RunBatchCommand(const ReportCommand& command, std::istream& standardInput, std::ostream& out,
    std::ostream& err, bool errIsTerminal, const std::function<bool()>& finishOutput)
{
    // Declared before the stream that reads through it, so it is destroyed after that stream.
    std::unique_ptr<DescriptorReader> fileReader;
    std::istream file(nullptr);
    const bool fromStandardInput = command.batchFile == "-";
    const std::string inputName = fromStandardInput ? std::string("standard input") : command.batchFile;
    std::uint64_t inputSize = 0;
    if (!fromStandardInput) {
        std::string reason;
        bool planted = false;
        fileReader = OpenBatchFile(command.batchFile, inputSize, reason, planted);
        if (!fileReader) {
            err << "Cannot read the batch file " << command.batchFile << ": " << reason << '\n';
            // A folder or a failed fstat leaves planted false and so ends as Refused.
            return planted ? ExitStatus::Failed : ExitStatus::Refused;
        }
        // Setting the buffer also clears the bad state the stream has had since it was built on a
        // null one; without this every read would fail.
        file.rdbuf(fileReader.get());
    }
    std::istream& in = fromStandardInput ? standardInput : file;

    BatchSettings settings;
    settings.defaults = command.options;
    settings.start = command.start;
    settings.format = command.format == OutputFormat::Json ? RecordFormat::Json : RecordFormat::Csv;
    settings.csv = command.csvConvention;
    settings.retest = { command.retestDataFile, command.changeMethod };
    std::optional<ProgressLine> progressLine;
    // Stays empty when standard error is no terminal or the command is quiet.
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
    // Ends the progress line, so that the messages below start on a line of their own.
    if (progressLine)
        progressLine->Finish(summary.rows);
    if (summary.outputFailed)
        return ExitStatus::Failed; // the caller names the output and the reason
    if (in.bad()) {
        err << "Reading the batch file " << inputName << " failed after " << RowsText(summary.rows) << '\n';
        return ExitStatus::Failed;
    }
    if (!finishOutput())
        return ExitStatus::Failed;
    if (summary.failed > 0)
        err << summary.failed << " of " << RowsText(summary.rows)
            << " failed with an error while computing; each has an error record.\n";
    if (summary.refused > 0)
        err << summary.refused << " of " << RowsText(summary.rows) << " refused; each has an error record.\n";
    // A failed row outweighs refused ones: 1 failed and 2 refused of 10 rows print both counts and
    // return Failed, while 2 refused alone return RowsRefused.
    if (summary.failed > 0)
        return ExitStatus::Failed;
    return summary.refused > 0 ? ExitStatus::RowsRefused : ExitStatus::Done;
}

} // namespace kelvane
