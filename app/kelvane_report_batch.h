// kelvane-report --batch: the batch file opened and checked, its rows run
// and written, the progress line on a terminal, and the closing line that
// counts the refused rows.
#pragma once

#include "app/ExitStatus.h"
#include "app/kelvane_report_options.h"

#include <functional>
#include <iosfwd>

namespace kelvane {

// Runs the batch of `command`, reading standard input from `in` when the
// batch file is "-", writing records to `out` and messages (and, when
// errIsTerminal, the progress) to `err`. Once every record is written,
// finishOutput puts them in place (flushes standard output, commits the
// --output file; on failure it names the output and the reason): only
// then does the closing line count the refused rows, which have their
// error records only in an output that was written.
ExitStatus RunBatchCommand(const ReportCommand& command, std::istream& in, std::ostream& out,
    std::ostream& err, bool errIsTerminal, const std::function<bool()>& finishOutput);

} // namespace kelvane
