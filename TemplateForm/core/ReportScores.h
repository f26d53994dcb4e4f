// The report's Index-score section: the six Index scores with their 95%
// confidence limits and percentile ranks, then the count of abnormally low
// scores and its base rate.
#pragma once

#include "AnalysisRun.h"
#include "NormativeModel.h"
#include "ReportText.h"

namespace kelvane {

void AppendReportScores(ReportLines& lines, const AnalysisRun& run, const NormativeModel& model);

} // namespace kelvane
