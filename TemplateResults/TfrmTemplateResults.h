// The results window: holds the reports that analysis runs append, with the
// run record and options of each Compute, saves them to a text file, prints
// all or part of them, empties them, leads back to the worksheet and ends
// the program. It asks before reports that have not been saved are thrown
// away. Each control carries its design name as its object name.
#pragma once

#include "Letter/ReportDocument.h"
#include "ReportFiles/ReportPages.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateResults/DocumentFile.h"

#include <QMainWindow>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QFrame;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace kelvane {

struct AnalysisRun;
class ResultsChartCommands;

class TfrmTemplateResults final : public QMainWindow {
    Q_OBJECT
public:
    // Asks for the path to save to, proposing the given one; an empty result
    // means the user cancelled.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    // Gives the printer that a print command prints on.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
    using DocumentPathChooser
        = std::function<ChosenDocumentFile(QWidget* parent, const QString& proposedPath)>;

    explicit TfrmTemplateResults(QWidget* parent = nullptr);

    // The window that Return to Worksheet shows.
    void setWorksheet(QWidget* worksheet) { m_worksheet = worksheet; }

    // The report view. appendLines adds each line followed by a line end,
    // first ending an unterminated last line, and scrolls the view to show
    // the first added line at its top. lineCount counts the lines
    // between line ends, a line end at the very end starting no further
    // line. Texts are UTF-8.
    void appendLines(const std::vector<std::string>& lines);
    int lineCount() const;
    std::string text() const;

    // Keeps a completed Compute's run record and options with the report it
    // appended (the lines appended since the last Compute kept): Save as
    // PDF... puts its chart after that report, and the View menu's Profile
    // Chart... shows the chart of the most recent one. The report counts as
    // not saved until Save Output or Save as PDF... writes the results.
    void addCompute(const AnalysisRun& run, const ReportOptions& options);
    // Appends a section that belongs to no Compute (the repeat assessment's)
    // as appendLines does, after the report it follows and before that
    // report's chart; the results count as not saved. A section with a
    // change chart puts that chart's page after the report's chart.
    void addSection(
        const std::vector<std::string>& lines, std::optional<ChangeChartPage> changeChart = std::nullopt);
    ResultsChartCommands& chartCommands() const { return *m_chart; }

    // The results' text cut into reports: the text before the first kept
    // Compute's report, with no chart, and each kept Compute's report with
    // its chart, in the order they stand in the view. Edits to the view move
    // the cuts with the text.
    std::vector<ReportSection> reportSections() const;

    // The results as a letter-ready document: the cut of reportSections(),
    // each kept Compute's report with the summary of its run record and its
    // chart. Throws when a chart cannot be drawn.
    ReportDocument reportDocument() const;

    // True while a report has been appended by a Compute since the results
    // were last saved (as text, PDF or document) or cleared.
    bool holdsUnsavedReports() const { return m_unsaved; }

    // How a request to end the program is answered while every report has
    // been saved.
    enum class WhenSaved { AskExit, EndAtOnce };
    // Ends the program on the user's word. While reports have not been
    // saved, asks kUnsavedReportsQuestion: Save... saves the text as Save
    // Output does and ends the program once it is written, Discard ends it,
    // Cancel (or cancelling the save dialog) keeps it running. Otherwise asks
    // "Exit from program?" or ends at once, as whenSaved says.
    void requestExit(WhenSaved whenSaved);

    // Replace the save dialog and the default printer, for tests.
    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }
    void setPrinterSource(PrinterSource source) { m_openPrinter = std::move(source); }
    void setDocumentPathChooser(DocumentPathChooser chooser) { m_chooseDocumentPath = std::move(chooser); }

    // What a close request from the window manager does: what the Exit
    // button does. Public so that tests, which cannot send a window-manager
    // close, can make the request.
    void windowManagerCloseRequest();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createShortcuts();
    void createButtons();
    void createMenu();
    // Places the controls for the client area's size: the report view takes
    // what the designed size leaves over, the buttons stay at the bottom.
    void layOutClient();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Asks for the path and saves the view's text; false when the user
    // cancelled. Throws when the file cannot be written.
    bool saveOutput();
    // Before reports that have not been saved are thrown away: true when the
    // user had them saved or chose to discard them.
    bool unsavedReportsMayGo();
    // Prints text on the printer of m_openPrinter, as one job.
    void printText(const QString& text);

    void FormCreate();
    void FormShow();
    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();
    // Save as Document...: asks for the path and the format and writes the
    // results as a document; the reports then count as saved.
    void mnuSaveAsDocumentClick();

    // A kept Compute.
    struct KeptCompute;
    // The results' text cut as reportSections() says, each part with the
    // kept Compute whose report it is (none for the text before the first).
    struct ReportCut {
        QString text;
        const KeptCompute* compute;
        int from; // where the text stands in the view: [from, to)
        int to;
    };
    std::vector<ReportCut> reportCuts() const;

    QWidget* m_client = nullptr; // the client area, which scrolls on a small screen
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* memoResults = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* cmdSaveOutput = nullptr;
    QPushButton* cmdClearResults = nullptr;
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdExit = nullptr;

    QWidget* m_worksheet = nullptr;
    QString m_savePath; // proposed by the next Save Output
    SavePathChooser m_chooseSavePath;
    PrinterSource m_openPrinter;
    QString m_documentPath; // proposed by the next Save as Document...
    DocumentPathChooser m_chooseDocumentPath;
    bool m_placed = false; // on the screen, at the first showing
    ResultsChartCommands* m_chart = nullptr;

    // A kept Compute: where its report starts in the view, its run record
    // and options, and its chart.
    struct KeptCompute {
        QTextCursor start;
        std::shared_ptr<const AnalysisRun> run;
        ReportOptions options;
        std::shared_ptr<const ProfileChartModel> chart;
    };
    std::vector<KeptCompute> m_computes;
    // A section's change chart, with a place inside the section's text.
    struct KeptChangeChart {
        QTextCursor at;
        std::shared_ptr<const ChangeChartPage> page;
    };
    std::vector<KeptChangeChart> m_changeCharts;
    // The start of the lines appended since the last kept Compute, if any.
    std::optional<QTextCursor> m_pendingStart;
    bool m_unsaved = false;
};

// The question asked before reports that have not been saved are thrown away.
inline constexpr char kUnsavedReportsQuestion[] = "The results hold reports that have not been saved.";

// The save dialog of Save Output: proposes proposedPath, offers "*.txt",
// asks before replacing a file and adds no extension to the name typed.
std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& proposedPath);

} // namespace kelvane
