/*
 * Collects output in memory and passes it on in blocks, either to a file descriptor or to a
 * whole-file writer. A std::ostream remembers only that it failed, so both stream buffers keep the
 * reason of their first failure for the message. OutputFile stacks a stream on a buffer on a
 * writer, and its output counts as written only once Commit has succeeded.
 */
#include "app/kelvane_report_output.h"

#include "files/ErrnoText.h"
#include "files/WholeFile.h"

#include <cerrno>
#include <ostream>
#include <unistd.h>

namespace kelvane {

DescriptorBuffer::DescriptorBuffer(int descriptor)
    : m_descriptor(descriptor)
{
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

// A write may take only part of the bytes, so the loop goes on from where it stopped, and an
// interrupted call is tried again. After any other error m_error stays set, and this and later
// calls drop the buffered bytes and report failure.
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
    // The buffer is empty after the write, so there is room for the character that did not fit;
    // eof brings none to store.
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

std::string WriteFailureReason(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
    if (buffer != nullptr && buffer->error() != 0)
        return ErrnoText(buffer->error());
    return "the output stream failed";
}

// A stream buffer that hands its bytes to a whole-file writer, keeping the
// reason of the first write that failed.
class WholeFileBuffer final : public std::streambuf {
public:
    explicit WholeFileBuffer(WholeFileWriter& writer)
        : m_writer(writer)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    const std::string& problem() const { return m_problem; }

protected:
    int_type overflow(int_type c) override
    {
        if (!WriteBuffered())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return WriteBuffered() ? 0 : -1; }

private:
    bool WriteBuffered()
    {
        // Once a write has failed, nothing more goes to the writer, so no later block can follow a
        // gap.
        if (!m_problem.empty())
            return false;
        try {
            m_writer.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        } catch (const FileError& error) {
            m_problem = error.reason();
            return false;
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return true;
    }

    WholeFileWriter& m_writer;
    std::string m_problem;
    std::array<char, 65536> m_buffer {};
};

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& problem)
{
    try {
        return std::unique_ptr<OutputFile>(
            new OutputFile(std::make_unique<WholeFileWriter>(path, WriteOptions { .kind = "output file" })));
    } catch (const FileError& error) {
        problem = error.reason();
        return nullptr;
    }
}

// Each member uses the one before it, so the class must declare them in this order.
OutputFile::OutputFile(std::unique_ptr<WholeFileWriter> writer)
    : m_writer(std::move(writer))
    , m_buffer(std::make_unique<WholeFileBuffer>(*m_writer))
    , m_stream(std::make_unique<std::ostream>(m_buffer.get()))
{
}

// Without Commit the writer removes its temporary file.
OutputFile::~OutputFile() = default;

bool OutputFile::Commit(std::string& problem)
{
    // The flush hands the last buffered bytes to the writer; committing first would leave them out
    // of the file.
    if (!m_stream->flush()) {
        problem = m_buffer->problem().empty() ? "the output stream failed" : m_buffer->problem();
        return false;
    }
    try {
        m_writer->Commit();
    } catch (const FileError& error) {
        problem = error.reason();
        return false;
    }
    return true;
}

} // namespace kelvane
