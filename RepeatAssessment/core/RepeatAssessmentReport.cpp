#include "RepeatAssessment/core/RepeatAssessmentReport.h"

#include "TemplateForm/core/NormativeModel.h"
#include "numfmt/NumberFormat.h"

namespace kelvane {
namespace {

inline constexpr int kRuleLength = 111;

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
    return Format("%6.2f", { value });
}

std::string IndexLine(const std::string& label, const IndexChange& c, ChangeMethod method)
{
    std::string line = " " + label + Format("%6.0f  %6.0f  %7.1f", { c.first, c.second, c.change });
    if (method == ChangeMethod::Practice)
        line += Format("  %8.2f", { *c.expectedChange });
    else if (method == ChangeMethod::Regression)
        line += Format("  %8.2f", { *c.predicted });
    else
        line += "          ";
    line += Format("  %6.2f  %7.3f", { c.standardError, c.statistic });
    line += "  " + Percent(c.percentLower);
    if (c.percentLowerCi)
        line += " (" + Percent((*c.percentLowerCi)[0]) + " to " + Percent((*c.percentLowerCi)[1]) + " )";
    line += c.decline ? "  reliable decline" : c.improvement ? "  reliable improvement" : "";
    return line;
}

// Text right-aligned in a column of `width` characters.
std::string Column(const std::string& text, std::size_t width)
{
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// The column heads over IndexLine's columns.
std::string HeaderLine(ChangeMethod method)
{
    const std::string expected = method == ChangeMethod::Practice ? "Expected"
        : method == ChangeMethod::Regression                      ? "Predicted"
                                                                  : "";
    std::string line = " RBANS Index" + std::string(20, ' ') + Column("First", 6) + Column("Second", 8)
        + Column("Change", 9) + Column(expected, 10) + Column("SE", 8)
        + Column(method == ChangeMethod::Regression ? "t" : "z", 9) + Column("% lower", 8);
    if (method == ChangeMethod::Regression)
        line += " (     95% CI      )";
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
    if (figures.dataSet) {
        lines.push_back(" Retest data set: " + figures.dataSet->name);
        lines.push_back(" Citation: " + figures.dataSet->citation);
        lines.push_back(" Sample: " + figures.dataSet->sample);
        lines.push_back(" Interval: " + figures.dataSet->interval);
        lines.push_back(" Forms: " + figures.dataSet->forms);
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
        if (k == kIndexCount)
            lines.push_back("");
        const auto& change = figures.indexes[k - 1];
        lines.push_back(change ? IndexLine(model.IndexLabels[k], *change, figures.method)
                               : " " + model.IndexLabels[k] + "  not analysed");
    }
    lines.push_back(UnderscoreRule(kRuleLength));
    if (figures.method == ChangeMethod::Regression) {
        int df = 0;
        for (const auto& change : figures.indexes)
            if (change && change->df)
                df = *change->df;
        lines.push_back(" t on the retest sample's N - 2 degrees of freedom (" + Format("%d", { df })
            + " for a complete set); % lower: percentage of people retested with a change");
        lines.push_back(" this low or lower, with its 95% confidence interval.");
    } else {
        lines.push_back(" % lower: percentage of people retested with a change this low or lower.");
    }
    lines.push_back(" NUMBER of reliable declines among the first five Indexes analysed ("
        + IndexesCounted(figures.indexesCounted)
        + "; the Total Scale is excluded from count) = " + Format("%2d", { figures.declineCount }));
    lines.push_back(
        " PERCENTAGE of people retested expected to show this number or more of reliable declines:");
    lines.push_back(" Percentage = " + Format("%1.2f", { figures.baseRatePercent })
        + "% (by exact integration; its error estimate " + Format("%1.6f", { figures.baseRateErrorPercent })
        + "%)");
    lines.push_back("");
    lines.push_back(
        " CHANGE PROFILE: the second occasion's scores against those expected from the first, over the");
    lines.push_back(" first five Indexes analysed:");
    lines.push_back(" Chi-square = " + Format("%1.3f", { figures.chiSquare }) + " on "
        + Format("%3d", { figures.chiSquareDf }) + " df,  p value = " + Format("%1.5f", { figures.p }));
    lines.push_back(" Percentage of people retested expected to exhibit a more unusual change profile = "
        + Format("%1.3f", { 100 * figures.p }) + "% ");
    return lines;
}

} // namespace kelvane
