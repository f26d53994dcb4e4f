#include "app/kelvane_report_output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

DescriptorBuffer::DescriptorBuffer(int descriptor)
    : m_descriptor(descriptor)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

bool DescriptorBuffer::WriteBuffered()
{
    const char* next = pbase();
    while (next < pptr() && m_error == 0) {
        const ssize_t written = ::write(m_descriptor, next, static_cast<std::size_t>(pptr() - next));
        if (written >= 0)
            next += written;
        else if (errno != EINTR)
            m_error = errno;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    return m_error == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (!WriteBuffered())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync()
{
    return WriteBuffered() ? 0 : -1;
}

std::string SystemReason(int error)
{
    return std::strerror(error);
}

std::string WriteFailureReason(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
    if (buffer != nullptr && buffer->error() != 0)
        return SystemReason(buffer->error());
    return "the output stream failed";
}

namespace {

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& problem)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            problem = SystemReason(EISDIR);
            return nullptr;
        }
        if (!S_ISREG(status.st_mode)) {
            const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (descriptor < 0) {
                problem = SystemReason(errno);
                return nullptr;
            }
            return std::unique_ptr<OutputFile>(new OutputFile(descriptor, path, ""));
        }
    } else if (errno != ENOENT) {
        problem = SystemReason(errno);
        return nullptr;
    } else if (::lstat(path.c_str(), &status) == 0) {
        problem = "it is a symbolic link to a file that does not exist";
        return nullptr;
    }
    const bool exists = S_ISREG(status.st_mode);
    std::string finalPath = path;
    if (exists) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            problem = SystemReason(errno);
            return nullptr;
        }
        finalPath = resolved;
        std::free(resolved);
    }
    std::string temporary = FolderOf(finalPath) + "/.kelvane-report-XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        problem = SystemReason(errno);
        return nullptr;
    }
    if (exists)
        ::fchmod(descriptor, status.st_mode & 07777);
    return std::unique_ptr<OutputFile>(new OutputFile(descriptor, finalPath, temporary));
}

OutputFile::OutputFile(int descriptor, std::string finalPath, std::string temporaryPath)
    : m_descriptor(descriptor)
    , m_finalPath(std::move(finalPath))
    , m_temporaryPath(std::move(temporaryPath))
    , m_buffer(std::make_unique<DescriptorBuffer>(descriptor))
    , m_stream(std::make_unique<std::ostream>(m_buffer.get()))
{
}

OutputFile::~OutputFile()
{
    m_stream.reset();
    m_buffer.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_committed && !m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
}

bool OutputFile::Commit(std::string& problem)
{
    if (!m_stream->flush()) {
        problem = WriteFailureReason(*m_stream);
        return false;
    }
    const bool regular = !m_temporaryPath.empty();
    if (regular && ::fsync(m_descriptor) != 0) {
        problem = SystemReason(errno);
        return false;
    }
    const int closed = ::close(m_descriptor);
    m_descriptor = -1;
    if (closed != 0 && errno != EINTR) {
        problem = SystemReason(errno);
        return false;
    }
    if (regular && ::rename(m_temporaryPath.c_str(), m_finalPath.c_str()) != 0) {
        problem = SystemReason(errno);
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace kelvane
