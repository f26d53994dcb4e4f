// Where kelvane-report writes, and the check that everything arrived:
// standard output as a stream over its file descriptor that remembers why a
// write failed, and the --output file, which appears only when complete.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

namespace kelvane {

// A buffered stream buffer over a file descriptor it does not own. A write
// that fails puts the stream into its failed state, and the reason stays
// with the buffer. What is still buffered when it is destroyed is dropped:
// its owner flushes and checks.
class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor);
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    int descriptor() const { return m_descriptor; }
    // The errno of the first write that failed; 0 while none has.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool WriteBuffered();

    int m_descriptor;
    int m_error = 0;
    std::array<char, 65536> m_buffer {};
};

// Why writing to `out` failed, for a message: the system's reason when the
// stream writes through a DescriptorBuffer.
std::string WriteFailureReason(const std::ostream& out);

class WholeFileBuffer;
class WholeFileWriter;

// The --output file, written through the program's whole-file writer: a
// regular file (or one that does not exist yet) appears only when complete
// and keeps the mode of the file it replaces (a new one is private to its
// owner); through a symbolic link, the file it names; a device or a pipe is
// written in place.
class OutputFile {
public:
    // Nothing when the file cannot be written, with the reason in `problem`.
    static std::unique_ptr<OutputFile> Open(const std::string& path, std::string& problem);
    ~OutputFile(); // the file stays as it was unless committed

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::ostream& stream() { return *m_stream; }
    // Puts the complete output in place; false with the reason.
    bool Commit(std::string& problem);

private:
    explicit OutputFile(std::unique_ptr<WholeFileWriter> writer);

    std::unique_ptr<WholeFileWriter> m_writer;
    std::unique_ptr<WholeFileBuffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
};

} // namespace kelvane
