/*
 * Holds a copy of the latest chart and shows it in a single chart window, created at the first
 * request and reused afterwards. Setting and clearing the chart also switch the menu item, so it
 * is enabled only while a chart is held. Saving a PDF does not depend on that chart: it asks for a
 * path, then fetches the report sections, so the file holds the results as they stand then.
 */
#include "TemplateResults/ResultsChartCommands.h"

#include "ProfileChart/qt/ChartFiles.h"
#include "ReportFiles/ReportPdf.h"
#include "TemplateResults/ProfileChartWindow.h"
#include "platform/qt/Guarded.h"

#include <QAction>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>

namespace kelvane {

ResultsChartCommands::ResultsChartCommands(
    QMainWindow* window, QMenu* printerOptions, PrinterSource printers, SectionSource reportSections)
    : QObject(window)
    , m_window(window)
    , m_openPrinter(std::move(printers))
    , m_reportSections(std::move(reportSections))
    , m_pdfPath(QStringLiteral("results.pdf"))
    , m_choosePdfPath(choosePdfPathWithDialog)
{
    QAction* mnuSaveAsPdf = printerOptions->addAction(QStringLiteral("Save as PDF..."));
    mnuSaveAsPdf->setObjectName(QStringLiteral("mnuSaveAsPdf"));
    connect(
        mnuSaveAsPdf, &QAction::triggered, this, guardedSlot(this, &ResultsChartCommands::mnuSaveAsPdfClick));

    QMenu* mnuView = window->menuBar()->addMenu(QStringLiteral("View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuProfileChart = mnuView->addAction(QStringLiteral("Profile Chart..."));
    mnuProfileChart->setObjectName(QStringLiteral("mnuProfileChart"));
    mnuProfileChart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuProfileChart->setEnabled(false);
    connect(mnuProfileChart, &QAction::triggered, this,
        guardedSlot(this, &ResultsChartCommands::mnuProfileChartClick));
}

void ResultsChartCommands::setMostRecentChart(const ProfileChartModel& chart)
{
    m_chart = chart;
    mnuProfileChart->setEnabled(true);
    // Updates a window that exists even if it has been closed, but neither creates nor shows one.
    if (m_chartWindow)
        m_chartWindow->setChart(*m_chart);
}

void ResultsChartCommands::clear()
{
    m_chart.reset();
    mnuProfileChart->setEnabled(false);
    // The pointer is kept, so the next request reuses this window; that relies on closing it not
    // deleting it.
    if (m_chartWindow)
        m_chartWindow->close();
}

void ResultsChartCommands::mnuProfileChartClick()
{
    if (!m_chart)
        return;
    if (!m_chartWindow)
        m_chartWindow = new ProfileChartWindow(m_window, m_openPrinter);
    m_chartWindow->setChart(*m_chart);
    m_chartWindow->show();
    // Showing a window that is already visible does not bring it forward, so it is also raised and
    // activated.
    m_chartWindow->raise();
    m_chartWindow->activateWindow();
}

void ResultsChartCommands::mnuSaveAsPdfClick()
{
    saveAsPdf();
}

bool ResultsChartCommands::saveAsPdf()
{
    const QString path = m_choosePdfPath(m_window, m_pdfPath);
    if (path.isEmpty())
        return false;
    // Remembered before the write, so the next dialog proposes this path even if writing throws; a
    // cancelled dialog leaves the earlier proposal.
    m_pdfPath = path;
    WriteReportPdf(m_reportSections(), path);
    // Reached only when the write did not throw; the results window clears its unsaved mark on
    // this signal.
    emit pdfSaved();
    return true;
}

std::unique_ptr<QFileDialog> createPdfSaveDialog(QWidget* parent, const QString& proposedPath)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QStringLiteral("Save as PDF"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("PDF document (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(proposedPath);
    return dialog;
}

QString choosePdfPathWithDialog(QWidget* parent, const QString& proposedPath)
{
    const std::unique_ptr<QFileDialog> dialog = createPdfSaveDialog(parent, proposedPath);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().front();
}

} // namespace kelvane
