/*
 * Translates option texts into the integers ReportOptions stores, and stored values back into
 * text. SetCaseOption picks the parser for the option, and a parser that knows no such text
 * returns nullopt, so the options are written only after a match. Criterion texts are matched
 * against CriterionPercentText, which also builds the list shown in messages, so the two agree.
 */
#include "kelvane/CaseOptions.h"

#include "numfmt/NumberFormat.h"

#include <algorithm>
#include <optional>

namespace kelvane {
namespace {

std::optional<int> ParseDifferences(std::string_view text)
{
    const std::string lower = AsciiLowercase(text);
    if (lower == "pairwise")
        return 0;
    if (lower == "deviations")
        return 1;
    return std::nullopt;
}

std::optional<int> ParseBonferroni(std::string_view text)
{
    const std::string lower = AsciiLowercase(text);
    if (lower == "yes" || lower == "true" || lower == "1")
        return 1;
    if (lower == "no" || lower == "false" || lower == "0")
        return 0;
    return std::nullopt;
}

std::optional<int> ParseCriterion(std::string_view text)
{
    // Drops one sign at most: "15.87%" becomes "15.87", while "25%%" becomes "25%" and matches no
    // row.
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    // Compares texts, not numbers, so "25.0" is refused although 25 is a row. The result is the
    // row's position from 0, not the percentage.
    for (int row = 0; row < kCriterionCount; ++row)
        if (text == CriterionPercentText(row))
            return row;
    return std::nullopt;
}

} // namespace

std::string AsciiLowercase(std::string_view text)
{
    std::string lower(text);
    // The explicit A to Z range ignores the locale and leaves the bytes of non-ASCII letters
    // unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return lower;
}

std::string DifferencesName(const ReportOptions& options)
{
    return options.Pairs_vs_Deviations == 0 ? "pairwise" : "deviations";
}

// "15.87", "25": the percentages have at most two decimals.
std::string CriterionPercentText(int row)
{
    // A negative row turns into a huge index, so at() throws std::out_of_range for it as for one
    // past the end.
    return FormatWithoutTrailingZeros(kCriterionPercents.at(static_cast<std::size_t>(row)), 2, '.');
}

std::string CaseOptionValues(CaseOption option)
{
    switch (option) {
    case CaseOption::Differences:
        return "pairwise or deviations";
    case CaseOption::Bonferroni:
        return "yes or no (true or false, 1 or 0)";
    case CaseOption::Criterion:
        break;
    }
    std::string values;
    // The last row is joined with " or " and the others with commas, as in "5, 2 or 1".
    for (int row = 0; row < kCriterionCount; ++row)
        values += (row == 0 ? "" : row + 1 == kCriterionCount ? " or " : ", ") + CriterionPercentText(row);
    return values + " (a percentage, with or without %)";
}

bool SetCaseOption(CaseOption option, std::string_view text, ReportOptions& options)
{
    std::optional<int> value;
    int* field = nullptr;
    switch (option) {
    case CaseOption::Differences:
        value = ParseDifferences(text);
        field = &options.Pairs_vs_Deviations;
        break;
    case CaseOption::Bonferroni:
        value = ParseBonferroni(text);
        field = &options.Bonferroni;
        break;
    case CaseOption::Criterion:
        value = ParseCriterion(text);
        field = &options.RadioGroup1;
        break;
    }
    if (!value)
        return false;
    *field = *value;
    return true;
}

} // namespace kelvane
