#include "files/WholeFile.h"

#include "files/detail/PendingTemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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

std::string ErrnoText(int code)
{
    return std::generic_category().message(code);
}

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

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes the file and returns close()'s errno, 0 when it succeeded: on
    // some file systems the data reach the disk only then.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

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

class Writer {
public:
    Writer(const std::string& path, const WriteOptions& options)
        : m_path(path)
        , m_options(options)
    {
    }

    [[noreturn]] void Fail(int code) const { Fail(ErrnoText(code), code); }
    [[noreturn]] void Fail(const std::string& reason, int code = 0) const
    {
        throw FileError(FileAccess::Write, m_options.kind, m_path, reason, code);
    }

    void Write(std::string_view content) const
    {
        std::string target = m_path;
        struct stat status { };
        if (::lstat(target.c_str(), &status) != 0) {
            if (errno != ENOENT)
                Fail(errno);
            Replace(target, nullptr, content);
            return;
        }
        if (S_ISLNK(status.st_mode)) {
            target = LinkTarget();
            if (::stat(target.c_str(), &status) != 0)
                Fail(errno);
        }
        if (S_ISDIR(status.st_mode))
            Fail(EISDIR);
        if (S_ISREG(status.st_mode))
            Replace(target, &status, content);
        else
            WriteInPlace(target, content);
    }

private:
    // The file a symbolic link leads to, through any further links.
    std::string LinkTarget() const
    {
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(m_path.c_str(), nullptr), &std::free);
        if (resolved)
            return resolved.get();
        const int code = errno;
        if (code != ENOENT)
            Fail(code);
        char link[PATH_MAX];
        const ssize_t length = ::readlink(m_path.c_str(), link, sizeof link);
        if (length < 0)
            Fail(errno);
        Fail("it is a link to " + std::string(link, static_cast<std::size_t>(length))
            + ", which does not exist");
    }

    // A device or a pipe takes the content as it comes: replacing it with a
    // regular file would destroy it.
    void WriteInPlace(const std::string& target, std::string_view content) const
    {
        const int wait = m_options.waitForPipeReader ? 0 : O_NONBLOCK;
        Descriptor file(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait));
        if (file.get() < 0) {
            if (errno == ENXIO && wait != 0)
                Fail("it is a named pipe that no program reads", ENXIO);
            Fail(errno);
        }
        // Only the opening was not to wait: a reader takes the content at
        // its own pace.
        if (wait != 0)
            ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
        if (const int code = WriteAll(file.get(), content))
            Fail(code);
        if (const int code = file.close())
            Fail(code);
    }

    // Writes a temporary file beside target and renames it over target.
    // old is target's status, null when there is no file yet.
    void Replace(const std::string& target, const struct stat* old, std::string_view content) const
    {
        const std::size_t slash = target.rfind('/');
        const std::string folder
            = slash == std::string::npos ? std::string(".") : target.substr(0, slash == 0 ? 1 : slash);
        const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        if (base.empty())
            Fail(EISDIR);
        // A file the user made read-only stays as it is, though the folder
        // would let a rename replace it.
        if (old && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno);

        std::string temporary;
        std::optional<detail::PendingTemporaryFile> pending;
        int fd = -1;
        {
            const detail::RemovalSignalsBlocked blocked;
            fd = CreateTemporary(folder, base, temporary);
            pending.emplace(temporary);
        }
        Descriptor file(fd);
        const auto failAndRemove = [&](int code) {
            file.close();
            ::unlink(temporary.c_str());
            Fail(code);
        };
        if (old)
            KeepOwnerAndMode(file.get(), *old);
        if (const int code = WriteAll(file.get(), content))
            failAndRemove(code);
        if (::fsync(file.get()) != 0)
            failAndRemove(errno);
        if (const int code = file.close()) {
            ::unlink(temporary.c_str());
            Fail(code);
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            const int code = errno;
            ::unlink(temporary.c_str());
            Fail(code);
        }
        // The new name reaches the disk with the folder.
        Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.get() >= 0)
            ::fsync(directory.get());
    }

    // A new file of mode kNewFileMode named after base, with a random part
    // that no other writer uses, created exclusively and never through a
    // link planted under that name.
    int CreateTemporary(const std::string& folder, const std::string& base, std::string& name) const
    {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        static constexpr std::size_t kRandomLength = 10;
        static constexpr char kSuffix[] = ".tmp";
        // The temporary name fits where the target's name fits.
        const std::size_t room = NAME_MAX - 1 - kRandomLength - (sizeof kSuffix - 1);
        thread_local std::mt19937_64 random { std::random_device {}() };
        std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = folder + '/' + base.substr(0, room) + '.';
            for (std::size_t i = 0; i < kRandomLength; ++i)
                name += kLetters[letter(random)];
            name += kSuffix;
            const int fd = ::open(
                name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kNewFileMode);
            if (fd >= 0)
                return fd;
            if (errno != EEXIST)
                Fail(errno);
        }
        Fail(EEXIST);
    }

    // The replacement keeps the old file's permission bits. Only root may
    // give a file away to its old owner; a group is kept where the user
    // belongs to it. Where it cannot be kept, the bits meant for the old
    // group would open the file to another one: the group gets none.
    void KeepOwnerAndMode(int fd, const struct stat& old) const
    {
        mode_t mode = old.st_mode & 0777 & m_options.keptModeMask;
        struct stat now { };
        if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0
                && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
                mode &= ~static_cast<mode_t>(S_IRWXG);
        }
        ::fchmod(fd, mode);
    }

    const std::string& m_path;
    const WriteOptions& m_options;
};

} // namespace

FileError::FileError(
    FileAccess access, std::string_view kind, const std::string& path, const std::string& reason, int code)
    : std::runtime_error(std::string(access == FileAccess::Read ? "Cannot read the " : "Cannot write the ")
        + std::string(kind) + ' ' + path + ": " + reason)
    , m_path(path)
    , m_reason(reason)
    , m_code(code)
{
}

void WriteWholeFile(const std::string& path, std::string_view content, const WriteOptions& options)
{
    Writer(path, options).Write(content);
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string_view kind)
{
    const auto fail = [&](const std::string& reason, int code) {
        throw FileError(FileAccess::Read, kind, path, reason, code);
    };
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        fail(ErrnoText(errno), errno);
    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        fail(ErrnoText(errno), errno);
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
            fail(ErrnoText(errno), errno);
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > maxBytes)
            fail(tooLarge, 0);
    }
}

} // namespace kelvane
