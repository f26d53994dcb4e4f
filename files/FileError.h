// The error of a file that could not be read or written, shared by the
// whole-file reads and writes and the walk that reaches a path safely.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvane {

enum class FileAccess { Read, Write };

// A file that could not be read or written: what() is "Cannot read the KIND
// PATH: REASON" (or "write"), KIND naming the file's role ("file", "data
// file"). code() is the errno value behind the reason, 0 when the reason is
// Kelvane's own (a dangling link, a file too large). plantedByAnotherUser()
// is true when the path was refused because another user could have put
// what lies there in a shared folder (files/SharedFolderRule.h).
class FileError : public std::runtime_error {
public:
    FileError(FileAccess access, std::string_view kind, const std::string& path, const std::string& reason,
        int code, bool plantedByAnotherUser = false);
    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }
    int code() const { return m_code; }
    bool plantedByAnotherUser() const { return m_planted; }

private:
    std::string m_path;
    std::string m_reason;
    int m_code;
    bool m_planted;
};

} // namespace kelvane
