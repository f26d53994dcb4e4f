/*
 * Writes the repeat assessment as plain text lines to follow the main report.
 * RepeatAssessmentSection puts out the method and data set, the table of Indexes, the count of
 * declines with its base rate, and the profile test. HeaderLine and IndexLine build the table
 * separately, so a width changed in one must be changed in the other. Text from the data set is
 * wrapped by characters and not bytes, as it may hold UTF-8 beyond ASCII.
 */
#include "RepeatAssessment/core/RepeatAssessmentReport.h"

#include "TemplateForm/core/NormativeModel.h"
#include "numfmt/NumberFormat.h"

#include <algorithm>
#include <string_view>

namespace kelvane {
namespace {

// The section is no wider than the report above it (its widest lines, 106
// characters), so that the results window shows it without wrapping. The
// table's widest line, a regression's improvement, is 105 characters.
inline constexpr std::size_t kSectionWidth = 106;
inline constexpr int kRuleLength = 105;

std::string MethodLine(ChangeMethod method)
{
    switch (method) {
    case ChangeMethod::Rci:
        return " Method: reliable change index (normative SD 15 and the Index's reliability; no practice "
               "adjustment)";
    case ChangeMethod::Practice:
        return " Method: reliable change index adjusted for the retest sample's mean practice effect";
    case ChangeMethod::Regression:
        return " Method: regression-based change (the second score predicted from the first in the retest "
               "sample)";
    }
    return {};
}

std::string Percent(double value)
{
    // Padded to six characters, so 1.27 and 100.00 end in the same column.
    return Format("%6.2f", { value });
}

// The method must be the one that produced c, because its optional figure is read without a check.
std::string IndexLine(const std::string& label, const IndexChange& c, ChangeMethod method)
{
    std::string line = " " + label + Format("%4.0f  %5.0f %6.1f", { c.first, c.second, c.change });
    // Each branch adds ten characters, blanks for rci, so the columns after it stay in place.
    if (method == ChangeMethod::Practice)
        line += Format("  %8.2f", { *c.expectedChange });
    else if (method == ChangeMethod::Regression)
        line += Format("  %8.2f", { *c.predicted });
    else
        line += "          ";
    // The standard error stays in the JSON record: with it the table would
    // be wider than the report above it.
    line += Format(" %7.3f", { c.statistic });
    line += "  " + Percent(c.percentLower);
    // Present only for a regression; it adds 19 characters, the width of the head's "95% CI" part.
    if (c.percentLowerCi)
        line += " (" + Percent((*c.percentLowerCi)[0]) + " to " + Percent((*c.percentLowerCi)[1]) + ")";
    line += c.decline ? " declined" : c.improvement ? " improved" : "";
    return line;
}

// The number of characters of UTF-8 text.
std::size_t Columns(std::string_view text)
{
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a
    // character: a two-byte letter counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The bytes of text's first `columns` characters.
std::size_t BytesOfColumns(std::string_view text, std::size_t columns)
{
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size(); ++bytes) {
        // Stops at the first byte of the character after the wanted ones, so a cut never splits a
        // character. For a two-byte letter followed by "a", one column gives 2 bytes.
        if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80 && seen++ == columns)
            break;
    }
    return bytes;
}

// A data set's text field (up to 500 characters) after its label, wrapped at
// spaces to the section's width with its later lines under its first, a word
// longer than a line cut between characters.
void AppendWrapped(ReportLines& lines, const std::string& label, std::string_view text)
{
    // The label is counted in bytes, so it must be ASCII and shorter than the section's width; "
    // Citation: " takes 11 and leaves 95.
    const std::size_t room = kSectionWidth - label.size();
    std::string lead = label;
    while (Columns(text) > room) {
        const std::size_t end = BytesOfColumns(text, room);
        // The search starts at the byte just past the full line, so a line that ends exactly
        // before a space is kept whole.
        const std::size_t space = text.rfind(' ', end);
        // A space at the very start cannot serve as a break: it would take nothing off the text
        // and the loop would never end.
        const bool atSpace = space != std::string_view::npos && space > 0;
        std::string_view line = text.substr(0, atSpace ? space : end);
        while (!line.empty() && line.back() == ' ')
            line.remove_suffix(1);
        lines.push_back(lead + std::string(line));
        text.remove_prefix(atSpace ? space : end);
        // Drops the spaces at the break, so the next line starts with a word under the first one.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        // From the second line on, blanks as wide as the label replace it.
        lead = std::string(label.size(), ' ');
    }
    // Also writes a text that fits at once; an empty field leaves its label alone on the line.
    lines.push_back(lead + std::string(text));
}

// Text right-aligned in a column of `width` characters.
std::string Column(const std::string& text, std::size_t width)
{
    // Counts bytes, which suits the ASCII heads; text wider than the column is returned whole, not
    // cut.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The column heads over IndexLine's columns.
std::string HeaderLine(ChangeMethod method)
{
    const std::string expected = method == ChangeMethod::Practice ? "Expected"
        : method == ChangeMethod::Regression                      ? "Predicted"
                                                                  : "";
    // The widths after the name are those of IndexLine's fields: 7 for "  %5.0f", 7 for " %6.1f",
    // 10 for the expected or predicted value, 8 for the statistic and 8 for the percentage.
    std::string line = " RBANS Index" + std::string(19, ' ') + Column("First", 5) + Column("Second", 7)
        + Column("Change", 7) + Column(expected, 10)
        + Column(method == ChangeMethod::Regression ? "t" : "z", 8) + Column("% lower", 8);
    if (method == ChangeMethod::Regression)
        line += " (     95% CI     )";
    return line;
}

std::string IndexesCounted(const std::vector<int>& indexes)
{
    std::string text;
    for (int k : indexes)
        text += (text.empty() ? "" : ", ") + std::string(kIndexAbbreviations[k]);
    return text;
}

} // namespace

ReportLines RepeatAssessmentSection(const ChangeFigures& figures)
{
    NormativeModel model;
    BuildNormativeModel(model);
    const std::string percentText
        = FormatWithoutTrailingZeros(figures.criterionPercent, 2, DecimalSeparator());
    ReportLines lines;
    AppendBlankLines(lines, 2);
    lines.push_back(" REPEAT ASSESSMENT: change in the Index scores between two occasions");
    lines.push_back(MethodLine(figures.method));
    // Fields of the data set appear only when there is one; rci names the normative model instead.
    if (figures.dataSet) {
        AppendWrapped(lines, " Retest data set: ", figures.dataSet->name);
        AppendWrapped(lines, " Citation: ", figures.dataSet->citation);
        AppendWrapped(lines, " Sample: ", figures.dataSet->sample);
        AppendWrapped(lines, " Interval: ", figures.dataSet->interval);
        AppendWrapped(lines, " Forms: ", figures.dataSet->forms);
    } else {
        lines.push_back(" Retest data set: none (the normative model: mean 100 and SD 15 on both occasions)");
    }
    lines.push_back(" Options: A reliable DECLINE has been defined as a change shown by less than "
        + percentText + "% of people retested;");
    lines.push_back("          a reliable IMPROVEMENT as one shown by less than " + percentText
        + "% in the other direction.");
    lines.push_back("");
    lines.push_back(UnderscoreRule(kRuleLength));
    lines.push_back(HeaderLine(figures.method));
    lines.push_back(UnderscoreRule(kRuleLength));
    lines.push_back("");
    for (int k = 1; k <= kIndexCount; ++k) {
        // A blank line sets the Total Scale, the last Index, apart from the five that can be
        // counted.
        if (k == kIndexCount)
            lines.push_back("");
        const auto& change = figures.indexes[k - 1];
        lines.push_back(change ? IndexLine(model.IndexLabels[k], *change, figures.method)
                               : " " + model.IndexLabels[k] + "  not analysed");
    }
    lines.push_back(UnderscoreRule(kRuleLength));
    if (figures.method == ChangeMethod::Regression) {
        int df = 0;
        // Each regression change holds its own N - 2, and the last analysed Index supplies the one
        // printed: N = 50 gives 48.
        for (const auto& change : figures.indexes)
            if (change && change->df)
                df = *change->df;
        lines.push_back(" t on the retest sample's N - 2 degrees of freedom (" + Format("%d", { df })
            + " for a complete set); % lower: percentage of");
        lines.push_back(
            " people retested with a change this low or lower, with its 95% confidence interval.");
    } else {
        lines.push_back(" % lower: percentage of people retested with a change this low or lower.");
    }
    lines.push_back(" Indexes counted: the first five analysed (" + IndexesCounted(figures.indexesCounted)
        + "); the Total Scale is excluded from count.");
    lines.push_back(" NUMBER of reliable declines among the Indexes counted = "
        + Format("%2d", { figures.declineCount }));
    lines.push_back(
        " PERCENTAGE of people retested expected to show this number or more of reliable declines:");
    // The base rate is already a percentage, and six decimals keep a small error estimate from
    // printing as zero too soon.
    lines.push_back(" Percentage = " + Format("%1.2f", { figures.baseRatePercent })
        + "% (by exact integration; its error estimate " + Format("%1.6f", { figures.baseRateErrorPercent })
        + "%)");
    lines.push_back("");
    lines.push_back(
        " CHANGE PROFILE: the second occasion's scores against those expected from the first, over the");
    lines.push_back(" first five Indexes analysed:");
    lines.push_back(" Chi-square = " + Format("%1.3f", { figures.chiSquare }) + " on "
        + Format("%3d", { figures.chiSquareDf }) + " df,  p value = " + Format("%1.5f", { figures.p }));
    // p is a proportion, unlike the base rate, so it is multiplied here: 0.034 prints as 3.400%.
    lines.push_back(" Percentage of people retested expected to exhibit a more unusual change profile = "
        + Format("%1.3f", { 100 * figures.p }) + "% ");
    return lines;
}

} // namespace kelvane
