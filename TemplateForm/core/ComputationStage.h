// The computation stage of an analysis run: builds the normative model,
// derives the standard errors and SDs that depend on which Indexes the case
// has, and fills every statistics field of the run's record in a fixed order.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"

namespace kelvane {

// criterion: the chosen row of the criterion table (RadioGroup1 item 0..6).
// Shows nothing of its own and catches nothing: an error raised by a
// statistic ends the stage where it is raised.
void RunComputations(AnalysisRun& run, int criterion);

} // namespace kelvane
