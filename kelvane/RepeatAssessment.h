// The repeat-assessment analysis as every front end sees it: the scores of
// two occasions, the change method, the criterion and an optional retest
// data set go in; the figures, the REPEAT ASSESSMENT report section and the
// messages the windows would show come back. Nothing here touches the random
// stream or a data file.
#pragma once

#include "RepeatAssessment/core/ChangeFigures.h"
#include "RepeatAssessment/core/RetestData.h"
#include "TemplateForm/core/ReportText.h"
#include "TemplateForm/core/WorksheetDataFile.h"
#include "kelvane/Analysis.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvane {

enum class Occasion { First = 1, Second = 2 };

struct RepeatAssessmentRequest {
    ScoreTexts first; // the six field texts of each occasion, in Index order; empty: no score
    ScoreTexts second;
    ChangeMethod method = ChangeMethod::Rci;
    int criterion = 4; // the worksheet's criterion row 0..6 (25% .. 1%)
    std::optional<RetestDataSet> dataSet; // needed by practice and regression, refused by rci
    char decimalSeparator = '.'; // of the numbers in the section and the messages
    bool writeReport = true; // false: the figures only, no section lines
};

struct RepeatAssessmentResult {
    bool completed = false; // false: refused; the messages say why
    // Where the window sends the focus when a score was refused: the
    // occasion and its field 1..6; unset otherwise.
    std::optional<Occasion> focusedOccasion;
    int focusedField = 0;
    std::vector<ShownMessage> messages; // every message the window would show, in order
    std::optional<ChangeFigures> figures; // a completed analysis
    ReportLines lines; // the REPEAT ASSESSMENT section, when completed and writeReport
};

// The method used when none is chosen: regression with a data set, rci
// without one.
ChangeMethod DefaultChangeMethod(bool withDataSet);

// Checks both occasions' scores as the worksheet does (messages naming the
// occasion), needs at least two of the first five Indexes analysed and a data
// set that fits the method, and computes. A model that is not positive
// definite is refused with a message naming the data set. An error raised
// while computing propagates.
RepeatAssessmentResult ComputeRepeatAssessment(const RepeatAssessmentRequest& request);

// The REPEAT ASSESSMENT section for figures, with numbers written with the
// given decimal separator: the lines the results window appends.
ReportLines WriteRepeatAssessmentSection(const ChangeFigures& figures, char decimalSeparator);

} // namespace kelvane
