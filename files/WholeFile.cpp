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
    void reset(int fd)
    {
        close();
        m_fd = fd;
    }
    // Closes the file and returns close()'s errno, 0 when it succeeded (or
    // there was none): on some file systems the data reach the disk only
    // then.
    int close()
    {
        if (m_fd < 0)
            return 0;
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

// A file's folder and name: "." for a name without one, "/" for the root.
std::pair<std::string, std::string> FolderAndName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    return { path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1) };
}

// A new file of mode kNewFileMode in folder, named after base with a random
// part that no other writer uses, created exclusively and never through a
// link planted under that name. Returns its descriptor, -1 with errno set
// on failure.
int CreateTemporary(const std::string& folder, const std::string& base, std::string& name)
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
        target = path;
        struct stat status { };
        if (::lstat(target.c_str(), &status) != 0) {
            if (errno != ENOENT)
                Fail(errno);
            OpenTemporary(nullptr);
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
            OpenTemporary(&status);
        else
            OpenInPlace();
    }

    // The file a symbolic link leads to, through any further links.
    std::string LinkTarget()
    {
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(path.c_str(), nullptr), &std::free);
        if (resolved)
            return resolved.get();
        const int code = errno;
        if (code != ENOENT)
            Fail(code);
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0)
            Fail(errno);
        Fail("it is a link to " + std::string(link, static_cast<std::size_t>(length))
            + ", which does not exist");
    }

    // A device or a pipe takes the content as it comes: replacing it with a
    // regular file would destroy it.
    void OpenInPlace()
    {
        const int wait = options.waitForPipeReader ? 0 : O_NONBLOCK;
        file.reset(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait));
        if (file.get() < 0) {
            if (errno == ENXIO && wait != 0)
                Fail("it is a named pipe that no program reads", ENXIO);
            Fail(errno);
        }
        // Only the opening was not to wait: a reader takes the content at
        // its own pace.
        if (wait != 0)
            ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    }

    // A temporary file beside target, to be renamed over it. old is
    // target's status, null when there is no file yet.
    void OpenTemporary(const struct stat* old)
    {
        const auto [folder, base] = FolderAndName(target);
        if (base.empty())
            Fail(EISDIR);
        // A file the user made read-only stays as it is, though the folder
        // would let a rename replace it.
        if (old && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
        {
            const detail::RemovalSignalsBlocked blocked;
            std::string name;
            const int fd = CreateTemporary(folder, base, name);
            if (fd < 0)
                Fail(errno);
            file.reset(fd);
            temporary = name;
            pending.emplace(temporary);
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
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            Fail(errno);
        temporary.clear();
        pending.reset();
        // The new name reaches the disk with the folder.
        Descriptor directory(::open(FolderAndName(target).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.get() >= 0)
            ::fsync(directory.get());
    }

    void RemoveTemporary()
    {
        if (temporary.empty())
            return;
        file.close();
        ::unlink(temporary.c_str());
        temporary.clear();
        pending.reset();
    }

    const std::string path;
    const std::string kind;
    const WriteOptions options;
    std::string target;
    std::string temporary; // empty when writing in place or when done
    std::optional<detail::PendingTemporaryFile> pending;
    Descriptor file;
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
    WholeFileWriter writer(path, options);
    writer.Write(content);
    writer.Commit();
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
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        failWithErrno();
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
