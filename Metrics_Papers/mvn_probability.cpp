#include "Metrics_Papers/mvn_probability.h"

#include "Metrics_Papers/portable_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <vector>

namespace kelvane {
namespace {

// One term ready for integration: the variables reordered and the Cholesky
// factor of their correlations.
struct SeparatedTerm {
    int d = 0;
    std::array<double, kMaxMvnDimension * kMaxMvnDimension> L {};
    std::array<double, kMaxMvnDimension> b {};

    double l(int i, int j) const { return L[i * kMaxMvnDimension + j]; }
};

// Below this the normal density is negligible: Phi(-8.5) < 1e-16.
constexpr double kLowest = -8.5;

// Mean of a standard normal variable truncated above at t.
double truncated_mean(double t)
{
    const double cdf = standard_normal_cdf(t);
    if (cdf < 1e-300)
        return t;
    return -portable_exp(-0.5 * t * t) / std::sqrt(2 * std::numbers::pi) / cdf;
}

// Cholesky factorization with the variables taken in Genz and Bretz's
// order: at each step the variable whose conditional probability, given
// the earlier ones at their truncated means, is smallest.
SeparatedTerm separate(const OrthantTerm& term)
{
    const int d = term.correlation.d;
    if (d < 1 || d > kMaxMvnDimension)
        throw std::invalid_argument("multivariate normal probability: dimension out of range");
    SeparatedTerm s;
    s.d = d;
    MvnCorrelation c = term.correlation;
    std::array<double, kMaxMvnDimension> b = term.b;
    std::array<double, kMaxMvnDimension> y {};
    auto L = [&](int i, int j) -> double& { return s.L[i * kMaxMvnDimension + j]; };
    for (int i = 0; i < d; ++i) {
        int best = i;
        double bestProbability = 2;
        for (int j = i; j < d; ++j) {
            double shift = 0;
            double variance = c(j, j);
            for (int l = 0; l < i; ++l) {
                shift += L(j, l) * y[l];
                variance -= L(j, l) * L(j, l);
            }
            if (!(variance > 0))
                throw std::invalid_argument("multivariate normal probability: matrix not positive definite");
            const double probability = standard_normal_cdf((b[j] - shift) / std::sqrt(variance));
            if (probability < bestProbability) {
                bestProbability = probability;
                best = j;
            }
        }
        if (best != i) {
            std::swap(b[i], b[best]);
            for (int k = 0; k < d; ++k)
                std::swap(c(i, k), c(best, k));
            for (int k = 0; k < d; ++k)
                std::swap(c(k, i), c(k, best));
            for (int l = 0; l < i; ++l)
                std::swap(L(i, l), L(best, l));
        }
        double variance = c(i, i);
        for (int l = 0; l < i; ++l)
            variance -= L(i, l) * L(i, l);
        L(i, i) = std::sqrt(variance);
        for (int r = i + 1; r < d; ++r) {
            double sum = c(r, i);
            for (int l = 0; l < i; ++l)
                sum -= L(r, l) * L(i, l);
            L(r, i) = sum / L(i, i);
        }
        double shift = 0;
        for (int l = 0; l < i; ++l)
            shift += L(i, l) * y[l];
        y[i] = truncated_mean((b[i] - shift) / L(i, i));
    }
    s.b = b;
    return s;
}

// Gauss-Legendre nodes and weights of any order on [-1, 1], found by
// Newton's method on the Legendre polynomial from the usual cosine
// first guesses.
struct GaussLegendreRule {
    std::vector<double> x;
    std::vector<double> w;

    explicit GaussLegendreRule(int nodes)
        : x(nodes)
        , w(nodes)
    {
        for (int i = 0; i < nodes; ++i) {
            double z = portable_cos(std::numbers::pi * (i + 0.75) / (nodes + 0.5));
            double derivative = 0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p0 = 1;
                double p1 = z;
                for (int n = 2; n <= nodes; ++n) {
                    const double p2 = ((2 * n - 1) * z * p1 - (n - 1) * p0) / n;
                    p0 = p1;
                    p1 = p2;
                }
                derivative = nodes * (z * p1 - p0) / (z * z - 1);
                const double step = p1 / derivative;
                z -= step;
                if (std::fabs(step) < 1e-16)
                    break;
            }
            x[i] = z;
            w[i] = 2 / ((1 - z * z) * derivative * derivative);
        }
    }
};

// What the nested rule works on at each level: the rule's points, the
// exponents and densities there, and the inner probabilities (with the last
// variable's limits), so that exp and the normal distribution function each
// run over all the points of a level at once.
class RuleScratch {
public:
    explicit RuleScratch(std::size_t nodes)
        : m_nodes(nodes)
        , m_values(kArrays * kMaxMvnDimension * nodes)
    {
    }
    std::span<double> z(int level) { return array(level, 0); }
    std::span<double> exponent(int level) { return array(level, 1); }
    std::span<double> density(int level) { return array(level, 2); }
    std::span<double> limit(int level) { return array(level, 3); }
    std::span<double> inner(int level) { return array(level, 4); }

private:
    static constexpr std::size_t kArrays = 5;
    std::span<double> array(int level, std::size_t which)
    {
        return std::span(m_values).subspan(
            (kArrays * static_cast<std::size_t>(level) + which) * m_nodes, m_nodes);
    }
    std::size_t m_nodes;
    std::vector<double> m_values;
};

// P(Z_i < (b_i - shift_i) / L_ii, ..., Z_{d-1} < ...) of the separated term
// from variable i on, given the earlier variables through shift (shift_j =
// sum over l < i of L_jl z_l): the last variable in closed form, each
// earlier one by the rule over [kLowest, its upper limit] with the normal
// density as weight.
double nested_integral(const SeparatedTerm& s, const GaussLegendreRule& rule, int i,
    const std::array<double, kMaxMvnDimension>& shift, RuleScratch& scratch)
{
    const double upper = (s.b[i] - shift[i]) / s.l(i, i);
    if (i == s.d - 1)
        return standard_normal_cdf(upper);
    if (upper <= kLowest)
        return 0;
    const double top = std::min(upper, -kLowest);
    const double half = 0.5 * (top - kLowest);
    const double middle = 0.5 * (top + kLowest);
    const std::span<double> z = scratch.z(i);
    const std::span<double> exponent = scratch.exponent(i);
    const std::span<double> density = scratch.density(i);
    const std::span<double> inner = scratch.inner(i);
    for (std::size_t k = 0; k < z.size(); ++k) {
        z[k] = middle + half * rule.x[k];
        exponent[k] = -0.5 * z[k] * z[k];
    }
    portable_exp(exponent, density);
    const int next = i + 1;
    // next < s.d <= kMaxMvnDimension. Said for the optimiser, which follows
    // the recursion past the largest dimension and warns of an index beyond it.
    if (next >= kMaxMvnDimension)
        __builtin_unreachable();
    if (next == s.d - 1) {
        // The last variable's probability at every point, in closed form.
        const std::span<double> limit = scratch.limit(i);
        for (std::size_t k = 0; k < z.size(); ++k)
            limit[k] = (s.b[next] - (shift[next] + s.l(next, i) * z[k])) / s.l(next, next);
        portable_normal_cdf(limit, inner);
    } else {
        std::array<double, kMaxMvnDimension> innerShift = shift;
        for (std::size_t k = 0; k < z.size(); ++k) {
            for (int j = next; j < s.d; ++j)
                innerShift[j] = shift[j] + s.l(j, i) * z[k];
            inner[k] = nested_integral(s, rule, next, innerShift, scratch);
        }
    }
    double sum = 0;
    for (std::size_t k = 0; k < z.size(); ++k)
        sum += rule.w[k] * density[k] * inner[k];
    return sum * half / std::sqrt(2 * std::numbers::pi);
}

// The closed form of a term of one or two variables.
double closed_form(const OrthantTerm& term)
{
    const MvnCorrelation& c = term.correlation;
    if (c.d == 1)
        return standard_normal_cdf(term.b[0] / std::sqrt(c(0, 0)));
    const double s0 = std::sqrt(c(0, 0));
    const double s1 = std::sqrt(c(1, 1));
    const double rho = c(0, 1) / (s0 * s1);
    if (!(std::fabs(rho) < 1))
        throw std::invalid_argument("multivariate normal probability: matrix not positive definite");
    return bivariate_normal_cdf(term.b[0] / s0, term.b[1] / s1, rho);
}

} // namespace

double standard_normal_cdf(double x)
{
    return portable_normal_cdf(x);
}

double bivariate_normal_cdf(double h, double k, double rho)
{
    static const GaussLegendreRule rule(20);
    constexpr int kPanels = 4;
    const double top = portable_asin(rho);
    const double width = top / kPanels;
    const double sum2 = h * h + k * k;
    double integral = 0;
    for (int panel = 0; panel < kPanels; ++panel) {
        const double middle = (panel + 0.5) * width;
        for (std::size_t i = 0; i < rule.x.size(); ++i) {
            const double theta = middle + 0.5 * width * rule.x[i];
            const double sine = portable_sin(theta);
            const double cosine2 = 1 - sine * sine;
            integral += rule.w[i] * portable_exp(-(sum2 - 2 * h * k * sine) / (2 * cosine2));
        }
    }
    integral *= 0.5 * width;
    return standard_normal_cdf(h) * standard_normal_cdf(k) + integral / (2 * std::numbers::pi);
}

MvnEstimate orthant_probability_sum(
    double constant, const std::vector<OrthantTerm>& terms, const QuadratureSettings& settings)
{
    const GaussLegendreRule fine(settings.nodes);
    const GaussLegendreRule coarse(settings.checkNodes);
    RuleScratch fineScratch(fine.x.size());
    RuleScratch coarseScratch(coarse.x.size());
    double value = constant;
    double check = constant;
    for (const OrthantTerm& term : terms) {
        if (settings.closedForms && term.correlation.d <= 2 && term.correlation.d >= 1) {
            const double p = term.coefficient * closed_form(term);
            value += p;
            check += p;
            continue;
        }
        const SeparatedTerm separated = separate(term);
        std::array<double, kMaxMvnDimension> shift {};
        value += term.coefficient * nested_integral(separated, fine, 0, shift, fineScratch);
        check += term.coefficient * nested_integral(separated, coarse, 0, shift, coarseScratch);
    }
    return { value, std::fabs(value - check) };
}

MvnEstimate lower_orthant_probability(const MvnCorrelation& correlation,
    const std::array<double, kMaxMvnDimension>& b, const QuadratureSettings& settings)
{
    return orthant_probability_sum(0, { OrthantTerm { 1, correlation, b } }, settings);
}

} // namespace kelvane
