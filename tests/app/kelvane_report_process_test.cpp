// kelvane-report as a real process whose standard output cannot take what
// it writes: a full device, a closed descriptor, a pipe whose reader has
// gone (with SIGPIPE ignored, as many a supervisor leaves it). Each must end
// with status 1 and a line saying why, never with success. And --output
// into a folder the user may not read, run as an ordinary user.
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Output { DevFull, Closed, PipeWithoutReader, DevNull };

struct Process {
    int status; // the exit status, or 128 + the signal that ended it
    std::string err;
};

// The child's user when the test runs as root: root may open any folder.
constexpr uid_t kNobody = 65534;

// The program where the ordinary user can run it: the build tree may lie in
// a folder that user cannot enter (a clone in /root, or in a private
// temporary folder), so a copy goes into a fresh folder anyone may enter.
std::string ProgramForAnOrdinaryUser()
{
    const std::filesystem::path folder = ::testing::TempDir() + "/kelvane-report-for-anyone";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::filesystem::path copy = folder / "kelvane-report";
    std::filesystem::copy_file(KELVANE_REPORT_PROGRAM, copy);
    using std::filesystem::perms;
    const perms readAndRun
        = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec;
    std::filesystem::permissions(folder, readAndRun);
    std::filesystem::permissions(copy, readAndRun);
    return copy.string();
}

Process RunProgram(const std::vector<std::string>& arguments, Output output, bool asOrdinaryUser = false)
{
    const std::string program = asOrdinaryUser ? ProgramForAnOrdinaryUser() : KELVANE_REPORT_PROGRAM;
    int errPipe[2];
    int outPipe[2] = { -1, -1 };
    if (pipe(errPipe) != 0 || (output == Output::PipeWithoutReader && pipe(outPipe) != 0))
        return { -1, "pipe failed" };
    if (output == Output::PipeWithoutReader)
        close(outPipe[0]); // the reader is gone before the program starts
    const pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], STDERR_FILENO);
        close(errPipe[0]);
        close(errPipe[1]);
        switch (output) {
        case Output::DevFull:
        case Output::DevNull: {
            const int device = open(output == Output::DevFull ? "/dev/full" : "/dev/null", O_WRONLY);
            dup2(device, STDOUT_FILENO);
            close(device);
            break;
        }
        case Output::Closed:
            close(STDOUT_FILENO);
            break;
        case Output::PipeWithoutReader:
            signal(SIGPIPE, SIG_IGN);
            dup2(outPipe[1], STDOUT_FILENO);
            close(outPipe[1]);
            break;
        }
        if (asOrdinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(120);
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(errPipe[1]);
    if (output == Output::PipeWithoutReader)
        close(outPipe[1]);
    std::string err;
    char chunk[4096];
    for (ssize_t got; (got = read(errPipe[0], chunk, sizeof chunk)) != 0;)
        if (got > 0)
            err.append(chunk, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    close(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err };
}

std::string TempFile(const std::string& name, const std::string& content)
{
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST(KelvaneReportProcess, StandardOutputThatCannotBeWrittenEndsWithStatus1AndTheReason)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    const std::string batch = TempFile("process.csv", "id,IM,VC\na,85,100\nb,85,\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Output output;
        std::string err;
    };
    const std::vector<std::string> report { "--scores", "85,100,92,104,96,94" };
    const std::vector<std::string> records { "--batch", batch, "--format", "json", "--quiet" };
    const Case cases[] = {
        { "report, full device", report, Output::DevFull,
            "Cannot write to standard output: No space left on device\n" },
        { "report, closed", report, Output::Closed,
            "Cannot write to standard output: Bad file descriptor\n" },
        { "report, pipe without reader", report, Output::PipeWithoutReader,
            "Cannot write to standard output: Broken pipe\n" },
        { "batch, full device", records, Output::DevFull,
            "Cannot write to standard output: No space left on device\n" },
        { "batch, closed", records, Output::Closed,
            "Cannot write to standard output: Bad file descriptor\n" },
        { "batch, pipe without reader", records, Output::PipeWithoutReader,
            "Cannot write to standard output: Broken pipe\n" },
        { "help, full device", { "--help" }, Output::DevFull,
            "Cannot write to standard output: No space left on device\n" },
        { "version, closed", { "--version" }, Output::Closed,
            "Cannot write to standard output: Bad file descriptor\n" },
        { "output file on a full device", { "--scores", "85,100,92,104,96,94", "--output", "/dev/full" },
            Output::DevNull, "Cannot write the output file /dev/full: No space left on device\n" },
        // The refused row's error record was never written: no line counts
        // it.
        { "batch with a refused row, output file on a full device",
            { "--batch", batch, "--format", "json", "--quiet", "--output", "/dev/full" }, Output::DevNull,
            "Cannot write the output file /dev/full: No space left on device\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Process run = RunProgram(c.arguments, c.output);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

// A usage error writes nothing to standard output, so a closed one changes
// nothing: the status stays that of the error.
TEST(KelvaneReportProcess, UsageErrorWithClosedStandardOutputKeepsStatus2)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    const Process run = RunProgram({ "--scores", "85" }, Output::Closed);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, 16), "kelvane-report: ");
}

TEST(KelvaneReportProcess, OutputIntoAFolderTheUserMayNotReadIsAOneLineError)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    const std::filesystem::path locked = ::testing::TempDir() + "/locked-folder";
    std::filesystem::remove_all(locked);
    ASSERT_TRUE(std::filesystem::create_directory(locked));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string output = (locked / "report.txt").string();
    const Process run
        = RunProgram({ "--scores", "85,100,92,104,96,94", "--output", output }, Output::DevNull, true);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Cannot write the output file " + output + ": Permission denied\n");
}

} // namespace
