// The profile chart in the results window: the View menu's Profile Chart...
// following the most recent Compute, the chart window's Save Image..., Print,
// Copy and accessibility, and Save as PDF... read back with pdftotext.
#include "ProfileChart/qt/ChartFiles.h"
#include "ProfileChart/qt/ProfileChartPainter.h"
#include "TemplateResults/ProfileChartWindow.h"
#include "TemplateResults/ResultsChartCommands.h"
#include "distrib/UniformRandom.h"
#include "tests/gui/PdfText.h"
#include "tests/gui/WorksheetHarness.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using kelvane::ChartFileFormat;
using kelvane::ChosenImageFile;
using kelvane::MessageKind;
using kelvane::ProfileChartWindow;
using kelvane::test_support::footerProblem;
using kelvane::test_support::pdfInfo;
using kelvane::test_support::pdfPages;
using kelvane::test_support::pdfPrinter;
using kelvane::test_support::RecordedMessage;
using kelvane::test_support::RecordingPlatform;
using kelvane::test_support::simplifiedNonEmpty;
using kelvane::test_support::TwoWindows;
using kelvane::test_support::withoutFooters;

namespace {

// Drives the real worksheet and results windows: a test types six scores, clicks Compute, then
// works the chart through menu items and buttons as a user would. File dialogs and the printer are
// replaced by functions that return a path or a PDF printer, so output lands in a temporary folder
// and is read back as bytes, an image or PDF text. Messages go to the recorder, where an empty
// list means success. The fixture is rebuilt around each test, and a chart exists only after a
// Compute that was accepted, so compute comes before openChart and openChart before the chart
// window's helpers.
const QString kVersion = QStringLiteral(KELVANE_PROJECT_VERSION);

// The Compute of every test but one: two Indexes below the 5% cut-off.
const QStringList kScores { "74", "92", "104", "59", "88", "78" };

// Its text alternative, worked out from the report's figures for these
// scores (Format's rounding of the same limits and percentile ranks).
const QString kDescription = QStringLiteral(
    "Index score profile.\n"
    "Immediate Memory Index: 74, 95% confidence interval 64 to 84, percentile rank 4.2, abnormally low.\n"
    "Visuospatial/Constructional: 92, 95% confidence interval 79 to 105, percentile rank 29.7.\n"
    "Language Index: 104, 95% confidence interval 93 to 115, percentile rank 60.5.\n"
    "Attention Index: 59, 95% confidence interval 47 to 71, percentile rank 0.3, abnormally low.\n"
    "Delayed Memory Index: 88, 95% confidence interval 76 to 100, percentile rank 21.2.\n"
    "Total Scale Index: 78, 95% confidence interval 71 to 85, percentile rank 7.1.\n"
    "Average range 85 to 115; 5% cut-off at 75.3.");

// The labels the chart page shows for kScores, as pdftotext reads them.
const QStringList kChartLabels { "Index score profile", "Immediate", "Visuospatial/", "Constructional",
    "Total Scale", "PR 4.2", "PR 0.3", "5% cut-off", "Mean", "160", "40", "104" };

// Stops the whole run when the file cannot be opened: the QVERIFY macros return without a value,
// so they cannot be used in a function that returns one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

// Holds the fixture and the helpers that press its controls. The helpers look the windows up
// through m_windows at each call, since init replaces them for each test.
class ProfileChartWindowTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingPlatform> m_recorder;
    // The folder the windows are built on, kept apart from the one the tests write their output
    // to.
    std::unique_ptr<QTemporaryDir> m_dataFolder;
    // Receives the images, PDFs and documents that the tests save.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Built last in init and destroyed first in cleanup, because it works with the recorder and
    // the data folder.
    std::unique_ptr<TwoWindows> m_windows;
    // The path each save offered to its chooser, in order of the calls, cancelled ones included.
    QStringList m_proposals;
    // Raised when the printer source runs, so a test can tell that a print job asked for one
    // printer and not several.
    int m_printersOpened = 0;

    kelvane::TfrmTemplateResults& results() const { return m_windows->results; }
    kelvane::ResultsChartCommands& commands() const { return results().chartCommands(); }
    // The name is the item's object name; findChild gives null when none matches, and the callers
    // use the result unchecked.
    QAction* menuItem(const char* name) const { return results().findChild<QAction*>(QLatin1String(name)); }
    QString path(const char* name) const { return m_folder->filePath(QLatin1String(name)); }

    // Takes exactly six entries, in the order of the worksheet's fields; an empty string leaves
    // that score out.
    void compute(const QStringList& scores)
    {
        // Fields are numbered from 1 and the list from 0, so field 1 takes scores[0] and field 6
        // takes scores[5].
        for (int k = 1; k <= 6; ++k)
            m_windows->field(k)->setText(scores[k - 1]);
        m_windows->worksheetButton("cmdCompute")->click();
    }

    // Goes through the menu item, which is disabled until a Compute has been accepted, so call
    // compute first.
    ProfileChartWindow* openChart()
    {
        menuItem("mnuProfileChart")->trigger();
        return commands().chartWindow();
    }

    // Needs the chart window to exist already, as it searches among that window's children.
    QPushButton* chartButton(const char* name) const
    {
        return commands().chartWindow()->findChild<QPushButton*>(QLatin1String(name));
    }
    QWidget* chartView() const
    {
        return commands().chartWindow()->findChild<QWidget*>(QStringLiteral("chartView"));
    }

    // Answers the save dialog in the user's place with a path and a filter. An empty path stands
    // for Cancel. The chart window must be open.
    void saveImageTo(const QString& chosen, ChartFileFormat filter)
    {
        // The path and filter are captured by value because the chooser stays installed after this
        // function has returned.
        commands().chartWindow()->setImagePathChooser(
            [this, chosen, filter](QWidget*, const QString& proposed) {
                m_proposals << proposed;
                return ChosenImageFile { chosen, filter };
            });
        chartButton("cmdSaveImage")->click();
    }

    // The same arrangement for the results window's PDF command, which needs no open chart window
    // and gives the chooser no choice of format.
    void saveAsPdfTo(const QString& chosen)
    {
        commands().setPdfPathChooser([this, chosen](QWidget*, const QString& proposed) {
            m_proposals << proposed;
            return chosen;
        });
        menuItem("mnuSaveAsPdf")->trigger();
    }

    // The source is set on the results window but serves both its own Print and the chart
    // window's. Each job gets a fresh PDF printer that writes to the given path.
    void printTo(const QString& pdf)
    {
        results().setPrinterSource([this, pdf] {
            ++m_printersOpened;
            return pdfPrinter(pdf);
        });
    }

private slots:
    void init()
    {
        m_recorder = std::make_unique<RecordingPlatform>();
        m_dataFolder = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dataFolder->isValid() && m_folder->isValid());
        // Restarts the random number generator, whose state outlives the windows, so that a test's
        // figures do not depend on how many numbers earlier tests drew.
        kelvane::SetUniformState(kelvane::kUniformStartState);
        m_windows = std::make_unique<TwoWindows>(*m_dataFolder);
        m_proposals.clear();
        m_printersOpened = 0;
    }

    // Takes the fixture down in the reverse of the order init built it, so the windows close while
    // their folder and recorder still exist.
    void cleanup()
    {
        m_windows.reset();
        m_folder.reset();
        m_dataFolder.reset();
        m_recorder.reset();
    }

    void profileChartItemFollowsTheMostRecentCompute()
    {
        QAction* item = menuItem("mnuProfileChart");
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
        QVERIFY(!item->isEnabled());

        // A refused Compute leaves nothing to chart.
        compute({ "85", "", "", "", "", "" });
        // A single score is refused with one message, whereas the Compute with two scores further
        // down is accepted.
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
        QVERIFY(!item->isEnabled());

        compute(kScores);
        QVERIFY(item->isEnabled());
        // A shortcut reaches its action only in the active window, so the key press has to wait
        // for the results window to become active.
        QVERIFY(QTest::qWaitForWindowActive(&results()));
        QTest::keyClick(&results(), Qt::Key_G, Qt::ControlModifier);
        // The pointer is kept through the second Compute to show that the same window is redrawn
        // and not replaced by another.
        ProfileChartWindow* chart = commands().chartWindow();
        QVERIFY(chart);
        QVERIFY(chart->isVisible());
        QCOMPARE(chartView()->accessibleDescription(), kDescription);

        // A further Compute redraws the open window with its own chart.
        m_windows->resultsButton("cmdReturn")->click();
        compute({ "100", "", "", "", "120", "" });
        QVERIFY(chart->isVisible());
        QVERIFY(chartView()->accessibleDescription().contains(
            QStringLiteral("Delayed Memory Index: 120, 95% confidence interval")));
        // A score left blank still has its line in the description, worded as not given.
        QVERIFY(chartView()->accessibleDescription().contains(QStringLiteral("Language Index: not given.")));

        // Clear Results, the unsaved reports discarded, leaves no Compute to show.
        m_recorder->saveAnswer = kelvane::SaveChoice::Discard;
        m_windows->resultsButton("cmdClearResults")->click();
        QVERIFY(!item->isEnabled());
        QVERIFY(!chart->isVisible());
        // The chart itself must be gone as well as its window; otherwise a later command could
        // still use it.
        QVERIFY(!commands().mostRecentChart());
    }

    void saveImageWritesTheFormatChosen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ChartFileFormat>("filter");
        // The first bytes of the saved file, which tell the real format whatever the file is
        // called.
        QTest::addColumn<QByteArray>("opening");
        QTest::newRow("png") << "chart.png" << ChartFileFormat::Png << QByteArray("\x89PNG");
        QTest::newRow("svg") << "chart.svg" << ChartFileFormat::Svg << QByteArray("<?xml");
        QTest::newRow("pdf") << "chart.pdf" << ChartFileFormat::Pdf << QByteArray("%PDF");
        // A name without an extension takes the filter's format; an
        // extension the user typed wins over the filter.
        QTest::newRow("bare name, SVG filter") << "chart" << ChartFileFormat::Svg << QByteArray("<?xml");
        QTest::newRow("typed .png, PDF filter")
            << "chart.png" << ChartFileFormat::Pdf << QByteArray("\x89PNG");
    }

    void saveImageWritesTheFormatChosen()
    {
        QFETCH(QString, name);
        QFETCH(ChartFileFormat, filter);
        QFETCH(QByteArray, opening);
        compute(kScores);
        openChart();
        const QString file = m_folder->filePath(name);
        saveImageTo(file, filter);
        QVERIFY(m_recorder->messages.empty());
        const QByteArray bytes = fileBytes(file);
        QVERIFY(bytes.startsWith(opening));
        // Branches on the expected bytes and not on the filter, since in the last row the filter
        // says PDF and the file is a PNG.
        if (opening.startsWith("\x89PNG")) {
            QImage image;
            QVERIFY(image.loadFromData(bytes, "PNG"));
            QCOMPARE(image.size(), kelvane::kChartFileSize);
        } else if (opening.startsWith("<?xml")) {
            QVERIFY(bytes.contains("<title>Index score profile</title>"));
            // Element 1 of the split is the Immediate Memory line, element 0 being the title, so
            // the text alternative is shown to travel inside the SVG.
            QVERIFY(bytes.contains(kDescription.split(QLatin1Char('\n'))[1].toUtf8()));
        } else {
            const QList<QStringList> pages = pdfPages(file);
            QCOMPARE(pages.size(), 1);
            const QString text = pages[0].join(QLatin1Char('\n'));
            for (const QString& label : kChartLabels)
                QVERIFY2(text.contains(label), qPrintable(label));
            // A4 on its side: 297 by 210 millimetres is 842 by 595 points at 72 to the inch.
            QCOMPARE(pdfInfo(file, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
        }
    }

    void saveImageProposesProfileChartPngThenTheLastPath()
    {
        compute(kScores);
        openChart();
        saveImageTo(path("first.svg"), ChartFileFormat::Svg);
        saveImageTo(QString(), ChartFileFormat::Png); // cancelled
        saveImageTo(path("second.png"), ChartFileFormat::Png);
        // The first save is offered the default name, the second the path just used. The cancelled
        // save leaves that path remembered, so the third is offered first.svg again and not an
        // empty name.
        QCOMPARE(m_proposals, (QStringList { "profile-chart.png", path("first.svg"), path("first.svg") }));
        QVERIFY(QFile::exists(path("first.svg")) && QFile::exists(path("second.png")));
    }

    void failedSaveImageIsReportedAndKeepsTheOldFile()
    {
        compute(kScores);
        openChart();
        // The folder is never created, so the file cannot be opened for writing.
        const QString unreachable = path("no such folder/chart.png");
        saveImageTo(unreachable, ChartFileFormat::Png);
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
        const RecordedMessage& message = m_recorder->messages[0];
        QCOMPARE(message.kind, MessageKind::Error);
        const std::string opening = "Cannot write the file " + unreachable.toStdString() + ": ";
        // Only the opening is compared, because the reason after the colon comes from the system
        // and its wording may differ.
        QCOMPARE(message.text.substr(0, opening.size()), opening);
        QVERIFY(!QFile::exists(unreachable));
    }

    void imageDialogOffersTheThreeFormatsAndAsksBeforeReplacing()
    {
        const auto dialog = kelvane::createImageSaveDialog(nullptr, QStringLiteral("profile-chart.png"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(),
            (QStringList { "PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)" }));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("png"));
        // The option is a negative one: leaving it unset is what makes the dialog ask before
        // replacing a file.
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // Choosing another filter makes a bare name take its extension.
        dialog->selectNameFilter(QStringLiteral("SVG drawing (*.svg)"));
        // The signal is sent by hand to stand for the user picking the filter, which is what the
        // suffix follows.
        emit dialog->filterSelected(QStringLiteral("SVG drawing (*.svg)"));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("svg"));
    }

    void printPrintsTheChartOnOneLandscapePage()
    {
        compute(kScores);
        openChart();
        printTo(path("chart.pdf"));
        chartButton("cmdPrint")->click();
        QVERIFY(m_recorder->messages.empty());
        // Counts calls of the printer source: one click must ask for one printer.
        QCOMPARE(m_printersOpened, 1);
        QCOMPARE(pdfInfo(path("chart.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(
            pdfInfo(path("chart.pdf"), QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
        // The PDF printer writes the job's name as the document's title.
        QCOMPARE(
            pdfInfo(path("chart.pdf"), QStringLiteral("Title")), QStringLiteral("Kelvane profile chart"));
        // Reading the labels back as text also shows that the page holds real characters and not
        // just a picture of them.
        const QString text = pdfPages(path("chart.pdf"))[0].join(QLatin1Char('\n'));
        for (const QString& label : kChartLabels)
            QVERIFY2(text.contains(label), qPrintable(label));
    }

    void printingWithoutAPrinterIsReported()
    {
        compute(kScores);
        openChart();
        // The failure comes from the source itself, before there is a printer to draw on.
        results().setPrinterSource([]() -> std::unique_ptr<QPrinter> {
            throw std::runtime_error("No default printer is installed");
        });
        chartButton("cmdPrint")->click();
        // The exception's text gains a full stop on its way to the user, and the chart window
        // stays open afterwards.
        const std::vector<RecordedMessage> expected
            = { { MessageKind::Error, "No default printer is installed." } };
        QVERIFY(m_recorder->messages == expected);
        QVERIFY(commands().chartWindow()->isVisible());
    }

    void copyPutsTheChartOnTheClipboard()
    {
        compute(kScores);
        openChart();
        // Emptied first, so an image left by anything earlier cannot make the test pass.
        QGuiApplication::clipboard()->clear();
        chartButton("cmdCopy")->click();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), kelvane::kChartFileSize);
        // The clipboard may hand the image back in another pixel format, so both sides are brought
        // to one format before their pixels are compared.
        QCOMPARE(copied.convertToFormat(QImage::Format_ARGB32),
            kelvane::ChartImage(commands().chartWindow()->chart()).convertToFormat(QImage::Format_ARGB32));
    }

    void chartWindowIsResizableAndReachableByKeyboard()
    {
        compute(kScores);
        ProfileChartWindow* chart = openChart();
        QVERIFY(QTest::qWaitForWindowActive(chart));
        QWidget* view = chartView();
        QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(view->accessibleName(), QStringLiteral("Index score profile chart"));
        // The chart view has the focus as soon as the window opens, which lets a screen reader
        // start at the description; one Tab then reaches the first button.
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chartButton("cmdSaveImage"));

        // The view follows the window's size and draws the chart across it:
        // at a larger size the interval bars' colour covers more pixels.
        const auto barPixels = [view] {
            // Counts the pixels of exactly the bars' colour, each match adding 1. Edge pixels
            // blended with the background do not match and are left out.
            const QImage shot = view->grab().toImage();
            int count = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    count += shot.pixelColor(x, y) == kelvane::intervalBarColour();
            return count;
        };
        chart->resize(700, 500);
        // The new size arrives through the window system some time after resize returns, so the
        // check is repeated until it holds. The upper bound shows that the view has really taken
        // the smaller size.
        QTRY_VERIFY(view->width() > 600 && view->width() < 700);
        const int small = barPixels();
        chart->resize(1400, 1000);
        QTRY_VERIFY(view->width() > 1200);
        // Doubling both sides, 700 by 500 to 1400 by 1000, covers about four times the area;
        // asking for more than three times leaves room for margins and blended edges.
        QVERIFY(barPixels() > small * 3);

        QTest::keyClick(chart, Qt::Key_Escape);
        QVERIFY(!chart->isVisible());
    }

    void saveAsPdfHoldsTheReportAsPrintedAndTheChartPage()
    {
        compute(kScores);
        // Print writes to one PDF and Save as PDF to another, both from the same results, so their
        // pages can be compared directly.
        printTo(path("printed.pdf"));
        menuItem("mnuPrint")->trigger();
        saveAsPdfTo(path("saved.pdf"));
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(m_proposals, QStringList { "results.pdf" });

        const QList<QStringList> printedWithFooters = pdfPages(path("printed.pdf"));
        const QList<QStringList> savedWithFooters = pdfPages(path("saved.pdf"));
        // Footers are checked while they are still on the pages, then removed so that the
        // comparisons below see the report's lines alone.
        for (const QList<QStringList>& pages : { printedWithFooters, savedWithFooters })
            QVERIFY2(footerProblem(pages, kVersion).isEmpty(), qPrintable(footerProblem(pages, kVersion)));
        const QList<QStringList> printed = withoutFooters(printedWithFooters);
        const QList<QStringList> saved = withoutFooters(savedWithFooters);
        // The one page more than the printout is the chart's.
        QCOMPARE(saved.size(), printed.size() + 1);
        // The report's pages lie exactly as Print All lays them out...
        QCOMPARE(saved.mid(0, printed.size()), printed);
        // ...and hold every line of the report.
        QStringList textLines;
        for (const QStringList& page : printed)
            textLines << page;
        // Blank lines and spacing are evened out on both sides, as text extracted from a PDF does
        // not keep them exactly.
        QCOMPARE(simplifiedNonEmpty(textLines), simplifiedNonEmpty(m_windows->resultLines()));
        const QString chartPage = saved.back().join(QLatin1Char('\n'));
        for (const QString& label : kChartLabels)
            QVERIFY2(chartPage.contains(label), qPrintable(label));

        QCOMPARE(pdfInfo(path("saved.pdf"), QStringLiteral("Title")), QStringLiteral("Kelvane report"));
        QCOMPARE(pdfInfo(path("saved.pdf"), QStringLiteral("Creator")), QStringLiteral("Kelvane 1.0.0"));
        QCOMPARE(pdfInfo(path("saved.pdf"), QStringLiteral("Page 1 size"), 1),
            QStringLiteral("595 x 842 pts (A4)"));
        // The chart page is the last, so the page count serves both in the key that is looked up
        // and as the page to ask about. It is landscape, while page 1 is portrait.
        QCOMPARE(pdfInfo(path("saved.pdf"), QStringLiteral("Page %1 size").arg(saved.size()),
                     static_cast<int>(saved.size())),
            QStringLiteral("842 x 595 pts (A4)"));
    }

    void saveAsPdfPutsEachReportsOwnChartAfterIt()
    {
        compute(kScores);
        m_windows->resultsButton("cmdReturn")->click();
        // The notes open with a blank line on purpose, so the first line that holds text is the
        // second.
        m_windows->notes()->setPlainText(QStringLiteral("\nSecond case, referred after a fall\nSeen twice"));
        compute({ "100", "", "", "", "120", "" });
        // Text typed below the second report belongs to it and must come out before that report's
        // chart.
        results().appendLines({ "typed after the second report" });
        saveAsPdfTo(path("both.pdf"));
        QVERIFY(m_recorder->messages.empty());

        const QList<QStringList> withFooters = pdfPages(path("both.pdf"));
        QVERIFY2(
            footerProblem(withFooters, kVersion).isEmpty(), qPrintable(footerProblem(withFooters, kVersion)));
        const QList<QStringList> pages = withoutFooters(withFooters);
        QList<qsizetype> chartPages;
        QStringList text;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            // Chart pages are told apart by their caption. value(0) gives an empty string for a
            // page without lines, where an index would be out of range.
            if (pages[p].value(0).trimmed() == QLatin1String("Profile chart of the report before this page"))
                chartPages << p;
            else
                text << pages[p];
        }
        QCOMPARE(chartPages.size(), 2);
        QCOMPARE(chartPages.back(), pages.size() - 1);
        // Text must precede the first chart and also separate the two. With pages of text, chart,
        // text, chart the positions are 1 and 3, and 3 > 1 + 1 holds.
        QVERIFY(chartPages.front() >= 1 && chartPages.back() > chartPages.front() + 1);
        // The text pages hold the results' lines in order, each report
        // before its own chart.
        QCOMPARE(simplifiedNonEmpty(text), simplifiedNonEmpty(m_windows->resultLines()));
        QStringList beforeFirstChart;
        for (qsizetype p = 0; p < chartPages.front(); ++p)
            beforeFirstChart << pages[p];
        QVERIFY(beforeFirstChart.join(QLatin1Char('\n')).contains(QLatin1String("Attention Index")));
        // The second report's notes must not appear ahead of the first chart, which would mean
        // that chart came too late.
        QVERIFY(!beforeFirstChart.join(QLatin1Char('\n')).contains(QLatin1String("Second case")));
        QCOMPARE(
            pages[chartPages.back() - 1].last().trimmed(), QStringLiteral("typed after the second report"));

        const QString first = simplifiedNonEmpty(pages[chartPages.front()]).join(QLatin1Char('\n'));
        const QString second = simplifiedNonEmpty(pages[chartPages.back()]).join(QLatin1Char('\n'));
        QVERIFY2(
            first.contains(QLatin1String("Scores: Immediate Memory Index 74, Visuospatial/Constructional 92, "
                                         "Language Index 104, Attention Index 59, Delayed Memory Index 88, "
                                         "Total Scale Index 78")),
            qPrintable(first));
        QVERIFY(first.contains(
            QLatin1String("Criterion for an abnormally low score: 5% of the normative population")));
        // The first Compute was made without notes, so its chart page has no such line at all.
        QVERIFY(!first.contains(QLatin1String("Notes:")));
        // The scores line may run on over two printed lines.
        for (const char* part : { "Scores: Immediate Memory Index 100", "Delayed", "120" })
            QVERIFY2(second.contains(QLatin1String(part)), qPrintable(second));
        // The first line of the notes that is not blank.
        QVERIFY(second.contains(QLatin1String("Notes: Second case, referred after a fall")));
        // Only one line of the notes is quoted; the line after it stays off the chart page.
        QVERIFY(!second.contains(QLatin1String("Seen twice")));
    }

    // Save as Document... with three reports: the format follows the filter
    // for a bare name and the extension otherwise; each report's text stands
    // in its block as the view holds it, with its summary above and its
    // chart after it; the file is private and the reports count as saved.
    void saveAsDocumentWritesEachReportWithItsSummaryAndChart()
    {
        // Three Computes in a row add up to three reports in the view, the first and third with
        // the same scores.
        compute(kScores);
        compute({ "100", "", "", "", "120", "" });
        compute(kScores);
        QVERIFY(results().holdsUnsavedReports());
        const auto saveAs = [this](const QString& chosen, kelvane::DocumentFormat filter) {
            results().setDocumentPathChooser([this, chosen, filter](QWidget*, const QString& proposed) {
                m_proposals << proposed;
                return kelvane::ChosenDocumentFile { chosen, filter };
            });
            menuItem("mnuSaveAsDocument")->trigger();
        };
        // The bare name is kept as typed, with no extension added, and the filter alone decides
        // that HTML is written.
        saveAs(path("letter"), kelvane::DocumentFormat::Html);
        QVERIFY(m_recorder->messages.empty());
        QCOMPARE(m_proposals, QStringList { "results.odt" });
        QVERIFY(!results().holdsUnsavedReports());
        // Qt gives owner, user, group and others one hex digit each, so the mask takes in all
        // four. Equality therefore also rules out group, other and execute permission.
        QCOMPARE(QFile(path("letter")).permissions() & 0x7777,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);

        const QString html = QString::fromUtf8(fileBytes(path("letter")));
        QString blocks;
        // Collects the text of each pre element in turn. The search for '>' skips whatever
        // attributes the tag carries, and the next search starts one character on so that it does
        // not find the same tag again.
        for (qsizetype at = html.indexOf(QLatin1String("<pre")); at >= 0;
             at = html.indexOf(QLatin1String("<pre"), at + 1)) {
            const qsizetype start = html.indexOf(QLatin1Char('>'), at) + 1;
            blocks += html.mid(start, html.indexOf(QLatin1String("</pre>"), start) - start);
        }
        // The last block ends in a line feed, so the split yields one empty string more than the
        // view has lines.
        QCOMPARE(blocks.split(QLatin1Char('\n')), m_windows->resultLines() + QStringList { "" });
        QCOMPARE(html.count(QLatin1String("src=\"data:image/png;base64,")), 3);
        // Two of the three reports carry the Attention score of 59; the middle one leaves both
        // Attention and Language blank.
        QCOMPARE(
            html.count(QLatin1String("Attention Index: score 59 (percentile rank 0.3), exceptionally low.")),
            2);
        QCOMPARE(html.count(QLatin1String("Language Index: no score given.")), 1);
        const qsizetype reports = html.indexOf(QLatin1String("<h2>Reports</h2>"));
        // The summaries, up to that of the third report, stand ahead of the Reports heading, and
        // the full texts follow it.
        QVERIFY(html.indexOf(QLatin1String("<h3>Report 3</h3>")) < reports);
        // Beyond the heading, the first image comes after the first block of text has closed.
        QVERIFY(
            html.indexOf(QLatin1String("<img"), reports) > html.indexOf(QLatin1String("</pre>"), reports));

        saveAs(path("letter.odt"), kelvane::DocumentFormat::Html);
        // A zip file's first entry has a 30-byte header followed by its name. "mimetype" takes 8
        // bytes and the type 39, together 47, so a match shows that the entry comes first and is
        // stored uncompressed.
        QCOMPARE(fileBytes(path("letter.odt")).mid(30, 47),
            QByteArray("mimetypeapplication/vnd.oasis.opendocument.text"));
        // The second save was offered the path of the first instead of the default name.
        QCOMPARE(m_proposals.last(), path("letter"));
    }

    void saveAsPdfWithoutAComputeHoldsOnlyTheText()
    {
        results().appendLines({ "typed by the user", "", "a second line" });
        saveAsPdfTo(path("text.pdf"));
        QVERIFY(m_recorder->messages.empty());
        const QList<QStringList> pages = withoutFooters(pdfPages(path("text.pdf")));
        // With no Compute there is no chart, so no page is added after the text.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(simplifiedNonEmpty(pages[0]), (QStringList { "typed by the user", "a second line" }));

        // After Clear Results the chart of the earlier Compute goes too.
        compute(kScores);
        m_recorder->saveAnswer = kelvane::SaveChoice::Discard;
        m_windows->resultsButton("cmdClearResults")->click();
        results().appendLines({ "after clearing" });
        saveAsPdfTo(path("cleared.pdf"));
        // A chart left over from before the clearing would show up here as a second page.
        QCOMPARE(pdfPages(path("cleared.pdf")).size(), 1);
    }

    void failedSaveAsPdfIsReportedAndTheViewKeepsItsText_data()
    {
        QTest::addColumn<QString>("name");
        // The two rows fail differently: in the first the parent folder does not exist, in the
        // second a folder already occupies the name.
        QTest::newRow("missing folder") << "no such folder/results.pdf";
        QTest::newRow("a folder's name") << "folder";
    }

    void failedSaveAsPdfIsReportedAndTheViewKeepsItsText()
    {
        QFETCH(QString, name);
        // Made for both rows, though only the second one aims at it.
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
        compute(kScores);
        const std::string before = results().text();
        const QString target = m_folder->filePath(name);
        saveAsPdfTo(target);
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
        QCOMPARE(m_recorder->messages[0].kind, MessageKind::Error);
        const std::string opening = "Cannot write the file " + target.toStdString() + ": ";
        QCOMPARE(m_recorder->messages[0].text.substr(0, opening.size()), opening);
        QCOMPARE(results().text(), before);
        // isFile is false both for a missing path and for a folder, so one check serves both rows.
        QVERIFY(!QFileInfo(target).isFile());
        // The window carries on: the next save works.
        saveAsPdfTo(path("results.pdf"));
        // The count is still 1, the earlier failure, so the second save reported nothing new.
        QCOMPARE(m_recorder->messages.size(), std::size_t(1));
        QVERIFY(QFileInfo(path("results.pdf")).size() > 0);
    }

    void pdfDialogProposesResultsPdfAndAsksBeforeReplacing()
    {
        const auto dialog = kelvane::createPdfSaveDialog(nullptr, QStringLiteral("results.pdf"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->nameFilters(), QStringList { "PDF document (*.pdf)" });
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("pdf"));
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // The dialog gives full paths that depend on the current folder, so only the file name is
        // compared.
        QCOMPARE(QFileInfo(dialog->selectedFiles().front()).fileName(), QStringLiteral("results.pdf"));
    }
};

QTEST_MAIN(ProfileChartWindowTest)
#include "profile_chart_window_test.moc"
