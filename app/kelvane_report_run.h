// One case of kelvane-report: the notes file read into the notes box's
// lines, then Compute pressed once or --repeat times as the worksheet
// presses it, and the report lines or the records of those runs.
#pragma once

#include "TemplateForm/core/AnalysisRun.h"
#include "TemplateForm/core/ReportText.h"
#include "app/ExitStatus.h"
#include "app/kelvane_report_options.h"
#include "kelvane/Analysis.h"
#include "kelvane/RepeatAssessment.h"
#include "kelvane/RunRecordJson.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The notes box's lines for a notes file's content: the content without one
// final line end is what the box would hold; its line ends (LF or CR LF)
// separate its lines. Returns false with a message when the text would not
// fit the box, as NotesLength counts, or holds a control character other
// than a tab or a line end.
bool NotesFromFileText(const std::string& content, std::vector<std::string>& lines, std::string& message);

// What the Computes of one case produced.
struct CaseReport {
    ExitStatus status = ExitStatus::Done; // Done, or why there is nothing to write
    ReportLines lines; // the results view's lines after the last Compute
    std::vector<Json> records; // a record per Compute, for --format json and csv
    std::vector<ComputeResult> computes; // each Compute, in order
    std::optional<RepeatAssessmentResult> retest; // the repeat assessment after the last Compute
};

// Runs the command's Computes; the worksheet's messages go to `err`.
CaseReport RunOneCase(const ReportCommand& command, std::ostream& err);

// Writes the report's lines or its records in the command's format.
void WriteCaseReport(const ReportCommand& command, const CaseReport& report, std::ostream& out);

} // namespace kelvane
