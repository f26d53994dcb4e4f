// The worksheet window and the flow between the two windows: layout, the
// description, focus on showing, the notes box, Clear Data, the exit
// confirmation, the close box, Enter on the buttons and the names screen
// readers read.
#include "TemplateForm/window/DescriptionText.h"
#include "TemplateForm/window/LimitedMemo.h"
#include "TemplateForm/window/RadioGroup.h"
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/ResultsChartCommands.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "settings/Settings.h"
#include "tests/ProfileChart/HandFilledRun.h"
#include "tests/gui/AccessibleNames.h"
#include "tests/support/RecordingPlatform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <map>
#include <memory>

using kelvane::LimitedMemo;
using kelvane::RadioGroup;
using kelvane::TfrmTemplate;
using kelvane::TfrmTemplateResults;
using kelvane::test_support::accessibleName;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::unnamedFocusableControls;

// Lets SaveChoice be the type of a test data column, which QTest stores by its meta type. The
// macro has to stand outside any namespace and before the first addColumn with the type.
Q_DECLARE_METATYPE(kelvane::SaveChoice)

namespace {

// Records whether the application was asked to end its event loop.
class QuitWatcher final : public QObject {
public:
    // Stays true once set, so a quit asked for at any moment while the filter is installed is
    // kept.
    bool quitRequested = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object sees the events of other objects too, hence the check
        // that the application itself is the receiver.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            quitRequested = true;
        // The event is passed on, so the quit still takes effect as in the running program.
        return false;
    }
};

// Runs action inside the event loop, where asking the application to quit
// takes effect, and tells whether it asked. The loop ends right after the
// action in any case.
bool quitRequestedBy(const std::function<void()>& action)
{
    // Lives on the stack: Qt drops the filter by itself when the watcher is destroyed on return.
    QuitWatcher watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
    QTimer start;
    QTimer stop;
    start.setSingleShot(true);
    stop.setSingleShot(true);
    // Uses exit() because quit() is a request that can arrive as a Quit event, which the watcher
    // would count as the action's own.
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    // The second timer is started after the action has returned, so the loop gets one more pass
    // for what the action set off. If the action has ended the loop already, that timer has
    // nothing left to do.
    QObject::connect(&start, &QTimer::timeout, [&] {
        action();
        stop.start(0);
    });
    // Started before exec(), but a timer fires only from the event loop, so the action is sure to
    // run inside it.
    start.start(0);
    QCoreApplication::exec();
    // A quit posted rather than sent is delivered here, not in a later test.
    QCoreApplication::sendPostedEvents();
    return watcher.quitRequested;
}

// Delivers a close request as the window manager does (the close box,
// Alt+F4): a spontaneous close event. Tells whether the window accepted it.
bool windowManagerClose(QWidget* window)
{
    QCloseEvent request;
    // A close event from the program itself is not spontaneous. The mark is what tells a user's
    // close box from a close() call in the code.
    QSpontaneKeyEvent::setSpontaneous(&request);
    // Calls notify() directly because sendEvent() would clear the spontaneous mark again.
    // Delivering the event does not hide the window; the result tells just whether the window
    // would let itself be closed.
    QApplication::instance()->notify(window, &request);
    return request.isAccepted();
}

// Gives a focus position a readable name. A radio button is named by its group and text, such as
// "Bonferroni/Do NOT apply sequential Bonferroni correction", and must have a parent widget; a
// null widget, when nothing has the focus, gives "(none)".
QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    if (const auto* item = qobject_cast<const QRadioButton*>(widget))
        return item->parentWidget()->objectName() + QLatin1Char('/') + item->text();
    return widget->objectName();
}

} // namespace

// Works on both windows without running Compute: reports are put into the results window directly,
// which keeps these tests quick.
class WorksheetWindowTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    // Gives the worksheet a data folder of its own, empty at the start of each test, so no earlier
    // test's scores are restored.
    std::unique_ptr<QTemporaryDir> m_dataFileFolder;
    // The two windows are given plain pointers to each other in init(); neither pointer owns its
    // window, these members do.
    std::unique_ptr<TfrmTemplate> m_worksheet;
    std::unique_ptr<TfrmTemplateResults> m_results;

    // Finds a control by its type and object name. A wrong name ends the whole test program with
    // that name in the message, so callers may use the result without a check for null.
    template <class T> T* control(const char* name) const
    {
        T* found = m_worksheet->findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // k runs from 1 to 6 and gives the object names txtInput1 to txtInput6.
    QLineEdit* field(int k) const
    {
        return control<QLineEdit>(qPrintable(QStringLiteral("txtInput%1").arg(k)));
    }
    LimitedMemo* notes() const { return control<LimitedMemo>("memoComments"); }
    RadioGroup* group(const char* name) const { return control<RadioGroup>(name); }

    bool showWorksheet()
    {
        m_worksheet->show();
        m_worksheet->activateWindow();
        // False if the window does not become active in time. Tests that ask
        // QApplication::focusWidget() need this wait, since without an active window the
        // application has no focus widget.
        return QTest::qWaitForWindowActive(m_worksheet.get());
    }

    // Sets every part of the worksheet and the report view away from its
    // start state.
    void fillEverything()
    {
        // The fields get 91 to 96, a different score in each, so that exchanged fields would show.
        for (int k = 1; k <= 6; ++k)
            m_worksheet->setFieldText(k, std::to_string(90 + k));
        notes()->setPlainText(QStringLiteral("Referred by GP\nRetest in 2027"));
        // The start choices are 1, 0 and 4; here they become 0, 1 and 6, so a reset of any group
        // would be seen.
        group("Pairs_vs_Deviations")->setItemIndex(0);
        group("Bonferroni")->setItemIndex(1);
        group("RadioGroup1")->setItemIndex(6);
        // Adds text but no computed report, so the results do not count as unsaved and leaving
        // asks the plain Exit question.
        m_results->appendLines({ "Report line 1", "Report line 2" });
    }

    // A Compute's report in the results, as the worksheet's Compute leaves it.
    void computeAReport()
    {
        m_results->appendLines({ "Computed report" });
        // It is this call, not the text above, that makes the results hold an unsaved report.
        // Tests that need the question about unsaved reports use this method and not
        // fillEverything().
        m_results->addCompute(kelvane::test_support::RunWithIndexes({ { 1, 74, 63.8, 84.2, 4.2 } }), {});
    }

    // The values repeat those of fillEverything() and have to change with them. A failing
    // comparison marks the test as failed but returns from this method alone; the calling test
    // goes on.
    void verifyEverythingKept()
    {
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(m_worksheet->fieldText(k), std::to_string(90 + k));
        QCOMPARE(notes()->toPlainText(), QStringLiteral("Referred by GP\nRetest in 2027"));
        QCOMPARE(m_worksheet->pairsVsDeviationsIndex(), 0);
        QCOMPARE(m_worksheet->bonferroniIndex(), 1);
        QCOMPARE(m_worksheet->criterionIndex(), 6);
        // The text of the results ends each line with a line break, the last one too.
        QCOMPARE(m_results->text(), std::string("Report line 1\nReport line 2\n"));
    }

private slots:
    void init()
    {
        // Comes before the windows, so that a message or question they raise reaches the recorder
        // from the start.
        m_recorder = std::make_unique<RecordingPlatform>();
        m_dataFileFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dataFileFolder->isValid());
        m_worksheet = std::make_unique<TfrmTemplate>(m_dataFileFolder->path().toStdString());
        m_results = std::make_unique<TfrmTemplateResults>();
        // Both directions are needed: the worksheet asks about the reports in the results before
        // it closes, and Return in the results brings the worksheet back.
        m_worksheet->setResultsWindow(m_results.get());
        m_results->setWorksheet(m_worksheet.get());
    }

    void cleanup()
    {
        // Destroys in the opposite order of init(), so the folder and the recorder outlast both
        // windows.
        m_results.reset();
        m_worksheet.reset();
        m_dataFileFolder.reset();
        m_recorder.reset();
    }

    void creationSetsTheWorksheetSettingsCaptionAndFixedSize()
    {
        // One shown score field per Index, no more and no fewer: the fields
        // the data file keeps and the report's score table lists.
        int shownFields = 0;
        for (const QLineEdit* field : m_worksheet->findChildren<QLineEdit*>()) {
            // isVisibleTo() tells whether the field would be shown if its window were. isVisible()
            // would be false for each of them, as the window is not shown in this test.
            if (field->objectName().startsWith(QStringLiteral("txtInput")))
                shownFields += field->isVisibleTo(m_worksheet.get()) ? 1 : 0;
        }
        QCOMPARE(shownFields, kelvane::kIndexCount);
        QCOMPARE(m_worksheet->windowTitle(), QString::fromStdString(kelvane::AppTitle));
        // The client area as drawn under the Help menu's bar.
        const QSize designed(792, 573 + m_worksheet->findChild<QMenuBar*>()->sizeHint().height());
        QCOMPARE(m_worksheet->size(), designed);
        // Equal minimum and maximum sizes are what fixes the size; the missing maximize button
        // below goes with it.
        QCOMPARE(m_worksheet->minimumSize(), designed);
        QCOMPARE(m_worksheet->maximumSize(), designed);
        QVERIFY(!(m_worksheet->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_worksheet->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(m_worksheet->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(m_recorder->messages.empty());
    }

    void scoreFieldsStartEmptyUnderTheirCaptions()
    {
        const char* const captions[] = {
            "Immediate Memory Index score:",
            "Visuospatial/Constructional Index score:",
            "Language Index score:",
            "Attention Index score:",
            "Delayed Memory Index score:",
            "Total Scale Index score:",
        };
        // The captions are numbered from 0 and the fields from 1, so field 6, the Total Scale,
        // takes captions[5].
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(m_worksheet->fieldCaption(k), std::string(captions[k - 1]));
            QCOMPARE(m_worksheet->fieldText(k), std::string());
        }
        QCOMPARE(m_worksheet->commentsCaption(), std::string("User's Notes:"));
        // Empty notes give no line at all, not one empty line.
        QVERIFY(m_worksheet->notesLines().empty());
    }

    void captionsFitBesideTheControlsThatFollowThem()
    {
        QVERIFY(showWorksheet());
        const auto* caption = control<QLabel>("lblComments");
        // The right end of the caption's text, in the window's coordinates, must not pass the left
        // edge of the notes box. sizeHint() gives the width the text needs; the label's own width
        // could already be too small for it.
        QVERIFY(
            caption->mapTo(m_worksheet.get(), QPoint(caption->sizeHint().width(), 0)).x() <= notes()->x());
        for (int k = 1; k <= 6; ++k) {
            const QLabel* label = control<QLabel>(qPrintable(QStringLiteral("Label%1").arg(k)));
            QVERIFY2(label->x() + label->sizeHint().width() <= field(k)->x(), qPrintable(label->text()));
        }
        // An item or button narrower than its size hint would have its text cut off.
        for (const char* name : { "Pairs_vs_Deviations", "Bonferroni", "RadioGroup1" })
            for (const QRadioButton* item : group(name)->items())
                QVERIFY2(item->sizeHint().width() <= item->width(), qPrintable(item->text()));
        for (const char* name : { "cmdCompute", "btnclearData", "ExitBtn" }) {
            const auto* button = control<QPushButton>(name);
            QVERIFY2(button->sizeHint().width() <= button->width(), name);
        }
    }

    // The order of the items is part of the expected data, because the choice is read by position.
    // The start choices are deviations, no correction, and 5% as item 4.
    void optionGroupsOfferTheirChoicesWithTheStartChoice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("chosen");
        QTest::newRow("Pairs_vs_Deviations") << "Pairs_vs_Deviations"
                                             << "Base analysis of differences on..."
                                             << QStringList { "PAIRWISE comparisons of Indexes",
                                                    "DEVIATIONS from an individual's mean Index score" }
                                             << 1;
        QTest::newRow("Bonferroni") << "Bonferroni"
                                    << "When testing for reliability of differences ..."
                                    << QStringList { "Do NOT apply sequential Bonferroni correction",
                                           "DO apply sequential Bonferroni correction" }
                                    << 0;
        QTest::newRow("RadioGroup1") << "RadioGroup1"
                                     << "Criterion for abnormally low score / large difference..."
                                     << QStringList { "25% of normative population",
                                            "15.87% of normative population (corresponds to one SD)",
                                            "15% of normative population", "10% of normative population",
                                            "5% of normative population", "2% of normative population",
                                            "1% of normative population" }
                                     << 4;
    }
    void optionGroupsOfferTheirChoicesWithTheStartChoice()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        QFETCH(int, chosen);
        const RadioGroup* options = group(qPrintable(name));
        QCOMPARE(options->title(), caption);
        QStringList shown;
        for (const QRadioButton* item : options->items())
            shown << item->text();
        // Compares the whole list, so a missing, added or moved item fails as well as a changed
        // text.
        QCOMPARE(shown, items);
        QCOMPARE(options->itemIndex(), chosen);
    }

    void chosenItemsAreReadByPosition()
    {
        QVERIFY(showWorksheet());
        // The clicked items all differ from the start choices 4, 1 and 0, so an accessor that went
        // on returning its start value would fail.
        QTest::mouseClick(group("RadioGroup1")->items()[6], Qt::LeftButton);
        QTest::mouseClick(group("Pairs_vs_Deviations")->items()[0], Qt::LeftButton);
        QTest::mouseClick(group("Bonferroni")->items()[1], Qt::LeftButton);
        QCOMPARE(m_worksheet->criterionIndex(), 6);
        QCOMPARE(m_worksheet->pairsVsDeviationsIndex(), 0);
        QCOMPARE(m_worksheet->bonferroniIndex(), 1);
    }

    void descriptionOpensWithTheCitationAndScrolls()
    {
        const auto* description = control<QPlainTextEdit>("DescripFld");
        const std::string text = description->toPlainText().toStdString();
        // The view must hand the text back unchanged, so the checks below hold for the text on the
        // screen too.
        QCOMPARE(text, kelvane::descriptionText());
        // Two blanks follow the citation. The comparison covers the opening up to this sentence.
        const std::string opening = "This program accompanies the following paper: " + kelvane::CitationText()
            + "  The program reproduces the RBANS Index scores entered by the user";
        QCOMPARE(text.substr(0, opening.size()), opening);
        // The version and the day of this build, not a fixed old date.
        const QRegularExpressionMatch ending
            = QRegularExpression(QStringLiteral("implemented in this computer program\\.  \\(Kelvane "
                                                "(\\d+\\.\\d+\\.\\d+), built (\\d{4}-\\d{2}-\\d{2})\\)\\.$"))
                  .match(QString::fromStdString(text));
        QVERIFY2(ending.hasMatch(), text.c_str());
        QCOMPARE(ending.captured(1), QStringLiteral(KELVANE_PROJECT_VERSION));
        const QDate built = QDate::fromString(ending.captured(2), Qt::ISODate);
        // The day of grace allows for a build day taken in a time zone ahead of this machine's: a
        // build dated the 5th can be tested while it is still the 4th here.
        QVERIFY(built.isValid() && built <= QDate::currentDate().addDays(1));
        // The three places where a single blank follows a sentence.
        for (const char* seam : { "as the case. For example", "have been performed. Finally, the program",
                 "saved to a file. Please refer" })
            QVERIFY2(text.find(seam) != std::string::npos, seam);
        // Elsewhere two blanks follow a sentence; this is one such place.
        QVERIFY(text.find("rank).  The program also") != std::string::npos);
        // More than 550 characters is the length from which the scroll bar is shown, so the real
        // text has to be past it for the next check.
        QVERIFY(text.size() > 550);
        QCOMPARE(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(description->isReadOnly());
        // A click can give the description the focus, the Tab key cannot; so it is missing from
        // the Tab order checked further down.
        QCOMPARE(description->focusPolicy(), Qt::ClickFocus);
    }

    void descriptionScrollBarFollowsItsLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<Qt::ScrollBarPolicy>("policy");
        // The limit lies between 550 and 551 characters. It goes by the length of the text, not by
        // whether the text fills the view.
        QTest::newRow("empty") << 0 << Qt::ScrollBarAlwaysOff;
        QTest::newRow("550") << 550 << Qt::ScrollBarAlwaysOff;
        QTest::newRow("551") << 551 << Qt::ScrollBarAlwaysOn;
    }
    void descriptionScrollBarFollowsItsLength()
    {
        QFETCH(int, length);
        QFETCH(Qt::ScrollBarPolicy, policy);
        auto* description = control<QPlainTextEdit>("DescripFld");
        // Replaces the long text that had the bar switched on, so the shorter rows show that the
        // bar also goes away again.
        description->setPlainText(QString(length, QLatin1Char('x')));
        QCOMPARE(description->verticalScrollBarPolicy(), policy);
    }

    void showingWithoutAFirstScoreFocusesTheFirstField()
    {
        // A score in the last field alone does not matter: the rule looks at the first field,
        // which is empty here.
        m_worksheet->setFieldText(6, "102");
        QVERIFY(showWorksheet());
        QCOMPARE(QApplication::focusWidget(), field(1));
    }

    void showingWithAFirstScoreFocusesTheTotalScaleWithItsTextSelected()
    {
        m_worksheet->setFieldText(1, "100");
        m_worksheet->setFieldText(6, "102");
        QVERIFY(showWorksheet());
        QCOMPARE(QApplication::focusWidget(), field(6));
        // With the text selected, the next key typed replaces the old Total Scale score.
        QCOMPARE(field(6)->selectedText(), QStringLiteral("102"));
    }

    void returnFromTheResultsAppliesTheShowRuleToTheFieldsAsTheyAre()
    {
        QVERIFY(showWorksheet());
        QCOMPARE(QApplication::focusWidget(), field(1));
        m_results->show();
        m_worksheet->hide();
        // The fields change while the window is hidden. At the first showing the focus went to
        // field 1, so reaching field 6 now proves that the rule is applied anew at each return and
        // not remembered.
        m_worksheet->setFieldText(1, "95");
        m_worksheet->setFieldText(6, "88");
        m_results->findChild<QPushButton*>(QStringLiteral("cmdReturn"))->click();
        QVERIFY(!m_results->isVisible());
        QVERIFY(m_worksheet->isVisible());
        // Asks the window and not the application, because the test does not wait for the
        // worksheet to become active again.
        QCOMPARE(m_worksheet->focusWidget(), field(6));
        QCOMPARE(field(6)->selectedText(), QStringLiteral("88"));
    }

    void scoreFieldSelectsItsTextOnReceivingTheFocus()
    {
        m_worksheet->setFieldText(2, "95.5");
        QVERIFY(showWorksheet());
        QTest::keyClick(field(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(2));
        QCOMPARE(field(2)->selectedText(), QStringLiteral("95.5"));
        // Typed over the selection, so 87 replaces 95.5 and is not added to it.
        QTest::keyClicks(field(2), "87");
        QCOMPARE(field(2)->text(), QStringLiteral("87"));
    }

    void tabKeyFollowsTheWorksheetOrder()
    {
        QVERIFY(showWorksheet());
        QCOMPARE(QApplication::focusWidget(), field(1));
        QStringList visited;
        // Twelve stops follow the first field, and the thirteenth Tab comes back to it, which
        // shows that the order is a closed ring.
        for (int step = 0; step < 13; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << describe(QApplication::focusWidget());
        }
        // A radio group is a single stop, at its chosen item. Tab also leaves the notes box, where
        // it could otherwise insert a tab character.
        const QStringList expected = {
            "txtInput2",
            "txtInput3",
            "txtInput4",
            "txtInput5",
            "txtInput6",
            "RadioGroup1/5% of normative population",
            "Pairs_vs_Deviations/DEVIATIONS from an individual's mean Index score",
            "Bonferroni/Do NOT apply sequential Bonferroni correction",
            "memoComments",
            "cmdCompute",
            "btnclearData",
            "ExitBtn",
            "txtInput1",
        };
        QCOMPARE(visited, expected);
    }

    void arrowKeysMoveTheChoiceAndTabEntersTheGroupAtIt()
    {
        QVERIFY(showWorksheet());
        const QList<QRadioButton*>& criteria = group("RadioGroup1")->items();
        criteria[4]->setFocus();
        // Moving with an arrow key also chooses: from item 4, the start choice, Down goes to item
        // 5, and the accessor follows.
        QTest::keyClick(criteria[4], Qt::Key_Down);
        QCOMPARE(m_worksheet->criterionIndex(), 5);
        field(6)->setFocus();
        QTest::keyClick(field(6), Qt::Key_Tab);
        // Tab enters at the new choice, item 5, and not at the first item or at the start choice.
        QCOMPARE(QApplication::focusWidget(), criteria[5]);
    }

    void notesBoxGrowsOnEnterAndShrinksOnLeaving()
    {
        QVERIFY(showWorksheet());
        // The box has two heights: 25 at rest and 70 when it is grown. Receiving the focus while
        // empty is not enough to make it grow.
        QCOMPARE(notes()->height(), 25);
        notes()->setFocus();
        QCOMPARE(notes()->height(), 25);
        QTest::keyClick(notes(), Qt::Key_Return);
        // The empty line after the break is not counted as displayed, yet the box has grown. A
        // text of one line without a break has the same count of 1 and stays at 25.
        QCOMPARE(notes()->displayedLineCount(), 1);
        QCOMPARE(notes()->height(), 70);
        // Leaving the box shrinks it whatever it holds; coming back to notes of more than one line
        // below makes it grow again.
        field(1)->setFocus();
        QCOMPARE(notes()->height(), 25);

        notes()->setPlainText(QStringLiteral("first\nsecond"));
        notes()->setFocus();
        QCOMPARE(notes()->height(), 70);
        // The grown box has the position and width given here; the extra height extends it
        // downwards from there.
        QCOMPARE(notes()->width(), 666);
        QCOMPARE(notes()->pos(), QPoint(112, 110));
    }

    void notesBoxCountsWrappedLines()
    {
        QVERIFY(showWorksheet());
        notes()->setFocus();
        QTest::keyClicks(notes(), "one line");
        QCOMPARE(notes()->displayedLineCount(), 1);
        QCOMPARE(notes()->height(), 25);
        // 150 wide letters without a blank cannot fit on one line, so the box grows with no line
        // break typed. With the 8 characters before them they stay below the box's limit.
        QTest::keyClicks(notes(), QString(150, QLatin1Char('w')));
        QVERIFY(notes()->displayedLineCount() > 1);
        QCOMPARE(notes()->height(), 70);
    }

    // The limit is 250, and a line break counts as two. After 248 characters a break fits exactly;
    // after 249 it would make 251 and is refused, although the text read back holds one character
    // for it.
    void notesBoxRefusesTheCharacterPastItsLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        const QString full(250, QLatin1Char('n'));
        const QString line248 = QString(248, QLatin1Char('n'));
        const QString line249 = QString(249, QLatin1Char('n'));
        QTest::newRow("249 + 1 accepted") << QString(249, QLatin1Char('n')) << int(Qt::Key_N) << full;
        QTest::newRow("251st refused") << full << int(Qt::Key_N) << full;
        QTest::newRow("line break into the last two") << line248 << int(Qt::Key_Return) << line248 + "\n";
        QTest::newRow("line break into the last one refused") << line249 << int(Qt::Key_Return) << line249;
        // 247 characters and a break count as 249, so one more letter fits; with 248 and a break
        // the 250 are used up.
        QTest::newRow("after a line break, 250 reached") << QString(247, QLatin1Char('n'))
                + "\n" << int(Qt::Key_N) << QString(247, QLatin1Char('n')) + "\nn";
        QTest::newRow("after a line break, 251st refused") << QString(248, QLatin1Char('n'))
                + "\n" << int(Qt::Key_N) << QString(248, QLatin1Char('n')) + "\n";
    }
    void notesBoxRefusesTheCharacterPastItsLimit()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(QString, after);
        QVERIFY(showWorksheet());
        notes()->setPlainText(before);
        // Setting the text leaves the cursor at the start, while the rows are about a character
        // added at the end.
        notes()->moveCursor(QTextCursor::End);
        notes()->setFocus();
        QTest::keyClick(notes(), static_cast<Qt::Key>(key));
        QCOMPARE(notes()->toPlainText(), after);
    }

    void notesBoxTakesTypedTextUpToItsLimit()
    {
        QVERIFY(showWorksheet());
        notes()->setFocus();
        // Of 260 typed characters the last ten are refused one by one; the first 250 stay.
        QTest::keyClicks(notes(), QString(260, QLatin1Char('k')));
        QCOMPARE(notes()->toPlainText(), QString(250, QLatin1Char('k')));
        // Typing over a selection replaces it within the limit.
        notes()->moveCursor(QTextCursor::Start);
        // Selects the first character of a full box. Typing over it takes one away and adds one,
        // so the count stays at 250 and the key is accepted.
        notes()->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
        QTest::keyClick(notes(), Qt::Key_Z);
        QCOMPARE(notes()->toPlainText(), QLatin1Char('z') + QString(249, QLatin1Char('k')));
    }

    void notesBoxPastesOnlyWhatFits()
    {
        QVERIFY(showWorksheet());
        // 246 characters leave four places. From the clipboard text "ab" takes two and the line
        // break two, so "cdef" is dropped.
        notes()->setPlainText(QString(246, QLatin1Char('p')));
        notes()->moveCursor(QTextCursor::End);
        // The clipboard's \r\n is one line break, not two, and comes back from the box as a single
        // \n.
        QApplication::clipboard()->setText(QStringLiteral("ab\r\ncdef"));
        notes()->paste();
        // "ab" and the line break take the four places left.
        QCOMPARE(notes()->toPlainText(), QString(246, QLatin1Char('p')) + QStringLiteral("ab\n"));
        // With no place left, a second paste changes nothing.
        notes()->paste();
        QCOMPARE(notes()->toPlainText(), QString(246, QLatin1Char('p')) + QStringLiteral("ab\n"));
    }

    void notesLinesAreSplitAtLineBreaks()
    {
        // A break ends a line and does not begin another: the last \n adds no fourth line, while
        // the two breaks in a row give an empty line between the others.
        notes()->setPlainText(QStringLiteral("Referred by GP\n\nRetest in 2027\n"));
        QCOMPARE(
            m_worksheet->notesLines(), (std::vector<std::string> { "Referred by GP", "", "Retest in 2027" }));
        notes()->setPlainText(QStringLiteral("\n"));
        // A single break is one empty line, in contrast to empty notes, which give none.
        QCOMPARE(m_worksheet->notesLines(), std::vector<std::string> { "" });
    }

    void clearDataEmptiesFieldsAndNotesOnly()
    {
        QVERIFY(showWorksheet());
        fillEverything();
        // Clears what belongs to one person's scores and notes. The three option groups and the
        // reports in the results stay as fillEverything() left them.
        control<QPushButton>("btnclearData")->click();
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(m_worksheet->fieldText(k), std::string());
        QCOMPARE(notes()->toPlainText(), QString());
        QCOMPARE(m_worksheet->pairsVsDeviationsIndex(), 0);
        QCOMPARE(m_worksheet->bonferroniIndex(), 1);
        QCOMPARE(m_worksheet->criterionIndex(), 6);
        QCOMPARE(m_results->text(), std::string("Report line 1\nReport line 2\n"));
        // The focus goes back to the first field, ready for new scores.
        QCOMPARE(QApplication::focusWidget(), field(1));
        QVERIFY(m_recorder->messages.empty());
        // Clear Data acts at once, without asking, even when all the fields and the notes are
        // filled.
        QVERIFY(m_recorder->questions.empty());
    }

    // Both windows have an Exit button, and each is tried with both answers.
    void exitAsksAndEndsOnlyOnYes_data()
    {
        QTest::addColumn<bool>("fromResults");
        QTest::addColumn<bool>("answer");
        QTest::newRow("worksheet, No") << false << false;
        QTest::newRow("worksheet, Yes") << false << true;
        QTest::newRow("results, No") << true << false;
        QTest::newRow("results, Yes") << true << true;
    }
    void exitAsksAndEndsOnlyOnYes()
    {
        QFETCH(bool, fromResults);
        QFETCH(bool, answer);
        // The two branches have different pointer types; the cast to their common base makes the
        // conditional expression valid.
        QWidget* shown = fromResults ? static_cast<QWidget*>(m_results.get()) : m_worksheet.get();
        shown->show();
        fillEverything();
        m_recorder->answer = answer;
        QPushButton* exit = fromResults ? m_results->findChild<QPushButton*>(QStringLiteral("cmdExit"))
                                        : control<QPushButton>("ExitBtn");
        // The click has to happen inside the event loop, where a quit can take effect; the quit
        // must come exactly when the answer is Yes.
        QCOMPARE(quitRequestedBy([exit] { exit->click(); }), answer);
        QCOMPARE(m_recorder->questions, std::vector<std::string> { "Exit from program?" });
        QVERIFY(m_recorder->messages.empty());
        // After a Yes the program would be gone, so what the windows still hold is of interest
        // after a No only.
        if (answer)
            return;
        verifyEverythingKept();
        QVERIFY(shown->isVisible());
    }

    void resultsWindowCloseRequestAsksLikeExit_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void resultsWindowCloseRequestAsksLikeExit()
    {
        QFETCH(bool, answer);
        m_results->show();
        fillEverything();
        m_recorder->answer = answer;
        // Calls the window's own entry point for a close request and not its Exit button, and
        // expects the same question and the same outcome.
        QCOMPARE(quitRequestedBy([this] { m_results->windowManagerCloseRequest(); }), answer);
        QCOMPARE(m_recorder->questions, std::vector<std::string> { "Exit from program?" });
        if (answer)
            return;
        verifyEverythingKept();
        QVERIFY(m_results->isVisible());
    }

    // Tells apart whether the question comes and whether the program ends: with an empty report
    // view it ends without a question.
    void closeBoxAsksOnlyWhileThereIsAReport_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ends");
        QTest::newRow("empty report view: ends at once") << false << false << false << true;
        QTest::newRow("report, No: everything kept") << true << false << true << false;
        QTest::newRow("report, Yes: ends") << true << true << true << true;
    }
    void closeBoxAsksOnlyWhileThereIsAReport()
    {
        QFETCH(bool, report);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ends);
        QVERIFY(showWorksheet());
        fillEverything();
        // fillEverything() has put two lines into the results. The Clear Results button removes
        // them as a user would, without a question, since no computed report is unsaved.
        if (!report)
            m_results->findChild<QPushButton*>(QStringLiteral("cmdClearResults"))->click();
        m_recorder->answer = answer;
        bool accepted = false;
        // Accepted, the close ends the program as the last window closes;
        // refused, only a Yes to the question does.
        const bool quit = quitRequestedBy([&] { accepted = windowManagerClose(m_worksheet.get()); });
        // Either way counts as an end: the delivered event closes nothing by itself, so its
        // acceptance stands for the closing that would follow.
        QCOMPARE(accepted || quit, ends);
        // With a report the close event is refused even after a Yes; the program then ends through
        // the quit that follows the question.
        QCOMPARE(accepted, !report);
        QCOMPARE(m_recorder->questions,
            asked ? std::vector<std::string> { "Exit from program?" } : std::vector<std::string> {});
        QVERIFY(m_recorder->messages.empty());
        if (ends)
            return;
        verifyEverythingKept();
        QVERIFY(m_worksheet->isVisible());
    }

    // Crosses five ways of losing the reports with four outcomes, twenty rows in all. A given path
    // has a meaning for Save... alone; a cancelled save dialog must keep the reports just as
    // Cancel does.
    void unsavedReportsAreAskedAboutBeforeTheyGo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<kelvane::SaveChoice>("answer");
        QTest::addColumn<bool>("savePathGiven"); // the save dialog's answer to Save...
        QTest::addColumn<bool>("goes"); // the program ends, or the results are cleared
        const QStringList ways { "worksheet Exit", "results Exit", "worksheet close box",
            "results close request", "Clear Results" };
        for (const QString& way : ways) {
            const QByteArray row = way.toUtf8();
            QTest::newRow(row + ", Save..., saved") << way << kelvane::SaveChoice::Save << true << true;
            QTest::newRow(row + ", Save..., dialog cancelled")
                << way << kelvane::SaveChoice::Save << false << false;
            QTest::newRow(row + ", Discard") << way << kelvane::SaveChoice::Discard << false << true;
            QTest::newRow(row + ", Cancel") << way << kelvane::SaveChoice::Cancel << false << false;
        }
    }
    void unsavedReportsAreAskedAboutBeforeTheyGo()
    {
        QFETCH(QString, way);
        QFETCH(kelvane::SaveChoice, answer);
        QFETCH(bool, savePathGiven);
        QFETCH(bool, goes);
        QVERIFY(showWorksheet());
        computeAReport();
        // Makes sure of the starting point: without an unsaved report the plain Exit question
        // would be asked and the rows would test something else.
        QVERIFY(m_results->holdsUnsavedReports());
        const QString saved = m_dataFileFolder->filePath(QStringLiteral("kept.txt"));
        // Stands in for the save dialog. An empty path means that the dialog was cancelled. The
        // function refers to local variables, so it may be called during this test only.
        m_results->setSavePathChooser(
            [&](QWidget*, const QString&) { return savePathGiven ? saved : QString(); });
        m_recorder->saveAnswer = answer;
        m_recorder->answer = true; // a Yes to "Exit from program?" would end it

        // The keys have to match the names in the data rows; at() throws for a name that is
        // missing here.
        const std::map<QString, std::function<void()>> ways {
            { "worksheet Exit", [this] { control<QPushButton>("ExitBtn")->click(); } },
            { "results Exit",
                [this] { m_results->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click(); } },
            { "worksheet close box", [this] { windowManagerClose(m_worksheet.get()); } },
            { "results close request", [this] { m_results->windowManagerCloseRequest(); } },
            { "Clear Results",
                [this] { m_results->findChild<QPushButton*>(QStringLiteral("cmdClearResults"))->click(); } },
        };
        const bool quit = quitRequestedBy(ways.at(way));
        // One question, the unsaved reports', and never the Exit question on top.
        QCOMPARE(m_recorder->questions, std::vector<std::string> { kelvane::kUnsavedReportsQuestion });
        QVERIFY(m_recorder->messages.empty());
        // Clear Results must not end the program. It empties the one report line when the reports
        // may go, by a save or by Discard, and leaves it after a cancel.
        if (way == QLatin1String("Clear Results")) {
            QVERIFY(!quit);
            QCOMPARE(m_results->lineCount(), goes ? 0 : 1);
        } else {
            QCOMPARE(quit, goes);
            // The other ways leave the view alone, also when the program is about to end.
            QCOMPARE(m_results->lineCount(), 1);
        }
        // A file appears when Save... was chosen and a path given; Discard, Cancel and a cancelled
        // dialog write none.
        QCOMPARE(QFile::exists(saved), answer == kelvane::SaveChoice::Save && savePathGiven);
        // Ending the program leaves the flag as it is; only a save or a clear resets it.
        const bool written = answer == kelvane::SaveChoice::Save && savePathGiven;
        // For example, Discard at Exit quits with the reports still marked as unsaved, while
        // Discard at Clear Results removes them and the mark with them.
        QCOMPARE(
            m_results->holdsUnsavedReports(), !(written || (way == QLatin1String("Clear Results") && goes)));
    }

    // Either form of saving is enough to settle the question about unsaved reports.
    void savedReportsKeepTheExitQuestion_data()
    {
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("text") << "text";
        QTest::newRow("PDF") << "PDF";
    }
    void savedReportsKeepTheExitQuestion()
    {
        QFETCH(QString, savedAs);
        QVERIFY(showWorksheet());
        computeAReport();
        // The path has no suffix, and the file is looked for under exactly this name.
        const QString saved = m_dataFileFolder->filePath(QStringLiteral("kept"));
        if (savedAs == QLatin1String("text")) {
            m_results->setSavePathChooser([&](QWidget*, const QString&) { return saved; });
            m_results->findChild<QPushButton*>(QStringLiteral("cmdSaveOutput"))->click();
        } else {
            // The PDF goes through the chart commands, which have a path chooser of their own.
            m_results->chartCommands().setPdfPathChooser([&](QWidget*, const QString&) { return saved; });
            m_results->findChild<QAction*>(QStringLiteral("mnuSaveAsPdf"))->trigger();
        }
        QVERIFY(QFile::exists(saved));
        QVERIFY(!m_results->holdsUnsavedReports());
        m_recorder->answer = false;
        QVERIFY(!quitRequestedBy([this] { control<QPushButton>("ExitBtn")->click(); }));
        // Needs no event loop around it, because after a No there is no quit to be noticed.
        QVERIFY(!windowManagerClose(m_worksheet.get()));
        // Both ways out ask the plain question, since there is still text in the results but
        // nothing unsaved.
        QCOMPARE(
            m_recorder->questions, (std::vector<std::string> { "Exit from program?", "Exit from program?" }));
        // Clear Results empties saved results without asking.
        m_results->findChild<QPushButton*>(QStringLiteral("cmdClearResults"))->click();
        QCOMPARE(m_results->lineCount(), 0);
        // Still the two questions from before, so clearing added none.
        QCOMPARE(m_recorder->questions.size(), std::size_t(2));

        // A further Compute's report is unsaved again.
        computeAReport();
        QVERIFY(m_results->holdsUnsavedReports());
    }

    void programClosingTheWorksheetAsksNothing()
    {
        QVERIFY(showWorksheet());
        fillEverything();
        // close() sends a close event that is not spontaneous, so it is accepted without a
        // question although the results hold text. The close box asks in the same state.
        QVERIFY(m_worksheet->close());
        QVERIFY(m_recorder->questions.empty());
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The keypad's key is a different key code and comes with its own modifier, as a real
        // keypad sends it.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QVERIFY(showWorksheet());
        fillEverything();
        auto* clear = control<QPushButton>("btnclearData");
        clear->setFocus();
        // Push buttons outside a dialog react to the space bar by default, so Enter has to be
        // handled for them.
        QTest::keyClick(clear, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_worksheet->fieldText(1), std::string());
        QCOMPARE(QApplication::focusWidget(), field(1));

        auto* exit = control<QPushButton>("ExitBtn");
        // Clear Data has moved the focus to field 1, so the Exit button has to be given it anew.
        exit->setFocus();
        QVERIFY(!quitRequestedBy(
            [&] { QTest::keyClick(exit, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers)); }));
        // One question for one key press; a key handled twice would ask twice. The recorder's
        // answer is left at its initial value, a No, so the program goes on.
        QCOMPARE(m_recorder->questions, std::vector<std::string> { "Exit from program?" });
    }

    void descriptionShowsWholeLinesOnly_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("top") << "top";
        QTest::newRow("one line down") << "one line down";
        QTest::newRow("bottom") << "bottom";
    }
    // Goes through the displayed lines of the text and checks that those in view are not cut at
    // the top or bottom edge, at three scroll positions.
    void descriptionShowsWholeLinesOnly()
    {
        QFETCH(QString, where);
        QVERIFY(showWorksheet());
        auto* description = control<QPlainTextEdit>("DescripFld");
        QCOMPARE(description->geometry(), QRect(12, 7, 768, 94));
        QScrollBar* bar = description->verticalScrollBar();
        // The scroll bar of a QPlainTextEdit counts lines and not pixels, so the value 1 is one
        // line down.
        bar->setValue(where == "top" ? 0 : where == "bottom" ? bar->maximum() : 1);
        const int height = description->viewport()->height();
        // A separate cursor on the document, starting at its beginning; moving it neither moves
        // the view's own cursor nor scrolls.
        QTextCursor line(description->document());
        int shown = 0;
        do {
            // The rectangle is in the viewport's coordinates: lines scrolled out above have
            // negative positions, those below lie past the height.
            const QRect box = description->cursorRect(line);
            // Scrolled, the view sets its lines under a one-pixel offset, in
            // the blank above the characters.
            const bool meetsView = box.bottom() > 1 && box.top() < height - 1;
            if (meetsView) {
                QVERIFY2(box.top() >= 0 && box.bottom() <= height,
                    qPrintable(QStringLiteral("line from %1 to %2 in a view of %3")
                                   .arg(box.top())
                                   .arg(box.bottom())
                                   .arg(height)));
                ++shown;
            }
        } while (line.movePosition(QTextCursor::Down));
        // Without this the test would pass with no line in view at all.
        QVERIFY(shown >= 4);
    }

    void scoreFieldsShowTheWidestScoreWhole_data()
    {
        QTest::addColumn<QString>("typed");
        // Six digits in each of the rows of figures, and six characters with sign and point below,
        // because the width a text needs depends on its characters.
        QTest::newRow("123456") << "123456";
        QTest::newRow("888888") << "888888";
        QTest::newRow("000000") << "000000";
        QTest::newRow("-99.75") << "-99.75";
        QTest::newRow("seventh typed and cut") << "4444447";
    }
    // Finds out whether a field had to scroll to show its text. The cursor's place before the
    // first character is measured with a single digit, which needs no scrolling, and then with the
    // full text; a text too wide would have moved that place to the left.
    void scoreFieldsShowTheWidestScoreWhole()
    {
        QFETCH(QString, typed);
        QVERIFY(showWorksheet());
        for (int k = 1; k <= 6; ++k) {
            QLineEdit* scores = field(k);
            scores->setFocus();
            QTest::keyClicks(scores, QStringLiteral("1"));
            scores->repaint();
            scores->setCursorPosition(0);
            const int unscrolled = scores->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
            scores->clear();
            QTest::keyClicks(scores, typed);
            // Painting lets the field scroll its text to the cursor at the end.
            scores->repaint();
            // Measured without painting in between, so that a scroll made by the last painting
            // still shows in the cursor's place.
            scores->setCursorPosition(0);
            QCOMPARE(scores->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), unscrolled);
        }
    }

    void screenReadersNameEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // A score field is named by its caption without the colon, since a field has no text of
        // its own that says what it is for.
        QTest::newRow("txtInput1") << "txtInput1"
                                   << "Immediate Memory Index score";
        QTest::newRow("txtInput2") << "txtInput2"
                                   << "Visuospatial/Constructional Index score";
        QTest::newRow("txtInput3") << "txtInput3"
                                   << "Language Index score";
        QTest::newRow("txtInput4") << "txtInput4"
                                   << "Attention Index score";
        QTest::newRow("txtInput5") << "txtInput5"
                                   << "Delayed Memory Index score";
        QTest::newRow("txtInput6") << "txtInput6"
                                   << "Total Scale Index score";
        // The groups are named by their full captions, dots included.
        QTest::newRow("Pairs_vs_Deviations") << "Pairs_vs_Deviations"
                                             << "Base analysis of differences on...";
        QTest::newRow("Bonferroni") << "Bonferroni"
                                    << "When testing for reliability of differences ...";
        QTest::newRow("RadioGroup1") << "RadioGroup1"
                                     << "Criterion for abnormally low score / large difference...";
        QTest::newRow("notes") << "memoComments"
                               << "User's Notes";
        QTest::newRow("description") << "DescripFld"
                                     << "Program description";
        QTest::newRow("Compute") << "cmdCompute"
                                 << "Compute";
        QTest::newRow("Clear Data") << "btnclearData"
                                    << "Clear Data";
        QTest::newRow("Exit") << "ExitBtn"
                              << "Exit";
    }
    void screenReadersNameEveryControl()
    {
        // This local variable hides the class's control() method, so the widget is looked up with
        // findChild() directly, for which any widget type will do.
        QFETCH(QString, control);
        QFETCH(QString, name);
        QCOMPARE(accessibleName(m_worksheet->findChild<QWidget*>(control)), name);
        // Catches controls that the rows do not list: the first one that can take the focus and
        // has no name fails the test, and describe() tells which it is.
        for (QWidget* widget : unnamedFocusableControls(m_worksheet.get()))
            QFAIL(qPrintable(describe(widget)));
    }
};

// Widgets need a QApplication, which the main() made here creates. The .moc include after it is
// needed because this class with Q_OBJECT is defined in a source file.
QTEST_MAIN(WorksheetWindowTest)
#include "worksheet_window_test.moc"
