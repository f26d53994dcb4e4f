// The pages of a report on any paged device, a printer or a PDF writer: the
// report's text laid out the way a line printer would, and a page with the
// profile chart. Print All and Save as PDF share this one layout.
#pragma once

#include <QString>

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace kelvane {

struct ProfileChartModel;

// The font of printed reports: "Courier New" at 8 points.
QFont printFont();

// Lays out text, whose lines are separated by '\n', with painter (begun on
// device) from the top left of the printable area downwards, in printFont()
// and black: long lines continued on the next line, tabs at every eighth
// average character width, a new page when the next line would not fit.
// Each line is as high as the font plus 2 device pixels, an empty line as
// high as the font. Throws std::runtime_error when a page cannot be begun.
void PaintReportText(QPagedPaintDevice& device, QPainter& painter, const QString& text);

// Begins a new landscape page on device and draws the chart across it.
// Throws std::runtime_error when the page cannot be begun.
void PaintChartPage(QPagedPaintDevice& device, QPainter& painter, const ProfileChartModel& chart);

} // namespace kelvane
