#include "app/kelvane_report_files.h"

#include "ProfileChart/core/ChartCaption.h"
#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ChartFiles.h"
#include "ProfileChart/qt/DocumentChart.h"
#include "RepeatAssessment/core/ChangeChartModel.h"
#include "ReportFiles/ReportPdf.h"
#include "numfmt/NumberFormat.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <memory>
#include <ostream>

namespace kelvane {
namespace {

// Qt's own notes about its surroundings (no XDG_RUNTIME_DIR, a font it
// substitutes) say nothing about the files written, and a tool that
// succeeds prints nothing on standard error; Qt's errors still show.
void ShowOnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kelvane-report: %s\n", message.toLocal8Bit().constData());
}

// Qt's painter needs an application object; the tool runs without a
// display, so Qt draws offscreen unless a platform was asked for.
std::unique_ptr<QGuiApplication> StartQtIfNeeded()
{
    if (QCoreApplication::instance())
        return nullptr;
    qInstallMessageHandler(ShowOnlyQtErrors);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kelvane-report";
    static char* argv[] = { name, nullptr };
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

bool IsChartFileName(const std::string& path)
{
    return chartFileFormatOf(QString::fromStdString(path)).has_value();
}

bool WriteReportFiles(const std::vector<ComputedReport>& reports, const std::string& pdfPath,
    const std::string& chartPath, char decimalSeparator, std::ostream& err)
{
    const std::unique_ptr<QGuiApplication> qt = StartQtIfNeeded();
    // One separator per document: the chart page and the chart file show
    // the report's.
    const DecimalSeparatorScope separator(decimalSeparator);
    std::vector<ReportSection> sections;
    for (const ComputedReport& report : reports) {
        QStringList text;
        for (const std::string& line : report.lines)
            text << QString::fromStdString(line);
        ReportSection& section = sections.emplace_back();
        section.text = text.join(QLatin1Char('\n'));
        section.chart = BuildProfileChart(*report.run);
        for (const std::string& line : ChartCaption(*section.chart, report.options))
            section.chartCaption << QString::fromStdString(line);
        if (report.change)
            section.changeCharts.push_back(ChangeChartPageOf(*report.change));
    }
    try {
        if (!pdfPath.empty())
            WriteReportPdf(sections, QString::fromStdString(pdfPath));
        if (!chartPath.empty() && !sections.empty())
            WriteChartFile(*sections.back().chart, QString::fromStdString(chartPath));
    } catch (const std::exception& error) {
        err << error.what() << '\n';
        return false;
    }
    return true;
}

bool WriteReportDocumentTo(const std::vector<ComputedReport>& reports, DocumentFormat format,
    char decimalSeparator, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<QGuiApplication> qt = StartQtIfNeeded();
    const DecimalSeparatorScope separator(decimalSeparator);
    ReportDocument document { kReportDocumentTitle, {} };
    try {
        for (const ComputedReport& report : reports) {
            DocumentReport& part = document.reports.emplace_back(
                ComputedDocumentReport(report.lines, *report.run, report.options));
            part.chart = DocumentChartOf(BuildProfileChart(*report.run));
        }
        out << WriteReportDocument(document, format);
    } catch (const std::exception& error) {
        err << error.what() << '\n';
        return false;
    }
    return true;
}

} // namespace kelvane
