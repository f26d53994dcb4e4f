#include "TemplateResults/TfrmTemplateResults.h"

#include "ProfileChart/core/ChartCaption.h"
#include "ProfileChart/qt/DocumentChart.h"
#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateResults/PlainTextPrinter.h"
#include "TemplateResults/ReportFile.h"
#include "TemplateResults/ReportView.h"
#include "TemplateResults/ResultsChartCommands.h"
#include "platform/Platform.h"
#include "platform/qt/ExitConfirmation.h"
#include "platform/qt/Guarded.h"
#include "platform/qt/ScreenPlacement.h"
#include "platform/qt/WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace kelvane {
namespace {

// The client area as drawn; the window opens at this size and may grow.
constexpr QSize kClientSize(792, 554);
// The widest line that the report writers write: the table rules and the
// longest option lines.
constexpr int kReportColumns = 106;

// The window's size as drawn: the client area under the menu bar, whose
// height depends on its font.
QSize designedSizeOf(const QMainWindow& window)
{
    return { kClientSize.width(), kClientSize.height() + window.menuBar()->sizeHint().height() };
}

QString chooseWithDialog(QWidget* parent, const QString& proposedPath)
{
    const std::unique_ptr<QFileDialog> dialog = createSaveDialog(parent, proposedPath);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().front();
}

// The view's selection with its paragraph separators as line ends.
QString selectedLines(const QPlainTextEdit* view)
{
    QString text = view->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

std::unique_ptr<QFileDialog> createSaveDialog(QWidget* parent, const QString& proposedPath)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("*.txt"));
    dialog->setSizeGripEnabled(true);
    dialog->selectFile(proposedPath);
    return dialog;
}

TfrmTemplateResults::TfrmTemplateResults(QWidget* parent)
    : QMainWindow(parent)
    , m_savePath(QStringLiteral("results.txt"))
    , m_chooseSavePath(chooseWithDialog)
    , m_openPrinter(openDefaultPrinter)
    , m_documentPath(QStringLiteral("results.odt"))
    , m_chooseDocumentPath(chooseDocumentFileWithDialog)
{
    createControls();
    guarded([this] { FormCreate(); });
}

void TfrmTemplateResults::createControls()
{
    setObjectName(QStringLiteral("frmTemplateResults"));
    // A title bar with minimise and maximise boxes but no close box: the
    // window is left through its own buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint);
    setFont(systemFont(11));

    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setMinimumSize(kClientSize);
    m_client->resize(kClientSize);
    QScrollArea* area = createClientScrollArea(m_client, this);
    // The client area fills a window larger than drawn; a smaller one scrolls.
    area->setWidgetResizable(true);
    setCentralWidget(area);
    m_client->installEventFilter(this);

    Panel1 = new QFrame(m_client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 2, 777, 468);

    memoResults = new ReportView(12, kReportColumns, Panel1);
    memoResults->setObjectName(QStringLiteral("memoResults"));
    memoResults->setAccessibleName(QStringLiteral("Report"));
    memoResults->setGeometry(0, 8, 769, 452);
    memoResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel2 = new QFrame(m_client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(12, 482, 765, 49);

    createButtons();
    createMenu();
    createShortcuts();
    resize(designedSizeOf(*this));
    layOutClient();
    setTabOrder(memoResults, cmdSaveOutput);
    setTabOrder(cmdSaveOutput, cmdClearResults);
    setTabOrder(cmdClearResults, cmdReturn);
    setTabOrder(cmdReturn, cmdExit);
    cmdReturn->setFocus();
}

void TfrmTemplateResults::createButtons()
{
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
        void (TfrmTemplateResults::*handler)();
    } buttons[] = {
        { &cmdSaveOutput, "cmdSaveOutput", "Save Output", 28, &TfrmTemplateResults::cmdSaveOutputClick },
        { &cmdClearResults, "cmdClearResults", "Clear Results", 220,
            &TfrmTemplateResults::cmdClearResultsClick },
        { &cmdReturn, "cmdReturn", "Return to Worksheet", 411, &TfrmTemplateResults::cmdReturnClick },
        { &cmdExit, "cmdExit", "Exit", 603, &TfrmTemplateResults::cmdExitClick },
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.caption), m_client);
        button->setObjectName(QLatin1String(b.name));
        button->setAccessibleName(QLatin1String(b.caption));
        button->setGeometry(b.left, 488, 161, 37);
        button->setFont(systemFont(13, true));
        // Enter presses the button that has the focus, as Space does.
        button->setAutoDefault(true);
        condenseToFit(button, button->width());
        connect(button, &QPushButton::clicked, this, guardedSlot(this, b.handler));
        *b.button = button;
    }
}

void TfrmTemplateResults::createMenu()
{
    QMenu* File1 = menuBar()->addMenu(QStringLiteral("Printer options..."));
    File1->setObjectName(QStringLiteral("File1"));
    QAction* mnuPrint = File1->addAction(QStringLiteral("Print All"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence::Print);
    connect(mnuPrint, &QAction::triggered, this, guardedSlot(this, &TfrmTemplateResults::mnuPrintClick));
    QAction* mnuPrintSelection = File1->addAction(QStringLiteral("Print Selection"));
    mnuPrintSelection->setObjectName(QStringLiteral("mnuPrintSelection"));
    connect(mnuPrintSelection, &QAction::triggered, this,
        guardedSlot(this, &TfrmTemplateResults::mnuPrintSelectionClick));
    m_chart = new ResultsChartCommands(
        this, File1, [this] { return m_openPrinter(); }, [this] { return reportSections(); });
    connect(m_chart, &ResultsChartCommands::pdfSaved, this, [this] { m_unsaved = false; });
    QAction* mnuSaveAsDocument = File1->addAction(QStringLiteral("Save as Document..."));
    mnuSaveAsDocument->setObjectName(QStringLiteral("mnuSaveAsDocument"));
    connect(mnuSaveAsDocument, &QAction::triggered, this,
        guardedSlot(this, &TfrmTemplateResults::mnuSaveAsDocumentClick));
}

void TfrmTemplateResults::mnuSaveAsDocumentClick()
{
    const ChosenDocumentFile chosen = m_chooseDocumentPath(this, m_documentPath);
    if (chosen.path.isEmpty())
        return;
    m_documentPath = chosen.path;
    saveReportDocument(chosen.path, reportDocument(), documentFileFormat(chosen));
    m_unsaved = false;
}

bool TfrmTemplateResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        layOutClient();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmTemplateResults::layOutClient()
{
    // The designed places, with the growth beyond the designed size given to
    // the report view and the buttons kept centred under it.
    const QSize grown = m_client->size().expandedTo(kClientSize) - kClientSize;
    Panel1->setGeometry(8, 2, 777 + grown.width(), 468 + grown.height());
    memoResults->setGeometry(0, 8, Panel1->width() - 8, Panel1->height() - 16);
    Panel2->setGeometry(12, 482 + grown.height(), 765 + grown.width(), 49);
    const int lefts[] = { 28, 220, 411, 603 };
    QPushButton* const buttons[] = { cmdSaveOutput, cmdClearResults, cmdReturn, cmdExit };
    for (int i = 0; i < 4; ++i)
        buttons[i]->move(lefts[i] + grown.width() / 2, 488 + grown.height());
}

void TfrmTemplateResults::addCompute(const AnalysisRun& run, const ReportOptions& options)
{
    QTextCursor start = m_pendingStart.value_or(QTextCursor(memoResults->document()));
    if (!m_pendingStart)
        start.movePosition(QTextCursor::End);
    m_pendingStart.reset();
    auto chart = std::make_shared<const ProfileChartModel>(BuildProfileChart(run));
    m_computes.push_back({ start, std::make_shared<const AnalysisRun>(run), options, chart });
    m_chart->setMostRecentChart(*chart);
    m_unsaved = true;
}

void TfrmTemplateResults::addSection(
    const std::vector<std::string>& lines, std::optional<ChangeChartPage> changeChart)
{
    // The section is no Compute's start: a later Compute's report begins
    // after it.
    const bool pending = m_pendingStart.has_value();
    appendLines(lines);
    if (!pending)
        m_pendingStart.reset();
    if (changeChart) {
        // The section's last character: text appended later lands after it,
        // so the chart stays with the report that holds the section.
        QTextCursor at(memoResults->document());
        at.movePosition(QTextCursor::End);
        at.movePosition(QTextCursor::PreviousCharacter);
        m_changeCharts.push_back({ at, std::make_shared<const ChangeChartPage>(std::move(*changeChart)) });
    }
    m_unsaved = true;
}

std::vector<TfrmTemplateResults::ReportCut> TfrmTemplateResults::reportCuts() const
{
    std::vector<const KeptCompute*> byPlace;
    for (const KeptCompute& kept : m_computes)
        byPlace.push_back(&kept);
    std::stable_sort(byPlace.begin(), byPlace.end(),
        [](const KeptCompute* a, const KeptCompute* b) { return a->start.position() < b->start.position(); });

    const QString text = memoResults->toPlainText();
    // The text from one position to the next, without the line end that
    // closes its last line.
    const auto between = [&text](int from, int to) {
        QString part = text.mid(from, to - from);
        if (part.endsWith(QLatin1Char('\n')))
            part.chop(1);
        return part;
    };
    std::vector<ReportCut> cuts;
    const int firstStart
        = byPlace.empty() ? static_cast<int>(text.size()) : byPlace.front()->start.position();
    if (firstStart > 0 || byPlace.empty())
        cuts.push_back({ between(0, firstStart), nullptr, 0, firstStart });
    for (std::size_t i = 0; i < byPlace.size(); ++i) {
        const int end
            = i + 1 < byPlace.size() ? byPlace[i + 1]->start.position() : static_cast<int>(text.size());
        cuts.push_back(
            { between(byPlace[i]->start.position(), end), byPlace[i], byPlace[i]->start.position(), end });
    }
    return cuts;
}

std::vector<ReportSection> TfrmTemplateResults::reportSections() const
{
    std::vector<ReportSection> sections;
    for (const ReportCut& cut : reportCuts()) {
        ReportSection& section = sections.emplace_back();
        section.text = cut.text;
        if (cut.compute) {
            section.chart = *cut.compute->chart;
            for (const std::string& line : ChartCaption(*cut.compute->chart, cut.compute->options))
                section.chartCaption << QString::fromStdString(line);
        }
        for (const KeptChangeChart& kept : m_changeCharts)
            if (kept.at.position() >= cut.from && kept.at.position() < cut.to)
                section.changeCharts.push_back(*kept.page);
    }
    return sections;
}

ReportDocument TfrmTemplateResults::reportDocument() const
{
    ReportDocument document { kReportDocumentTitle, {} };
    for (const ReportCut& cut : reportCuts()) {
        ReportLines lines;
        for (const QString& line : cut.text.split(QLatin1Char('\n')))
            lines.push_back(line.toStdString());
        if (!cut.compute) {
            // Text typed before the first report, if any, stands first as it is.
            if (!cut.text.isEmpty())
                document.reports.push_back({ {}, lines, std::nullopt });
            continue;
        }
        DocumentReport& report = document.reports.emplace_back(
            ComputedDocumentReport(lines, *cut.compute->run, cut.compute->options));
        report.chart = DocumentChartOf(*cut.compute->chart);
    }
    return document;
}

// Ctrl+S saves as Save Output does, and F10 opens the first menu, as on the
// desktops where a window's menu answers F10; the captions stay as they are.
void TfrmTemplateResults::createShortcuts()
{
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, guardedSlot(this, &TfrmTemplateResults::cmdSaveOutputClick));
    auto* menu = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menu, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().front());
    });
}

void TfrmTemplateResults::appendLines(const std::vector<std::string>& lines)
{
    QString added;
    const QString existing = memoResults->toPlainText();
    const bool endsUnterminatedLine = !existing.isEmpty() && !existing.endsWith(QLatin1Char('\n'));
    if (endsUnterminatedLine)
        added += QLatin1Char('\n');
    for (const std::string& line : lines)
        added += QString::fromStdString(line) + QLatin1Char('\n');
    QTextCursor end(memoResults->document());
    end.movePosition(QTextCursor::End);
    const int firstAdded = end.blockNumber() + (endsUnterminatedLine ? 1 : 0);
    end.insertText(added);

    // The view shows the start of what was added, with the text cursor there.
    const QTextBlock first = memoResults->document()->findBlockByNumber(firstAdded);
    // Text later typed at the very start of the added lines moves the cursor
    // on, and so stays with the text before them.
    if (!m_pendingStart)
        m_pendingStart = QTextCursor(first);
    memoResults->setTextCursor(QTextCursor(first));
    memoResults->verticalScrollBar()->setValue(first.firstLineNumber());
}

int TfrmTemplateResults::lineCount() const
{
    const QString text = memoResults->toPlainText();
    if (text.isEmpty())
        return 0;
    const auto lineEnds = static_cast<int>(text.count(QLatin1Char('\n')));
    return text.endsWith(QLatin1Char('\n')) ? lineEnds : lineEnds + 1;
}

std::string TfrmTemplateResults::text() const
{
    return memoResults->toPlainText().toStdString();
}

void TfrmTemplateResults::showEvent(QShowEvent* event)
{
    // Placed once, before the window is first mapped, as the worksheet is.
    if (!event->spontaneous() && !m_placed) {
        placeOnScreen(this, designedSizeOf(*this), WindowSizing::Resizable);
        m_placed = true;
    }
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// The window has no close box and is left through its buttons; a close
// request the window manager still delivers (Alt+F4, say) is answered as the
// Exit button, so the report is never thrown away without a question.
// A close that the program itself makes, as when the application quits
// after the confirmation, goes through.
void TfrmTemplateResults::closeEvent(QCloseEvent* event)
{
    if (!event->spontaneous()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    windowManagerCloseRequest();
}

void TfrmTemplateResults::windowManagerCloseRequest()
{
    guarded([this] { cmdExitClick(); });
}

void TfrmTemplateResults::FormCreate()
{
    memoResults->clear();
}

void TfrmTemplateResults::FormShow()
{
    raise();
    activateWindow();
}

void TfrmTemplateResults::cmdSaveOutputClick()
{
    saveOutput();
}

bool TfrmTemplateResults::saveOutput()
{
    const QString path = m_chooseSavePath(this, m_savePath);
    if (path.isEmpty())
        return false;
    m_savePath = path;
    saveReportFile(path, memoResults->toPlainText());
    m_unsaved = false;
    return true;
}

bool TfrmTemplateResults::unsavedReportsMayGo()
{
    if (!m_unsaved)
        return true;
    switch (CurrentPlatform().AskSaveDiscardCancel(kUnsavedReportsQuestion)) {
    case SaveChoice::Save:
        return saveOutput();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void TfrmTemplateResults::requestExit(WhenSaved whenSaved)
{
    if (m_unsaved) {
        if (unsavedReportsMayGo())
            QCoreApplication::quit();
        return;
    }
    if (whenSaved == WhenSaved::AskExit)
        confirmExit();
    else
        QCoreApplication::quit();
}

void TfrmTemplateResults::cmdClearResultsClick()
{
    if (!unsavedReportsMayGo())
        return;
    memoResults->clear();
    m_chart->clear();
    m_computes.clear();
    m_changeCharts.clear();
    m_pendingStart.reset();
    m_unsaved = false;
}

void TfrmTemplateResults::cmdReturnClick()
{
    hide();
    if (m_worksheet)
        m_worksheet->show();
}

void TfrmTemplateResults::cmdExitClick()
{
    requestExit(WhenSaved::AskExit);
}

void TfrmTemplateResults::mnuPrintClick()
{
    printText(memoResults->toPlainText());
}

void TfrmTemplateResults::mnuPrintSelectionClick()
{
    if (!memoResults->textCursor().hasSelection()) {
        ShowWarning("You have not selected any text.");
        return;
    }
    printText(selectedLines(memoResults));
}

void TfrmTemplateResults::printText(const QString& text)
{
    const std::unique_ptr<QPrinter> printer = m_openPrinter();
    // The name under which the job waits in the printer's queue.
    printer->setDocName(QStringLiteral("Kelvane report"));
    printPlainText(*printer, text);
}

} // namespace kelvane
