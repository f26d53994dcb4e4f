// The engine as every front end sees it: the windows, kelvane-report, its
// batch and the web page check a typed score, press Compute and read what
// comes back through this header only, so that none of them repeats a step
// of the run or reaches below it.
#pragma once

#include "Metrics_Papers/ScoreEntry.h"
#include "ProfileChart/core/ProfileChartModel.h"
#include "TemplateForm/core/AnalysisViews.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "TemplateForm/core/WorksheetDataFile.h"
#include "distrib/UniformRandom.h"
#include "platform/Platform.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// A message the worksheet would show, caught instead of shown.
struct ShownMessage {
    MessageKind kind = MessageKind::Warning;
    std::string text; // lines separated by '\r', as Platform::ShowMessage takes them
    bool operator==(const ShownMessage&) const = default;
};

// FilterScoreKey with its beep and message caught: `insert` is the character
// to insert, '\0' for a refused key.
struct KeyCheck {
    char insert = '\0';
    std::vector<ShownMessage> messages;
};
KeyCheck CheckScoreKey(char key);

// LimitScoreLength with its message caught: `text` is what the field keeps.
struct LengthCheck {
    std::string text;
    std::vector<ShownMessage> messages;
};
LengthCheck CheckScoreLength(const std::string& text);

// One press of Compute on a worksheet given as its texts and options.
struct ComputeRequest {
    ScoreTexts scores; // the six field texts in Index order; empty: no score
    ReportOptions options;
    UniformState start = kUniformStartState; // the random stream as the Compute finds it
    char decimalSeparator = '.'; // of the numbers in the report and the messages
    bool resultsHoldLines = false; // the results already hold a report: a separator comes first
    // False when the run record is all that is wanted (a batch writes
    // figures only): no report lines and no chart are made, which saved
    // about an eighth of a batch row's time when measured.
    bool writeReport = true;
};

struct ComputeResult {
    RunOutcome outcome = RunOutcome::Completed;
    int focusedField = 0; // 1..6: where the worksheet sends the focus when not completed
    std::vector<ShownMessage> messages; // every message shown, in order
    ReportLines lines; // the lines appended to the results; none unless writeReport
    std::shared_ptr<const AnalysisRun> run; // the run record of a completed Compute
    ReportOptions options; // the options it ran under
    std::optional<ProfileChartModel> chart; // the chart of a completed Compute that wrote its report
    UniformState end; // the random stream after the Compute: where the next one starts
};

// Runs the worksheet's Compute on the request; it writes no data file and
// shows nothing. The process's random stream and decimal separator are left
// as they were found. An error raised while computing propagates.
ComputeResult Compute(const ComputeRequest& request);

// Fills the Monte Carlo base rates (pctLow, pctDev, pctPair) of a run whose
// case statistics are computed under a criterion row.
using BaseRateSource = std::function<void(AnalysisRun& run, int criterion)>;

// The same with the base rates taken from `baseRates` instead of a
// simulation from the request's stream state (a batch shares each distinct
// simulation between its rows).
ComputeResult Compute(const ComputeRequest& request, const BaseRateSource& baseRates);

// The worksheet's Compute through a front end's own live views (the
// windows): messages go to the installed platform and the process's random
// stream continues.
RunResult ComputeInViews(AnalysisWorksheet& worksheet, AnalysisResults& results);

} // namespace kelvane
