#!/usr/bin/python3
"""Writes change_reference.jsonl: random repeat assessments (data sets,
scores, methods, criteria) with their figures computed independently of
Kelvane, from the formulas as published:

- closed forms (SE, z, t, predicted score, effect size, percentage lower,
  chi-square and its p) in mpmath at 30 digits;
- the noncentral t distribution function as the integral
  E[Phi(t sqrt(V / df) - delta)] over V ~ chi-square(df) by adaptive
  quadrature (scipy.integrate.quad), not the series Kelvane sums, and delta
  found by scipy.optimize.brentq (SciPy's own nctdtr was 1e-8 off mpmath);
- the base rate of the count of declines by inclusion-exclusion over
  lower-orthant probabilities, for every count among up to five Indexes:
  orthants of up to three variables by adaptive quadrature
  (scipy.integrate.quad) of Sheppard's formula (two variables) or of the
  first variable's density times the conditional bivariate probability
  (three); of four and five variables by the same conditional
  decomposition nested down to Sheppard's formula, each level a
  Gauss-Legendre rule (the first variable's density over [-12, b], the
  correlation over [0, r]), taken with 40 and with 56 nodes, the two
  agreeing to 1e-12 and, on the three-variable orthants, agreeing with the
  adaptive quadrature to 1e-12 (both checked as the table is written);
- and every base rate checked against a simulation of 400,000 members of
  the population model of two occasions (printed, and stored).

Usage: /usr/bin/python3 make_reference.py > change_reference.jsonl
"""
import itertools
import json
import math
import sys

import mpmath as mp
import numpy as np
from scipy import integrate, optimize, special, stats

mp.mp.dps = 30
ABBREVIATIONS = ["IM", "VC", "La", "At", "DM", "TS"]
COVARIANCES = [
    [225, 63, 103.5, 90, 141.75, 173.25],
    [63, 225, 72, 72, 78.75, 141.75],
    [103.5, 72, 225, 90, 92.25, 159.75],
    [90, 72, 90, 225, 81, 153],
    [141.75, 78.75, 92.25, 81, 225, 173.25],
    [173.25, 141.75, 159.75, 153, 173.25, 225],
]
RELIABILITY_COMPLEMENTS = ["0.12", "0.2", "0.15", "0.18", "0.17", "0.06"]
CRITERION_PERCENTS = [25, 15.87, 15, 10, 5, 2, 1]
# The worksheet's low-score cut-offs, as the normative model holds them.
LOW_CUTOFFS = ["-0.67449", "-1.0", "-1.0364334", "-1.281552", "-1.644854", "-2.053749", "-2.326348"]


def rho(i, j):
    return COVARIANCES[i][j] / 225.0


def phi_cdf(z):
    return mp.ncdf(z)


def t_cdf(t, df):
    t = mp.mpf(t)
    x = df / (df + t * t)
    tails = mp.betainc(mp.mpf(df) / 2, mp.mpf(1) / 2, 0, x, regularized=True)
    return tails / 2 if t < 0 else 1 - tails / 2


def t_quantile(p, df):
    return mp.findroot(lambda t: t_cdf(t, df) - p, mp.mpf(-1) if p < 0.5 else mp.mpf(1), tol=mp.mpf(10) ** -30)


def nct_cdf(t, df, delta):
    """P(Z + delta < t sqrt(V / df)) for V ~ chi-square(df): the integral of
    Phi(t sqrt(v / df) - delta) against the chi-square density, by adaptive
    quadrature (scipy.integrate.quad) over pieces around the density's bulk."""
    def integrand(v):
        return stats.chi2.pdf(v, df) * special.ndtr(t * math.sqrt(v / df) - delta)

    spread = math.sqrt(2 * df)
    cuts = sorted({max(df + k * spread, 0.0) for k in (-6, -3, -1, 0, 1, 3, 6, 12)} | {0.0})
    total = 0.0
    for a, b in zip(cuts, cuts[1:]):
        total += integrate.quad(integrand, a, b, epsabs=1e-16, epsrel=1e-14, limit=200)[0]
    total += integrate.quad(integrand, cuts[-1], np.inf, epsabs=1e-16, epsrel=1e-14, limit=200)[0]
    return total


def nct_delta(t, df, p):
    """The delta at which nct_cdf(t, df, delta) = p, by Brent's method."""
    t = float(t)
    lo, hi = t - 1, t + 1
    while nct_cdf(t, df, lo) < p:
        lo -= 2 * (hi - lo)
    while nct_cdf(t, df, hi) > p:
        hi += 2 * (hi - lo)
    return mp.mpf(optimize.brentq(lambda d: nct_cdf(t, df, d) - float(p), lo, hi, xtol=1e-13, rtol=1e-15))


def bivariate(h, k, r):
    if r == 0:
        return stats.norm.cdf(h) * stats.norm.cdf(k)

    def density(s):
        return math.exp(-(h * h - 2 * s * h * k + k * k) / (2 * (1 - s * s))) / (2 * math.pi * math.sqrt(1 - s * s))

    value, _ = integrate.quad(density, 0, r, epsabs=1e-15, epsrel=1e-13, limit=200)
    return stats.norm.cdf(h) * stats.norm.cdf(k) + value


def orthant(corr, b):
    """P(Y_i < b_i) for Y ~ N(0, corr), at most three variables."""
    d = len(b)
    if d == 1:
        return float(stats.norm.cdf(b[0]))
    if d == 2:
        return bivariate(b[0], b[1], corr[0][1])
    if d == 3:
        r12, r13, r23 = corr[0][1], corr[0][2], corr[1][2]
        s12, s13 = math.sqrt(1 - r12 * r12), math.sqrt(1 - r13 * r13)
        r = (r23 - r12 * r13) / (s12 * s13)

        def inner(x):
            return stats.norm.pdf(x) * bivariate((b[1] - r12 * x) / s12, (b[2] - r13 * x) / s13, r)

        value, _ = integrate.quad(inner, -np.inf, b[0], epsabs=1e-14, epsrel=1e-12, limit=200)
        return value
    raise ValueError("orthant: more than three variables")


# Below this a variable's density is under 1e-31: the nested rules start there.
LOWEST = -12.0


def nested_orthant(corr, bounds, nodes):
    """P(Y_i < b_i) for each row of bounds, Y ~ N(0, corr), by conditioning on
    the first variable (its density times the conditional orthant of the
    rest, whose correlation does not depend on the value conditioned on)
    down to Sheppard's formula, each level a Gauss-Legendre rule."""
    d = bounds.shape[1]
    if d == 1:
        return special.ndtr(bounds[:, 0])
    t, w = np.polynomial.legendre.leggauss(nodes)
    if d == 2:
        h, k, r = bounds[:, 0:1], bounds[:, 1:2], corr[0, 1]
        s = (t + 1) / 2 * r
        density = np.exp(-(h * h - 2 * s * h * k + k * k) / (2 * (1 - s * s))) / (2 * np.pi * np.sqrt(1 - s * s))
        return special.ndtr(h[:, 0]) * special.ndtr(k[:, 0]) + (density @ w) * r / 2
    width = np.maximum(bounds[:, 0] - LOWEST, 0.0)
    x = LOWEST + (t[None, :] + 1) / 2 * width[:, None]
    r1 = corr[0, 1:]
    s1 = np.sqrt(1 - r1 * r1)
    conditional = (corr[1:, 1:] - np.outer(r1, r1)) / np.outer(s1, s1)
    shifted = (bounds[:, None, 1:] - x[:, :, None] * r1[None, None, :]) / s1[None, None, :]
    inner = nested_orthant(conditional, shifted.reshape(-1, d - 1), nodes).reshape(x.shape)
    return (np.exp(-x * x / 2) / math.sqrt(2 * math.pi) * inner) @ w * width / 2


def orthant_by_rules(corr, b):
    """The nested rules' orthant with 56 nodes, checked against 40 nodes."""
    corr = np.asarray(corr, dtype=float)
    bounds = np.asarray(b, dtype=float)[None, :]
    coarse = float(nested_orthant(corr, bounds, 40)[0])
    fine = float(nested_orthant(corr, bounds, 56)[0])
    assert abs(coarse - fine) < 1e-12, (coarse, fine)
    return fine


def orthant_any(corr, b):
    if len(b) <= 3:
        by_quadrature = orthant(corr, b)
        assert abs(by_quadrature - orthant_by_rules(corr, b)) < 1e-12
        return by_quadrature
    return orthant_by_rules(corr, b)


def at_least_k(corr, b, k):
    """P(at least k of Y_i < b_i), for up to five variables."""
    d = len(b)
    if k <= 0:
        return 1.0
    total = 0.0
    for s in range(k, d + 1):
        coefficient = (-1) ** (s - k) * math.comb(s - 1, k - 1)
        for subset in itertools.combinations(range(d), s):
            sub = [[corr[i][j] for j in subset] for i in subset]
            total += coefficient * orthant_any(sub, [b[i] for i in subset])
    return total


def norms_for(method, data_set, k):
    if method == "rci":
        return {"m1": 100, "sd1": 15, "m2": 100, "sd2": 15,
                "r12": float(1 - mp.mpf(RELIABILITY_COMPLEMENTS[k])), "n": 0}
    return data_set["indexes"].get(ABBREVIATIONS[k])


def index_figures(method, norms, x1, x2, criterion):
    m1, sd1, m2, sd2, r = (mp.mpf(repr(float(norms[key]))) for key in ("m1", "sd1", "m2", "sd2", "r12"))
    if method == "rci":
        r = 1 - mp.mpf(RELIABILITY_COMPLEMENTS[norms["k"]])
    x1, x2 = mp.mpf(x1), mp.mpf(x2)
    cutoff = mp.mpf(LOW_CUTOFFS[criterion])
    out = {"change": x2 - x1}
    if method in ("rci", "practice"):
        se = mp.sqrt((sd1 ** 2 + sd2 ** 2) * (1 - r))
        expected = m2 - m1 if method == "practice" else mp.mpf(0)
        z = ((x2 - x1) - expected) / se
        out.update(standard_error=se, statistic=z, percent_lower=100 * phi_cdf(z),
                   decline=bool(z < cutoff), improvement=bool(z > -cutoff))
        if method == "practice":
            out["expected_change"] = expected
        population = (-expected / se, -1 / se, 1 / se)
    else:
        n = mp.mpf(norms["n"])
        b = r * sd2 / sd1
        a = m2 - b * m1
        predicted = a + b * x1
        s = sd2 * mp.sqrt((1 - r * r) * (n - 1) / (n - 2))
        theta = 1 / n + (x1 - m1) ** 2 / (sd1 ** 2 * (n - 1))
        se = s * mp.sqrt(1 + theta)
        t = (x2 - predicted) / se
        df = norms["n"] - 2
        effect = (x2 - predicted) / s
        at = effect / mp.sqrt(theta)
        d1 = nct_delta(at, df, mp.mpf("0.975"))
        d2 = nct_delta(at, df, mp.mpf("0.025"))
        t_cut = t_quantile(mp.mpf(repr(CRITERION_PERCENTS[criterion])) / 100, df)
        out.update(predicted=predicted, standard_error=se, statistic=t, df=df,
                   percent_lower=100 * t_cdf(t, df),
                   percent_lower_ci=[100 * phi_cdf(d1 * mp.sqrt(theta)), 100 * phi_cdf(d2 * mp.sqrt(theta))],
                   effect_size=effect, decline=bool(t < t_cut), improvement=bool(t > -t_cut))
        scale = 1 / (sd2 * mp.sqrt(1 - r * r))
        population = (-a * scale, -b * scale, scale)
    return out, population


def model(method, data_set, counted):
    """Means and covariance of (X1 of counted, X2 of counted)."""
    m = len(counted)
    mean = np.zeros(2 * m)
    cov = np.zeros((2 * m, 2 * m))
    between = data_set.get("between_occasions") if data_set else None
    norms = [norms_for(method, data_set, k) for k in counted]
    for a, ka in enumerate(counted):
        mean[a], mean[m + a] = norms[a]["m1"], norms[a]["m2"]
        for b, kb in enumerate(counted):
            within = 1.0 if a == b else rho(ka, kb)
            cross = norms[a]["r12"] if a == b else rho(ka, kb)
            if a != b and between is not None and between[ka][kb] is not None:
                cross = between[ka][kb]
            cov[a][b] = within * norms[a]["sd1"] * norms[b]["sd1"]
            cov[m + a][m + b] = within * norms[a]["sd2"] * norms[b]["sd2"]
            cov[a][m + b] = cross * norms[a]["sd1"] * norms[b]["sd2"]
            cov[m + b][a] = cov[a][m + b]
    return mean, cov


def random_data_set(rng, with_between, held=None):
    if held is None:
        held = [k for k in range(6) if rng.random() < 0.55]
    if len([k for k in held if k < 5]) < 2:
        held = [0, 4, 5]
    n = int(rng.choice([12, 30, 60, 150, 400]))
    indexes = {}
    for k in held:
        indexes[ABBREVIATIONS[k]] = {
            "m1": round(float(rng.uniform(85, 110)), 1), "sd1": round(float(rng.uniform(10, 18)), 1),
            "m2": round(float(rng.uniform(88, 112)), 1), "sd2": round(float(rng.uniform(10, 18)), 1),
            "r12": round(float(rng.uniform(0.45, 0.92)), 2), "n": n}
    data_set = {"kelvane_retest_data": 1, "name": "Random set", "citation": "Generated", "sample": "none",
                "interval": "none", "forms": "none", "indexes": indexes}
    if with_between:
        matrix = [[None] * 6 for _ in range(6)]
        for i in held:
            for j in held:
                matrix[i][j] = indexes[ABBREVIATIONS[i]]["r12"] if i == j else round(
                    rho(i, j) * float(rng.uniform(0.6, 0.95)), 3)
        data_set["between_occasions"] = matrix
    return data_set


def as_number(value):
    return float(value) if isinstance(value, mp.mpf) else value


def make_case(rng, method, data_set, criterion, scores=None):
    first = [None] * 6
    second = [None] * 6
    if scores is not None:
        first, second = scores
    for k in range(6):
        if scores is None and rng.random() < 0.7:
            first[k] = float(rng.integers(55, 146))
            second[k] = float(np.clip(first[k] + rng.normal(-6, 16), 40, 160).round())
    counted = [k for k in range(5) if first[k] is not None and second[k] is not None
               and norms_for(method, data_set, k) is not None]
    if len(counted) < 2:
        return None
    indexes = {}
    populations = []
    declines = 0
    for k in range(6):
        norms = norms_for(method, data_set, k)
        if first[k] is None or second[k] is None or norms is None:
            indexes[ABBREVIATIONS[k]] = None
            continue
        norms = dict(norms, k=k)
        figures, population = index_figures(method, norms, first[k], second[k], criterion)
        indexes[ABBREVIATIONS[k]] = {key: ([as_number(v) for v in value] if isinstance(value, list)
                                           else as_number(value)) for key, value in figures.items()}
        if k < 5:
            populations.append(population)
            declines += figures["decline"]
    mean, cov = model(method, data_set, counted)
    m = len(counted)
    if np.linalg.eigvalsh(cov).min() <= 0:
        return None  # Kelvane refuses such a set; the reader's tests cover that
    # The statistics' population distribution and their standardized cut-offs.
    coefficients = np.zeros((m, 2 * m))
    intercepts = np.zeros(m)
    for i, (alpha, beta, gamma) in enumerate(populations):
        intercepts[i] = float(alpha)
        coefficients[i][i] = float(beta)
        coefficients[i][m + i] = float(gamma)
    s_mean = intercepts + coefficients @ mean
    s_cov = coefficients @ cov @ coefficients.T
    sd = np.sqrt(np.diag(s_cov))
    corr = (s_cov / np.outer(sd, sd)).tolist()
    cutoff = float(LOW_CUTOFFS[criterion])
    bounds = ((cutoff - s_mean) / sd).tolist()
    base_rate = at_least_k(corr, bounds, declines)
    # Simulation of the population model of two occasions.
    draws = rng.multivariate_normal(mean, cov, size=400000)
    statistics = intercepts + draws @ coefficients.T
    simulated = float(np.mean(np.sum(statistics < cutoff, axis=1) >= declines)) if declines > 0 else 1.0
    # The change profile's chi-square, in mpmath.
    S = mp.matrix(cov.tolist())
    x1 = mp.matrix([first[k] - mean[i] for i, k in enumerate(counted)])
    x2 = mp.matrix([second[k] - mean[m + i] for i, k in enumerate(counted)])
    S11 = S[0:m, 0:m]
    S12 = S[0:m, m:2 * m]
    S21 = S[m:2 * m, 0:m]
    S22 = S[m:2 * m, m:2 * m]
    e = x2 - S21 * mp.inverse(S11) * x1
    V = S22 - S21 * mp.inverse(S11) * S12
    chi_square = (e.T * mp.inverse(V) * e)[0]
    p = mp.gammainc(mp.mpf(m) / 2, mp.re(chi_square) / 2, mp.inf, regularized=True)
    exact = f"{100 * base_rate:.6f}%"
    print(f"{method:10s} m={m} declines={declines} exact={exact} simulated={100 * simulated:.3f}%", file=sys.stderr)
    return {"method": method, "criterion": criterion, "data_set": data_set if method != "rci" else None,
            "first": first, "second": second, "indexes": indexes, "declines": declines,
            "indexes_counted": [k + 1 for k in counted],
            "base_rate_percent": 100 * base_rate,
            "simulated_percent": 100 * simulated, "simulated_profiles": 400000,
            "chi_square": float(mp.re(chi_square)), "df": m, "p": float(p)}


def main():
    rng = np.random.default_rng(20261218)
    cases = []
    methods = ["rci", "practice", "regression"]
    while len(cases) < 30:
        method = methods[len(cases) % 3]
        data_set = random_data_set(rng, with_between=len(cases) % 4 == 3) if method != "rci" else None
        case = make_case(rng, method, data_set, int(rng.integers(0, 7)))
        if case is not None:
            cases.append(case)
    # Every count of declines among five counted Indexes and among four:
    # the first `count` fall by 40 points, the rest rise by 30 (whatever
    # the data set's practice effect, far from a decline).
    for method, counted, counts in (("rci", 5, range(1, 6)), ("regression", 5, range(1, 6)),
                                    ("practice", 4, range(1, 5))):
        data_set = None if method == "rci" else random_data_set(rng, with_between=method == "regression",
                                                                held=[0, 1, 2, 3, 4, 5])
        for count in counts:
            first = [100.0] * 6
            second = [130.0 if k >= count else 60.0 for k in range(6)]
            if counted == 4:
                first[2] = second[2] = None
                second = [s if k < 2 or s is None else (60.0 if k - 1 < count else 130.0)
                          for k, s in enumerate(second)]
            case = make_case(rng, method, data_set, 4, (first, second))
            assert case is not None and case["declines"] == count, (method, count, case and case["declines"])
            cases.append(case)
    for case in cases:
        print(json.dumps(case))


if __name__ == "__main__":
    main()
