// What pressing Compute does, free of any window toolkit: read and check the
// six scores, save the worksheet (warning when it cannot be kept), refuse too
// few Indexes, compute, hand the screen over to the results window and append
// the report, through the two views of TemplateForm/core/AnalysisViews.h.
// Only the facade (kelvane/Analysis.h) runs it.
#pragma once

#include "TemplateForm/core/AnalysisViews.h"
#include "TemplateForm/core/ComputationStage.h"

#include <functional>

namespace kelvane {

// Fills the statistics of a run for a criterion row; RunComputations unless
// a test needs a stage that fails or a batch takes its base rates from the
// simulations it shares between rows.
using ComputationStage = std::function<void(AnalysisRun& run, int criterion)>;

// The body of the worksheet's cmdComputeClick. A data file that cannot be
// written is a warning (the save's message, a blank line and
// kScoresNotKeptMessage) and the run goes on. An error raised while
// computing propagates to the caller's default error handling; the busy
// cursor is reset first.
RunResult RunAnalysis(AnalysisWorksheet& worksheet, AnalysisResults& results,
    const ComputationStage& compute = RunComputations);

} // namespace kelvane
