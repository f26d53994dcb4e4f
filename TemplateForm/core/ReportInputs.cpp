/*
 * Writes the opening of a report as lines appended to the caller's list: an optional separator,
 * the title and citation, the notes and the options in force. The options shown are worded from
 * ReportOptions alone, so the same options must have driven the computations for the header to
 * match the figures below it.
 */
#include "TemplateForm/core/ReportInputs.h"

#include "TemplateForm/core/NormativeModel.h"
#include "settings/Settings.h"

#include <array>
#include <cassert>

namespace kelvane {
namespace {

// Each text is part of a sentence finished in AppendOptions: lowScoreLine runs on into "the
// population.", and percentageLine ends the sentence begun by the deviation or pairwise line.
// Rewording one means checking its neighbour.
struct CriterionWording {
    const char* lowScoreLine;
    const char* percentageLine;
};

// By RadioGroup1 item. The low-score lines of rows 1, 2 and 5 have no
// trailing blank, the others have one; the report has always shown them so.
const std::array<CriterionWording, kCriterionCount> kCriterionWording { {
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 25% of ",
        "          25% of the population, regardless of sign." },
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 15.87% of",
        "          15.87% of the population, regardless of sign." },
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 15% of",
        "          15% of the population, regardless of sign." },
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 10% of ",
        "          10% of the population, regardless of sign." },
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 5% of ",
        "          5% of the population, regardless of sign." },
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 2% of",
        "          2% of the population, regardless of sign." },
    { " Options: An abnormally LOW score has been defined as a score exhibited by less than 1% of ",
        "          1% of the population, regardless of sign." },
} };

void AppendSeparator(ReportLines& lines)
{
    AppendBlankLines(lines, 3);
    // Builds one string of 103 dashes, not 103 lines.
    lines.emplace_back(103, '-');
    AppendBlankLines(lines, 1);
}

void AppendTitle(ReportLines& lines)
{
    AppendBlankLines(lines, 1);
    lines.push_back(AppTitle);
    AppendBlankLines(lines, 1);
    lines.emplace_back(" THIS PROGRAM IMPLEMENTS METHODS DEVELOPED IN THE FOLLOWING PAPER:");
    lines.push_back(CitationLine1);
    lines.push_back(CitationLine2);
    AppendBlankLines(lines, 1);
}

// Without notes, nothing is written, not even the caption. The early return also guards front(),
// which needs at least one line.
void AppendNotes(ReportLines& lines, const ReportOptions& options)
{
    if (options.notesLines.empty())
        return;
    // The first note shares the caption's line; later ones go on lines of their own, indented by
    // 15 blanks.
    lines.push_back(" " + options.notesCaption + " " + options.notesLines.front());
    for (std::size_t i = 1; i < options.notesLines.size(); ++i)
        lines.push_back(std::string(15, ' ') + options.notesLines[i]);
    lines.emplace_back(" ");
}

// Words the three option groups. For the first two, only the value 1 selects the deviation or
// Bonferroni wording, and any other value gets the alternative, the same test that
// AppendReportDifferences uses to choose its sections.
void AppendOptions(ReportLines& lines, const ReportOptions& options)
{
    const bool deviations = options.Pairs_vs_Deviations == 1;
    lines.emplace_back(" INPUTS:");
    lines.emplace_back(deviations
            ? " Options: Analysis of Index scores is based on DEVIATIONS from the case's mean Index score"
            : " Options: Analysis of the case's Index scores is based on PAIRWISE comparisons");
    AppendBlankLines(lines, 1);
    lines.emplace_back(options.Bonferroni == 1
            ? " Options: A sequential Bonferroni correction IS applied when "
              "testing for reliabilty of differences"
            : " Options: A sequential Bonferroni correction is NOT applied when "
              "testing for reliabilty of differences");
    AppendBlankLines(lines, 1);

    // A precondition on the caller: the item indexes the table directly, and assert has no effect
    // in builds that define NDEBUG.
    assert(options.RadioGroup1 >= 0 && options.RadioGroup1 < kCriterionCount);
    // Rows must keep the order of the model's CriterionTable. Item 4, the default, prints 5% here
    // and has the one-tailed cut-off -1.644854 there.
    const CriterionWording& wording = kCriterionWording[static_cast<std::size_t>(options.RadioGroup1)];
    lines.emplace_back(wording.lowScoreLine);
    lines.emplace_back("          the population.");
    lines.emplace_back(deviations
            ? " Options: An abnormally large DEVIATION score has been defined as a deviation "
              "exhibited by less than "
            : " Options: An abnormally large PAIRWISE difference has been defined as a "
              "difference exhibited by less than ");
    // The same percentage ends both wordings, and "regardless of sign" agrees with the two-tailed
    // large_cutoff of the criterion row.
    lines.emplace_back(wording.percentageLine);
    AppendBlankLines(lines, 2);
}

} // namespace

void AppendReportInputs(ReportLines& lines, bool viewHoldsText, const ReportOptions& options)
{
    // Must run before the title is added; a first report in an empty view starts directly with its
    // title block.
    if (viewHoldsText)
        AppendSeparator(lines);
    AppendTitle(lines);
    AppendNotes(lines, options);
    AppendOptions(lines, options);
}

} // namespace kelvane
