// The figures of one completed Compute as a JSON object, every statistic at
// full double precision (the record's long doubles rounded once to double,
// written as the shortest text that reads back to the same double). The
// layout is documented in docs/json-schema.md.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportOptions.h"
#include "distrib/UniformRandom.h"

#include <nlohmann/json.hpp>

namespace kelvane {

using Json = nlohmann::ordered_json;

inline constexpr int kJsonSchemaVersion = 1;

// The Monte Carlo standard error of a base rate, in percent: 100 sqrt(p (1 - p) / cases)
// for the estimated proportion p = percent / 100.
double BaseRateStandardErrorPercent(extended percent, long cases);

// The object of a completed run: schema, options, indexes, low_scores,
// deviations or pairs (by the options), mahalanobis and monte_carlo.
// `start` is the uniform state the run's simulation started from.
Json RunRecordJson(const AnalysisRun& run, const ReportOptions& options, UniformState start);

} // namespace kelvane
