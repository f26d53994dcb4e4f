#include "TemplateForm/core/AnalysisRunFrame.h"

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ScoreFields.h"
#include "TemplateForm/core/WriteReport.h"
#include "matrix_handling/matrix_handling.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

#include <stdexcept>

namespace kelvane {
namespace {

// Reads the score fields into the run; returns the field that failed its
// checks (its message has been shown), or 0.
int ReadScores(AnalysisWorksheet& worksheet, AnalysisRun& run)
{
    std::array<std::string, kIndexCount> texts;
    std::array<std::string, kIndexCount> captions;
    for (int k = 1; k <= kIndexCount; ++k) {
        texts[static_cast<std::size_t>(k - 1)] = worksheet.FieldText(k);
        captions[static_cast<std::size_t>(k - 1)] = worksheet.FieldCaption(k);
    }
    const ScoreFieldsResult fields = ReadScoreFields(texts, captions);
    if (fields.failedField != 0)
        return fields.failedField;
    for (int i = 1; i <= kIndexCount; ++i) {
        run.required[i] = fields.required[i];
        run.Scores_vec[i] = fields.Scores_vec[i];
    }
    return 0;
}

// The statistics run under the busy cursor. No handler of the program
// catches their errors, so the cursor is put back before an error goes on
// to the default error handling; otherwise it would stay busy over a
// worksheet that is usable again.
void ComputeUnderBusyCursor(const ComputationStage& compute, AnalysisRun& run, int criterion)
{
    try {
        compute(run, criterion);
    } catch (...) {
        CurrentPlatform().SetBusyCursor(false);
        throw;
    }
}

// Keeps the scores for the next start. A data file that cannot be written
// costs only that: the user is warned once, naming the file and the reason,
// and the run goes on to its report. The old file stays whole.
void SaveForNextStart(AnalysisWorksheet& worksheet)
{
    try {
        worksheet.SaveCurrentData();
    } catch (const std::runtime_error& error) {
        ShowWarning(WithFullStop(error.what()) + "\r\r" + kScoresNotKeptMessage);
    }
}

void HandOver(AnalysisResults& results)
{
    CurrentPlatform().SetBusyCursor(true);
    results.ShowResultsWindow();
    results.HideWorksheet();
    CurrentPlatform().SetBusyCursor(false);
    results.SetResultsCaption("Results viewer: " + AppTitle);
}

RunResult StoppedAt(RunOutcome outcome, int focusedField)
{
    RunResult result;
    result.outcome = outcome;
    result.focusedField = focusedField;
    return result;
}

} // namespace

RunResult RunAnalysis(AnalysisWorksheet& worksheet, AnalysisResults& results, const ComputationStage& compute)
{
    const ReportOptions options = worksheet.Options();

    auto record = std::make_shared<AnalysisRun>();
    AnalysisRun& run = *record;
    set_all_required(kIndexCount, run.required);
    run.kLow = run.kDev = run.kPair = 0;

    if (const int failed = ReadScores(worksheet, run); failed != 0) {
        worksheet.FocusField(failed);
        return StoppedAt(RunOutcome::StoppedAtField, failed);
    }

    SaveForNextStart(worksheet);

    if (count_required(kProfileIndexCount, run.required) < 2) {
        ShowError(kTooFewIndexesMessage);
        worksheet.FocusField(1);
        return StoppedAt(RunOutcome::Refused, 1);
    }

    CurrentPlatform().SetBusyCursor(true);
    ComputeUnderBusyCursor(compute, run, options.RadioGroup1);
    HandOver(results);

    if (results.TakesReport())
        results.AppendLines(WriteReport(run, options, results.HoldsAnyLine()));
    RunResult completed;
    completed.outcome = RunOutcome::Completed;
    completed.run = std::move(record);
    completed.options = options;
    return completed;
}

} // namespace kelvane
