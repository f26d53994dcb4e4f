/*
 * Turns finished change figures into a chart in unit coordinates, and into the caption lines for
 * its page. BuildChangeChart sets up the score axis, recomputes both occasions' confidence
 * intervals from the normative model, then lays out one column per Index, the legend and the note.
 * The judgements of decline and improvement are copied from the figures, not worked out again
 * here. The vectors passed to the score-limit functions count from 1, while the figures and chart
 * columns count from 0.
 */
#include "RepeatAssessment/core/ChangeChartModel.h"

#include "Metrics_Papers/score_limits.h"
#include "TemplateForm/core/NormativeModel.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

// The layout, in unit widths (x) and unit heights (y and text sizes), as the
// profile chart's: the plot a little shorter, for the legend's row under the
// Indexes' names.
constexpr UnitRect kPlot { 0.08, 0.11, 0.855, 0.69 };
constexpr double kTitleY = 0.05;
constexpr double kHeadingY = 0.73;
constexpr double kHeadingLineStep = 0.034;
constexpr double kUnderHeadingY = 0.805;
constexpr double kUnderHeadingStep = 0.03;
constexpr double kLegendY = 0.885;
constexpr double kNoteY = 0.93;
constexpr double kNoteLineStep = 0.03;

// Each column's first occasion stands left of its middle, the second right
// of it.
constexpr double kOccasionOffset = 0.022;

// Keeps the true scores beside their plotted heights. The clipped flags compare the limits
// themselves with the plot's range, so a limit exactly on the edge does not count as clipped.
OccasionPoint Place(double x, extended score, extended lower, extended upper, PointMarker marker)
{
    OccasionPoint point;
    point.score = score;
    point.lower = lower;
    point.upper = upper;
    point.x = x;
    point.y = ScoreY(kPlot, static_cast<double>(score));
    point.lowerY = ScoreY(kPlot, static_cast<double>(lower));
    point.upperY = ScoreY(kPlot, static_cast<double>(upper));
    point.lowerClipped = lower < kPlotLowest;
    point.upperClipped = upper > kPlotHighest;
    point.marker = marker;
    return point;
}

std::string MethodWords(ChangeMethod method)
{
    switch (method) {
    case ChangeMethod::Rci:
        return "reliable change index, no practice adjustment";
    case ChangeMethod::Practice:
        return "reliable change index adjusted for practice";
    case ChangeMethod::Regression:
        return "regression-based change";
    }
    // Reached only for a value outside the three enumerators; it gives empty words rather than
    // undefined behaviour.
    return {};
}

std::string CriterionText(const ChangeFigures& figures)
{
    return FormatWithoutTrailingZeros(figures.criterionPercent, 2, DecimalSeparator()) + "%";
}

} // namespace

ChangeChartModel BuildChangeChart(const ChangeFigures& figures)
{
    NormativeModel norms;
    BuildNormativeModel(norms);

    ChangeChartModel chart;
    chart.plot = kPlot;
    chart.title = ChartLine(
        "Change between the two occasions", { 0.5, kTitleY }, TextAnchor::Centre, kChartTitleSize);
    chart.title.bold = true;
    chart.axisTitle = ScoreAxisTitle(kPlot);
    chart.ticks = ScoreTicks(kPlot);
    chart.bandTop = ScoreY(kPlot, kAverageHigh);
    chart.bandBottom = ScoreY(kPlot, kAverageLow);
    // One mean line serves the whole plot, taken from the first Index's normative mean.
    chart.mean = ScoreReference(kPlot, norms.Means_vec[1], "Mean");
    chart.dividerX = DividerX(kPlot);
    chart.capHalfWidth = 0.008;
    chart.markerSize = 0.014;

    // Each occasion's interval as the report's score table gives it: the
    // obtained score plus and minus z(97.5%) standard errors of measurement.
    tBoolean_vector analysed;
    tVector first;
    tVector second;
    // An Index without a change gets placeholder scores of 0 and analysed false; the column loop
    // below skips it before those zeros could be plotted.
    for (int i = 1; i <= kIndexCount; ++i) {
        const auto& change = figures.indexes[static_cast<std::size_t>(i - 1)];
        analysed[i] = change.has_value();
        first[i] = change ? change->first : 0;
        second[i] = change ? change->second : 0;
    }
    tVector sems;
    // The intervals rest on the normative SDs and reliabilities whatever the method or data set.
    // They describe each score by itself, so whether the two bars overlap need not agree with the
    // judgement of the change.
    sem_vector(kIndexCount, norms.SDs_vec, norms.rels_vec, sems);
    tVector firstLower, firstUpper, secondLower, secondUpper;
    score_confidence_limits(kIndexCount, first, sems, analysed, 95.0L, true, firstLower, firstUpper);
    score_confidence_limits(kIndexCount, second, sems, analysed, 95.0L, true, secondLower, secondUpper);

    for (int i = 1; i <= kIndexCount; ++i) {
        ChangeColumn& column = chart.indexes[static_cast<std::size_t>(i - 1)];
        column.index = i;
        column.name = ChartIndexName(norms.IndexLabels[static_cast<std::size_t>(i)]);
        column.x = ColumnX(kPlot, i);
        // The heading's first line stands at 0.73 and a second at 0.764, which keeps both above
        // the words placed at 0.805.
        double y = kHeadingY;
        for (const std::string& line : ColumnHeading(i)) {
            column.heading.push_back(ChartLine(line, { column.x, y }, TextAnchor::Centre, kChartLabelSize));
            y += kHeadingLineStep;
        }
        const auto& change = figures.indexes[static_cast<std::size_t>(i - 1)];
        column.analysed = change.has_value();
        // A column that was not analysed keeps its heading and these words, but its two points
        // stay at their defaults, so a painter must test analysed before drawing them.
        if (!change) {
            ChartText words = ChartLine(
                "not analysed", { column.x, kUnderHeadingY }, TextAnchor::Centre, kChartSmallSize);
            words.italic = true;
            column.underHeading.push_back(words);
            continue;
        }
        column.decline = change->decline;
        column.improvement = change->improvement;
        // The two points stand 0.022 either side of the column's middle, 0.044 apart, so that
        // their interval bars do not fall on each other.
        column.first = Place(
            column.x - kOccasionOffset, first[i], firstLower[i], firstUpper[i], PointMarker::HollowCircle);
        // Only the second occasion's marker carries the judgement; the first is a hollow circle in
        // every analysed column. The shapes must stay the same as those in the legend entries
        // below.
        column.second = Place(column.x + kOccasionOffset, second[i], secondLower[i], secondUpper[i],
            change->decline           ? PointMarker::DownTriangle
                : change->improvement ? PointMarker::UpTriangle
                                      : PointMarker::Circle);
        // Scores are shown without decimals, for example "85 to 80".
        column.underHeading.push_back(
            ChartLine(Format("%1.0f", { change->first }) + " to " + Format("%1.0f", { change->second }),
                { column.x, kUnderHeadingY }, TextAnchor::Centre, kChartSmallSize));
        // The judgement goes on a second line at 0.805 + 0.03 = 0.835, clear of the legend at
        // 0.885; a change that is neither adds no line.
        if (change->decline || change->improvement) {
            ChartText judgement = ChartLine(change->decline ? "declined" : "improved",
                { column.x, kUnderHeadingY + kUnderHeadingStep }, TextAnchor::Centre, kChartSmallSize);
            judgement.bold = true;
            column.underHeading.push_back(judgement);
        }
    }

    // Adds one entry to the legend's row, its words starting 0.022 right of the marker: the first
    // marker at 0.08 has its words at 0.102. The x positions are set by hand, so longer words need
    // the later entries moved.
    const auto entry = [&](PointMarker marker, bool bar, double x, const char* words) {
        chart.legend.push_back({ marker, bar, { x, kLegendY },
            ChartLine(words, { x + 0.022, kLegendY }, TextAnchor::Left, kChartNoteSize) });
    };
    entry(PointMarker::HollowCircle, false, 0.08, "First occasion");
    entry(PointMarker::Circle, false, 0.245, "Second occasion");
    entry(PointMarker::DownTriangle, false, 0.42, "Reliable decline");
    entry(PointMarker::UpTriangle, false, 0.585, "Reliable improvement");
    entry(PointMarker::Circle, true, 0.78, "95% confidence interval");

    chart.note.push_back(ChartLine("Method: " + MethodWords(figures.method) + ";  criterion "
            + CriterionText(figures) + " of people retested.  Shaded band: average range, "
            + Format("%1.0f", { kAverageLow }) + " to " + Format("%1.0f", { kAverageHigh }) + ".",
        { 0.5, kNoteY }, TextAnchor::Centre, kChartNoteSize));
    chart.note.push_back(
        ChartLine("Declines are counted among the first five Indexes; the Total Scale is never counted.",
            { 0.5, kNoteY + kNoteLineStep }, TextAnchor::Centre, kChartNoteSize));
    return chart;
}

std::vector<std::string> ChangeChartCaption(const ChangeFigures& figures)
{
    std::string firstScores;
    std::string secondScores;
    for (int i = 1; i <= kIndexCount; ++i) {
        const auto& change = figures.indexes[static_cast<std::size_t>(i - 1)];
        // Skipping the Index here leaves it out of both lists, so the first and second scores stay
        // in step.
        if (!change)
            continue;
        const std::string name = std::string(kIndexAbbreviations[static_cast<std::size_t>(i)]) + " ";
        // The comma goes in only once the list has an entry, so a skipped first Index leaves no
        // leading comma.
        firstScores += (firstScores.empty() ? "" : ", ") + name + Format("%1.0f", { change->first });
        secondScores += (secondScores.empty() ? "" : ", ") + name + Format("%1.0f", { change->second });
    }
    return {
        "Change chart of the repeat assessment before this page",
        "First occasion: " + firstScores,
        "Second occasion: " + secondScores,
        "Method: " + MethodWords(figures.method)
            + "; retest data set: " + (figures.dataSet ? figures.dataSet->name : std::string("none")),
        "Criterion for a reliable decline or improvement: " + CriterionText(figures) + " of people retested",
    };
}

} // namespace kelvane
