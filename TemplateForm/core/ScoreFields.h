// The first step of an analysis run: reads the six score fields in Index
// order. An empty field marks its Index as not available; any other text is
// parsed (a blank between its characters refuses it) and range-checked, and
// the first field that fails stops the reading.
#pragma once

#include "TemplateForm/core/NormativeModel.h"
#include "matrix_handling/MatrixTypes.h"

#include <array>
#include <string>

namespace kelvane {

struct ScoreFieldsResult {
    tVector Scores_vec; // [1..6]; 100.0 where the field was empty
    tBoolean_vector required; // [1..6]; true where the field held text
    // The 1-based field whose check failed (its message has been shown); the
    // caller gives it the focus and stops the run. 0 when every field passed.
    int failedField = 0;
};

// texts and captions are the score fields' texts and their labels' captions,
// in Index order. Fields after a failed one are left unread.
ScoreFieldsResult ReadScoreFields(
    const std::array<std::string, kIndexCount>& texts, const std::array<std::string, kIndexCount>& captions);

} // namespace kelvane
