/*
 * Works out all the figures of a repeat assessment from the scores of two occasions.
 * ComputeChangeFigures checks that method and data set fit together, judges each Index by
 * ReliableChange or RegressionChange, and counts the declines among the first five. Each judgement
 * also returns its statistic as a linear function of the two scores, which DeclineBaseRate carries
 * through the two-occasion population model. ChangeProfileChiSquare tests the scores themselves
 * against the same model. The linear statistics must stand in the order of indexesCounted, because
 * the model is built in that order.
 */
#include "RepeatAssessment/core/ChangeStatistics.h"

#include "Metrics_Papers/exact_base_rates.h"
#include "RepeatAssessment/core/TwoOccasionModel.h"
#include "TemplateForm/core/NormativeModel.h"
#include "distrib/Distributions.h"
#include "distrib/StudentT.h"

#include <vector>

namespace kelvane {
namespace {

// Two-sided 95%: the noncentral t interval's two tail probabilities.
inline constexpr extended kUpperTail = 0.975L;
inline constexpr extended kLowerTail = 0.025L;

extended Phi(extended z)
{
    // Built on the first call and shared by later ones.
    static const tNormal_distribution standard(0, 1);
    return standard.CumulativeProbability(z);
}

// A statistic of one Index as a linear function of its two scores,
// intercept + first * X1 + second * X2, in the form whose population
// distribution the base rate integrates.
struct LinearStatistic {
    extended intercept = 0;
    extended first = 0;
    extended second = 0;
};

// One Index's result in two forms: the figures to report, and the statistic's population form,
// which is used only for the Indexes that are counted.
struct IndexResult {
    IndexChange change;
    LinearStatistic population;
};

// Divides the change, less any expected practice gain, by the standard error of a difference. With
// both SDs 15 and r = 0.9, se = sqrt(450 * 0.1) = 6.71, so a fall from 100 to 85 without practice
// gives z = -15 / 6.71 = -2.24. The reliability or retest correlation r must be below 1, or se is
// zero.
IndexResult ReliableChange(
    double x1, double x2, const RetestIndexNorms& norms, bool practice, extended cutoff)
{
    IndexResult result;
    IndexChange& c = result.change;
    c.first = x1;
    c.second = x2;
    c.change = x2 - x1;
    const extended sd1 = norms.sd1, sd2 = norms.sd2, r = norms.r12;
    const extended se = sqrt((sd1 * sd1 + sd2 * sd2) * (1 - r));
    const extended expected = practice ? extended(norms.m2) - extended(norms.m1) : extended(0);
    // Left empty for rci, so that a reader can tell no adjustment from an expected change of 0.
    if (practice)
        c.expectedChange = static_cast<double>(expected);
    const extended z = ((extended(x2) - extended(x1)) - expected) / se;
    c.standardError = static_cast<double>(se);
    c.statistic = static_cast<double>(z);
    c.percentLower = static_cast<double>(100 * Phi(z));
    // Both tests are strict and mirror one cutoff; as long as it is not above zero, a change
    // cannot be both a decline and an improvement.
    c.decline = z < cutoff;
    c.improvement = z > -cutoff;
    // The same z written out by score: -expected / se - x1 / se + x2 / se.
    result.population = { -expected / se, -1 / se, 1 / se };
    return result;
}

// Judges the second score against the one predicted from the first by the retest sample's
// regression line. With means 100 and 103, both SDs 15 and r = 0.8, b = 0.8 and a = 23, so a first
// score of 90 predicts 95. It needs n above 2, since n - 2 is both a divisor and the degrees of
// freedom.
IndexResult RegressionChange(
    double x1, double x2, const RetestIndexNorms& norms, extended criterionProbability)
{
    IndexResult result;
    IndexChange& c = result.change;
    c.first = x1;
    c.second = x2;
    c.change = x2 - x1;
    const extended m1 = norms.m1, sd1 = norms.sd1, m2 = norms.m2, sd2 = norms.sd2, r = norms.r12;
    const extended n = norms.n;
    const extended b = r * sd2 / sd1;
    const extended a = m2 - b * m1;
    const extended predicted = a + b * extended(x1);
    const extended s = sd2 * sqrt((1 - r * r) * (n - 1) / (n - 2));
    const extended deviation = extended(x1) - m1;
    // The uncertainty of the fitted line at x1, smallest at the sample's mean and growing with the
    // distance from it. For n = 50, SD 15 and a deviation of -10 it is 0.02 + 100 / 11025 = 0.029.
    // The 1 added under the root below is the scatter of the one new person.
    const extended theta = 1 / n + deviation * deviation / (sd1 * sd1 * (n - 1));
    const extended se = s * sqrt(1 + theta);
    const extended t = (extended(x2) - predicted) / se;
    const extended df = n - 2;
    c.predicted = static_cast<double>(predicted);
    c.standardError = static_cast<double>(se);
    c.statistic = static_cast<double>(t);
    c.df = norms.n - 2;
    c.percentLower = static_cast<double>(100 * StudentTCdf(t, df));
    // Divides by s and not se, so the effect size leaves out the uncertainty of the line.
    const extended effect = (extended(x2) - predicted) / s;
    c.effectSize = static_cast<double>(effect);
    const extended rootTheta = sqrt(theta);
    // Dividing by rootTheta puts the effect on the scale of a noncentral t; multiplying the two
    // noncentralities by it afterwards brings them back to a normal deviate for Phi. The 0.975
    // tail gives the lower limit, because a larger noncentrality leaves less probability below the
    // same t.
    const extended at = effect / rootTheta;
    const extended delta1 = NoncentralTDelta(at, df, kUpperTail);
    const extended delta2 = NoncentralTDelta(at, df, kLowerTail);
    c.percentLowerCi = std::array<double, 2> { static_cast<double>(100 * Phi(delta1 * rootTheta)),
        static_cast<double>(100 * Phi(delta2 * rootTheta)) };
    // The cutoff comes from t on this sample's own degrees of freedom, so a small sample needs a
    // larger deviation than the normal cutoff asks for.
    const extended tCutoff = StudentTQuantile(criterionProbability, df);
    c.decline = t < tCutoff;
    c.improvement = t > -tCutoff;
    // The population form uses the residual SD of the population, without the sample's n - 1, n -
    // 2 or theta: SD 15 and r = 0.8 give 15 * 0.6 = 9. The result is a standard normal deviate,
    // which is why the base rate can compare it with the normal cutoff instead of tCutoff.
    const extended scale = 1 / (sd2 * sqrt(1 - r * r));
    result.population = { -a * scale, -b * scale, scale };
    return result;
}

// Solves A X = B for the symmetric positive definite n by n matrix A (row by
// row) and the n by k matrix B, by Cholesky factorisation.
std::vector<extended> SolvePositiveDefinite(std::vector<extended> a, std::vector<extended> b, int n, int k)
{
    // Writes the factor L over the lower triangle of a; the upper triangle is never read. Both
    // arguments are copies, so the caller's matrices survive and can be solved again. Each square
    // root needs a positive pivot, which a positive definite matrix gives.
    for (int j = 0; j < n; ++j) {
        for (int p = 0; p < j; ++p)
            a[j * n + j] -= a[j * n + p] * a[j * n + p];
        a[j * n + j] = sqrt(a[j * n + j]);
        for (int i = j + 1; i < n; ++i) {
            for (int p = 0; p < j; ++p)
                a[i * n + j] -= a[i * n + p] * a[j * n + p];
            a[i * n + j] /= a[j * n + j];
        }
    }
    // Solves each column of b in place, first with L from the top, then with its transpose from
    // the bottom. With n = 1, A = 4 and B = 8, L is 2, the first pass gives 4 and the second 2.
    for (int column = 0; column < k; ++column) {
        for (int i = 0; i < n; ++i) {
            for (int p = 0; p < i; ++p)
                b[i * k + column] -= a[i * n + p] * b[p * k + column];
            b[i * k + column] /= a[i * n + i];
        }
        for (int i = n - 1; i >= 0; --i) {
            for (int p = i + 1; p < n; ++p)
                b[i * k + column] -= a[p * n + i] * b[p * k + column];
            b[i * k + column] /= a[i * n + i];
        }
    }
    return b;
}

// e' V^-1 e for the residual e of the second occasion given the first and
// its covariance V = S22 - S21 S11^-1 S12.
extended ChangeProfileChiSquare(
    const TwoOccasionModel& model, const OccasionScores& first, const OccasionScores& second)
{
    // The model has 2m rows: the m counted Indexes on the first occasion, then the same m on the
    // second.
    const int m = static_cast<int>(model.indexes.size());
    std::vector<extended> s11(m * m), s12(m * m), s22(m * m), d1(m), d2(m);
    for (int i = 0; i < m; ++i) {
        // The model's Index numbers start at 1. Reading the optional scores unchecked relies on
        // the caller having counted only Indexes scored on both occasions.
        d1[i] = extended(*first[model.indexes[i] - 1]) - extended(model.mean[i]);
        d2[i] = extended(*second[model.indexes[i] - 1]) - extended(model.mean[m + i]);
        for (int j = 0; j < m; ++j) {
            s11[i * m + j] = model(i, j);
            s12[i * m + j] = model(i, m + j);
            s22[i * m + j] = model(m + i, m + j);
        }
    }
    const std::vector<extended> weighted = SolvePositiveDefinite(s11, d1, m, 1); // S11^-1 d1
    const std::vector<extended> regression = SolvePositiveDefinite(s11, s12, m, m); // S11^-1 S12
    std::vector<extended> residual(m), covariance(m * m);
    for (int i = 0; i < m; ++i) {
        residual[i] = d2[i];
        // S21 is the transpose of S12, hence s12 is read with p as its row. The sum takes away the
        // part of the second deviation that the first occasion predicts.
        for (int p = 0; p < m; ++p)
            residual[i] -= s12[p * m + i] * weighted[p];
        for (int j = 0; j < m; ++j) {
            // For one Index with both variances 225 and covariance 180, this leaves 225 - 180 *
            // 180 / 225 = 81.
            covariance[i * m + j] = s22[i * m + j];
            for (int p = 0; p < m; ++p)
                covariance[i * m + j] -= s12[p * m + i] * regression[p * m + j];
        }
    }
    const std::vector<extended> solved = SolvePositiveDefinite(covariance, residual, m, 1);
    extended chiSquare = 0;
    for (int i = 0; i < m; ++i)
        chiSquare += residual[i] * solved[i];
    return chiSquare;
}

// The percentage of the population model with at least `count` of the
// statistics below the cut-off, with its error estimate.
std::array<double, 2> DeclineBaseRate(
    const TwoOccasionModel& model, const std::vector<LinearStatistic>& statistics, extended cutoff, int count)
{
    const int m = static_cast<int>(model.indexes.size());
    // Everybody shows zero or more declines, so the answer is exact and needs no integration.
    if (count <= 0)
        return { 100, 0 };
    std::vector<extended> mean(m), sd(m);
    // The covariance of two of the statistics, expanded over both occasions; the intercepts shift
    // only the means and so play no part.
    auto covariance = [&](int i, int j) {
        const LinearStatistic& u = statistics[i];
        const LinearStatistic& v = statistics[j];
        return u.first * v.first * extended(model(i, j)) + u.first * v.second * extended(model(i, m + j))
            + u.second * v.first * extended(model(m + i, j))
            + u.second * v.second * extended(model(m + i, m + j));
    };
    MvnCorrelation correlation;
    correlation.d = m;
    std::array<double, kMaxMvnDimension> cutoffs {};
    for (int i = 0; i < m; ++i) {
        const LinearStatistic& u = statistics[i];
        mean[i] = u.intercept + u.first * extended(model.mean[i]) + u.second * extended(model.mean[m + i]);
        sd[i] = sqrt(covariance(i, i));
        // Restates the common cutoff in each statistic's own SDs from its own mean under the
        // model, since the integration works on standard normal variables.
        cutoffs[i] = static_cast<double>((cutoff - mean[i]) / sd[i]);
    }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            correlation(i, j) = i == j ? 1.0 : static_cast<double>(covariance(i, j) / (sd[i] * sd[j]));
    const MvnEstimate p = probability_at_least_k_below(correlation, cutoffs, count);
    return { 100 * p.value, 100 * p.error };
}

std::string DataSetName(const std::optional<RetestDataSet>& dataSet)
{
    return dataSet ? "the retest data set \"" + dataSet->name + "\"" : "the normative model";
}

} // namespace

ChangeFigures ComputeChangeFigures(const OccasionScores& first, const OccasionScores& second,
    ChangeMethod method, int criterion, const std::optional<RetestDataSet>& dataSet)
{
    // Both mismatches are refused before any figure is computed: a method without its data, and
    // data that rci would silently ignore.
    if (NeedsRetestData(method) && !dataSet)
        throw ChangeRefusal(
            "The " + std::string(ChangeMethodName(method)) + " method needs a retest data set.");
    if (!NeedsRetestData(method) && dataSet)
        throw ChangeRefusal(
            "The rci method takes its figures from the normative model alone, not from a retest "
            "data set: choose the practice or regression method, or no data set.");
    NormativeModel normative;
    BuildNormativeModel(normative);
    // at() throws std::out_of_range for a criterion row outside the table, here and for the
    // percentages below.
    const extended cutoff = normative.CriterionTable.at(static_cast<std::size_t>(criterion)).low_cutoff;
    const double criterionPercent = kCriterionPercents.at(static_cast<std::size_t>(criterion));

    std::array<std::optional<RetestIndexNorms>, kIndexCount> norms;
    // A data set may lack some Indexes; their norms stay empty and the loop below passes over
    // them.
    for (int k = 1; k <= kIndexCount; ++k)
        norms[k - 1] = dataSet ? dataSet->indexes[k - 1] : NormativeRetestNorms(k);

    ChangeFigures figures;
    figures.method = method;
    figures.criterion = criterion;
    figures.criterionPercent = criterionPercent;
    figures.dataSet = dataSet;
    std::vector<LinearStatistic> population;
    for (int k = 1; k <= kIndexCount; ++k) {
        if (!first[k - 1] || !second[k - 1] || !norms[k - 1])
            continue;
        // Regression gets the criterion as a probability, 5 percent as 0.05, because it finds its
        // own t cutoff; the other methods get the normal cutoff.
        const IndexResult result = method == ChangeMethod::Regression
            ? RegressionChange(*first[k - 1], *second[k - 1], *norms[k - 1], extended(criterionPercent) / 100)
            : ReliableChange(
                *first[k - 1], *second[k - 1], *norms[k - 1], method == ChangeMethod::Practice, cutoff);
        figures.indexes[k - 1] = result.change;
        // The Total Scale's change is reported, but it stops here and enters neither the count,
        // the base rate nor the profile test.
        if (k > kProfileIndexCount)
            continue;
        figures.indexesCounted.push_back(k);
        population.push_back(result.population);
        if (result.change.decline)
            ++figures.declineCount;
    }
    if (figures.indexesCounted.size() < 2)
        throw ChangeRefusal("A repeat assessment needs at least two of the first five Indexes given on both "
                            "occasions"
            + std::string(dataSet ? " and held by the retest data set." : "."));

    const TwoOccasionModel model = BuildTwoOccasionModel(
        norms, dataSet ? dataSet->betweenOccasions : std::nullopt, figures.indexesCounted);
    // This must come before the two calculations below, whose square roots and divisions depend on
    // it.
    if (!IsPositiveDefinite(model))
        throw ChangeRefusal("The population model of two occasions from " + DataSetName(dataSet)
            + " is not positive definite.");
    const auto [baseRate, baseRateError] = DeclineBaseRate(model, population, cutoff, figures.declineCount);
    figures.baseRatePercent = baseRate;
    figures.baseRateErrorPercent = baseRateError;

    const extended chiSquare = ChangeProfileChiSquare(model, first, second);
    // One degree of freedom for each Index counted.
    const int df = static_cast<int>(figures.indexesCounted.size());
    const tChi_square_distribution distribution(df);
    figures.chiSquare = static_cast<double>(chiSquare);
    figures.chiSquareDf = df;
    // The upper tail: a small p means that few people show a more unusual profile.
    figures.p = static_cast<double>(1 - distribution.CumulativeProbability(chiSquare));
    return figures;
}

} // namespace kelvane
