// The change chart of a repeat assessment, free of any window toolkit: each
// analysed Index on both occasions with its 95% confidence interval, the
// reliable declines and improvements marked, and a legend. It shares the
// profile chart's unit space, score axis and text types, so the same painter
// draws it on the screen, the printer and the PDF.
#pragma once

#include "ProfileChart/core/ProfileChartModel.h"
#include "RepeatAssessment/core/ChangeFigures.h"

#include <array>
#include <string>
#include <vector>

namespace kelvane {

// One occasion's score of an Index: the point and its interval bar.
struct OccasionPoint {
    extended score = 0;
    extended lower = 0; // the 95% interval, as the report's score table gives it
    extended upper = 0;
    double x = 0;
    double y = 0;
    double lowerY = 0;
    double upperY = 0;
    bool lowerClipped = false;
    bool upperClipped = false;
    PointMarker marker = PointMarker::Circle;
};

struct ChangeColumn {
    int index = 0; // 1 to 6
    std::string name; // the report's name of the Index
    double x = 0; // the middle of its column
    std::vector<ChartText> heading; // under the plot
    bool analysed = false;
    bool decline = false;
    bool improvement = false;
    OccasionPoint first; // set only when analysed
    OccasionPoint second;
    // "85 to 80" and the judgement ("declined", "improved"), or "not analysed".
    std::vector<ChartText> underHeading;
};

// A legend entry: its marker drawn at `at`, its words to the right.
struct LegendEntry {
    PointMarker marker = PointMarker::Circle;
    bool bar = false; // an interval bar instead of a marker
    UnitPoint at;
    ChartText text;
};

struct ChangeChartModel {
    ChartText title;
    UnitRect plot;
    ChartText axisTitle;
    std::vector<AxisTick> ticks;
    double bandTop = 0;
    double bandBottom = 0;
    ReferenceLine mean;
    double dividerX = 0;
    double capHalfWidth = 0;
    double markerSize = 0;
    std::array<ChangeColumn, kIndexCount> indexes;
    std::vector<LegendEntry> legend;
    std::vector<ChartText> note;
};

// The chart of completed figures.
ChangeChartModel BuildChangeChart(const ChangeFigures& figures);

// The lines printed over the chart's page: what it shows, the method, the
// data set and the criterion.
std::vector<std::string> ChangeChartCaption(const ChangeFigures& figures);

} // namespace kelvane
