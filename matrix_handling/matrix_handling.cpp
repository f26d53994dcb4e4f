#include "matrix_handling/matrix_handling.h"

#include "numfmt/NumberFormat.h"
#include "platform/Platform.h"

#include <cmath>
#include <utility>

namespace kelvane {
namespace {

// Smallest pivot magnitude Gauss-Jordan accepts.
constexpr extended kPivotTolerance = 1e-10L;
// Smallest value whose square root the Choleski decomposition takes.
constexpr extended kPositiveTolerance = 1e-12L;

// y = A x, with x and y distinct.
void multiply(const tMatrix& a, int n, const tVector& x, tVector& y)
{
    for (int i = 1; i <= n; ++i) {
        extended sum = 0;
        for (int j = 1; j <= n; ++j)
            sum += a(i, j) * x[j];
        y[i] = sum;
    }
}

void swap_rows(tMatrix& a, int n, int r, int k)
{
    for (int j = 1; j <= n; ++j)
        std::swap(a(r, j), a(k, j));
}

} // namespace

void fill_vector(int n, tVector& v, extended value)
{
    for (int i = 1; i <= n; ++i)
        v[i] = value;
}

extended vector_mean(int n, const tVector& v)
{
    extended sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += v[i];
    return sum / n;
}

void set_all_required(int n, tBoolean_vector& flags)
{
    for (int i = 1; i <= n; ++i)
        flags[i] = true;
}

int count_required(int n, const tBoolean_vector& flags)
{
    int count = 0;
    for (int i = 1; i <= n; ++i)
        if (flags[i])
            ++count;
    return count;
}

void zero_matrix(tMatrix& a)
{
    for (int i = 1; i <= kMaxEntries; ++i)
        for (int j = 1; j <= kMaxEntries; ++j)
            a(i, j) = 0;
}

void matrix_grand_mean(const tMatrix& a, int n, extended& mean)
{
    extended sum = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            sum += a(i, j);
    mean = sum / (n * n);
}

void matrix_row_means(const tMatrix& a, int n, tVector& means)
{
    for (int i = 1; i <= n; ++i) {
        extended sum = 0;
        for (int j = 1; j <= n; ++j)
            sum += a(i, j);
        means[i] = sum / n;
    }
}

void quadratic_form(const tMatrix& a, int n, const tVector& x, extended& result)
{
    tVector t;
    for (int j = 1; j <= n; ++j) {
        extended sum = 0;
        for (int k = 1; k <= n; ++k)
            sum += x[k] * a(k, j);
        t[j] = sum;
    }
    extended sum = 0;
    for (int j = 1; j <= n; ++j)
        sum += t[j] * x[j];
    result = sum;
}

void matrix_times_vector(const tMatrix& a, int n, const tVector& x, tVector& y)
{
    // Called a million times per Monte Carlo run: the input vector is copied
    // only when it is also the output.
    if (&x == &y) {
        const tVector input = x;
        multiply(a, n, input, y);
    } else {
        multiply(a, n, x, y);
    }
}

void cor_to_cov(const tMatrix& r, int n, const tVector& s, tMatrix& c)
{
    // Each entry is read just before the same entry is written, so R and C
    // may be one matrix.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            c(i, j) = r(i, j) * s[i] * s[j];
}

void cov_to_cor(const tMatrix& c, int n, tMatrix& r)
{
    // The diagonal is taken first: when C and R are one matrix, writing
    // R[i,i] would otherwise change the divisors of the later entries.
    tVector sd;
    for (int i = 1; i <= n; ++i)
        sd[i] = sqrt(c(i, i));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            r(i, j) = c(i, j) / (sd[j] * sd[i]);
}

void select_required_submatrix(const tMatrix& a, int n, const tBoolean_vector& flags, tMatrix& b)
{
    const tMatrix input = a; // B is cleared first and may be A itself
    zero_matrix(b);
    int r = 0;
    for (int i = 1; i <= n; ++i) {
        if (flags[i])
            ++r;
        int c = 0;
        for (int j = 1; j <= n; ++j) {
            if (flags[i] && flags[j]) {
                ++c;
                b(r, c) = input(i, j);
            }
        }
    }
}

void invert_matrix(const tMatrix& a, int n, tMatrix& b)
{
    tMatrix work = a; // reduced to the identity while B becomes the inverse
    zero_matrix(b);
    for (int i = 1; i <= n; ++i)
        b(i, i) = 1;
    for (int k = 1; k <= n; ++k) {
        // The first acceptable pivot, not the largest. Without one the
        // elimination stops and B is left partly reduced.
        int r = k;
        while (r <= n && fabs(work(r, k)) < kPivotTolerance)
            ++r;
        if (r > n)
            return;
        if (r != k) {
            swap_rows(work, n, r, k);
            swap_rows(b, n, r, k);
        }
        const extended piv = 1 / work(k, k);
        for (int j = 1; j <= n; ++j) {
            work(k, j) = work(k, j) * piv;
            b(k, j) = b(k, j) * piv;
        }
        for (int i = 1; i <= n; ++i) {
            if (i == k)
                continue;
            const extended f = -work(i, k);
            for (int j = 1; j <= n; ++j) {
                work(i, j) = work(i, j) + f * work(k, j);
                b(i, j) = b(i, j) + f * b(k, j);
            }
        }
    }
}

void choleski_decompose(int n, tMatrix& a)
{
    if (a(1, 1) < kPositiveTolerance) {
        ShowInformation(Format("Not pos def 1st : sum=  %2.3f ", { a(1, 1) }));
        return;
    }
    a(1, 1) = sqrt(a(1, 1));
    for (int i = 2; i <= n; ++i)
        a(i, 1) = a(i, 1) / a(1, 1);
    for (int j = 2; j <= n; ++j) {
        extended s = a(j, j);
        for (int k = 1; k < j; ++k)
            s -= a(j, k) * a(j, k);
        if (s < kPositiveTolerance) {
            // Columns j..n keep their input and the upper triangle is left
            // as it was: the caller is told only through this message.
            ShowInformation(Format("Not pos def 2nd : sum=  %2.9f  i= %2d  j=  %2d", { s, j, j }));
            return;
        }
        a(j, j) = sqrt(s);
        for (int i = j + 1; i <= n; ++i) {
            extended t = a(i, j);
            for (int k = 1; k < j; ++k)
                t -= a(j, k) * a(i, k);
            a(i, j) = t / a(j, j);
        }
    }
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            a(i, j) = 0;
}

} // namespace kelvane
