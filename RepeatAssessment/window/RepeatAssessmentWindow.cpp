/*
 * Builds the window that compares two occasions of scores and runs the comparison. Every way of
 * choosing a data set (file dialog, recent list, editor) ends in openDataSet, which alone replaces
 * the current set, its path and the stored recent list. Compute gathers the fields and choices
 * into a request, saves the scores and shows the calculation's messages; it then either returns
 * the focus to a field or appends a section to the results window. The worksheet and results
 * pointers must be set before the buttons that use them are pressed, or their handlers throw.
 */
#include "RepeatAssessment/window/RepeatAssessmentWindow.h"

#include "RepeatAssessment/core/RepeatScoresFile.h"
#include "RepeatAssessment/window/RetestDataEditor.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "TemplateForm/window/RadioGroup.h"
#include "TemplateForm/window/ScoreFieldFilter.h"
#include "TemplateForm/window/TfrmTemplate.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "kelvane/RepeatAssessment.h"
#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"
#include "platform/qt/Guarded.h"
#include "settings/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelvane {
namespace {

constexpr int kOccasionCount = 2;
constexpr int kScoreFieldWidth = 72;

// The order must match the values of ChangeMethod: Rci is cast to an index for the initial choice,
// and Compute casts the chosen index back to that type.
const QStringList kMethodCaptions { QStringLiteral(
                                        "Reliable change, no practice adjustment (normative model)"),
    QStringLiteral("Reliable change adjusted for practice (retest data set)"),
    QStringLiteral("Second score predicted from the first by regression (retest data set)") };

QString dataSetFileFilter()
{
    return QStringLiteral("Retest data sets (*.json);;All files (*)");
}

} // namespace

// createControls already reads m_settings for the recent list and attaches the fields to
// m_scoreFilter, so both are initialised before it runs. loadScores comes last because it writes
// into the fields. The two choosers ask through Qt's file dialogs until a setter replaces them.
RepeatAssessmentWindow::RepeatAssessmentWindow(
    const std::string& dataFileFolder, std::unique_ptr<QSettings> settings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_scoreFilter(new ScoreFieldFilter(this))
    , m_scoresFilePath(RepeatScoresFilePath(dataFileFolder))
    , m_settings(std::move(settings))
    , m_chooseOpenPath([](QWidget* owner, const QString& proposed) {
        return QFileDialog::getOpenFileName(
            owner, QStringLiteral("Open a retest data set"), proposed, dataSetFileFilter());
    })
    , m_chooseSavePath([](QWidget* owner, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            owner, QStringLiteral("Save the retest data set"), proposed, dataSetFileFilter());
    })
{
    createControls();
    guarded([this] { loadScores(); });
}

// Defined here because the header only forward-declares QSettings and RetestDataSet, and
// unique_ptr needs the complete types to delete them.
RepeatAssessmentWindow::~RepeatAssessmentWindow() = default;

void RepeatAssessmentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Skipping it leaves the focus and the selection where the user had them.
    if (!event->spontaneous()) {
        QLineEdit* first = m_fields[0][0];
        first->setFocus();
        first->selectAll();
    }
}

void RepeatAssessmentWindow::createControls()
{
    setObjectName(QStringLiteral("frmRepeatAssessment"));
    setWindowTitle(QStringLiteral("Repeat Assessment - ") + QString::fromStdString(AppTitle));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createScoreGrid());

    auto* options = new QHBoxLayout;
    rdgMethod = new RadioGroup(QStringLiteral("Judge the change by..."), kMethodCaptions, this);
    rdgMethod->setObjectName(QStringLiteral("rdgMethod"));
    rdgMethod->setItemIndex(static_cast<int>(ChangeMethod::Rci));
    rdgCriterion
        = new RadioGroup(QStringLiteral("Criterion for a reliable decline..."), criterionCaptions(), this);
    rdgCriterion->setObjectName(QStringLiteral("rdgCriterion"));
    rdgCriterion->setItemIndex(4);
    options->addWidget(rdgMethod);
    options->addWidget(rdgCriterion);
    layout->addLayout(options);
    layout->addWidget(createDataSetBox());

    auto* buttons = new QHBoxLayout;
    cmdCompute = new QPushButton(QStringLiteral("&Compute"), this);
    cmdCompute->setObjectName(QStringLiteral("cmdCompute"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* button : { cmdCompute, cmdClose }) {
        // Enter presses the button that has the focus, as on the worksheet.
        button->setAutoDefault(true);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(
        cmdCompute, &QPushButton::clicked, this, guardedSlot(this, &RepeatAssessmentWindow::cmdComputeClick));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // Qt's default order follows creation, which would step across each grid row. This list goes
    // down the whole first occasion, then the second, then on to the other controls. setTabOrder
    // links one pair at a time, so the pairs are set from front to back.
    QList<QWidget*> order;
    for (const auto& occasion : m_fields)
        for (QLineEdit* field : occasion)
            order.append(field);
    order << cmdUseWorksheet;
    for (const RadioGroup* group : { rdgMethod, rdgCriterion })
        for (QRadioButton* item : group->items())
            order.append(item);
    order << cboRecent << cmdOpenDataSet << cmdEditDataSet << cmdCompute << cmdClose;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget* RepeatAssessmentWindow::createScoreGrid()
{
    auto* box = new QGroupBox(QStringLiteral("Index scores"), this);
    auto* grid = new QGridLayout(box);
    const QString headings[kOccasionCount]
        = { QStringLiteral("First occasion"), QStringLiteral("Second occasion") };
    const char* names[kOccasionCount] = { "txtFirst%1", "txtSecond%1" };
    for (int occasion = 0; occasion < kOccasionCount; ++occasion)
        grid->addWidget(new QLabel(headings[occasion], box), 0, occasion + 1);
    // k counts from 1, which leaves grid row 0 to the headings, while the arrays count from 0. The
    // second occasion's field 3 is txtSecond3, sits in row 3, column 2, and is stored in
    // m_fields[1][2].
    for (int k = 1; k <= kIndexCount; ++k) {
        auto* caption
            = new QLabel(QString::fromStdString(kScoreFieldCaptions[static_cast<std::size_t>(k - 1)]), box);
        grid->addWidget(caption, k, 0);
        for (int occasion = 0; occasion < kOccasionCount; ++occasion) {
            auto* field = new QLineEdit(box);
            field->setObjectName(QString::fromLatin1(names[occasion]).arg(k));
            field->setAccessibleName(headings[occasion] + QStringLiteral(", ") + caption->text().chopped(1));
            // As wide as a score needs, as on the worksheet.
            field->setFixedWidth(kScoreFieldWidth);
            m_scoreFilter->attach(field);
            grid->addWidget(field, k, occasion + 1);
            m_fields[static_cast<std::size_t>(occasion)][static_cast<std::size_t>(k - 1)] = field;
        }
    }
    // The space to the right of the fields takes what the window has over.
    grid->setColumnStretch(kOccasionCount + 1, 1);
    cmdUseWorksheet = new QPushButton(QStringLiteral("&Use the worksheet's scores"), box);
    cmdUseWorksheet->setObjectName(QStringLiteral("cmdUseWorksheet"));
    cmdUseWorksheet->setAutoDefault(true);
    grid->addWidget(cmdUseWorksheet, kIndexCount + 1, 1, 1, kOccasionCount);
    connect(cmdUseWorksheet, &QPushButton::clicked, this,
        guardedSlot(this, &RepeatAssessmentWindow::cmdUseWorksheetClick));
    return box;
}

QWidget* RepeatAssessmentWindow::createDataSetBox()
{
    auto* box = new QGroupBox(QStringLiteral("Retest data set"), this);
    auto* grid = new QGridLayout(box);
    lblDataSetName = new QLabel(box);
    lblDataSetName->setObjectName(QStringLiteral("lblDataSetName"));
    lblDataSetCitation = new QLabel(box);
    lblDataSetCitation->setObjectName(QStringLiteral("lblDataSetCitation"));
    for (QLabel* label : { lblDataSetName, lblDataSetCitation }) {
        label->setWordWrap(true);
        // Name and citation come from a file, so they are shown as plain text: anything that looks
        // like markup appears as written.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    cboRecent = new QComboBox(box);
    cboRecent->setObjectName(QStringLiteral("cboRecent"));
    cboRecent->setAccessibleName(QStringLiteral("Recently used data sets"));
    cmdOpenDataSet = new QPushButton(QStringLiteral("&Open..."), box);
    cmdOpenDataSet->setObjectName(QStringLiteral("cmdOpenDataSet"));
    cmdEditDataSet = new QPushButton(QStringLiteral("&New or Edit..."), box);
    cmdEditDataSet->setObjectName(QStringLiteral("cmdEditDataSet"));
    grid->addWidget(new QLabel(QStringLiteral("Name:"), box), 0, 0);
    grid->addWidget(lblDataSetName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Citation:"), box), 1, 0);
    grid->addWidget(lblDataSetCitation, 1, 1, 1, 3);
    grid->addWidget(cboRecent, 2, 1);
    grid->addWidget(cmdOpenDataSet, 2, 2);
    grid->addWidget(cmdEditDataSet, 2, 3);
    grid->setColumnStretch(1, 1);
    connect(cmdOpenDataSet, &QPushButton::clicked, this,
        guardedSlot(this, &RepeatAssessmentWindow::cmdOpenDataSetClick));
    connect(cmdEditDataSet, &QPushButton::clicked, this,
        guardedSlot(this, &RepeatAssessmentWindow::cmdEditDataSetClick));
    // activated is sent only for a user's choice, not for changes made by code. Refilling the list
    // or setting it back to item 0 therefore does not call the handler again.
    connect(cboRecent, &QComboBox::activated, this,
        [this](int index) { guarded([this, index] { cboRecentActivated(index); }); });
    fillRecentList();
    showDataSet();
    return box;
}

// Both numbers count from 1. at() checks the range: an occasion of 0 becomes -1, then a huge
// std::size_t, and throws std::out_of_range instead of reading outside the array.
std::string RepeatAssessmentWindow::fieldText(int occasion, int k) const
{
    return m_fields.at(static_cast<std::size_t>(occasion - 1))
        .at(static_cast<std::size_t>(k - 1))
        ->text()
        .toStdString();
}

void RepeatAssessmentWindow::setFieldText(int occasion, int k, const std::string& text)
{
    m_fields.at(static_cast<std::size_t>(occasion - 1))
        .at(static_cast<std::size_t>(k - 1))
        ->setText(QString::fromStdString(text));
}

QStringList RepeatAssessmentWindow::recentDataSets() const
{
    return m_settings->value(QLatin1String(kRecentRetestDataKey)).toStringList();
}

// Each path is held twice: with the platform's separators for display, and unchanged as item data,
// which is what cboRecentActivated opens. Item 0 is the caption and has no data.
void RepeatAssessmentWindow::fillRecentList()
{
    cboRecent->clear();
    cboRecent->addItem(QStringLiteral("Recently used..."));
    for (const QString& path : recentDataSets())
        cboRecent->addItem(QDir::toNativeSeparators(path), path);
}

void RepeatAssessmentWindow::showDataSet()
{
    if (!m_dataSet) {
        lblDataSetName->setText(
            QStringLiteral("None: the reliable change without practice adjustment needs none."));
        lblDataSetCitation->clear();
        return;
    }
    lblDataSetName->setText(QString::fromStdString(m_dataSet->name));
    lblDataSetCitation->setText(QString::fromStdString(m_dataSet->citation));
    lblDataSetName->setToolTip(QDir::toNativeSeparators(m_dataSetPath));
}

// The file is read completely before m_dataSet is assigned, so a RetestDataError leaves the
// current set, its path and the recent list as they were. Other exceptions pass to the caller.
bool RepeatAssessmentWindow::openDataSet(const QString& path)
{
    try {
        m_dataSet
            = std::make_unique<RetestDataSet>(ReadRetestDataFile(QFile::encodeName(path).toStdString()));
    } catch (const RetestDataError& error) {
        ShowError(error.what());
        return false;
    }
    m_dataSetPath = path;
    QStringList recent = recentDataSets();
    // Removing the path first keeps it from appearing twice. With A, B, C, D, E stored, opening C
    // gives C, A, B, D, E; opening a new F instead puts F in front, and the loop drops E.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentRetestDataCount)
        recent.removeLast();
    m_settings->setValue(QLatin1String(kRecentRetestDataKey), recent);
    fillRecentList();
    showDataSet();
    return true;
}

// Only the first occasion is filled; what stands in the second stays.
void RepeatAssessmentWindow::cmdUseWorksheetClick()
{
    if (!m_worksheet)
        throw std::logic_error("The repeat assessment has no worksheet");
    for (int k = 1; k <= kIndexCount; ++k)
        setFieldText(1, k, m_worksheet->fieldText(k));
}

void RepeatAssessmentWindow::cmdOpenDataSetClick()
{
    const QString path = m_chooseOpenPath(this, m_dataSetPath);
    if (!path.isEmpty())
        openDataSet(path);
}

// openDataSet refills the combo box while this runs. The path is a copy taken from the item data,
// so it outlives the items. Afterwards the list shows its caption again, and the labels name the
// current set.
void RepeatAssessmentWindow::cboRecentActivated(int index)
{
    // The first item is the list's caption.
    if (index > 0)
        openDataSet(cboRecent->itemData(index).toString());
    cboRecent->setCurrentIndex(0);
}

void RepeatAssessmentWindow::cmdEditDataSetClick()
{
    // The editor copies the set it is given, so openDataSet can replace m_dataSet while the editor
    // still exists. Without a current set the pointer is null and the editor starts empty. The
    // saved file is then read like any other, so the current set is what the file holds.
    RetestDataEditor editor(m_dataSet.get(), m_dataSetPath, this);
    editor.setSavePathChooser(m_chooseSavePath);
    if (editor.exec() == QDialog::Accepted)
        openDataSet(editor.savedPath());
}

void RepeatAssessmentWindow::saveScores()
{
    RepeatScores scores;
    for (int k = 1; k <= kIndexCount; ++k) {
        scores.first[static_cast<std::size_t>(k - 1)] = fieldText(1, k);
        scores.second[static_cast<std::size_t>(k - 1)] = fieldText(2, k);
    }
    // A scores file that cannot be written costs only that, as the
    // worksheet's data file does.
    try {
        SaveRepeatScores(m_scoresFilePath, scores);
    } catch (const std::runtime_error& error) {
        ShowWarning(WithFullStop(error.what()) + "\r\r" + kRepeatScoresNotKeptMessage);
    }
}

void RepeatAssessmentWindow::loadScores()
{
    const RepeatScores scores = LoadRepeatScores(m_scoresFilePath);
    for (int k = 1; k <= kIndexCount; ++k) {
        setFieldText(1, k, scores.first[static_cast<std::size_t>(k - 1)]);
        setFieldText(2, k, scores.second[static_cast<std::size_t>(k - 1)]);
    }
}

// The fields' text goes into the request as typed. Judging it is left to ComputeRepeatAssessment,
// which answers with messages, the completed flag and the field to focus.
void RepeatAssessmentWindow::cmdComputeClick()
{
    if (!m_results)
        throw std::logic_error("The repeat assessment has no results window");
    RepeatAssessmentRequest request;
    for (int k = 1; k <= kIndexCount; ++k) {
        request.first[static_cast<std::size_t>(k - 1)] = fieldText(1, k);
        request.second[static_cast<std::size_t>(k - 1)] = fieldText(2, k);
    }
    request.method = static_cast<ChangeMethod>(rdgMethod->itemIndex());
    request.criterion = rdgCriterion->itemIndex();
    // The reliable change without practice adjustment takes no data set.
    if (m_dataSet && NeedsRetestData(request.method))
        request.dataSet = *m_dataSet;
    request.decimalSeparator = DecimalSeparator();
    // Saved before the calculation, so the typed scores are kept even when it does not complete.
    saveScores();

    const RepeatAssessmentResult result = ComputeRepeatAssessment(request);
    for (const ShownMessage& message : result.messages)
        CurrentPlatform().ShowMessage(message.kind, message.text);
    // The focus moves only after the messages have been shown. Occasion and field count from 1: an
    // occasion value of 2 with field 4 gives m_fields[1][3]. If no field is named, the focus is
    // left alone.
    if (!result.completed) {
        if (result.focusedOccasion && result.focusedField >= 1) {
            QLineEdit* field
                = m_fields.at(static_cast<std::size_t>(static_cast<int>(*result.focusedOccasion) - 1))
                      .at(static_cast<std::size_t>(result.focusedField - 1));
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    // figures is dereferenced without a check, so a completed result must carry them.
    m_results->addSection(result.lines, ChangeChartPageOf(*result.figures));
    m_results->setWindowTitle(QStringLiteral("Results viewer: ") + QString::fromStdString(AppTitle));
    // show changes nothing for a window that is already visible; raise and activateWindow bring it
    // forward from behind others.
    m_results->show();
    m_results->raise();
    m_results->activateWindow();
}

} // namespace kelvane
