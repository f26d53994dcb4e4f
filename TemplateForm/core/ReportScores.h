// The report's Index-score section: the six Index scores with their 95%
// confidence limits and percentile ranks, then the count of abnormally low
// scores and its base rate.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportText.h"

namespace kelvane {

void AppendReportScores(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model);

} // namespace kelvane
