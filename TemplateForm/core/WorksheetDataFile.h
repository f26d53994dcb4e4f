// The worksheet data file, which keeps the six score texts between runs of
// the program (DataFileLocation.h says where it lies): one line of eight
// blank-terminated slots (the six fields, then two that are always empty),
// no line end.
#pragma once

#include "TemplateForm/core/NormativeModel.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace kelvane {

using ScoreTexts = std::array<std::string, kIndexCount>;

// Receives a restored field: its 1-based number and its new text.
using SetScoreField = std::function<void(int field, const std::string& text)>;

// The folder of a backslash-separated executable path: everything before the
// last backslash that precedes the first ".exe" (in any mix of cases). Empty
// when no ".exe" is found or no backslash precedes it.
std::string ExecutableFolder(const std::string& executablePath);

// The program's folder for its executable's full path, where the data file
// lies when that folder can be written (DataFileFolder): ExecutableFolder on
// platforms whose executables end in ".exe", the executable's own folder
// elsewhere.
std::string ProgramFolder(const std::string& executablePath);

// The folder, the platform's path separator and DataFileName; empty for an
// empty folder (there is none to keep the file in).
std::string DataFilePath(const std::string& folder);

// The same for any file kept beside the data file: the folder, the
// platform's path separator and name; empty for an empty folder.
std::string FilePathIn(const std::string& folder, const std::string& name);

// Why an empty data file path keeps no scores.
inline constexpr char kNoDataFileMessage[] = "There is no folder for the data file: neither XDG_DATA_HOME "
                                             "nor HOME names one, and the user's account has no home folder";

// The file's content for the six field texts: each text with its blanks
// removed (the score parser skips them, so the value is unchanged and each
// slot stays one token) followed by one blank, then two blanks for the
// unused slots 7 and 8.
std::string DataFileText(const ScoreTexts& texts);

// Replaces the file at path with DataFileText(texts) through WriteWholeFile
// (files/WholeFile.h), so that a failed write leaves the old file whole and
// a reader sees the old file or the new one. Missing folders are created
// with mode 0700; a new file gets mode 0600, an older file keeps its mode
// within 0600. A link leads to its file; a file the user made read-only is
// not replaced. Throws std::runtime_error("Cannot write the data file
// <path>: <reason>") on failure, and kNoDataFileMessage for an empty path.
void SaveCurrentData(const std::string& path, const ScoreTexts& texts);

// Replaces the file at path with content as SaveCurrentData replaces the data
// file (missing folders 0700, a private file, written whole), for another
// file kept beside it; kind names it in the messages: "Cannot write the
// <kind> <path>: <reason>".
void SavePrivateFile(const std::string& path, std::string_view content, std::string_view kind);

// Restores the fields 1 to kIndexCount from the file's content, calling
// setField for each field that receives a number, in field order, with the
// number formatted "%1.6g" with '.' as decimal point (the score parser reads
// only '.'). A field without a number is not touched.
//
// Content of the writer's shape (eight slots, each followed by exactly one
// blank, and no other blank or control character) is read slot by slot, so
// an empty slot leaves its field empty. Any other content is read as numbers
// separated by runs of characters of code 32 or less; a code 26 met between
// numbers ends the content and a number is at most 64 characters long.
//
// A slot or token that is not a decimal number (optional sign, digits with an
// optional '.' and fraction, optional exponent) or lies outside the range of
// a double throws std::runtime_error("Invalid numeric input"); the fields
// before it have been set.
void RestoreScoreFields(std::string_view content, const SetScoreField& setField);

// Restores the fields from the file at path (RestoreScoreFields). Without a
// file, or with an empty path, nothing happens. The file is read without
// waiting and only when it is a regular file of at most 64 KiB. A file that
// cannot be read, or whose content RestoreScoreFields refuses, throws
// std::runtime_error("Cannot read the data file <path>: <reason>"), the
// reason being RestoreScoreFields' message in the second case; the fields
// before the refused one have been set.
void LoadPreviousData(const std::string& path, const SetScoreField& setField);

// Removes the data file if there is one (and a path); a failure is ignored.
void DeleteDataFile(const std::string& path);

} // namespace kelvane
