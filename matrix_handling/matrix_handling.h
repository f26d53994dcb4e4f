// The small fixed-size linear-algebra kit under the profile statistics:
// filling and counting, means, products, compaction to the Indexes that have
// scores, correlation/covariance conversion, Gauss-Jordan inversion and the
// Choleski decomposition. Inputs are read from the caller's containers
// before any output is written, so an output may be the same variable as an
// input. All sums run in increasing index order, in extended precision.
#pragma once

#include "matrix_handling/MatrixTypes.h"

namespace kelvane {

void fill_vector(int n, tVector& v, extended value);
extended vector_mean(int n, const tVector& v);
void set_all_required(int n, tBoolean_vector& flags);
int count_required(int n, const tBoolean_vector& flags);
void zero_matrix(tMatrix& a);
void matrix_grand_mean(const tMatrix& a, int n, extended& mean);
void matrix_row_means(const tMatrix& a, int n, tVector& means);
void quadratic_form(const tMatrix& a, int n, const tVector& x, extended& result);
void matrix_times_vector(const tMatrix& a, int n, const tVector& x, tVector& y);
void cor_to_cov(const tMatrix& r, int n, const tVector& s, tMatrix& c);
void cov_to_cor(const tMatrix& c, int n, tMatrix& r);

// B's leading m-by-m block (m = number of true flags among 1..n) is A
// restricted to the flagged rows and columns; all other entries are 0.
void select_required_submatrix(const tMatrix& a, int n, const tBoolean_vector& flags, tMatrix& b);

// Gauss-Jordan with the first pivot of magnitude at least 1e-10 (not the
// largest). Without an acceptable pivot it stops silently, leaving B partly
// reduced.
void invert_matrix(const tMatrix& a, int n, tMatrix& b);

// In place: A's lower triangle becomes L with L * L' = A. A matrix that is
// not positive definite is reported in an information message and left
// partly transformed.
void choleski_decompose(int n, tMatrix& a);

} // namespace kelvane
