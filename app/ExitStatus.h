// kelvane-report's exit statuses, with the meanings its manual page gives
// them.
#pragma once

namespace kelvane {

enum class ExitStatus {
    // The report or every record was written, or the usage text or version.
    Done = 0,
    // An error while computing, output (standard output, --output, --pdf,
    // --chart) that cannot be written, or a file named on the command line
    // that another user may have planted in a shared folder.
    Failed = 1,
    // Bad arguments; a score the worksheet refuses or fewer than two of the
    // first five Indexes; a notes or batch file that cannot be read or used.
    Refused = 2,
    // A batch wrote a record for every row and refused some rows.
    RowsRefused = 3,
};

} // namespace kelvane
