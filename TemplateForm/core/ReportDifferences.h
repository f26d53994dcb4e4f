// The second half of the report: the deviation sections or the pairwise
// sections (by the worksheet's options), then the Mahalanobis section.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"

namespace kelvane {

void AppendReportDifferences(
    ReportLines& lines, const AnalysisRun& run, const NormativeModel& model, const ReportOptions& options);

} // namespace kelvane
