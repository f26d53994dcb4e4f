// The options a case is computed under, as a batch's option cells and the
// command line write them: the names of the two analyses of differences,
// the Bonferroni switch and the criterion rows with their percentages.
#pragma once

#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportOptions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The criterion rows 0..6 as percentages of the normative population.
inline constexpr std::array<double, kCriterionCount> kCriterionPercents { 25, 15.87, 15, 10, 5, 2, 1 };

// The text with ASCII letters in lower case: cells and column names are
// matched whatever their letter case.
std::string AsciiLowercase(std::string_view text);

// "deviations" or "pairwise", as ReportOptions::Pairs_vs_Deviations chooses.
std::string DifferencesName(const ReportOptions& options);

// Each returns the value a cell's text names, or nothing when it names none.
// "pairwise" or "deviations": the value of Pairs_vs_Deviations.
std::optional<int> ParseDifferences(std::string_view text);
// yes/no, true/false, 1/0 (any letter case): the value of Bonferroni.
std::optional<int> ParseBonferroni(std::string_view text);
// A criterion row 0..6, or one of the rows' percentages written with a
// percent sign ("15.87%", "5%"): the value of RadioGroup1.
std::optional<int> ParseCriterion(std::string_view text);

} // namespace kelvane
