#!/usr/bin/env python3
"""Writes the grey-scale tiles of the points map into data/Bitmaps/1.bmp ... 10.bmp.

Each tile is a 5 x 5 24-bit BMP, black ink on white, that repeats seamlessly: the points map and
its legend stretch it over a cell with white as the transparent colour. As on the classic
perimetry grey-scale charts, the lower the sensitivity the darker the tile: from white (41-50 dB)
through sparse dots, diagonal lines and cross-hatching to solid black (0 dB). Every tile holds
strictly more ink than the next one, so the levels never read alike.

Run from anywhere:
    python3 tools/gen_tiles.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Bitmaps")

# Ink of tile n at column x, row y (1 = 0 dB ... 10 = 41-50 dB). The patterns repeat every five
# pixels in both directions, so neighbouring cells join into continuous lines and lattices.
def _rising(x, y, *diagonals):
    return (x + y) % 5 in diagonals


def _crossed(x, y):
    return (x + y) % 5 == 0 or (x - y) % 5 == 0


INK = {
    1: lambda x, y: True,  # 0 dB: solid
    2: lambda x, y: (x + 2 * y) % 5 != 0,  # 1-5: black with a lattice of white dots
    3: lambda x, y: not _crossed(x, y),  # 6-10: black with a white cross-hatch
    4: lambda x, y: _rising(x, y, 0, 1, 3),  # 11-15: wide diagonal bands
    5: lambda x, y: _rising(x, y, 0, 2),  # 16-20: double diagonal lines
    6: _crossed,  # 21-25: cross-hatch
    7: lambda x, y: _rising(x, y, 0),  # 26-30: diagonal lines
    8: lambda x, y: (x, y) in ((0, 0), (3, 1), (1, 3)),  # 31-35: dots
    9: lambda x, y: (x, y) == (2, 2),  # 36-40: sparse dots
    10: lambda x, y: False,  # 41-50: white
}
TILES = {n: ["".join("#" if ink(x, y) else "." for x in range(5)) for y in range(5)]
         for n, ink in INK.items()}


def ink_count(rows):
    return sum(row.count("#") for row in rows)


def bmp_bytes(rows):
    width, height = len(rows[0]), len(rows)
    padded = (3 * width + 3) & ~3
    pixels = b""
    for row in rows[::-1]:  # bottom-up, as BMP stores them
        line = b"".join(b"\0\0\0" if ch == "#" else b"\xff\xff\xff" for ch in row)
        pixels += line.ljust(padded, b"\0")
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return file_header + info + pixels


def main():
    counts = [ink_count(TILES[n]) for n in range(1, 11)]
    assert all(a > b for a, b in zip(counts, counts[1:])), counts
    os.makedirs(OUT, exist_ok=True)
    for n, rows in TILES.items():
        with open(os.path.join(OUT, f"{n}.bmp"), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
