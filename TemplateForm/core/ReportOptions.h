// What the report writers read from the worksheet besides the run's record:
// the chosen items of the three option groups and the user's notes. Holding
// them in a plain record keeps the writers free of any window toolkit.
#pragma once

#include "TemplateForm/core/WorksheetCaptions.h"

#include <string>
#include <vector>

namespace kelvane {

struct ReportOptions {
    int Pairs_vs_Deviations = 1; // 0: pairwise sections; 1: deviation sections
    int Bonferroni = 0; // 0: no sequential Bonferroni correction; 1: with it
    int RadioGroup1 = 4; // criterion row 0..6 (25% .. 1% of the population)
    std::string notesCaption = kNotesCaption; // caption of lblComments
    std::vector<std::string> notesLines; // lines of memoComments
};

} // namespace kelvane
