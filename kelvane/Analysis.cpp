#include "kelvane/Analysis.h"

#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/InMemoryAnalysisViews.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

// Catches the messages shown while it is installed; answers No, as the
// command-line tool does, and ignores beeps and cursors.
class CaughtMessages final : public Platform {
public:
    void ShowMessage(MessageKind kind, const std::string& text) override
    {
        messages.push_back({ kind, text });
    }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }

    std::vector<ShownMessage> messages;
};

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

} // namespace

KeyCheck CheckScoreKey(char key)
{
    CaughtMessages caught;
    PlatformScope installed(caught);
    KeyCheck check;
    check.insert = FilterScoreKey(key);
    check.messages = std::move(caught.messages);
    return check;
}

LengthCheck CheckScoreLength(const std::string& text)
{
    CaughtMessages caught;
    PlatformScope installed(caught);
    LengthCheck check;
    check.text = LimitScoreLength(text);
    check.messages = std::move(caught.messages);
    return check;
}

namespace {

ComputeResult ComputeWith(const ComputeRequest& request, const ComputationStage& stage)
{
    CaughtMessages caught;
    PlatformScope installed(caught);
    DecimalSeparatorScope separator(request.decimalSeparator);
    UniformStateScope stream(request.start);

    TextWorksheet worksheet(request.scores, request.options);
    LineListResults results(request.resultsHoldLines);
    RunResult run = RunAnalysis(worksheet, results, stage);

    ComputeResult result;
    result.outcome = run.outcome;
    result.focusedField = run.focusedField;
    result.messages = std::move(caught.messages);
    result.lines = std::move(results.lines);
    result.options = run.options;
    result.end = GetUniformState();
    if (run.run) {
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
