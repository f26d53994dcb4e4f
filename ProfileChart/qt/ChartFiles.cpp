/*
 * Turns a chart model into PNG, SVG or PDF output, with all three drawn by PaintProfileChart. The
 * path-only writer picks the format from the extension and hands over to the other, which draws
 * into the device that WriteDrawnFile supplies. A format that fails returns false, and
 * WriteDrawnFile turns that into an exception.
 */
#include "ProfileChart/qt/ChartFiles.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "ProfileChart/qt/DrawnFile.h"
#include "ProfileChart/qt/ProfileChartPainter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <stdexcept>

namespace kelvane {
namespace {

bool writeSvg(QIODevice& file, const ProfileChartModel& chart)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(kChartFileSize);
    generator.setResolution(kChartSvgDotsPerInch);
    // The view box spans the same 1500 x 1000 units as the canvas, so the painter's coordinates
    // stay in pixels whatever physical size the resolution declares.
    generator.setViewBox(QRect(QPoint(), kChartFileSize));
    generator.setTitle(QString::fromStdString(chart.title.text));
    generator.setDescription(QString::fromStdString(ProfileChartDescription(chart)));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    PaintProfileChart(painter, QRectF(QPoint(), kChartFileSize), chart);
    return painter.end();
}

} // namespace

std::optional<ChartFileFormat> chartFileFormatOf(const QString& path)
{
    // Only what follows the last dot counts: chart.v2.PNG gives png, while chart.svg.txt names no
    // format.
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
    // A new QImage holds uninitialised pixels, so it is filled before anything is painted.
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
    WriteDrawnFile(path, [&](QIODevice& file) {
        switch (format) {
        case ChartFileFormat::Png:
            return ChartImage(chart).save(&file, "PNG");
        case ChartFileFormat::Svg:
            return writeSvg(file, chart);
        case ChartFileFormat::Pdf:
            // PDF leaves the switch for the return below, which gives the lambda a value on every
            // path.
            break;
        }
        return WritePdf(file, QString::fromStdString(chart.title.text), QPageLayout::Landscape,
            [&chart](QPdfWriter& writer, QPainter& painter) {
                // The painter gets the whole drawable page and centres the chart in it at its own
                // 1.5 to 1 shape.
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

} // namespace kelvane
