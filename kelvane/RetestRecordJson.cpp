/*
 * Turns the figures of a repeat assessment into an ordered JSON object. RetestJson builds the
 * nested parts first, calling IndexJson for each Index that has a change, and then assembles them
 * in the order the keys are written. Absent values become null instead of being left out, so a
 * reader finds the same keys in every record.
 */
#include "kelvane/RetestRecordJson.h"

#include "TemplateForm/core/NormativeModel.h"

namespace kelvane {
namespace {

template <typename T> Json OrNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json IndexJson(const IndexChange& c)
{
    // Stays null without an interval; otherwise it is a two-element array holding the limits in
    // their stored order.
    Json ci = nullptr;
    if (c.percentLowerCi)
        ci = Json::array({ (*c.percentLowerCi)[0], (*c.percentLowerCi)[1] });
    return Json { { "first", c.first }, { "second", c.second }, { "change", c.change },
        { "expected_change", OrNull(c.expectedChange) }, { "predicted", OrNull(c.predicted) },
        { "standard_error", c.standardError }, { "statistic", c.statistic }, { "df", OrNull(c.df) },
        { "percent_lower", c.percentLower }, { "percent_lower_ci", ci },
        { "effect_size", OrNull(c.effectSize) }, { "decline", c.decline }, { "improvement", c.improvement } };
}

} // namespace

Json RetestJson(const ChangeFigures& figures)
{
    Json dataSet = nullptr;
    if (figures.dataSet)
        dataSet = Json { { "name", figures.dataSet->name }, { "citation", figures.dataSet->citation },
            { "sample", figures.dataSet->sample }, { "interval", figures.dataSet->interval },
            { "forms", figures.dataSet->forms } };
    Json indexes = Json::object();
    // The abbreviations are indexed from 1 and the figures from 0, so k = 1 pairs
    // kIndexAbbreviations[1] with indexes[0]. An Index without a change keeps its key with a null
    // value.
    for (int k = 1; k <= kIndexCount; ++k) {
        const auto& change = figures.indexes[k - 1];
        indexes[kIndexAbbreviations[k]] = change ? IndexJson(*change) : Json(nullptr);
    }
    Json counted = Json::array();
    // These entries are Index numbers already counted from 1, so they select the abbreviation
    // without an offset.
    for (int k : figures.indexesCounted)
        counted.push_back(kIndexAbbreviations[k]);
    return Json { { "method", std::string(ChangeMethodName(figures.method)) },
        { "criterion_percent", figures.criterionPercent }, { "data_set", dataSet }, { "indexes", indexes },
        { "declines",
            { { "count", figures.declineCount }, { "indexes_counted", counted },
                { "base_rate_percent", figures.baseRatePercent },
                { "base_rate_error_percent", figures.baseRateErrorPercent } } },
        { "change_profile",
            { { "chi_square", figures.chiSquare }, { "df", figures.chiSquareDf }, { "p", figures.p } } } };
}

} // namespace kelvane
