#!/usr/bin/env python3
"""Plots how far the camera moved in each frame of a track played in the stand-in game, as
recorded and with even speed, from the files the motion scenario's `measure` commands write
(build/e2e/motion/shots/steps-*.txt after tools/e2e.sh), into a PNG image.

    tools/plot-steps.py RUN_FOLDER OUT.png

Only the standard library: a small bitmap font and a PNG writer of its own."""
import struct
import sys
import zlib
from pathlib import Path

# 5 x 7 glyphs, a row of five pixels per string.
GLYPHS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "-": [".....", ".....", ".....", ".###.", ".....", ".....", "....."],
    "(": ["..#..", ".#...", "#....", "#....", "#....", ".#...", "..#.."],
    ")": ["..#..", "...#.", "....#", "....#", "....#", "...#.", "..#.."],
    " ": ["....."] * 7,
}
SCALE = 2  # screen pixels per glyph pixel
ADVANCE = 6 * SCALE

WHITE, BLACK, GREY = (255, 255, 255), (30, 30, 30), (215, 215, 215)
RECORDED, EVEN = (225, 95, 35), (35, 105, 215)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(WHITE * width) for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][3 * x : 3 * x + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            x = round(x0 + (x1 - x0) * k / steps)
            y = round(y0 + (y1 - y0) * k / steps)
            self.rect(x - width // 2, y - width // 2, x - width // 2 + width,
                      y - width // 2 + width, colour)

    def text(self, x, y, words, colour=BLACK):
        for k, ch in enumerate(words.upper()):
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.rect(x + k * ADVANCE + col * SCALE, y + row * SCALE,
                                  x + k * ADVANCE + (col + 1) * SCALE, y + (row + 1) * SCALE,
                                  colour)

    def png(self):
        raw = b"".join(b"\0" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def steps(*files):
    """The per-frame steps of the measure files, in order."""
    out = []
    for f in files:
        for line in Path(f).read_text().splitlines():
            if line and not line.startswith("#"):
                out.append(float(line.split()[1]))
    return out


def main():
    run, target = Path(sys.argv[1]), Path(sys.argv[2])
    shots = run / "shots"
    recorded = steps(shots / "steps-plain.txt", shots / "steps-plain-end.txt")
    even = steps(shots / "steps-even.txt", shots / "steps-even-end.txt")
    first = 3  # the frames measured follow the two that bring the camera to the first node

    width, height = 760, 400
    left, right, top, bottom = 92, 24, 60, 62
    c = Canvas(width, height)
    plot_w, plot_h = width - left - right, height - top - bottom
    frames = max(len(recorded), len(even))
    top_value = max(recorded + even) * 1.15
    tick = 0.01 if top_value < 0.08 else 0.02
    x_of = lambda frame: left + round((frame - first) * plot_w / (frames - 1))
    y_of = lambda v: top + plot_h - round(v * plot_h / top_value)

    # Grid, axes and their numbers.
    v = 0.0
    while v <= top_value:
        y = y_of(v)
        c.line(left, y, left + plot_w, y, GREY)
        label = "%.2f" % v
        c.text(left - 10 - len(label) * ADVANCE, y - 7, label)
        v += tick
    for frame in range(0, first + frames, 50):
        if frame >= first:
            x = x_of(frame)
            c.line(x, top, x, top + plot_h, GREY)
            c.text(x - len(str(frame)) * ADVANCE // 2, top + plot_h + 10, str(frame))
    c.line(left, top, left, top + plot_h, BLACK, 2)
    c.line(left, top + plot_h, left + plot_w, top + plot_h, BLACK, 2)
    c.text(left + plot_w // 2 - 17 * ADVANCE // 2, height - 24, "FRAMES SINCE PLAY")
    c.text(left, 8, "CAMERA TRAVEL PER FRAME (UNITS)")

    for values, colour in ((recorded, RECORDED), (even, EVEN)):
        points = [(x_of(first + k), y_of(s)) for k, s in enumerate(values)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            c.line(x0, y0, x1, y1, colour, 3)

    # Legend, in one row above the plot on the right.
    x = left + plot_w
    for name, colour in reversed((("AS RECORDED", RECORDED), ("EVEN SPEED", EVEN))):
        x -= len(name) * ADVANCE
        c.text(x, 30, name)
        c.line(x - 40, 37, x - 10, 37, colour, 4)
        x -= 64

    target.write_bytes(c.png())
    print("plot-steps: wrote", target)


if __name__ == "__main__":
    main()
