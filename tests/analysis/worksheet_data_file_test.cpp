#include "Metrics_Papers/ScoreEntry.h"
#include "TemplateForm/core/WorksheetDataFile.h"
#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"
#include "tests/support/AsUnprivilegedUser.h"
#include "tests/support/ConcurrentWriters.h"
#include "tests/support/FileMode.h"
#include "tests/support/ProcessLocale.h"
#include "tests/support/RecordingPlatform.h"
#include "tests/support/SkipUnderNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvane {
namespace {

namespace fs = std::filesystem;
using test_support::AsUnprivilegedUser;
using test_support::FileModeOf;
using test_support::ReadWhileWritersRun;
using test_support::RecordedMessage;
using test_support::RecordingPlatform;

// The fields of a worksheet as the restore leaves them, starting empty, and
// the order in which they were set.
struct RestoredFields {
    ScoreTexts texts;
    std::vector<int> order;
    SetScoreField setter()
    {
        return [this](int field, const std::string& text) {
            texts.at(field - 1) = text;
            order.push_back(field);
        };
    }
};

// A fresh folder for each test, removed afterwards.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path()
            / ("kelvane-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // An unprivileged child makes its own folder in here.
        fs::permissions(m_folder, fs::perms(0777));
        path = (m_folder / "Kelvane.txt").string();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string ReadFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    static void WriteFile(const std::string& file, const std::string& content)
    {
        std::ofstream(file, std::ios::binary) << content;
    }
    RestoredFields Load()
    {
        RestoredFields fields;
        LoadPreviousData(path, fields.setter());
        return fields;
    }
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
    std::string path;
};

TEST_F(DataFileTest, FullWorksheetRoundTrip)
{
    SaveCurrentData(path, { "100", "95", "90", "105", "110", "102" });
    // One blank after each of the six texts and one for each of slots 7 and 8.
    EXPECT_EQ(ReadFile(path), "100 95 90 105 110 102   ");
    const RestoredFields fields = Load();
    EXPECT_EQ(fields.texts, (ScoreTexts { "100", "95", "90", "105", "110", "102" }));
    EXPECT_EQ(fields.order, (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
}

TEST_F(DataFileTest, RestoresNumbersInGeneralFormat)
{
    SaveCurrentData(path, { "99.50", "95.", "040", "100.25", "-5", "123.456789" });
    EXPECT_EQ(Load().texts, (ScoreTexts { "99.5", "95", "40", "100.25", "-5", "123.457" }));
}

TEST_F(DataFileTest, EmptyFieldsComeBackEmptyInTheirOwnPlaces)
{
    SaveCurrentData(path, { "100", "", "90", "", "", "" });
    EXPECT_EQ(ReadFile(path), "100  90      "); // six blanks after 90
    const RestoredFields fields = Load();
    EXPECT_EQ(fields.texts, (ScoreTexts { "100", "", "90", "", "", "" }));
    EXPECT_EQ(fields.order, (std::vector<int> { 1, 3 }));

    SaveCurrentData(path, { "", "", "", "", "", "102" });
    EXPECT_EQ(Load().texts, (ScoreTexts { "", "", "", "", "", "102" }));

    SaveCurrentData(path, { "", "", "", "", "", "" });
    EXPECT_EQ(ReadFile(path), "        ");
    EXPECT_TRUE(Load().order.empty());
}

TEST_F(DataFileTest, BlanksInsideAFieldTextAreDroppedSoTheScoreStaysInItsField)
{
    RecordingPlatform platform;
    SaveCurrentData(path, { "9 5", " 100", "", "10 5.5", "", "8 0 " });
    EXPECT_EQ(ReadFile(path), "95 100  105.5  80   ");
    const ScoreTexts restored = Load().texts;
    EXPECT_EQ(restored, (ScoreTexts { "95", "100", "", "105.5", "", "80" }));
    // Each restored text means what the parser read from the original.
    EXPECT_EQ(ParseScoreText(restored[0], "c"), ParseScoreText("9 5", "c"));
    EXPECT_EQ(ParseScoreText(restored[3], "c"), ParseScoreText("10 5.5", "c"));
    EXPECT_TRUE(platform.messages.empty());
}

// The fields restored from a data file, and the numbers the score parser reads
// from them, are the same whatever locale the process has set (the desktop
// program runs in the user's).
TEST(DataFileRestore, SameFieldsAndScoresUnderEveryLocale)
{
    RecordingPlatform platform;
    const std::string content = "85.55 100.5 92.25 1.04e2 +96.125 100.0   ";
    const auto restore = [&] {
        RestoredFields fields;
        RestoreScoreFields(content, fields.setter());
        return fields.texts;
    };
    const ScoreTexts inC = restore();
    ASSERT_EQ(inC, (ScoreTexts { "85.55", "100.5", "92.25", "104", "96.125", "100" }));
    for (const char* name : test::kForeignLocales) {
        const test::ProcessLocale locale(name);
        EXPECT_EQ(restore(), inC) << name;
        for (const std::string& text : inC) {
            const double score = ParseScoreText(text, "c");
            EXPECT_FALSE(EntryErrorFlag) << name << ": " << text;
            EXPECT_EQ(Format("%1.6g", { score }, '.'), text) << name;
        }
    }
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DataFileTest, RestoresWithPointWhateverTheRegionalSeparator)
{
    RecordingPlatform platform;
    SaveCurrentData(path, { "99.50", "100", "", "", "", "" });
    SetDecimalSeparator(',');
    const ScoreTexts restored = Load().texts;
    SetDecimalSeparator('.');
    EXPECT_EQ(restored[0], "99.5");
    EXPECT_EQ(ParseScoreText(restored[0], "Immediate Memory Index score:"), 99.5);
    EXPECT_FALSE(EntryErrorFlag);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DataFileTest, ReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    SaveCurrentData(path, { "100", "95", "90", "105", "110", "102" });
    SaveCurrentData(path, { "40", "", "", "", "", "" });
    EXPECT_EQ(ReadFile(path), "40        ");
    EXPECT_EQ(FolderEntries(), std::vector<std::string> { "Kelvane.txt" });
}

TEST(RestoreScoreFields, ReadsHandEditedFilesAsNumbersSeparatedByBlanksAndControls)
{
    const struct {
        const char* content;
        ScoreTexts expected;
    } cases[] = {
        { "100\t95\r\n90\n\n105 110\t102\r\n", { "100", "95", "90", "105", "110", "102" } },
        { "\n  100\n", { "100", "", "", "", "", "" } }, // fields without a number stay empty
        { "100 95", { "100", "95", "", "", "", "" } }, // no trailing blank
        { "100 95\x1A 90 105", { "100", "95", "", "", "", "" } }, // code 26 ends the file
        { "100 95 90 105 110 102 7 8 9", { "100", "95", "90", "105", "110", "102" } }, // rest not read
        { "+95 1e2 1.5E+01 -5 0.000 2.5e-1", { "95", "100", "15", "-5", "0", "0.25" } },
        { "99.99999 0.1234567", { "100", "0.123457", "", "", "", "" } },
        { "", { "", "", "", "", "", "" } },
        { "\x1A"
          "100",
            { "", "", "", "", "", "" } },
        // A run of 66 characters is cut after 64; its last two are the next number.
        { "000000000000000000000000000000000000000000000000000000000000010095",
            { "100", "95", "", "", "", "" } },
        // Eight blanks but with a tab: not the writer's shape, read as tokens.
        { "100\t 90      ", { "100", "90", "", "", "", "" } },
    };
    for (const auto& c : cases) {
        RestoredFields fields;
        RestoreScoreFields(c.content, fields.setter());
        EXPECT_EQ(fields.texts, c.expected) << c.content;
    }
}

TEST(RestoreScoreFields, StopsAtTheFirstTokenThatIsNotANumber)
{
    const struct {
        const char* content;
        ScoreTexts before; // the fields set before the bad token
    } cases[] = {
        { "abc 95 90", { "", "", "", "", "", "" } },
        { "abc 95 90 105 110 102   ", { "", "", "", "", "", "" } }, // writer's shape
        { "100 95 abc 105", { "100", "95", "", "", "", "" } },
        { "100  abc      ", { "100", "", "", "", "", "" } }, // writer's shape with an empty slot
        { ".5", {} },
        { "95,5", {} },
        { "1.2.3", {} },
        { "9-5", {} },
        { "1e", {} },
        { "1e+", {} },
        { "-", {} },
        { "+", {} },
        { ".", {} },
        { "0x10", {} },
        { "inf", {} },
        { "nan", {} },
        { "1e999", {} },
        { "-1e400", {} },
        { "\xC3\xA9", {} },
    };
    for (const auto& c : cases) {
        RestoredFields fields;
        try {
            RestoreScoreFields(c.content, fields.setter());
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Invalid numeric input") << c.content;
        }
        EXPECT_EQ(fields.texts, c.before) << c.content;
    }
}

TEST_F(DataFileTest, InvalidNumericInputReachesTheUserThroughTheDefaultErrorHandling)
{
    RecordingPlatform platform;
    WriteFile(path, "100 abc 90");
    RestoredFields fields;
    try {
        LoadPreviousData(path, fields.setter());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    }
    EXPECT_EQ(fields.texts, (ScoreTexts { "100", "", "", "", "", "" }));
    EXPECT_EQ(platform.messages,
        (std::vector<RecordedMessage> {
            { MessageKind::Error, "Cannot read the data file " + path + ": Invalid numeric input." } }));
    // The next save replaces the bad file.
    SaveCurrentData(path, { "100", "95", "", "", "", "" });
    EXPECT_EQ(Load().texts, (ScoreTexts { "100", "95", "", "", "", "" }));
}

TEST_F(DataFileTest, NoFileRestoresNothingSilently)
{
    RecordingPlatform platform;
    EXPECT_TRUE(Load().order.empty());
    path = (m_folder / "plain" / "Kelvane.txt").string();
    WriteFile((m_folder / "plain").string(), "x");
    EXPECT_TRUE(Load().order.empty());
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DataFileTest, UnreadableFileIsReported)
{
    fs::create_directory(path);
    try {
        Load();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot read the data file " + path + ": Is a directory");
    }
}

// A data file the user made read-only is not replaced, though its folder
// would allow it; the report of the failure names the file and the reason.
TEST_F(DataFileTest, WriteFailureIsReportedAndKeepsTheOldFile)
{
    KELVANE_SKIP_UNDER_NODE("child processes");
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        const std::string own = (m_folder / "own").string();
        ::mkdir(own.c_str(), 0700);
        path = own + "/Kelvane.txt";
        SaveCurrentData(path, { "100", "95", "90", "105", "110", "102" });
        ::chmod(path.c_str(), 0444);
        RecordingPlatform platform;
        try {
            SaveCurrentData(path, { "40", "", "", "", "", "" });
            return false;
        } catch (const std::exception& error) {
            ReportUnhandledError(error);
        }
        return platform.messages
            == std::vector<RecordedMessage> { { MessageKind::Error,
                "Cannot write the data file " + path + ": Permission denied." } }
        && ReadFile(path) == "100 95 90 105 110 102   " && FileModeOf(path) == 0444;
    }));
}

TEST_F(DataFileTest, WriteFailureCases)
{
    const struct {
        const char* name;
        void (*prepare)(const fs::path& folder);
        const char* target; // relative to the folder
        const char* reason;
    } cases[] = {
        // The folder of the data file is a regular file.
        { "parent is a file", [](const fs::path& f) { std::ofstream(f / "plain") << "x"; },
            "plain/Kelvane.txt", "Not a directory" },
        // A folder stands where the data file should be.
        { "folder in place of the file",
            [](const fs::path& f) { fs::create_directories(f / "Kelvane.txt/x"); }, "Kelvane.txt",
            "Is a directory" },
        // A folder that cannot be created: its parent is a regular file.
        { "folder under a file", [](const fs::path& f) { std::ofstream(f / "file") << "x"; },
            "file/sub/Kelvane.txt", "Not a directory" },
    };
    for (const auto& c : cases) {
        c.prepare(m_folder);
        const std::string target = (m_folder / c.target).string();
        try {
            SaveCurrentData(target, { "100", "", "", "", "", "" });
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot write the data file " + target + ": " + c.reason)
                << c.name;
        }
    }
    // No temporary file is left behind, and the folder in the way is intact.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string> { "Kelvane.txt", "file", "plain" }));
    EXPECT_TRUE(fs::is_directory(m_folder / "Kelvane.txt/x"));
}

// The user's application-data folder, and the folders above it, are made by
// the first save.
TEST_F(DataFileTest, SaveCreatesMissingFolders)
{
    path = (m_folder / "share" / "Kelvane" / "Kelvane.txt").string();
    SaveCurrentData(path, { "100", "95", "", "", "", "" });
    EXPECT_EQ(ReadFile(path), "100 95       ");
    EXPECT_EQ(Load().texts, (ScoreTexts { "100", "95", "", "", "", "" }));
}

// The file holds a patient's scores: the file is its owner's alone, and so
// are the folders Kelvane makes for it; an older, more open file is closed
// at the next save, a stricter one keeps its mode.
TEST_F(DataFileTest, TheDataFileAndTheFoldersMadeForItArePrivate)
{
    const mode_t previousMask = ::umask(022);
    const std::string nested = (m_folder / "share" / "Kelvane" / "Kelvane.txt").string();
    SaveCurrentData(nested, { "100", "", "", "", "", "" });
    EXPECT_EQ(FileModeOf(nested), 0600u);
    EXPECT_EQ(FileModeOf((m_folder / "share").string()), 0700u);
    EXPECT_EQ(FileModeOf((m_folder / "share" / "Kelvane").string()), 0700u);
    ::umask(previousMask);

    for (const auto& [before, after] :
        { std::pair<mode_t, mode_t> { 0644, 0600 }, { 0600, 0600 }, { 0620, 0600 }, { 0200, 0200 } }) {
        WriteFile(path, "1 ");
        ::chmod(path.c_str(), before);
        SaveCurrentData(path, { "100", "", "", "", "", "" });
        EXPECT_EQ(FileModeOf(path), after) << std::oct << before;
    }
    // A folder that was there keeps its mode.
    fs::create_directory(m_folder / "open");
    fs::permissions(m_folder / "open", fs::perms(0755));
    SaveCurrentData((m_folder / "open" / "Kelvane.txt").string(), { "100", "", "", "", "", "" });
    EXPECT_EQ(FileModeOf((m_folder / "open").string()), 0755u);
}

// Links planted at the names earlier versions used for their temporary file
// redirect nothing.
TEST_F(DataFileTest, LinksPlantedAtTemporaryNamesRedirectNothing)
{
    const std::string victim = (m_folder / "victim").string();
    WriteFile(victim, "precious");
    fs::create_symlink(victim, path + ".tmp");
    SaveCurrentData(path, { "100", "95", "", "", "", "" });
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(ReadFile(path), "100 95       ");
    EXPECT_TRUE(fs::is_symlink(path + ".tmp"));
}

TEST_F(DataFileTest, ALinkedDataFileIsWrittenThroughTheLink)
{
    const std::string target = (m_folder / "kept-elsewhere.txt").string();
    WriteFile(target, "1 ");
    ::chmod(target.c_str(), 0600);
    fs::create_symlink("kept-elsewhere.txt", path);
    SaveCurrentData(path, { "100", "95", "", "", "", "" });
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadFile(target), "100 95       ");
    EXPECT_EQ(Load().texts, (ScoreTexts { "100", "95", "", "", "", "" }));

    fs::remove(target);
    try {
        SaveCurrentData(path, { "100", "", "", "", "", "" });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
            "Cannot write the data file " + path
                + ": it is a link to kept-elsewhere.txt, which does not exist");
    }
    EXPECT_FALSE(fs::exists(target));
}

// None of these hangs the start or fills the memory: each is refused at
// once, naming the file and why, and leaves every field empty.
TEST_F(DataFileTest, LoadRefusesWhatIsNoSmallRegularFile)
{
    KELVANE_SKIP_UNDER_NODE("named pipes");
    const struct {
        const char* name;
        void (*prepare)(const std::string& path);
        const char* reason;
    } cases[] = {
        { "named pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
            "it is a named pipe, not a regular file" },
        { "link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
            "it is a device, not a regular file" },
        { "a gigabyte",
            [](const std::string& p) {
                std::ofstream(p) << "100 ";
                fs::resize_file(p, std::uintmax_t { 1 } << 30);
            },
            "it is larger than 64 KiB" },
    };
    for (const auto& c : cases) {
        fs::remove(path);
        c.prepare(path);
        RestoredFields fields;
        try {
            LoadPreviousData(path, fields.setter());
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot read the data file " + path + ": " + c.reason);
        }
        EXPECT_TRUE(fields.order.empty()) << c.name;
    }
}

TEST_F(DataFileTest, SaveToANamedPipeFailsAtOnceAndLeavesThePipe)
{
    KELVANE_SKIP_UNDER_NODE("named pipes");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    try {
        SaveCurrentData(path, { "100", "", "", "", "", "" });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
            "Cannot write the data file " + path + ": it is a named pipe that no program reads");
    }
    EXPECT_TRUE(fs::is_fifo(path));
}

// Two worksheets saving at once (two processes here, each saving its own
// scores again and again) never show a third, starting, one an empty or
// mixed file: every load restores one worksheet's whole scores.
TEST_F(DataFileTest, ConcurrentSavesNeverShowALoadATornFile)
{
    const ScoreTexts saved[] = {
        { "100", "95", "90", "105", "110", "102" },
        { "70", "", "130", "", "85", "" },
        { "", "", "", "", "", "41" },
    };
    SaveCurrentData(path, saved[0]);
    long loads = 0;
    long torn = 0;
    const int failedWriters = ReadWhileWritersRun(
        std::size(saved),
        [&](int w) {
            for (int n = 0; n < 300; ++n)
                SaveCurrentData(path, saved[w]);
        },
        [&] {
            RestoredFields fields;
            LoadPreviousData(path, fields.setter());
            ++loads;
            if (std::find(std::begin(saved), std::end(saved), fields.texts) == std::end(saved))
                ++torn;
        });
    EXPECT_EQ(torn, 0) << "of " << loads << " loads";
    EXPECT_EQ(failedWriters, 0);
    EXPECT_EQ(FolderEntries(), std::vector<std::string> { "Kelvane.txt" });
}

TEST_F(DataFileTest, WithoutAFolderNoDataFileIsKeptAndTheSaveSaysWhy)
{
    EXPECT_EQ(DataFilePath(""), "");
    try {
        SaveCurrentData("", { "100", "", "", "", "", "" });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), kNoDataFileMessage);
    }
    RestoredFields fields;
    LoadPreviousData("", fields.setter());
    EXPECT_TRUE(fields.order.empty());
    EXPECT_NO_THROW(DeleteDataFile(""));
}

TEST_F(DataFileTest, DeleteRemovesTheFileAndIgnoresFailure)
{
    SaveCurrentData(path, { "100", "", "", "", "", "" });
    DeleteDataFile(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NO_THROW(DeleteDataFile(path)); // no file
    fs::create_directory(path);
    EXPECT_NO_THROW(DeleteDataFile(path)); // never removes a folder
    EXPECT_TRUE(fs::is_directory(path));
}

TEST(ExecutableFolder, EndsAtTheLastBackslashBeforeTheFirstExe)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        { "C:\\Program Files\\Kelvane\\Kelvane.exe", "C:\\Program Files\\Kelvane" },
        { "C:\\Kelvane\\KELVANE.EXE", "C:\\Kelvane" },
        { "C:\\Kelvane\\Kelvane.eXe", "C:\\Kelvane" },
        { "C:\\Kelvane.exe", "C:" },
        { "\\\\server\\share\\Kelvane.exe", "\\\\server\\share" },
        { "C:\\v1.2\\Kelvane.exe", "C:\\v1.2" }, // a point without "exe" is passed over
        { "C:\\tools.exe\\Kelvane.exe", "C:" }, // the first ".exe" decides
        { "C:\\my.exercises\\Kelvane.exe", "C:" }, // even inside a folder name
        { "Kelvane.exe", "" }, // no backslash before it
        { "C:\\Kelvane\\Kelvane", "" }, // no ".exe": the data file goes to the root
        { "C:\\Kelvane\\Kelvane.ex", "" }, // cut short
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecutableFolder(c.path), c.folder) << c.path;
}

// Elsewhere than on Windows the data file lies in the executable's own
// folder, whatever its name ends in.
#ifndef _WIN32
TEST(DataFilePath, LiesInTheFolderOfTheExecutable)
{
    EXPECT_EQ(ProgramFolder("/opt/kelvane/bin/kelvane"), "/opt/kelvane/bin");
    EXPECT_EQ(ProgramFolder("/usr/bin/kelvane.exe"), "/usr/bin");
    EXPECT_EQ(ProgramFolder("kelvane"), ".");
    EXPECT_EQ(DataFilePath("/opt/kelvane/bin"), "/opt/kelvane/bin/Kelvane.txt");
    EXPECT_EQ(DataFilePath("/"), "/Kelvane.txt");
    EXPECT_EQ(DataFilePath(ProgramFolder("/kelvane")), "/Kelvane.txt");
}
#endif

} // namespace
} // namespace kelvane
