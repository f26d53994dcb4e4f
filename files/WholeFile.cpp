#include "files/WholeFile.h"

#include "files/ErrnoText.h"
#include "files/FileDescriptor.h"
#include "files/SharedFolderRule.h"
#include "files/detail/PendingTemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <type_traits>
#include <unistd.h>

namespace kelvane {
namespace {

// What a reader or writer meets at the path, named for the message.
std::string TypeName(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "a special file";
}

std::string SizeText(std::size_t bytes)
{
    constexpr std::size_t kKiB = 1024;
    if (bytes != 0 && bytes % (kKiB * kKiB) == 0)
        return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    if (bytes != 0 && bytes % kKiB == 0)
        return std::to_string(bytes / kKiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

// Writes every byte, resuming after interruptions and partial writes; the
// errno of the failure, 0 on success.
int WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// A temporary file's name: the target's name, a dot, kRandomLength of
// kLetters and kSuffix.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLength = 10;
constexpr char kSuffix[] = ".tmp";

bool IsTemporaryName(std::string_view name)
{
    constexpr std::size_t kTail = 1 + kRandomLength + (sizeof kSuffix - 1);
    if (name.size() <= kTail || !name.ends_with(kSuffix) || name[name.size() - kTail] != '.')
        return false;
    const std::string_view random = name.substr(name.size() - kTail + 1, kRandomLength);
    return random.find_first_not_of(kLetters) == std::string_view::npos;
}

// When this program started: a temporary file older than that belongs to
// an earlier run.
const std::time_t g_runStart = std::time(nullptr);

// Removes what an earlier run left in folder when it was ended by a signal
// that no handler sees (SIGKILL) or by a crash: files of Kelvane's
// temporary naming that belong to the user and were last written before
// this run started. A file of a run still writing is newer, or another
// user's.
void RemoveStaleTemporaries(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(entries)) {
        struct stat status { };
        if (IsTemporaryName(entry->d_name)
            && ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && status.st_uid == user && status.st_mtime < g_runStart)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// A new file of mode kNewFileMode in folder (a descriptor), named after base with a random
// part that no other writer uses, created exclusively and never through a
// link planted under that name. Returns its descriptor, -1 with errno set
// on failure.
int CreateTemporary(int folder, const std::string& base, std::string& name)
{
    // The temporary name fits where the target's name fits.
    const std::size_t room = NAME_MAX - 1 - kRandomLength - (sizeof kSuffix - 1);
    thread_local std::mt19937_64 random { std::random_device {}() };
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base.substr(0, room) + '.';
        for (std::size_t i = 0; i < kRandomLength; ++i)
            name += kLetters[letter(random)];
        name += kSuffix;
        const int fd = ::openat(folder, name.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kNewFileMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

struct WholeFileWriter::State {
    State(const std::string& path, const WriteOptions& options)
        : path(path)
        , kind(options.kind)
        , options(options)
        , file(-1)
    {
    }

    [[noreturn]] void Fail(int code) { Fail(ErrnoText(code), code); }
    [[noreturn]] void Fail(const std::string& reason, int code = 0)
    {
        RemoveTemporary();
        throw FileError(FileAccess::Write, kind, path, reason, code);
    }

    void Open()
    {
        walked = WalkPath(path, FileAccess::Write, kind);
        CheckWalkedFile(walked, path, FileAccess::Write, kind);
        if (!walked.danglingLink.empty() && !walked.exists)
            Fail("it is a link to " + walked.danglingLink + ", which does not exist");
        if (!walked.exists) {
            OpenTemporary(nullptr);
            return;
        }
        if (walked.name.empty() || S_ISDIR(walked.status.st_mode))
            Fail(EISDIR);
        if (S_ISREG(walked.status.st_mode) && !walked.throughProcessLink)
            OpenTemporary(&walked.status);
        else
            OpenInPlace();
    }

    // A device or a pipe takes the content as it comes: replacing it with a
    // regular file would destroy it. The name is opened as the walk found
    // it, never through a link put there since, and what was opened is
    // checked again.
    void OpenInPlace()
    {
        const int wait = options.waitForPipeReader ? 0 : O_NONBLOCK;
        const int follow = walked.throughProcessLink ? 0 : O_NOFOLLOW;
        file.reset(::openat(
            walked.folder.get(), walked.name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait | follow));
        if (file.get() < 0) {
            if (errno == ENXIO && wait != 0)
                Fail("it is a named pipe that no program reads", ENXIO);
            Fail(errno);
        }
        struct stat opened { };
        if (::fstat(file.get(), &opened) != 0)
            Fail(errno);
        if (!walked.throughProcessLink) {
            walked.status = opened;
            CheckWalkedFile(walked, path, FileAccess::Write, kind);
        }
        // Only the opening was not to wait: a reader takes the content at
        // its own pace.
        if (wait != 0)
            ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    }

    // A temporary file beside the walk's last name, to be renamed over it.
    // old is that name's status, null when there is no file yet.
    void OpenTemporary(const struct stat* old)
    {
        // A file the user made read-only stays as it is, though the folder
        // would let a rename replace it.
        if (old && ::faccessat(walked.folder.get(), walked.name.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
        RemoveStaleTemporaries(walked.folder.get());
        {
            const detail::RemovalSignalsBlocked blocked;
            std::string name;
            const int fd = CreateTemporary(walked.folder.get(), walked.name, name);
            if (fd < 0)
                Fail(errno);
            file.reset(fd);
            temporary = name;
            pending.emplace(walked.folderPath + '/' + temporary);
        }
        if (old)
            KeepOwnerAndMode(*old);
    }

    // The replacement keeps the old file's permission bits. Only root may
    // give a file away to its old owner; a group is kept where the user
    // belongs to it. Where it cannot be kept, the bits meant for the old
    // group would open the file to another one: the group gets none.
    void KeepOwnerAndMode(const struct stat& old)
    {
        mode_t mode = old.st_mode & 0777 & options.keptModeMask;
        struct stat now { };
        if (::fstat(file.get(), &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
            if (::fchown(file.get(), old.st_uid, old.st_gid) != 0
                && ::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid) != 0)
                mode &= ~static_cast<mode_t>(S_IRWXG);
        }
        ::fchmod(file.get(), mode);
    }

    void Flush()
    {
        if (const int code = WriteAll(file.get(), buffer))
            Fail(code);
        buffer.clear();
    }

    void Commit()
    {
        Flush();
        if (!temporary.empty() && ::fsync(file.get()) != 0)
            Fail(errno);
        if (const int code = file.close())
            Fail(code);
        if (temporary.empty())
            return;
        // What another user may have put under the name since the walk is
        // not replaced either; a rename replaces a link, never its target.
        struct stat now { };
        if (::fstatat(walked.folder.get(), walked.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
            const SharedFolderVerdict verdict = S_ISLNK(now.st_mode)
                ? LinkVerdict(walked.folderStatus, now, ::geteuid())
                : FileVerdict(walked.folderStatus, now, ::geteuid(), FileAccess::Write);
            if (verdict != SharedFolderVerdict::Allowed) {
                RemoveTemporary();
                throw FileError(FileAccess::Write, kind, path, VerdictReason(verdict), 0, true);
            }
        }
        if (::renameat(walked.folder.get(), temporary.c_str(), walked.folder.get(), walked.name.c_str()) != 0)
            Fail(errno);
        temporary.clear();
        pending.reset();
        // The new name reaches the disk with the folder.
        FileDescriptor directory(::openat(walked.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.get() >= 0)
            ::fsync(directory.get());
    }

    void RemoveTemporary()
    {
        if (temporary.empty())
            return;
        file.close();
        ::unlinkat(walked.folder.get(), temporary.c_str(), 0);
        temporary.clear();
        pending.reset();
    }

    const std::string path;
    const std::string kind;
    const WriteOptions options;
    WalkedPath walked;
    std::string temporary; // its name in walked.folder; empty when writing in place or when done
    std::optional<detail::PendingTemporaryFile> pending;
    FileDescriptor file;
    std::string buffer;
};

WholeFileWriter::WholeFileWriter(const std::string& path, const WriteOptions& options)
    : m_state(std::make_unique<State>(path, options))
{
    m_state->Open();
}

WholeFileWriter::~WholeFileWriter()
{
    m_state->RemoveTemporary();
}

void WholeFileWriter::Write(std::string_view bytes)
{
    // Small pieces are gathered into larger writes.
    constexpr std::size_t kBufferSize = 64 * 1024;
    m_state->buffer.append(bytes);
    if (m_state->buffer.size() >= kBufferSize)
        m_state->Flush();
}

void WholeFileWriter::Commit()
{
    m_state->Commit();
}

FileError::FileError(FileAccess access, std::string_view kind, const std::string& path,
    const std::string& reason, int code, bool plantedByAnotherUser)
    : std::runtime_error(std::string(access == FileAccess::Read ? "Cannot read the " : "Cannot write the ")
        + std::string(kind) + ' ' + path + ": " + reason)
    , m_path(path)
    , m_reason(reason)
    , m_code(code)
    , m_planted(plantedByAnotherUser)
{
}

void WriteWholeFile(const std::string& path, std::string_view content, const WriteOptions& options)
{
    WholeFileWriter writer(path, options);
    writer.Write(content);
    writer.Commit();
}

FileDescriptor OpenForReading(const std::string& path, std::string_view kind, int flags)
{
    WalkedPath walked = WalkPath(path, FileAccess::Read, kind);
    if (!walked.exists)
        throw FileError(FileAccess::Read, kind, path, ErrnoText(ENOENT), ENOENT);
    CheckWalkedFile(walked, path, FileAccess::Read, kind);
    const char* name = walked.name.empty() ? "." : walked.name.c_str();
    const int follow = walked.throughProcessLink ? 0 : O_NOFOLLOW;
    FileDescriptor file(
        ::openat(walked.folder.get(), name, O_RDONLY | O_NOCTTY | O_CLOEXEC | follow | flags));
    struct stat opened { };
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0) {
        const int code = errno;
        throw FileError(FileAccess::Read, kind, path, ErrnoText(code), code);
    }
    if (!walked.throughProcessLink) {
        WalkedPath found = std::move(walked);
        found.status = opened;
        CheckWalkedFile(found, path, FileAccess::Read, kind);
    }
    return file;
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string_view kind)
{
    const auto fail = [&](const std::string& reason, int code) {
        throw FileError(FileAccess::Read, kind, path, reason, code);
    };
    const auto failWithErrno = [&] {
        const int code = errno;
        fail(ErrnoText(code), code);
    };
    const FileDescriptor file = OpenForReading(path, kind, O_NONBLOCK);
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        failWithErrno();
    if (S_ISDIR(status.st_mode))
        fail(ErrnoText(EISDIR), EISDIR);
    if (!S_ISREG(status.st_mode))
        fail("it is " + TypeName(status.st_mode) + ", not a regular file", 0);
    const std::string tooLarge = "it is larger than " + SizeText(maxBytes);
    if (static_cast<std::make_unsigned_t<off_t>>(status.st_size) > maxBytes)
        fail(tooLarge, 0);
    // The size may have changed since fstat: reading stops one byte past
    // the bound.
    std::string content;
    content.reserve(std::min(static_cast<std::size_t>(status.st_size), maxBytes));
    char buffer[16384];
    for (;;) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - content.size());
        const ssize_t got = ::read(file.get(), buffer, wanted);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno();
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > maxBytes)
            fail(tooLarge, 0);
    }
}

} // namespace kelvane
