// The captions of the worksheet's score-field labels, criteria and notes label.
// The entry checks quote a field's caption in their messages, and the report
// quotes the notes caption, so every worksheet (the window and the
// command-line tool) takes them from here.
#pragma once

#include "TemplateForm/core/NormativeModel.h"

#include <array>
#include <string>

namespace kelvane {

// Label1 to Label6, in Index order.
inline const std::array<std::string, kIndexCount> kScoreFieldCaptions { "Immediate Memory Index score:",
    "Visuospatial/Constructional Index score:", "Language Index score:", "Attention Index score:",
    "Delayed Memory Index score:", "Total Scale Index score:" };

// RadioGroup1's items, the criteria for an abnormally low score, in row
// order (25% .. 1%); the repeat-assessment window offers the same.
inline const std::array<std::string, 7> kCriterionCaptions { "25% of normative population",
    "15.87% of normative population (corresponds to one SD)", "15% of normative population",
    "10% of normative population", "5% of normative population", "2% of normative population",
    "1% of normative population" };

// lblComments.
inline const std::string kNotesCaption = "User's Notes:";

} // namespace kelvane
