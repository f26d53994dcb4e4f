// Where the data file goes: beside the executable when its folder can be
// written, otherwise in the user's folder. Permissions mean nothing to root,
// so the cases that hinge on them run in a child process that has dropped to
// the user "nobody" when the tests run as root (as in CI).
#include "TemplateForm/core/DataFileLocation.h"
#include "tests/support/AsUnprivilegedUser.h"
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using test_support::AsUnprivilegedUser;

class DataFileLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path()
            / ("kelvane-location-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // Reachable by the unprivileged child whatever the umask.
        fs::permissions(m_folder, fs::perms(0755));
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // A folder inside the test's folder with the given permission bits.
    std::string Folder(const char* name, fs::perms mode) const
    {
        const fs::path folder = m_folder / name;
        fs::create_directory(folder);
        fs::permissions(folder, mode);
        return folder.string();
    }

    fs::path m_folder;
};

const std::string kUserFolder = "/home/someone/.local/share/Kelvane";

TEST_F(DataFileLocation, ReadOnlyExecutableFolderSendsTheFileToTheUserFolder)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    const std::string readOnly = Folder("bin", fs::perms(0555));
    EXPECT_TRUE(AsUnprivilegedUser([&] { return !FolderIsWritable(readOnly); }));
    EXPECT_TRUE(AsUnprivilegedUser([&] { return DataFileFolder(readOnly, kUserFolder) == kUserFolder; }));
}

TEST_F(DataFileLocation, WritableExecutableFolderKeepsTheFileBesideIt)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    const std::string writable = Folder("portable", fs::perms(0777));
    EXPECT_TRUE(AsUnprivilegedUser([&] { return FolderIsWritable(writable); }));
    EXPECT_TRUE(AsUnprivilegedUser([&] { return DataFileFolder(writable, kUserFolder) == writable; }));
    // And for the owner who runs the tests.
    EXPECT_EQ(DataFileFolder(writable, kUserFolder), writable);
}

// Folders that cannot take the file for any user, root included.
TEST_F(DataFileLocation, NoFolderThereSendsTheFileToTheUserFolder)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    std::ofstream((m_folder / "file").string()) << "x";
    const std::string cases[] = {
        (m_folder / "missing").string(),
        (m_folder / "file").string(), // a regular file, not a folder
        (m_folder / "file" / "below").string(),
        "",
    };
    for (const std::string& folder : cases) {
        EXPECT_FALSE(FolderIsWritable(folder)) << folder;
        EXPECT_EQ(DataFileFolder(folder, kUserFolder), kUserFolder) << folder;
    }
}

// The XDG base-directory rule: only an absolute XDG_DATA_HOME or HOME
// counts; without either, the account's home; without that, no folder at
// all, never the current folder or one at the root.
TEST(UserDataFolder, FollowsTheXdgRuleAndNeverFallsBackToTheCurrentOrRootFolder)
{
    const struct {
        const char* xdgDataHome;
        const char* home;
        const char* accountHome;
        const char* folder;
    } cases[] = {
        { nullptr, "/home/ana", "/home/account", "/home/ana/.local/share/Kelvane" },
        { "/data/ana", "/home/ana", "/home/account", "/data/ana/Kelvane" },
        { "/data/ana/", "/home/ana", nullptr, "/data/ana/Kelvane" },
        { "", "/home/ana", nullptr, "/home/ana/.local/share/Kelvane" },
        { "relative/share", "/home/ana", nullptr, "/home/ana/.local/share/Kelvane" },
        { ".", "/home/ana/", nullptr, "/home/ana/.local/share/Kelvane" },
        { nullptr, nullptr, "/home/account", "/home/account/.local/share/Kelvane" },
        { nullptr, "", "/home/account", "/home/account/.local/share/Kelvane" },
        { nullptr, "home/ana", "/home/account", "/home/account/.local/share/Kelvane" },
        { "relative", nullptr, "/home/account", "/home/account/.local/share/Kelvane" },
        { nullptr, "/", nullptr, "/.local/share/Kelvane" },
        { nullptr, nullptr, nullptr, "" },
        { nullptr, "", "", "" },
        { "relative", "relative", "relative", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home, c.accountHome, "Kelvane"), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)") << ", "
            << (c.accountHome ? c.accountHome : "(none)");
}

} // namespace
} // namespace kelvane
