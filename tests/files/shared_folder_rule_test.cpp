// The shared-folder rule: the verdicts themselves as a table, then real
// links, pipes and files in a sticky folder, planted under another owner
// (root gives them away with lchown, so those cases need root).
#include "files/SharedFolderRule.h"
#include "files/WholeFile.h"
#include "tests/support/FileContent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using Verdict = SharedFolderVerdict;

// Three distinct uids, so that the user, the folder's owner and the owner of the entry can each be
// told apart. The table passes them as plain numbers, while the tests on real files run as root
// and use kOther only as the owner that files are given to.
constexpr uid_t kUser = 1001;
constexpr uid_t kFolderOwner = 1002;
constexpr uid_t kOther = 1003;

// Starts from a zeroed status and fills in only the type with its permission bits and the owner,
// so a verdict that came to depend on another field would see zero here.
struct stat Entry(mode_t mode, uid_t owner)
{
    struct stat status { };
    status.st_mode = mode;
    status.st_uid = owner;
    return status;
}

// The kernel's protected_symlinks (links), protected_fifos and
// protected_regular at level 2 (pipes and files), read from
// Documentation/admin-guide/sysctl/fs.rst; reading a regular file is not
// theirs to refuse.
TEST(SharedFolderRule, VerdictsFollowTheKernelsProtections)
{
    // Each row is judged in a folder that belongs to kFolderOwner, so the owner column alone
    // decides whether the entry is the user's, the folder owner's or another's.
    const struct {
        mode_t folder;
        mode_t entry;
        uid_t owner;
        FileAccess access;
        Verdict expected;
        const char* why;
    } cases[] = {
        { S_IFDIR | 01777, S_IFLNK | 0777, kOther, FileAccess::Write, Verdict::LinkOfAnotherUser,
            "/tmp, other's link" },
        { S_IFDIR | 01777, S_IFLNK | 0777, kOther, FileAccess::Read, Verdict::LinkOfAnotherUser,
            "read through it too" },
        { S_IFDIR | 01777, S_IFLNK | 0777, kUser, FileAccess::Write, Verdict::Allowed,
            "the user's own link" },
        { S_IFDIR | 01777, S_IFLNK | 0777, kFolderOwner, FileAccess::Write, Verdict::Allowed,
            "the folder owner's link" },
        { S_IFDIR | 01770, S_IFLNK | 0777, kOther, FileAccess::Write, Verdict::LinkOfAnotherUser,
            "group-writable sticky" },
        { S_IFDIR | 00777, S_IFLNK | 0777, kOther, FileAccess::Write, Verdict::Allowed, "not sticky" },
        { S_IFDIR | 01755, S_IFLNK | 0777, kOther, FileAccess::Write, Verdict::Allowed,
            "sticky, only its owner writes" },
        { S_IFDIR | 01777, S_IFIFO | 0622, kOther, FileAccess::Write, Verdict::PipeOfAnotherUser,
            "other's pipe" },
        { S_IFDIR | 01777, S_IFIFO | 0644, kOther, FileAccess::Read, Verdict::PipeOfAnotherUser,
            "other's pipe, read" },
        { S_IFDIR | 01777, S_IFIFO | 0600, kUser, FileAccess::Write, Verdict::Allowed,
            "the user's own pipe" },
        { S_IFDIR | 01777, S_IFIFO | 0666, kFolderOwner, FileAccess::Write, Verdict::Allowed,
            "the folder owner's pipe" },
        { S_IFDIR | 00777, S_IFIFO | 0666, kOther, FileAccess::Write, Verdict::Allowed, "pipe, not sticky" },
        { S_IFDIR | 01777, S_IFREG | 0666, kOther, FileAccess::Write, Verdict::FileOfAnotherUser,
            "other's file" },
        { S_IFDIR | 01777, S_IFREG | 0644, kOther, FileAccess::Read, Verdict::Allowed, "other's file, read" },
        { S_IFDIR | 01777, S_IFREG | 0600, kUser, FileAccess::Write, Verdict::Allowed,
            "the user's own file" },
        { S_IFDIR | 01777, S_IFCHR | 0666, kOther, FileAccess::Write, Verdict::Allowed,
            "a device: root made it" },
    };
    for (const auto& c : cases) {
        const struct stat folder = Entry(c.folder, kFolderOwner);
        const struct stat entry = Entry(c.entry, c.owner);
        // The type bits of the entry choose the function. LinkVerdict takes no access, so the
        // first two rows make the same call and must both give LinkOfAnotherUser. For a file
        // access does matter: with a 01777 folder and a file of 1003, Write gives
        // FileOfAnotherUser and Read gives Allowed.
        const Verdict verdict = S_ISLNK(c.entry) ? LinkVerdict(folder, entry, kUser)
                                                 : FileVerdict(folder, entry, kUser, c.access);
        EXPECT_EQ(verdict, c.expected) << c.why;
    }
}

using test_support::Content;

// Folds the message and the planted flag into one string, so a single comparison checks both. An
// exception of another type is not caught and fails the test.
template <class Body> std::string RefusalOf(Body body)
{
    try {
        body();
    } catch (const FileError& error) {
        return std::string(error.what()) + (error.plantedByAnotherUser() ? " [planted]" : "");
    }
    return "no error";
}

// A sticky folder open to all, as /tmp is, holding what another user (an
// unused uid) planted there, and a private folder of root's beside it.
class PlantedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the cases below may rely on root's
        // right to change owners.
        if (::geteuid() != 0)
            GTEST_SKIP() << "planting files of another owner needs root";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time out of each
        // other's folders.
        m_top = fs::temp_directory_path()
            / ("kelvane-planted-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_top);
        // Creates m_top as well, which the plain create_directory for the shared folder needs as
        // its parent.
        fs::create_directories(m_top / "private");
        // The mode is set by a separate chmod, because create_directory sets no sticky bit and its
        // mode is cut by the umask. Without that bit the planted names would count as allowed.
        fs::create_directory(m_top / "shared");
        ::chmod(Shared().c_str(), 01777);
        // The unnamed stream is closed at the end of the statement, so the content is in the file
        // before a test reads it.
        std::ofstream(Private("victim.txt")) << "victim";
        fs::create_directory(m_top / "private" / "folder");
    }
    void TearDown() override { fs::remove_all(m_top); }

    // Without a name this is the shared folder itself.
    std::string Shared(const std::string& name = {}) const { return (m_top / "shared" / name).string(); }
    std::string Private(const std::string& name) const { return (m_top / "private" / name).string(); }
    static void GiveAway(const std::string& path)
    {
        // lchown changes the link itself; chown would follow it and give away the target instead.
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(::lchown(path.c_str(), kOther, kOther), 0) << path;
    }
    void PlantLink(const std::string& name, const std::string& target) const
    {
        // The target need not exist, which lets a test plant a dangling link.
        fs::create_symlink(target, Shared(name));
        GiveAway(Shared(name));
    }

    fs::path m_top;
};

TEST_F(PlantedFiles, EveryWayThroughAPlantedNameIsRefusedAndChangesNothing)
{
    PlantLink("to-victim.txt", Private("victim.txt"));
    // A write that followed this link would create new.txt in the private folder.
    PlantLink("to-missing.txt", Private("new.txt"));
    // Here the link is a folder in the middle of the path written to, not its last name.
    PlantLink("to-folder", Private("folder"));
    ASSERT_EQ(::mkfifo(Shared("pipe").c_str(), 0622), 0);
    GiveAway(Shared("pipe"));
    std::ofstream(Shared("theirs.txt")) << "theirs";
    GiveAway(Shared("theirs.txt"));
    const std::string link = "it is a link made by another user in a folder that others may write [planted]";
    const struct {
        std::string path;
        std::string reason;
    } writes[] = {
        { Shared("to-victim.txt"), link },
        { Shared("to-missing.txt"), link },
        { Shared("to-folder/file.txt"), link },
        { Shared("pipe"), "it is a named pipe of another user in a folder that others may write [planted]" },
        { Shared("theirs.txt"), "it is a file of another user in a folder that others may write [planted]" },
    };
    for (const auto& c : writes) {
        // Not waiting for a reader means that a pipe wrongly let through would give a different
        // error instead of hanging the test.
        EXPECT_EQ(RefusalOf([&] { WriteWholeFile(c.path, "patient", { .waitForPipeReader = false }); }),
            "Cannot write the file " + c.path + ": " + c.reason);
        EXPECT_EQ(RefusalOf([&] { CheckSharedFolderRule(c.path, FileAccess::Write); }),
            "Cannot write the file " + c.path + ": " + c.reason);
    }
    EXPECT_EQ(Content(Private("victim.txt")), "victim");
    EXPECT_FALSE(fs::exists(Private("new.txt")));
    EXPECT_TRUE(fs::is_empty(Private("folder")));
    EXPECT_EQ(Content(Shared("theirs.txt")), "theirs");
    // The five are the three links, the pipe and theirs.txt; a temporary file left behind would
    // make six.
    EXPECT_EQ(std::distance(fs::directory_iterator(Shared()), fs::directory_iterator()), 5);

    EXPECT_EQ(RefusalOf([&] { ReadWholeFile(Shared("to-victim.txt"), 100, "notes file"); }),
        "Cannot read the notes file " + Shared("to-victim.txt") + ": " + link);
    // O_NONBLOCK keeps the open from waiting for a writer, should the pipe not be refused.
    EXPECT_EQ(RefusalOf([&] { OpenForReading(Shared("pipe"), "batch file", O_NONBLOCK); }),
        "Cannot read the batch file " + Shared("pipe")
            + ": it is a named pipe of another user in a folder that others may write [planted]");
    // Another user's file is read as its mode allows.
    EXPECT_EQ(ReadWholeFile(Shared("theirs.txt"), 100), "theirs");
}

// The user's own links and those of the folder's owner lead where they
// point, in a shared folder too; so does anyone's link in a folder that is
// not shared.
TEST_F(PlantedFiles, LinksOfTheUserOrTheFolderOwnerAreFollowed)
{
    // The test runs as root, so a link that is not given away is the user's own.
    fs::create_symlink(Private("victim.txt"), Shared("mine.txt"));
    WriteWholeFile(Shared("mine.txt"), "through my link");
    EXPECT_EQ(Content(Private("victim.txt")), "through my link");
    EXPECT_TRUE(fs::is_symlink(Shared("mine.txt")));

    // From here the folder and the planted link have the same owner, who is not the user, so only
    // the folder owner's exception can let the link through.
    ASSERT_EQ(::chown(Shared().c_str(), kOther, kOther), 0);
    PlantLink("owners.txt", Private("victim.txt"));
    // The expected text is what the write through mine.txt left in the victim.
    EXPECT_EQ(ReadWholeFile(Shared("owners.txt"), 100), "through my link");

    // The private folder has no sticky bit, so a link of another user is followed there.
    fs::create_symlink(Private("victim.txt"), Private("anyones.txt"));
    GiveAway(Private("anyones.txt"));
    WriteWholeFile(Private("anyones.txt"), "not shared");
    EXPECT_EQ(Content(Private("victim.txt")), "not shared");
}

// Kelvane's own pipe in a shared folder is written in place as before.
TEST_F(PlantedFiles, TheUsersOwnPipeInASharedFolderIsStillWritten)
{
    ASSERT_EQ(::mkfifo(Shared("mine").c_str(), 0600), 0);
    // The error is about the missing reader and carries no planted mark, which shows that the
    // write got past the shared-folder rule.
    EXPECT_EQ(RefusalOf([&] {
        WriteWholeFile(Shared("mine"), "x", { .kind = "data file", .waitForPipeReader = false });
    }),
        "Cannot write the data file " + Shared("mine") + ": it is a named pipe that no program reads");
}

} // namespace
} // namespace kelvane
