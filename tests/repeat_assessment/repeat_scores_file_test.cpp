/*
 * Checks how two occasions of six score texts are kept in a file, one line per occasion, with an
 * empty text for a score not given. The tests save and load through the same path and also compare
 * the raw bytes and file modes. Missing files load as empty scores, while unreadable lines and
 * failed writes throw an error that names the file.
 */
#include "RepeatAssessment/core/RepeatScoresFile.h"
#include "tests/support/FileMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using test_support::FileModeOf;

class RepeatScoresFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id keep tests running in parallel out of each other's folders.
        m_folder = fs::temp_directory_path()
            / ("kelvane-repeat-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        // The "data" folder is not created here, so saving has to create it.
        path = RepeatScoresFilePath((m_folder / "data").string());
    }
    void TearDown() override { fs::remove_all(m_folder); }
    void writeFile(const std::string& content) const
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    fs::path m_folder;
    std::string path;
};

TEST_F(RepeatScoresFileTest, LiesBesideTheDataFile)
{
    EXPECT_EQ(RepeatScoresFilePath("/home/u/.local/share/Kelvane"),
        "/home/u/.local/share/Kelvane/KelvaneRepeat.txt");
    EXPECT_EQ(RepeatScoresFilePath("/opt/kelvane/"), "/opt/kelvane/KelvaneRepeat.txt");
    // An empty folder gives an empty path, which loading treats as nothing kept and saving
    // refuses.
    EXPECT_EQ(RepeatScoresFilePath(""), "");
}

TEST_F(RepeatScoresFileTest, BothOccasionsComeBackAsSavedInAPrivateFileInAPrivateFolder)
{
    const RepeatScores scores { { "85", "100", "", "104.5", "96", "" }, { "", "90", "92", "101", "", "99" } };
    SaveRepeatScores(path, scores);
    EXPECT_EQ(LoadRepeatScores(path), scores);
    EXPECT_EQ(FileModeOf(path), 0600u);
    EXPECT_EQ(FileModeOf(fs::path(path).parent_path().string()), 0700u);
    // Each line is a data file line, so a user who knows one knows both.
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty score still leaves its separator: the two spaces after 100 mark the third score as
    // empty. Every line has 8 spaces, five between the six scores and three after them.
    EXPECT_EQ(content, "85 100  104.5 96    \n 90 92 101  99   ");
}

TEST_F(RepeatScoresFileTest, ReadsWhatTheFileHolds)
{
    struct Case {
        const char* content;
        RepeatScores expected;
        const char* why;
    };
    const Case cases[] = {
        { "", {}, "an empty file keeps nothing" },
        { "85 100 92 104 96 94", { { "85", "100", "92", "104", "96", "94" }, {} },
            "one line of numbers, as a hand-edited data file: the first occasion only" },
        { "85 100        \n1e2 +90 092       ",
            { { "85", "100", "", "", "", "" }, { "100", "90", "92", "", "", "" } },
            "numbers written again as the data file writes them" },
    };
    for (const Case& c : cases) {
        writeFile(c.content);
        EXPECT_EQ(LoadRepeatScores(path), c.expected) << c.why;
    }
}

TEST_F(RepeatScoresFileTest, NoFileOrNoFolderKeepsNothing)
{
    EXPECT_EQ(LoadRepeatScores(path), RepeatScores {});
    EXPECT_EQ(LoadRepeatScores(""), RepeatScores {});
    EXPECT_THROW(SaveRepeatScores("", {}), std::runtime_error);
}

TEST_F(RepeatScoresFileTest, ARefusedLineNamesTheFile)
{
    // The first line is valid, so this shows that one bad line refuses the whole file.
    writeFile("85        \n85 abc       ");
    try {
        LoadRepeatScores(path);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
            "Cannot read the repeat scores file " + path + ": Invalid numeric input");
    }
}

TEST_F(RepeatScoresFileTest, AFolderInThePlaceOfTheFileIsReportedAndLeftAlone)
{
    // Creates a directory at the file's own path, so the write must fail.
    fs::create_directories(path);
    try {
        SaveRepeatScores(path, {});
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // Only the start is compared; the reason after it is left open and printed on failure.
        EXPECT_EQ(
            std::string(error.what()).rfind("Cannot write the repeat scores file " + path + ": ", 0), 0u)
            << error.what();
    }
    EXPECT_TRUE(fs::is_directory(path));
}

} // namespace
} // namespace kelvane
