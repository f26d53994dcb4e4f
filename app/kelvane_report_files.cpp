#include "app/kelvane_report_files.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ChartFiles.h"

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

bool WriteReportFiles(const ReportLines& lines, const AnalysisRun& run, const std::string& pdfPath,
    const std::string& chartPath, std::ostream& err)
{
    const std::unique_ptr<QGuiApplication> qt = StartQtIfNeeded();
    const ProfileChartModel chart = BuildProfileChart(run);
    try {
        if (!pdfPath.empty()) {
            // The text as the results view would hold it: each line followed
            // by a line end.
            QString text;
            for (const std::string& line : lines)
                text += QString::fromStdString(line) + QLatin1Char('\n');
            WriteReportPdf(text, &chart, QString::fromStdString(pdfPath));
        }
        if (!chartPath.empty())
            WriteChartFile(chart, QString::fromStdString(chartPath));
    } catch (const std::exception& error) {
        err << error.what() << '\n';
        return false;
    }
    return true;
}

} // namespace kelvane
