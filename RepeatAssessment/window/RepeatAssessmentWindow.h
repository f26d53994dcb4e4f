// The Repeat Assessment window: the six Index scores of two occasions side by
// side, the change method, the criterion and the retest data set; Compute
// appends the REPEAT ASSESSMENT section to the results window. The window
// keeps its scores between starts in its own file beside the worksheet's
// data file. Each control carries its name as its object name.
#pragma once

#include "settings/IndexCounts.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

namespace kelvane {

class RadioGroup;
class ScoreFieldFilter;
class TfrmTemplate;
class TfrmTemplateResults;
struct RetestDataSet;

class RepeatAssessmentWindow final : public QWidget {
    Q_OBJECT
public:
    // A window whose scores file lies in dataFileFolder (the worksheet's data
    // file folder) and whose recently used data sets are kept in settings.
    RepeatAssessmentWindow(
        const std::string& dataFileFolder, std::unique_ptr<QSettings> settings, QWidget* parent = nullptr);
    ~RepeatAssessmentWindow() override;

    // The worksheet whose scores "Use the worksheet's scores" copies, and the
    // results window Compute appends to.
    void setWorksheet(TfrmTemplate* worksheet) { m_worksheet = worksheet; }
    void setResultsWindow(TfrmTemplateResults* results) { m_results = results; }

    // Asks for a path to open or save a data set; empty: cancelled. Replaced
    // in tests.
    using PathChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    void setOpenPathChooser(PathChooser chooser) { m_chooseOpenPath = std::move(chooser); }
    void setSavePathChooser(PathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // Score field k (1 to 6) of an occasion (1: first, 2: second); UTF-8.
    std::string fieldText(int occasion, int k) const;
    void setFieldText(int occasion, int k, const std::string& text);

    // Reads the data set at path and makes it the current one, first in the
    // recently used list; a set that is refused is reported and changes
    // nothing. True when read.
    bool openDataSet(const QString& path);
    const std::string& scoresFilePath() const { return m_scoresFilePath; }

protected:
    // The program's own showing puts the focus in the first occasion's first
    // field, ready for typing.
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    QWidget* createScoreGrid();
    QWidget* createDataSetBox();
    void showDataSet();
    void fillRecentList();
    QStringList recentDataSets() const;

    void cmdUseWorksheetClick();
    void cmdOpenDataSetClick();
    void cmdEditDataSetClick();
    void cboRecentActivated(int index);
    void cmdComputeClick();
    void saveScores();
    void loadScores();

    std::array<std::array<QLineEdit*, kIndexCount>, 2> m_fields {}; // txtFirst1.., txtSecond1..
    QPushButton* cmdUseWorksheet = nullptr;
    RadioGroup* rdgMethod = nullptr;
    RadioGroup* rdgCriterion = nullptr;
    QLabel* lblDataSetName = nullptr;
    QLabel* lblDataSetCitation = nullptr;
    QComboBox* cboRecent = nullptr;
    QPushButton* cmdOpenDataSet = nullptr;
    QPushButton* cmdEditDataSet = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* cmdClose = nullptr;
    ScoreFieldFilter* m_scoreFilter;

    std::string m_scoresFilePath;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<RetestDataSet> m_dataSet;
    QString m_dataSetPath;
    TfrmTemplate* m_worksheet = nullptr;
    TfrmTemplateResults* m_results = nullptr;
    PathChooser m_chooseOpenPath;
    PathChooser m_chooseSavePath;
};

// The settings key of the recently used data sets' paths, most recent first.
inline constexpr char kRecentRetestDataKey[] = "repeatAssessment/recentDataSets";
inline constexpr int kRecentRetestDataCount = 5;

} // namespace kelvane
