// The profile chart of one Compute, free of any window toolkit: every line,
// mark and text the picture shows and where it stands. Positions are in a
// unit space that a painter scales to its device, so the screen, the printer
// and the image files all show the same picture.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/NormativeModel.h"

#include <array>
#include <string>
#include <vector>

namespace kelvane {

// The unit space: x runs from 0 at the left edge to 1 at the right, y from 0
// at the top to 1 at the bottom. The layout is drawn for a picture
// kChartAspect times as wide as it is high; a painter keeps that shape.
inline constexpr double kChartAspect = 1.5;

// The Index-score axis: its ends and the step of its ticks.
inline constexpr double kAxisLowest = 40;
inline constexpr double kAxisHighest = 160;
inline constexpr double kAxisStep = 10;
// The plot reaches a little past the end ticks, so that a point at an end of
// the axis and the arrowhead of an interval running on beyond it both show.
inline constexpr double kPlotLowest = 34;
inline constexpr double kPlotHighest = 166;

struct UnitPoint {
    double x = 0;
    double y = 0;
};

struct UnitRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

enum class TextAnchor { Left, Centre, Right };

// One line of text. Its anchor (left end, centre or right end) stands at
// at.x and the middle of its line at at.y; size is the font's pixel size in
// unit heights. A vertical text reads upwards, turned about `at`.
struct ChartText {
    std::string text;
    UnitPoint at;
    TextAnchor anchor = TextAnchor::Centre;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool vertical = false;
};

struct AxisTick {
    int score = 0;
    double y = 0;
    ChartText label;
};

// A horizontal line across the plot at a score, labelled right of the plot.
struct ReferenceLine {
    extended score = 0;
    double y = 0;
    ChartText label;
};

// The marker of a point. Shapes, not only colours, tell them apart.
enum class PointMarker {
    Circle, // one of the five Indexes
    DownTriangle, // one of the five Indexes, abnormally low; on the change chart a reliable decline
    Diamond, // the Total Scale
    UpTriangle, // on the change chart, a reliable improvement
    HollowCircle, // on the change chart, the first occasion
};

struct ChartIndex {
    int index = 0; // 1 to 6, in the report's order
    std::string name; // the report's name of the Index, for the text alternative
    double x = 0; // the middle of its column
    std::vector<ChartText> heading; // its name under the plot, one or two lines
    bool given = false;
    // The percentile rank under the heading when given, "not given" when not.
    ChartText underHeading;

    // The rest is set only for a given Index.
    extended score = 0; // the Compute's figures
    extended lower = 0;
    extended upper = 0;
    extended percentileRank = 0;
    bool abnormallyLow = false; // below the cut-off, as the report counts it
    PointMarker marker = PointMarker::Circle;
    double y = 0; // the point; inside the plot
    double lowerY = 0; // the ends of the interval bar, inside the plot
    double upperY = 0;
    bool lowerClipped = false; // the interval runs on below the plot
    bool upperClipped = false; // the interval runs on above the plot
    ChartText scoreLabel; // beside the point
};

struct ProfileChartModel {
    ChartText title;
    UnitRect plot;
    ChartText axisTitle;
    std::vector<AxisTick> ticks;
    double bandTop = 0; // the average range: y of 115 and of 85
    double bandBottom = 0;
    ReferenceLine mean;
    ReferenceLine cutoff;
    std::string criterionPercent; // "5" for the 5% criterion
    double dividerX = 0; // the line that sets the Total Scale apart
    double capHalfWidth = 0; // half the width of an interval bar's caps, in unit widths
    double markerSize = 0; // a marker's half height, in unit heights
    std::array<ChartIndex, kIndexCount> indexes; // [0] is Index 1
    std::vector<ChartText> note;
};

// The chart of a completed run. Its cut-off is the run's low_cutoff, the z
// of the criterion row the run was computed under.
ProfileChartModel BuildProfileChart(const AnalysisRun& run);

// The y of a score in unit space, held to the plot.
double ScoreY(const ProfileChartModel& chart, double score);
double ScoreY(const UnitRect& plot, double score);

// The score axis every chart of Index scores shares, for a plot: its ticks
// with their labels left of the plot, its title, and the mean's line
// labelled right of it.
std::vector<AxisTick> ScoreTicks(const UnitRect& plot);
ChartText ScoreAxisTitle(const UnitRect& plot);
ReferenceLine ScoreReference(const UnitRect& plot, extended score, std::string label);
// The average range's band, one standard deviation about the mean.
inline constexpr double kAverageLow = 85;
inline constexpr double kAverageHigh = 115;

// A text line of a chart.
ChartText ChartLine(std::string text, UnitPoint at, TextAnchor anchor, double size);

// The text sizes, in unit heights, every chart of Index scores uses.
inline constexpr double kChartTitleSize = 0.05;
inline constexpr double kChartLabelSize = 0.028;
inline constexpr double kChartSmallSize = 0.026;
inline constexpr double kChartNoteSize = 0.024;

// The columns every chart of Index scores shares, in slots of equal width
// across its plot: the five Indexes side by side, then a gap with a divider,
// then the Total Scale. Index is 1 to kIndexCount.
double ColumnX(const UnitRect& plot, int index);
double DividerX(const UnitRect& plot);
// An Index's name over its column, broken where the columns are narrow.
const std::vector<std::string>& ColumnHeading(int index);
// The report's label of an Index without its padding and colon.
std::string ChartIndexName(const std::string& label);

// What the chart shows in words, for screen readers: the scores, their
// intervals and percentile ranks, the average range and the cut-off, one
// sentence a line.
std::string ProfileChartDescription(const ProfileChartModel& chart);

} // namespace kelvane
