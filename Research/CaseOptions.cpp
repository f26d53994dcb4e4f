/*
 * Matches option texts against fixed spellings and gives the number ReportOptions stores, or
 * nullopt when none fits. The parsers do not trim blanks, so " yes" is not matched.
 */
#include "Research/CaseOptions.h"

#include <algorithm>

namespace kelvane {
namespace {

// The percentages as the worksheet's option captions write them.
constexpr std::array<std::string_view, kCriterionCount> kCriterionTexts { "25%", "15.87%", "15%", "10%", "5%",
    "2%", "1%" };

} // namespace

std::string AsciiLowercase(std::string_view text)
{
    std::string lower(text);
    // Changes A to Z alone, whatever the locale; the bytes of other UTF-8 letters pass through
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
    // A single digit is a row number: "1" is row 1 (15.87%), while "1%" goes on to the table and
    // gives row 6. "7" and "15" match neither way.
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kCriterionCount)
        return text[0] - '0';
    for (int row = 0; row < kCriterionCount; ++row)
        if (text == kCriterionTexts[static_cast<std::size_t>(row)])
            return row;
    return std::nullopt;
}

} // namespace kelvane
