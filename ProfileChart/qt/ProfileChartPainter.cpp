#include "ProfileChart/qt/ProfileChartPainter.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "RepeatAssessment/core/ChangeChartModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace kelvane {
namespace {

// Dark enough for every line and mark to print black-like in greyscale; the
// band and the grid stay light so that the points stand out over them.
const QColor kInk(0x1a, 0x1a, 0x1a);
const QColor kSoftInk(0x44, 0x44, 0x44);
const QColor kBand(0xe3, 0xe3, 0xe3);
const QColor kGrid(0xd4, 0xd4, 0xd4);
const QColor kMeanLine(0x55, 0x55, 0x55);
const QColor kCutoffLine(0xa5, 0x1c, 0x30); // a dark red, dashed
const QColor kIndexMarker(0x1f, 0x3a, 0x68); // a dark blue
const QColor kLowMarker(0xa5, 0x1c, 0x30);
const QColor kHighMarker(0x1d, 0x6b, 0x3a); // a dark green, a reliable improvement

// Maps the chart's unit space onto a rectangle of the device.
class UnitMap {
public:
    explicit UnitMap(const QRectF& rect)
        : m_rect(rect)
    {
    }
    double x(double unit) const { return m_rect.left() + unit * m_rect.width(); }
    double y(double unit) const { return m_rect.top() + unit * m_rect.height(); }
    QPointF at(UnitPoint p) const { return { x(p.x), y(p.y) }; }
    double width(double unit) const { return unit * m_rect.width(); }
    double height(double unit) const { return unit * m_rect.height(); }
    // Line widths grow with the picture: 1 at a chart 600 pixels high.
    double line(double widths) const { return std::max(0.5, widths * m_rect.height() / 600); }

private:
    QRectF m_rect;
};

QPen linePen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCapStyle(style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
    return pen;
}

QFont chartFont(const ChartText& text, const UnitMap& map)
{
    QFont font;
    font.setFamilies(
        { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial") });
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, qRound(map.height(text.size))));
    font.setBold(text.bold);
    font.setItalic(text.italic);
    return font;
}

// A halo keeps a text readable where a line runs through it.
enum class Halo { None, White };

void drawText(QPainter& painter, const UnitMap& map, const ChartText& text, const QColor& colour,
    Halo halo = Halo::None)
{
    if (text.text.empty())
        return;
    const QFont font = chartFont(text, map);
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font, painter.device());
    const QString words = QString::fromStdString(text.text);
    const double width = metrics.horizontalAdvance(words);
    const double left = text.anchor == TextAnchor::Left ? 0
        : text.anchor == TextAnchor::Right              ? -width
                                                        : -width / 2;
    // The middle of the line between the ascent and the descent.
    const double baseline = (metrics.ascent() - metrics.descent()) / 2;
    const QPointF at = map.at(text.at);
    if (halo == Halo::White) {
        // A white outline round the letters, not a box: over the band it
        // hides only the lines that would cross the text.
        QPainterPath outline;
        outline.addText(QPointF(at.x() + left, at.y() + baseline), font, words);
        QPen edge(Qt::white, metrics.height() * 0.22);
        edge.setJoinStyle(Qt::RoundJoin);
        painter.strokePath(outline, edge);
    }
    if (!text.vertical) {
        painter.drawText(QPointF(at.x() + left, at.y() + baseline), words);
        return;
    }
    painter.save();
    painter.translate(at);
    painter.rotate(-90);
    painter.drawText(QPointF(left, baseline), words);
    painter.restore();
}

// The band, the grid and the mean's line of either chart.
template <typename Chart> void drawPlotBackground(QPainter& painter, const UnitMap& map, const Chart& chart)
{
    const double left = map.x(chart.plot.left);
    const double right = map.x(chart.plot.right);
    painter.fillRect(
        QRectF(QPointF(left, map.y(chart.bandTop)), QPointF(right, map.y(chart.bandBottom))), kBand);

    painter.setPen(linePen(kGrid, map.line(1)));
    for (const AxisTick& tick : chart.ticks)
        painter.drawLine(QPointF(left, map.y(tick.y)), QPointF(right, map.y(tick.y)));

    painter.setPen(linePen(kMeanLine, map.line(2)));
    painter.drawLine(QPointF(left, map.y(chart.mean.y)), QPointF(right, map.y(chart.mean.y)));
}

// The Total Scale's column stands apart behind a dotted line that runs down
// between the headings too.
void drawDivider(QPainter& painter, const UnitMap& map, double x, double top, double bottom)
{
    QPen dotted = linePen(kMeanLine, map.line(1.5), Qt::CustomDashLine);
    dotted.setDashPattern({ 1, 3 });
    painter.setPen(dotted);
    painter.drawLine(QPointF(map.x(x), map.y(top)), QPointF(map.x(x), map.y(bottom)));
}

void drawCutoffLine(QPainter& painter, const UnitMap& map, const ProfileChartModel& chart)
{
    QPen dashed = linePen(kCutoffLine, map.line(2.5), Qt::CustomDashLine);
    dashed.setDashPattern({ 5, 3 });
    painter.setPen(dashed);
    painter.drawLine(QPointF(map.x(chart.plot.left), map.y(chart.cutoff.y)),
        QPointF(map.x(chart.plot.right), map.y(chart.cutoff.y)));
}

template <typename Chart> void drawAxis(QPainter& painter, const UnitMap& map, const Chart& chart)
{
    const double left = map.x(chart.plot.left);
    const double tickLength = map.width(0.006);
    painter.setPen(linePen(kInk, map.line(1.5)));
    painter.drawLine(QPointF(left, map.y(chart.plot.top)), QPointF(left, map.y(chart.plot.bottom)));
    painter.drawLine(
        QPointF(left, map.y(chart.plot.bottom)), QPointF(map.x(chart.plot.right), map.y(chart.plot.bottom)));
    for (const AxisTick& tick : chart.ticks)
        painter.drawLine(QPointF(left - tickLength, map.y(tick.y)), QPointF(left, map.y(tick.y)));
    for (const AxisTick& tick : chart.ticks)
        drawText(painter, map, tick.label, kInk);
    drawText(painter, map, chart.axisTitle, kInk);
    drawText(painter, map, chart.mean.label, kMeanLine);
}

// A cap across a bar's end, or where the interval runs on past the axis an
// arrowhead pointing on.
void drawBarEnd(QPainter& painter, double x, double y, double halfWidth, bool clipped, double direction)
{
    if (!clipped) {
        painter.drawLine(QPointF(x - halfWidth, y), QPointF(x + halfWidth, y));
        return;
    }
    const double depth = halfWidth * 1.2 * direction;
    painter.drawLine(QPointF(x - halfWidth, y - depth), QPointF(x, y));
    painter.drawLine(QPointF(x, y), QPointF(x + halfWidth, y - depth));
}

// A profile chart's column or a change chart's occasion: x, the bar's ends
// and whether they run on past the plot.
template <typename Point>
void drawIntervalBar(QPainter& painter, const UnitMap& map, double capHalfWidth, const Point& point)
{
    const double x = map.x(point.x);
    const double halfWidth = map.width(capHalfWidth);
    painter.setPen(linePen(intervalBarColour(), map.line(2.5)));
    painter.drawLine(QPointF(x, map.y(point.upperY)), QPointF(x, map.y(point.lowerY)));
    drawBarEnd(painter, x, map.y(point.upperY), halfWidth, point.upperClipped, -1);
    drawBarEnd(painter, x, map.y(point.lowerY), halfWidth, point.lowerClipped, 1);
}

QPolygonF markerShape(PointMarker marker, QPointF centre, double half)
{
    switch (marker) {
    case PointMarker::DownTriangle:
        return QPolygonF({ centre + QPointF(-half * 1.15, -half * 0.8),
            centre + QPointF(half * 1.15, -half * 0.8), centre + QPointF(0, half * 1.2) });
    case PointMarker::UpTriangle:
        return QPolygonF({ centre + QPointF(-half * 1.15, half * 0.8),
            centre + QPointF(half * 1.15, half * 0.8), centre + QPointF(0, -half * 1.2) });
    case PointMarker::Diamond:
        return QPolygonF({ centre + QPointF(0, -half * 1.25), centre + QPointF(half * 1.25, 0),
            centre + QPointF(0, half * 1.25), centre + QPointF(-half * 1.25, 0) });
    case PointMarker::Circle:
    case PointMarker::HollowCircle:
        break;
    }
    QPainterPath circle;
    circle.addEllipse(centre, half, half);
    return circle.toFillPolygon();
}

// A marker filled in its colour with a white edge; the first occasion's
// hollow circle is white inside with an edge in the Indexes' colour.
void drawMarker(QPainter& painter, const UnitMap& map, PointMarker marker, QPointF centre, double half)
{
    const bool hollow = marker == PointMarker::HollowCircle;
    painter.setPen(QPen(hollow ? kIndexMarker : QColor(Qt::white), map.line(hollow ? 2 : 1.5)));
    painter.setBrush(hollow                       ? QColor(Qt::white)
            : marker == PointMarker::DownTriangle ? kLowMarker
            : marker == PointMarker::UpTriangle   ? kHighMarker
                                                  : kIndexMarker);
    painter.drawPolygon(markerShape(marker, centre, half));
    painter.setBrush(Qt::NoBrush);
}

void drawPoint(
    QPainter& painter, const UnitMap& map, const ProfileChartModel& chart, const ChartIndex& column)
{
    drawMarker(painter, map, column.marker, map.at({ column.x, column.y }), map.height(chart.markerSize));
    drawText(painter, map, column.scoreLabel, kInk, Halo::White);
}

} // namespace

QColor intervalBarColour()
{
    return QColor(0x2b, 0x2b, 0x2b);
}

QRectF chartRect(const QRectF& area)
{
    QSizeF size(area.width(), area.width() / kChartAspect);
    if (size.height() > area.height())
        size = QSizeF(area.height() * kChartAspect, area.height());
    QRectF rect(QPointF(), size);
    rect.moveCenter(area.center());
    return rect;
}

namespace {

// Saves the painter's state (the caller restores it), smooths lines and
// text, whitens the area and gives the unit space of the chart inside it.
UnitMap beginChart(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(area, Qt::white);
    return UnitMap(chartRect(area));
}

} // namespace

void PaintProfileChart(QPainter& painter, const QRectF& area, const ProfileChartModel& chart)
{
    const UnitMap map = beginChart(painter, area);

    drawPlotBackground(painter, map, chart);
    drawCutoffLine(painter, map, chart);
    drawDivider(painter, map, chart.dividerX, chart.plot.top,
        chart.indexes.back().underHeading.at.y + chart.indexes.back().underHeading.size);
    drawAxis(painter, map, chart);
    drawText(painter, map, chart.cutoff.label, kCutoffLine);
    drawText(painter, map, chart.title, kInk);
    for (const ChartIndex& column : chart.indexes) {
        for (const ChartText& line : column.heading)
            drawText(painter, map, line, kInk);
        drawText(painter, map, column.underHeading, column.given ? kSoftInk : kMeanLine);
        if (column.given)
            drawIntervalBar(painter, map, chart.capHalfWidth, column);
    }
    // Points over every bar, so that no bar crosses a marker.
    for (const ChartIndex& column : chart.indexes)
        if (column.given)
            drawPoint(painter, map, chart, column);
    for (const ChartText& line : chart.note)
        drawText(painter, map, line, kSoftInk);
    painter.restore();
}

void PaintChangeChart(QPainter& painter, const QRectF& area, const ChangeChartModel& chart)
{
    const UnitMap map = beginChart(painter, area);

    drawPlotBackground(painter, map, chart);
    const ChangeColumn& total = chart.indexes.back();
    drawDivider(painter, map, chart.dividerX, chart.plot.top,
        total.underHeading.back().at.y + total.underHeading.back().size);
    drawAxis(painter, map, chart);
    drawText(painter, map, chart.title, kInk);
    const double half = map.height(chart.markerSize);
    for (const ChangeColumn& column : chart.indexes) {
        for (const ChartText& line : column.heading)
            drawText(painter, map, line, kInk);
        for (const ChartText& line : column.underHeading)
            drawText(painter, map, line,
                column.decline           ? kLowMarker
                    : column.improvement ? kHighMarker
                    : column.analysed    ? kSoftInk
                                         : kMeanLine);
        if (!column.analysed)
            continue;
        drawIntervalBar(painter, map, chart.capHalfWidth, column.first);
        drawIntervalBar(painter, map, chart.capHalfWidth, column.second);
        // The line from the first score to the second shows the change's
        // direction at a glance.
        painter.setPen(linePen(kSoftInk, map.line(1.5)));
        painter.drawLine(
            map.at({ column.first.x, column.first.y }), map.at({ column.second.x, column.second.y }));
    }
    for (const ChangeColumn& column : chart.indexes) {
        if (!column.analysed)
            continue;
        drawMarker(painter, map, column.first.marker, map.at({ column.first.x, column.first.y }), half);
        drawMarker(painter, map, column.second.marker, map.at({ column.second.x, column.second.y }), half);
    }
    for (const LegendEntry& entry : chart.legend) {
        const QPointF at = map.at(entry.at);
        if (entry.bar) {
            painter.setPen(linePen(intervalBarColour(), map.line(2.5)));
            const double reach = half * 1.3;
            const double cap = map.width(chart.capHalfWidth);
            painter.drawLine(at + QPointF(0, -reach), at + QPointF(0, reach));
            painter.drawLine(at + QPointF(-cap, -reach), at + QPointF(cap, -reach));
            painter.drawLine(at + QPointF(-cap, reach), at + QPointF(cap, reach));
        } else {
            drawMarker(painter, map, entry.marker, at, half);
        }
        drawText(painter, map, entry.text, kInk);
    }
    for (const ChartText& line : chart.note)
        drawText(painter, map, line, kSoftInk);
    painter.restore();
}

} // namespace kelvane
