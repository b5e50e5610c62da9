#!/usr/bin/env python3
"""Writes the age norms and the statistical limit files from the healthy-eye dataset.

Inputs: tools/normative/ (the published per-location normal values, see its README).
Outputs:
    data/schema/normalref.csv             the NormalRef rows of every new database
    data/Bases_estatisticas/base_30.txt   ... base_90.txt, the deficit limits per decade
The method is written in data/schema/normalref.md and data/Bases_estatisticas/README.md.
Run from anywhere:
    python3 tools/gen_norms.py
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "normative")
DATA = os.path.join(HERE, "..", "data")

PROGRAM = "Central 30º"
AGES = range(10, 91)
# No subject of the dataset is younger than 42; below 20 the linear age model would ask more of
# a child than of a young adult, so younger ages get the 20-year-old's values.
YOUNGEST_MODELLED_AGE = 20
# The dataset was measured with a faster strategy that reads about 1 dB above a 4-2 staircase
# (dataset README, caveats); the instrument's own full-threshold runs are compared with norms
# shifted by that amount.
STAIRCASE_OFFSET_DB = -1.0
MIN_SPREAD_DB = 1  # MD and PSD divide by the spread squared

LEVELS = ["5", "2", "1", "0.5"]  # percent, in the order of the base files' four limits
# One-sided normal quantiles of the four levels: a floor under the empirical limits, whose
# rarer tails rest on two or three observations per location (dataset README, caveats).
Z = {"5": 1.6449, "2": 2.0537, "1": 2.3263, "0.5": 2.5758}
DECADES = [30, 40, 50, 60, 70, 80, 90]
# The dataset pools ages 42 to 85; normal between-subject variability grows with age, so the
# limits of the decades past the pooled sample's middle are widened, and the 90s extrapolated.
DECADE_WIDENING = {30: 1.0, 40: 1.0, 50: 1.0, 60: 1.0, 70: 1.1, 80: 1.2, 90: 1.3}
# The outer ring of the 30-degree grid lies outside every measured location: its limits come
# from the smoothed spread surface and are widened further for the extrapolation.
OUTER_WIDENING = 1.15


def central30():
    rows = [(27, 9), (21, 15), (15, 21), (9, 27), (3, 27), (-3, 27), (-9, 27), (-15, 21),
            (-21, 15), (-27, 9)]
    return [(x, y) for y, half in rows for x in range(-half, half + 1, 6)]


def read_rows(name):
    with open(os.path.join(SOURCE, name), newline="") as f:
        return list(csv.DictReader(f))


def read_locations(name):
    """Per location (x, y) of the right-eye orientation, its row; blind-spot rows left out."""
    return {(int(r["x_deg"]), int(r["y_deg"])): r for r in read_rows(name)
            if r["blind_spot"] == "0"}


def blind_spot_locations(name):
    return {(int(r["x_deg"]), int(r["y_deg"])) for r in read_rows(name) if r["blind_spot"] != "0"}


def solve(a, b):
    n = len(a)
    m = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]


def basis(x, y):
    return [1.0, x, y, x * x, x * y, y * y]


class Surface:
    """Least-squares quadratic surface in x and y. The dataset's smoothed fit is such a
    surface (it is reproduced to 0.001 dB), so it can be evaluated outside the measured grid."""

    def __init__(self, locations, column):
        a = [[0.0] * 6 for _ in range(6)]
        b = [0.0] * 6
        for (x, y), row in locations.items():
            f = basis(x, y)
            v = float(row[column])
            for i in range(6):
                b[i] += f[i] * v
                for j in range(6):
                    a[i][j] += f[i] * f[j]
        self.coefficients = solve(a, b)

    def __call__(self, x, y):
        return sum(c * f for c, f in zip(self.coefficients, basis(x, y)))


def mirrored(value_at):
    """One table serves both eyes by field position; the right-eye value and its left-eye
    mirror image are averaged so neither eye is judged by the other's nasal-temporal shape."""
    return lambda x, y: (value_at(x, y) + value_at(-x, y)) / 2


def measured_or(locations, column, surface):
    def value_at(x, y):
        row = locations.get((x, y))
        return float(row[column]) if row else surface(x, y)

    return value_at


def whole_db(value):
    return int(round(value))  # halves to even, like the program's own rounding


class NormativeSet:
    def __init__(self, threshold_at, spread_at):
        self.threshold_at = threshold_at  # (x, y, age) -> dB
        self.spread_at = spread_at  # (x, y) -> dB

    def normals(self, age):
        modelled = max(age, YOUNGEST_MODELLED_AGE)
        return [min(40, max(0, whole_db(self.threshold_at(x, y, modelled))))
                for x, y in central30()]

    def spreads(self):
        return [max(MIN_SPREAD_DB, whole_db(self.spread_at(x, y))) for x, y in central30()]


def normative_sets():
    raw = read_locations("sunyiu_24d2_pointwise_normals.csv")
    smooth = read_locations("sunyiu_24d2_smoothed_normals.csv")
    intercept = Surface(smooth, "intercept_age0_dB")
    slope = Surface(smooth, "slope_dB_per_year")
    spread = Surface(smooth, "sd_td_dB")

    # First set: the dataset's pointwise fit where it measured, the smoothed surface elsewhere.
    raw_intercept = mirrored(measured_or(raw, "intercept_age0_dB", intercept))
    raw_slope = mirrored(measured_or(raw, "slope_dB_per_year", slope))
    first = NormativeSet(lambda x, y, age: raw_intercept(x, y) + raw_slope(x, y) * age,
                         mirrored(measured_or(raw, "sd_td_dB", spread)))

    # Second set: the smoothed surface throughout, on the 4-2 staircase's scale.
    second = NormativeSet(
        lambda x, y, age: mirrored(intercept)(x, y) + mirrored(slope)(x, y) * age
        + STAIRCASE_OFFSET_DB,
        mirrored(spread))
    return first, second


def write_normalref(first, second):
    path = os.path.join(DATA, "schema", "normalref.csv")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    blob = lambda values: " ".join(str(v) for v in values)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2\n")
        for age in AGES:
            f.write(";".join([str(age), PROGRAM, blob(first.normals(age)), blob(first.spreads()),
                              blob(second.normals(age)), blob(second.spreads())]) + "\n")


def deficit_limits():
    """Per Central 30 location, the four deficit limits (positive dB, real) before widening."""
    raw = read_locations("sunyiu_24d2_pointwise_normals.csv")
    blind_spot = blind_spot_locations("sunyiu_24d2_pointwise_normals.csv")
    smooth = read_locations("sunyiu_24d2_smoothed_normals.csv")
    spread = Surface(smooth, "sd_td_dB")

    def measured_limit(row, level):
        empirical = -float(row["td_p" + level])
        return max(empirical, Z[level] * float(row["sd_td_dB"]))

    # Where nothing was measured, the limit is the spread surface times the typical ratio of
    # limit to spread over the measured locations.
    ratio = {}
    for level in LEVELS:
        ratios = sorted(measured_limit(r, level) / float(r["sd_td_dB"]) for r in raw.values())
        ratio[level] = ratios[len(ratios) // 2]

    def right_eye_limit(x, y, level):
        row = raw.get((x, y))
        if row:
            return measured_limit(row, level)
        widening = 1.0 if (x, y) in blind_spot else OUTER_WIDENING
        return ratio[level] * spread(x, y) * widening

    limits = []
    for x, y in central30():
        values = [mirrored(lambda px, py: right_eye_limit(px, py, level))(x, y)
                  for level in LEVELS]
        for j in range(1, 4):  # a rarer level never asks for a smaller deficit
            values[j] = max(values[j], values[j - 1])
        limits.append(values)
    return limits


def whole_limits(values):
    """The four limits as the whole-dB deficits the program's classes compare with, so that
    every whole deficit m gets exactly the class the real limits L0..L3 give it (beyond L0:
    p < 5 %, beyond L1: p < 2 %, beyond L2: p < 1 %, beyond L3: p < 0.5 %):
    t0 = floor(L0) + 1, the smallest deficit beyond the 5 % limit (m < t0 is normal), and
    tj = floor(Lj), the largest deficit still within the level's limit, for j = 1..3.
    A level no whole deficit falls into keeps it empty: t1 may be t0 - 1, and t2 or t3 may equal
    the limit before, which the comparisons read as intended."""
    return [math.floor(values[0]) + 1] + [math.floor(v) for v in values[1:]]


def write_bases():
    folder = os.path.join(DATA, "Bases_estatisticas")
    os.makedirs(folder, exist_ok=True)
    limits = deficit_limits()
    for decade in DECADES:
        widening = DECADE_WIDENING[decade]
        with open(os.path.join(folder, f"base_{decade}.txt"), "w", newline="\r\n") as f:
            for values in limits:
                for t in whole_limits([v * widening for v in values]):
                    f.write(f"{t}\n")


def main():
    first, second = normative_sets()
    write_normalref(first, second)
    write_bases()


if __name__ == "__main__":
    main()
