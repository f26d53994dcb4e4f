// The worksheet's Help menu: each item opens the installed document it names
// through the desktop (here a recording opener, so no browser starts): the
// user guide's HTML page, its Markdown where only that is installed; Methods
// falls back to the user guide's account of the report until the methods notes
// are installed; F1 opens the guide; and a document that is missing, or that no
// program can open, is said in words.
#include "settings/Settings.h"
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

    // Has the worksheet open documents in the folder, recording the URLs the
    // desktop is asked to open into opened; the desktop opens them when
    // opens is true, and has no program for them otherwise.
    static void record(TwoWindows& windows, const QString& documents, QList<QUrl>& opened, bool opens = true)
    {
        windows.worksheet.setDocumentFolder(documents);
        windows.worksheet.setUrlOpener([&opened, opens](const QUrl& url) {
            opened.append(url);
            return opens;
        });
    }

    // Triggers the Help item and returns the URLs the desktop was asked to open.
    static QList<QUrl> trigger(TwoWindows& windows, const QString& item, const QString& documents)
    {
        QList<QUrl> opened;
        record(windows, documents, opened);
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
        const QStringList all { "user-guide.md", "user-guide.html", "methods.md", "methods.html" };
        const QStringList markdown { "user-guide.md", "methods.md" };
        QTest::newRow("user guide") << all << "mnuUserGuide"
                                    << "user-guide.html"
                                    << "";
        QTest::newRow("user guide without its HTML page") << markdown << "mnuUserGuide"
                                                          << "user-guide.md"
                                                          << "";
        QTest::newRow("methods notes") << all << "mnuMethods"
                                       << "methods.html"
                                       << "";
        QTest::newRow("methods before the notes are installed")
            << QStringList { "user-guide.md", "user-guide.html" } << "mnuMethods"
            << "user-guide.html"
            << "reading-the-report";
        QTest::newRow("methods with nothing but Markdown") << markdown << "mnuMethods"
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

    // F1 pressed in a score field opens the guide's page.
    void f1OpensTheUserGuide()
    {
        QTemporaryDir data;
        QTemporaryDir documents;
        install(documents, { "user-guide.md", "user-guide.html" });
        RecordingPlatform recorder;
        TwoWindows windows(data);
        QList<QUrl> opened;
        record(windows, documents.path(), opened);
        windows.worksheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&windows.worksheet));
        windows.field(3)->setFocus();

        QTest::keyClick(windows.field(3), Qt::Key_F1);

        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toLocalFile(), documents.filePath("user-guide.html"));
        QVERIFY(recorder.messages.empty());
    }

    void aDocumentNoProgramOpensIsSaidInWords()
    {
        QTemporaryDir data;
        QTemporaryDir documents;
        install(documents, { "user-guide.html" });
        RecordingPlatform recorder;
        TwoWindows windows(data);
        QList<QUrl> opened;
        record(windows, documents.path(), opened, false);

        TwoWindows::control<QAction>(windows.worksheet, "mnuUserGuide")->trigger();

        QCOMPARE(opened.size(), 1);
        QCOMPARE(recorder.messages.size(), std::size_t { 1 });
        QCOMPARE(QString::fromStdString(recorder.messages[0].text),
            "No program on this computer could open " + documents.filePath("user-guide.html")
                + ". Open it with a web browser or a text editor.");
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
