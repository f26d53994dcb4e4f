// Paths through folders that other users may write (a sticky folder such as
// /tmp), where another user may plant a link or a named pipe under the name
// Kelvane is given. Every path Kelvane reads or writes is walked here one
// name at a time, following links as the kernel's protected_symlinks,
// protected_fifos and protected_regular rules allow, whatever the sysctls
// say. POSIX calls only.
#pragma once

#include "files/FileDescriptor.h"
#include "files/FileError.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace kelvane {

enum class SharedFolderVerdict {
    Allowed,
    LinkOfAnotherUser,
    PipeOfAnotherUser,
    FileOfAnotherUser,
};

// A sticky folder that its group or all may write: the kernel's stricter
// level (2) of protected_fifos and protected_regular, applied to links too.
bool IsSharedFolder(const struct stat& folder);

// Whether user may follow the link (its lstat) found in folder: in a shared
// folder, only a link of the user's own or of the folder's owner.
SharedFolderVerdict LinkVerdict(const struct stat& folder, const struct stat& link, uid_t user);

// Whether user may open the existing file found in folder: in a shared
// folder, a named pipe of another user (neither the user nor the folder's
// owner) is neither read nor written, and a regular file of another user is
// not written. Reading another user's regular file is what its mode allows.
SharedFolderVerdict FileVerdict(
    const struct stat& folder, const struct stat& file, uid_t user, FileAccess access);

// The verdict as the last words of a refusal, "it is a link made by another
// user in a folder that others may write"; empty for Allowed.
std::string VerdictReason(SharedFolderVerdict verdict);

// Where a walk of a path ended: the folder that holds its last name, opened
// as a path (O_PATH), and that name, never a link the walk may follow. A name
// that does not exist is no error: a writer creates it.
struct WalkedPath {
    FileDescriptor folder;
    // The folder as a path through no link, for the names of temporary files.
    std::string folderPath;
    // Empty when the path names a folder itself ("/", "a/..").
    std::string name;
    bool exists = false;
    struct stat status { }; // of name, when it exists, or of the folder
    struct stat folderStatus { };
    // The text of the link at the path's end that led to a missing name.
    std::string danglingLink;
    // The path ended in a link of /proc that names no path (a pipe or socket
    // of /dev/stdin, /proc/self/fd/N): open name following it.
    bool throughProcessLink = false;
    // The path ended with a slash: what lies there must be a folder.
    bool namesFolder = false;
};

// Walks path from the working folder (or the root): every name is looked up
// without following it, and a link is followed only when LinkVerdict allows
// it. A refused link, a missing or unreadable folder on the way, a name too
// long and a loop of links throw FileError(access, kind, path, reason).
WalkedPath WalkPath(const std::string& path, FileAccess access, std::string_view kind);

// Throws FileError(access, kind, path, reason) when FileVerdict refuses what
// the walk found at its end (nothing when nothing is there).
void CheckWalkedFile(
    const WalkedPath& walked, const std::string& path, FileAccess access, std::string_view kind);

// WalkPath and CheckWalkedFile without opening anything: a command checks
// every path it names this way before it writes any of them.
void CheckSharedFolderRule(const std::string& path, FileAccess access, std::string_view kind = "file");

} // namespace kelvane
