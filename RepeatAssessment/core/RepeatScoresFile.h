// The repeat-assessment window's scores kept between starts: both occasions'
// six field texts in a file of their own beside the worksheet's data file,
// as private as it and written whole the same way. One line per occasion,
// each in the data file's own form.
#pragma once

#include "TemplateForm/core/WorksheetDataFile.h"

#include <string>
#include <string_view>

namespace kelvane {

inline const std::string kRepeatScoresFileName = "KelvaneRepeat.txt";

// Why the window warns after a failed save; the report is shown all the same.
inline const std::string kRepeatScoresNotKeptMessage = "The repeat assessment's scores could not be kept for "
                                                       "the next start; the report is shown all the same.";

struct RepeatScores {
    ScoreTexts first;
    ScoreTexts second;
    bool operator==(const RepeatScores&) const = default;
};

// The file beside the data file in the data file's folder; empty for an
// empty folder.
std::string RepeatScoresFilePath(const std::string& dataFileFolder);

// The file's content: DataFileText of the first occasion, a line feed, and
// DataFileText of the second.
std::string RepeatScoresText(const RepeatScores& scores);

// The scores in content: each line read as RestoreScoreFields reads the data
// file, numbers written "%1.6g" with '.'. A line that RestoreScoreFields
// refuses throws its std::runtime_error.
RepeatScores ParseRepeatScores(std::string_view content);

// Replaces the file at path with RepeatScoresText (SavePrivateFile). Throws
// std::runtime_error("Cannot write the repeat scores file <path>: <reason>"),
// and kNoDataFileMessage for an empty path.
void SaveRepeatScores(const std::string& path, const RepeatScores& scores);

// The scores in the file at path; empty texts when there is no file or no
// path. A file that cannot be read or is refused throws
// std::runtime_error("Cannot read the repeat scores file <path>: <reason>").
RepeatScores LoadRepeatScores(const std::string& path);

} // namespace kelvane
