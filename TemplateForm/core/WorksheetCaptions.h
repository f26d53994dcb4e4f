// The captions of the worksheet's score-field labels and of its notes label.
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

// lblComments.
inline const std::string kNotesCaption = "User's Notes:";

} // namespace kelvane
