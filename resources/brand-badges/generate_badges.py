#!/usr/bin/env python3
"""Draws the three "Created with Brelvo" badges as PNG files beside this script.

Plain Python (zlib only): shapes are sampled 4x4 per pixel for smooth edges, and the lettering
is a small pixel face drawn here, so the artwork depends on no font or image tool.
Run it again after changing a colour or a glyph; the output is deterministic.
"""

import math
import os
import struct
import zlib

WIDTH, HEIGHT = 480, 128
SAMPLES = 4  # per axis

# 5 x 7 glyphs, "#" is ink.
GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "V": ["#   #", "#   #", "#   #", "#   #", " # # ", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    " ": ["     "] * 7,
}

# name: (background top, background bottom, outline or None, small text, large text, mark)
STYLES = {
    "created-with-brelvo": ((0x5B, 0x3C, 0xF5), (0xE0, 0x4F, 0x8A), None,
                            (0xFF, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF), (0xFF, 0xD1, 0x66)),
    "created-with-brelvo-light": ((0xFF, 0xFF, 0xFF), (0xF3, 0xF1, 0xFA), (0xD9, 0xD4, 0xEA),
                                  (0x6B, 0x66, 0x80), (0x1C, 0x19, 0x2B), (0x5B, 0x3C, 0xF5)),
    "created-with-brelvo-dark": ((0x22, 0x20, 0x2E), (0x12, 0x11, 0x1A), (0x3A, 0x37, 0x4A),
                                 (0xB4, 0xB0, 0xC8), (0xFF, 0xFF, 0xFF), (0xE0, 0x4F, 0x8A)),
}


def rounded_rect_inside(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def text_dots(text, origin_x, origin_y, dot):
    """Centres and radius of the ink dots of a line of text, one cell per glyph pixel."""
    dots = []
    x = origin_x
    for ch in text:
        rows = GLYPHS[ch]
        for row, line in enumerate(rows):
            for col, cell in enumerate(line):
                if cell == "#":
                    dots.append((x + (col + 0.5) * dot, origin_y + (row + 0.5) * dot))
        x += 6 * dot
    return dots


def text_width(text, dot):
    return (6 * len(text) - 1) * dot


def star_inside(x, y, cx, cy, outer, inner, points=8):
    """A rosette: an 8-pointed star of alternating outer and inner radii."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > outer:
        return False
    angle = math.atan2(dy, dx) % (2 * math.pi / points)
    half = math.pi / points
    t = abs(angle - half) / half  # 1 at a point, 0 between points
    return r <= inner + (outer - inner) * t


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def render(style):
    top_colour, bottom_colour, outline, small_colour, large_colour, mark_colour = style
    left, top, right, bottom, radius = 2.0, 2.0, WIDTH - 2.0, HEIGHT - 2.0, (HEIGHT - 4) / 2
    border = 2.0

    small_dot, large_dot = 3.0, 7.0
    text_left = 136.0
    small = text_dots("CREATED WITH", text_left, 26.0, small_dot)
    large = text_dots("BRELVO", text_left, 54.0, large_dot)
    mark = (68.0, HEIGHT / 2)

    def ink(x, y, dots, size):
        half = size * 0.5
        for cx, cy in dots:
            if abs(x - cx) <= half and abs(y - cy) <= half:
                return True
        return False

    # Only test the dots of a glyph cell near the sample: index the dots by cell.
    def bucket(dots, size):
        table = {}
        for cx, cy in dots:
            table.setdefault((int(cx // size), int(cy // size)), []).append((cx, cy))
        return table

    small_table, large_table = bucket(small, small_dot), bucket(large, large_dot)

    def near(table, x, y, size):
        bx, by = int(x // size), int(y // size)
        found = []
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                found.extend(table.get((bx + dx, by + dy), ()))
        return found

    rows = []
    step = 1.0 / SAMPLES
    for py in range(HEIGHT):
        row = bytearray([0])  # filter type: none
        for px in range(WIDTH):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                y = py + (sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    if not rounded_rect_inside(x, y, left, top, right, bottom, radius):
                        continue
                    colour = mix(top_colour, bottom_colour, (y - top) / (bottom - top))
                    if outline and not rounded_rect_inside(x, y, left + border, top + border,
                                                           right - border, bottom - border,
                                                           radius - border):
                        colour = outline
                    elif star_inside(x, y, mark[0], mark[1], 38.0, 30.0):
                        colour = mark_colour
                        if math.hypot(x - mark[0], y - mark[1]) <= 13.0:
                            colour = mix(top_colour, bottom_colour, 0.5) if outline is None \
                                else large_colour
                    elif ink(x, y, near(large_table, x, y, large_dot), large_dot):
                        colour = large_colour
                    elif ink(x, y, near(small_table, x, y, small_dot), small_dot):
                        colour = small_colour
                    acc[0] += colour[0]
                    acc[1] += colour[1]
                    acc[2] += colour[2]
                    acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row += bytes(4)
            else:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                              round(acc[2] / acc[3]), round(255 * acc[3] / n)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, rgba_rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rgba_rows, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, style in STYLES.items():
        with open(os.path.join(here, name + ".png"), "wb") as out:
            out.write(png(WIDTH, HEIGHT, render(style)))


if __name__ == "__main__":
    main()
