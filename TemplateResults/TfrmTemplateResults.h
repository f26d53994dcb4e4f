// The results window: holds the reports that analysis runs append, saves
// them to a text file, prints all or part of them, empties them, leads back
// to the worksheet and ends the program. Each control carries its design
// name as its object name.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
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

    // Keeps the chart of a completed Compute for the View menu's Profile
    // Chart... and for Save as PDF..., in place of any earlier one.
    void setMostRecentCompute(const AnalysisRun& run);
    ResultsChartCommands& chartCommands() const { return *m_chart; }

    // Replace the save dialog and the default printer, for tests.
    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }
    void setPrinterSource(PrinterSource source) { m_openPrinter = std::move(source); }

    // What a close request from the window manager does: the Exit button's
    // question. Public so that tests, which cannot send a window-manager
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
    bool m_placed = false; // on the screen, at the first showing
    ResultsChartCommands* m_chart = nullptr;
};

// The save dialog of Save Output: proposes proposedPath, offers "*.txt",
// asks before replacing a file and adds no extension to the name typed.
std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& proposedPath);

} // namespace kelvane
