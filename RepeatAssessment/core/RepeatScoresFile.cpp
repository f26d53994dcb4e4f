/*
 * Turns the two occasions' score texts into a two-line text and back, and moves that text to and
 * from disk. Saving and loading go through the matching pair of text functions, so the layout is
 * settled in one place. No file at all counts as no scores, while a file that is there but cannot
 * be read or parsed is an error that names its path.
 */
#include "RepeatAssessment/core/RepeatScoresFile.h"

#include "files/WholeFile.h"

#include <cerrno>
#include <cstddef>
#include <stdexcept>

namespace kelvane {
namespace {

constexpr std::string_view kKind = "repeat scores file";
// Two lines of eight short slots; anything longer is no scores file.
constexpr std::size_t kMaxRepeatScoresBytes = 64 * 1024;

void RestoreInto(std::string_view line, ScoreTexts& texts)
{
    RestoreScoreFields(
        line, [&](int field, const std::string& text) { texts[static_cast<std::size_t>(field - 1)] = text; });
}

} // namespace

std::string RepeatScoresFilePath(const std::string& dataFileFolder)
{
    return FilePathIn(dataFileFolder, kRepeatScoresFileName);
}

std::string RepeatScoresText(const RepeatScores& scores)
{
    return DataFileText(scores.first) + '\n' + DataFileText(scores.second);
}

RepeatScores ParseRepeatScores(std::string_view content)
{
    RepeatScores scores;
    const std::size_t lineEnd = content.find('\n');
    // With no line feed lineEnd is npos, so substr takes the whole content: a one-line text fills
    // the first occasion and leaves the second as constructed.
    RestoreInto(content.substr(0, lineEnd), scores.first);
    if (lineEnd != std::string_view::npos)
        RestoreInto(content.substr(lineEnd + 1), scores.second);
    return scores;
}

void SaveRepeatScores(const std::string& path, const RepeatScores& scores)
{
    if (path.empty())
        throw std::runtime_error(kNoDataFileMessage);
    SavePrivateFile(path, RepeatScoresText(scores), kKind);
}

RepeatScores LoadRepeatScores(const std::string& path)
{
    if (path.empty())
        return {};
    std::string content;
    try {
        content = ReadWholeFile(path, kMaxRepeatScoresBytes, kKind);
    } catch (const FileError& error) {
        // ENOTDIR means that a folder part of the path is no folder, so there is no scores file to
        // find either.
        if (error.code() == ENOENT || error.code() == ENOTDIR)
            return {};
        throw;
    }
    try {
        return ParseRepeatScores(content);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("Cannot read the " + std::string(kKind) + " " + path + ": " + error.what());
    }
}

} // namespace kelvane
