// Draws a profile chart model with QPainter on any device: a window, a
// printer, a PDF, an image or an SVG file. Marker shapes and line styles
// carry the meaning as well as colour, so the chart reads in greyscale and
// for colour-blind readers.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvane {

struct ProfileChartModel;
struct ChangeChartModel;

// The colour of the interval bars and their caps. Nothing else is drawn in
// it, so that a reader of an SVG file can pick the bars out.
QColor intervalBarColour();

// The largest rectangle of the chart's shape (kChartAspect) centred in area.
QRectF chartRect(const QRectF& area);

// Fills area white and draws the chart in chartRect(area). The painter's
// state is left as it was.
void PaintProfileChart(QPainter& painter, const QRectF& area, const ProfileChartModel& chart);

// Fills area white and draws a repeat assessment's change chart as the
// profile chart is drawn, with the same marks and colours.
void PaintChangeChart(QPainter& painter, const QRectF& area, const ChangeChartModel& chart);

} // namespace kelvane
