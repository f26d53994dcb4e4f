/*
 * Builds the worksheet window at fixed pixel positions and ties its controls to the analysis, the
 * results window and the saved data file. The constructor makes the controls first; FormCreate
 * then fills in the captions and restores stored scores, and FormShow sets the focus whenever the
 * program shows the window. Compute wraps this window and the results window in views, runs the
 * analysis through them and hands a finished run to the results window, which must be set by then.
 * The notes box is watched by an event filter that changes its height.
 */
#include "TemplateForm/window/TfrmTemplate.h"

#include "TemplateForm/core/NotesLength.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "TemplateForm/core/WorksheetDataFile.h"
#include "TemplateForm/window/DescriptionBox.h"
#include "TemplateForm/window/DescriptionText.h"
#include "TemplateForm/window/LimitedMemo.h"
#include "TemplateForm/window/RadioGroup.h"
#include "TemplateForm/window/RunningDataFileFolder.h"
#include "TemplateForm/window/ScoreFieldFilter.h"
#include "TemplateForm/window/WindowAnalysisViews.h"
#include "TemplateResults/TfrmTemplateResults.h"
#include "platform/qt/ExitConfirmation.h"
#include "platform/qt/Guarded.h"
#include "platform/qt/ScreenPlacement.h"
#include "platform/qt/WindowLook.h"
#include "settings/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelvane {
namespace {

// The area that holds the controls, without the menu bar, whose height designedSize adds.
constexpr QSize kClientSize(792, 573);
constexpr int kNotesMaxLength = kNotesBoxLimit;
constexpr int kNotesHeight = 25; // one line
constexpr int kNotesExpandedHeight = 70; // while edited with more than one line
constexpr int kNotesLeft = 112;
constexpr int kNotesTop = 110;
constexpr int kOptionsTop = 143; // Panel1, the frame of the options and the scores
// The first score field's top in Panel1: below the bottom of the notes box
// grown for editing, which lies over Panel1's top edge, so that the box never
// hides a score.
constexpr int kFirstScoreTop = kNotesTop + kNotesExpandedHeight - kOptionsTop + 3;
// The part of a score label that the score field to its right leaves open.
constexpr int kScoreLabelRoom = 696 - 432 - 4;

// The bevel is combined with the Panel shape into one frame style. The parent owns the returned
// panel.
QFrame* createPanel(QWidget* parent, const char* name, const QRect& geometry, QFrame::Shadow bevel)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | bevel);
    panel->setGeometry(geometry);
    return panel;
}

// A caption as a screen reader names the control it stands for: without the
// colon that leads on to the control.
QString accessibleNameOf(QString caption)
{
    // At most one colon goes: "Score:" becomes "Score", and a caption without a colon comes back
    // unchanged.
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

} // namespace

TfrmTemplate::TfrmTemplate(QWidget* parent)
    : TfrmTemplate(runningDataFileFolder(), parent)
{
}

// The score filter has to exist before createControls, which attaches the score fields to it, and
// the data file path before FormCreate, which reads that file.
TfrmTemplate::TfrmTemplate(const std::string& dataFileFolder, QWidget* parent)
    : QWidget(parent)
    , m_dataFilePath(DataFilePath(dataFileFolder))
    , m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , m_documentFolder(QString::fromStdString(KelvaneDocFolder()))
    , m_scoreFilter(new ScoreFieldFilter(this))
{
    createControls();
    // An exception in FormCreate ends in guarded, so construction still completes with the
    // controls in place.
    guarded([this] { FormCreate(); });
}

void TfrmTemplate::createControls()
{
    setObjectName(QStringLiteral("frmTemplate"));
    // The hints name the title, the system menu and the minimize and close buttons, but no
    // maximize button, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(systemFont(13));

    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setFixedSize(kClientSize);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(createClientScrollArea(m_client, this));
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    createAnalysisMenu();
    createHelpMenu();
    frame->setMenuBar(m_menuBar);
    // designedSize asks the menu bar for its height, so the menus have to be in place by now.
    setFixedSize(designedSize());

    DescripFld = new DescriptionBox(m_client);
    DescripFld->setObjectName(QStringLiteral("DescripFld"));
    DescripFld->setGeometry(12, 7, 768, 94);
    // Not a tab stop, but a click may still select text in it.
    DescripFld->setFocusPolicy(Qt::ClickFocus);
    // Connected before FormCreate sets the description, so that setting it already decides about
    // the scroll bar.
    connect(
        DescripFld, &QPlainTextEdit::textChanged, this, guardedSlot(this, &TfrmTemplate::DescripFldChange));

    Panel3 = createPanel(m_client, "Panel3", QRect(12, 106, 768, 33), QFrame::Raised);
    lblComments = new QLabel(QString::fromStdString(kNotesCaption), Panel3);
    lblComments->setObjectName(QStringLiteral("lblComments"));
    lblComments->setFont(systemFont(13, true));
    lblComments->move(6, 8);
    // The room is 112 - 12 - 6 = 94 pixels, from the label's left edge to the notes box. The label
    // is sized afterwards, when its font is final.
    condenseToFit(lblComments, kNotesLeft - Panel3->x() - lblComments->x());
    lblComments->adjustSize();

    // A child of the client area rather than of Panel3, which is 33 pixels high and would clip the
    // box when it grows to 70.
    memoComments = new LimitedMemo(kNotesMaxLength, m_client);
    memoComments->setObjectName(QStringLiteral("memoComments"));
    memoComments->setGeometry(kNotesLeft, kNotesTop, 666, kNotesHeight);
    memoComments->setFont(courierNewFont(12));
    memoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab into the notes.
    memoComments->setTabChangesFocus(true);
    memoComments->installEventFilter(this);

    Panel1 = createPanel(m_client, "Panel1", QRect(12, kOptionsTop, 768, 346), QFrame::Raised);
    Pairs_vs_Deviations = new RadioGroup(QStringLiteral("Base analysis of differences on..."),
        { QStringLiteral("PAIRWISE comparisons of Indexes"),
            QStringLiteral("DEVIATIONS from an individual's mean Index score") },
        Panel1);
    Pairs_vs_Deviations->setObjectName(QStringLiteral("Pairs_vs_Deviations"));
    Pairs_vs_Deviations->setGeometry(8, 8, 409, 73);
    // Positions count from 0, so the window opens on deviations from the mean (1), without the
    // Bonferroni correction (0) and on the fifth criterion (4).
    Pairs_vs_Deviations->setItemIndex(1);

    Bonferroni = new RadioGroup(QStringLiteral("When testing for reliability of differences ..."),
        { QStringLiteral("Do NOT apply sequential Bonferroni correction"),
            QStringLiteral("DO apply sequential Bonferroni correction") },
        Panel1);
    Bonferroni->setObjectName(QStringLiteral("Bonferroni"));
    Bonferroni->setGeometry(8, 85, 409, 72);
    Bonferroni->setItemIndex(0);

    RadioGroup1 = new RadioGroup(QStringLiteral("Criterion for abnormally low score / large difference..."),
        criterionCaptions(), Panel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 161, 409, 182);
    RadioGroup1->setItemIndex(4);

    createScoreFields();

    pan1 = createPanel(m_client, "pan1", QRect(12, 500, 768, 49), QFrame::Sunken);
    // The buttons are children of the client area, not of pan1. Made after pan1, they lie above it
    // in the stacking order; made before, they would be covered by it.
    createButtons();

    // The notes box lies over Panel1's top edge when it grows.
    memoComments->raise();
    // Comes after the steps that create the controls, because it links them to one another.
    setKeyboardOrder();
}

void TfrmTemplate::createScoreFields()
{
    for (int k = 1; k <= kIndexCount; ++k) {
        // The first top is 110 + 70 - 143 + 3 = 40, so the rows start at 40, 80, 120 and so on, in
        // Panel1's coordinates.
        const int row = kFirstScoreTop + 40 * (k - 1);
        auto* caption = new QLabel(Panel1);
        caption->setObjectName(QStringLiteral("Label%1").arg(k));
        // The caption ends where its field begins, its text narrowed to fit.
        caption->setGeometry(432, row + 4, kScoreLabelRoom, 16);
        // k counts from 1, the arrays from 0. The label stays without text until FormCreate sets
        // it.
        m_labels[k - 1] = caption;

        auto* field = new QLineEdit(Panel1);
        field->setObjectName(QStringLiteral("txtInput%1").arg(k));
        field->setGeometry(696, row, 56, 24);
        field->setFont(systemFont(13, true));
        // Attached once the field has its size and bold font, because attach narrows that font
        // until the widest score shows.
        m_scoreFilter->attach(field);
        m_txtInputs[k - 1] = field;
    }
}

// Each row pairs the member to fill with its name, caption, place and handler. The places are in
// client coordinates: 506 to 543 leaves 6 pixels above and below within pan1, which spans 500 to
// 549.
void TfrmTemplate::createButtons()
{
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        QRect geometry;
        void (TfrmTemplate::*handler)();
    } buttons[] = {
        { &cmdCompute, "cmdCompute", "Compute", QRect(28, 506, 165, 37), &TfrmTemplate::cmdComputeClick },
        { &btnclearData, "btnclearData", "Clear Data ", QRect(220, 506, 161, 37),
            &TfrmTemplate::btnclearDataClick },
        { &ExitBtn, "ExitBtn", "Exit", QRect(603, 506, 161, 37), &TfrmTemplate::ExitBtnClick },
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.caption), m_client);
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.geometry);
        button->setFont(systemFont(13, true));
        // Enter presses the button that has the focus, as Space does.
        button->setAutoDefault(true);
        condenseToFit(button, button->width());
        connect(button, &QPushButton::clicked, this, guardedSlot(this, b.handler));
        *b.button = button;
    }
}

// The scores come first, then the criterion, the other two option groups, the notes and the
// buttons. All items of a group are linked although only the chosen one takes the tab key, so the
// order holds whichever item is chosen. The description is left out because it takes focus by
// click only.
void TfrmTemplate::setKeyboardOrder()
{
    QList<QWidget*> order;
    for (QLineEdit* field : m_txtInputs)
        order.append(field);
    for (const RadioGroup* group : { RadioGroup1, Pairs_vs_Deviations, Bonferroni })
        for (QRadioButton* item : group->items())
            order.append(item);
    order << memoComments << cmdCompute << btnclearData << ExitBtn;
    // Each call puts a widget right after the one before it, so the chain has to be linked from
    // front to back.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

std::string TfrmTemplate::fieldText(int k) const
{
    return txtInput(k)->text().toStdString();
}

void TfrmTemplate::setFieldText(int k, const std::string& text)
{
    txtInput(k)->setText(QString::fromStdString(text));
}

std::string TfrmTemplate::fieldCaption(int k) const
{
    return label(k)->text().toStdString();
}

// setFocus sends no focus event to a field that already has the focus, so the text is selected
// here too. The next typed character then replaces it.
void TfrmTemplate::focusField(int k)
{
    txtInput(k)->setFocus();
    txtInput(k)->selectAll();
}

// 0 is pairwise comparisons, 1 is deviations from the mean, -1 is no choice.
int TfrmTemplate::pairsVsDeviationsIndex() const
{
    return Pairs_vs_Deviations->itemIndex();
}

// 0 is without the correction, 1 is with it, -1 is no choice.
int TfrmTemplate::bonferroniIndex() const
{
    return Bonferroni->itemIndex();
}

int TfrmTemplate::criterionIndex() const
{
    return RadioGroup1->itemIndex();
}

std::vector<std::string> TfrmTemplate::notesLines() const
{
    // The text passed on breaks only where the notes hold a line break. The wrapping that
    // displayedLineCount counts adds none.
    return NotesLines(memoComments->toPlainText().toStdString());
}

std::string TfrmTemplate::commentsCaption() const
{
    return lblComments->text().toStdString();
}

// Takes most names from the visible captions, so FormCreate calls it after the score labels have
// their text.
void TfrmTemplate::nameForScreenReaders()
{
    DescripFld->setAccessibleName(QStringLiteral("Program description"));
    memoComments->setAccessibleName(accessibleNameOf(lblComments->text()));
    for (int k = 1; k <= kIndexCount; ++k)
        txtInput(k)->setAccessibleName(accessibleNameOf(label(k)->text()));
    for (RadioGroup* group : { Pairs_vs_Deviations, Bonferroni, RadioGroup1 })
        group->setAccessibleName(group->title());
    // The caption "Clear Data " ends in a blank, which trimmed() takes off.
    for (QPushButton* button : { cmdCompute, btnclearData, ExitBtn })
        button->setAccessibleName(button->text().trimmed());
}

void TfrmTemplate::showEvent(QShowEvent* event)
{
    // The window's frame is placed before the window is mapped, once its
    // size for the screen is known; later showings leave it where the user
    // put it.
    if (!event->spontaneous() && !m_placed) {
        placeOnScreen(this, designedSize());
        m_placed = true;
    }
    QWidget::showEvent(event);
    // A window restored from the task bar is shown by the system; only the
    // program's own showing runs the show behaviour.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TfrmTemplate::closeEvent(QCloseEvent* event)
{
    // Only a close that comes from the window system is held back, and only while the results
    // window has unsaved reports or lines. A close made by the program itself goes through.
    if (event->spontaneous() && m_results
        && (m_results->holdsUnsavedReports() || m_results->lineCount() > 0)) {
        // Refused before the request is made, so the window stays open even if requestExit fails.
        event->ignore();
        guarded([this] { m_results->requestExit(TfrmTemplateResults::WhenSaved::AskExit); });
        return;
    }
    QWidget::closeEvent(event);
}

// The notes events are watched, not consumed: the box still handles each of them after this filter
// has run.
bool TfrmTemplate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memoComments)
        guarded([&] { filterNotesEvent(event); });
    return QWidget::eventFilter(watched, event);
}

void TfrmTemplate::filterNotesEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus lost to or regained from another window or a popup leaves the height alone, so a
        // message box does not fold up the notes being edited.
        if (movesBetweenControls(event))
            memoCommentsEnter();
        break;
    case QEvent::KeyRelease:
        // By the key's release the box has already handled the press, so the line count includes
        // what was typed.
        memoCommentsKeyUp(static_cast<QKeyEvent*>(event)->key());
        break;
    case QEvent::FocusOut:
        if (movesBetweenControls(event))
            memoCommentsExit();
        break;
    default:
        break;
    }
}

// The fields are emptied first and the stored data is loaded last, so that clearing cannot wipe
// restored scores.
void TfrmTemplate::FormCreate()
{
    memoComments->clear();
    for (QLineEdit* field : m_txtInputs)
        field->clear();
    setWindowTitle(QString::fromStdString(AppTitle));
    DescripFld->setPlainText(QString::fromStdString(descriptionText()));
    for (int k = 1; k <= kIndexCount; ++k) {
        label(k)->setText(QString::fromStdString(kScoreFieldCaptions[static_cast<std::size_t>(k - 1)]));
        // Follows setText because the narrowing depends on the caption's own width. The room is
        // 696 - 432 - 4 = 260 pixels.
        condenseToFit(label(k), kScoreLabelRoom);
    }
    nameForScreenReaders();
    LoadPreviousData();
}

void TfrmTemplate::FormShow()
{
    // An empty first score counts as a worksheet with nothing restored, and entry starts there.
    if (txtInput(1)->text().isEmpty()) {
        focusField(1);
        return;
    }
    raise();
    activateWindow();
    // A worksheet restored from the data file takes the focus in its last field.
    focusField(kIndexCount);
}

void TfrmTemplate::DescripFldChange()
{
    DescripFld->setVerticalScrollBarPolicy(
        descriptionNeedsScrollBar(static_cast<int>(DescripFld->toPlainText().size()))
            ? Qt::ScrollBarAlwaysOn
            : Qt::ScrollBarAlwaysOff);
}

void TfrmTemplate::setNotesHeight(int height)
{
    // Only the lower edge moves. The resize also makes the box refit its view to whole lines.
    memoComments->resize(memoComments->width(), height);
}

void TfrmTemplate::memoCommentsEnter()
{
    // Notes of a single displayed line keep the low box on entry. A long line that wraps counts as
    // more than one.
    if (memoComments->displayedLineCount() > 1)
        setNotesHeight(kNotesExpandedHeight);
}

// This only ever enlarges the box: deleting back to one line leaves it tall until
// memoCommentsExit.
void TfrmTemplate::memoCommentsKeyUp(int key)
{
    // A single line ended by Enter still counts as one line, so Enter itself
    // also opens the box.
    if (memoComments->displayedLineCount() > 1 || key == Qt::Key_Return || key == Qt::Key_Enter)
        setNotesHeight(kNotesExpandedHeight);
}

void TfrmTemplate::memoCommentsExit()
{
    setNotesHeight(kNotesHeight);
}

void TfrmTemplate::cmdComputeClick()
{
    if (!m_results)
        throw std::logic_error("The worksheet has no results window");
    WorksheetWindowView worksheet(*this);
    ResultsWindowView results(*this, *m_results);
    // The run is empty when the computation yields none, and then nothing is added to the results
    // window. Otherwise the run is added together with its options.
    const RunResult result = ComputeInViews(worksheet, results);
    if (result.run)
        m_results->addCompute(*result.run, result.options);
}

// The option groups keep their choices; only scores and notes are emptied. Deleting the data file
// keeps the old scores from coming back at the next start.
void TfrmTemplate::btnclearDataClick()
{
    for (QLineEdit* field : m_txtInputs)
        field->clear();
    memoComments->clear();
    deleteDataFile();
    focusField(1);
}

// The results window, when there is one, handles the request, as it does for a close held back in
// closeEvent. Without it the user is asked directly.
void TfrmTemplate::ExitBtnClick()
{
    if (m_results)
        m_results->requestExit(TfrmTemplateResults::WhenSaved::AskExit);
    else
        confirmExit();
}

void TfrmTemplate::createAnalysisMenu()
{
    // Alt+N: Alt+A must stay a key that types nothing in a score field.
    QMenu* analysis = m_menuBar->addMenu(QStringLiteral("A&nalysis"));
    analysis->setObjectName(QStringLiteral("mnuAnalysis"));
    mnuRepeatAssessment = analysis->addAction(QStringLiteral("&Repeat Assessment..."));
    mnuRepeatAssessment->setObjectName(QStringLiteral("mnuRepeatAssessment"));
    mnuRepeatAssessment->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuRepeatAssessment->setShortcutContext(Qt::WindowShortcut);
    // Enabled once the program gives the worksheet its window.
    mnuRepeatAssessment->setEnabled(false);
    connect(mnuRepeatAssessment, &QAction::triggered, this,
        guardedSlot(this, &TfrmTemplate::mnuRepeatAssessmentClick));
}

// A null window turns the menu item off again.
void TfrmTemplate::setRepeatAssessmentWindow(QWidget* window)
{
    m_repeatAssessment = window;
    mnuRepeatAssessment->setEnabled(window != nullptr);
}

void TfrmTemplate::mnuRepeatAssessmentClick()
{
    if (!m_repeatAssessment)
        return;
    m_repeatAssessment->show();
    // show() does nothing for a window that is already open, so raising and activating it bring it
    // to the front.
    m_repeatAssessment->raise();
    m_repeatAssessment->activateWindow();
}

QSize TfrmTemplate::designedSize() const
{
    // The menu bar's height depends on font and style, so it is asked for rather than fixed.
    return { kClientSize.width(), kClientSize.height() + m_menuBar->sizeHint().height() };
}

void TfrmTemplate::LoadPreviousData()
{
    // A failed restore is reported by the default error handling here rather
    // than at the end of creation, so that the fields are shown all the same.
    guarded([this] {
        // The namespace is spelled out because the plain name would find this class's own
        // LoadPreviousData, which takes no arguments.
        kelvane::LoadPreviousData(
            m_dataFilePath, [this](int k, const std::string& text) { setFieldText(k, text); });
    });
    showScoreFields();
}

void TfrmTemplate::showScoreFields()
{
    for (int k = 1; k <= kIndexCount; ++k) {
        txtInput(k)->setVisible(true);
        label(k)->setVisible(true);
    }
}

void TfrmTemplate::deleteDataFile()
{
    // The same path that LoadPreviousData reads, set once in the constructor.
    DeleteDataFile(m_dataFilePath);
}

} // namespace kelvane
