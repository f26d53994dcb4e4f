// Whole-file writes and bounded reads against real files, links, pipes,
// devices and modes. Cases that hinge on a permission run as an ordinary
// user (tests/support/AsUnprivilegedUser.h).
#include "files/WholeFile.h"
#include "files/detail/PendingTemporaryFiles.h"
#include "tests/support/AsUnprivilegedUser.h"
#include "tests/support/ConcurrentWriters.h"
#include "tests/support/FileContent.h"
#include "tests/support/FileMode.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using test_support::AsUnprivilegedUser;
using test_support::FileModeOf;
using test_support::ReadWhileWritersRun;

constexpr std::size_t kBound = 64 * 1024;

// Restores the process's umask when it goes out of scope.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~UmaskScope() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

using test_support::Content;

// The message of the FileError that body throws, or "no error".
template <class Body> std::string ErrorOf(Body body)
{
    try {
        body();
    } catch (const FileError& error) {
        return error.what();
    }
    return "no error";
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path()
            / ("kelvane-files-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // An unprivileged child makes its own folders in here.
        fs::permissions(m_folder, fs::perms(0777));
    }
    void TearDown() override
    {
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            if (entry.is_directory(m_ignored) && !entry.is_symlink(m_ignored))
                fs::permissions(entry.path(), fs::perms(0700), fs::perm_options::add, m_ignored);
        fs::remove_all(m_folder);
    }

    std::string At(const std::string& name) const { return (m_folder / name).string(); }
    std::vector<std::string> Entries(const std::string& folder = {}) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.empty() ? m_folder : fs::path(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void Put(const std::string& path, const std::string& content, mode_t mode)
    {
        std::ofstream(path, std::ios::binary) << content;
        ::chmod(path.c_str(), mode);
    }

    fs::path m_folder;
    std::error_code m_ignored;
};

TEST_F(WholeFileTest, NewFileIsPrivateWhateverTheUmaskAndNoTemporaryFileRemains)
{
    for (const mode_t mask : { 0000, 0022, 0077 }) {
        const UmaskScope umask(mask);
        const std::string path = At("new-" + std::to_string(mask));
        WriteWholeFile(path, "first\r\nsecond");
        EXPECT_EQ(Content(path), "first\r\nsecond");
        EXPECT_EQ(FileModeOf(path), 0600u) << mask;
        fs::remove(path);
    }
    WriteWholeFile(At("empty"), "");
    EXPECT_EQ(Content(At("empty")), "");
    EXPECT_EQ(Entries(), std::vector<std::string> { "empty" });
}

TEST_F(WholeFileTest, ReplacingAFileKeepsItsMode)
{
    for (const mode_t mode : { 0600, 0640, 0644, 0664, 0400 | 0200 | 0004 }) {
        const std::string path = At("report.txt");
        Put(path, "an old and longer report", mode);
        WriteWholeFile(path, "new");
        EXPECT_EQ(Content(path), "new");
        EXPECT_EQ(FileModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(Entries(), std::vector<std::string> { "report.txt" });
    }
}

// A private file never becomes more open than its mask, and keeps a mode
// that is stricter.
TEST_F(WholeFileTest, AModeMaskLimitsTheKeptMode)
{
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = { { 0644, 0600 }, { 0666, 0600 }, { 0600, 0600 }, { 0200, 0200 }, { 0640, 0600 } };
    for (const auto& c : cases) {
        const std::string path = At("Kelvane.txt");
        Put(path, "old", c.before);
        WriteWholeFile(path, "new", { .keptModeMask = kNewFileMode });
        EXPECT_EQ(FileModeOf(path), c.after) << std::oct << c.before;
    }
}

// A writer replaces the file's entry, so a planted link can only redirect
// it if the writer follows it; the link itself always stays.
TEST_F(WholeFileTest, ALinkLeadsToItsFileWhichKeepsItsModeAndTheLinkStays)
{
    Put(At("target.txt"), "old", 0640);
    fs::create_symlink("target.txt", At("link.txt"));
    fs::create_symlink(At("link.txt"), At("link-to-link.txt"));

    WriteWholeFile(At("link.txt"), "through one link");
    EXPECT_TRUE(fs::is_symlink(At("link.txt")));
    EXPECT_EQ(Content(At("target.txt")), "through one link");
    EXPECT_EQ(FileModeOf(At("target.txt")), 0640u);

    WriteWholeFile(At("link-to-link.txt"), "through two");
    EXPECT_TRUE(fs::is_symlink(At("link-to-link.txt")));
    EXPECT_EQ(Content(At("target.txt")), "through two");
    EXPECT_EQ(Entries(), (std::vector<std::string> { "link-to-link.txt", "link.txt", "target.txt" }));

    // A link to a file in another folder: the temporary file lies there.
    fs::create_directory(At("elsewhere"));
    Put(At("elsewhere/data"), "old", 0600);
    fs::create_symlink("elsewhere/data", At("far.txt"));
    WriteWholeFile(At("far.txt"), "far");
    EXPECT_EQ(Content(At("elsewhere/data")), "far");
    EXPECT_EQ(Entries(At("elsewhere")), std::vector<std::string> { "data" });
}

TEST_F(WholeFileTest, WhatCannotBeWrittenIsAnErrorNamingTheFileAndTheReasonAndChangesNothing)
{
    fs::create_directory(At("folder"));
    Put(At("plain"), "x", 0644);
    fs::create_symlink("missing.txt", At("dangling"));
    fs::create_symlink("loop-b", At("loop-a"));
    fs::create_symlink("loop-a", At("loop-b"));
    fs::create_symlink("folder", At("link-to-folder"));
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        { At("folder"), "Is a directory" },
        { At("folder") + "/", "Is a directory" },
        { At("link-to-folder"), "Is a directory" },
        { At("dangling"), "it is a link to missing.txt, which does not exist" },
        { At("loop-a"), "Too many levels of symbolic links" },
        { At(std::string(300, 'n')), "File name too long" },
        { At("no-folder/file"), "No such file or directory" },
        { At("plain/file"), "Not a directory" },
    };
    const std::vector<std::string> before = Entries();
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { WriteWholeFile(c.path, "content", { .kind = "report file" }); }),
            "Cannot write the report file " + c.path + ": " + c.reason);
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(fs::is_empty(At("folder")));
    EXPECT_EQ(fs::read_symlink(At("dangling")), "missing.txt");
}

TEST_F(WholeFileTest, ErrorCarriesThePathTheReasonAndTheCode)
{
    try {
        WriteWholeFile(At("no-folder/file"), "x");
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), At("no-folder/file"));
        EXPECT_EQ(error.reason(), "No such file or directory");
        EXPECT_EQ(error.code(), ENOENT);
    }
}

// Permissions bind an ordinary user only.
TEST_F(WholeFileTest, AFileOrFolderTheUserMayNotWriteIsLeftAsItWas)
{
    const std::string folder = At("user");
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        if (::mkdir(folder.c_str(), 0700) != 0)
            return false;
        const std::string readOnly = folder + "/read-only.txt";
        Put(readOnly, "kept", 0444);
        const bool readOnlyRefused = ErrorOf([&] { WriteWholeFile(readOnly, "new"); })
                == "Cannot write the file " + readOnly + ": Permission denied"
            && Content(readOnly) == "kept" && FileModeOf(readOnly) == 0444;

        const std::string closed = folder + "/closed";
        const std::string inClosedFolder = closed + "/file.txt";
        ::mkdir(closed.c_str(), 0700);
        Put(inClosedFolder, "kept", 0600);
        ::chmod(closed.c_str(), 0500);
        const bool closedFolderRefused = ErrorOf([&] { WriteWholeFile(inClosedFolder, "new"); })
                == "Cannot write the file " + inClosedFolder + ": Permission denied"
            && Content(inClosedFolder) == "kept";

        ::chmod(closed.c_str(), 0000);
        const bool unreadableFolderRefused = ErrorOf([&] { WriteWholeFile(inClosedFolder, "new"); })
            == "Cannot write the file " + inClosedFolder + ": Permission denied";
        ::chmod(closed.c_str(), 0700);
        return readOnlyRefused && closedFolderRefused && unreadableFolderRefused;
    }));
}

// The devices are the test's own nodes of the null and full devices, so
// that a writer that replaced them could harm nothing else.
TEST_F(WholeFileTest, DevicesAreWrittenInPlaceAndStayDevices)
{
    const std::string null = At("null");
    const std::string full = At("full");
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0
        || ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "making device nodes needs root";
    WriteWholeFile(null, "nothing");
    EXPECT_TRUE(fs::is_character_file(null));
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(full, "content"); }),
        "Cannot write the file " + full + ": No space left on device");
    EXPECT_TRUE(fs::is_character_file(full));
    // Through a link, too.
    fs::create_symlink("full", At("link-to-full"));
    EXPECT_EQ(ErrorOf([&] { WriteWholeFile(At("link-to-full"), "content"); }),
        "Cannot write the file " + At("link-to-full") + ": No space left on device");
    EXPECT_TRUE(fs::is_symlink(At("link-to-full")));
    EXPECT_TRUE(fs::is_character_file(full));
}

TEST_F(WholeFileTest, APipeIsWrittenInPlaceAndStaysAPipe)
{
    const std::string pipe = At("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = Content(pipe); });
    WriteWholeFile(pipe, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(Entries(), std::vector<std::string> { "pipe" });
}

TEST_F(WholeFileTest, APipeWithoutAReaderFailsAtOnceWhenTheWriterMayNotWait)
{
    const std::string pipe = At("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(
        ErrorOf([&] { WriteWholeFile(pipe, "x", { .kind = "data file", .waitForPipeReader = false }); }),
        "Cannot write the data file " + pipe + ": it is a named pipe that no program reads");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// Output made piece by piece (a batch's records) reaches the file only when
// committed; an abandoned writer leaves the old file and no temporary one.
TEST_F(WholeFileTest, AStreamedFileAppearsWholeOnlyOnCommit)
{
    const std::string path = At("records.csv");
    Put(path, "old records", 0640);
    std::string expected;
    {
        WholeFileWriter writer(path);
        for (int row = 0; row < 20000; ++row) {
            const std::string line = "row " + std::to_string(row) + ",85,100,92\n";
            writer.Write(line);
            expected += line;
        }
        EXPECT_EQ(Content(path), "old records");
        writer.Commit();
    }
    EXPECT_GT(expected.size(), 2 * 64 * 1024u);
    EXPECT_EQ(Content(path), expected);
    EXPECT_EQ(FileModeOf(path), 0640u);
    {
        WholeFileWriter abandoned(path);
        abandoned.Write(std::string(200000, 'x'));
        EXPECT_EQ(Entries().size(), 2u);
    }
    EXPECT_EQ(Content(path), expected);
    EXPECT_EQ(Entries(), std::vector<std::string> { "records.csv" });
}

// Every version is a header naming its writer, its number and its length,
// followed by that many copies of one letter: a reader can tell a whole
// version from a torn or empty one.
std::string Version(int writer, int number)
{
    const std::size_t length = 1000 + static_cast<std::size_t>((writer * 7919 + number * 104729) % 30000);
    return std::to_string(writer) + ' ' + std::to_string(number) + ' ' + std::to_string(length) + '\n'
        + std::string(length, static_cast<char>('a' + writer));
}

bool IsWholeVersion(const std::string& content)
{
    int writer = 0;
    int number = 0;
    std::size_t length = 0;
    char end = 0;
    if (std::sscanf(content.c_str(), "%d %d %zu%c", &writer, &number, &length, &end) != 4 || end != '\n')
        return false;
    return content == Version(writer, number);
}

// Several processes replace one file at once while this one reads it: every
// read sees one writer's whole version, never an empty, torn or mixed file.
TEST_F(WholeFileTest, ConcurrentWritersNeverShowAReaderAnythingButAWholeVersion)
{
    constexpr int kWriters = 4;
    constexpr int kVersions = 150;
    const std::string path = At("shared.txt");
    WriteWholeFile(path, Version(0, 0));
    long reads = 0;
    long torn = 0;
    const int failedWriters = ReadWhileWritersRun(
        kWriters,
        [&](int w) {
            for (int n = 1; n <= kVersions; ++n)
                WriteWholeFile(path, Version(w + 1, n));
        },
        [&] {
            ++reads;
            if (!IsWholeVersion(ReadWholeFile(path, kBound)))
                ++torn;
        });
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(failedWriters, 0);
    EXPECT_TRUE(IsWholeVersion(ReadWholeFile(path, kBound)));
    EXPECT_EQ(Entries(), std::vector<std::string> { "shared.txt" });
}

// A child that registers a temporary file and is then ended by a signal:
// the file is gone, and the signal ended the child as it would have.
TEST_F(WholeFileTest, ARegisteredTemporaryFileIsRemovedWhenASignalEndsTheProgram)
{
    // Every signal whose default action ends a program, as signal(7) lists
    // them, and the real-time ones; the faults apart, which sanitizers
    // handle themselves.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
             SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX }) {
        const std::string pending = At("Kelvane.txt.pending.tmp");
        const std::string finished = At("Kelvane.txt.finished.tmp");
        Put(pending, "half", 0600);
        Put(finished, "renamed", 0600);
        const pid_t child = ::fork();
        if (child == 0) {
            {
                const detail::PendingTemporaryFile done(finished);
            }
            const detail::PendingTemporaryFile open(pending);
            ::kill(::getpid(), signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_FALSE(fs::exists(pending)) << signal;
        EXPECT_TRUE(fs::exists(finished)) << signal;
        fs::remove(finished);
    }
}

// What a run ended by SIGKILL left (a temporary file that no handler could
// remove) goes at the next write into that folder; a temporary file of a
// run still writing (newer than this run), a name of another shape and a
// folder are left alone.
TEST_F(WholeFileTest, StaleTemporaryFilesOfAnEarlierRunGoAtTheNextWrite)
{
    const auto putOld = [&](const std::string& name) {
        Put(At(name), "half a batch", 0600);
        const struct timespec hourAgo[2] = { { ::time(nullptr) - 3600, 0 }, { ::time(nullptr) - 3600, 0 } };
        ::utimensat(AT_FDCWD, At(name).c_str(), hourAgo, 0);
    };
    putOld("out.csv.AbCdEfGh12.tmp");
    putOld("Kelvane.txt.a1b2c3d4e5.tmp");
    putOld("notes.tmp");
    putOld("out.csv.short.tmp");
    putOld("out.csv.AbCdEfGh12.tmp.keep");
    Put(At("running.csv.ZZZZZZZZZZ.tmp"), "a run still writing", 0600);
    fs::create_directory(At("folder.aaaaaaaaaa.tmp"));
    WriteWholeFile(At("report.txt"), "report");
    EXPECT_EQ(Entries(),
        (std::vector<std::string> { "folder.aaaaaaaaaa.tmp", "notes.tmp", "out.csv.AbCdEfGh12.tmp.keep",
            "out.csv.short.tmp", "report.txt", "running.csv.ZZZZZZZZZZ.tmp" }));
}

TEST_F(WholeFileTest, ReadsAWholeRegularFileUpToTheBound)
{
    Put(At("small"), "70 100 100 100 100 95   ", 0600);
    EXPECT_EQ(ReadWholeFile(At("small"), kBound), "70 100 100 100 100 95   ");
    Put(At("exact"), std::string(kBound, 'x'), 0600);
    EXPECT_EQ(ReadWholeFile(At("exact"), kBound).size(), kBound);
    Put(At("empty"), "", 0600);
    EXPECT_EQ(ReadWholeFile(At("empty"), kBound), "");
    fs::create_symlink("small", At("link"));
    EXPECT_EQ(ReadWholeFile(At("link"), kBound), "70 100 100 100 100 95   ");
}

// None of these blocks or allocates more than the bound: a pipe without a
// writer, an endless device, a gigabyte-long (sparse) file.
TEST_F(WholeFileTest, ReadRefusesWhatIsNoSmallRegularFileNamingItAndWhy)
{
    Put(At("over"), std::string(kBound + 1, 'x'), 0600);
    {
        std::ofstream(At("huge"));
        fs::resize_file(At("huge"), std::uintmax_t { 1 } << 30);
    }
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", At("zero"));
    fs::create_directory(At("folder"));
    const struct {
        std::string path;
        std::string reason;
        int code;
    } cases[] = {
        { At("over"), "it is larger than 64 KiB", 0 },
        { At("huge"), "it is larger than 64 KiB", 0 },
        { At("pipe"), "it is a named pipe, not a regular file", 0 },
        { At("zero"), "it is a device, not a regular file", 0 },
        { "/dev/zero", "it is a device, not a regular file", 0 },
        { At("folder"), "Is a directory", EISDIR },
        { At("missing"), "No such file or directory", ENOENT },
        { At("over/below"), "Not a directory", ENOTDIR },
    };
    for (const auto& c : cases) {
        try {
            ReadWholeFile(c.path, kBound, "data file");
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read the data file " + c.path + ": " + c.reason);
            EXPECT_EQ(error.code(), c.code) << c.path;
        }
    }
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(At("over"), 1000); }),
        "Cannot read the file " + At("over") + ": it is larger than 1000 bytes");
}

TEST_F(WholeFileTest, ReadOfAFileTheUserMayNotReadSaysSo)
{
    const std::string folder = At("user");
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        ::mkdir(folder.c_str(), 0700);
        const std::string secret = folder + "/secret";
        Put(secret, "x", 0000);
        return ErrorOf([&] { ReadWholeFile(secret, kBound); })
            == "Cannot read the file " + secret + ": Permission denied";
    }));
}

} // namespace
} // namespace kelvane
