/*
 * Nests two callbacks: WriteDrawnFile supplies the device for the path, WritePdf makes the writer
 * and painter on it, and PaintReportPages draws the pages.
 */
#include "ReportFiles/ReportPdf.h"

#include "ProfileChart/qt/DrawnFile.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>

namespace kelvane {

void WriteReportPdf(const std::vector<ReportSection>& sections, const QString& path)
{
    WriteDrawnFile(path, [&](QIODevice& file) {
        return WritePdf(file, QLatin1String(kReportPdfTitle), QPageLayout::Portrait,
            [&](QPdfWriter& writer, QPainter& painter) { PaintReportPages(writer, painter, sections); });
    });
}

} // namespace kelvane
