#!/usr/bin/env python3
"""Fits the hill of vision the instrument simulator's patient uses away from the Central 30 grid.

Inputs: tools/normative/sunyiu_24d2_smoothed_normals.csv and sunyiu_10d2_smoothed_normals.csv
(the SUNY-IU healthy-eye norms, see tools/normative/README_normals.txt for source and citations).
Every non-blind-spot location's age regression (intercept + slope x age) is evaluated at ages 30,
50 and 70, and the model
    T = a + b * age + c * eccentricity
is fitted by least squares. The coefficients are written into src/sim/NormalField.cpp by hand.
Run from anywhere:
    python3 tools/fit_hill.py
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = ["sunyiu_24d2_smoothed_normals.csv", "sunyiu_10d2_smoothed_normals.csv"]
AGES = [30, 50, 70]


def samples():
    for name in FILES:
        with open(os.path.join(HERE, "normative", name), newline="") as f:
            for row in csv.DictReader(f):
                if row["blind_spot"] == "1" or row["intercept_age0_dB"] == "NA":
                    continue
                x, y = float(row["x_deg"]), float(row["y_deg"])
                a, s = float(row["intercept_age0_dB"]), float(row["slope_dB_per_year"])
                for age in AGES:
                    yield [1.0, age, math.hypot(x, y)], a + s * age


def least_squares(rows, values):
    n = len(rows[0])
    m = [[sum(r[i] * r[j] for r in rows) for j in range(n)] for i in range(n)]
    v = [sum(r[i] * t for r, t in zip(rows, values)) for i in range(n)]
    for i in range(n):
        p = max(range(i, n), key=lambda k: abs(m[k][i]))
        m[i], m[p], v[i], v[p] = m[p], m[i], v[p], v[i]
        for k in range(i + 1, n):
            f = m[k][i] / m[i][i]
            m[k] = [a - f * b for a, b in zip(m[k], m[i])]
            v[k] -= f * v[i]
    out = [0.0] * n
    for i in reversed(range(n)):
        out[i] = (v[i] - sum(m[i][j] * out[j] for j in range(i + 1, n))) / m[i][i]
    return out


def main():
    data = list(samples())
    rows, values = [r for r, _ in data], [t for _, t in data]
    a, b, c = least_squares(rows, values)
    errors = [a + b * r[1] + c * r[2] - t for r, t in zip(rows, values)]
    rms = math.sqrt(sum(e * e for e in errors) / len(errors))
    print(f"T = {a:.2f} {b:+.4f} * age {c:+.4f} * eccentricity   (rms {rms:.2f} dB, "
          f"max {max(map(abs, errors)):.2f} dB, {len(values)} samples)")


if __name__ == "__main__":
    main()
