#include "files/SharedFolderRule.h"

#include "files/ErrnoText.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/statfs.h>
#endif
#include <system_error>

namespace kelvane {
namespace {

// A folder is opened only to look names up in it, which needs no right to
// list it; WebAssembly's file system has no O_PATH.
#ifdef O_PATH
constexpr int kFolderOpening = O_PATH;
#else
constexpr int kFolderOpening = O_RDONLY;
#endif

// As many links as the kernel follows in one path before it gives ELOOP.
constexpr int kMaxLinks = 40;

bool OwnedByUserOrFolderOwner(const struct stat& folder, const struct stat& entry, uid_t user)
{
    return entry.st_uid == user || entry.st_uid == folder.st_uid;
}

// The names of path between slashes, empty ones left out.
void PrependNames(const std::string& path, std::deque<std::string>& names)
{
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    names.insert(names.begin(), parts.begin(), parts.end());
}

bool OnProcessFileSystem(int folder)
{
#ifdef __linux__
    struct statfs system { };
    return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
#else
    (void)folder;
    return false;
#endif
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + '/' + name;
}

} // namespace

bool IsSharedFolder(const struct stat& folder)
{
    return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) != 0
        && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

SharedFolderVerdict LinkVerdict(const struct stat& folder, const struct stat& link, uid_t user)
{
    if (!IsSharedFolder(folder) || OwnedByUserOrFolderOwner(folder, link, user))
        return SharedFolderVerdict::Allowed;
    return SharedFolderVerdict::LinkOfAnotherUser;
}

SharedFolderVerdict FileVerdict(
    const struct stat& folder, const struct stat& file, uid_t user, FileAccess access)
{
    if (!IsSharedFolder(folder) || OwnedByUserOrFolderOwner(folder, file, user))
        return SharedFolderVerdict::Allowed;
    if (S_ISFIFO(file.st_mode))
        return SharedFolderVerdict::PipeOfAnotherUser;
    if (S_ISREG(file.st_mode) && access == FileAccess::Write)
        return SharedFolderVerdict::FileOfAnotherUser;
    return SharedFolderVerdict::Allowed;
}

std::string VerdictReason(SharedFolderVerdict verdict)
{
    switch (verdict) {
    case SharedFolderVerdict::Allowed:
        break;
    case SharedFolderVerdict::LinkOfAnotherUser:
        return "it is a link made by another user in a folder that others may write";
    case SharedFolderVerdict::PipeOfAnotherUser:
        return "it is a named pipe of another user in a folder that others may write";
    case SharedFolderVerdict::FileOfAnotherUser:
        return "it is a file of another user in a folder that others may write";
    }
    return {};
}

WalkedPath WalkPath(const std::string& path, FileAccess access, std::string_view kind)
{
    const auto failWith = [&](int code) { throw FileError(access, kind, path, ErrnoText(code), code); };
    if (path.empty())
        failWith(ENOENT);

    WalkedPath walked;
    const auto startAt = [&](const std::string& folder) {
        walked.folder.reset(::open(folder.c_str(), kFolderOpening | O_DIRECTORY | O_CLOEXEC));
        if (walked.folder.get() < 0 || ::fstat(walked.folder.get(), &walked.folderStatus) != 0)
            failWith(errno);
        walked.folderPath = folder;
    };
    startAt(path.front() == '/' ? "/" : ".");
    walked.namesFolder = path.back() == '/';
    std::deque<std::string> names;
    PrependNames(path, names);
    const uid_t user = ::geteuid();
    int links = 0;
    bool lastNameFollowed = false;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        const bool last = names.empty();
        struct stat status { };
        if (::fstatat(walked.folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing last name is for a writer to create; a link at the
            // end that leads nowhere is for the caller to name.
            if (errno != ENOENT || !(last || lastNameFollowed))
                failWith(errno);
            if (walked.namesFolder && last)
                failWith(access == FileAccess::Write ? EISDIR : ENOENT);
            walked.name = name;
            return walked;
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > kMaxLinks)
                failWith(ELOOP);
            const SharedFolderVerdict verdict = LinkVerdict(walked.folderStatus, status, user);
            if (verdict != SharedFolderVerdict::Allowed)
                throw FileError(access, kind, path, VerdictReason(verdict), 0, true);
            char text[PATH_MAX];
            const ssize_t length = ::readlinkat(walked.folder.get(), name.c_str(), text, sizeof text);
            if (length <= 0)
                failWith(length < 0 ? errno : ENOENT);
            const std::string target(text, static_cast<std::size_t>(length));
            if (last && !lastNameFollowed)
                walked.danglingLink = target;
            if (last && target.front() != '/' && target.find(':') != std::string::npos
                && OnProcessFileSystem(walked.folder.get())) {
                walked.name = name;
                walked.exists = ::fstatat(walked.folder.get(), name.c_str(), &walked.status, 0) == 0;
                if (!walked.exists)
                    failWith(errno);
                walked.throughProcessLink = true;
                walked.danglingLink.clear();
                return walked;
            }
            lastNameFollowed = lastNameFollowed || last;
            walked.namesFolder = walked.namesFolder || (last && target.back() == '/');
            if (target.front() == '/')
                startAt("/");
            PrependNames(target, names);
            continue;
        }
        if (!S_ISDIR(status.st_mode) && (!last || walked.namesFolder))
            failWith(ENOTDIR);
        if (last) {
            walked.name = name;
            walked.exists = true;
            walked.status = status;
            walked.danglingLink.clear();
            return walked;
        }
        // Never through a link put in the folder's place since.
        FileDescriptor next(::openat(
            walked.folder.get(), name.c_str(), kFolderOpening | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0 || ::fstat(next.get(), &status) != 0)
            failWith(errno);
        walked.folder = std::move(next);
        walked.folderStatus = status;
        walked.folderPath = JoinPath(walked.folderPath, name);
    }
    // The path names a folder by itself.
    walked.exists = true;
    walked.status = walked.folderStatus;
    walked.danglingLink.clear();
    return walked;
}

void CheckWalkedFile(
    const WalkedPath& walked, const std::string& path, FileAccess access, std::string_view kind)
{
    if (!walked.exists || walked.name.empty())
        return;
    const SharedFolderVerdict verdict = FileVerdict(walked.folderStatus, walked.status, ::geteuid(), access);
    if (verdict != SharedFolderVerdict::Allowed)
        throw FileError(access, kind, path, VerdictReason(verdict), 0, true);
}

void CheckSharedFolderRule(const std::string& path, FileAccess access, std::string_view kind)
{
    CheckWalkedFile(WalkPath(path, access, kind), path, access, kind);
}

} // namespace kelvane
