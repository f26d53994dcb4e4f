#!/usr/bin/python3
"""Vectorised NumPy version of Kelvane's base-rate simulation, as a speed yardstick.

Draws one million five-Index normative profiles with NumPy's own generator,
correlates them with the Choleski factor of the normative correlations,
classifies every profile (abnormally low scores, abnormal deviations from the
profile's mean, abnormal pairwise differences; strict comparisons, 5%
criterion) and counts the profiles with at least one of each. Prints the
median time of several runs and the three percentages.

Run with Debian's python3-numpy:  /usr/bin/python3 tools/compare/numpy_baseline.py [--runs 7]
"""
import argparse
import statistics
import time

import numpy as np

CORRELATIONS = np.array([
    [1.00, 0.28, 0.46, 0.40, 0.63],
    [0.28, 1.00, 0.32, 0.32, 0.35],
    [0.46, 0.32, 1.00, 0.40, 0.41],
    [0.40, 0.32, 0.40, 1.00, 0.36],
    [0.63, 0.35, 0.41, 0.36, 1.00],
])
LOW_CUTOFF = -1.644854
LARGE_CUTOFF = 1.959964
CASES = 1_000_000
CASE_COUNTS = (1, 1, 1)  # the case's numbers of low scores, deviations, differences


def simulate(rng):
    m = CORRELATIONS.shape[0]
    factor = np.linalg.cholesky(CORRELATIONS)
    grand_mean = CORRELATIONS.mean()
    row_means = CORRELATIONS.mean(axis=1)
    sd_deviation = np.sqrt(1.0 + grand_mean - 2.0 * row_means)
    upper_i, upper_j = np.triu_indices(m, k=1)
    sd_difference = np.sqrt(2.0 - 2.0 * CORRELATIONS[upper_i, upper_j])

    z = rng.standard_normal((CASES, m))
    y = z @ factor.T
    low = (y < LOW_CUTOFF).sum(axis=1)
    deviations = np.abs((y - y.mean(axis=1, keepdims=True)) / sd_deviation) > LARGE_CUTOFF
    differences = np.abs((y[:, upper_i] - y[:, upper_j]) / sd_difference) > LARGE_CUTOFF
    counts = (low, deviations.sum(axis=1), differences.sum(axis=1))
    return [100.0 * np.count_nonzero(c >= k) / CASES for c, k in zip(counts, CASE_COUNTS)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7, help="timed runs (default 7)")
    args = parser.parse_args()
    rng = np.random.default_rng(12345)
    simulate(rng)  # warm-up
    times = []
    for _ in range(args.runs):
        start = time.perf_counter()
        result = simulate(rng)
        times.append(time.perf_counter() - start)
    print(f"numpy {np.__version__}: median {statistics.median(times) * 1000:.1f} ms over {args.runs} runs "
          f"(min {min(times) * 1000:.1f} ms); base rates low/dev/pair = "
          + ", ".join(f"{r:.2f}%" for r in result))


if __name__ == "__main__":
    main()
