/*
 * Lays out the score profile chart as plain data, in unit coordinates that a drawing routine can
 * scale. BuildProfileChart takes the norms and a finished analysis run, sets the plot rectangle,
 * and derives the axis, band, reference lines, columns and notes from it. Scores become heights
 * through ScoreY alone, so bars, markers, ticks and lines share one scale. The smaller helpers
 * take a rectangle rather than the model, so they work with another plot area too.
 * ProfileChartDescription then puts the built model into words.
 */
#include "ProfileChart/core/ProfileChartModel.h"

#include "distrib/Distributions.h"
#include "numfmt/NumberFormat.h"

#include <algorithm>

namespace kelvane {
namespace {

// The layout, in unit widths (x) and unit heights (y and text sizes). The
// right margin holds the reference lines' labels; the bottom one the
// Indexes' names, their percentile ranks and the note.
constexpr UnitRect kPlot { 0.08, 0.11, 0.855, 0.73 };
constexpr double kReferenceLabelX = 0.865;
constexpr double kTitleY = 0.05;
constexpr double kAxisTitleX = 0.018;
constexpr double kTickLabelGap = 0.008;
constexpr double kHeadingY = 0.77;
constexpr double kHeadingLineStep = 0.034;
// Clears a two-line heading, whose lines stand at 0.77 and 0.804.
constexpr double kUnderHeadingY = 0.848;
constexpr double kNoteY = 0.9;
constexpr double kNoteLineStep = 0.03;
constexpr double kScoreLabelGap = 0.02;

constexpr double kValueSize = 0.03;

// The criterion as a percentage of the population, from the cut-off's z so
// that the label can never disagree with the line: 100 Phi(z) to four
// significant digits gives 25, 15.87, 15, 10, 5, 2 and 1.
std::string CriterionPercent(extended low_cutoff)
{
    const tNormal_distribution normal(0, 1);
    return Format("%1.4g", { 100 * normal.CumulativeProbability(low_cutoff) });
}

// Reads chart.plot, so the plot must be set before the first call.
ReferenceLine Reference(const ProfileChartModel& chart, extended score, std::string label)
{
    return ScoreReference(chart.plot, score, std::move(label));
}

// Fills in a column whose Index was given. The caller must have set index and x already, since the
// vectors of the run are read at that index and both labels are placed from x.
void PlaceGivenIndex(const ProfileChartModel& chart, const AnalysisRun& run, ChartIndex& column)
{
    const int i = column.index;
    column.score = run.Scores_vec[i];
    column.lower = run.Lower_vec[i];
    column.upper = run.Upper_vec[i];
    column.percentileRank = run.PR_vec[i];
    // The report counts an Index as abnormally low on its z, the Total Scale
    // never; the chart marks the same ones.
    column.abnormallyLow = i <= kProfileIndexCount && run.z_vec[i] < run.low_cutoff;
    column.marker = i == kIndexCount ? PointMarker::Diamond
        : column.abnormallyLow       ? PointMarker::DownTriangle
                                     : PointMarker::Circle;
    column.y = ScoreY(chart, static_cast<double>(column.score));
    column.lowerY = ScoreY(chart, static_cast<double>(column.lower));
    column.upperY = ScoreY(chart, static_cast<double>(column.upper));
    // ScoreY holds a limit beyond the plot at its edge, so these flags, taken from the unheld
    // values, are what tells a cut-off bar from one that really ends there.
    column.lowerClipped = column.lower < kPlotLowest;
    column.upperClipped = column.upper > kPlotHighest;
    column.scoreLabel = ChartLine(Format("%1.0f", { column.score }), { column.x + kScoreLabelGap, column.y },
        TextAnchor::Left, kValueSize);
    column.scoreLabel.bold = true;
    column.underHeading = ChartLine("PR " + Format("%1.1f", { column.percentileRank }),
        { column.x, kUnderHeadingY }, TextAnchor::Centre, kChartSmallSize);
}

} // namespace

ChartText ChartLine(std::string text, UnitPoint at, TextAnchor anchor, double size)
{
    ChartText t;
    t.text = std::move(text);
    t.at = at;
    t.anchor = anchor;
    t.size = size;
    return t;
}

double ScoreY(const UnitRect& plot, double score)
{
    const double held = std::clamp(score, kPlotLowest, kPlotHighest);
    // Heights grow downwards: the highest score lands on plot.top and the lowest on plot.bottom.
    // With a top of 0.11 and a bottom of 0.73, a score midway in the range lands at 0.42.
    return plot.top + (kPlotHighest - held) / (kPlotHighest - kPlotLowest) * (plot.bottom - plot.top);
}

double ScoreY(const ProfileChartModel& chart, double score)
{
    return ScoreY(chart.plot, score);
}

std::vector<AxisTick> ScoreTicks(const UnitRect& plot)
{
    std::vector<AxisTick> ticks;
    // The step is cut to a whole number and must stay at least 1 for the loop to end. The highest
    // value gets a tick only if whole steps from the lowest reach it.
    for (int score = static_cast<int>(kAxisLowest); score <= kAxisHighest;
         score += static_cast<int>(kAxisStep)) {
        const double y = ScoreY(plot, score);
        ticks.push_back({ score, y,
            ChartLine(Format("%1d", { score }), { plot.left - kTickLabelGap, y }, TextAnchor::Right,
                kChartLabelSize) });
    }
    return ticks;
}

ChartText ScoreAxisTitle(const UnitRect& plot)
{
    ChartText title = ChartLine(
        "Index score", { kAxisTitleX, (plot.top + plot.bottom) / 2 }, TextAnchor::Centre, kChartLabelSize);
    title.vertical = true;
    return title;
}

namespace {

// Widths in slots: the five Indexes are centred at 0.5 to 4.5, the divider stands at 5.3, and the
// Total Scale at 6.1 keeps half a slot free on its right.
constexpr double kSlots = 6.6;
constexpr double kDividerSlot = 5.3;
constexpr double kTotalScaleSlot = 6.1;

} // namespace

double ColumnX(const UnitRect& plot, int index)
{
    const double slot = (plot.right - plot.left) / kSlots;
    // Over a plot from 0.08 to 0.855 a slot is about 0.117 wide, so Index 1 stands at about 0.139
    // and the Total Scale at about 0.796.
    return plot.left + slot * (index == kIndexCount ? kTotalScaleSlot : index - 0.5);
}

double DividerX(const UnitRect& plot)
{
    const double slot = (plot.right - plot.left) / kSlots;
    return plot.left + slot * kDividerSlot;
}

// The reference stays valid for the whole run, as the table is static. An index outside 1 to
// kIndexCount makes at() throw std::out_of_range; 0 does so too, because -1 turns into a huge
// unsigned value.
const std::vector<std::string>& ColumnHeading(int index)
{
    static const std::array<std::vector<std::string>, kIndexCount> headings { {
        { "Immediate", "Memory" },
        { "Visuospatial/", "Constructional" },
        { "Language" },
        { "Attention" },
        { "Delayed", "Memory" },
        { "Total Scale" },
    } };
    return headings.at(static_cast<std::size_t>(index - 1));
}

std::string ChartIndexName(const std::string& label)
{
    // Strips only the end: "Total Scale: " becomes "Total Scale", inner space kept. A label of
    // nothing but spaces and colons gives an empty name.
    const std::string::size_type end = label.find_last_not_of(" :");
    return label.substr(0, end == std::string::npos ? 0 : end + 1);
}

ReferenceLine ScoreReference(const UnitRect& plot, extended score, std::string label)
{
    ReferenceLine line;
    // Keeps the score as given while y is held within the plot, so text quoting the score stays
    // exact even when the line sits at the edge.
    line.score = score;
    line.y = ScoreY(plot, static_cast<double>(score));
    line.label = ChartLine(std::move(label), { kReferenceLabelX, line.y }, TextAnchor::Left, kChartSmallSize);
    return line;
}

ProfileChartModel BuildProfileChart(const AnalysisRun& run)
{
    NormativeModel norms;
    BuildNormativeModel(norms);
    // One mean line and one cut-off line cross all columns, so the first Index's mean and SD stand
    // for every column here.
    const extended mean = norms.Means_vec[1];
    const extended sd = norms.SDs_vec[1];

    ProfileChartModel chart;
    // Comes first, because ScoreY and Reference read the plot from the chart.
    chart.plot = kPlot;
    chart.title = ChartLine("Index score profile", { 0.5, kTitleY }, TextAnchor::Centre, kChartTitleSize);
    chart.title.bold = true;
    chart.axisTitle = ScoreAxisTitle(kPlot);
    chart.ticks = ScoreTicks(kPlot);
    chart.bandTop = ScoreY(chart, kAverageHigh);
    chart.bandBottom = ScoreY(chart, kAverageLow);
    chart.mean = Reference(chart, mean, "Mean");

    // run.low_cutoff is the criterion's z, below which a score is abnormally
    // low; on the Index metric the line stands at the mean plus z SDs.
    chart.criterionPercent = CriterionPercent(run.low_cutoff);
    // With mean 100, SD 15 and a z of -1 the line stands at 85 and is labelled "15.87% cut-off".
    chart.cutoff = Reference(chart, mean + sd * run.low_cutoff, chart.criterionPercent + "% cut-off");

    chart.dividerX = DividerX(kPlot);
    chart.capHalfWidth = 0.012;
    chart.markerSize = 0.016;

    for (int i = 1; i <= kIndexCount; ++i) {
        // The chart's array counts from 0, while the run's vectors, the labels and column.index
        // count from 1.
        ChartIndex& column = chart.indexes[static_cast<std::size_t>(i - 1)];
        column.index = i;
        column.name = ChartIndexName(norms.IndexLabels[static_cast<std::size_t>(i)]);
        column.x = ColumnX(kPlot, i);
        double y = kHeadingY;
        for (const std::string& line : ColumnHeading(i)) {
            column.heading.push_back(ChartLine(line, { column.x, y }, TextAnchor::Centre, kChartLabelSize));
            y += kHeadingLineStep;
        }
        column.given = run.required[i];
        // The run's figures are read only for a given Index; otherwise the column keeps its
        // heading and says "not given" where the percentile rank would stand.
        if (column.given) {
            PlaceGivenIndex(chart, run, column);
        } else {
            column.underHeading
                = ChartLine("not given", { column.x, kUnderHeadingY }, TextAnchor::Centre, kChartSmallSize);
            column.underHeading.italic = true;
        }
    }

    chart.note.push_back(
        ChartLine("Bars: 95% confidence interval of each score.  Shaded band: average range, "
                + Format("%1.0f", { kAverageLow }) + " to " + Format("%1.0f", { kAverageHigh })
                + ".  PR: percentile rank.",
            { 0.5, kNoteY }, TextAnchor::Centre, kChartNoteSize));
    // Quotes the same percentage and score as the drawn line, so note and line agree.
    chart.note.push_back(
        ChartLine("Dashed line: cut-off for an abnormally low score (" + chart.criterionPercent
                + "% of the population, " + Format("%1.1f", { chart.cutoff.score }) + ").",
            { 0.5, kNoteY + kNoteLineStep }, TextAnchor::Centre, kChartNoteSize));
    // The report counts only the five Indexes as abnormally low; the Total
    // Scale keeps its diamond below the cut-off, and the legend says so.
    chart.note.push_back(ChartLine("A triangle marks an Index below the cut-off, counted as abnormally low;  "
                                   "the Total Scale, a diamond, is never counted.",
        { 0.5, kNoteY + 2 * kNoteLineStep }, TextAnchor::Centre, kChartNoteSize));
    return chart;
}

std::string ProfileChartDescription(const ProfileChartModel& chart)
{
    std::string text = chart.title.text + ".\n";
    for (const ChartIndex& column : chart.indexes) {
        text += column.name + ": ";
        if (!column.given) {
            text += "not given.\n";
            continue;
        }
        // Rounds score and rank as the chart's labels do, so the words match the picture.
        text += Format("%1.0f", { column.score }) + ", 95% confidence interval "
            + Format("%1.0f", { column.lower }) + " to " + Format("%1.0f", { column.upper })
            + ", percentile rank " + Format("%1.1f", { column.percentileRank });
        text += column.abnormallyLow ? ", abnormally low.\n" : ".\n";
    }
    // Reuses the line's own label, giving for instance "15.87% cut-off at 85.0".
    text += "Average range " + Format("%1.0f", { kAverageLow }) + " to " + Format("%1.0f", { kAverageHigh })
        + "; " + chart.cutoff.label.text + " at " + Format("%1.1f", { chart.cutoff.score }) + ".";
    return text;
}

} // namespace kelvane
