/*
 * Runs the score checks and the worksheet's Compute with their surroundings swapped for the length
 * of one call: messages are collected in a list, and the decimal separator and random stream come
 * from the request. Both Compute overloads pass through ComputeWith and differ only in the stage
 * they hand to RunAnalysis. ComputeInViews swaps nothing and works on the caller's views.
 */
#include "kelvane/Analysis.h"

#include "TemplateForm/core/AnalysisRunFrame.h"
#include "TemplateForm/core/ComputationStage.h"
#include "kelvane/detail/CaughtMessages.h"
#include "kelvane/detail/InMemoryAnalysisViews.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

// Puts the process's random stream back as it was when the scope began.
class UniformStateScope {
public:
    explicit UniformStateScope(UniformState state)
        : m_previous(GetUniformState())
    {
        SetUniformState(state);
    }
    ~UniformStateScope() { SetUniformState(m_previous); }
    UniformStateScope(const UniformStateScope&) = delete;
    UniformStateScope& operator=(const UniformStateScope&) = delete;

private:
    UniformState m_previous;
};

// A score-entry check run with its messages caught: `fill` sets the check's
// answer, and the messages it shows meanwhile go into the check.
template <typename Check, typename Fill> Check CheckCatchingMessages(const Fill& fill)
{
    // Declared before the scope that installs it, so it is destroyed after that scope ends.
    CaughtMessages caught;
    PlatformScope installed(caught);
    Check check;
    fill(check);
    check.messages = std::move(caught.messages);
    return check;
}

} // namespace

KeyCheck CheckScoreKey(char key)
{
    return CheckCatchingMessages<KeyCheck>([&](KeyCheck& check) { check.insert = FilterScoreKey(key); });
}

LengthCheck CheckScoreLength(const std::string& text)
{
    return CheckCatchingMessages<LengthCheck>(
        [&](LengthCheck& check) { check.text = LimitScoreLength(text); });
}

namespace {

ComputeResult ComputeWith(const ComputeRequest& request, const ComputationStage& stage)
{
    CaughtMessages caught;
    PlatformScope installed(caught);
    DecimalSeparatorScope separator(request.decimalSeparator);
    // The scopes end in reverse order on return and also when RunAnalysis throws, so an error
    // cannot leave the process on the request's stream.
    UniformStateScope stream(request.start);

    TextWorksheet worksheet(request.scores, request.options);
    LineListResults results(request.resultsHoldLines, request.writeReport);
    RunResult run = RunAnalysis(worksheet, results, stage);

    ComputeResult result;
    result.outcome = run.outcome;
    result.focusedField = run.focusedField;
    result.messages = std::move(caught.messages);
    result.lines = std::move(results.lines);
    result.options = run.options;
    // Must be read while the stream scope is open: its destructor puts the earlier state back on
    // return, and the position this run reached would be lost.
    result.end = GetUniformState();
    if (run.run) {
        // The chart is built before the move below, which leaves run.run empty.
        if (request.writeReport)
            result.chart = BuildProfileChart(*run.run);
        result.run = std::move(run.run);
    }
    return result;
}

} // namespace

ComputeResult Compute(const ComputeRequest& request)
{
    return ComputeWith(request, RunComputations);
}

ComputeResult Compute(const ComputeRequest& request, const BaseRateSource& baseRates)
{
    // Holds baseRates by reference, which suffices because the caller's object outlives this call.
    return ComputeWith(request, [&](AnalysisRun& run, int criterion) {
        ComputeCaseStatistics(run, criterion);
        baseRates(run, criterion);
    });
}

RunResult ComputeInViews(AnalysisWorksheet& worksheet, AnalysisResults& results)
{
    return RunAnalysis(worksheet, results);
}

} // namespace kelvane
