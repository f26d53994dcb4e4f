#include "TemplateResults/TfrmTemplateResults.h"

#include "TemplateResults/PlainTextPrinter.h"
#include "TemplateResults/ReportFile.h"
#include "TemplateResults/ResultsChartCommands.h"
#include "platform/Platform.h"
#include "platform/qt/ExitConfirmation.h"
#include "platform/qt/Guarded.h"
#include "platform/qt/WindowLook.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>

namespace kelvane {
namespace {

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
{
    createControls();
    guarded([this] { FormCreate(); });
}

void TfrmTemplateResults::createControls()
{
    setObjectName(QStringLiteral("frmTemplateResults"));
    // A title bar without window menu, close, minimise or maximise boxes:
    // the window is left through its own buttons only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(systemFont(11));

    auto* client = new QWidget(this);
    client->setFixedSize(792, 554);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(8, 2, 777, 468);

    memoResults = new QPlainTextEdit(Panel1);
    memoResults->setObjectName(QStringLiteral("memoResults"));
    memoResults->setGeometry(0, 8, 769, 452);
    memoResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoResults->setFont(courierNewFont(12));
    QPalette colours = memoResults->palette();
    colours.setColor(QPalette::Text, Qt::black);
    // The selection stays visible, in its active colours, when the view
    // loses the focus (to the menu, for Print Selection).
    for (QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    memoResults->setPalette(colours);

    Panel2 = new QFrame(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(12, 482, 765, 49);

    createButtons();
    createMenu();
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
    QPalette black = palette();
    black.setColor(QPalette::ButtonText, Qt::black);
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.caption), centralWidget());
        button->setObjectName(QLatin1String(b.name));
        button->setGeometry(b.left, 488, 161, 37);
        button->setFont(systemFont(13, true));
        button->setPalette(black);
        button->setAutoDefault(false);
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
    connect(mnuPrint, &QAction::triggered, this, guardedSlot(this, &TfrmTemplateResults::mnuPrintClick));
    QAction* mnuPrintSelection = File1->addAction(QStringLiteral("Print Selection"));
    mnuPrintSelection->setObjectName(QStringLiteral("mnuPrintSelection"));
    connect(mnuPrintSelection, &QAction::triggered, this,
        guardedSlot(this, &TfrmTemplateResults::mnuPrintSelectionClick));
    m_chart = new ResultsChartCommands(
        this, File1, [this] { return m_openPrinter(); }, [this] { return memoResults->toPlainText(); });
}

void TfrmTemplateResults::setMostRecentCompute(const AnalysisRun& run)
{
    m_chart->setMostRecentCompute(run);
}

void TfrmTemplateResults::appendLines(const std::vector<std::string>& lines)
{
    QString added;
    const QString existing = memoResults->toPlainText();
    if (!existing.isEmpty() && !existing.endsWith(QLatin1Char('\n')))
        added += QLatin1Char('\n');
    for (const std::string& line : lines)
        added += QString::fromStdString(line) + QLatin1Char('\n');
    QTextCursor end(memoResults->document());
    end.movePosition(QTextCursor::End);
    end.insertText(added);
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
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// The window has no close box and is left only through its buttons; a close
// request the window manager still delivers (Alt+F4, say) is answered as the
// Exit button, so the report is never thrown away without the question.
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
    const QString path = m_chooseSavePath(this, m_savePath);
    if (path.isEmpty())
        return;
    m_savePath = path;
    saveReportFile(path, memoResults->toPlainText());
}

void TfrmTemplateResults::cmdClearResultsClick()
{
    memoResults->clear();
    m_chart->clear();
}

void TfrmTemplateResults::cmdReturnClick()
{
    hide();
    if (m_worksheet)
        m_worksheet->show();
}

void TfrmTemplateResults::cmdExitClick()
{
    confirmExit();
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
    printPlainText(*printer, text);
}

} // namespace kelvane
