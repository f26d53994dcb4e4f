// The REPEAT ASSESSMENT section of the report: the method and the data
// set's provenance, one line per Index with its change, and the count of
// reliable declines with its base rate and the change-profile test, in the
// report's plain-text style. Numbers take DecimalSeparator().
#pragma once

#include "RepeatAssessment/core/ChangeFigures.h"
#include "TemplateForm/core/ReportText.h"

namespace kelvane {

ReportLines RepeatAssessmentSection(const ChangeFigures& figures);

} // namespace kelvane
