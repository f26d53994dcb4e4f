#!/usr/bin/python3
"""Writes portable_math_references.h, the reference values of portable_math_test.cpp.

Run with Debian's python3-mpmath, then format:
  python3 make_portable_math_references.py > portable_math_references.h && clang-format -i portable_math_references.h
Each reference is the function's value at 200 bits (mpmath.exp, mpmath.ncdf, mpmath.asin,
mpmath.sin, mpmath.cos) written as the nearest double plus the double nearest the remainder.
The arguments are the edges of each method (0, tiny values, the boundaries of the argument
reductions and of the ranges of the normal distribution function, the ends of the domains),
a dense grid over the ranges the program uses and points of a fixed pseudo-random sequence.
"""
import math
import random

import mpmath

mpmath.mp.prec = 200
rng = random.Random(20261216)


def neighbours(x, count=2):
    """x and the count doubles on either side of it."""
    out = [x]
    up = down = x
    for _ in range(count):
        up = math.nextafter(up, math.inf)
        down = math.nextafter(down, -math.inf)
        out += [up, down]
    return out


def grid(lo, hi, n):
    return [lo + (hi - lo) * i / (n - 1) for i in range(n)]


def uniform(lo, hi, n):
    return [rng.uniform(lo, hi) for _ in range(n)]


def exp_arguments():
    xs = [0.0, -0.0, 5e-324, -5e-324, 1e-300, -1e-17, 1e-17, 1.0, -0.5, -1.0, 0.5]
    for k in range(-1074, 1025, 37):  # the boundaries (k + 1/2) ln 2 of the reduction
        b = float((k + mpmath.mpf(0.5)) * mpmath.log(2))
        if -708 < b < 709.7:
            xs += neighbours(b, 1)
    xs += neighbours(-708.0, 1) + neighbours(709.78, 1)
    xs += grid(-40, 0, 401) + uniform(-40, 0, 200) + uniform(-708, 709.78, 200) + uniform(-1e-3, 1e-3, 40)
    return xs


def ncdf_arguments():
    xs = [0.0, -0.0, 5e-324, -1e-300, 1e-17, -1e-17, -8.5, -37.5, 40.0]
    for b in (0.67448975, math.sqrt(32), 8.5):
        xs += neighbours(b) + neighbours(-b)
    xs += grid(-8.5, 8.5, 341) + grid(-37.5, -8.5, 59) + grid(8.5, 40, 22)
    xs += uniform(-8.5, 8.5, 200) + uniform(-37.5, -5, 60) + uniform(-0.7, 0.7, 40)
    return xs


def asin_arguments():
    xs = [0.0, -0.0, 5e-324, 1e-300, -1e-17, 1.0, -1.0, 1 - 2**-53, -(1 - 2**-53)]
    xs += neighbours(0.5) + neighbours(-0.5)
    xs += grid(-1, 1, 401) + uniform(-1, 1, 200) + uniform(0.99, 1, 40) + uniform(0.45, 0.55, 40)
    return xs


def trig_arguments():
    xs = [0.0, -0.0, 5e-324, 1e-300, -1e-17, 1.0, 1024.0, -1024.0]
    for k in range(-8, 9):
        xs += neighbours(float(k * mpmath.pi / 2), 1)  # reduced argument near 0
        xs += neighbours(float((2 * k + 1) * mpmath.pi / 4), 1)  # reduction boundaries
    xs += grid(-math.pi, math.pi, 301) + uniform(-math.pi, math.pi, 200) + uniform(-1024, 1024, 100)
    return xs


def table(name, function, xs):
    print(f"inline constexpr PortableMathReference {name}[] = {{")
    for x in xs:
        value = function(mpmath.mpf(x))
        hi = float(value)
        lo = float(value - hi)
        print(f"    {{ {x!r}, {hi!r}, {lo!r} }},")
    print("};")
    print()


print("// Written by tests/Metrics_Papers/make_portable_math_references.py (mpmath, 200 bits);")
print("// each row: argument, nearest double of the value, the double nearest the remainder.")
print("#pragma once")
print()
print("namespace kelvane::test {")
print()
print("struct PortableMathReference {")
print("    double x;")
print("    double high;")
print("    double low;")
print("};")
print()
table("kExpReferences", mpmath.exp, exp_arguments())
table("kNormalCdfReferences", mpmath.ncdf, ncdf_arguments())
table("kAsinReferences", mpmath.asin, asin_arguments())
table("kSinReferences", mpmath.sin, trig_arguments())
table("kCosReferences", mpmath.cos, trig_arguments())
print("} // namespace kelvane::test")
