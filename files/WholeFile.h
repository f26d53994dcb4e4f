// Whole files, written so that a reader never sees half of one and read
// without trusting what lies at the path: every file Kelvane writes (the
// data file, reports, PDFs, charts) and the small files it reads whole go
// through here, every path walked by the shared-folder rule
// (files/SharedFolderRule.h). POSIX calls only, no Qt.
#pragma once

#include "files/FileDescriptor.h"
#include "files/FileError.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kelvane {

// The mode of a file that Kelvane creates: the files hold a patient's
// scores, so only their owner may read them.
inline constexpr mode_t kNewFileMode = 0600;

struct WriteOptions {
    // The file's role, named in messages: "Cannot write the <kind> <path>".
    std::string_view kind = "file";
    // A replaced file keeps its permission bits within this mask: the data
    // file, for one, never becomes more open than kNewFileMode.
    mode_t keptModeMask = 0777;
    // A named pipe that no program reads yet: wait for a reader (as a shell's
    // redirection does) or fail at once (a window must not hang).
    bool waitForPipeReader = true;
};

// Puts content at path as one whole:
// - a regular file, or no file yet: the content goes to a new temporary file
//   in the same folder (a unique name, created exclusively, never through a
//   link), is flushed to disk and renamed over path, so that a reader sees
//   the old file or the new one, never a mix, and two writers never mix
//   their contents. A new file gets kNewFileMode, a replaced one keeps its
//   mode (within options.keptModeMask) and its group where the user may
//   keep it. A file the user may
//   not write is not replaced. Should SIGINT, SIGTERM or SIGHUP end the
//   program meanwhile, the temporary file is removed first;
// - a symbolic link: the file it leads to, by the same rules; the link stays;
// - a device or a named pipe: written in place, never replaced.
// A folder, a dangling link, a loop of links, a name too long and every
// failed call throw FileError(FileAccess::Write, options.kind, path,
// reason); the file at path is then as it was.
void WriteWholeFile(const std::string& path, std::string_view content, const WriteOptions& options = {});

// WriteWholeFile for content made piece by piece (a batch's records): the
// constructor opens what path leads to (a temporary file beside a regular
// file, or the device or pipe itself), Write adds bytes, Commit finishes the
// file (flush, rename). Without Commit (a failure, an exception), the
// temporary file is removed and the file at path stays as it was; a device
// or pipe keeps what it was given. Every member throws FileError as
// WriteWholeFile does.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const std::string& path, const WriteOptions& options = {});
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The file at path opened for reading (O_RDONLY | flags), reached by the
// shared-folder rule: a link or a named pipe that another user planted in a
// folder others may write is refused. A missing file throws with code()
// ENOENT; every failure throws FileError(FileAccess::Read, kind, path,
// reason).
FileDescriptor OpenForReading(const std::string& path, std::string_view kind, int flags = 0);

// The content of the regular file at path, at most maxBytes long. The file is
// opened without waiting (a named pipe never blocks the caller) and checked
// before anything is read: a folder, a device, a pipe, a file longer than
// maxBytes and every failed call throw FileError(FileAccess::Read, kind,
// path, reason). A missing file throws with code() ENOENT (or ENOTDIR when a
// folder on the way is a file), so that callers may treat it as empty.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string_view kind = "file");

} // namespace kelvane
