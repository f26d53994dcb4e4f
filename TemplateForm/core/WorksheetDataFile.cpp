#include "TemplateForm/core/WorksheetDataFile.h"

#include "files/ErrnoText.h"
#include "files/WholeFile.h"
#include "numfmt/NumberFormat.h"
#include "settings/IndexCounts.h"
#include "settings/Settings.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>

namespace kelvane {

namespace fs = std::filesystem;

namespace {

// The core is kept portable: on Windows the data file's path is built with
// the system's own separator.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

constexpr int kSlotCount = 8;
// The writer's file is 8 slots of a few characters; a hand-edited one is
// still small. Anything longer is no data file, and is not read into memory.
constexpr std::size_t kMaxDataFileSize = 64 * 1024;
// The user's application-data folder, when Kelvane makes it, is the user's
// alone, as the XDG base-directory rule asks.
constexpr mode_t kDataFolderMode = 0700;
constexpr std::size_t kMaxTokenLength = 64;
constexpr char kEndOfFileMark = 26;

bool IsSeparator(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowWriteError(std::string_view kind, const std::string& path, const std::string& reason)
{
    throw std::runtime_error("Cannot write the " + std::string(kind) + " " + path + ": " + reason);
}

[[noreturn]] void ThrowReadError(const std::string& path, const std::string& reason)
{
    throw std::runtime_error("Cannot read the data file " + path + ": " + reason);
}

// Makes the folders of path that do not exist yet, each kDataFolderMode.
void CreateMissingFolders(const fs::path& folder, std::string_view kind, const std::string& path)
{
    std::error_code error;
    if (folder.empty() || fs::symlink_status(folder, error).type() != fs::file_type::not_found)
        return;
    CreateMissingFolders(folder.parent_path(), kind, path);
    if (::mkdir(folder.c_str(), kDataFolderMode) != 0 && errno != EEXIST)
        ThrowWriteError(kind, path, ErrnoText(errno));
    // The umask may have taken bits the user needs.
    ::chmod(folder.c_str(), kDataFolderMode);
}

// Eight slots, each followed by exactly one blank, with no other blank or
// control character anywhere: what DataFileText produces.
bool HasWriterShape(std::string_view content)
{
    int blanks = 0;
    for (char c : content) {
        if (c == ' ')
            ++blanks;
        else if (IsSeparator(c))
            return false;
    }
    return blanks == kSlotCount && content.back() == ' ';
}

// Optional sign, digits with an optional '.' and fraction, optional exponent.
bool IsDecimalNumber(std::string_view t)
{
    std::size_t i = 0;
    auto skipSign = [&] {
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
    };
    auto skipDigits = [&] {
        const std::size_t start = i;
        while (i < t.size() && IsDigit(t[i]))
            ++i;
        return i > start;
    };
    skipSign();
    if (!skipDigits())
        return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        skipDigits();
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        skipSign();
        if (!skipDigits())
            return false;
    }
    return i == t.size();
}

// The value of a checked decimal number without sign, in any locale.
double ReadDecimal(std::string_view token)
{
    double value = 0;
#if __cpp_lib_to_chars >= 201611L
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    const bool whole = error == std::errc {} && end == token.data() + token.size();
#else
    // The C++ library of the WebAssembly build reads no floating point with
    // from_chars; a stream in the classic locale reads the same.
    std::istringstream in { std::string(token) };
    in.imbue(std::locale::classic());
    in >> value;
    const bool whole = !in.fail() && in.peek() == std::char_traits<char>::eof();
#endif
    if (!whole)
        throw std::runtime_error("Invalid numeric input");
    return value;
}

// Puts the number of a slot or token into field k, formatted for the score
// parser, which reads only '.' as decimal point.
void RestoreNumber(int k, std::string_view token, const SetScoreField& setField)
{
    if (!IsDecimalNumber(token))
        throw std::runtime_error("Invalid numeric input");
    // from_chars ignores the locale (the desktop program sets the user's) but
    // takes no '+'.
    if (token.front() == '+')
        token.remove_prefix(1);
    setField(k, Format("%1.6g", { ReadDecimal(token) }, '.'));
}

void RestoreSlots(std::string_view content, const SetScoreField& setField)
{
    for (int k = 1; k <= kIndexCount && k <= kSlotCount; ++k) {
        const std::size_t blank = content.find(' ');
        const std::string_view slot = content.substr(0, blank);
        content.remove_prefix(blank + 1);
        if (!slot.empty())
            RestoreNumber(k, slot, setField);
    }
}

void RestoreTokens(std::string_view content, const SetScoreField& setField)
{
    std::size_t pos = 0;
    for (int k = 1; k <= kIndexCount; ++k) {
        while (pos < content.size() && IsSeparator(content[pos])) {
            if (content[pos] == kEndOfFileMark)
                return;
            ++pos;
        }
        // Fields for which no number is left stay empty.
        if (pos == content.size())
            return;
        const std::size_t start = pos;
        while (pos < content.size() && !IsSeparator(content[pos]) && pos - start < kMaxTokenLength)
            ++pos;
        RestoreNumber(k, content.substr(start, pos - start), setField);
    }
}

} // namespace

std::string ExecutableFolder(const std::string& executablePath)
{
    // Positions are counted from 1, as in the rule: the folder is the text
    // before position a, the last backslash before the extension.
    const std::size_t n = executablePath.size();
    auto at = [&](std::size_t i) { return executablePath[i - 1]; };
    auto isLetter = [&](std::size_t i, char lower) {
        return i <= n && std::tolower(static_cast<unsigned char>(at(i))) == lower;
    };
    std::size_t a = 1;
    bool found = false;
    for (std::size_t i = 1; i < n && !found; ++i) {
        if (at(i) == '\\')
            a = i;
        else if (at(i) == '.' && isLetter(i + 1, 'e') && isLetter(i + 2, 'x') && isLetter(i + 3, 'e'))
            found = true;
    }
    return found ? executablePath.substr(0, a - 1) : std::string();
}

std::string ProgramFolder(const std::string& executablePath)
{
    // A Windows executable's path ends in ".exe" after backslashes;
    // ExecutableFolder reads exactly that form.
#ifdef _WIN32
    return ExecutableFolder(executablePath);
#else
    const std::string folder = fs::path(executablePath).parent_path().string();
    return folder.empty() ? "." : folder;
#endif
}

std::string DataFilePath(const std::string& folder)
{
    return FilePathIn(folder, DataFileName);
}

std::string FilePathIn(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return {};
    if (folder.back() == kPathSeparator)
        return folder + name;
    return folder + kPathSeparator + name;
}

std::string DataFileText(const ScoreTexts& texts)
{
    std::string content;
    for (const std::string& text : texts) {
        for (char c : text)
            if (c != ' ')
                content += c;
        content += ' ';
    }
    content += std::string(kSlotCount - kIndexCount, ' ');
    return content;
}

void SaveCurrentData(const std::string& path, const ScoreTexts& texts)
{
    if (path.empty())
        throw std::runtime_error(kNoDataFileMessage);
    SavePrivateFile(path, DataFileText(texts), "data file");
}

void SavePrivateFile(const std::string& path, std::string_view content, std::string_view kind)
{
    CreateMissingFolders(fs::path(path).parent_path(), kind, path);
    // The file holds a patient's scores: it is created for its owner only,
    // and an older file open to others is closed to them at the next save.
    // A pipe in its place must not hang the window.
    WriteWholeFile(path, content, { .kind = kind, .keptModeMask = kNewFileMode, .waitForPipeReader = false });
}

void RestoreScoreFields(std::string_view content, const SetScoreField& setField)
{
    if (HasWriterShape(content))
        RestoreSlots(content, setField);
    else
        RestoreTokens(content, setField);
}

void LoadPreviousData(const std::string& path, const SetScoreField& setField)
{
    if (path.empty())
        return;
    std::string content;
    try {
        content = ReadWholeFile(path, kMaxDataFileSize, "data file");
    } catch (const FileError& error) {
        // No file yet, or a file where its folder should be: nothing to restore.
        if (error.code() == ENOENT || error.code() == ENOTDIR)
            return;
        throw;
    }
    try {
        RestoreScoreFields(content, setField);
    } catch (const std::runtime_error& error) {
        // At start the message is all the user sees of the file: it names it.
        ThrowReadError(path, error.what());
    }
}

void DeleteDataFile(const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    // Only a file is deleted, never a folder that happens to bear the name.
    if (fs::is_directory(fs::symlink_status(path, ignored)))
        return;
    fs::remove(path, ignored);
}

} // namespace kelvane
