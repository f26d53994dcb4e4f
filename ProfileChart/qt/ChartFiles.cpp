#include "ProfileChart/qt/ChartFiles.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/ProfileChartPainter.h"
#include "ProfileChart/qt/ReportPages.h"
#include "files/WholeFile.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <stdexcept>

namespace kelvane {
namespace {

// Paints a PDF on file. Its pages have the size, margins and resolution of
// a high-resolution printer's A4 PDF output, so that text pages lie exactly
// as printed.
bool writePdf(QIODevice& file, const QString& title, QPageLayout::Orientation orientation,
    const std::function<void(QPdfWriter&, QPainter&)>& paint)
{
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(orientation);
    writer.setTitle(title);
    writer.setCreator(pdfCreator());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paint(writer, painter);
    return painter.end();
}

bool writeSvg(QIODevice& file, const ProfileChartModel& chart)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(kChartFileSize);
    generator.setResolution(kChartSvgDotsPerInch);
    generator.setViewBox(QRect(QPoint(), kChartFileSize));
    generator.setTitle(QString::fromStdString(chart.title.text));
    generator.setDescription(QString::fromStdString(ProfileChartDescription(chart)));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    PaintProfileChart(painter, QRectF(QPoint(), kChartFileSize), chart);
    return painter.end();
}

// Draws the file in memory with paint, which returns false when it could
// not, and then writes it whole (files/WholeFile.h).
void writeDrawnFile(const QString& path, const std::function<bool(QIODevice& file)>& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!paint(buffer))
        throw FileError(FileAccess::Write, "file", path.toStdString(), "the content could not be made", 0);
    buffer.close();
    WriteWholeFile(QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

QString pdfCreator()
{
    return QStringLiteral("Kelvane %1").arg(QString::fromStdString(KelvaneVersion()));
}

std::optional<ChartFileFormat> chartFileFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartFileFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ChartFileFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return ChartFileFormat::Pdf;
    return std::nullopt;
}

QImage ChartImage(const ProfileChartModel& chart, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintProfileChart(painter, QRectF(QPoint(), size), chart);
    return image;
}

std::string ChartPngBytes(const ProfileChartModel& chart)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ChartImage(chart).save(&buffer, "PNG"))
        return {};
    return bytes.toStdString();
}

void WriteChartFile(const ProfileChartModel& chart, const QString& path, ChartFileFormat format)
{
    writeDrawnFile(path, [&](QIODevice& file) {
        switch (format) {
        case ChartFileFormat::Png:
            return ChartImage(chart).save(&file, "PNG");
        case ChartFileFormat::Svg:
            return writeSvg(file, chart);
        case ChartFileFormat::Pdf:
            break;
        }
        return writePdf(file, QString::fromStdString(chart.title.text), QPageLayout::Landscape,
            [&chart](QPdfWriter& writer, QPainter& painter) {
                PaintProfileChart(painter, QRectF(0, 0, writer.width(), writer.height()), chart);
            });
    });
}

void WriteChartFile(const ProfileChartModel& chart, const QString& path)
{
    const std::optional<ChartFileFormat> format = chartFileFormatOf(path);
    if (!format)
        throw std::invalid_argument(
            QStringLiteral("%1: a chart file's name ends in .png, .svg or .pdf").arg(path).toStdString());
    WriteChartFile(chart, path, *format);
}

void WriteReportPdf(const std::vector<ReportSection>& sections, const QString& path)
{
    writeDrawnFile(path, [&](QIODevice& file) {
        return writePdf(file, QLatin1String(kReportPdfTitle), QPageLayout::Portrait,
            [&](QPdfWriter& writer, QPainter& painter) { PaintReportPages(writer, painter, sections); });
    });
}

} // namespace kelvane
