// The results window's chart commands: the View menu's Profile Chart...
// (Ctrl+G), enabled once a Compute has completed, and Save as PDF... in the
// Printer options menu: every report in the results as Print All lays it
// out, each followed by its own Compute's chart on a page of its own.
#pragma once

#include "ProfileChart/core/ProfileChartModel.h"
#include "ReportFiles/ReportPages.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFileDialog;
class QMainWindow;
class QMenu;
class QPrinter;
class QWidget;

namespace kelvane {

class ProfileChartWindow;

class ResultsChartCommands final : public QObject {
    Q_OBJECT
public:
    using PathChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
    using SectionSource = std::function<std::vector<ReportSection>()>;

    // Adds the View menu to window's menu bar and Save as PDF... to
    // printerOptions. The chart window prints on the printers of printers;
    // the PDF holds the reports that reportSections gives.
    ResultsChartCommands(
        QMainWindow* window, QMenu* printerOptions, PrinterSource printers, SectionSource reportSections);

    // The chart that Profile Chart... shows, of the most recent Compute; an
    // open chart window shows the new chart.
    void setMostRecentChart(const ProfileChartModel& chart);
    // No Compute to show any more (Clear Results): the item is disabled and
    // the chart window closed.
    void clear();

    const std::optional<ProfileChartModel>& mostRecentChart() const { return m_chart; }
    // The chart window, once Profile Chart... has opened it.
    ProfileChartWindow* chartWindow() const { return m_chartWindow; }

    // Replaces the Save as PDF dialog, for tests.
    void setPdfPathChooser(PathChooser chooser) { m_choosePdfPath = std::move(chooser); }

    // Asks for a PDF's path and writes the reports there. Returns false when
    // the user cancelled; throws when the file cannot be written.
    bool saveAsPdf();

signals:
    // A PDF of the reports has been written whole.
    void pdfSaved();

private:
    void mnuProfileChartClick();
    void mnuSaveAsPdfClick();

    QMainWindow* m_window;
    QAction* mnuProfileChart = nullptr;
    std::optional<ProfileChartModel> m_chart;
    ProfileChartWindow* m_chartWindow = nullptr;
    PrinterSource m_openPrinter;
    SectionSource m_reportSections;
    QString m_pdfPath; // proposed by the next Save as PDF...
    PathChooser m_choosePdfPath;
};

// The save dialog of Save as PDF...: proposes proposedPath, offers "*.pdf",
// adds ".pdf" to a name typed without an extension and asks before
// replacing a file.
std::unique_ptr<QFileDialog> createPdfSaveDialog(QWidget* parent, const QString& proposedPath);

// Runs that dialog; an empty result means the user cancelled.
QString choosePdfPathWithDialog(QWidget* parent, const QString& proposedPath);

} // namespace kelvane
