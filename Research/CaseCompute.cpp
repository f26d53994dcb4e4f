/*
 * Puts one row's scores through Compute and gives back a run record, a refusal line or an error
 * line. The first score that the length check would change ends the row before anything is
 * computed. Anything derived from std::exception that Compute throws becomes the error text, so it
 * does not reach the caller.
 */
#include "Research/CaseCompute.h"

#include <sstream>

namespace kelvane {
namespace {

// The messages joined into one line: each message line trimmed of its
// blanks, blank lines dropped.
std::string OneLine(const std::vector<ShownMessage>& messages)
{
    std::string joined;
    for (const ShownMessage& message : messages) {
        std::istringstream lines(message.text);
        std::string line;
        // Message lines are split at CR, so "A\r\r B " comes out as "A B".
        while (std::getline(lines, line, '\r')) {
            const auto first = line.find_first_not_of(' ');
            if (first == std::string::npos)
                continue;
            if (!joined.empty())
                joined += ' ';
            joined += line.substr(first, line.find_last_not_of(' ') - first + 1);
        }
    }
    return joined;
}

} // namespace

CaseOutcome ComputeCase(const std::array<std::string, kIndexCount>& scores, const ReportOptions& options,
    const BaseRateSource& baseRates)
{
    CaseOutcome outcome;
    for (const std::string& text : scores) {
        const LengthCheck length = CheckScoreLength(text);
        // A returned text that differs means the check altered the score; the row is refused
        // rather than computed from another value.
        if (length.text != text) {
            outcome.refusal = OneLine(length.messages);
            return outcome;
        }
    }
    ComputeRequest request;
    request.scores = scores;
    request.options = options;
    request.writeReport = false;
    try {
        ComputeResult result = Compute(request, baseRates);
        if (result.outcome == RunOutcome::Completed)
            outcome.run = std::move(result.run);
        else
            outcome.refusal = OneLine(result.messages);
    } catch (const std::exception& error) {
        outcome.error = WithFullStop(error.what());
    }
    return outcome;
}

} // namespace kelvane
