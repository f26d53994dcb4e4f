// The beginning of every report: the separator from earlier text in the
// results view, the title and citation, the user's notes and the options in
// force.
#pragma once

#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"

namespace kelvane {

// Appends the header and inputs to `lines`. `viewHoldsText` tells whether
// the results view already holds at least one line (an earlier report or
// text the user typed); only then is the new report set off by a separator.
void AppendReportInputs(ReportLines& lines, bool viewHoldsText, const ReportOptions& options);

} // namespace kelvane
