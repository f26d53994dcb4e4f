// The repeat assessment's figures against an independent computation of the
// published formulas (reference/make_reference.py: mpmath and SciPy, see
// its header): closed forms to 1e-9 relative, the noncentral-t interval and
// the exact base rate within 1e-6 percentage points, and every base rate
// within the sampling error of a simulation of the population model.
#include "RepeatAssessment/core/ChangeStatistics.h"
#include "TemplateForm/core/NormativeModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>

namespace kelvane {
namespace {

using Json = nlohmann::json;

const std::string kTable
    = std::string(KELVANE_SOURCE_DIR) + "/tests/repeat_assessment/reference/change_reference.jsonl";

void ExpectRelative(double actual, double expected, const std::string& what)
{
    EXPECT_LE(std::fabs(actual - expected), 1e-9 * std::fabs(expected) + 1e-12)
        << what << ": " << actual << " against " << expected;
}

OccasionScores Scores(const Json& values)
{
    OccasionScores scores;
    for (int k = 0; k < kIndexCount; ++k)
        if (!values[k].is_null())
            scores[k] = values[k].get<double>();
    return scores;
}

TEST(ChangeReference, FiguresMatchTheIndependentComputation)
{
    std::ifstream table(kTable);
    ASSERT_TRUE(table) << kTable;
    std::string line;
    int cases = 0;
    int exactBaseRates = 0;
    while (std::getline(table, line)) {
        const Json reference = Json::parse(line);
        const std::string label
            = "case " + std::to_string(++cases) + " (" + reference["method"].get<std::string>() + ")";
        std::optional<RetestDataSet> dataSet;
        if (!reference["data_set"].is_null())
            dataSet = ParseRetestData(reference["data_set"].dump(), "reference");
        const ChangeFigures figures = ComputeChangeFigures(Scores(reference["first"]),
            Scores(reference["second"]), *ChangeMethodNamed(reference["method"].get<std::string>()),
            reference["criterion"].get<int>(), dataSet);

        for (int k = 1; k <= kIndexCount; ++k) {
            const Json& expected = reference["indexes"][kIndexAbbreviations[k]];
            const auto& actual = figures.indexes[k - 1];
            const std::string where = label + " " + kIndexAbbreviations[k];
            ASSERT_EQ(actual.has_value(), !expected.is_null()) << where;
            if (!actual)
                continue;
            EXPECT_EQ(actual->change, expected["change"].get<double>()) << where;
            ExpectRelative(actual->standardError, expected["standard_error"], where + " SE");
            ExpectRelative(actual->statistic, expected["statistic"], where + " statistic");
            ExpectRelative(actual->percentLower, expected["percent_lower"], where + " percent lower");
            EXPECT_EQ(actual->decline, expected["decline"].get<bool>()) << where;
            EXPECT_EQ(actual->improvement, expected["improvement"].get<bool>()) << where;
            EXPECT_EQ(actual->expectedChange.has_value(), expected.contains("expected_change")) << where;
            if (actual->expectedChange)
                ExpectRelative(
                    *actual->expectedChange, expected["expected_change"], where + " expected change");
            EXPECT_EQ(actual->predicted.has_value(), expected.contains("predicted")) << where;
            if (!actual->predicted)
                continue;
            ExpectRelative(*actual->predicted, expected["predicted"], where + " predicted");
            ExpectRelative(*actual->effectSize, expected["effect_size"], where + " effect size");
            EXPECT_EQ(*actual->df, expected["df"].get<int>()) << where;
            for (int limit = 0; limit < 2; ++limit)
                EXPECT_NEAR(
                    (*actual->percentLowerCi)[limit], expected["percent_lower_ci"][limit].get<double>(), 1e-6)
                    << where << " interval limit " << limit;
        }

        EXPECT_EQ(figures.declineCount, reference["declines"].get<int>()) << label;
        EXPECT_EQ(figures.indexesCounted, reference["indexes_counted"].get<std::vector<int>>()) << label;
        // Every count among up to five counted Indexes has its independent
        // exact rate.
        ASSERT_FALSE(reference["base_rate_percent"].is_null()) << label;
        {
            ++exactBaseRates;
            EXPECT_NEAR(figures.baseRatePercent, reference["base_rate_percent"].get<double>(), 1e-6) << label;
        }
        EXPECT_LT(figures.baseRateErrorPercent, 1e-6) << label;
        // The simulation's binomial standard error, 4.5 of them: a check that
        // fails by chance about once in 150,000 cases.
        const double simulated = reference["simulated_percent"].get<double>();
        const double profiles = reference["simulated_profiles"].get<double>();
        const double p = figures.baseRatePercent / 100;
        EXPECT_NEAR(figures.baseRatePercent, simulated, 100 * 4.5 * std::sqrt(p * (1 - p) / profiles) + 1e-9)
            << label << " against the simulation";

        ExpectRelative(figures.chiSquare, reference["chi_square"], label + " chi-square");
        EXPECT_EQ(figures.chiSquareDf, reference["df"].get<int>()) << label;
        ExpectRelative(figures.p, reference["p"], label + " p");
    }
    // The table was found whole: it holds cases, some with exact base rates.
    EXPECT_GT(cases, 0);
    EXPECT_GT(exactBaseRates, 0);
}

} // namespace
} // namespace kelvane
