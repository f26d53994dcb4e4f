#include "Research/CaseCompute.h"

#include "Metrics_Papers/ScoreEntry.h"
#include "TemplateForm/core/ComputationStage.h"
#include "TemplateForm/core/InMemoryAnalysisViews.h"
#include "platform/Platform.h"

#include <sstream>

namespace kelvane {
namespace {

// Keeps the messages shown while it is installed, their lines joined into
// one line; answers No and ignores beeps and cursors, as the command-line
// tool's stream platform does.
class MessageLine final : public Platform {
public:
    void ShowMessage(MessageKind, const std::string& text) override
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line, '\r')) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            if (!m_text.empty())
                m_text += ' ';
            m_text += line.substr(first, line.find_last_not_of(' ') - first + 1);
        }
    }
    bool AskYesNo(const std::string&) override { return false; }
    void Beep() override { }
    void SetBusyCursor(bool) override { }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// The results view of a batch: its report text is not kept.
class DiscardedResults final : public AnalysisResults {
public:
    bool HoldsAnyLine() const override { return false; }
    void AppendLines(const ReportLines&) override { }
    void ShowResultsWindow() override { }
    void HideWorksheet() override { }
    void SetResultsCaption(const std::string&) override { }
};

} // namespace

bool ScoresFitTheFields(const std::array<std::string, N>& scores)
{
    for (const std::string& text : scores) {
        if (LimitScoreLength(text) != text)
            return false;
    }
    return true;
}

CaseOutcome ComputeCase(
    const std::array<std::string, N>& scores, const ReportOptions& options, BaseRateCache& baseRates)
{
    MessageLine messages;
    PlatformScope installed(messages);
    CaseOutcome outcome;
    if (!ScoresFitTheFields(scores)) {
        outcome.refusal = messages.text();
        return outcome;
    }
    TextWorksheet worksheet(scores, options);
    DiscardedResults results;
    try {
        RunResult result = RunAnalysis(worksheet, results, [&](AnalysisRun& run, int criterion) {
            ComputeCaseStatistics(run, criterion);
            baseRates.FillBaseRates(run, criterion);
        });
        if (result.outcome == RunOutcome::Completed)
            outcome.run = std::move(result.run);
        else
            outcome.refusal = messages.text();
    } catch (const std::exception& error) {
        outcome.error = WithFullStop(error.what());
    }
    return outcome;
}

} // namespace kelvane
