// The whole report of one completed run, in the order every front end shows
// it: the inputs and options, the Index scores, then the difference sections
// and the Mahalanobis section.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"

namespace kelvane {

// The report's lines, to be appended to the view. `viewHoldsText` tells
// whether the view already holds a line: only then does the report begin
// with the separator from the earlier text.
ReportLines WriteReport(const AnalysisRun& run, const ReportOptions& options, bool viewHoldsText);

} // namespace kelvane
