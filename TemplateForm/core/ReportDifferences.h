// The second half of the report: the deviation sections or the pairwise
// sections (by the worksheet's options), then the Mahalanobis section.
#pragma once

#include "AnalysisRun.h"
#include "NormativeModel.h"
#include "ReportOptions.h"
#include "ReportText.h"

namespace kelvane {

void AppendReportDifferences(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, const ReportOptions& options);

} // namespace kelvane
