// The results window: its look, the report view's line API, Save Output,
// Clear Results and printing (to a PDF file read back with pdftotext), the
// keyboard (Tab, Enter, Ctrl+S, Ctrl+P, F10) and the names screen readers
// read.
#include "TemplateResults/PlainTextPrinter.h"
#include "TemplateResults/ReportFile.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "tests/gui/AccessibleNames.h"
#include "tests/gui/PdfText.h"
#include "tests/support/FileMode.h"
#include "tests/support/RecordingPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <memory>

using kelvane::MessageKind;
using kelvane::TfrmTemplateResults;
using kelvane::test_support::accessibleName;
using kelvane::test_support::FileModeOf;
using kelvane::test_support::footerProblem;
using kelvane::test_support::pdfInfo;
using kelvane::test_support::pdfPages;
using kelvane::test_support::pdfPrinter;
using kelvane::test_support::PdfWord;
using kelvane::test_support::pdfWords;
using kelvane::test_support::RecordedMessage;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::unnamedFocusableControls;
using kelvane::test_support::withoutFooters;

namespace {

const QString kVersion = QStringLiteral(KELVANE_PROJECT_VERSION);

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The lines of a report file under tests/data, without line ends.
std::vector<std::string> reportLines(const QString& name)
{
    QStringList lines = QString::fromUtf8(fileBytes(QStringLiteral(KELVANE_TEST_DATA_DIR "/") + name))
                            .split(QLatin1Char('\n'));
    if (lines.back().isEmpty())
        lines.removeLast();
    std::vector<std::string> result;
    for (const QString& line : lines)
        result.push_back(line.toStdString());
    return result;
}

// The number of the block whose line shows at the top of a view.
int topBlock(const QPlainTextEdit* view)
{
    return view->cursorForPosition(QPoint(0, 2)).blockNumber();
}

} // namespace

class ResultsWindowTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    std::unique_ptr<TfrmTemplateResults> m_results;
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_proposals; // the paths the save seam was offered
    int m_printersOpened = 0;

    QPlainTextEdit* view() const
    {
        return m_results->findChild<QPlainTextEdit*>(QStringLiteral("memoResults"));
    }
    QPushButton* button(const char* name) const
    {
        return m_results->findChild<QPushButton*>(QLatin1String(name));
    }
    QAction* menuItem(const char* name) const { return m_results->findChild<QAction*>(QLatin1String(name)); }
    QString path(const char* name) const { return m_folder->filePath(QLatin1String(name)); }

    void saveTo(const QString& chosen)
    {
        m_results->setSavePathChooser([this, chosen](QWidget*, const QString& proposed) {
            m_proposals << proposed;
            return chosen;
        });
        button("cmdSaveOutput")->click();
    }

    void printTo(const QString& pdf)
    {
        m_results->setPrinterSource([this, pdf] {
            ++m_printersOpened;
            return pdfPrinter(pdf);
        });
    }

private slots:
    void init()
    {
        m_recorder = std::make_unique<RecordingPlatform>();
        m_results = std::make_unique<TfrmTemplateResults>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_proposals.clear();
        m_printersOpened = 0;
    }

    void cleanup()
    {
        m_results.reset();
        m_folder.reset();
        m_recorder.reset();
    }

    bool showResults()
    {
        m_results->show();
        m_results->activateWindow();
        return QTest::qWaitForWindowActive(m_results.get());
    }

    void windowOpensAtItsDesignedSizeAndMayGrow()
    {
        const auto* client = m_results->findChild<QWidget*>(QStringLiteral("clientArea"));
        m_results->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_results.get()));
        QVERIFY(m_results->minimumSize() != m_results->maximumSize());
        // The screen has room: the client area shows whole, without scroll bars.
        QCOMPARE(m_results->centralWidget()->size(), QSize(792, 554));
        QCOMPARE(client->size(), QSize(792, 554));
        QCOMPARE(client->visibleRegion().boundingRect(), client->rect());
        const QRect designedView = view()->geometry();
        const Qt::WindowFlags flags = m_results->windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));

        // A larger window gives the report view the room; the buttons stay
        // under it, whole, in their order.
        m_results->resize(m_results->width() + 400, m_results->height() + 300);
        QTRY_COMPARE(client->size(), QSize(1192, 854));
        QCOMPARE(view()->size(), designedView.size() + QSize(400, 300));
        const auto* buttons = m_results->findChild<QWidget*>(QStringLiteral("Panel2"));
        QVERIFY(client->rect().contains(buttons->geometry()));
        QVERIFY(view()->mapTo(client, view()->rect().bottomLeft()).y() < buttons->y());
        int left = 0;
        for (const char* name : { "cmdSaveOutput", "cmdClearResults", "cmdReturn", "cmdExit" }) {
            QVERIFY(buttons->geometry().contains(button(name)->geometry()));
            QVERIFY(button(name)->x() > left);
            left = button(name)->x();
        }
        QCOMPARE(m_results->focusWidget(), button("cmdReturn"));
        QVERIFY(!view()->isReadOnly());
        QCOMPARE(view()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(view()->toPlainText(), QString());
    }

    void menusOfferPrintingSavingAsPdfAndTheChart()
    {
        const QList<QAction*> menus = m_results->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QStringLiteral("Printer options..."));
        QCOMPARE(menus[1]->text(), QStringLiteral("View"));
        const auto itemsOf = [](const QAction* menu) {
            QStringList items;
            for (const QAction* item : menu->menu()->actions())
                items << item->text();
            return items;
        };
        QCOMPARE(itemsOf(menus[0]),
            (QStringList { "Print All", "Print Selection", "Save as PDF...", "Save as Document..." }));
        QCOMPARE(itemsOf(menus[1]), QStringList { "Profile Chart..." });
    }

    // A copy pastes into a word processor in the report's monospaced font:
    // its HTML and OpenDocument forms name Courier New (and its metric twin)
    // on every character, its plain text is the selection's own.
    void copiedReportCarriesAMonospacedFont()
    {
        m_results->appendLines({ " Index Pair       Difference", "", " IM minus VC  <  -30   p < .05" });
        view()->selectAll();
        const QString selected = view()->textCursor().selection().toPlainText();
        view()->copy();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), selected);
        QCOMPARE(
            data->text(), QStringLiteral(" Index Pair       Difference\n\n IM minus VC  <  -30   p < .05\n"));

        const QString html = data->html();
        QVERIFY2(
            html.contains(QLatin1String("font-family:'Courier New','Liberation Mono'")), qPrintable(html));
        QVERIFY2(!html.contains(QLatin1String("font-family:'Sans")), qPrintable(html));
        QTextDocument pasted;
        pasted.setHtml(html);
        QCOMPARE(pasted.toPlainText(), selected);

        // The OpenDocument form, unpacked by Python's zip and XML readers:
        // the fonts of the styles that the text's spans use.
        const QByteArray odt = data->data(QStringLiteral("application/vnd.oasis.opendocument.text"));
        QCOMPARE(odt.mid(30, 47), QByteArray("mimetypeapplication/vnd.oasis.opendocument.text"));
        QFile file(path("copy.odt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(odt) == odt.size());
        file.close();
        const char* const fontsOfSpans = R"(
import sys, zipfile, xml.etree.ElementTree as tree
root = tree.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))
ns = {'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
      'text': 'urn:oasis:names:tc:opendocument:xmlns:text:1.0',
      'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0'}
q = lambda prefix, name: '{%s}%s' % (ns[prefix], name)
fonts = {s.get(q('style', 'name')): p.get(q('fo', 'font-family'))
         for s in root.iter(q('style', 'style')) for p in s.iter(q('style', 'text-properties'))}
spans = list(root.iter(q('text', 'span')))
print(len(spans), sorted({fonts.get(s.get(q('text', 'style-name'))) for s in spans}))
)";
        QProcess python;
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"), QLatin1String(fontsOfSpans), path("copy.odt") });
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), QStringLiteral("2 ['Courier New']\n"));
    }

    void appendedLinesEachEndWithALineEnd()
    {
        QCOMPARE(m_results->lineCount(), 0);
        m_results->appendLines({ "Title", "", "  Score" });
        QCOMPARE(m_results->text(), std::string("Title\n\n  Score\n"));
        QCOMPARE(m_results->lineCount(), 3);
        // Text the user typed without a line end is ended first.
        view()->moveCursor(QTextCursor::End);
        QTest::keyClicks(view(), "typed");
        QCOMPARE(m_results->lineCount(), 4);
        m_results->appendLines({ "next" });
        QCOMPARE(m_results->text(), std::string("Title\n\n  Score\ntyped\nnext\n"));
        QCOMPARE(m_results->lineCount(), 5);
    }

    void saveWritesTheViewWithCrLfBetweenLines_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("appended");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty view") << QString() << QStringList() << QByteArray();
        QTest::newRow("typed text, no final line end")
            << QStringLiteral("line1\nline2") << QStringList() << QByteArray("line1\r\nline2");
        QTest::newRow("report lines") << QString() << QStringList { "Title", "", "  Score  95" }
                                      << QByteArray("Title\r\n\r\n  Score  95\r\n");
        QTest::newRow("typed note, then a report")
            << QStringLiteral("note") << QStringList { "a" } << QByteArray("note\r\na\r\n");
    }
    void saveWritesTheViewWithCrLfBetweenLines()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, appended);
        QFETCH(QByteArray, bytes);
        view()->setPlainText(typed);
        std::vector<std::string> lines;
        for (const QString& line : appended)
            lines.push_back(line.toStdString());
        if (!lines.empty())
            m_results->appendLines(lines);
        const std::string before = m_results->text();

        saveTo(path("report"));
        QVERIFY(QFile::exists(path("report")));
        QCOMPARE(fileBytes(path("report")), bytes);
        QCOMPARE(m_results->text(), before);
        QVERIFY(m_recorder->messages.empty());
    }

    void saveProposesResultsTxtFirstAndThenTheLastPath()
    {
        m_results->appendLines({ "first" });
        saveTo(path("one.txt"));
        m_results->appendLines({ "second" });
        saveTo(path("two"));
        QCOMPARE(m_proposals, (QStringList { "results.txt", path("one.txt") }));
        QCOMPARE(fileBytes(path("one.txt")), QByteArray("first\r\n"));
        QVERIFY(!QFile::exists(path("two.txt")));
        QCOMPARE(fileBytes(path("two")), QByteArray("first\r\nsecond\r\n"));
    }

    void saveReplacesAnExistingFileWhole()
    {
        QFile old(path("results.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1000, 'o'));
        old.close();
        m_results->appendLines({ "short" });
        saveTo(path("results.txt"));
        QCOMPARE(fileBytes(path("results.txt")), QByteArray("short\r\n"));
    }

    void cancelledSaveWritesNothing()
    {
        m_results->appendLines({ "kept" });
        saveTo(QString());
        QVERIFY(QDir(m_folder->path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(m_results->text(), std::string("kept\n"));
        QVERIFY(m_recorder->messages.empty());
        // The next proposal is still the first one.
        saveTo(QString());
        QCOMPARE(m_proposals, (QStringList { "results.txt", "results.txt" }));
    }

    void failedSaveIsReportedAndTheViewKeepsItsText()
    {
        m_results->appendLines({ "kept" });
        const QString unreachable = path("no such folder/results.txt");
        saveTo(unreachable);
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
        const RecordedMessage& message = m_recorder->messages[0];
        QCOMPARE(message.kind, MessageKind::Error);
        const std::string opening = "Cannot write the file " + unreachable.toStdString() + ": ";
        QCOMPARE(message.text.substr(0, opening.size()), opening);
        QVERIFY(message.text.size() > opening.size() + 1);
        QCOMPARE(message.text.back(), '.');
        QCOMPARE(m_results->text(), std::string("kept\n"));
        QVERIFY(!QFile::exists(unreachable));
        // The window carries on: the next save works.
        saveTo(path("results.txt"));
        QCOMPARE(fileBytes(path("results.txt")), QByteArray("kept\r\n"));
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
    }

    // A report names a patient: a new file is its owner's alone, a replaced
    // one keeps the mode the user gave it, and a link leads to its file.
    void savedReportIsPrivateAndAReplacedOneKeepsItsMode()
    {
        m_results->appendLines({ "private" });
        saveTo(path("new.txt"));
        QCOMPARE(FileModeOf(path("new.txt").toStdString()), 0600u);

        QFile shared(path("shared.txt"));
        QVERIFY(shared.open(QIODevice::WriteOnly));
        shared.close();
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path("shared.txt"), readable));
        QVERIFY(QFile::link(path("shared.txt"), path("link.txt")));
        saveTo(path("link.txt"));
        QVERIFY(QFileInfo(path("link.txt")).isSymLink());
        QCOMPARE(fileBytes(path("shared.txt")), QByteArray("private\r\n"));
        QCOMPARE(FileModeOf(path("shared.txt").toStdString()), 0644u);
        QVERIFY(m_recorder->messages.empty());
    }

    void saveDialogProposesTxtFilesAndAsksBeforeReplacing()
    {
        const auto dialog = kelvane::createSaveDialog(nullptr, QStringLiteral("results.txt"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList { "*.txt" });
        QCOMPARE(dialog->defaultSuffix(), QString());
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->selectedFiles().size(), 1);
        QCOMPARE(QFileInfo(dialog->selectedFiles().front()).fileName(), QStringLiteral("results.txt"));
    }

    void clearResultsEmptiesTheViewWithoutAQuestion()
    {
        m_results->appendLines({ "a", "b" });
        button("cmdClearResults")->click();
        QCOMPARE(m_results->text(), std::string());
        QCOMPARE(m_results->lineCount(), 0);
        QVERIFY(m_recorder->messages.empty());
        QVERIFY(m_recorder->questions.empty());
    }

    void printSelectionWithoutASelectionWarnsAndPrintsNothing()
    {
        m_results->appendLines({ "a report" });
        printTo(path("never.pdf"));
        menuItem("mnuPrintSelection")->trigger();
        const std::vector<RecordedMessage> expected
            = { { MessageKind::Warning, "You have not selected any text." } };
        QVERIFY(m_recorder->messages == expected);
        QCOMPARE(m_printersOpened, 0);
        QVERIFY(!QFile::exists(path("never.pdf")));
    }

    void printAllPrintsEveryLineAndWrapsALongOne()
    {
        const std::string longLine = QString(QStringLiteral("0123456789")).repeated(40).toStdString();
        m_results->appendLines({ "Kelvane report", "", " Index      Score", longLine, "last line" });
        printTo(path("all.pdf"));
        menuItem("mnuPrint")->trigger();
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(m_printersOpened, 1);

        const QList<QStringList> printed = pdfPages(path("all.pdf"));
        QVERIFY2(footerProblem(printed, kVersion).isEmpty(), qPrintable(footerProblem(printed, kVersion)));
        const QList<QStringList> pages = withoutFooters(printed);
        QCOMPARE(pages.size(), 1);
        const QStringList& lines = pages[0];
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines[0].trimmed(), QStringLiteral("Kelvane report"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2].trimmed(), QStringLiteral("Index      Score"));
        QCOMPARE(lines.back().trimmed(), QStringLiteral("last line"));
        // The long line continues over the following lines, each as full as
        // the page's width allows.
        const auto printer = pdfPrinter(path("probe.pdf"));
        const int perLine
            = printer->width() / QFontMetrics(kelvane::printFont(), printer.get()).horizontalAdvance('0');
        QVERIFY(perLine < 400);
        QString joined;
        for (qsizetype i = 3; i < lines.size() - 1; ++i)
            joined += lines[i].trimmed();
        QCOMPARE(joined, QString::fromStdString(longLine));
        QCOMPARE(lines[3].trimmed().size(), perLine);
    }

    void printAllStartsANewPageWhenTheNextLineWouldNotFit()
    {
        std::vector<std::string> report;
        for (int i = 1; i <= 200; ++i)
            report.push_back(QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
        m_results->appendLines(report);
        printTo(path("pages.pdf"));
        menuItem("mnuPrint")->trigger();
        QVERIFY(m_recorder->messages.empty());

        const auto printer = pdfPrinter(path("probe.pdf"));
        const int lineHeight = QFontMetrics(kelvane::printFont(), printer.get()).height() + 2;
        // The bottom two lines of a page hold its footer.
        const int perPage = printer->height() / lineHeight - 2;
        QVERIFY(perPage < 200);
        const QList<QStringList> withFooters = pdfPages(path("pages.pdf"));
        QVERIFY2(
            footerProblem(withFooters, kVersion).isEmpty(), qPrintable(footerProblem(withFooters, kVersion)));
        const QList<QStringList> pages = withoutFooters(withFooters);
        QCOMPARE(pages.size(), (200 + perPage - 1) / perPage);
        QStringList printed;
        for (const QStringList& page : pages) {
            QVERIFY(page.size() <= perPage);
            for (const QString& line : page)
                printed << line.trimmed();
        }
        QCOMPARE(pages[0].size(), perPage);
        QStringList expected;
        for (const std::string& line : report)
            expected << QString::fromStdString(line);
        QCOMPARE(printed, expected);
    }

    void printSelectionPrintsOnlyTheSelectedCharacters()
    {
        view()->setPlainText(QStringLiteral("alpha beta\ngamma delta"));
        QTextCursor selection(view()->document());
        selection.setPosition(6);
        selection.setPosition(13, QTextCursor::KeepAnchor);
        view()->setTextCursor(selection);
        printTo(path("part.pdf"));
        menuItem("mnuPrintSelection")->trigger();
        QVERIFY(m_recorder->messages.empty());
        const QList<QStringList> pages = withoutFooters(pdfPages(path("part.pdf")));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages[0], (QStringList { "beta", "ga" }));
        QCOMPARE(view()->toPlainText(), QStringLiteral("alpha beta\ngamma delta"));
    }

    void tabMovesToTheNextEighthCharacterColumn()
    {
        view()->setPlainText(QStringLiteral("a\tb\nabcdefgh\tc\n12345678"));
        printTo(path("tabs.pdf"));
        menuItem("mnuPrint")->trigger();
        // pdftotext -layout guesses blanks from gaps, so the words' places
        // are compared instead.
        // The footer's words come last, at the page's foot.
        const QList<PdfWord> words = pdfWords(path("tabs.pdf")).mid(0, 5);
        QStringList texts;
        for (const PdfWord& w : words)
            texts << w.text;
        QCOMPARE(texts, (QStringList { "a", "b", "abcdefgh", "c", "12345678" }));
        const auto printer = pdfPrinter(path("probe.pdf"));
        const double column = QFontMetrics(kelvane::printFont(), printer.get()).averageCharWidth() * 72.0
            / printer->resolution();
        QVERIFY(qAbs(words[1].left - words[0].left - 8 * column) < 0.05);
        QVERIFY(qAbs(words[3].left - words[2].left - 16 * column) < 0.05);
        QCOMPARE(words[1].top, words[0].top);
        QCOMPARE(words[4].left, words[0].left);
    }

    void everyReportLineShowsOnOneLine_data()
    {
        QTest::addColumn<QString>("report");
        for (const char* name : { "report_deviations_bonferroni.txt", "report_deviations_plain.txt",
                 "report_pairwise_bonferroni_comma.txt", "report_pairwise_plain.txt",
                 "e2e_pairwise_twice.txt" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyReportLineShowsOnOneLine()
    {
        QFETCH(QString, report);
        // The family asked for stays Courier New; fonts-liberation's
        // Liberation Mono stands in for it here.
        QCOMPARE(view()->font().family(), QStringLiteral("Courier New"));
        QVERIFY2(QFontInfo(view()->font()).fixedPitch(), qPrintable(QFontInfo(view()->font()).family()));
        QVERIFY(showResults());
        const std::vector<std::string> lines = reportLines(report);
        m_results->appendLines(lines);
        int widest = 0;
        for (QTextBlock block = view()->document()->begin(); block.isValid(); block = block.next()) {
            widest = std::max(widest, static_cast<int>(block.text().size()));
            QVERIFY2(block.layout()->lineCount() <= 1,
                qPrintable(QStringLiteral("wrapped: \"%1\"").arg(block.text())));
        }
        QCOMPARE(widest, 106);
        // Nothing is squeezed more than needed: one more column would wrap.
        view()->setPlainText(QString(107, QLatin1Char('-')));
        QCOMPARE(view()->document()->begin().layout()->lineCount(), 2);
    }

    void appendedReportShowsFromItsFirstLine_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("firstAdded");
        QString longText;
        for (int i = 0; i < 200; ++i)
            longText += QStringLiteral("earlier line %1\n").arg(i);
        QTest::newRow("empty view") << QString() << 0;
        QTest::newRow("after a long report") << longText << 200;
        QTest::newRow("after typed text without a line end") << longText + QStringLiteral("typed") << 201;
    }
    void appendedReportShowsFromItsFirstLine()
    {
        QFETCH(QString, before);
        QFETCH(int, firstAdded);
        QVERIFY(showResults());
        view()->setPlainText(before);
        // A report starts with an empty line.
        std::vector<std::string> report { "" };
        for (int i = 1; i < 120; ++i)
            report.push_back("added line " + std::to_string(i));
        m_results->appendLines(report);
        QCOMPARE(
            view()->document()->findBlockByNumber(firstAdded + 1).text(), QStringLiteral("added line 1"));
        QCOMPARE(topBlock(view()), firstAdded);
        QCOMPARE(view()->textCursor().blockNumber(), firstAdded);
        QTRY_COMPARE(topBlock(view()), firstAdded);
    }

    void tabAndShiftTabLeaveTheReportView()
    {
        QVERIFY(showResults());
        m_results->appendLines({ "a report" });
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("cmdSaveOutput"));
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), button("cmdExit"));
        // Typing into the view still works.
        view()->setFocus();
        view()->moveCursor(QTextCursor::End);
        QTest::keyClicks(view(), "note");
        QCOMPARE(m_results->text(), std::string("a report\nnote"));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QVERIFY(showResults());
        m_results->appendLines({ "kept" });
        QPushButton* save = button("cmdSaveOutput");
        save->setFocus();
        m_results->setSavePathChooser([this](QWidget*, const QString& proposed) {
            m_proposals << proposed;
            return path("entered.txt");
        });
        QTest::keyClick(save, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_proposals, QStringList { "results.txt" });
        QCOMPARE(fileBytes(path("entered.txt")), QByteArray("kept\r\n"));

        QPushButton* clear = button("cmdClearResults");
        clear->setFocus();
        QTest::keyClick(clear, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_results->text(), std::string());
    }

    void ctrlSSavesAndCtrlPPrintsAll()
    {
        QVERIFY(showResults());
        m_results->appendLines({ "Kelvane report line" });
        m_results->setSavePathChooser([this](QWidget*, const QString& proposed) {
            m_proposals << proposed;
            return path("shortcut.txt");
        });
        printTo(path("shortcut.pdf"));
        button("cmdReturn")->setFocus();
        QTest::keySequence(m_results.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(fileBytes(path("shortcut.txt")), QByteArray("Kelvane report line\r\n"));
        view()->setFocus();
        QTest::keySequence(m_results.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(m_printersOpened, 1);
        QCOMPARE(withoutFooters(pdfPages(path("shortcut.pdf"))),
            (QList<QStringList> { { "Kelvane report line" } }));
        QVERIFY(m_recorder->messages.empty());
        // The captions stay as they were.
        QCOMPARE(button("cmdSaveOutput")->text(), QStringLiteral("Save Output"));
        QCOMPARE(menuItem("mnuPrint")->text(), QStringLiteral("Print All"));
    }

    void f10OpensThePrinterMenu()
    {
        QVERIFY(showResults());
        button("cmdReturn")->setFocus();
        QTest::keyClick(m_results.get(), Qt::Key_F10);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("Printer options..."));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void printJobsAreNamed()
    {
        m_results->appendLines({ "named" });
        printTo(path("named.pdf"));
        menuItem("mnuPrint")->trigger();
        QCOMPARE(m_printersOpened, 1);
        // The PDF printer writes the job's name as the document's title.
        QCOMPARE(pdfInfo(path("named.pdf"), QStringLiteral("Title")), QStringLiteral("Kelvane report"));
    }

    void screenReadersNameEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("report view") << "memoResults"
                                     << "Report";
        QTest::newRow("Save Output") << "cmdSaveOutput"
                                     << "Save Output";
        QTest::newRow("Clear Results") << "cmdClearResults"
                                       << "Clear Results";
        QTest::newRow("Return to Worksheet") << "cmdReturn"
                                             << "Return to Worksheet";
        QTest::newRow("Exit") << "cmdExit"
                              << "Exit";
    }
    void screenReadersNameEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QCOMPARE(accessibleName(m_results->findChild<QWidget*>(control)), name);
        // Every control that takes the focus has a name.
        for (QWidget* widget : unnamedFocusableControls(m_results.get()))
            QFAIL(widget->metaObject()->className());
    }

    void printingWithoutADefaultPrinterIsReported()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer is installed here");
        m_results->appendLines({ "kept" });
        menuItem("mnuPrint")->trigger();
        const std::vector<RecordedMessage> expected
            = { { MessageKind::Error, "No default printer is installed." } };
        QVERIFY(m_recorder->messages == expected);
        QCOMPARE(m_results->text(), std::string("kept\n"));
    }
};

QTEST_MAIN(ResultsWindowTest)
#include "results_window_test.moc"
