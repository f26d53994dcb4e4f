#!/usr/bin/python3
"""Writes the reference values of mvn_probability_test.cpp and exact_base_rates_test.cpp.

Run once with Debian's python3-scipy (1.10): /usr/bin/python3 make_mvn_references.py
Every value comes from scipy.stats.multivariate_normal.cdf, which integrates with Genz's own
Fortran code (MVNDST: the bivariate routine BVNU for two variables, randomized lattice rules
otherwise) at an absolute error request of 1e-8 (1e-14 for two variables). The counts of low
scores are summed here from the 2^m probabilities of every exact pattern of scores below and
above the cut-off (a variable above the cut-off enters with its sign reversed), not by the
inclusion-exclusion the program uses, each pattern at an error request of 1e-7.
"""
import itertools

import numpy as np
from scipy.stats import multivariate_normal

# The Indexes' covariances (15 x 15 times the correlations), Index order IM VC La At DM TS.
COV = np.array([
    [225, 63, 103.5, 90, 141.75, 173.25],
    [63, 225, 72, 72, 78.75, 141.75],
    [103.5, 72, 225, 90, 92.25, 159.75],
    [90, 72, 90, 225, 81, 153],
    [141.75, 78.75, 92.25, 81, 225, 173.25],
    [173.25, 141.75, 159.75, 153, 173.25, 225],
]) / 225.0
STRONG = np.array([[1, .9, .5, .3], [.9, 1, .6, .4], [.5, .6, 1, .7], [.3, .4, .7, 1]])


def orthant(r, b, eps=1e-8):
    return multivariate_normal.cdf(np.array(b, float), cov=r, abseps=eps, releps=0, maxpts=10**9)


def at_least(r, c, ks):
    m = len(r)
    exactly = [0.0] * (m + 1)
    for below in itertools.product([True, False], repeat=m):
        s = np.array([1.0 if x else -1.0 for x in below])
        exactly[sum(below)] += orthant(r * np.outer(s, s), s * c, 1e-7)
    return [sum(exactly[j] for j in range(k, m + 1)) for k in ks]


def sub(idx):
    return COV[np.ix_(idx, idx)]


print("// bivariate: h, k, rho, P")
for h, k, rho in [(-1.644854, -1.644854, 0.28), (0.5, -1.2, -0.7), (-2.3, 1.0, 0.9), (-1.0, -0.4, 0.63),
                  (2.5, 2.5, -0.9)]:
    print(f"{{ {h!r}, {k!r}, {rho!r}, {orthant(np.array([[1, rho], [rho, 1]]), [h, k], 1e-14)!r} }},")

print("// orthants: label, P")
cases = [
    ("five Indexes at the 5% cut-off", sub([0, 1, 2, 3, 4]), [-1.644854] * 5),
    ("five Indexes at the 25% cut-off", sub([0, 1, 2, 3, 4]), [-0.67449] * 5),
    ("five Indexes at the 1% cut-off", sub([0, 1, 2, 3, 4]), [-2.326348] * 5),
    ("IM La DM at the 15.87% cut-off", sub([0, 2, 4]), [-1.0] * 3),
    ("IM VC La At at the 10% cut-off", sub([0, 1, 2, 3]), [-1.281552] * 4),
    ("strong correlations, unequal limits", STRONG, [0.5, -0.3, 1.2, -1.0]),
]
for label, r, b in cases:
    print(f"{{ \"{label}\", {orthant(r, b)!r} }},", flush=True)

print("// at least k below: five Indexes at 5%, k = 1..5")
print(at_least(sub([0, 1, 2, 3, 4]), -1.644854, range(1, 6)))
print("// at least k below: IM VC La at 1%, k = 1..3")
print(at_least(sub([0, 1, 2]), -2.326348, range(1, 4)))
