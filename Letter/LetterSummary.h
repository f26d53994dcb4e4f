// The summary of one report in plain sentences for a letter: each Index
// with its score, percentile rank and descriptor, the abnormally low scores
// and how common their number is, the deviations or differences that are
// both reliable and abnormal, and the profile's Mahalanobis test. The
// sentences state findings and never diagnose. Every figure comes from the
// run record and is printed as the report prints it, so the two agree.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportOptions.h"

#include <string>
#include <vector>

namespace kelvane {

// The summary's paragraphs, in the report's order; numbers take
// DecimalSeparator(), as the report's do.
std::vector<std::string> WriteLetterSummary(const AnalysisRun& run, const ReportOptions& options);

} // namespace kelvane
