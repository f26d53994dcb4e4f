// kelvane-report's --pdf and --chart, run as the real program without a
// display: the PDF holds every line of the printed report and the chart
// page; the SVG holds one interval bar per given Index where the chart's
// model puts it; the text on standard output stays as it was.
#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ChartFiles.h"
#include "TemplateForm/core/AnalysisRunFrame.h"
#include "kelvane/detail/InMemoryAnalysisViews.h"
#include "tests/ProfileChart/SvgBars.h"
#include "tests/gui/PdfText.h"
#include "tests/support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

using kelvane::test_support::FileModeOf;
using kelvane::test_support::footerProblem;
using kelvane::test_support::pdfInfo;
using kelvane::test_support::pdfPages;
using kelvane::test_support::simplifiedNonEmpty;
using kelvane::test_support::withoutFooters;

namespace {

// What one finished process left behind. Standard output is split so that tests can compare it
// line by line, while standard error stays one string because it is compared with an empty one or
// searched for a message.
struct Run {
    int status;
    QStringList out; // standard output's lines
    QString err;
};

// The program with no display, no Qt platform named and no runtime folder
// (as under cron or ssh): it must draw offscreen by itself, without a word
// on standard error about its surroundings.
Run RunTool(const QStringList& arguments)
{
    QProcess process;
    // Setting a process environment replaces the inherited one as a whole, so the copy starts from
    // the system's variables and loses just these four. Starting from an empty environment would
    // also drop things such as library search paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELVANE_REPORT_PROGRAM), arguments);
    // The limit is in milliseconds, so two minutes. A program that fails to start also ends here,
    // and qFatal stops the whole test program, because a Run without a finished process would have
    // no meaningful status.
    if (!process.waitForFinished(120000))
        qFatal("kelvane-report did not finish");
    // Output ending in a newline splits into one extra empty string: "a\nb\n" gives "a", "b" and
    // "". Exactly one is removed, so blank lines the program prints before its last newline stay,
    // and no output at all becomes an empty list.
    QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return { process.exitCode(), out, QString::fromUtf8(process.readAllStandardError()) };
}

// The second entry is left empty, so five of the six Indexes are given. The tests rely on that
// gap: the chart page must say "not given" for it and the SVG must hold five bars.
const QString kScores = QStringLiteral("74,,104,154,88,40");

// The chart of the same Compute, built in-process.
kelvane::ProfileChartModel ChartOfScores()
{
    // These texts must match kScores entry by entry, including the empty second one. The report
    // options are left at their defaults because the SVG test passes the program no options
    // besides the scores and the chart's name.
    std::array<std::string, kelvane::kIndexCount> texts { "74", "", "104", "154", "88", "40" };
    kelvane::TextWorksheet worksheet(texts, kelvane::ReportOptions {});
    kelvane::LineListResults results;
    const kelvane::RunResult result = kelvane::RunAnalysis(worksheet, results);
    // Stopping here keeps the dereference below from touching a run that was not produced.
    if (!result.run)
        qFatal("the Compute did not complete");
    return kelvane::BuildProfileChart(*result.run);
}

} // namespace

class KelvaneReportFilesTest final : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // The slots share one temporary folder, which QTemporaryDir removes with the test object.
    // Every slot therefore uses file names of its own, and a new test must do the same, or a file
    // left by another slot could satisfy or spoil its checks.
    QString path(const char* name) const { return m_folder.filePath(QLatin1String(name)); }

private slots:
    // The run without --pdf serves twice as the reference: the other run must print the same text,
    // and the text pages of the PDF must hold that same text again. With --repeat 2 this covers
    // two reports and two charts.
    void pdfPutsEachReportsChartAfterItWithFooters()
    {
        const Run plain = RunTool({ "--scores", kScores, "--repeat", "2" });
        const Run withPdf = RunTool({ "--scores", kScores, "--repeat", "2", "--pdf", path("report.pdf") });
        QCOMPARE(withPdf.status, 0);
        QCOMPARE(withPdf.err, QString());
        QCOMPARE(withPdf.out, plain.out);

        const QList<QStringList> printed = pdfPages(path("report.pdf"));
        // Footers are checked on the pages as printed, since the next step strips them so that the
        // remaining lines can be compared with standard output.
        QVERIFY2(footerProblem(printed, QStringLiteral(KELVANE_PROJECT_VERSION)).isEmpty(),
            qPrintable(footerProblem(printed, QStringLiteral(KELVANE_PROJECT_VERSION))));
        const QList<QStringList> pages = withoutFooters(printed);
        // Report, its chart, report, its chart: the text pages before each
        // chart page hold one Compute's report.
        QList<qsizetype> chartPages;
        QStringList reportLines;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            // A page without lines must be ruled out before front() is called. The heading alone
            // decides whether a page counts as a chart; anything else is collected as report text.
            if (!pages[p].isEmpty()
                && pages[p].front().trimmed()
                    == QLatin1String("Profile chart of the report before this page"))
                chartPages << p;
            else
                reportLines << pages[p];
        }
        // Together these fix the order without fixing the report's length. With one text page per
        // report the chart pages are 1 and 3 of 0 to 3: 1 >= 1, 3 > 2 and 3 is the last page. Two
        // adjacent charts, as 1 and 2, would fail.
        QCOMPARE(chartPages.size(), 2);
        QCOMPARE(chartPages.back(), pages.size() - 1);
        QVERIFY(chartPages.front() >= 1 && chartPages.back() > chartPages.front() + 1);
        // Both sides pass through the same simplification, so the comparison is about the text and
        // its order, not about how the PDF spaces it.
        QCOMPARE(simplifiedNonEmpty(reportLines), simplifiedNonEmpty(plain.out));
        for (const qsizetype p : chartPages) {
            const QString chartPage = simplifiedNonEmpty(pages[p]).join(QLatin1Char('\n'));
            // The lines are joined by newlines, so a label must stand within one line to be found.
            // The label is also the failure message and names the text that was not there.
            for (const char* label :
                { "Scores: Immediate Memory Index 74, Visuospatial/Constructional not given, "
                  "Language Index 104, Attention Index 154, Delayed Memory Index 88, "
                  "Total Scale Index 40",
                    "Criterion for an abnormally low score: 5% of the normative population",
                    "Index score profile", "5% cut-off", "Mean", "PR 4.2", "Total Scale" })
                QVERIFY2(chartPage.contains(QLatin1String(label)), label);
        }
        QCOMPARE(pdfInfo(path("report.pdf"), QStringLiteral("Title")), QStringLiteral("Kelvane report"));
        QCOMPARE(pdfInfo(path("report.pdf"), QStringLiteral("Creator")), QStringLiteral("Kelvane 1.0.0"));
    }

    // With --retest the PDF holds the REPEAT ASSESSMENT section after the
    // report, as the text output does, then the profile chart and last the
    // change chart: both occasions, the declines and the improvement each
    // marked under its own Index, a legend, and the Index not analysed.
    void retestPdfHoldsTheSectionThenTheChangeChart()
    {
        // The data set is read from the source tree, so that folder must still be in place when
        // the test runs.
        const QString example
            = QStringLiteral(KELVANE_SOURCE_DIR) + QStringLiteral("/docs/retest/example.json");
        // The second occasion ends in a comma, so its sixth score is missing although the first
        // occasion has 94. That is why the labels below list five Indexes per occasion and expect
        // "not analysed".
        const QStringList arguments = { "--scores", "85,100,92,104,96,94", "--retest", "80,120,93,101,84,",
            "--retest-data", example, "--criterion", "15.87" };
        const Run plain = RunTool(arguments);
        const Run withPdf = RunTool(arguments + QStringList { "--pdf", path("retest.pdf") });
        QCOMPARE(withPdf.status, 0);
        QCOMPARE(withPdf.err, QString());
        QCOMPARE(withPdf.out, plain.out);
        QVERIFY(plain.out.contains(
            QLatin1String(" REPEAT ASSESSMENT: change in the Index scores between two occasions")));

        const QList<QStringList> printed = pdfPages(path("retest.pdf"));
        QVERIFY2(footerProblem(printed, QStringLiteral(KELVANE_PROJECT_VERSION)).isEmpty(),
            qPrintable(footerProblem(printed, QStringLiteral(KELVANE_PROJECT_VERSION))));
        const QList<QStringList> pages = withoutFooters(printed);
        // One text page and the two charts are the least possible. The check must come before the
        // pages are addressed from the end, where a shorter list would give a negative position.
        QVERIFY(pages.size() >= 3);
        const QStringList& profile = pages[pages.size() - 2];
        const QStringList& change = pages.back();
        QCOMPARE(profile.front().trimmed(), QStringLiteral("Profile chart of the report before this page"));
        QCOMPARE(change.front().trimmed(),
            QStringLiteral("Change chart of the repeat assessment before this page"));
        QStringList reportLines;
        // Stops before the last two pages, the charts: of five pages it takes 0, 1 and 2.
        for (qsizetype p = 0; p + 2 < pages.size(); ++p)
            reportLines << pages[p];
        QCOMPARE(simplifiedNonEmpty(reportLines), simplifiedNonEmpty(plain.out));

        const QString chartPage = simplifiedNonEmpty(change).join(QLatin1Char('\n'));
        for (const char* label : { "First occasion: IM 85, VC 100, La 92, At 104, DM 96",
                 "Second occasion: IM 80, VC 120, La 93, At 101, DM 84",
                 "Method: regression-based change; retest data set: Example retest data set.",
                 "Criterion for a reliable decline or improvement: 15.87% of people retested",
                 "Change between the two occasions", "Index score", "Mean", "First occasion",
                 "Second occasion", "Reliable decline", "Reliable improvement", "95% confidence interval",
                 "not analysed", "Total Scale" })
            QVERIFY2(chartPage.contains(QLatin1String(label)), label);

        // Each judgement stands under its Index's "first to second" line:
        // the nearest such line, by the middle of the words, is its Index's.
        const auto middle = [](const QString& line, const QString& words, qsizetype from = 0) {
            // Positions are character columns in the extracted line. "declined" found at column 10
            // has its middle at 10 + 8 / 2 = 14. Starting the search at from lets a repeated word
            // be measured at its own place; -1 means it was not found.
            const qsizetype at = line.indexOf(words, from);
            return at < 0 ? -1.0 : at + words.size() / 2.0;
        };
        // A list search with a regular expression must match the entire line, hence the trailing
        // ".*" for the other Indexes' changes. The word boundary keeps "85 to 80" from matching a
        // longer number.
        const qsizetype scoresRow = change.indexOf(QRegularExpression(QStringLiteral("^\\s*85 to 80\\b.*")));
        // A missing row gives -1, and row 0 is the page heading. The second condition makes sure
        // that the row of judgements below it exists before it is read.
        QVERIFY(scoresRow > 0 && scoresRow + 1 < change.size());
        const QString& scores = change[scoresRow];
        const QString& judgements = change[scoresRow + 1];
        const QStringList changes = { "85 to 80", "100 to 120", "92 to 93", "104 to 101", "96 to 84" };
        // Keeps the change whose middle is closest to x. The starting distance is far beyond any
        // column, so the first candidate is taken, and the strict comparison keeps the earlier one
        // on a tie.
        const auto nearest = [&](double x) {
            QString best;
            double distance = 1e9;
            for (const QString& c : changes)
                if (std::abs(middle(scores, c) - x) < distance) {
                    distance = std::abs(middle(scores, c) - x);
                    best = c;
                }
            return best;
        };
        QStringList declined;
        QStringList improved;
        // The condition itself moves from to the next hit and ends the loop at -1. Stepping by 8,
        // the length of both "declined" and "improved", goes past the word just handled; without
        // the step the loop would find it forever.
        for (qsizetype from = 0; (from = judgements.indexOf(QLatin1String("declined"), from)) >= 0; from += 8)
            declined << nearest(middle(judgements, QStringLiteral("declined"), from));
        for (qsizetype from = 0; (from = judgements.indexOf(QLatin1String("improved"), from)) >= 0; from += 8)
            improved << nearest(middle(judgements, QStringLiteral("improved"), from));
        // The lists are in reading order from left to right. 85 to 80 and 96 to 84 count as
        // declines and 100 to 120 as an improvement, while the small changes 92 to 93 and 104 to
        // 101 must carry no judgement.
        QCOMPARE(declined, (QStringList { "85 to 80", "96 to 84" }));
        QCOMPARE(improved, QStringList { "100 to 120" });
        // The key holds the number of the last page, so this measures the change chart: A4 lying
        // on its side, 842 points wide and 595 high.
        QCOMPARE(pdfInfo(path("retest.pdf"), QStringLiteral("Page %1 size").arg(printed.size()),
                     static_cast<int>(printed.size())),
            QStringLiteral("842 x 595 pts (A4)"));
    }

    // One decimal separator per document: with --decimal-comma the chart
    // page and the chart file write "PR 4,2" as the report pages write
    // their numbers, as the desktop does under a comma locale.
    void decimalCommaReachesTheChartPageAndTheChartFile()
    {
        // One run writes both files, so the option is shown to reach the two outputs together.
        const Run run = RunTool({ "--scores", kScores, "--decimal-comma", "--pdf", path("comma.pdf"),
            "--chart", path("comma.svg") });
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QList<QStringList> pages = withoutFooters(pdfPages(path("comma.pdf")));
        QVERIFY(!pages.isEmpty());
        const QString chartPage = simplifiedNonEmpty(pages.back()).join(QLatin1Char('\n'));
        // Finding the comma form is not enough, because a page could mix both separators; the
        // point form must also be absent. The chart is the last page here, as no retest was asked
        // for.
        QVERIFY2(chartPage.contains(QLatin1String("PR 4,2")), qPrintable(chartPage));
        QVERIFY2(!chartPage.contains(QLatin1String("PR 4.2")), qPrintable(chartPage));
        QFile svg(path("comma.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        // The file is searched as plain text, which works because the label must be stored in the
        // SVG as one piece of text rather than as drawn outlines.
        const QString svgText = QString::fromUtf8(svg.readAll());
        QVERIFY(svgText.contains(QLatin1String("PR 4,2")));
        QVERIFY(!svgText.contains(QLatin1String("PR 4.2")));
        // The point stays without the option.
        const Run point = RunTool({ "--scores", kScores, "--chart", path("point.svg") });
        QCOMPARE(point.status, 0);
        QFile pointSvg(path("point.svg"));
        QVERIFY(pointSvg.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(pointSvg.readAll()).contains(QLatin1String("PR 4.2")));
    }

    // The expected bars come from the model built in-process and the actual ones from the file the
    // program wrote, so the two must agree on the same scores and default options.
    void svgHoldsOneBarPerGivenIndexAtTheModelsPlaces()
    {
        const Run run = RunTool({ "--scores", kScores, "--chart", path("chart.svg") });
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const kelvane::test_support::SvgBars svg = kelvane::test_support::ReadSvgBars(path("chart.svg"));
        QVERIFY(svg.parsed);
        const kelvane::ProfileChartModel chart = ChartOfScores();
        QCOMPARE(svg.description, QString::fromStdString(kelvane::ProfileChartDescription(chart)));
        // The model's coordinates are fractions of the drawing. Multiplying by the chart file's
        // size turns them into the units of the SVG: an x of 0.5 lands at half the width.
        const double width = kelvane::kChartFileSize.width();
        const double height = kelvane::kChartFileSize.height();
        // Bars are kept in the model's Index order, skipping those not given, and run from the
        // upper limit to the lower. The SVG's bars are compared by position and by end, so both
        // orders matter.
        QList<QLineF> expected;
        for (const kelvane::ChartIndex& column : chart.indexes)
            if (column.given)
                expected << QLineF(
                    column.x * width, column.upperY * height, column.x * width, column.lowerY * height);
        // Five is what kScores gives, which also rules out an empty list passing unnoticed. Equal
        // sizes must be established before the loop indexes both lists with b.
        QCOMPARE(expected.size(), 5);
        QCOMPARE(svg.bars.size(), expected.size());
        for (qsizetype b = 0; b < expected.size(); ++b) {
            // Distances between end points are allowed up to 0.01 unit, since coordinates written
            // as decimal text need not come back exactly.
            QVERIFY(QLineF(svg.bars[b].p1(), expected[b].p1()).length() < 0.01);
            QVERIFY(QLineF(svg.bars[b].p2(), expected[b].p2()).length() < 0.01);
        }
    }

    void chartTakesTheFormatOfItsName()
    {
        QCOMPARE(RunTool({ "--scores", kScores, "--chart", path("chart.png") }).status, 0);
        QImage image;
        QVERIFY(image.load(path("chart.png"), "PNG"));
        // The image has one pixel per unit of the same size that scales the SVG's bars, so both
        // formats share their dimensions.
        QCOMPARE(image.size(), kelvane::kChartFileSize);
        QCOMPARE(RunTool({ "--scores", kScores, "--chart", path("chart.pdf") }).status, 0);
        // A chart written by itself is a single page, without the report before it, in the same
        // landscape A4 as the change chart in the retest test.
        QCOMPARE(pdfInfo(path("chart.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(
            pdfInfo(path("chart.pdf"), QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    }

    // Two kinds of failure are told apart by the exit status: 2 for a request the program refuses,
    // such as an unknown ending or too few scores, and 1 for a file it cannot write.
    void badNamesAndUnwritableFilesAreReported()
    {
        const Run jpeg = RunTool({ "--scores", kScores, "--chart", path("chart.jpg") });
        QCOMPARE(jpeg.status, 2);
        // Just the start of the message is compared, so the part that quotes the name is left
        // open.
        QVERIFY(jpeg.err.startsWith(
            QStringLiteral("kelvane-report: --chart takes a file name ending in .png, .svg or .pdf, not ")));
        QVERIFY(!QFile::exists(path("chart.jpg")));

        // The parent folder is not there and the program is expected to fail rather than create
        // it.
        const QString unreachable = path("no such folder/report.pdf");
        const Run unwritable = RunTool({ "--scores", kScores, "--pdf", unreachable });
        QCOMPARE(unwritable.status, 1);
        QVERIFY2(unwritable.err.contains(QStringLiteral("Cannot write the file %1: ").arg(unreachable)),
            qPrintable(unwritable.err));

        // A refused Compute writes no file.
        const Run refused = RunTool({ "--scores", "85,,,,,", "--pdf", path("refused.pdf") });
        QCOMPARE(refused.status, 2);
        QVERIFY(!QFile::exists(path("refused.pdf")));
    }

    // A device or a pipe is written in place and stays what it was; a folder
    // is refused; a link leads to its file; a new file is private.
    void filesAreWrittenWhereTheNameLeads()
    {
        const QString pipe = path("pipe.pdf");
        // The pipe must exist before both the reader and the program start, as otherwise the
        // program would create an ordinary file under that name.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QByteArray received;
        // Opening a pipe for writing blocks until someone opens it for reading, and RunTool
        // returns only after the program has ended. Reading on this thread after RunTool would
        // therefore never begin, so a second thread has to hold the other end.
        std::thread reader([&] {
            QFile file(pipe);
            if (file.open(QIODevice::ReadOnly))
                received = file.readAll();
        });
        const Run toPipe = RunTool({ "--scores", kScores, "--pdf", pipe });
        // The thread fills received by reference, so it must have ended before the bytes are
        // looked at.
        reader.join();
        QCOMPARE(toPipe.status, 0);
        QVERIFY(received.startsWith("%PDF"));
        // The name still exists and is still not a regular file, which shows that the program
        // wrote into the pipe instead of putting a new file in its place.
        QVERIFY(QFileInfo(pipe).isFile() == false && QFileInfo::exists(pipe));

        // The test's own full device: one that a replacing writer would harm
        // nothing else by destroying.
        const QString full = path("full.png");
        // On Linux, character device 1, 7 is the one behind /dev/full, where every write fails for
        // lack of space. Creating a device node usually needs root, so without that right this
        // part is skipped instead of failing.
        if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) {
            const Run toFull = RunTool({ "--scores", kScores, "--chart", full });
            QCOMPARE(toFull.status, 1);
            QVERIFY2(toFull.err.contains(
                         QStringLiteral("Cannot write the file %1: No space left on device").arg(full)),
                qPrintable(toFull.err));
            // lstat looks at the name itself without following a link, so it shows whether the
            // device node is still there after the failed write.
            struct stat status { };
            QVERIFY(::lstat(QFile::encodeName(full).constData(), &status) == 0 && S_ISCHR(status.st_mode));
        }

        // The folder's name ends in .svg, so it passes the check of the ending and the refusal
        // comes from its being a folder.
        QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("folder.svg")));
        const Run toFolder = RunTool({ "--scores", kScores, "--chart", path("folder.svg") });
        QCOMPARE(toFolder.status, 1);
        QVERIFY2(toFolder.err.contains(
                     QStringLiteral("Cannot write the file %1: Is a directory").arg(path("folder.svg"))),
            qPrintable(toFolder.err));
        // Nothing, such as a half-written temporary file, may be left inside the folder.
        QVERIFY(QDir(path("folder.svg")).isEmpty());

        // The link is made before its target exists, so the first run meets a dangling link and
        // must report it with both names.
        QVERIFY(QFile::link(path("kept.pdf"), path("link.pdf")));
        const Run dangling = RunTool({ "--scores", kScores, "--pdf", path("link.pdf") });
        QCOMPARE(dangling.status, 1);
        QVERIFY2(
            dangling.err.contains(QStringLiteral("Cannot write the file %1: it is a link to %2, which does "
                                                 "not exist")
                                      .arg(path("link.pdf"), path("kept.pdf"))),
            qPrintable(dangling.err));
        // Opening for writing creates the empty target, and from here on the link leads somewhere.
        QFile kept(path("kept.pdf"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        // The mode is set to 0644 explicitly, so it does not depend on the umask. It also differs
        // from the 0600 a new file gets, which is what lets the check after the run tell a kept
        // mode from a fresh one.
        QVERIFY(QFile::setPermissions(path("kept.pdf"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther));
        QCOMPARE(RunTool({ "--scores", kScores, "--pdf", path("link.pdf") }).status, 0);
        QVERIFY(QFileInfo(path("link.pdf")).isSymLink());
        // The target was empty before the run, so a page count shows that the PDF went through the
        // link into it.
        QCOMPARE(pdfInfo(path("kept.pdf"), QStringLiteral("Pages")).isEmpty(), false);
        QCOMPARE(FileModeOf(path("kept.pdf").toStdString()), 0644u);

        QCOMPARE(
            RunTool({ "--scores", kScores, "--pdf", path("new.pdf"), "--chart", path("new.svg") }).status, 0);
        for (const char* name : { "new.pdf", "new.svg" })
            QCOMPARE(FileModeOf(path(name).toStdString()), 0600u);
    }
};

// Supplies main and runs the slots. The moc file is included after it because a class with
// Q_OBJECT is defined in this source file instead of a header.
QTEST_MAIN(KelvaneReportFilesTest)
#include "kelvane_report_files_qtest.moc"
