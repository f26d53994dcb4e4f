// Where the worksheet keeps its scores, for an ordinary user: an installed
// program's folder cannot be written, so the scores go to the user's
// application-data folder and come back from there at the next start; a
// portable copy in a writable folder keeps them beside itself; a data file
// that cannot be written anywhere costs a warning, never the report.
//
// Permissions mean nothing to root, so this program refuses to run as root:
// ctest starts it through tests/support/run-unprivileged, which runs it as
// "nobody" (under root, as in CI) from a folder that user cannot write.
#include "tests/gui/WorksheetHarness.h"

#include "TemplateForm/core/DataFileLocation.h"
#include "TemplateForm/core/WorksheetDataFile.h"
#include "TemplateForm/window/RunningDataFileFolder.h"
#include "platform/qt/KelvaneApplication.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <pwd.h>
#include <unistd.h>

using kelvane::MessageKind;
using kelvane::test_support::fileBytes;
using kelvane::test_support::kelvaneReport;
using kelvane::test_support::messagesOf;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::shownAs;
using kelvane::test_support::TwoWindows;

namespace {

const QStringList kScores { "70", "100", "100", "100", "100", "95" };
const std::vector<std::string> kReportArguments { "--scores", "70,100,100,100,100,95" };
const QByteArray kSavedScores("70 100 100 100 100 95   ");

} // namespace

class DataFileLocationTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TwoWindows> m_windows;

    QString userDataFile() const
    {
        return m_home->filePath(QStringLiteral(".local/share/Kelvane/Kelvane.txt"));
    }

    // Types the scores, presses Compute and checks that the report appeared.
    void computeAndSeeTheReport()
    {
        QVERIFY(m_windows->showWorksheet());
        m_windows->typeScores(kScores);
        m_windows->compute();
        QVERIFY(m_windows->results.isVisible());
        QCOMPARE(m_windows->resultLines(), kelvaneReport(kReportArguments));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(::geteuid() != 0, "run through tests/support/run-unprivileged: root ignores permissions");
        QVERIFY2(!QFileInfo(QCoreApplication::applicationDirPath()).isWritable(),
            "run from a folder this user cannot write, as an installed program is");
    }

    void init()
    {
        m_recorder = std::make_unique<RecordingPlatform>();
        // A home of its own for each test; the data folder follows HOME.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", QFile::encodeName(m_home->path()));
        qunsetenv("XDG_DATA_HOME");
        kelvane::SetUniformState(kelvane::kUniformStartState);
    }

    void cleanup()
    {
        m_windows.reset();
        m_home.reset();
        m_recorder.reset();
    }

    void readOnlyExecutableFolderKeepsTheScoresInTheUserFolder()
    {
        m_windows = std::make_unique<TwoWindows>();
        QCOMPARE(QString::fromStdString(m_windows->worksheet.dataFilePath()), userDataFile());
        QVERIFY(!QFileInfo::exists(QFileInfo(userDataFile()).path()));

        computeAndSeeTheReport();
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(fileBytes(userDataFile()), kSavedScores);

        m_windows = std::make_unique<TwoWindows>();
        QCOMPARE(m_windows->fieldTexts(), kScores);
        QVERIFY(m_recorder->messages.empty());
    }

    void writableExecutableFolderKeepsTheFileBesideIt()
    {
        const QTemporaryDir portable;
        QVERIFY(portable.isValid());
        const std::string folder = kelvane::DataFileFolder(portable.path().toStdString(),
            kelvane::UserDataFolder(QCoreApplication::applicationName().toStdString()));
        QCOMPARE(QString::fromStdString(folder), portable.path());
        m_windows = std::make_unique<TwoWindows>(folder);

        computeAndSeeTheReport();
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(fileBytes(portable.filePath(QStringLiteral("Kelvane.txt"))), kSavedScores);
        QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral(".local/share/Kelvane"))));
    }

    // Neither folder can be written: one warning naming the file, then the
    // report as usual.
    void unwritableUserFolderWarnsOnceAndTheReportStillAppears()
    {
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral(".local/share/Kelvane")));
        QVERIFY(QFile::setPermissions(QFileInfo(userDataFile()).path(),
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther));
        m_windows = std::make_unique<TwoWindows>();

        computeAndSeeTheReport();
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(MessageKind::Warning,
                "Cannot write the data file " + userDataFile().toStdString()
                    + ": Permission denied.\r\rThe scores could not be kept for the next start; the report "
                      "is "
                      "computed all the same.") });
        QVERIFY(!QFileInfo::exists(userDataFile()));
        // The folder is writable again so that the temporary home can go.
        QVERIFY(QFile::setPermissions(QFileInfo(userDataFile()).path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // The XDG rule ignores a relative XDG_DATA_HOME: the scores never land
    // in whatever folder the program was started from.
    void relativeXdgDataHomeIsIgnored()
    {
        const QTemporaryDir startFolder;
        QVERIFY(startFolder.isValid());
        QVERIFY(QDir::setCurrent(startFolder.path()));
        qputenv("XDG_DATA_HOME", "relative/share");
        m_windows = std::make_unique<TwoWindows>();
        QCOMPARE(QString::fromStdString(m_windows->worksheet.dataFilePath()), userDataFile());

        computeAndSeeTheReport();
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(fileBytes(userDataFile()), kSavedScores);
        QVERIFY(QDir(startFolder.path()).isEmpty());
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }

    // Without HOME the account's home folder counts, never the root folder.
    void withoutHomeTheAccountsHomeFolderIsUsed()
    {
        qunsetenv("HOME");
        m_windows = std::make_unique<TwoWindows>();
        const passwd* account = ::getpwuid(::getuid());
        QVERIFY(account && account->pw_dir[0] == '/');
        QCOMPARE(QString::fromStdString(m_windows->worksheet.dataFilePath()),
            QDir::cleanPath(
                QFile::decodeName(account->pw_dir) + QStringLiteral("/.local/share/Kelvane/Kelvane.txt")));
    }

    // No folder at all: every Compute says why the scores are not kept, and
    // the report follows.
    void withoutAnyFolderTheScoresAreNotKeptAndTheUserIsTold()
    {
        const QTemporaryDir startFolder;
        QVERIFY(startFolder.isValid());
        QVERIFY(QDir::setCurrent(startFolder.path()));
        m_windows = std::make_unique<TwoWindows>(std::string());
        QCOMPARE(m_windows->worksheet.dataFilePath(), std::string());

        computeAndSeeTheReport();
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(MessageKind::Warning,
                std::string(kelvane::kNoDataFileMessage)
                    + ".\r\rThe scores could not be kept for the next start; the report is computed all the "
                      "same.") });
        QVERIFY(QDir(startFolder.path()).isEmpty());
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

// The application object of the program, which gives it the names that
// decide its application-data folder.
int main(int argc, char** argv)
{
    kelvane::KelvaneApplication application(argc, argv);
    DataFileLocationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "data_file_location_test.moc"
