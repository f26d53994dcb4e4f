// The worksheet's Help menu: each item opens the installed document it names
// through the desktop (here a recording opener, so no browser starts), Methods
// falls back to the user guide's account of the report until the methods notes
// are installed, and a document that is missing is said in words.
#include "app/settings/Settings.h"
#include "tests/gui/WorksheetHarness.h"

#include <QAction>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::TwoWindows;

class HelpMenuTest : public QObject {
    Q_OBJECT

private:
    // Installed documents in a folder of the test's own, each an empty file.
    static void install(const QTemporaryDir& folder, const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    // Triggers the Help item and returns the URLs the desktop was asked to open.
    static QList<QUrl> trigger(TwoWindows& windows, const QString& item, const QString& documents)
    {
        QList<QUrl> opened;
        windows.worksheet.setDocumentFolder(documents);
        windows.worksheet.setUrlOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        TwoWindows::control<QAction>(windows.worksheet, item)->trigger();
        return opened;
    }

private slots:
    void itemsOpenTheirDocuments_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("fragment");
        const QStringList both { "user-guide.md", "methods.html" };
        QTest::newRow("user guide") << both << "mnuUserGuide"
                                    << "user-guide.md"
                                    << "";
        QTest::newRow("methods notes") << both << "mnuMethods"
                                       << "methods.html"
                                       << "";
        QTest::newRow("methods before the notes are installed")
            << QStringList { "user-guide.md" } << "mnuMethods"
            << "user-guide.md"
            << "reading-the-report";
    }

    void itemsOpenTheirDocuments()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, item);
        QFETCH(QString, document);
        QFETCH(QString, fragment);
        QTemporaryDir data;
        QTemporaryDir documents;
        install(documents, installed);
        RecordingPlatform recorder;
        TwoWindows windows(data);

        const QList<QUrl> opened = trigger(windows, item, documents.path());

        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toLocalFile(), documents.filePath(document));
        QCOMPARE(opened[0].fragment(), fragment);
        QVERIFY(recorder.messages.empty());
    }

    void userGuideHasF1()
    {
        QTemporaryDir data;
        TwoWindows windows(data);
        QCOMPARE(TwoWindows::control<QAction>(windows.worksheet, "mnuUserGuide")->shortcut(),
            QKeySequence(Qt::Key_F1));
    }

    void aMissingDocumentIsSaidInWords()
    {
        QTemporaryDir data;
        QTemporaryDir documents;
        RecordingPlatform recorder;
        TwoWindows windows(data);

        const QList<QUrl> opened = trigger(windows, "mnuUserGuide", documents.path());

        QVERIFY(opened.isEmpty());
        QCOMPARE(recorder.messages.size(), std::size_t { 1 });
        QCOMPARE(QString::fromStdString(recorder.messages[0].text),
            "The document " + documents.filePath("user-guide.md") + " is not installed.");
    }

    void theAboutBoxSaysVersionLicenceCitationAndDataFile()
    {
        QTemporaryDir data;
        TwoWindows windows(data);
        const QString text = windows.worksheet.createAboutBox()->text();
        QVERIFY(text.startsWith("Kelvane " + QString::fromStdString(kelvane::KelvaneVersion()) + ", built "));
        QVERIFY(text.contains("Licence: MIT"));
        QVERIFY(text.contains(QString::fromStdString(kelvane::CitationText())));
        QVERIFY(text.contains(data.filePath("Kelvane.txt")));
    }
};

QTEST_MAIN(HelpMenuTest)
#include "help_menu_test.moc"
