// Probabilities of the multivariate normal distribution in double precision:
// the standard normal distribution function, the bivariate
// normal distribution function, and lower-orthant probabilities of up to
// kMaxMvnDimension correlated standard normal variables by Genz's
// separation of variables, with an estimate of their error.
//
// Genz, A. (1992). Numerical computation of multivariate normal
// probabilities. Journal of Computational and Graphical Statistics, 1,
// 141-149: the probability becomes nested one-dimensional integrals, each
// variable conditioned on the earlier ones through the Cholesky factor,
// the last in closed form. The variables are taken in the order of Genz, A.
// & Bretz, F. (2002), Comparison of methods for the computation of
// multivariate t probabilities, Journal of Computational and Graphical
// Statistics, 11, 950-971.
//
// Genz integrates the separated form over the unit cube by (randomized)
// quasi-Monte Carlo points. There its integrand behaves like w^(beta^2) near
// the cube's faces, and a shifted lattice rule with the tent transform
// reached only about 1e-6 after a million points. For the few variables
// here each nested integral is instead taken in the original variable,
// where the integrand (normal density times a smooth conditional
// probability) is analytic: a Gauss-Legendre rule converges geometrically,
// and the difference from a coarser rule estimates the error. Nothing is
// random, so nothing touches the program's uniform source and every result
// is reproducible.
#pragma once

#include <array>
#include <vector>

namespace kelvane {

inline constexpr int kMaxMvnDimension = 5;

// Phi(x), with the relative accuracy of the lower tail kept
// (portable_normal_cdf).
double standard_normal_cdf(double x);

// P(X < h, Y < k) for standard normal X and Y with correlation rho,
// |rho| < 1, by the one-dimensional integral over the correlation
// (Sheppard's formula in the angle asin(rho)), with composite
// Gauss-Legendre quadrature: absolute error below 1e-15 for |rho| <= 0.9.
double bivariate_normal_cdf(double h, double k, double rho);

// A probability and the estimate of its error.
struct MvnEstimate {
    double value = 0;
    double error = 0; // |value - the coarser rule's value|: a bound, in practice, of the value's error
};

// A correlation matrix of d <= kMaxMvnDimension variables, row by row.
struct MvnCorrelation {
    int d = 0;
    std::array<double, kMaxMvnDimension * kMaxMvnDimension> r {};
    double operator()(int i, int j) const { return r[i * kMaxMvnDimension + j]; }
    double& operator()(int i, int j) { return r[i * kMaxMvnDimension + j]; }
};

// One term of a sum of lower-orthant probabilities: coefficient times
// P(Y_i < b_i for every i) for Y ~ N(0, correlation).
struct OrthantTerm {
    double coefficient = 1;
    MvnCorrelation correlation;
    std::array<double, kMaxMvnDimension> b {};
};

struct QuadratureSettings {
    int nodes = 24; // Gauss-Legendre nodes for each variable but the last
    int checkNodes = 16; // the coarser rule whose difference is the error estimate
    // Terms of one and two variables in closed form; false sends them
    // through the nested rule too (to check it against the closed forms).
    bool closedForms = true;
};

// constant + sum of the terms, each by the nested rule of settings.nodes
// nodes per variable and again by that of settings.checkNodes. Terms of one and two variables are taken in
// closed form (standard_normal_cdf, bivariate_normal_cdf) and add no error. Throws std::invalid_argument for
// a matrix that is not positive definite or a dimension outside 1..kMaxMvnDimension.
MvnEstimate orthant_probability_sum(
    double constant, const std::vector<OrthantTerm>& terms, const QuadratureSettings& settings = {});

// P(Y_i < b_i for every i): a single term.
MvnEstimate lower_orthant_probability(const MvnCorrelation& correlation,
    const std::array<double, kMaxMvnDimension>& b, const QuadratureSettings& settings = {});

} // namespace kelvane
