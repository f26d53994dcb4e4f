// What a repeat assessment finds: per Index the change between the two
// occasions judged by one of three methods, the count of reliable declines
// with its base rate, and the test of the change profile as a whole. The
// report section, the JSON record and the windows read these figures.
#pragma once

#include "RepeatAssessment/core/RetestData.h"
#include "settings/IndexCounts.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class ChangeMethod {
    Rci, // reliable change from the normative model, no practice adjustment
    Practice, // reliable change adjusted for the data set's practice effect
    Regression, // the second score predicted from the first in the data set
};

// "rci", "practice", "regression".
std::string_view ChangeMethodName(ChangeMethod method);
// The method a name gives (letter case ignored), or nothing.
std::optional<ChangeMethod> ChangeMethodNamed(std::string_view name);
// Whether the method needs a retest data set (practice and regression do).
bool NeedsRetestData(ChangeMethod method);

// The change of one analysed Index.
struct IndexChange {
    double first = 0;
    double second = 0;
    double change = 0; // second - first
    std::optional<double> expectedChange; // practice: M2 - M1
    std::optional<double> predicted; // regression: a + b * first
    double standardError = 0;
    double statistic = 0; // z, or t for regression
    std::optional<int> df; // regression: N - 2
    double percentLower = 0; // 100 Phi(z) or 100 T(t; N - 2)
    std::optional<std::array<double, 2>> percentLowerCi; // regression: the 95% interval
    std::optional<double> effectSize; // regression: (second - predicted) / s
    bool decline = false;
    bool improvement = false;
};

struct ChangeFigures {
    ChangeMethod method = ChangeMethod::Rci;
    int criterion = 4; // the worksheet's criterion row 0..6
    double criterionPercent = 5;
    std::optional<RetestDataSet> dataSet; // the set the figures came from; none for rci
    std::array<std::optional<IndexChange>, kIndexCount> indexes; // empty: not analysed

    // Reliable declines among the analysed first five Indexes.
    int declineCount = 0;
    std::vector<int> indexesCounted; // 1-based Indexes analysed among the first five
    double baseRatePercent = 100; // population with at least declineCount declines
    double baseRateErrorPercent = 0; // the integration's error estimate

    // The change profile: the residual of the second occasion given the
    // first, over the analysed first five.
    double chiSquare = 0;
    int chiSquareDf = 0;
    double p = 1; // upper tail; 100 p percent of the population show a more unusual profile
};

} // namespace kelvane
