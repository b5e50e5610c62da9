#!/usr/bin/env python3
"""Writes the instrument's test-program files into data/Programas/.

Each file holds one line "x%y" per test point, in whole degrees, in the order the run, the
analysis and the map drawers index the points. Run from the repository root:
    python3 tools/gen_programs.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "Programas")


def central30():
    # Ten rows from top to bottom on the 6-degree grid offset by 3 degrees from the axes.
    rows = [(27, 9), (21, 15), (15, 21), (9, 27), (3, 27), (-3, 27), (-9, 27), (-15, 21),
            (-21, 15), (-27, 9)]
    return [(x, y) for y, half in rows for x in range(-half, half + 1, 6)]


# Central 30 indices that the 24-degree program leaves out; the nasal step points at the
# horizontal meridian stay (x = -27 for the right eye, x = +27 for the left eye).
C24_REMOVED = {
    "OD": [0, 1, 2, 3, 4, 9, 10, 17, 18, 27, 37, 47, 48, 57, 58, 65, 66, 71, 72, 73, 74, 75],
    "OS": [0, 1, 2, 3, 4, 9, 10, 17, 18, 27, 28, 38, 48, 57, 58, 65, 66, 71, 72, 73, 74, 75],
}


def central24(eye):
    removed = set(C24_REMOVED[eye])
    return [p for i, p in enumerate(central30()) if i not in removed]


def central10():
    # 2-degree grid at odd coordinates; the row lengths follow the Central 10 map layout.
    counts = [2, 6, 8, 8, 10, 10, 8, 8, 6, 2]
    points = []
    for y, n in zip(range(9, -10, -2), counts):
        half = n - 1
        points += [(x, y) for x in range(-half, half + 1, 2)]
    return points


def macula():
    return [(x, y) for y in (3, 1, -1, -3) for x in (-3, -1, 1, 3)]


def periferico():
    # 12-degree grid offset by 6 degrees, between 30 and 60 degrees of eccentricity, in the row
    # structure of the peripheral map drawer (4, 8, 10, 6, 6, 6, 6, 8, 8, 6 points per row).
    rows = {
        54: [-18, -6, 6, 18],
        42: [-42, -30, -18, -6, 6, 18, 30, 42],
        30: [-54, -42, -30, -18, -6, 6, 18, 30, 42, 54],
        18: [-54, -42, -30, 30, 42, 54],
        6: [-54, -42, -30, 30, 42, 54],
        -6: [-54, -42, -30, 30, 42, 54],
        -18: [-54, -42, -30, 30, 42, 54],
        -30: [-42, -30, -18, -6, 6, 18, 30, 42],
        -42: [-42, -30, -18, -6, 6, 18, 30, 42],
        -54: [-30, -18, -6, 6, 18, 30],
    }
    return [(x, y) for y in sorted(rows, reverse=True) for x in rows[y]]


def write(name, points):
    with open(os.path.join(OUT, name), "w", newline="\r\n") as f:
        for x, y in points:
            f.write(f"{x}%{y}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("C30.txt", central30())
    write("C24OD.txt", central24("OD"))
    write("C24OS.txt", central24("OS"))
    write("C10.txt", central10())
    write("Macula.txt", macula())
    write("C3060.txt", periferico())
    write("LFoveal.txt", [(0, 0)])


if __name__ == "__main__":
    main()
