// The two views an analysis run talks to, the worksheet and the results
// window, and what a run gives back. The windows implement them; the facade
// (kelvane/Analysis.h) hands them to the run frame, which stays below it.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportOptions.h"
#include "TemplateForm/core/ReportText.h"

#include <memory>
#include <string>

namespace kelvane {

// The worksheet as the run sees it. Fields and captions are counted from 1.
class AnalysisWorksheet {
public:
    virtual ~AnalysisWorksheet() = default;
    virtual std::string FieldText(int k) const = 0; // txtInput1 to txtInput6
    virtual std::string FieldCaption(int k) const = 0; // Label1 to Label6
    virtual void FocusField(int k) = 0; // with its whole text selected
    // The chosen items of the three option groups, the notes caption and the
    // notes' lines.
    virtual ReportOptions Options() const = 0;
    // Writes the six field texts to the data file; throws
    // std::runtime_error naming the file and the reason on failure.
    virtual void SaveCurrentData() = 0;
};

// The results window as the run sees it.
class AnalysisResults {
public:
    virtual ~AnalysisResults() = default;
    // True when the report view holds at least one line.
    virtual bool HoldsAnyLine() const = 0;
    virtual void AppendLines(const ReportLines& lines) = 0;
    // False for a view that keeps no report (a batch writes figures only):
    // the report is then not written at all.
    virtual bool TakesReport() const { return true; }
    virtual void ShowResultsWindow() = 0;
    virtual void HideWorksheet() = 0;
    virtual void SetResultsCaption(const std::string& caption) = 0;
};

enum class RunOutcome {
    StoppedAtField, // a score failed its checks: message shown, nothing saved
    Refused, // fewer than two of the first five Indexes: saved, message shown
    Completed, // report appended, results window shown
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Completed;
    int focusedField = 0; // the field given the focus when the run did not complete
    // A completed run's record and the options it ran under, for front ends
    // that show more than the report's text (figures for scripts, a chart).
    std::shared_ptr<const AnalysisRun> run;
    ReportOptions options;
};

// Follows the save error in the warning of a run whose scores could not be
// written to the data file.
inline const std::string kScoresNotKeptMessage = "The scores could not be kept for the next start; "
                                                 "the report is computed all the same.";

inline const std::string kTooFewIndexesMessage = "Analysis cannot proceed as scores must be available for at "
                                                 "least two Indexes (excluding the Total Scale "
                                                 "Index)";

} // namespace kelvane
