// The worksheet wired to its data file and to Compute: the score texts
// restored at creation, Clear Data deleting the file, and Compute pressed in
// the window, from the entry checks and the saved file to the report in the
// results view, which kelvane-report reproduces line for line.
//
// The expected reports are the hand-checked e2e_*.txt files under
// tests/data; each full Compute simulates a million profiles, so only a few
// tests run one.
#include "tests/gui/WorksheetHarness.h"

#include "settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using kelvane::MessageKind;
using kelvane::test_support::fileBytes;
using kelvane::test_support::kelvaneReport;
using kelvane::test_support::messagesOf;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::shownAs;
using kelvane::test_support::TwoWindows;
using kelvane::test_support::writeFile;

namespace {

// The refusal text shared by the tests that reach the count of Indexes. Scores in the Total Scale
// field do not count towards the two, so a Total Scale and one Index still end here.
const QString kTooFewIndexes = shownAs(MessageKind::Error,
    "Analysis cannot proceed as scores must be available for at least two Indexes "
    "(excluding the Total Scale Index)");

// Splits the expected file with TwoWindows::linesOf, so that a mismatch with the view's lines
// points to the text and not to another way of cutting it into lines.
QStringList expectedReport(const char* name)
{
    return TwoWindows::linesOf(
        QString::fromUtf8(fileBytes(QStringLiteral(KELVANE_TEST_DATA_DIR "/") + QLatin1String(name))));
}

// Limits the size of the files this process writes while it lives; a
// write beyond fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    // The order matters: the previous limit and signal action are kept first, then SIGXFSZ is
    // ignored, and last the limit drops. Were the limit lowered before the signal is ignored, a
    // write in between would end the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousAction = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the previous limits keeps the hard limit as it was. A process without
        // privileges may not raise a lowered hard limit again, so the destructor could not undo
        // such a change.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit before giving SIGXFSZ its old action back, so that the low limit and the
    // signal's ending action are not in force together.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousAction);
    }
    // A copy would restore the limit and the signal action a second time, possibly while another
    // limit is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
    void (*m_previousAction)(int) = nullptr;
};

} // namespace

// One object runs all the tests; init() and cleanup() give each test and each data row its own
// recorder, folder and windows.
class WorksheetComputeTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    // Holds the data file. QTemporaryDir removes the directory when it is destroyed, so it has to
    // outlast the windows that read and write there.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Empty after init(): the worksheet reads the data file while it is created, so a test first
    // puts the file in place and then calls openWindows().
    std::unique_ptr<TwoWindows> m_windows;

    QString dataFile() const { return m_folder->filePath(QStringLiteral("Kelvane.txt")); }
    void openWindows() { m_windows = std::make_unique<TwoWindows>(*m_folder); }
    // Fields are numbered from 1 to 6, the Total Scale being 6, while lists of texts start at 0:
    // field(k) belongs to texts[k - 1].
    QLineEdit* field(int k) const { return m_windows->field(k); }

    QStringList fieldTexts() const { return m_windows->fieldTexts(); }

    void typeScores(const QStringList& texts) { m_windows->typeScores(texts); }

    // Presses Return between the lines and not after the last one, so three lines take two Returns
    // and leave no empty line at the end of the notes.
    void typeNotes(const QStringList& lines)
    {
        QPlainTextEdit* notes = m_windows->notes();
        notes->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(notes, Qt::Key_Return);
            QTest::keyClicks(notes, lines[i]);
        }
    }

    // The item is the zero-based position in the group. A real click is sent, so the choice is
    // made the way a user makes it and not by setting an index.
    void choose(const char* group, int item)
    {
        QTest::mouseClick(m_windows->group(group)->items()[item], Qt::LeftButton);
    }

    void compute() { m_windows->compute(); }

    // The number of the report view's line at the top of the view.
    int topLineOfTheView() const
    {
        // The cursor is looked up two pixels below the top edge of the view, inside the first
        // shown line. blockNumber() counts from 0, so after a first report of n lines the next
        // line has number n.
        const auto* view = m_windows->results.findChild<QPlainTextEdit*>(QStringLiteral("memoResults"));
        return view->cursorForPosition(QPoint(0, 2)).blockNumber();
    }

    // The run stopped with the worksheet shown and the results untouched.
    bool worksheetStaysShown() const
    {
        // The empty results text matters as much as the visible windows: a report written into the
        // hidden results view would otherwise go unnoticed.
        return m_windows->worksheet.isVisible() && !m_windows->results.isVisible()
            && m_windows->results.text().empty();
    }

private slots:
    // Qt Test calls this before each test and each data row; a failed check here keeps that test
    // from running.
    void init()
    {
        // The recorder has to exist before openWindows(), because creating the worksheet can
        // already show a message about the data file.
        m_recorder = std::make_unique<RecordingPlatform>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        // The report's Monte Carlo base rates continue the program's random
        // stream; each test starts it as a freshly started program would.
        kelvane::SetUniformState(kelvane::kUniformStartState);
    }

    void cleanup()
    {
        // The windows go first, while the folder and the recorder they work with still exist.
        m_windows.reset();
        m_folder.reset();
        m_recorder.reset();
    }

    void dataFileLiesInTheGivenFolder()
    {
        openWindows();
        // QTemporaryDir gives paths with forward slashes; the worksheet reports its path with the
        // platform's separators, hence the conversion.
        QCOMPARE(QString::fromStdString(m_windows->worksheet.dataFilePath()),
            QDir::toNativeSeparators(dataFile()));
    }

    // The columns are the file's bytes, the texts expected in the six fields, and the number of
    // the field that takes the focus: 6 when the first field holds a score, else 1.
    void creationRestoresTheScoreTexts_data()
    {
        QTest::addColumn<QByteArray>("file"); // null: no file
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("focused");
        // A default QByteArray is null, which is different from an empty one; the test leaves the
        // file out for a null value.
        QTest::newRow("no file") << QByteArray() << QStringList(6, QString()) << 1;
        QTest::newRow("full worksheet") << QByteArray("100 95 90 105 110 102   ")
                                        << QStringList { "100", "95", "90", "105", "110", "102" } << 6;
        // The texts are read as numbers and written anew: 99.50 comes back as 99.5, "95." as 95,
        // 090 as 90 and 105.000 as 105.
        QTest::newRow("numbers as %1.6g writes them")
            << QByteArray("99.50 95. 090 105.000 110 102   ")
            << QStringList { "99.5", "95", "90", "105", "110", "102" } << 6;
        // A blank follows each field's text, and two more blanks close the file. Two blanks after
        // 100 therefore mean an empty second field; the six after 90 are its own, one for each of
        // three empty fields, and the closing two.
        QTest::newRow("empty fields stay in their places")
            << QByteArray("100  90      ") << QStringList { "100", "", "90", "", "", "" } << 6;
        // A blank at the very start stands for an empty first field. The focus then goes to field
        // 1, although the Total Scale has a score.
        QTest::newRow("first field empty") << QByteArray(" 95 90 105 110 102   ")
                                           << QStringList { "", "95", "90", "105", "110", "102" } << 1;
    }
    void creationRestoresTheScoreTexts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(int, focused);
        // The file must be there before the windows are opened, since the texts are restored at
        // creation.
        if (!file.isNull())
            writeFile(dataFile(), file);
        openWindows();
        QCOMPARE(fieldTexts(), texts);
        QVERIFY(m_recorder->messages.empty());
        QVERIFY(m_windows->showWorksheet());
        QCOMPARE(QApplication::focusWidget(), field(focused));
        // The field with the focus has its whole text selected; for an empty field both sides are
        // empty.
        QCOMPARE(field(focused)->selectedText(), texts[focused - 1]);
    }

    void invalidDataFileIsReportedAndTheWorksheetStillWorks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("first token abc")
            << QByteArray("abc 95 90 105 110 102   ") << QStringList(6, QString());
        // The texts before the bad token stay and those after it are dropped, although 105, 110
        // and 102 are numbers.
        QTest::newRow("third token abc")
            << QByteArray("100 95 abc 105 110 102   ") << QStringList { "100", "95", "", "", "", "" };
    }
    void invalidDataFileIsReportedAndTheWorksheetStillWorks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        writeFile(dataFile(), file);
        openWindows();
        // The message is already there after creation, before the window is shown, and there is
        // just one.
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(MessageKind::Error,
                "Cannot read the data file " + m_windows->worksheet.dataFilePath()
                    + ": Invalid numeric input.") });
        QCOMPARE(fieldTexts(), texts);

        // The worksheet opens and takes scores; the next run that passes the
        // checks replaces the file.
        QVERIFY(m_windows->showWorksheet());
        QVERIFY(m_windows->worksheet.isVisible());
        // Empties the fields that a partly read file has filled, so that the run below starts from
        // known texts.
        QTest::mouseClick(m_windows->worksheetButton("btnclearData"), Qt::LeftButton);
        typeScores({ "85" });
        compute();
        // mid(1) passes over the message from creation. A single Index score is too few, so this
        // run ends with the refusal.
        QCOMPARE(messagesOf(*m_recorder).mid(1), QStringList { kTooFewIndexes });
        // The score is saved although the run was refused: 85, its own blank, five for the empty
        // fields and the closing two make eight blanks.
        QCOMPARE(fileBytes(dataFile()), QByteArray("85        "));
    }

    // The kind tells the test what to put at the data file's path; the reason is the end of the
    // expected message, without its full stop.
    void unreadableDataFileIsReportedAndTheWorksheetOpens_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "Is a directory";
        // A pipe would hang the start, an endless device or a huge file fill
        // the memory, were they read.
        QTest::newRow("named pipe") << "pipe"
                                    << "it is a named pipe, not a regular file";
        QTest::newRow("link to /dev/zero") << "zero"
                                           << "it is a device, not a regular file";
        QTest::newRow("a gigabyte") << "huge"
                                    << "it is larger than 64 KiB";
    }
    void unreadableDataFileIsReportedAndTheWorksheetOpens()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // mkfifo() and truncate() take the path as bytes in the file system's encoding, not as a
        // QString.
        const QByteArray name = QFile::encodeName(dataFile());
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Kelvane.txt")));
        else if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        else if (kind == QLatin1String("zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dataFile()));
        else {
            // truncate() needs an existing file, so a short one is written first.
            writeFile(dataFile(), "100 ");
            // Stretches the file to 2^30 bytes without writing them. The shift is done in off_t,
            // the type that truncate() takes.
            QVERIFY(::truncate(name.constData(), off_t { 1 } << 30) == 0);
        }
        openWindows();
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(MessageKind::Error,
                "Cannot read the data file " + m_windows->worksheet.dataFilePath() + ": "
                    + reason.toStdString() + ".") });
        // Unlike a file with a bad token, none of these fills a field, not even the large file
        // that begins with a valid 100; so the focus goes to field 1.
        QCOMPARE(fieldTexts(), QStringList(6, QString()));
        QVERIFY(m_windows->showWorksheet());
        QCOMPARE(QApplication::focusWidget(), field(1));
    }

    void savedTextsComeBackAtTheNextStart()
    {
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        typeScores({ "99.50", "", "", "", "", "95." });
        compute();
        QCOMPARE(messagesOf(*m_recorder), QStringList { kTooFewIndexes });
        // The file keeps the texts as typed, 99.50 and "95.", with five blanks between them for
        // four empty fields. They take their shorter form when they are read back.
        QCOMPARE(fileBytes(dataFile()), QByteArray("99.50     95.   "));

        // Assigning in openWindows() builds the new windows before it destroys the old ones. The
        // reset ends the first start before the second begins.
        m_windows.reset();
        openWindows();
        QCOMPARE(fieldTexts(), (QStringList { "99.5", "", "", "", "", "95" }));
        // Still the one refusal from the run above: the second start reads the saved file without
        // a message.
        QCOMPARE(m_recorder->messages.size(), std::size_t { 1 });
    }

    void clearDataDeletesTheDataFile()
    {
        writeFile(dataFile(), "100 95 90 105 110 102   ");
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        QTest::mouseClick(m_windows->worksheetButton("btnclearData"), Qt::LeftButton);
        // The file itself goes, not just its content, so the next start is like one without a data
        // file.
        QVERIFY(!QFileInfo::exists(dataFile()));
        QCOMPARE(fieldTexts(), QStringList(6, QString()));
        QVERIFY(m_recorder->messages.empty());
    }

    void firstBadFieldStopsTheRunBeforeSaving()
    {
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        // Field 2 holds a text that is no number, and 200 stands in field 4. The single message
        // below is about field 2, which shows that the checks go in field order and stop at the
        // first failure.
        typeScores({ "100", "9-5", "", "200", "", "" });
        compute();
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(MessageKind::Warning,
                "INPUT ERROR\r(  Visuospatial/Constructional Index score:  9-5  )\r\r"
                "Enter numeric data only.") });
        QCOMPARE(QApplication::focusWidget(), field(2));
        QCOMPARE(field(2)->selectedText(), QStringLiteral("9-5"));
        // The folder was empty at the start, so a file here would mean that the texts were saved
        // before the check.
        QVERIFY(!QFileInfo::exists(dataFile()));
        QVERIFY(worksheetStaysShown());
        // The run ended before it changed the cursor.
        QVERIFY(m_recorder->cursorChanges.empty());
    }

    void tooFewIndexesAreRefusedAfterSaving_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QByteArray>("file");
        // Six empty fields give six blanks, and with the closing two the file has eight.
        QTest::newRow("all empty") << QStringList(6, QString()) << QByteArray(8, ' ');
        // Fields 5 and 6 are filled, but the Total Scale does not count, which leaves one Index.
        QTest::newRow("Total Scale and one Index")
            << QStringList { "", "", "", "", "100", "102" } << QByteArray("    100 102   ");
    }
    void tooFewIndexesAreRefusedAfterSaving()
    {
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, file);
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        typeScores(texts);
        compute();
        QCOMPARE(messagesOf(*m_recorder), QStringList { kTooFewIndexes });
        // This refusal comes after the save, unlike the one for a bad field, so the scores are
        // kept for the next start.
        QCOMPARE(fileBytes(dataFile()), file);
        QCOMPARE(QApplication::focusWidget(), field(1));
        QVERIFY(worksheetStaysShown());
    }

    // The scores cannot be kept for the next start, but the run goes on: one
    // warning, then the report; the old file stays whole.
    void dataFileThatCannotBeWrittenWarnsAndTheReportFollows()
    {
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        // Written after the windows were opened, so it is not restored into the fields. It stands
        // for an older save that must survive the failed one.
        writeFile(dataFile(), "100 95 90 105 110 102   ");
        typeNotes({ "Referred after a fall." });
        typeScores({ "85", "100", "92", "104", "96", "94" });
        {
            // A file size limit below the new file's: the save fails, as on a
            // full disk, whoever runs the test.
            const FileSizeLimit limit(8);
            compute();
        }
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(MessageKind::Warning,
                "Cannot write the data file " + m_windows->worksheet.dataFilePath()
                    + ": File too large.\r\rThe scores could not be kept for the next start; the report is "
                      "computed all the same.") });
        QVERIFY(m_windows->results.isVisible());
        QCOMPARE(m_windows->resultLines(), expectedReport("e2e_deviations_plain.txt"));
        QCOMPARE(fileBytes(dataFile()), QByteArray("100 95 90 105 110 102   "));
        // The failed save leaves no second file listed beside the old one.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { "Kelvane.txt" });
    }

    void computeShowsTheReportAndReturnComputesAgain()
    {
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        // Item 0 is the pairwise choice; the worksheet starts with deviations.
        choose("Pairs_vs_Deviations", 0);
        typeScores({ "70", "100", "100", "100", "100", "95" });
        compute();
        QVERIFY(m_recorder->messages.empty());
        QVERIFY(m_windows->results.isVisible());
        QVERIFY(!m_windows->worksheet.isVisible());
        QCOMPARE(m_windows->results.windowTitle(),
            QStringLiteral("Results viewer: ") + QString::fromStdString(kelvane::AppTitle));
        // The last recorded change is false, so the run does not leave the cursor changed.
        QCOMPARE(m_recorder->cursorChanges.back(), false);
        QCOMPARE(fileBytes(dataFile()), QByteArray("70 100 100 100 100 95   "));

        // Both reports: 17.96% and then, from the continued random stream,
        // 17.98% for the one abnormally low score.
        const QStringList expected = expectedReport("e2e_pairwise_twice.txt");
        const QStringList first = m_windows->resultLines();
        // The expected file holds both reports, so the first alone has to be shorter; the check
        // also keeps the prefix comparison below from passing on the whole file.
        QVERIFY(first.size() < expected.size());
        QCOMPARE(first, expected.mid(0, first.size()));
        QCOMPARE(topLineOfTheView(), 0);

        QTest::mouseClick(m_windows->resultsButton("cmdReturn"), Qt::LeftButton);
        QVERIFY(m_windows->worksheet.isVisible());
        // Asks the window for its focus widget, which does not depend on the window being active.
        // Field 6 has the focus because field 1 holds 70.
        QCOMPARE(m_windows->worksheet.focusWidget(), field(6));
        compute();
        const QStringList both = m_windows->resultLines();
        // The first report's lines have the indexes 0 to n - 1, so the second part starts at n,
        // and its row of 103 dashes is the fourth line of that part.
        QCOMPARE(both[first.size() + 3], QString(103, QLatin1Char('-')));
        // The view shows the second report from the separator before it.
        QCOMPARE(topLineOfTheView(), first.size());
        QCOMPARE(both, expected);
        // The program has to compute twice in one run: a fresh start for the second report would
        // repeat the first one's random numbers and give 17.96% again.
        QCOMPARE(kelvaneReport(
                     { "--scores", "70,100,100,100,100,95", "--differences", "pairwise", "--repeat", "2" }),
            both);
        QVERIFY(m_recorder->messages.empty());
    }

    void computeReportsTheChosenOptionsAndNotes()
    {
        openWindows();
        QVERIFY(m_windows->showWorksheet());
        // Item 1 applies the Bonferroni correction, and item 0 of RadioGroup1 below is the 25%
        // criterion; both differ from the start choices.
        choose("Bonferroni", 1);
        choose("RadioGroup1", 0);
        typeNotes({ "one", "two", "three" });
        // The third field stays empty, which the command line below writes as two commas in a row.
        typeScores({ "110", "120", "", "105", "115", "112" });
        compute();
        QVERIFY(m_recorder->messages.empty());
        const QStringList report = m_windows->resultLines();
        QCOMPARE(report, expectedReport("e2e_deviations_bonferroni.txt"));
        // No option for the differences is given, and the worksheet's start choice is left alone;
        // both sides report deviations. The notes file has to hold the same three lines as typed
        // above.
        QCOMPARE(kelvaneReport({ "--scores", "110,120,,105,115,112", "--bonferroni", "--criterion", "25",
                     "--notes", KELVANE_TEST_DATA_DIR "/notes_three_lines.txt" }),
            report);
    }

    void clearResultsThenComputeGivesAReportWithoutSeparator()
    {
        openWindows();
        // Puts text into the view without a run, which is enough to show that clearing it also
        // does away with the separator before the next report.
        m_windows->results.appendLines({ "An earlier report" });
        m_windows->results.show();
        QTest::mouseClick(m_windows->resultsButton("cmdClearResults"), Qt::LeftButton);
        QTest::mouseClick(m_windows->resultsButton("cmdReturn"), Qt::LeftButton);
        QVERIFY(m_windows->showWorksheet());
        typeNotes({ "Referred after a fall." });
        typeScores({ "85", "100", "92", "104", "96", "94" });
        compute();
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(m_windows->resultLines(), expectedReport("e2e_deviations_plain.txt"));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(WorksheetComputeTest)
#include "worksheet_compute_test.moc"
