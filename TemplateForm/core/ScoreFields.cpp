#include "TemplateForm/core/ScoreFields.h"

#include "Metrics_Papers/ScoreEntry.h"

namespace kelvane {

ScoreFieldsResult ReadScoreFields(
    const std::array<std::string, kIndexCount>& texts, const std::array<std::string, kIndexCount>& captions)
{
    ScoreFieldsResult result;
    for (int i = 1; i <= kIndexCount; ++i) {
        const std::string& text = texts[i - 1];
        const std::string& caption = captions[i - 1];
        if (text.empty()) {
            result.required[i] = false;
            result.Scores_vec[i] = 100.0L;
            continue;
        }
        // A blank between digits would be skipped by the parser, which reads
        // "1 0 0" as 100: such a text is refused as "9-5" is.
        double value = 0.0;
        if (HasBlankInside(text))
            RefuseScoreText(text, caption);
        else
            value = ParseScoreText(text, caption);
        if (EntryErrorFlag || !CheckIndexRange(i, caption, value)) {
            result.failedField = i;
            return result;
        }
        result.required[i] = true;
        result.Scores_vec[i] = value;
    }
    return result;
}

} // namespace kelvane
