// One row of a batch computed as the worksheet's Compute computes it, with
// the base rates from the batch's shared simulations, and whatever the
// worksheet would have said about it caught as one line of text. Rows may be
// computed on several threads at once.
#pragma once

#include "Research/BaseRateCache.h"
#include "kelvane/Analysis.h"

#include <array>
#include <memory>
#include <string>

namespace kelvane {

struct CaseOutcome {
    // A completed run's record, or nullptr with the refusal or the error.
    std::shared_ptr<const AnalysisRun> run;
    std::string refusal; // the worksheet's message(s), one line
    std::string error; // an error raised while computing, as the program shows it
};

CaseOutcome ComputeCase(const std::array<std::string, kIndexCount>& scores, const ReportOptions& options,
    const BaseRateSource& baseRates);

} // namespace kelvane
