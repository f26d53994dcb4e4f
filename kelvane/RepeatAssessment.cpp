/*
 * Runs a repeat assessment from score texts to figures, report lines and messages. Each occasion's
 * texts are parsed in turn, and the second is read only after the first has passed, so a refusal
 * points at a single field. Both score sets then go to ComputeChangeFigures, and the section is
 * built from its figures. The steps share one result object, which ReadOccasion also writes to
 * when it refuses a field.
 */
#include "kelvane/RepeatAssessment.h"

#include "RepeatAssessment/core/ChangeStatistics.h"
#include "RepeatAssessment/core/RepeatAssessmentReport.h"
#include "TemplateForm/core/ScoreFields.h"
#include "TemplateForm/core/WorksheetCaptions.h"
#include "kelvane/detail/CaughtMessages.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

std::array<std::string, kIndexCount> OccasionCaptions(Occasion occasion)
{
    std::array<std::string, kIndexCount> captions;
    for (int k = 0; k < kIndexCount; ++k)
        captions[k] = (occasion == Occasion::First ? "First occasion, " : "Second occasion, ")
            + kScoreFieldCaptions[k];
    return captions;
}

// The occasion's scores, or nothing when a field was refused (its message
// has been shown).
std::optional<OccasionScores> ReadOccasion(
    const ScoreTexts& texts, Occasion occasion, RepeatAssessmentResult& result)
{
    // The captions carry the occasion, because the same six fields are read twice and a message
    // must tell them apart.
    const ScoreFieldsResult read = ReadScoreFields(texts, OccasionCaptions(occasion));
    if (read.failedField != 0) {
        result.focusedOccasion = occasion;
        result.focusedField = read.failedField;
        return std::nullopt;
    }
    OccasionScores scores;
    // The parsed arrays count from 1 and the scores from 0, so field 1 lands in scores[0]; a field
    // without a score leaves its entry as constructed.
    for (int k = 1; k <= kIndexCount; ++k)
        if (read.required[k])
            scores[k - 1] = static_cast<double>(read.Scores_vec[k]);
    return scores;
}

} // namespace

ChangeMethod DefaultChangeMethod(bool withDataSet)
{
    return withDataSet ? ChangeMethod::Regression : ChangeMethod::Rci;
}

RepeatAssessmentResult ComputeRepeatAssessment(const RepeatAssessmentRequest& request)
{
    // Declared before the scope that refers to it, so it is destroyed after that scope has ended.
    CaughtMessages caught;
    PlatformScope installed(caught);
    DecimalSeparatorScope separator(request.decimalSeparator);
    RepeatAssessmentResult result;
    const std::optional<OccasionScores> first = ReadOccasion(request.first, Occasion::First, result);
    const std::optional<OccasionScores> second
        = first ? ReadOccasion(request.second, Occasion::Second, result) : std::nullopt;
    if (first && second) {
        try {
            result.figures
                = ComputeChangeFigures(*first, *second, request.method, request.criterion, request.dataSet);
            result.completed = true;
            if (request.writeReport)
                result.lines = RepeatAssessmentSection(*result.figures);
        } catch (const ChangeRefusal& refusal) {
            // Only a ChangeRefusal becomes a message; it leaves completed false, and when the
            // computation raised it, figures stays unset. Other exceptions pass through to the
            // caller.
            caught.messages.push_back({ MessageKind::Warning, refusal.what() });
        }
    }
    result.messages = std::move(caught.messages);
    return result;
}

ReportLines WriteRepeatAssessmentSection(const ChangeFigures& figures, char decimalSeparator)
{
    DecimalSeparatorScope separator(decimalSeparator);
    return RepeatAssessmentSection(figures);
}

} // namespace kelvane
