/*
 * Builds the caption from the chart model and the report's notes, one string per line, taking
 * scores in column order and the criterion as the model already words it.
 */
#include "ProfileChart/core/ChartCaption.h"

#include "ProfileChart/core/ProfileChartModel.h"
#include "numfmt/NumberFormat.h"

#include <algorithm>

namespace kelvane {

std::vector<std::string> ChartCaption(const ProfileChartModel& chart, const ReportOptions& options)
{
    std::vector<std::string> lines { "Profile chart of the report before this page" };
    std::string scores = "Scores: ";
    for (const ChartIndex& column : chart.indexes) {
        // Relies on column.index counting from 1, so the first column gets no comma.
        if (column.index > 1)
            scores += ", ";
        // Six significant digits show any score a field holds as typed.
        scores += column.name + " " + (column.given ? Format("%1.6g", { column.score }) : "not given");
    }
    lines.push_back(scores);
    lines.push_back(
        "Criterion for an abnormally low score: " + chart.criterionPercent + "% of the normative population");
    // Blank means empty or only spaces and tabs; the line found is shown with its own leading
    // spaces.
    const auto firstNote = std::find_if(options.notesLines.begin(), options.notesLines.end(),
        [](const std::string& line) { return line.find_first_not_of(" \t") != std::string::npos; });
    if (firstNote != options.notesLines.end())
        lines.push_back("Notes: " + *firstNote);
    return lines;
}

} // namespace kelvane
