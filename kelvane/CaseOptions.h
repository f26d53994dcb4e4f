// The options a case is computed under, as the command line and a batch's
// option cells write them: one parser and one list of accepted values per
// option, so that `--criterion 15.87` and a criterion cell "15.87%" are read
// by the same rule.
#pragma once

#include "TemplateForm/core/NormativeModel.h"
#include "TemplateForm/core/ReportOptions.h"

#include <string>
#include <string_view>

namespace kelvane {

// The options that the command line and a batch's columns both set.
enum class CaseOption { Differences, Bonferroni, Criterion };

// The text with ASCII letters in lower case: cells, values and column names
// are matched whatever their letter case.
std::string AsciiLowercase(std::string_view text);

// "deviations" or "pairwise", as ReportOptions::Pairs_vs_Deviations chooses.
std::string DifferencesName(const ReportOptions& options);

// The criterion row's percentage as the worksheet writes it, without the
// sign: "25", "15.87", ... "1".
std::string CriterionPercentText(int row);

// What the option takes, for a message: "pairwise or deviations".
std::string CaseOptionValues(CaseOption option);

// Sets the option to the value the text names and returns true, or leaves
// the options alone and returns false when the text names none. Letter case
// does not matter.
//   Differences: pairwise or deviations.
//   Bonferroni: yes/no, true/false, 1/0.
//   Criterion: one of the worksheet's percentages, with or without a
//   percent sign: 25, 15.87, 15, 10, 5, 2, 1.
bool SetCaseOption(CaseOption option, std::string_view text, ReportOptions& options);

} // namespace kelvane
