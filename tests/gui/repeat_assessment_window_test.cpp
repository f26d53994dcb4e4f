// The Repeat Assessment window as a user drives it: keys typed into both
// occasions' fields go through the worksheet's own score-key and length
// rules, Compute appends exactly the section the engine writes for the same
// request, the data set is opened, listed as recently used and edited, and
// the scores are kept in their private file for the next start.
#include "tests/gui/WorksheetHarness.h"

#include "RepeatAssessment/core/RepeatScoresFile.h"
#include "RepeatAssessment/core/RetestDataWriter.h"
#include "RepeatAssessment/window/RepeatAssessmentWindow.h"
#include "kelvane/RepeatAssessment.h"
#include "tests/support/FileMode.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>

#include <memory>

using kelvane::ChangeMethod;
using kelvane::MessageKind;
using kelvane::RepeatAssessmentWindow;
using kelvane::RetestDataSet;
using kelvane::RetestIndexNorms;
using kelvane::test_support::messagesOf;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::shownAs;
using kelvane::test_support::TwoWindows;
using kelvane::test_support::writeFile;

namespace {

// An illustrative set, as the shipped example is: no study's numbers.
RetestDataSet illustrativeSet()
{
    // Indexes 2 and 5 stay unset, so the set covers four of the six. Tests that use it therefore
    // also meet an index that has no norms.
    RetestDataSet set;
    set.name = "Test set";
    set.citation = "Illustrative numbers, not from any study";
    set.sample = "40 illustrative adults";
    set.interval = "12 months";
    set.forms = "Form A, then Form B";
    // The order is first mean, first SD, second mean, second SD, correlation, count, the same as
    // the editor table's columns. Every value has few enough digits that QString::number prints it
    // unchanged, which the editor test needs for its exact comparison.
    set.indexes[0] = RetestIndexNorms { 98.5, 14.2, 103.1, 14.8, 0.76, 40 };
    set.indexes[1] = RetestIndexNorms { 99.2, 14.9, 100.4, 15.3, 0.64, 40 };
    set.indexes[3] = RetestIndexNorms { 100.6, 15.1, 102.2, 15.0, 0.8, 40 };
    set.indexes[4] = RetestIndexNorms { 98.9, 14.7, 104.0, 15.6, 0.7, 40 };
    return set;
}

QStringList sectionLines(const kelvane::RepeatAssessmentRequest& request)
{
    // The reference lines come from calling the engine directly with no window involved, so a
    // difference in a test points at the window's handling of the request.
    const kelvane::RepeatAssessmentResult result = kelvane::ComputeRepeatAssessment(request);
    // QVERIFY leaves its function with a plain return, which a function returning a QStringList
    // cannot do, so a refused reference request stops the whole program instead.
    if (!result.completed || !result.figures)
        qFatal("the reference request was refused");
    QStringList lines;
    for (const std::string& line : kelvane::WriteRepeatAssessmentSection(*result.figures, '.'))
        lines << QString::fromStdString(line);
    return lines;
}

} // namespace

// Qt Test calls init before and cleanup after each test slot and each data row, so no scores,
// settings or messages pass from one case to the next. The helpers find controls by object name,
// so renaming a control breaks the tests at run time and not at compile time.
class RepeatAssessmentWindowTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TwoWindows> m_windows;
    std::unique_ptr<RepeatAssessmentWindow> m_window;

    // The settings live in the temporary folder, so a second window opened in the same test sees
    // the first one's settings, while the next test starts with none.
    QString settingsFile() const { return m_folder->filePath(QStringLiteral("settings.ini")); }
    void openWindow()
    {
        // When a window already exists, the new one is fully constructed before the assignment
        // destroys the old one. Whatever the new window reads while it is being constructed must
        // therefore have been stored earlier, and not by the old window's destructor.
        m_window = std::make_unique<RepeatAssessmentWindow>(m_folder->path().toStdString(),
            std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
        // The window is given plain pointers to objects that belong to m_windows, which is why
        // m_windows has to outlive it.
        m_window->setWorksheet(&m_windows->worksheet);
        m_window->setResultsWindow(&m_windows->results);
    }
    QLineEdit* field(int occasion, int k) const
    {
        // Occasion 1 picks the first set of fields and any other number the second; k counts from
        // 1. For example, field(2, 3) looks up "txtSecond3".
        return TwoWindows::control<QLineEdit>(
            *m_window, QString::fromLatin1(occasion == 1 ? "txtFirst%1" : "txtSecond%1").arg(k));
    }
    QPushButton* button(const char* name) const
    {
        return TwoWindows::control<QPushButton>(*m_window, QLatin1String(name));
    }
    kelvane::RadioGroup* group(const char* name) const
    {
        return TwoWindows::control<kelvane::RadioGroup>(*m_window, QLatin1String(name));
    }
    QString labelText(const char* name) const
    {
        return TwoWindows::control<QLabel>(*m_window, QLatin1String(name))->text();
    }
    // Types each occasion's texts from its first field on, Tab after each.
    void typeScores(int occasion, const QStringList& texts)
    {
        // Fields count from 1 and the list from 0. A shorter list leaves the remaining fields
        // untouched, and an empty text sends only the Tab, so that field keeps what it had.
        // Nothing is cleared first, so each test calls this once per occasion.
        for (int k = 1; k <= texts.size(); ++k) {
            field(occasion, k)->setFocus();
            QTest::keyClicks(field(occasion, k), texts[k - 1]);
            QTest::keyClick(field(occasion, k), Qt::Key_Tab);
        }
    }
    QString writeDataSet(const RetestDataSet& set, const char* name) const
    {
        const QString path = m_folder->filePath(QLatin1String(name));
        // The file's text comes from the program's own writer, so opening it exercises writer and
        // reader together.
        writeFile(path, QByteArray::fromStdString(kelvane::RetestDataText(set)));
        return path;
    }

private slots:
    void init()
    {
        // The order matters: the two windows are built on the folder, and openWindow needs both
        // the folder and the two windows. The recorder comes first so that it is in place before
        // any window exists.
        m_recorder = std::make_unique<RecordingPlatform>();
        m_folder = std::make_unique<QTemporaryDir>();
        m_windows = std::make_unique<TwoWindows>(*m_folder);
        openWindow();
    }
    void cleanup()
    {
        // Teardown runs in the reverse order of init. The window goes before the worksheet and
        // results it points to, and the folder is deleted only after everything that was built on
        // it.
        m_window.reset();
        m_windows.reset();
        m_folder.reset();
        m_recorder.reset();
    }

    // The same keys typed into a worksheet field and into each occasion's
    // field leave the same text and the same messages: the window uses the
    // worksheet's rules, not a copy of them.
    void typingFollowsTheWorksheetsRules_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("comma becomes a full stop") << QStringLiteral("98,5");
        QTest::newRow("a letter is refused with a message") << QStringLiteral("8a5");
        QTest::newRow("a seventh character is cut") << QStringLiteral("1234567");
        QTest::newRow("a minus sign passes") << QStringLiteral("-12");
    }
    void typingFollowsTheWorksheetsRules()
    {
        QFETCH(QString, keys);
        // The worksheet is typed into first and its outcome becomes the expected value. No literal
        // result is stated, so a changed rule still passes as long as all three fields follow it.
        m_windows->field(1)->setFocus();
        QTest::keyClicks(m_windows->field(1), keys);
        const QString worksheetText = m_windows->field(1)->text();
        const QStringList worksheetMessages = messagesOf(*m_recorder);
        for (int occasion = 1; occasion <= 2; ++occasion) {
            // The recorder still holds the messages from the previous typing. Without this, the
            // second comparison would see them added to its own.
            m_recorder->messages.clear();
            field(occasion, 3)->setFocus();
            QTest::keyClicks(field(occasion, 3), keys);
            QCOMPARE(field(occasion, 3)->text(), worksheetText);
            QCOMPARE(messagesOf(*m_recorder), worksheetMessages);
        }
    }

    void useTheWorksheetsScoresCopiesThemIntoTheFirstOccasion()
    {
        // The third and fifth scores are empty on purpose: the "3" typed below into the first
        // occasion's third field must be replaced by nothing, not left standing.
        const char* worksheetScores[] = { "85", "100", "", "104", "", "7" };
        for (int k = 1; k <= 6; ++k)
            m_windows->worksheet.setFieldText(k, worksheetScores[k - 1]);
        typeScores(1, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
        typeScores(2, { QStringLiteral("90") });
        QTest::mouseClick(button("cmdUseWorksheet"), Qt::LeftButton);
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(field(1, k)->text(), m_windows->field(k)->text());
        // The second occasion had a score before the copy and must still have it afterwards.
        QCOMPARE(field(2, 1)->text(), QStringLiteral("90"));
    }

    // Compute appends exactly the engine's section for the same request, and
    // the results hold a report that has not been saved.
    void computeAppendsTheEnginesSection_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("criterion");
        // The method number serves both as the ChangeMethod value and as the position in the radio
        // group, so the enum and the buttons must keep the same order. The criterion is likewise a
        // position in its group, not a percentage.
        QTest::newRow("reliable change, 5%") << static_cast<int>(ChangeMethod::Rci) << 4;
        QTest::newRow("practice, 15.87%") << static_cast<int>(ChangeMethod::Practice) << 1;
        QTest::newRow("regression, 1%") << static_cast<int>(ChangeMethod::Regression) << 6;
    }
    void computeAppendsTheEnginesSection()
    {
        QFETCH(int, method);
        QFETCH(int, criterion);
        const QStringList first { QStringLiteral("85"), QStringLiteral("100"), QStringLiteral("92"),
            QStringLiteral("104"), QStringLiteral("96"), QStringLiteral("94") };
        // The third index has no second score. The sixth has both scores but no norms in the
        // illustrative set, so the methods that need a data set also meet a scored index without
        // norms.
        const QStringList second { QStringLiteral("78"), QStringLiteral("97"), QString(),
            QStringLiteral("99.5"), QStringLiteral("80"), QStringLiteral("88") };
        typeScores(1, first);
        typeScores(2, second);
        group("rdgMethod")->setItemIndex(method);
        group("rdgCriterion")->setItemIndex(criterion);
        // The request is built from the same strings that were typed, not read back from the
        // window, so a field wired to the wrong index would show up as a difference.
        kelvane::RepeatAssessmentRequest request;
        for (int k = 0; k < 6; ++k) {
            request.first[k] = first[k].toStdString();
            request.second[k] = second[k].toStdString();
        }
        request.method = static_cast<ChangeMethod>(method);
        request.criterion = criterion;
        if (kelvane::NeedsRetestData(request.method)) {
            // The window gets the set through a file while the request takes it from memory, so
            // equal sections also require the set to survive being written and read.
            QVERIFY(m_window->openDataSet(writeDataSet(illustrativeSet(), "set.json")));
            request.dataSet = illustrativeSet();
        }
        QTest::mouseClick(button("cmdCompute"), Qt::LeftButton);
        // Messages are compared before the lines, so a refusal shows its own text in the failure
        // and not just a missing section.
        QCOMPARE(messagesOf(*m_recorder), QStringList());
        QCOMPARE(m_windows->resultLines(), sectionLines(request));
        QVERIFY(m_windows->results.holdsUnsavedReports());
        QVERIFY(m_windows->results.isVisible());
    }

    // The section's change chart goes with the report the section follows:
    // Save as PDF and Print put its page after that report's profile chart,
    // and a later Compute's report has none. The chart shows the engine's
    // figures: both occasions and the declines.
    void theChangeChartFollowsTheReportThatHoldsTheSection()
    {
        const QStringList worksheetScores { "85", "100", "92", "104", "96", "94" };
        for (int k = 1; k <= 6; ++k)
            QTest::keyClicks(m_windows->field(k), worksheetScores[k - 1]);
        // The sequence is worksheet report, repeat section, worksheet report. The change section
        // must join the first report, and the second shows that it does not carry over.
        m_windows->compute();
        typeScores(1, { "85", "100", "92", "104", "96", "94" });
        typeScores(2, { "70", "98", "", "101", "75", "88" });
        group("rdgMethod")->setItemIndex(static_cast<int>(ChangeMethod::Rci));
        QTest::mouseClick(button("cmdCompute"), Qt::LeftButton);
        QCOMPARE(messagesOf(*m_recorder), QStringList());
        m_windows->compute();

        const std::vector<kelvane::ReportSection> sections = m_windows->results.reportSections();
        QCOMPARE(sections.size(), std::size_t { 2 });
        QVERIFY(sections[0].text.contains(QLatin1String("REPEAT ASSESSMENT")));
        QVERIFY(!sections[1].text.contains(QLatin1String("REPEAT ASSESSMENT")));
        QCOMPARE(sections[0].changeCharts.size(), std::size_t { 1 });
        QCOMPARE(sections[1].changeCharts.size(), std::size_t { 0 });

        // Method and criterion keep the request's defaults. The comparison of declines relies on
        // these agreeing with the method chosen above and with the criterion the window starts
        // with.
        kelvane::RepeatAssessmentRequest request;
        request.first = { "85", "100", "92", "104", "96", "94" };
        request.second = { "70", "98", "", "101", "75", "88" };
        // The figures are copied because the result they come from is a temporary that is gone at
        // the end of this statement.
        const kelvane::ChangeFigures figures = *kelvane::ComputeRepeatAssessment(request).figures;
        const kelvane::ChangeChartModel& chart = sections[0].changeCharts.front().chart;
        for (int k = 0; k < 6; ++k) {
            const auto& change = figures.indexes[static_cast<std::size_t>(k)];
            const kelvane::ChangeColumn& column = chart.indexes[static_cast<std::size_t>(k)];
            QCOMPARE(column.analysed, change.has_value());
            // The third index has an empty second score, so it has no change to compare; the check
            // above has already required its column to be marked as not analysed.
            if (!change)
                continue;
            QCOMPARE(static_cast<double>(column.first.score), change->first);
            QCOMPARE(static_cast<double>(column.second.score), change->second);
            QCOMPARE(column.decline, change->decline);
            QCOMPARE(column.second.marker == kelvane::PointMarker::DownTriangle, change->decline);
        }
        // The loop would also pass if nothing declined. These two fall furthest, 85 to 70 and 96
        // to 75, and make sure the decline marker is really exercised.
        QVERIFY(chart.indexes[0].decline && chart.indexes[4].decline);
        QCOMPARE(sections[0].changeCharts.front().caption.front(),
            QStringLiteral("Change chart of the repeat assessment before this page"));
    }

    // A refused score names its occasion and takes the focus back to it.
    void aRefusedScoreSendsTheFocusToItsOccasionsField()
    {
        typeScores(1, { QStringLiteral("85"), QStringLiteral("100"), QStringLiteral("92") });
        // A minus sign can be typed, so "1-0" gets into the field and is refused only on Compute.
        // Typing then goes on to the third field, so the focus has to be moved back.
        typeScores(2, { QStringLiteral("80"), QStringLiteral("1-0"), QStringLiteral("92") });
        // QApplication::focusWidget reports a widget only in the active window, so the window has
        // to be on screen before the focus can be checked.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(button("cmdCompute"), Qt::LeftButton);
        QVERIFY(!m_recorder->messages.empty());
        QCOMPARE(m_windows->results.lineCount(), 0);
        QCOMPARE(QApplication::focusWidget(), field(2, 2));
    }

    // The scores go to their own private file beside the data file, and a
    // window made afterwards starts with them.
    void theScoresAreKeptForTheNextStart()
    {
        typeScores(1, { QStringLiteral("85"), QStringLiteral("100") });
        typeScores(2, { QStringLiteral("80"), QStringLiteral("99") });
        QTest::mouseClick(button("cmdCompute"), Qt::LeftButton);
        const std::string path = m_window->scoresFilePath();
        QCOMPARE(QString::fromStdString(path), m_folder->filePath(QStringLiteral("KelvaneRepeat.txt")));
        // Owner read and write only, with no access for group or others.
        QCOMPARE(kelvane::test_support::FileModeOf(path), mode_t(0600));
        openWindow();
        QCOMPARE(field(1, 2)->text(), QStringLiteral("100"));
        QCOMPARE(field(2, 1)->text(), QStringLiteral("80"));
        // A field that was never filled comes back empty, so the stored scores keep their
        // positions.
        QCOMPARE(field(2, 3)->text(), QString());
    }

    void anOpenedDataSetIsShownAndListedAsRecentlyUsed()
    {
        RetestDataSet other = illustrativeSet();
        other.name = "Other set";
        const QString firstPath = writeDataSet(illustrativeSet(), "first.json");
        const QString otherPath = writeDataSet(other, "other.json");
        // The chooser supplies a path where a file dialog would otherwise wait for a user. It
        // belongs to this window and is not set again on the one opened later.
        m_window->setOpenPathChooser([&](QWidget*, const QString&) { return firstPath; });
        QTest::mouseClick(button("cmdOpenDataSet"), Qt::LeftButton);
        QCOMPARE(labelText("lblDataSetName"), QStringLiteral("Test set"));
        QCOMPARE(labelText("lblDataSetCitation"), QStringLiteral("Illustrative numbers, not from any study"));
        QVERIFY(m_window->openDataSet(otherPath));
        QCOMPARE(labelText("lblDataSetName"), QStringLiteral("Other set"));

        // A new window lists them most recent first; choosing one opens it.
        openWindow();
        auto* recent = TwoWindows::control<QComboBox>(*m_window, QStringLiteral("cboRecent"));
        // The two files stand at positions 1 and 2, after one entry at position 0.
        QCOMPARE(recent->count(), 3);
        QCOMPARE(recent->itemData(1).toString(), otherPath);
        QCOMPARE(recent->itemData(2).toString(), firstPath);
        // The signal is emitted directly because QComboBox sends activated only for a user's
        // choice, not when code sets the current index.
        recent->activated(2);
        QCOMPARE(labelText("lblDataSetName"), QStringLiteral("Test set"));
        // Opening the older file moves it to the front: it was at position 2 and is now at 1.
        QCOMPARE(recent->itemData(1).toString(), firstPath);
        QCOMPARE(messagesOf(*m_recorder), QStringList());
    }

    void aRefusedDataSetIsReportedAndChangesNothing()
    {
        // A good set is opened first, so that the last check can tell whether the refused file
        // replaced it.
        QVERIFY(m_window->openDataSet(writeDataSet(illustrativeSet(), "good.json")));
        const QString bad = m_folder->filePath(QStringLiteral("bad.json"));
        writeFile(bad, "{\"kelvane_retest_data\": 1, \"colour\": 3}");
        QVERIFY(!m_window->openDataSet(bad));
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
        QCOMPARE(m_recorder->messages[0].kind, MessageKind::Error);
        QVERIFY(QString::fromStdString(m_recorder->messages[0].text)
                    .startsWith(QStringLiteral("Retest data ") + bad));
        QCOMPARE(labelText("lblDataSetName"), QStringLiteral("Test set"));
    }

    // The editor saves what was typed as a file the reader gives back whole,
    // private to its owner, and the window then uses it.
    void theEditorSavesATypedSet()
    {
        const QString saved = m_folder->filePath(QStringLiteral("typed.json"));
        m_window->setSavePathChooser([&](QWidget*, const QString&) { return saved; });
        // The click on the edit button does not return while the modal editor is open, so the
        // typing is queued beforehand and runs inside the editor's own event loop. The captured
        // locals are still alive then, because the test is waiting in that click.
        QTimer::singleShot(0, this, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            const RetestDataSet set = illustrativeSet();
            const std::pair<const char*, std::string> texts[]
                = { { "txtName", set.name }, { "txtCitation", set.citation }, { "txtSample", set.sample },
                      { "txtInterval", set.interval }, { "txtForms", set.forms } };
            for (const auto& [name, text] : texts)
                QTest::keyClicks(TwoWindows::control<QLineEdit>(*editor, QLatin1String(name)),
                    QString::fromStdString(text));
            auto* table = TwoWindows::control<QTableWidget>(*editor, QStringLiteral("tblIndexes"));
            for (int row = 0; row < 6; ++row) {
                // Rows 2 and 5 stay blank, and the file must give them back as unset for the final
                // comparison to hold.
                if (!set.indexes[row])
                    continue;
                const RetestIndexNorms& n = *set.indexes[row];
                const double values[] = { n.m1, n.sd1, n.m2, n.sd2, n.r12, double(n.n) };
                for (int column = 0; column < 6; ++column)
                    table->item(row, column)->setText(QString::number(values[column]));
            }
            // A decimal comma is read as the decimal point.
            table->item(0, 4)->setText(QStringLiteral("0,76"));
            // Nothing here closes the editor, so a successful save has to close it, or the click
            // below would never return.
            QTest::mouseClick(
                TwoWindows::control<QPushButton>(*editor, QStringLiteral("cmdSave")), Qt::LeftButton);
        });
        QTest::mouseClick(button("cmdEditDataSet"), Qt::LeftButton);
        QCOMPARE(messagesOf(*m_recorder), QStringList());
        QVERIFY(kelvane::ReadRetestDataFile(saved.toStdString()) == illustrativeSet());
        QCOMPARE(kelvane::test_support::FileModeOf(saved.toStdString()), mode_t(0600));
        QCOMPARE(labelText("lblDataSetName"), QStringLiteral("Test set"));
    }

    // A set the reader would refuse is reported in the editor, with the
    // reader's message, and no file is written.
    void theEditorRefusesASetTheReaderWouldRefuse()
    {
        const QString saved = m_folder->filePath(QStringLiteral("refused.json"));
        m_window->setSavePathChooser([&](QWidget*, const QString&) { return saved; });
        QTimer::singleShot(0, this, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            // Every text field gets something, so that the numbers are the only reason for a
            // refusal.
            for (const char* name : { "txtName", "txtCitation", "txtSample", "txtInterval", "txtForms" })
                QTest::keyClicks(
                    TwoWindows::control<QLineEdit>(*editor, QLatin1String(name)), QStringLiteral("x"));
            auto* table = TwoWindows::control<QTableWidget>(*editor, QStringLiteral("tblIndexes"));
            // The second column is the first occasion's SD; its 0 is the one value out of range,
            // and the expected message names it as sd1.
            const char* row[] = { "100", "0", "100", "15", "0.7", "50" };
            for (int column = 0; column < 6; ++column)
                table->item(0, column)->setText(QLatin1String(row[column]));
            QTest::mouseClick(
                TwoWindows::control<QPushButton>(*editor, QStringLiteral("cmdSave")), Qt::LeftButton);
            // The editor stays open after a refusal, so it is dismissed here; otherwise the click
            // that opened it would not return.
            editor->reject();
        });
        QTest::mouseClick(button("cmdEditDataSet"), Qt::LeftButton);
        QCOMPARE(messagesOf(*m_recorder),
            QStringList { shownAs(
                MessageKind::Error, "Retest data (the edited set): indexes.IM.sd1: an SD not above 0") });
        QVERIFY(!QFile::exists(saved));
    }

    void theWorksheetsMenuOpensTheWindow()
    {
        m_windows->worksheet.setRepeatAssessmentWindow(m_window.get());
        // Qt delivers a shortcut only to an active window, so the worksheet must be showing before
        // Ctrl+R is sent.
        QVERIFY(m_windows->showWorksheet());
        QTest::keyClick(&m_windows->worksheet, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(m_window->isVisible());
    }
};

// This creates the QApplication and runs the slots. The class is declared in a source file, so its
// generated moc code has to be included after it.
QTEST_MAIN(RepeatAssessmentWindowTest)
#include "repeat_assessment_window_test.moc"
