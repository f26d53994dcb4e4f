// The kelvane-report command: runs Compute on scores and options given as
// arguments, exactly as the worksheet's Compute button does, and prints the
// report that the results view then holds, or the run's figures as JSON or
// CSV; with --batch, the figures of every case of a CSV file. Kept apart
// from main() so that tests can run it in-process.
//   kelvane_report_options: the arguments, read into one ReportCommand
//   kelvane_report_run:     one case's Computes and the notes file
//   kelvane_report_batch:   a batch file's rows
//   kelvane_report_output:  standard output and the --output file, checked
#pragma once

#include "app/ExitStatus.h"
#include "app/kelvane_report_options.h"
#include "app/kelvane_report_run.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kelvane {

// Runs the command: `out` receives the report lines or records, one per
// line; `err` the messages the worksheet would show, their lines separated
// by '\n', and a batch's progress when errIsTerminal. A batch read from
// standard input reads std::cin.
ExitStatus RunReportCommand(
    const ReportCommand& command, std::ostream& out, std::ostream& err, bool errIsTerminal = false);

// Parses and runs; the whole program apart from main(). Everything written
// to `out` is flushed and checked before the status is returned.
ExitStatus RunKelvaneReport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
    bool errIsTerminal = false);

} // namespace kelvane
