/*
 * Turns the argument list into a ReportCommand ready to run, or into a help, version or
 * usage-error result. MakeApp ties each CLI11 option to a field of TypedArguments, parsing fills
 * those fields with the text as typed, and CommandFromArguments then checks the text and builds
 * the command. CLI11 writes through references, so the TypedArguments object must live as long as
 * the app. The checks run in a fixed order and the first problem ends them; later ones rely on
 * what earlier ones settled, above all batch or single case and the output format.
 */
#include "app/kelvane_report_options.h"

#include "distrib/UniformStep.h"
#include "kelvane/CaseOptions.h"
#include "settings/Settings.h"

#ifdef KELVANE_REPORT_FILES
#include "app/kelvane_report_files.h"
#endif

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <tuple>

namespace kelvane {
namespace {

// The error message is built from this constant, but the help text of --repeat spells the limit
// out, so the two must be changed together.
constexpr int kMaxRepeat = 1000;

// Every option as typed, before its checks. A new option is a field here, a
// line in DeclareOptions and its check in CommandFromArguments.
struct TypedArguments {
    // Values stay text here so that the refusals can quote what was typed. An empty text does not
    // tell whether its option was given; that is asked of the CLI::App.
    std::string scores;
    std::string batch;
    std::string differences;
    // Text although it is declared as a flag, because it may carry a value, as in --bonferroni=no.
    // The bare flag's text takes the same way through SetCaseOption.
    std::string bonferroni;
    std::string criterion;
    std::string notes;
    std::string repeat;
    bool decimalComma = false;
    bool csvDecimalComma = false;
    std::string format;
    std::string output;
    std::string startState;
    bool quiet = false;
    std::string pdf;
    std::string chart;
    std::string retest;
    std::string retestData;
    std::string changeMethod;
};

const char* const kDescription
    = R"(Presses Kelvane's Compute for the six RBANS Index scores given and prints the
report that the results window then holds, one report line per line; or
writes the run's figures as JSON or CSV; or, with --batch, the figures of
every case of a CSV file, one record per row.)";

// The exit statuses are written out by hand, and nothing here ties them to the ExitStatus values
// that main returns, so a change to either needs the other.
const char* const kFooter = R"(Every case starts as a freshly started program: the random stream begins at
its start state (or at --start-state). The tool reads and writes no data file.

Exit status: 0 when the report or every record is written; 2 for bad
arguments, a score that the worksheet refuses or fewer than two of the first
five Indexes (the worksheet's message goes to standard error), a repeat
assessment refused, or a notes, batch or retest data file that cannot be
read or used; 3 when a batch wrote every row but
refused some (their records hold an error); 1 for an error while computing
or output that cannot be written (standard output, --output, --pdf,
--chart).)";

// A document as installed beside the manual page, for the help to name: the
// help is read where the program is installed, not in its source tree.
std::string InstalledDocument(const char* name)
{
    return KelvaneDocFolder() + "/" + name;
}

// Binds options to fields and checks no value: with text fields CLI11 has nothing to convert, so a
// bad value reaches CommandFromArguments and gets its message there. The line breaks in the help
// texts are set by hand to fit beside the name column that MakeApp makes 24 wide.
void DeclareOptions(CLI::App& app, TypedArguments& typed)
{
    app.add_option("--scores", typed.scores,
           "The six score fields in Index order: Immediate Memory,\n"
           "Visuospatial/Constructional, Language, Attention,\n"
           "Delayed Memory, Total Scale. Leave a text empty for an\n"
           "Index without a score (--scores 85,,92,104,96,). Each\n"
           "text is read as the worksheet reads a typed score: at\n"
           "most 6 characters, digits with one optional '.' and an\n"
           "optional leading '-'.")
        ->type_name("IM,VC,La,At,DM,TS");
    app.add_option("--batch", typed.batch,
           "Compute every row of a CSV file ('-': standard input)\n"
           "with a header row naming its columns: IM, VC, La, At,\n"
           "DM, TS (any letter case; an empty cell is a missing\n"
           "Index), an optional id, and optional differences,\n"
           "bonferroni and criterion columns that override the\n"
           "options below for their row, with the values these\n"
           "options take. Comma or semicolon separated (then a\n"
           "score may have a decimal comma), UTF-8 with or\n"
           "without a byte-order mark. See\n"
               + InstalledDocument("batch.md") + ".")
        ->type_name("FILE");
    app.add_option("--differences", typed.differences,
           "Base the analysis of differences on PAIRWISE\n"
           "comparisons or on DEVIATIONS from the case's mean\n"
           "Index score (default: deviations; any letter case).")
        ->type_name("pairwise|deviations");
    app.add_flag("--bonferroni", typed.bonferroni,
        "Apply the sequential Bonferroni correction (default:\n"
        "not applied). --bonferroni=yes|no takes the values\n"
        "of a batch's bonferroni cell.");
    app.add_option("--criterion", typed.criterion,
           "Criterion for an abnormally low score or large\n"
           "difference, as the worksheet shows it: a percentage\n"
           "of the normative population, 25, 15.87, 15, 10,\n"
           "5 (default), 2 or 1, with or without '%'.")
        ->type_name("PERCENT");
    // Built in pieces because the document formats exist only in a build with
    // KELVANE_REPORT_FILES. Other builds leave them out of the help, yet CommandFromArguments
    // still knows their names, to say that Qt is needed.
    std::string formatHelp = "What to write: the TEXT report (the default for one\n"
                             "case), the figures as JSON (one object per line) or as\n"
                             "CSV (the default for a batch). The figures are those\n"
                             "of the Compute at full precision; see\n"
        + InstalledDocument("json-schema.md") + ".";
#ifdef KELVANE_REPORT_FILES
    formatHelp += "\nODT or HTML: a document for a letter, an OpenDocument\n"
                  "text or a standalone HTML page: a summary of each\n"
                  "report in plain sentences, then each report's text in\n"
                  "a monospaced block followed by its profile chart (all\n"
                  "the reports of --repeat in one document). One case\n"
                  "only; needs no display.";
#endif
    app.add_option("--format", typed.format, formatHelp)
#ifdef KELVANE_REPORT_FILES
        ->type_name("text|json|csv|odt|html");
#else
        ->type_name("text|json|csv");
#endif
    app.add_option("--output", typed.output,
           "Write to FILE instead of standard output ('-':\n"
           "standard output); the file appears only when the\n"
           "output is complete. Never the --batch file itself.")
        ->type_name("FILE");
    app.add_option("--notes", typed.notes,
           "The user's notes for the text report: the file's lines\n"
           "as the notes box would hold them. One final line end\n"
           "is not part of the notes; the rest must fit the box's\n"
           "250 characters, counted as the box counts them (a line\n"
           "break and a character beyond the Basic Multilingual\n"
           "Plane counting two).")
        ->type_name("FILE");
    app.add_option("--repeat", typed.repeat,
           "Press Compute N times (1 to 1000, default 1). The\n"
           "reports accumulate as in the results window, each\n"
           "after a separator, and the Monte Carlo base rates\n"
           "continue the random stream.")
        ->type_name("N");
    app.add_flag("--decimal-comma", typed.decimalComma,
        "Print the text report's numbers with a decimal comma,\n"
        "as the desktop program does under regional settings\n"
        "that use one (default: a decimal point).");
    app.add_flag("--csv-decimal-comma", typed.csvDecimalComma,
        "Write CSV as spreadsheets under a decimal-comma locale\n"
        "(German, for one) read it: semicolons between the\n"
        "cells and numbers with a decimal comma (default:\n"
        "commas and a decimal point).");
    // The limits in this text are typed by hand, while ParseStartState takes them from
    // kUniformModulus1 - 1 and kUniformModulus2 - 1; keep them equal.
    app.add_option("--start-state", typed.startState,
           "Start the random stream at the generator state S1,S2\n"
           "instead of the program's start state, for replications\n"
           "(S1 from 1 to 2147483562, S2 from 1 to 2147483398).")
        ->type_name("S1,S2");
    app.add_option("--retest", typed.retest,
           "Also assess change: the six score fields of a second\n"
           "occasion, as --scores gives the first. The text report\n"
           "ends with the REPEAT ASSESSMENT section, the JSON\n"
           "record holds a retest object. See\n"
               + InstalledDocument("retest-data.md") + ".")
        ->type_name("IM,VC,La,At,DM,TS");
    app.add_option("--retest-data", typed.retestData,
           "The retest data set (a JSON file of at most 64 KiB)\n"
           "whose means, SDs and test-retest correlations the\n"
           "practice and regression methods use; for a batch, the\n"
           "set of rows without a retest_data cell (and not rci).")
        ->type_name("FILE");
    app.add_option("--change-method", typed.changeMethod,
           "How change is judged: RCI (reliable change from the\n"
           "normative model, no data set), PRACTICE (reliable\n"
           "change adjusted for the data set's practice effect) or\n"
           "REGRESSION (the second score predicted from the first\n"
           "in the data set). Default: rci without --retest-data,\n"
           "regression with it.")
        ->type_name("rci|practice|regression");
    app.add_flag("--quiet", typed.quiet, "Show no batch progress on standard error.");
#ifdef KELVANE_REPORT_FILES
    // This option and --chart are declared only here, so in a build without KELVANE_REPORT_FILES
    // they end up among the unexpected arguments.
    app.add_option("--pdf", typed.pdf,
           "Also write the text report to FILE as a PDF: its pages\n"
           "laid out as the desktop program prints them, then a\n"
           "page with the profile chart of the last Compute, as the\n"
           "results window's Save as PDF... writes it. Needs no\n"
           "display.")
        ->type_name("FILE");
    app.add_option("--chart", typed.chart,
           "Also write the profile chart of the last Compute to\n"
           "FILE, as a PNG image, an SVG drawing or a one-page PDF\n"
           "by the name's extension. Needs no display.")
        ->type_name("FILE.png|FILE.svg|FILE.pdf");
#endif
}

// The help text as the command has always begun it: the usage lines, then
// what the command does, then the options.
class ReportHelpFormatter final : public CLI::Formatter {
public:
    // Empty because CLI11 would put the description ahead of the usage lines; make_usage adds it
    // after them instead.
    std::string make_description(const CLI::App*) const override { return ""; }
    std::string make_usage(const CLI::App*, std::string) const override
    {
        return std::string("Usage: kelvane-report --scores IM,VC,La,At,DM,TS [options]\n"
                           "       kelvane-report --batch FILE [options]\n\n")
            + kDescription + "\n";
    }
};

// The application object whose help text and parsing the command uses.
std::unique_ptr<CLI::App> MakeApp(TypedArguments& typed)
{
    auto app = std::make_unique<CLI::App>(kDescription, "kelvane-report");
    // Replaces CLI11's own help flag, which also answers to -h, so -h is treated as an unexpected
    // argument.
    app->set_help_flag("--help", "Show this text.");
    app->set_version_flag("--version", ReportVersionText(), "Show the program's version.");
    app->footer(kFooter);
    auto formatter = std::make_shared<ReportHelpFormatter>();
    formatter->column_width(24);
    app->formatter(formatter);
    // Repeated options are counted and refused after parsing with the
    // option's own name, flags as well as options with values.
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Arguments that belong to no option are listed after parsing, in the
    // order given.
    app->allow_extras();
    // Has to follow the option_defaults call: CLI11 copies the defaults into an option at the
    // moment it is added, so options declared earlier would keep the policy that makes a repeat a
    // parse error.
    DeclareOptions(*app, typed);
    return app;
}

// A whole number from `low` to `high` written with digits only.
bool ParseBoundedInteger(const std::string& text, long long low, long long high, long long& value)
{
    // The length limit keeps std::stoll from throwing: twelve digits reach 999999999999 at most,
    // which fits a long long. Signs and spaces are refused as non-digits, and leading zeros count
    // towards the twelve.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Set before the range is checked, so a caller may use the value only when the result is true.
    value = std::stoll(text);
    return value >= low && value <= high;
}

bool ParseBoundedInteger(const std::string& text, int low, int high, int& value)
{
    // A long long as the last argument selects the overload above; passing the int itself would
    // call this function again without end.
    long long wide = 0;
    const bool ok = ParseBoundedInteger(text, low, high, wide);
    // May cut off a number that does not fit an int, such as 999999999999. That happens only when
    // ok is false, since a value within low and high fits.
    value = static_cast<int>(wide);
    return ok;
}

// Seeds inside the components' cycles: from 1 to the modulus less one.
bool ParseStartState(const std::string& text, UniformState& state)
{
    // Exactly two parts are needed: 5 gives one and 5,6,7 gives three, and both are refused. An
    // empty part, as in 5, fails as a number.
    const std::vector<std::string> parts = SplitAt(text, ',');
    long long seed1 = 0;
    long long seed2 = 0;
    if (parts.size() != 2 || !ParseBoundedInteger(parts[0], 1, kUniformModulus1 - 1, seed1)
        || !ParseBoundedInteger(parts[1], 1, kUniformModulus2 - 1, seed2))
        return false;
    // Assigned only after both seeds have passed, so a refused text leaves the state as it was.
    // The range checks come first because the casts to 32 bits would otherwise hide a seed that is
    // too large.
    state = { static_cast<std::int32_t>(seed1), static_cast<std::int32_t>(seed2) };
    return true;
}

// Both names the same file, through links too: the same device and inode.
bool SameFile(const std::string& first, const std::string& second)
{
    // A name that stat cannot reach, be it empty or a file not yet created, makes the answer
    // false. A new output file therefore never counts as the batch file.
    struct stat a { };
    struct stat b { };
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// Sets one of the options a batch's columns set too, by their shared rule.
std::optional<UsageError> SetOption(
    CaseOption option, const char* name, const std::string& typed, ReportOptions& options)
{
    if (SetCaseOption(option, typed, options))
        return std::nullopt;
    return UsageError { std::string(name) + " takes " + CaseOptionValues(option) + ", not " + typed };
}

// Fills the command step by step and returns it only when every check has passed; on a problem the
// half-filled command is dropped. The app must already have parsed into the same typed object,
// because the counts come from one and the texts from the other.
std::variant<ReportCommand, UsageError> CommandFromArguments(const CLI::App& app, const TypedArguments& typed)
{
    // Comes first so that a misspelled option is named itself. With --score 85,,92,104,96, the
    // later checks would only say that --scores or --batch is required.
    if (!app.remaining().empty()) {
        std::string listed;
        for (const std::string& argument : app.remaining())
            listed += " " + argument;
        return UsageError { std::string(
                                app.remaining().size() > 1 ? "unexpected arguments:" : "unexpected argument:")
            + listed };
    }
    // Works because of the TakeLast policy, under which CLI11 accepts a repeat and still counts
    // it. For --quiet --quiet the count is 2, and the message names --quiet.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1)
            return UsageError { option->get_name() + " is given more than once" };
    // An option this build does not declare (--pdf without Qt) is not given.
    const auto given = [&](const char* name) {
        // Counting rather than looking at the text tells an option given with an empty text from
        // one left out, which the file name checks below depend on.
        const CLI::Option* option = app.get_option_no_throw(name);
        return option != nullptr && option->count() > 0;
    };

    ReportCommand command;
    // Equal answers mean both or neither, and the inner choice tells the two apart; past this
    // point exactly one is given.
    if (given("--scores") == given("--batch"))
        return UsageError { given("--scores") ? "--scores and --batch exclude each other"
                                              : "--scores or --batch is required" };
    if (given("--scores")) {
        // Empty parts are kept, so 85,,92,104,96, gives six texts with the second and the sixth
        // empty. Without the last comma there are five, which is refused.
        const std::vector<std::string> texts = SplitAt(typed.scores, ',');
        if (texts.size() != kIndexCount)
            return UsageError { "--scores takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not "
                + std::to_string(texts.size()) };
        // The destination is an array of kIndexCount texts, so the size check above is what keeps
        // this copy within it.
        std::copy(texts.begin(), texts.end(), command.scores.begin());
    } else {
        // A non-empty batchFile is what marks a command as a batch from here on, so an empty name
        // would pass for a single case without scores.
        if (typed.batch.empty())
            return UsageError { "--batch needs a file name" };
        command.batchFile = typed.batch;
    }
    // An option that is not given is skipped and leaves the default in ReportOptions alone. The
    // tuples hold pointers to the typed texts, which outlive the loop.
    for (const auto& [option, name, typedValue] :
        { std::tuple { CaseOption::Differences, "--differences", &typed.differences },
            { CaseOption::Bonferroni, "--bonferroni", &typed.bonferroni },
            { CaseOption::Criterion, "--criterion", &typed.criterion } })
        if (given(name))
            if (const std::optional<UsageError> problem
                = SetOption(option, name, *typedValue, command.options))
                return *problem;
    if (given("--notes")) {
        if (typed.notes.empty())
            return UsageError { "--notes needs a file name" };
        command.notesFile = typed.notes;
    }
    if (given("--repeat") && !ParseBoundedInteger(typed.repeat, 1, kMaxRepeat, command.repeat))
        return UsageError { "--repeat takes a whole number from 1 to " + std::to_string(kMaxRepeat) + ", not "
            + typed.repeat };
    command.decimalComma = typed.decimalComma;

    const bool batch = !command.batchFile.empty();
    // The default has to suit the kind of run, as a batch cannot write the text report. The checks
    // below test this settled format, so --batch FILE --csv-decimal-comma passes without --format.
    command.format = batch ? OutputFormat::Csv : OutputFormat::Text;
    // Format names are compared exactly, in lower case: JSON is refused where json is taken.
    if (given("--format")) {
        if (typed.format == "text")
            command.format = OutputFormat::Text;
        else if (typed.format == "json")
            command.format = OutputFormat::Json;
        else if (typed.format == "csv")
            command.format = OutputFormat::Csv;
#ifdef KELVANE_REPORT_FILES
        else if (typed.format == "odt")
            command.format = OutputFormat::Odt;
        else if (typed.format == "html")
            command.format = OutputFormat::Html;
        else
            return UsageError { "--format takes text, json, csv, odt or html, not " + typed.format };
#else
        // The documents hold the profile chart, which only a build with
        // Qt draws.
        else if (typed.format == "odt" || typed.format == "html")
            return UsageError { "--format " + typed.format + " needs a kelvane-report built with Qt" };
        else
            return UsageError { "--format takes text, json or csv, not " + typed.format };
#endif
    }
    // WritesRecords holds for JSON and CSV alone, so this turns away odt and html for a batch as
    // well as text.
    if (batch && !WritesRecords(command.format))
        return UsageError { "--batch writes csv or json, not the text report" };
    if (batch && given("--repeat"))
        return UsageError { "--repeat is for one case; every row of a batch is computed once" };
    // Only the record formats refuse these two options; odt and html accept them as text does.
    if (WritesRecords(command.format)) {
        for (const char* textOnly : { "--notes", "--decimal-comma" })
            if (given(textOnly))
                return UsageError { std::string(textOnly) + " is for the text report only" };
    }
    if (given("--csv-decimal-comma") && command.format != OutputFormat::Csv)
        return UsageError { "--csv-decimal-comma is for CSV output only" };
    command.csvConvention = typed.csvDecimalComma ? CsvConvention::DecimalComma : CsvConvention::DecimalPoint;
    if (given("--output")) {
        if (typed.output.empty())
            return UsageError { "--output needs a file name" };
        // A dash leaves outputFile empty, which is how the command says standard output.
        if (typed.output != "-")
            command.outputFile = typed.output;
        // A batch read from standard input has no name to compare, and an output to standard
        // output has an empty one, for which SameFile is false. Links are followed, so another
        // name for the batch file is refused too.
        if (batch && command.batchFile != "-" && SameFile(command.outputFile, command.batchFile))
            return UsageError { "--output " + typed.output + " names the batch file " + command.batchFile
                + " itself" };
    }
    // ParseStartState runs only when the option is given; otherwise start keeps
    // kUniformStartState.
    if (given("--start-state") && !ParseStartState(typed.startState, command.start))
        return UsageError { "--start-state takes S1,S2 with S1 a whole number from 1 to "
            + std::to_string(kUniformModulus1 - 1) + " and S2 one from 1 to "
            + std::to_string(kUniformModulus2 - 1) + ", not " + typed.startState };
    command.quiet = typed.quiet;
    if (given("--retest")) {
        if (batch)
            return UsageError {
                "--retest is for one case; a batch gives the second occasion in columns IM2 .. TS2"
            };
        const std::vector<std::string> texts = SplitAt(typed.retest, ',');
        if (texts.size() != kIndexCount)
            return UsageError { "--retest takes exactly six comma-separated texts (IM,VC,La,At,DM,TS), not "
                + std::to_string(texts.size()) };
        // Tested against the settled format; a single case gets CSV only by asking for it, so
        // --retest without --format passes.
        if (command.format == OutputFormat::Csv)
            return UsageError { "--retest writes the text report or json, not csv" };
        // The optional must hold an array before the copy can write into it. Its being set is also
        // what tells the check on --retest-data and --change-method that a second occasion exists.
        command.retest.emplace();
        std::copy(texts.begin(), texts.end(), command.retest->begin());
    }
    if (given("--retest-data")) {
        if (typed.retestData.empty())
            return UsageError { "--retest-data needs a file name" };
        command.retestDataFile = typed.retestData;
    }
    if (given("--change-method")) {
        // An unknown name comes back unset and is refused at once. Past this block an unset method
        // therefore means that the option was not given.
        command.changeMethod = ChangeMethodNamed(typed.changeMethod);
        if (!command.changeMethod)
            return UsageError { "--change-method takes rci, practice or regression, not "
                + typed.changeMethod };
    }
    // A batch is let through because its rows bring the second occasion in their own columns. The
    // test reads command.retest, so it has to stay after the --retest block.
    if (!batch && !command.retest) {
        for (const char* retestOnly : { "--retest-data", "--change-method" })
            if (given(retestOnly))
                return UsageError { std::string(retestOnly) + " needs --retest" };
    }
    // Both options follow the same rules, so one loop serves them, writing through a pointer to
    // the command's own field. Where they are not declared, given is false and both paths stay
    // empty.
    for (const auto& [name, typedPath, path] : { std::tuple { "--pdf", &typed.pdf, &command.pdfFile },
             { "--chart", &typed.chart, &command.chartFile } }) {
        if (!given(name))
            continue;
        if (typedPath->empty())
            return UsageError { std::string(name) + " needs a file name" };
        if (batch || WritesRecords(command.format))
            return UsageError { std::string(name) + " is for the text report of one case" };
        *path = *typedPath;
    }
#ifdef KELVANE_REPORT_FILES
    // IsChartFileName comes from a header included only in this build. Elsewhere --chart is not
    // declared, so chartFile is empty and there is nothing to check.
    if (!command.chartFile.empty() && !IsChartFileName(command.chartFile))
        return UsageError { "--chart takes a file name ending in .png, .svg or .pdf, not "
            + command.chartFile };
#endif
    return command;
}

} // namespace

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        // For a,,b the parts are a (start 0, end 1), an empty one (start 2, end 2) and b (start 3,
        // no separator left). An empty text gives one empty part.
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        // May equal the text's length when the separator is last. There substr gives an empty part
        // rather than throwing, so a, yields a and an empty text.
        start = end + 1;
    }
}

ParsedArguments ParseReportArguments(const std::vector<std::string>& arguments)
{
    // Declared before the app, which holds references to its fields and so must be destroyed
    // first.
    TypedArguments typed;
    const std::unique_ptr<CLI::App> app = MakeApp(typed);
    // CLI11 reads the arguments from last to first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        // CLI11 reports help and version by throwing. Both types derive from ParseError, so their
        // handlers must stand before the general one. They also return before CommandFromArguments
        // runs, so --help is answered even beside a --scores with too few texts.
        app->parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return HelpRequest {};
    } catch (const CLI::CallForVersion&) {
        return VersionRequest {};
    } catch (const CLI::ParseError& error) {
        return UsageError { error.what() };
    }
    // A variant does not convert to a wider one by itself, so the alternative held, command or
    // error, is taken out and wrapped again as ParsedArguments.
    return std::visit(
        [](auto&& parsed) -> ParsedArguments { return parsed; }, CommandFromArguments(*app, typed));
}

std::string ReportUsageText()
{
    // Nothing is parsed into this object; MakeApp needs it only to bind the options. Using the
    // same MakeApp keeps the help in step with what is accepted.
    TypedArguments typed;
    return MakeApp(typed)->help();
}

std::string ReportVersionText()
{
    return "kelvane-report " + KelvaneVersion();
}

} // namespace kelvane
