/*
 * Turns one parsed command into report lines or JSON records, and writes them in the chosen
 * format. RunOneCase checks the notes, the score texts and the retest data before the first
 * Compute, and a refusal at any step returns early with its status. Each Compute hands its end
 * state to the next through the shared request, and the repeat assessment follows the last one.
 * Lines of finished runs stay in the report when a later run fails, and WriteCaseReport does not
 * look at the status, so its caller has to.
 */
#include "app/kelvane_report_run.h"

#include "TemplateForm/core/NotesLength.h"
#include "app/kelvane_report_output.h"
#include "files/WholeFile.h"
#include "kelvane/Analysis.h"
#include "kelvane/RecordColumns.h"
#include "kelvane/RepeatAssessment.h"
#include "kelvane/RetestRecordJson.h"
#include "platform/Platform.h"

#include <ostream>

namespace kelvane {
namespace {

// Far more than the box's 250 characters can take; a longer file is
// refused without being read whole.
constexpr std::size_t kMaxNotesFileBytes = 1 << 20;

// The notes file's content; false with the reason when it cannot be read,
// and with planted true when another user may have put it there.
bool ReadNotesFile(const std::string& path, std::string& content, std::string& reason, bool& planted)
{
    // Only a FileError becomes a reason here; other exceptions pass through to the caller.
    try {
        content = ReadWholeFile(path, kMaxNotesFileBytes, "notes file");
        return true;
    } catch (const FileError& error) {
        reason = error.reason();
        planted = error.plantedByAnotherUser();
        return false;
    }
}

// The first control character of the text that the notes box would not
// hold as text (tab, LF and the CR of CR LF apart): C0, DEL and C1 (as
// UTF-8), as its code point; -1 when there is none.
long FirstControlCharacter(const std::string& text, long& line)
{
    line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative and the
        // test below 0x20 would match them.
        const auto c = static_cast<unsigned char>(text[i]);
        const bool crOfCrLf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        // Only LF advances the line count, so a CR without LF is reported on the line it stands
        // in. UTF-8 writes U+0080 to U+009F as C2 followed by a byte equal to the code point: C2
        // 85 returns 0x85, while C2 A9 passes.
        if (c == '\n')
            ++line;
        else if ((c < 0x20 && c != '\t' && !crOfCrLf) || c == 0x7F)
            return c;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return static_cast<unsigned char>(text[i + 1]);
    }
    // Zero cannot mean "none", since a NUL byte is itself a find and returns 0.
    return -1;
}

std::string CodePointName(long code)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string name = "U+";
    // Takes four bits at a time from the top, always giving four digits: 0x85 yields 0, 0, 8, 5,
    // hence U+0085.
    for (int shift = 12; shift >= 0; shift -= 4)
        name += digits[(code >> shift) & 0xF];
    return name;
}

} // namespace

bool NotesFromFileText(const std::string& content, std::vector<std::string>& lines, std::string& message)
{
    std::string text = content;
    // CR LF is tried first; removing only its LF would leave a lone CR, which the control
    // character check refuses. Just one line end goes, so "a\n\n" becomes "a\n".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '\n')
        text.pop_back();

    // Cleared before any return, so a refused text leaves no lines, and an empty file or a single
    // line end succeeds with none.
    lines.clear();
    if (text.empty())
        return true;
    long line = 0;
    if (const long control = FirstControlCharacter(text, line); control >= 0) {
        message = "Line " + std::to_string(line) + " of the notes holds the control character "
            + CodePointName(control) + "; the notes take text, tabs and line breaks only.";
        return false;
    }
    const int length = NotesLength(text);
    if (length > kNotesBoxLimit) {
        message = "The notes hold " + std::to_string(length)
            + " characters (a line break counting two); the notes box takes at most "
            + std::to_string(kNotesBoxLimit) + ".";
        return false;
    }
    lines = NotesLines(text);
    return true;
}

CaseReport RunOneCase(const ReportCommand& command, std::ostream& err)
{
    StreamPlatform messages(err);
    // Declared after the platform it is given, so it is destroyed first.
    PlatformScope installed(messages);
    const auto show = [&](const std::vector<ShownMessage>& shown) {
        for (const ShownMessage& message : shown)
            messages.ShowMessage(message.kind, message.text);
    };

    CaseReport report;
    // A copy, because the command is const and the notes file's lines are put into the options.
    ReportOptions options = command.options;
    if (!command.notesFile.empty()) {
        std::string content;
        std::string problem;
        bool planted = false;
        if (!ReadNotesFile(command.notesFile, content, problem, planted)) {
            err << "Cannot read the notes file " << command.notesFile << ": " << problem << '\n';
            report.status = planted ? ExitStatus::Failed : ExitStatus::Refused;
            return report;
        }
        if (!NotesFromFileText(content, options.notesLines, problem)) {
            err << command.notesFile << ": " << problem << '\n';
            report.status = ExitStatus::Refused;
            return report;
        }
    }
    // A text longer than the worksheet's fields take could never have been
    // typed into one.
    for (const std::string& text : command.scores) {
        // A changed text in the result means that the score did not fit; it is refused rather than
        // computed from the altered text.
        const LengthCheck length = CheckScoreLength(text);
        if (length.text != text) {
            show(length.messages);
            report.status = ExitStatus::Refused;
            return report;
        }
    }

    RepeatAssessmentRequest retest;
    if (command.retest) {
        retest.first = command.scores;
        retest.second = *command.retest;
        if (!command.retestDataFile.empty()) {
            try {
                retest.dataSet = ReadRetestDataFile(command.retestDataFile);
            } catch (const RetestDataError& error) {
                err << error.what() << '\n';
                report.status = ExitStatus::Refused;
                return report;
            }
        }
        // Has to follow the reading of the data file: without an explicit method, the default
        // depends on whether a data set was loaded.
        retest.method = command.changeMethod.value_or(DefaultChangeMethod(retest.dataSet.has_value()));
        retest.criterion = options.RadioGroup1;
        retest.decimalSeparator = command.decimalComma ? ',' : '.';
        retest.writeReport = command.format == OutputFormat::Text;
    }

    ComputeRequest request;
    request.scores = command.scores;
    request.options = options;
    request.start = command.start;
    request.decimalSeparator = command.decimalComma ? ',' : '.';
    try {
        for (int r = 0; r < command.repeat; ++r) {
            ComputeResult run = Compute(request);
            show(run.messages);
            if (run.outcome != RunOutcome::Completed) {
                report.status = ExitStatus::Refused;
                return report;
            }
            // Appended, so the lines of repeated Computes accumulate in run order.
            report.lines.insert(report.lines.end(), run.lines.begin(), run.lines.end());
            // The record needs the state this run started from, so it is built before
            // request.start is overwritten with run.end. The move into computes comes last because
            // it gives up the run's contents.
            if (WritesRecords(command.format))
                report.records.push_back(RunRecordJson(*run.run, run.options, request.start));
            request.start = run.end;
            request.resultsHoldLines = true;
            report.computes.push_back(std::move(run));
        }
        if (command.retest) {
            const RepeatAssessmentResult change = ComputeRepeatAssessment(retest);
            show(change.messages);
            if (!change.completed) {
                report.status = ExitStatus::Refused;
                return report;
            }
            report.lines.insert(report.lines.end(), change.lines.begin(), change.lines.end());
            // The assessment is made once per case, so with --repeat 3 all three records carry the
            // same figures. They are dereferenced only after the completed check above.
            for (Json& record : report.records)
                record["retest"] = RetestJson(*change.figures);
            report.retest = change;
        }
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
        report.status = ExitStatus::Failed;
        return report;
    }
    return report;
}

void WriteCaseReport(const ReportCommand& command, const CaseReport& report, std::ostream& out)
{
    if (command.format == OutputFormat::Text) {
        for (const std::string& line : report.lines)
            out << line << '\n';
    } else if (command.format == OutputFormat::Json) {
        for (const Json& record : report.records)
            out << JsonLine(record) << '\n';
    } else if (command.format == OutputFormat::Csv) {
        CsvRecordWriter csv(out, RecordColumns(false), command.csvConvention);
        for (const Json& record : report.records)
            csv.Write(record);
    }
}

} // namespace kelvane
