// The lines over a chart printed after its report: what the chart shows,
// so that a page that comes loose from its report still says whose scores
// and which criterion it draws.
#pragma once

#include "TemplateForm/core/ReportOptions.h"

#include <string>
#include <vector>

namespace kelvane {

struct ProfileChartModel;

// "Profile chart of the report before this page", the scores ("Scores:
// Immediate Memory 85, ..., Language not given, ..."), the criterion
// ("Criterion for an abnormally low score: 5% of the normative population")
// and, when the notes hold a line that is not blank, the first such line
// ("Notes: ...").
std::vector<std::string> ChartCaption(const ProfileChartModel& chart, const ReportOptions& options);

} // namespace kelvane
