// The profile chart as a file: a PNG image, an SVG drawing or a one-page
// PDF. Each is drawn in memory and then written whole (files/WholeFile.h),
// or not at all.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

namespace kelvane {

struct ProfileChartModel;

enum class ChartFileFormat { Png, Svg, Pdf };

// The size of a saved PNG image and of an SVG drawing's canvas, in pixels.
inline constexpr QSize kChartFileSize(1500, 1000);
// The SVG drawing's resolution: its canvas declares 150 x 100 mm, a size that
// sits in a letter's text column (at Qt's default of 72 dots per inch it
// would declare 529 mm).
inline constexpr int kChartSvgDotsPerInch = 254;

// The format that a file name's extension (.png, .svg or .pdf, in any case)
// names; none for any other name.
std::optional<ChartFileFormat> chartFileFormatOf(const QString& path);

// The chart drawn on a white image of the given size.
QImage ChartImage(const ProfileChartModel& chart, QSize size = kChartFileSize);

// The chart as the bytes of a PNG file of kChartFileSize; empty when Qt
// could not encode it.
std::string ChartPngBytes(const ProfileChartModel& chart);

// Writes the chart to path in the format given. Throws std::runtime_error
// naming the file and the reason when it cannot be written.
void WriteChartFile(const ProfileChartModel& chart, const QString& path, ChartFileFormat format);

// The same in the format of the path's extension; throws
// std::invalid_argument for a name that ends in none of them.
void WriteChartFile(const ProfileChartModel& chart, const QString& path);

} // namespace kelvane
