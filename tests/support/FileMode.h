// A file's permission bits as the file system holds them, for the tests of
// what Kelvane creates and replaces.
#pragma once

#include <string>
#include <sys/stat.h>

namespace kelvane::test_support {

// The mode bits (07777) of the entry at path itself, not of what a link
// leads to; 0 when there is none.
inline mode_t FileModeOf(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace kelvane::test_support
