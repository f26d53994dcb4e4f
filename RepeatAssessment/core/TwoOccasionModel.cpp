/*
 * Builds the means and the covariance matrix of the Index scores on two occasions and tests
 * whether the matrix is positive definite. Each covariance is a correlation times the two SDs,
 * with the correlation taken from the retest norms, a data set's own matrix or the normative
 * tables. The test reads only the diagonal and the lower triangle, so the builder must fill both
 * halves.
 */
#include "RepeatAssessment/core/TwoOccasionModel.h"

#include "TemplateForm/core/PublishedNorms.h"
#include "matrix_handling/MatrixTypes.h"

namespace kelvane {
namespace {

double NormativeCorrelation(int i, int j)
{
    // Both scores have the same SD, so its square turns a covariance into a correlation: with SD
    // 15, 112.5 / 225 = 0.5.
    return static_cast<double>(kIndexCovariances[i - 1][j - 1] / (kIndexSd * kIndexSd));
}

} // namespace

RetestIndexNorms NormativeRetestNorms(int index)
{
    const double sd = static_cast<double>(kIndexSd);
    const double mean = static_cast<double>(kIndexMean);
    return { mean, sd, mean, sd, static_cast<double>(1 - kReliabilityComplements[index - 1]), 0 };
}

TwoOccasionModel BuildTwoOccasionModel(const std::array<std::optional<RetestIndexNorms>, kIndexCount>& norms,
    const std::optional<BetweenOccasions>& betweenOccasions, const std::vector<int>& indexes)
{
    TwoOccasionModel model;
    model.indexes = indexes;
    const int m = static_cast<int>(indexes.size());
    model.mean.resize(static_cast<std::size_t>(2 * m));
    model.covariance.assign(static_cast<std::size_t>(4 * m * m), 0.0);
    auto at
        = [&](int i, int j) -> double& { return model.covariance[static_cast<std::size_t>(i * 2 * m + j)]; };
    for (int a = 0; a < m; ++a) {
        const RetestIndexNorms& x = *norms[indexes[a] - 1];
        model.mean[a] = x.m1;
        model.mean[m + a] = x.m2;
        for (int b = 0; b < m; ++b) {
            const RetestIndexNorms& y = *norms[indexes[b] - 1];
            const double within = a == b ? 1.0 : NormativeCorrelation(indexes[a], indexes[b]);
            double between = a == b ? x.r12 : NormativeCorrelation(indexes[a], indexes[b]);
            // A data set's own matrix changes only pairs of different Indexes; the diagonal stays
            // r12. An empty entry keeps the normative value.
            if (a != b && betweenOccasions)
                between = (*betweenOccasions)[indexes[a] - 1][indexes[b] - 1].value_or(between);
            at(a, b) = within * x.sd1 * y.sd1;
            at(m + a, m + b) = within * x.sd2 * y.sd2;
            at(a, m + b) = between * x.sd1 * y.sd2;
            // The between-occasions block need not be symmetric in itself, so (a, m + b) is
            // mirrored to its transposed place, not to (b, m + a).
            at(m + b, a) = at(a, m + b);
        }
    }
    return model;
}

bool IsPositiveDefinite(const TwoOccasionModel& model)
{
    const int n = model.size();
    std::vector<extended> l(static_cast<std::size_t>(n * n), 0);
    for (int j = 0; j < n; ++j) {
        // What remains of the variance once the earlier variables are accounted for. With two
        // variances of 225 and a covariance of 180, the first root is 15, the entry below it 180 /
        // 15 = 12, and the second pivot 225 - 144 = 81.
        extended pivot = model(j, j);
        for (int k = 0; k < j; ++k)
            pivot -= l[j * n + k] * l[j * n + k];
        // Written as a negated comparison so that a NaN pivot is refused too. The limit scales
        // with the variable's own variance, so the size of the SDs does not sway the result.
        if (!(pivot > extended(1e-12) * model(j, j)))
            return false;
        const extended root = sqrt(pivot);
        l[j * n + j] = root;
        for (int i = j + 1; i < n; ++i) {
            extended sum = model(i, j);
            for (int k = 0; k < j; ++k)
                sum -= l[i * n + k] * l[j * n + k];
            l[i * n + j] = sum / root;
        }
    }
    return true;
}

} // namespace kelvane
