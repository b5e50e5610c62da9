#!/usr/bin/env python3
"""Writes the probability symbols of the maps and of their legend into data/Bitmaps_stat/.

Every symbol is a 10 x 15 24-bit BMP, black ink on white; the painters copy it with white as the
transparent colour. The deficit classes get the grey-scale symbols clinicians read at a glance:
the rarer the deficit, the denser and darker the symbol.
    9.bmp                  within normal limits: a small dot
    PNG/imagem1.bmp, 1.bmp p < 5 %:   sparse dots
    PNG/imagem2.bmp, 2.bmp p < 2 %:   dense dots
    PNG/imagem3.bmp, 3.bmp p < 1 %:   framed checkerboard
    PNG/imagem4.bmp, 4.bmp p < 0.5 %: solid square
Run from anywhere:
    python3 tools/gen_stat_symbols.py
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Bitmaps_stat")
WIDTH, HEIGHT = 10, 15
# The painters centre the 15-pixel-high symbol on the point; the square sits in its middle.
SQUARE_TOP, SQUARE = 2, 10


def normal(c, r):
    return c in (4, 5) and r in (4, 5)


def p5(c, r):
    return c % 3 == 1 and r % 3 == 1


def p2(c, r):
    return c % 2 == 0 and r % 2 == 0


def p1(c, r):
    frame = c in (0, SQUARE - 1) or r in (0, SQUARE - 1)
    return frame or (c + r) % 2 == 0


def p05(c, r):
    return True


def pixels(ink):
    rows = []
    for y in range(HEIGHT):
        r = y - SQUARE_TOP
        rows.append([0 <= r < SQUARE and ink(c, r) for c in range(WIDTH)])
    return rows


def write_bmp(path, ink):
    stride = (WIDTH * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(pixels(ink)):  # BMP rows run bottom-up
        for inked in row:
            body += b"\x00\x00\x00" if inked else b"\xff\xff\xff"
        body += b"\x00" * (stride - WIDTH * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + info + body)


def main():
    write_bmp(os.path.join(OUT, "9.bmp"), normal)
    for n, ink in enumerate([p5, p2, p1, p05], start=1):
        write_bmp(os.path.join(OUT, "PNG", f"imagem{n}.bmp"), ink)
        write_bmp(os.path.join(OUT, f"{n}.bmp"), ink)


if __name__ == "__main__":
    main()
