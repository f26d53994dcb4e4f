// The worksheet window, the program's main window: the case's six Index
// scores, the three analysis options, the user's notes, the Compute, Clear
// Data and Exit buttons, and the Analysis and Help menus (the Help menu's
// documents and About box in TfrmTemplateHelp.cpp). It keeps the score texts
// between runs in its data file. Each control carries its design name as its
// object name.
#pragma once

#include "settings/IndexCounts.h"

#include <QWidget>

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QMessageBox;
class QUrl;
class QPlainTextEdit;
class QPushButton;

namespace kelvane {

class LimitedMemo;
class RadioGroup;
class ScoreFieldFilter;
class TfrmTemplateResults;

class TfrmTemplate final : public QWidget {
    Q_OBJECT
public:
    // The worksheet whose data file lies where runningDataFileFolder() says:
    // beside the running executable, or in the user's application-data
    // folder when the executable's folder cannot be written.
    explicit TfrmTemplate(QWidget* parent = nullptr);
    // The worksheet whose data file lies in dataFileFolder, for tests.
    explicit TfrmTemplate(const std::string& dataFileFolder, QWidget* parent = nullptr);

    // Where the worksheet keeps its score texts between runs.
    const std::string& dataFilePath() const { return m_dataFilePath; }

    // The results window that an analysis run fills and shows; Compute needs
    // one.
    void setResultsWindow(TfrmTemplateResults* results) { m_results = results; }

    // The window that Analysis > Repeat Assessment... (Ctrl+R) shows; the
    // item is disabled until there is one.
    void setRepeatAssessmentWindow(QWidget* window);

    // What an analysis run and the data file read and write. Score fields and
    // their labels are counted from 1; texts are UTF-8.
    std::string fieldText(int k) const;
    void setFieldText(int k, const std::string& text);
    std::string fieldCaption(int k) const;
    // Gives score field k the focus with its whole text selected.
    void focusField(int k);

    // The chosen item of each option group, counted from 0.
    int pairsVsDeviationsIndex() const;
    int bonferroniIndex() const;
    int criterionIndex() const;

    // The notes as the box holds them, split at its line breaks; a line break
    // at the very end starts no further line, and an empty box has no lines.
    std::vector<std::string> notesLines() const;
    std::string commentsCaption() const;

    // Opens a document of the Help menu; false when it could not be opened.
    using UrlOpener = std::function<bool(const QUrl&)>;
    // Replace the desktop's opener and the installed documents' folder, for
    // tests.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void setDocumentFolder(const QString& folder) { m_documentFolder = folder; }

    // The box of Help > About Kelvane: the version and the build's day, the
    // licence, how to cite Kelvane, and where the data file and the
    // documents are.
    std::unique_ptr<QMessageBox> createAboutBox();

protected:
    void showEvent(QShowEvent* event) override;
    // A close from the window manager (the close box, Alt+F4) asks about
    // reports that have not been saved; when every report has been saved it
    // asks the Exit question while the results window holds a report, and
    // ends the program at once when it holds nothing. A close that the program itself makes,
    // as when the application quits after the question, goes through.
    void closeEvent(QCloseEvent* event) override;
    // Routes the notes box's key and focus events to the handlers below (the
    // score fields' go through the ScoreFieldFilter).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createScoreFields();
    void nameForScreenReaders();
    void createButtons();
    void createAnalysisMenu();
    void createHelpMenu();
    void setKeyboardOrder();
    // The window's size as drawn: the client area under the menu bar.
    QSize designedSize() const;
    // Opens the installed document name (in the documents' folder) at the
    // given fragment; a document that is not installed, or that the desktop
    // cannot open, is reported.
    void openDocument(const QString& name, const QString& fragment = QString());
    // The document's HTML page where it is installed, its Markdown otherwise
    // (a build without pandoc installs only the Markdown).
    QString installedPage(const QString& html, const QString& markdown) const;
    QLineEdit* txtInput(int k) const { return m_txtInputs.at(k - 1); }
    QLabel* label(int k) const { return m_labels.at(k - 1); }
    void filterNotesEvent(QEvent* event);
    void setNotesHeight(int height);

    void FormCreate();
    void FormShow();
    void DescripFldChange();
    void memoCommentsEnter();
    void memoCommentsKeyUp(int key);
    void memoCommentsExit();

    // Starts an analysis run (RunAnalysis) over the two windows.
    void cmdComputeClick();
    void btnclearDataClick();
    void ExitBtnClick();
    void mnuRepeatAssessmentClick();
    void mnuUserGuideClick();
    void mnuMethodsClick();
    void mnuAboutClick();

    // Restores the score fields from the data file, then shows them; the last
    // creation step. A restore that fails is reported and keeps the fields
    // restored before the failure.
    void LoadPreviousData();
    // Shows the score fields with their labels.
    void showScoreFields();
    // Removes the data file, ignoring a failure.
    void deleteDataFile();

    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr; // the client area, which scrolls on a small screen
    QPlainTextEdit* DescripFld = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* lblComments = nullptr;
    LimitedMemo* memoComments = nullptr;
    QFrame* Panel1 = nullptr;
    RadioGroup* Pairs_vs_Deviations = nullptr;
    RadioGroup* Bonferroni = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    std::array<QLabel*, kIndexCount> m_labels {}; // Label1 to Label6
    std::array<QLineEdit*, kIndexCount> m_txtInputs {}; // txtInput1 to txtInput6
    QFrame* pan1 = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* btnclearData = nullptr;
    QPushButton* ExitBtn = nullptr;
    QAction* mnuRepeatAssessment = nullptr;

    std::string m_dataFilePath;
    TfrmTemplateResults* m_results = nullptr;
    bool m_placed = false; // on the screen, at the first showing
    UrlOpener m_openUrl;
    QString m_documentFolder;
    ScoreFieldFilter* m_scoreFilter;
    QWidget* m_repeatAssessment = nullptr;
};

} // namespace kelvane
