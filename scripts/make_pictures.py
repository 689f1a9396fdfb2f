#!/usr/bin/env python3
"""Draws zarnip's own pictures and writes them as PNG files.

    python3 scripts/make_pictures.py            # writes resources/pictures/
    python3 scripts/make_pictures.py --check    # fails when a file differs

Every picture is drawn from shapes in code, in the picture's own (logical)
pixel units, once at its designed size as <name>.png and once at twice that
size as <name>@2x.png, for screens with a device pixel ratio of 2. The output
is byte-for-byte repeatable, so the committed files change only when a drawing
does. The build does not run this script; it embeds the committed files.

Adding a picture: write a drawing function taking a Canvas, and add a
Picture(...) line to PICTURES with its size and encoding:

    rgb       24-bit colour, drawn over the picture's background colour.
    rgba      colour with alpha (cursors, pictures shown over other things).
    coverage  24-bit, red = coverage (alpha) of what was drawn, green = its
              grey level, blue = 0: the encoding of the tool icons.

A cursor also names its hot spot (x, y in logical pixels); the hot spots of
all pictures are written, one "name x y" line each, to
resources/pictures/hotspots.txt.

Standard library only (zlib and struct).
"""

import argparse
import math
import os
import struct
import sys
import zlib

SUBROWS = 4  # vertical samples per pixel row; horizontal coverage is exact


# ---------------------------------------------------------------- canvas --

def _area(poly):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1])) / 2


class Canvas:
    """A straight-alpha RGBA picture of floats 0..1, drawn in logical units.

    Shapes are polygons filled with the non-zero rule; every polygon of one
    fill() is turned to the same orientation first, so overlapping parts of
    one shape are covered once. Colours are (r, g, b) or (r, g, b, a) in
    0..255, or a function of the logical (x, y) giving one.
    """

    def __init__(self, width, height, scale, background=None):
        self.w, self.h, self.scale = width * scale, height * scale, scale
        bg = [c / 255 for c in background] + [1.0] if background else [0.0, 0.0, 0.0, 0.0]
        self.px = [list(bg) for _ in range(self.w * self.h)]

    # Filling ----------------------------------------------------------

    def fill(self, polys, colour):
        s = self.scale
        polys = [[(x * s, y * s) for x, y in p] for p in polys if len(p) >= 3]
        polys = [p if _area(p) >= 0 else p[::-1] for p in polys]
        edges = []
        for p in polys:
            for (x0, y0), (x1, y1) in zip(p, p[1:] + p[:1]):
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        if not edges:
            return
        top = max(0, int(math.floor(min(min(e[1], e[3]) for e in edges))))
        bottom = min(self.h, int(math.ceil(max(max(e[1], e[3]) for e in edges))))
        left = max(0, int(math.floor(min(min(e[0], e[2]) for e in edges))))
        right = min(self.w, int(math.ceil(max(max(e[0], e[2]) for e in edges))))
        if left >= right:
            return
        share = 1.0 / SUBROWS
        for py in range(top, bottom):
            cov = [0.0] * (right - left)
            for sub in range(SUBROWS):
                y = py + (sub + 0.5) * share
                hits = []
                for x0, y0, x1, y1 in edges:
                    if (y0 <= y < y1) or (y1 <= y < y0):
                        hits.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
                hits.sort()
                winding = 0
                for i, (x, d) in enumerate(hits):
                    before = winding
                    winding += d
                    if before == 0 and winding != 0:
                        start = x
                    elif before != 0 and winding == 0:
                        self._span(cov, start - left, x - left, share)
            self._blend_row(py, left, cov, colour)

    @staticmethod
    def _span(cov, a, b, weight):
        a, b = max(a, 0.0), min(b, float(len(cov)))
        if a >= b:
            return
        ia, ib = int(a), int(b)
        if ia == ib:
            cov[ia] += (b - a) * weight
            return
        cov[ia] += (ia + 1 - a) * weight
        for i in range(ia + 1, ib):
            cov[i] += weight
        if ib < len(cov):
            cov[ib] += (b - ib) * weight

    def _blend_row(self, py, left, cov, colour):
        s = self.scale
        for i, k in enumerate(cov):
            if k <= 0:
                continue
            x = left + i
            c = colour((x + 0.5) / s, (py + 0.5) / s) if callable(colour) else colour
            k = min(k, 1.0) * (c[3] / 255 if len(c) > 3 else 1.0)
            d = self.px[py * self.w + x]
            a = k + d[3] * (1 - k)
            if a > 0:
                for ch in range(3):
                    d[ch] = (c[ch] / 255 * k + d[ch] * d[3] * (1 - k)) / a
            d[3] = a

    # Shapes -------------------------------------------------------------

    def rect(self, x, y, w, h, colour):
        self.fill([[(x, y), (x + w, y), (x + w, y + h), (x, y + h)]], colour)

    def frame(self, x, y, w, h, width, colour):
        """A rectangle's outline, width inside the rectangle."""
        outer = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        inner = [(x + width, y + width), (x + width, y + h - width),
                 (x + w - width, y + h - width), (x + w - width, y + width)]
        # The inner ring runs the other way: fill() would turn it, so cut it
        # out by drawing four bars instead.
        self.fill([outer[:2] + [inner[3], inner[0]], [outer[1], outer[2], inner[2], inner[3]],
                   [outer[2], outer[3], inner[1], inner[2]], [outer[3], outer[0], inner[0], inner[1]]], colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill([arc(cx, cy, rx, ry, 0, 360)], colour)

    def stroke(self, points, width, colour, closed=False):
        """A polyline of the given width with round joins and ends."""
        self.fill(stroke_polys(points, width, closed), colour)

    # Output -------------------------------------------------------------

    def rows(self, encoding):
        """The picture as PNG rows (bytes) and the PNG colour type."""
        out = []
        for y in range(self.h):
            row = bytearray()
            for r, g, b, a in self.px[y * self.w:(y + 1) * self.w]:
                if encoding == "rgba":
                    row += bytes((_byte(r), _byte(g), _byte(b), _byte(a)))
                elif encoding == "coverage":
                    grey = 0.299 * r + 0.587 * g + 0.114 * b
                    row += bytes((_byte(a), _byte(grey), 0))
                else:
                    row += bytes((_byte(r), _byte(g), _byte(b)))
            out.append(bytes(row))
        return out, (6 if encoding == "rgba" else 2)


def _byte(v):
    return max(0, min(255, int(v * 255 + 0.5)))


def arc(cx, cy, rx, ry, a0, a1, steps=None):
    """Points of an elliptic arc from a0 to a1 degrees (0 = right, 90 = down)."""
    if steps is None:
        steps = max(8, int(abs(a1 - a0) / 360 * 24 * math.sqrt(max(rx, ry, 1))))
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def stroke_polys(points, width, closed=False):
    r = width / 2
    pts = points + points[:1] if closed else points
    polys = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            continue
        nx, ny = -(y1 - y0) / length * r, (x1 - x0) / length * r
        polys.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    for x, y in pts:
        polys.append(arc(x, y, r, r, 0, 360, 16)[:-1])
    return polys


# ------------------------------------------------------------------ PNG --

def png_bytes(rows, colour_type, width, height):
    bpp = 4 if colour_type == 6 else 3
    raw = bytearray()
    prev = bytes(len(rows[0])) if rows else b""
    for row in rows:
        # The filter with the smallest sum of magnitudes, as most encoders pick.
        sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255 for i in range(len(row)))
        up = bytes((row[i] - prev[i]) & 255 for i in range(len(row)))
        cost = lambda f: sum(v if v < 128 else 256 - v for v in f)
        kind, data = min(((0, row), (1, sub), (2, up)), key=lambda c: cost(c[1]))
        raw.append(kind)
        raw += data
        prev = row

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# ------------------------------------------------------------- pictures --

def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


INK = (34, 38, 52)
PAPER = (250, 248, 242)


def wordmark(c, x, y, size, colour, width):
    """"zarnip" in lower-case strokes, x-height size, baseline y + size."""
    h = size
    w = size * 0.62
    gap = size * 0.28
    strokes = []
    # z
    strokes.append([(x, y), (x + w, y), (x, y + h), (x + w, y + h)])
    x += w + gap
    # a: bowl and stem
    strokes.append(arc(x + w * 0.5, y + h * 0.62, w * 0.5, h * 0.38, 0, 360))
    strokes.append([(x + w, y + h * 0.12), (x + w, y + h)])
    x += w + gap
    # r: stem and shoulder
    strokes.append([(x, y), (x, y + h)])
    strokes.append(arc(x + w * 0.55, y + h * 0.42, w * 0.55, h * 0.38, 180, 300))
    x += w * 0.85 + gap
    # n: stem and arch
    strokes.append([(x, y), (x, y + h)])
    strokes.append(arc(x + w * 0.5, y + h * 0.4, w * 0.5, h * 0.36, 180, 360) + [(x + w, y + h)])
    x += w + gap
    # i: stem and dot
    strokes.append([(x, y), (x, y + h)])
    dot = (x, y - h * 0.38)
    x += gap
    # p: stem into the descender and bowl
    strokes.append([(x, y), (x, y + h * 1.55)])
    strokes.append(arc(x + w * 0.5, y + h * 0.5, w * 0.5, h * 0.5, 0, 360))
    polys = []
    for s in strokes:
        polys += stroke_polys(s, width)
    polys.append(arc(dot[0], dot[1], width * 0.7, width * 0.7, 0, 360, 16)[:-1])
    c.fill(polys, colour)


def draw_about(c, width=300, height=200):
    """The about box's picture: comic panels on paper, a brush stroke through
    them, a pen nib and the program's name."""
    sky_top, sky_bottom = (70, 120, 200), (238, 214, 180)
    c.rect(0, 0, width, height, lambda x, y: mix(sky_top, sky_bottom, y / height))
    # Three panels of a page, slightly tilted as if the page lay on a desk.
    page = [(26, 20), (width - 30, 14), (width - 22, height - 22), (18, height - 16)]
    c.fill([[(x + 4, y + 5) for x, y in page]], (20, 24, 40, 90))  # shadow
    c.fill([page], PAPER)

    def on_page(u, v):
        (x0, y0), (x1, y1), (x2, y2), (x3, y3) = page
        top = (x0 + (x1 - x0) * u, y0 + (y1 - y0) * u)
        bottom = (x3 + (x2 - x3) * u, y3 + (y2 - y3) * u)
        return (top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v)

    panels = [((0.06, 0.08), (0.58, 0.52)), ((0.62, 0.08), (0.94, 0.52)), ((0.06, 0.57), (0.94, 0.92))]
    for (u0, v0), (u1, v1) in panels:
        corners = [on_page(u0, v0), on_page(u1, v0), on_page(u1, v1), on_page(u0, v1)]
        c.stroke(corners, 2.2, INK, closed=True)
    # Speed lines in the first panel.
    cx, cy = on_page(0.32, 0.30)
    for i in range(18):
        a = math.radians(i * 20 + 7)
        r0, r1 = height * 0.09, height * 0.3
        c.stroke([(cx + math.cos(a) * r0, cy + math.sin(a) * r0 * 0.7),
                  (cx + math.cos(a) * r1, cy + math.sin(a) * r1 * 0.7)], 0.8, (*INK, 150))
    # A screen tone of dots in the second panel.
    for j in range(7):
        for i in range(6):
            x, y = on_page(0.66 + i * 0.045, 0.12 + j * 0.055)
            c.ellipse(x, y, 1.3, 1.3, (*INK, 170))
    # The brush stroke: a swelling ribbon through the panels.
    upper, lower = [], []
    for i in range(41):
        t = i / 40
        x = 40 + t * (width - 90)
        y = height * (0.75 - 0.35 * t + 0.09 * math.sin(t * math.pi * 2.2))
        half = 1 + height * 0.035 * math.sin(t * math.pi) ** 1.5
        upper.append((x, y - half))
        lower.append((x, y + half))
    c.fill([upper + lower[::-1]], lambda x, y: mix((220, 60, 80), (250, 150, 60), (x - 40) / (width - 90)))
    # The pen nib at the stroke's end.
    tip = (width - 50, height * (0.4 + 0.09 * math.sin(2.2 * math.pi)))
    nib = [tip, (tip[0] + 12, tip[1] - 26), (tip[0] + 26, tip[1] - 40), (tip[0] + 40, tip[1] - 26),
           (tip[0] + 26, tip[1] - 12)]
    c.fill([nib], lambda x, y: mix((200, 205, 215), (110, 115, 130), (x - tip[0]) / 40))
    c.stroke(nib, 1.4, INK, closed=True)
    c.stroke([tip, (tip[0] + 20, tip[1] - 20)], 1.0, INK)
    c.ellipse(tip[0] + 20, tip[1] - 20, 2.4, 2.4, INK)
    # The name.
    wordmark(c, width * 0.5, height * 0.66, height * 0.1, INK, 3.4)


def draw_about_libraries(c):
    """The second version window's banner: the about picture's colours."""
    draw_about(c, 320, 140)


# ------------------------------------------------------------- cursors --
#
# Cursors are 32 x 32, black strokes with a white rim so they show on any
# canvas. Each is a tool glyph (drawn as strokes and filled shapes in the
# 32 x 32 box) placed beside a cross hair or with its tip on the hot spot,
# plus an optional badge: "+" adds, "-" subtracts, "x" is not allowed.

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Glyph:
    """Strokes (polylines, width 1.5) and filled polygons in cursor units."""

    def __init__(self):
        self.lines, self.closed, self.fills = [], [], []

    def line(self, *pts):
        self.lines.append(list(pts))
        return self

    def loop(self, *pts):
        self.closed.append(list(pts))
        return self

    def fill(self, *pts):
        self.fills.append(list(pts))
        return self

    def circle(self, cx, cy, r, filled=False):
        pts = arc(cx, cy, r, r, 0, 360, 20)[:-1]
        (self.fills if filled else self.closed).append(pts)
        return self


def draw_glyph(c, g, width=1.5):
    rim = []
    for pts in g.lines:
        rim += stroke_polys(pts, width + 2)
    for pts in g.closed:
        rim += stroke_polys(pts, width + 2, closed=True)
    for pts in g.fills:
        rim += [pts] + stroke_polys(pts, 2, closed=True)
    c.fill(rim, WHITE)
    ink = []
    for pts in g.lines:
        ink += stroke_polys(pts, width)
    for pts in g.closed:
        ink += stroke_polys(pts, width, closed=True)
    c.fill(ink + g.fills, BLACK)


def cross_hair(g, x=8, y=8):
    g.line((x - 7, y), (x - 2, y)).line((x + 2, y), (x + 7, y))
    g.line((x, y - 7), (x, y - 2)).line((x, y + 2), (x, y + 7))


def badge(g, kind):
    if kind == "+":
        g.line((22, 26), (30, 26)).line((26, 22), (26, 30))
    elif kind == "-":
        g.line((22, 26), (30, 26))
    elif kind == "x":
        g.circle(26, 26, 4.5).line((23, 29), (29, 23))


def pen(g, tip=(2, 30)):
    x, y = tip
    g.fill((x, y), (x + 3, y - 8), (x + 8, y - 3))
    g.loop((x + 3, y - 8), (x + 20, y - 25), (x + 25, y - 20), (x + 8, y - 3))


def arrow(g, x=1, y=1):
    g.fill((x, y), (x, y + 17), (x + 4, y + 13), (x + 7, y + 20), (x + 10, y + 19),
           (x + 7, y + 12), (x + 12, y + 12))


G = {}


def glyph(name):
    def register(fn):
        G[name] = fn
        return fn
    return register


@glyph("pen")
def _pen(g):
    pen(g)


@glyph("eraser")
def _eraser(g):
    g.loop((2, 24), (16, 10), (26, 20), (12, 30), (6, 30))
    g.line((9, 17), (19, 27))


@glyph("select")
def _select(g):
    cross_hair(g)
    g.loop((16, 16), (30, 16), (30, 30), (16, 30))


@glyph("rect_dashed")
def _rect_dashed(g):
    cross_hair(g)
    for a, b in (((16, 16), (21, 16)), ((25, 16), (30, 16)), ((30, 20), (30, 25)),
                 ((16, 30), (21, 30)), ((25, 30), (30, 30)), ((16, 20), (16, 25))):
        g.line(a, b)


@glyph("ellipse")
def _ellipse(g):
    cross_hair(g)
    g.closed.append(arc(23, 23, 7, 5, 0, 360, 20)[:-1])


@glyph("polygon")
def _polygon(g):
    cross_hair(g)
    g.loop((16, 28), (20, 15), (30, 19), (26, 30))


@glyph("rope")
def _rope(g):
    cross_hair(g)
    g.line(*arc(23, 21, 7, 5, 100, 420, 20))
    g.line((21, 26), (19, 31))


@glyph("wand")
def _wand(g):
    g.line((3, 29), (18, 14))
    for a in range(0, 360, 45):
        r = math.radians(a)
        g.line((23 + 3 * math.cos(r), 9 + 3 * math.sin(r)), (23 + 7 * math.cos(r), 9 + 7 * math.sin(r)))


@glyph("bucket")
def _bucket(g):
    g.loop((8, 14), (18, 4), (28, 14), (18, 24))
    g.fill((4, 18), (8, 14), (6, 26), (2, 26))


@glyph("zoom")
def _zoom(g):
    g.circle(12, 12, 9)
    g.line((19, 19), (29, 29))


@glyph("spoit")
def _spoit(g):
    g.line((2, 30), (5, 27))
    g.loop((5, 27), (18, 14), (22, 18), (9, 31))
    g.fill((18, 10), (24, 4), (28, 8), (22, 14))


@glyph("ruler")
def _ruler(g):
    g.loop((1, 24), (24, 1), (31, 8), (8, 31))
    for i in range(4, 22, 4):
        g.line((1 + i, 24 - i), (4 + i, 27 - i))


@glyph("stamp")
def _stamp(g):
    g.loop((12, 2), (20, 2), (19, 14), (13, 14))
    g.loop((4, 16), (28, 16), (28, 22), (4, 22))
    g.line((4, 27), (28, 27))


@glyph("hand")
def _hand(g):
    for x in (8, 12, 16, 20):
        g.line((x, 14), (x, 5))
    g.loop((6, 14), (24, 14), (26, 10), (28, 12), (24, 26), (10, 28), (6, 22))


@glyph("rot")
def _rot(g):
    g.line(*arc(16, 16, 11, 11, 200, 520, 24))
    g.fill((14, 1), (21, 5), (14, 9))


@glyph("move")
def _move(g):
    g.line((16, 2), (16, 30)).line((2, 16), (30, 16))
    g.fill((16, 0), (12, 5), (20, 5)).fill((16, 32), (12, 27), (20, 27))
    g.fill((0, 16), (5, 12), (5, 20)).fill((32, 16), (27, 12), (27, 20))


@glyph("path")
def _path(g):
    arrow(g)
    g.loop((20, 20), (26, 20), (26, 26), (20, 26))


@glyph("path_filled")
def _path_filled(g):
    arrow(g)
    g.fill((20, 20), (26, 20), (26, 26), (20, 26))


@glyph("layer")
def _layer(g):
    arrow(g)
    g.loop((14, 22), (23, 18), (31, 22), (22, 26)).line((14, 26), (22, 30), (31, 26))


def cursor_draw(base, kind=None, extra=None):
    def draw(c):
        g = Glyph()
        G[base](g)
        if extra:
            extra(g)
        badge(g, kind)
        draw_glyph(c, g)
    return draw


def arrows_lr(g):
    g.line((18, 26), (30, 26)).fill((16, 26), (20, 23), (20, 29)).fill((32, 26), (28, 23), (28, 29))


def arrows_ud(g):
    g.line((26, 18), (26, 30)).fill((26, 16), (23, 20), (29, 20)).fill((26, 32), (23, 28), (29, 28))


def small_move(g):
    g.line((20, 26), (30, 26)).line((25, 21), (25, 31))


def small_copy(g):
    g.loop((20, 20), (28, 20), (28, 28), (20, 28)).loop((23, 23), (31, 23), (31, 31), (23, 31))


def small_ruler(g):
    g.loop((18, 28), (28, 18), (31, 21), (21, 31))


def small_v(g):
    g.line((20, 20), (24, 30), (28, 20))


def small_straight(g):
    g.line((18, 30), (30, 18))


def small_width(g):
    g.line((20, 22), (30, 22)).line((20, 28), (30, 28))


def small_texture(g):
    for x in (20, 24, 28):
        for y in (20, 24, 28):
            g.circle(x, y, 1, filled=True)


def small_clip(g):
    g.line((22, 18), (22, 30), (30, 30))


def small_mask(g):
    g.circle(26, 24, 5, filled=True)


def small_link(g):
    g.closed.append(arc(22, 25, 4, 3, 0, 360, 12)[:-1])
    g.closed.append(arc(28, 25, 4, 3, 0, 360, 12)[:-1])


def small_rot(g):
    g.line(*arc(25, 25, 5, 5, 200, 480, 16))


# name, glyph, badge, extra, hot spot
CURSORS = [
    ("brush", "pen", None, None, (2, 30)),
    ("eraser", "eraser", None, None, (4, 28)),
    ("select", "select", None, None, (8, 8)),
    ("selectplus", "select", "+", None, (8, 8)),
    ("selectminus", "select", "-", None, (8, 8)),
    ("bucket", "bucket", None, None, (2, 26)),
    ("selectwand", "wand", None, None, (3, 29)),
    ("selectwandplus", "wand", "+", None, (3, 29)),
    ("selectwandminus", "wand", "-", None, (3, 29)),
    ("zoomin", "zoom", None, lambda g: g.line((8, 12), (16, 12)).line((12, 8), (12, 16)), (12, 12)),
    ("zoomout", "zoom", None, lambda g: g.line((8, 12), (16, 12)), (12, 12)),
    ("spoit", "spoit", None, None, (2, 30)),
    ("ruler", "ruler", None, None, (1, 24)),
    ("stamp", "stamp", None, None, (16, 27)),
    ("stampget", "stamp", "+", None, (16, 27)),
    ("selectrange", "rect_dashed", None, None, (8, 8)),
    ("selectrangeplus", "rect_dashed", "+", None, (8, 8)),
    ("selectrangeminus", "rect_dashed", "-", None, (8, 8)),
    ("brushdis", "pen", "x", None, (2, 30)),
    ("selectmove", "select", None, small_move, (8, 8)),
    ("brushruler", "pen", None, small_ruler, (2, 30)),
    ("gradation", "select", None, lambda g: g.fill((16, 16), (30, 16), (16, 30)), (8, 8)),
    ("brushv", "pen", None, small_v, (2, 30)),
    ("mycross", "select", None, None, (8, 8)),
    ("brushstr", "pen", None, small_straight, (2, 30)),
    ("moveselect", "move", None, None, (16, 16)),
    ("moveselectcopy", "move", None, small_copy, (16, 16)),
    ("layeractive", "layer", None, None, (1, 1)),
    ("selectrope", "rope", None, None, (8, 8)),
    ("selectropeplus", "rope", "+", None, (8, 8)),
    ("selectropeminus", "rope", "-", None, (8, 8)),
    ("selectpolygon", "polygon", None, None, (8, 8)),
    ("selectpolygonplus", "polygon", "+", None, (8, 8)),
    ("selectpolygonminus", "polygon", "-", None, (8, 8)),
    ("selectellipse", "ellipse", None, None, (8, 8)),
    ("selectellipseplus", "ellipse", "+", None, (8, 8)),
    ("selectellipseminus", "ellipse", "-", None, (8, 8)),
    ("path", "path", None, None, (1, 1)),
    ("pathmove", "path", None, small_move, (1, 1)),
    ("pathplus", "path", "+", None, (1, 1)),
    ("pathminus", "path", "-", None, (1, 1)),
    ("pathwidth", "path", None, small_width, (1, 1)),
    ("path2", "path_filled", None, None, (1, 1)),
    ("pathmove2", "path_filled", None, small_move, (1, 1)),
    ("pathplus2", "path_filled", "+", None, (1, 1)),
    ("pathminus2", "path_filled", "-", None, (1, 1)),
    ("move", "move", None, None, (16, 16)),
    ("rot", "rot", None, None, (16, 16)),
    ("pathlr", "path", None, arrows_lr, (1, 1)),
    ("pathud", "path", None, arrows_ud, (1, 1)),
    ("stamptex", "stamp", None, small_texture, (16, 27)),
    ("handmove", "hand", None, None, (16, 16)),
    ("handrot", "hand", None, small_rot, (16, 16)),
    ("clip_enable", "layer", None, small_clip, (1, 1)),
    ("clip_disable", "layer", "x", None, (1, 1)),
    ("mask_enable", "layer", None, small_mask, (1, 1)),
    ("mask_disable", "layer", "x", small_mask, (1, 1)),
    ("layerlink_enable", "layer", None, small_link, (1, 1)),
    ("layerlink_disable", "layer", "x", small_link, (1, 1)),
    ("movelink", "move", None, small_link, (16, 16)),
]


# ------------------------------------------------------------ snap bar --
# 18 x 18 cells of the snap bar on a light ground, and the 20 x 20 buttons
# drawn beside a curve ruler on the canvas.

SNAP_BLUE = (40, 110, 200)
SNAP_RED = (200, 60, 60)


def framed_cell(size, ground, edge):
    """A square cell of the given ground with a 1-pixel edge, then draw_fn."""
    def wrap(draw_fn):
        def draw(c):
            c.rect(0, 0, size, size, ground)
            c.frame(0, 0, size, size, 1, edge)
            draw_fn(c)
        return draw
    return wrap


snap_cell = framed_cell(18, (246, 246, 240), (150, 150, 150))


def _snap_off(c):
    c.stroke(arc(9, 9, 5, 5, 0, 360, 24), 1.6, INK)
    c.stroke([(5.5, 12.5), (12.5, 5.5)], 1.6, INK)


def _snap_para(c):
    for d in (0, 4, 8):
        c.stroke([(3, 11 + d - 4), (15, 3 + d - 4 + 4)], 1.3, SNAP_BLUE)


def _snap_xy(c):
    for v in (5, 9, 13):
        c.stroke([(v, 3), (v, 15)], 1.2, SNAP_BLUE)
        c.stroke([(3, v), (15, v)], 1.2, SNAP_BLUE)


def _snap_four(c):
    for x, y in ((3, 15), (15, 15), (3, 9), (15, 9)):
        c.stroke([(9, 4), (x, y)], 1.2, SNAP_BLUE)
    c.ellipse(9, 4, 1.8, 1.8, SNAP_RED)


def _snap_concent(c):
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.stroke([(9 + 2.5 * math.cos(r), 9 + 2.5 * math.sin(r)), (9 + 7 * math.cos(r), 9 + 7 * math.sin(r))],
                 1.2, SNAP_BLUE)


def _snap_circle(c):
    for r in (2.5, 4.5, 6.5):
        c.stroke(arc(9, 9, r, r, 0, 360, 28), 1.1, SNAP_BLUE)


def _snap_curve(c):
    pts = [(3 + 12 * t / 10, 9 - 5 * math.sin(t / 10 * 2 * math.pi)) for t in range(11)]
    c.stroke(pts, 1.4, SNAP_BLUE)
    c.ellipse(3, 9, 1.5, 1.5, SNAP_RED)
    c.ellipse(15, 9, 1.5, 1.5, SNAP_RED)


def _snap_3d(c):
    c.stroke([(3, 6), (9, 3), (15, 6), (15, 12), (9, 15), (3, 12)], 1.2, SNAP_BLUE, closed=True)
    c.stroke([(3, 6), (9, 9), (15, 6)], 1.2, SNAP_BLUE)
    c.stroke([(9, 9), (9, 15)], 1.2, SNAP_BLUE)


def _shape_grid(c):
    for v in (3, 7.5, 12, 15):
        c.stroke([(v, 3), (v, 15)], 1.0, SNAP_BLUE)
        c.stroke([(3, v), (15, v)], 1.0, SNAP_BLUE)


def ruler_cell(ticks):
    def draw(c):
        c.rect(2, 6, 14, 7, (240, 220, 150))
        c.frame(2, 6, 14, 7, 1, INK)
        for i in range(ticks + 1):
            x = 3 + 12 * i / ticks
            c.stroke([(x, 6.5), (x, 9 if i % ticks else 11)], 0.8, INK)
    return draw


def curve_button(draw_fn):
    def draw(c):
        c.ellipse(10, 10, 9, 9, (250, 250, 250))
        c.stroke(arc(10, 10, 9, 9, 0, 360, 32), 1.2, INK)
        draw_fn(c)
    return draw


SNAP_PICTURES = [
    ("align_brush_off", _snap_off), ("align_brush_para", _snap_para), ("align_brush_xy", _snap_xy),
    ("align_brush_four", _snap_four), ("align_brush_concent", _snap_concent),
    ("align_brush_circle", _snap_circle), ("align_brush_curve", _snap_curve), ("align_brush_3d", _snap_3d),
    ("align_shape_off", _snap_off), ("align_shape_grid", _shape_grid), ("align_shape_cm", ruler_cell(2)),
    ("align_shape_mm", ruler_cell(6)),
]

CURVE_BUTTONS = [
    ("curve_close", lambda c: (c.stroke([(6, 6), (14, 14)], 1.8, SNAP_RED), c.stroke([(14, 6), (6, 14)], 1.8, SNAP_RED))),
    ("curve_rotate", lambda c: (c.stroke(arc(10, 10, 5, 5, 30, 300, 20), 1.6, INK),
                                c.fill([[(13.5, 4), (16.5, 8), (12, 9)]], INK))),
    ("curve_updown", lambda c: (c.stroke([(10, 4), (10, 16)], 1.6, INK), c.fill([[(7, 7), (10, 3), (13, 7)]], INK),
                                c.fill([[(7, 13), (10, 17), (13, 13)]], INK))),
    ("curve_mirror", lambda c: (c.stroke([(10, 3), (10, 17)], 1.0, INK), c.fill([[(8, 5), (8, 15), (3, 10)]], INK),
                                c.fill([[(12, 5), (12, 15), (17, 10)]], INK))),
]


# ------------------------------------------------------- view buttons --
# The 20 x 20 buttons of the undo window (undo, redo) and the navigator's
# tool bar (zoom in, zoom out, 100 %, turn left, turn right, mirror, reset).


def _curved_arrow(c, forward):
    # A hook bending back over itself, its head at the start of the step.
    sign = 1 if forward else -1
    pts = arc(10, 11, 6, 5, 200, 340, 16) if forward else arc(10, 11, 6, 5, -160, -20, 16)
    c.stroke(pts, 1.8, INK)
    hx = 10 + sign * 6.2
    c.fill([[(hx - 3.5 * sign, 11), (hx + 2.5 * sign, 11), (hx - 0.5 * sign, 16)]], INK)


def _lens(c, sign):
    c.stroke(arc(8.5, 8.5, 5.5, 5.5, 0, 360, 28), 1.6, INK)
    c.stroke([(12.5, 12.5), (17, 17)], 2.4, INK)
    c.stroke([(6, 8.5), (11, 8.5)], 1.4, INK)
    if sign > 0:
        c.stroke([(8.5, 6), (8.5, 11)], 1.4, INK)


def _hundred(c):
    c.frame(3, 4, 14, 12, 1.2, INK)
    c.stroke([(7, 7), (7, 13)], 1.4, INK)
    c.stroke([(10, 7), (13, 13)], 1.2, INK)
    c.stroke([(13, 7), (10, 13)], 1.2, INK)


def _turn(c, right):
    if right:
        c.stroke(arc(10, 10, 6, 6, 150, 390, 24), 1.6, INK)
        c.fill([[(14.5, 3.5), (18, 8.5), (12.5, 8.5)]], INK)
    else:
        c.stroke(arc(10, 10, 6, 6, -210, 30, 24), 1.6, INK)
        c.fill([[(5.5, 3.5), (2, 8.5), (7.5, 8.5)]], INK)


def _mirror(c):
    c.stroke([(10, 2), (10, 18)], 1.0, INK)
    c.fill([[(8, 5), (8, 15), (2, 15)]], INK)
    c.stroke([(12, 5), (12, 15), (18, 15), (12, 5)], 1.2, INK, closed=True)


def _view_reset(c):
    c.frame(4, 4, 12, 12, 1.4, INK)
    c.stroke([(7, 10), (9, 13), (14, 7)], 1.8, INK)


VIEW_BUTTONS = [
    ("undo", lambda c: _curved_arrow(c, False)), ("redo", lambda c: _curved_arrow(c, True)),
    ("navi_zoom_in", lambda c: _lens(c, 1)), ("navi_zoom_out", lambda c: _lens(c, -1)),
    ("navi_zoom_default", _hundred), ("navi_left", lambda c: _turn(c, False)),
    ("navi_right", lambda c: _turn(c, True)), ("navi_flip", _mirror), ("navi_default", _view_reset),
]

# ------------------------------------------------------ material icons --
# The 30 x 30 buttons drawn in a bar beside a selected material on the
# canvas: rotate, move up, move down, delete and properties.

MATERIAL_BLUE = (40, 110, 200)


material_button = framed_cell(30, (238, 238, 232), (120, 120, 120))


def _material_rot(c):
    c.stroke(arc(15, 15, 8, 8, -60, 220, 24), 2.2, MATERIAL_BLUE)
    c.fill([[(21.5, 4.5), (25.5, 10.5), (18, 11.5)]], MATERIAL_BLUE)


def _material_up(c):
    c.fill([[(15, 5), (24, 15), (19, 15), (19, 25), (11, 25), (11, 15), (6, 15)]], MATERIAL_BLUE)


def _material_down(c):
    c.fill([[(15, 25), (24, 15), (19, 15), (19, 5), (11, 5), (11, 15), (6, 15)]], MATERIAL_BLUE)


def _material_delete(c):
    c.stroke([(8, 8), (22, 22)], 3.0, SNAP_RED)
    c.stroke([(22, 8), (8, 22)], 3.0, SNAP_RED)


def _material_prop(c):
    for y in (9, 15, 21):
        c.rect(7, y - 1, 3, 3, INK)
        c.stroke([(12, y + 0.5), (23, y + 0.5)], 1.6, INK)


MATERIAL_PICTURES = [
    ("ImageMaterialRot", _material_rot), ("ImageMaterialUp", _material_up),
    ("ImageMaterialDown", _material_down), ("ImageMaterialDelete", _material_delete),
    ("ImageMaterialProp", _material_prop),
]


# -------------------------------------------------------- layer window --
# The layer list's icons and the layer bar's buttons. The list icons are
# opaque pictures like the other list pictures; the two folder pictures are
# coverage maps (red = coverage, green = grey level) that the window turns
# into alpha, so the folder blends over the selected row's colour.

LAYER_BLUE = (60, 110, 190)
LAYER_FRAME = (110, 110, 110)


def _kind_icon(inside):
    def draw(c):
        c.frame(0, 0, 11, 11, 1.0, LAYER_FRAME)
        inside(c)
    return draw


def _kind_colour(c):
    c.rect(2, 2, 4, 4, (210, 60, 60))
    c.rect(5, 2, 4, 4, (60, 170, 80))
    c.rect(3, 5, 5, 4, (60, 100, 200))


def _kind_grey(c):
    for i, g in enumerate((40, 100, 160, 220)):
        c.rect(2 + i * 2, 2, 2, 7, (g, g, g))


def _kind_mono(c):
    c.rect(2, 2, 7, 7, INK)
    c.rect(5.5, 2, 3.5, 7, (255, 255, 255))


def _kind_vector(c):
    c.stroke([(2.5, 8.5), (5.5, 3), (8.5, 8.5)], 1.1, LAYER_BLUE)
    c.rect(1.5, 7.5, 2, 2, INK)
    c.rect(7.5, 7.5, 2, 2, INK)


def _kind_mask(c):
    c.rect(2, 2, 7, 7, (200, 200, 200))
    c.ellipse(5.5, 5.5, 2.6, 2.6, INK)


def _kind_mask_inv(c):
    c.rect(2, 2, 7, 7, INK)
    c.ellipse(5.5, 5.5, 2.6, 2.6, (200, 200, 200))


def _kind_text(c):
    c.stroke([(2.5, 2.8), (8.5, 2.8)], 1.3, INK)
    c.stroke([(5.5, 2.8), (5.5, 9)], 1.3, INK)


def _pin(active):
    colour = (220, 70, 60) if active else (150, 150, 150)

    def draw(c):
        c.ellipse(8, 14, 4, 4, colour)
        c.stroke([(8, 17), (8, 27)], 1.4, INK)
    return draw


def _draft(c):
    c.frame(0.5, 0.5, 11, 11, 1.0, LAYER_BLUE)
    c.stroke([(3, 9), (9, 3)], 1.4, LAYER_BLUE)


def _lock(c):
    c.stroke(arc(4.5, 5.5, 2.6, 3.2, 180, 360, 12), 1.3, INK)
    c.rect(0.5, 6, 8, 7.5, (200, 160, 40))


def _clip(c):
    c.stroke([(2, 0.5), (2, 7), (8, 7)], 1.4, INK)
    c.fill([[(6, 4), (9, 7), (6, 10)]], INK)


def _folder(is_open):
    # Red carries the coverage, green the grey level of the folder.
    def draw(c):
        body = (255, 200, 0)
        edge = (255, 90, 0)
        c.fill([[(4, 10), (16, 10), (19, 14), (37, 14), (37, 34), (4, 34)]], body)
        c.frame(4, 10, 33, 24, 1.2, edge)
        if is_open:
            c.fill([[(8, 19), (40, 19), (35, 34), (4, 34)]], (255, 235, 0))
            c.stroke([(8, 19), (40, 19), (35, 34)], 1.2, edge)
    return draw


def _button_layer(label_colour, mark=None):
    def draw(c):
        c.fill([[(3, 7), (13, 4), (17, 8), (7, 11)]], LAYER_FRAME)
        c.fill([[(3, 10), (13, 7), (17, 11), (7, 14)]], label_colour)
        if mark:
            mark(c)
    return draw


def _plus(c):
    c.stroke([(14, 13), (14, 19)], 1.6, (40, 150, 60))
    c.stroke([(11, 16), (17, 16)], 1.6, (40, 150, 60))


def _button_custom(c):
    _button_layer((230, 170, 60), _plus)(c)
    c.fill([[(2, 16), (8, 16), (5, 19)]], INK)


def _button_folder(c):
    c.fill([[(3, 6), (8, 6), (10, 8), (16, 8), (16, 15), (3, 15)]], (230, 190, 90))
    c.frame(3, 6, 13, 9, 1.0, (150, 110, 40))
    _plus(c)


def _button_remove(c):
    c.fill([[(6, 4), (14, 4), (13, 17), (7, 17)]], (150, 150, 150))
    c.stroke([(4, 4), (16, 4)], 1.4, INK)
    c.stroke([(8, 7), (8, 15)], 1.0, INK)
    c.stroke([(12, 7), (12, 15)], 1.0, INK)


LAYER_ICONS = [
    ("layer_kind_colour", (11, 11), _kind_icon(_kind_colour)),
    ("layer_kind_grey", (11, 11), _kind_icon(_kind_grey)),
    ("layer_kind_mono", (11, 11), _kind_icon(_kind_mono)),
    ("layer_kind_vector", (11, 11), _kind_icon(_kind_vector)),
    ("layer_kind_mask", (11, 11), _kind_icon(_kind_mask)),
    ("layer_kind_mask_inv", (11, 11), _kind_icon(_kind_mask_inv)),
    ("layer_kind_text", (11, 11), _kind_icon(_kind_text)),
    ("layer_pin", (16, 40), _pin(True)),
    ("layer_pin2", (16, 40), _pin(False)),
    ("layer_draft", (12, 12), _draft),
    ("layer_lock", (9, 14), _lock),
    ("layer_clip", (9, 10), _clip),
]
LAYER_FOLDERS = [("layer_folder_open", _folder(True)), ("layer_folder_close", _folder(False))]
LAYER_BUTTONS = [
    ("layer_add1", _button_layer((40, 40, 40), _plus)),
    ("layer_add8", _button_layer((140, 140, 140), _plus)),
    ("layer_add32", _button_layer((80, 140, 220), _plus)),
    ("layer_add_vector", _button_layer((255, 255, 255), lambda c: (c.stroke([(9, 17), (12, 12), (15, 17)], 1.2, LAYER_BLUE), _plus(c)))),
    ("layer_add_custom", _button_custom),
    ("layer_add_folder", _button_folder),
    ("layer_remove", _button_remove),
]


# ---------------------------------------------------------- tool icons --
# The 26 icons of the tool window, 24 x 24 in the coverage encoding: dark
# outlines over light or mid-grey bodies, drawn inside a 1-pixel margin so
# the focus frame around a cell never covers them.

T_INK = (40, 40, 40)
T_MID = (140, 140, 140)
T_LIGHT = (235, 235, 235)
T_DARK = (90, 90, 90)


def _t_pen_body(c, tip, angle, length, width, body, ink=T_INK):
    """A pen-like body from its tip along angle (degrees, 0 = right)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy * width / 2, dx * width / 2
    x, y = tip
    cone = 5
    shoulder = (x + dx * cone, y + dy * cone)
    end = (x + dx * length, y + dy * length)
    poly = [(x, y), (shoulder[0] + nx, shoulder[1] + ny), (end[0] + nx, end[1] + ny),
            (end[0] - nx, end[1] - ny), (shoulder[0] - nx, shoulder[1] - ny)]
    c.fill([poly], body)
    c.stroke(poly, 1.1, ink, closed=True)
    return shoulder, (nx, ny)


def _tool_brush(c):
    shoulder, (nx, ny) = _t_pen_body(c, (3, 21), -45, 24, 6, T_LIGHT)
    c.fill([[(3, 21), (shoulder[0] + nx * 0.6, shoulder[1] + ny * 0.6),
             (shoulder[0] - nx * 0.6, shoulder[1] - ny * 0.6)]], T_INK)
    c.stroke([(6.5, 17.5), (12, 12)], 1.0, T_MID)


def _tool_eraser(c):
    body = [(3, 15), (12, 6), (21, 15), (12, 22), (10, 22)]
    c.fill([body], T_LIGHT)
    c.fill([[(3, 15), (7.5, 10.5), (16.5, 19.5), (12, 22), (10, 22)]], T_MID)
    c.stroke(body, 1.1, T_INK, closed=True)
    c.stroke([(7.5, 10.5), (16.5, 19.5)], 1.0, T_INK)


def _tool_dot(c):
    for j in range(4):
        for i in range(4):
            g = T_INK if (i + j) % 2 == 0 else T_MID
            c.rect(4 + i * 4, 4 + j * 4, 3, 3, g)
    c.frame(3, 3, 18, 18, 1, T_DARK)


def _tool_stamp(c):
    c.fill([[(9, 3), (15, 3), (14, 12), (10, 12)]], T_MID)
    c.stroke([(9, 3), (15, 3), (14, 12), (10, 12)], 1.1, T_INK, closed=True)
    c.rect(4, 12, 16, 5, T_LIGHT)
    c.frame(4, 12, 16, 5, 1.1, T_INK)
    c.rect(4, 19, 16, 2, T_INK)


def _tool_fill_rect(c):
    c.rect(4, 6, 16, 12, T_MID)
    c.frame(4, 6, 16, 12, 1.1, T_INK)


def _tool_fill_ellipse(c):
    c.ellipse(12, 12, 8.5, 6.5, T_MID)
    c.stroke(arc(12, 12, 8, 6, 0, 360, 32), 1.1, T_INK)


def _tool_fill_poly(c):
    pts = [(4, 19), (7, 5), (14, 9), (20, 4), (19, 19)]
    c.fill([pts], T_MID)
    c.stroke(pts, 1.1, T_INK, closed=True)


def _tool_fill_line(c):
    c.stroke([(4, 19), (20, 5)], 2.4, T_INK)
    c.ellipse(4, 19, 1.8, 1.8, T_DARK)
    c.ellipse(20, 5, 1.8, 1.8, T_DARK)


def _tool_fill_frame(c):
    pts = [(4, 19), (7, 5), (14, 9), (20, 4), (19, 19)]
    c.stroke(pts, 2.2, T_INK, closed=True)


def _tool_fill_frame_rect(c):
    c.frame(4, 6, 16, 12, 2.2, T_INK)


def _tool_path_object(c):
    c.fill([[(3, 3), (3, 17), (7, 13), (10, 19), (12, 18), (9, 12), (14, 12)]], T_INK)
    c.stroke(arc(15, 15, 6, 5, 200, 340, 16), 1.2, T_DARK)
    for x, y in ((10, 17), (20, 16)):
        c.rect(x - 1.5, y - 1.5, 3, 3, T_LIGHT)
        c.frame(x - 1.5, y - 1.5, 3, 3, 0.8, T_INK)


def _tool_knife(c):
    c.frame(3, 3, 18, 18, 1.1, T_DARK)
    c.stroke([(3, 14), (21, 9)], 1.0, T_DARK)
    blade = [(6, 20), (18, 4), (20, 6), (10, 19)]
    c.fill([blade], T_LIGHT)
    c.stroke(blade, 1.0, T_INK, closed=True)
    c.fill([[(6, 20), (10, 19), (8, 22), (4, 22)]], T_INK)


def _tool_fill_bucket(c):
    body = [(5, 11), (12, 4), (19, 11), (12, 18)]
    c.fill([body], T_LIGHT)
    c.stroke(body, 1.1, T_INK, closed=True)
    c.stroke([(12, 4), (12, 10)], 1.0, T_INK)
    c.fill([[(4, 12), (6, 13), (5, 20), (3, 20)]], T_INK)
    c.ellipse(4, 20, 1.6, 1.6, T_INK)


def _tool_grad(c):
    c.rect(3, 6, 18, 12, lambda x, y: mix((30, 30, 30), (240, 240, 240), (x - 3) / 18))
    c.frame(3, 6, 18, 12, 1.0, T_INK)


def _tool_text(c):
    c.fill([[(5, 4), (19, 4), (19, 8), (17.5, 8), (16.5, 6.2), (13.3, 6.2), (13.3, 18), (15.5, 18),
             (15.5, 20), (8.5, 20), (8.5, 18), (10.7, 18), (10.7, 6.2), (7.5, 6.2), (6.5, 8), (5, 8)]], T_INK)


def _tool_move(c):
    c.stroke([(12, 4), (12, 20)], 1.6, T_INK)
    c.stroke([(4, 12), (20, 12)], 1.6, T_INK)
    for tip, a, b in (((12, 2), (9, 6), (15, 6)), ((12, 22), (9, 18), (15, 18)),
                      ((2, 12), (6, 9), (6, 15)), ((22, 12), (18, 9), (18, 15))):
        c.fill([[tip, a, b]], T_INK)


def _t_dashes(c, pts, closed=True, dash=2.5, gap=1.5):
    pts = pts + pts[:1] if closed else pts
    on = True
    left = dash
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        t = 0.0
        while t < length - 1e-9:
            step = min(left, length - t)
            if on:
                a, b = t / length, (t + step) / length
                c.stroke([(x0 + (x1 - x0) * a, y0 + (y1 - y0) * a), (x0 + (x1 - x0) * b, y0 + (y1 - y0) * b)],
                         1.1, T_INK)
            t += step
            left -= step
            if left <= 1e-9:
                on = not on
                left = dash if on else gap


def _tool_select_rect(c):
    _t_dashes(c, [(4, 6), (20, 6), (20, 18), (4, 18)])


def _tool_select_ellipse(c):
    _t_dashes(c, arc(12, 12, 8, 6, 0, 360, 32)[:-1], dash=2.0)


def _tool_select_poly(c):
    _t_dashes(c, [(4, 19), (7, 5), (14, 9), (20, 4), (19, 19)])


def _tool_select_nawa(c):
    _t_dashes(c, arc(12, 10, 8, 6, 100, 440, 36), closed=False, dash=2.0)
    c.stroke([(10, 16), (8, 21)], 1.2, T_INK)


def _tool_select_wand(c):
    c.stroke([(4, 20), (14, 10)], 2.4, T_INK)
    c.stroke([(4.5, 19.5), (13.5, 10.5)], 0.9, T_LIGHT)
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.stroke([(17 + 2 * math.cos(r), 7 + 2 * math.sin(r)), (17 + 4.5 * math.cos(r), 7 + 4.5 * math.sin(r))],
                 1.0, T_INK)


def _tool_select_pen(c):
    _t_dashes(c, [(3, 3), (21, 3), (21, 21), (3, 21)], dash=2.0)
    shoulder, (nx, ny) = _t_pen_body(c, (6, 18), -45, 17, 5, T_MID)
    c.fill([[(6, 18), (shoulder[0] + nx * 0.6, shoulder[1] + ny * 0.6),
             (shoulder[0] - nx * 0.6, shoulder[1] - ny * 0.6)]], T_INK)


def _tool_view_spoit(c):
    c.stroke([(3, 21), (6, 18)], 1.4, T_INK)
    tube = [(5, 17), (14, 8), (16, 10), (7, 19)]
    c.fill([tube], T_LIGHT)
    c.stroke(tube, 1.0, T_INK, closed=True)
    c.fill([[(13, 6), (18, 1.5), (22.5, 6), (18, 11)]], T_INK)


def _tool_view_ruler(c):
    body = [(2, 16), (16, 2), (22, 8), (8, 22)]
    c.fill([body], T_LIGHT)
    c.stroke(body, 1.0, T_INK, closed=True)
    for i in range(1, 7):
        x, y = 2 + i * 2, 16 - i * 2
        n = 3 if i % 2 == 0 else 1.8
        c.stroke([(x, y), (x + n * 0.7, y + n * 0.7)], 0.8, T_INK)


def _tool_view_move(c):
    palm = [(6, 13), (6, 8), (8, 8), (8, 12), (8, 5), (10, 5), (10, 12), (10, 4), (12, 4), (12, 12),
            (12, 5), (14, 5), (14, 12), (14, 8), (16, 8), (16, 15), (19, 12), (20, 13), (15, 21), (8, 21)]
    c.fill([palm], T_LIGHT)
    c.stroke(palm, 1.0, T_INK, closed=True)


def _tool_view_rot(c):
    c.stroke(arc(12, 12, 7.5, 7.5, 210, 500, 32), 1.6, T_INK)
    c.fill([[(4, 13), (3, 6.5), (9, 9.5)]], T_INK)
    c.ellipse(12, 12, 1.6, 1.6, T_DARK)


# The object window's kind icons (12 x 12), one per object kind of the list.
OBJECT_BLUE = (60, 110, 190)


def _obj_text(c):
    c.stroke([(2.5, 2.5), (9.5, 2.5)], 1.4, INK)
    c.stroke([(6, 2.5), (6, 10)], 1.4, INK)


def _obj_rect(c):
    c.rect(2, 3, 8, 6, OBJECT_BLUE)


def _obj_polygon(c):
    c.fill([[(6, 1.5), (10.5, 5), (8.8, 10.5), (3.2, 10.5), (1.5, 5)]], OBJECT_BLUE)


def _obj_circle(c):
    c.ellipse(6, 6, 4.3, 4.3, OBJECT_BLUE)


def _obj_img(c):
    c.rect(1.5, 2, 9, 8, (170, 210, 240))
    c.fill([[(1.5, 10), (5, 5.5), (8, 8.5), (10.5, 6.5), (10.5, 10)]], (70, 150, 80))
    c.ellipse(8, 4.3, 1.2, 1.2, (240, 190, 40))


def _obj_stroke(c):
    c.stroke([(2, 9), (4, 4), (7, 8), (10, 3)], 1.5, INK)


def _obj_frame(c):
    c.stroke([(2, 2), (10, 3), (9, 10), (2.5, 9)], 1.4, INK, closed=True)


def _obj_line(c):
    c.stroke([(2, 10), (10, 2)], 1.4, INK)


def _obj_comic(c):
    c.frame(1.5, 1, 9, 10, 1.0, (150, 150, 150))
    c.stroke([(3, 5.5), (9, 5.5)], 1.0, INK)
    c.stroke([(6, 5.5), (6, 9.5)], 1.0, INK)


def _obj_3d(c):
    c.fill([[(6, 1.5), (10.5, 4), (6, 6.5), (1.5, 4)]], (150, 180, 230))
    c.fill([[(1.5, 4), (6, 6.5), (6, 11), (1.5, 8.5)]], OBJECT_BLUE)
    c.fill([[(10.5, 4), (6, 6.5), (6, 11), (10.5, 8.5)]], (40, 70, 130))


def _obj_frame_rect(c):
    c.frame(1.5, 2, 9, 8, 1.4, INK)


# In the list's slot order (object_list_text.h).
OBJECT_ICONS = [
    ("object_kind_text", _obj_text), ("object_kind_rect", _obj_rect), ("object_kind_polygon", _obj_polygon),
    ("object_kind_circle", _obj_circle), ("object_kind_img", _obj_img), ("object_kind_stroke", _obj_stroke),
    ("object_kind_frame", _obj_frame), ("object_kind_line", _obj_line), ("object_kind_comic", _obj_comic),
    ("object_kind_3d", _obj_3d), ("object_kind_frame_rect", _obj_frame_rect),
]


# picture name, drawing; in the tool window's order (see tool_table.cpp).
TOOL_ICONS = [
    ("tool_brush", _tool_brush), ("tool_eraser", _tool_eraser), ("tool_dot", _tool_dot),
    ("tool_stamp", _tool_stamp), ("tool_fill_rect", _tool_fill_rect), ("tool_fill_ellipse", _tool_fill_ellipse),
    ("tool_fill_poly", _tool_fill_poly), ("tool_fill_line", _tool_fill_line), ("tool_fill_frame", _tool_fill_frame),
    ("tool_fill_frame_rect", _tool_fill_frame_rect), ("tool_path_object", _tool_path_object),
    ("tool_knife", _tool_knife), ("tool_fill_bucket", _tool_fill_bucket), ("tool_grad", _tool_grad),
    ("tool_text", _tool_text), ("tool_move", _tool_move), ("tool_select_rect", _tool_select_rect),
    ("tool_select_ellipse", _tool_select_ellipse), ("tool_select_poly", _tool_select_poly),
    ("tool_select_lasso", _tool_select_nawa), ("tool_select_wand", _tool_select_wand),
    ("tool_select_pen", _tool_select_pen), ("tool_spoit", _tool_view_spoit), ("tool_ruler", _tool_view_ruler),
    ("tool_hand", _tool_view_move), ("tool_hand_rot", _tool_view_rot),
]


def tool_icon_pictures():
    return [Picture(name, (24, 24), "coverage", fn) for name, fn in TOOL_ICONS]


# ---------------------------------------------------------------- icon --

def draw_icon(c, size):
    """The program's icon: a page with a panel frame and a brush stroke."""
    s = size / 256
    c.fill([[(x * s, y * s) for x, y in arc(128, 128, 124, 124, 0, 360, 48)[:-1]]],
           lambda x, y: mix((70, 120, 200), (238, 214, 180), y / size))
    page = [(64, 40), (196, 32), (204, 216), (56, 224)]
    c.fill([[(x * s, y * s) for x, y in page]], PAPER)
    c.stroke([(p[0] * s, p[1] * s) for p in [(78, 56), (184, 50), (188, 124), (76, 128)]],
             max(1.0, 7 * s), INK, closed=True)
    upper, lower = [], []
    for i in range(21):
        t = i / 20
        x, y = 70 + t * 120, 200 - 50 * t - 18 * math.sin(t * math.pi)
        half = 3 + 13 * math.sin(t * math.pi)
        upper.append((x * s, (y - half) * s))
        lower.append((x * s, (y + half) * s))
    c.fill([upper + lower[::-1]], (220, 60, 80))


# ------------------------------------------------------ brush control --
# The brush-control panel's row icons (15 x 15: diameter, minimum width,
# opacity) and its option check box (22 x 15, off and on), over the panel's
# grey.
BRUSH_PANEL = (128, 128, 128)


def _brush_size(c):
    c.ellipse(7.5, 7.5, 6, 6, (250, 250, 250))
    c.stroke([(2.5, 7.5), (12.5, 7.5)], 1.2, INK)
    c.fill([[(1.5, 7.5), (4, 5.5), (4, 9.5)]], INK)
    c.fill([[(13.5, 7.5), (11, 5.5), (11, 9.5)]], INK)


def _brush_rate(c):
    c.fill([[(1.5, 7.5), (13.5, 3), (13.5, 12)]], (250, 250, 250))
    c.stroke([(1.5, 7.5), (13.5, 3), (13.5, 12), (1.5, 7.5)], 1.0, INK)


def _brush_trans(c):
    c.rect(2, 2, 11, 11, (250, 250, 250))
    c.fill([[(2, 13), (13, 2), (13, 13)]], INK)
    c.frame(2, 2, 11, 11, 1.0, INK)


def _brush_check(on):
    def draw(c):
        c.rect(4, 1, 13, 13, (250, 250, 250))
        c.frame(4, 1, 13, 13, 1.0, INK)
        if on:
            c.stroke([(6.5, 7.5), (9.5, 10.5), (14.5, 4)], 2.0, (30, 110, 200))
    return draw


BRUSH_CONTROL_PICTURES = [
    ("brush_control_size", (15, 15), _brush_size), ("brush_control_rate", (15, 15), _brush_rate),
    ("brush_control_trans", (15, 15), _brush_trans), ("brush_control_unchecked", (22, 15), _brush_check(False)),
    ("brush_control_checked", (22, 15), _brush_check(True)),
]


class Picture:
    def __init__(self, name, size, encoding, draw, hotspot=None, background=None):
        self.name, self.size, self.encoding, self.draw = name, size, encoding, draw
        self.hotspot, self.background = hotspot, background


ICON_SIZES = (16, 32, 48, 64, 128, 256)

# The key colour of slider thumbs: these pixels are left transparent.
THUMB_KEY = (0, 0, 255)


def draw_filter_thumb(c):
    """The 9 x 19 thumb of the filter dialogs' sliders: a pointer with its tip
    at the top on the track, built of whole-pixel steps so no edge pixel
    blends with the key colour."""
    dark, light = (64, 64, 64), (216, 216, 216)
    for row, (x0, x1) in enumerate([(4, 5), (3, 6), (2, 7), (1, 8)]):
        c.rect(x0, row, x1 - x0, 1, dark)
    c.rect(0, 4, 9, 15, dark)
    for row, (x0, x1) in enumerate([(4, 5), (3, 6), (2, 7)], start=1):
        c.rect(x0, row + 1, x1 - x0, 1, light)
    c.rect(1, 5, 7, 13, light)


# The 3D scene editor: the axis letters drawn beside the measured edges of
# the active object (blue is their transparent key) and the three tool icons
# of its strip (select, move, rotate).
LABEL_KEY = (0, 0, 255)


def _axis_x(c):
    c.stroke([(4, 2.5), (12, 12.5)], 2.0, BLACK)
    c.stroke([(12, 2.5), (4, 12.5)], 2.0, BLACK)


def _axis_y(c):
    c.stroke([(3.5, 3), (7.5, 10)], 2.0, BLACK)
    c.stroke([(11.5, 3), (7.5, 10)], 2.0, BLACK)
    c.stroke([(7.5, 10), (7.5, 17)], 2.0, BLACK)


def _axis_z(c):
    c.stroke([(2.5, 2.5), (10.5, 2.5), (2.5, 12.5), (10.5, 12.5)], 2.0, BLACK)


def _scene_tool_select(c):
    c.fill([[(8, 3), (8, 17), (11, 14), (13, 18.5), (15, 17.5), (13, 13.5), (17, 13.5)]], INK)


def _scene_tool_move(c):
    c.stroke([(12, 3), (12, 17)], 1.6, INK)
    c.stroke([(5, 10), (19, 10)], 1.6, INK)
    for tip in [[(12, 1.5), (9, 5), (15, 5)], [(12, 18.5), (9, 15), (15, 15)],
                [(3.5, 10), (7, 7), (7, 13)], [(20.5, 10), (17, 7), (17, 13)]]:
        c.fill([tip], INK)


def _scene_tool_rot(c):
    c.stroke(arc(12, 10, 6.5, 6.5, 40, 320), 1.6, INK)
    c.fill([[(17, 2.5), (20, 8), (14, 7.5)]], INK)


SCENE3D_PICTURES = [
    ("scene3d_axis_x", (16, 15), _axis_x, LABEL_KEY),
    ("scene3d_axis_y", (15, 20), _axis_y, LABEL_KEY),
    ("scene3d_axis_z", (13, 15), _axis_z, LABEL_KEY),
    ("scene3d_tool_select", (24, 20), _scene_tool_select, (255, 255, 255)),
    ("scene3d_tool_move", (24, 20), _scene_tool_move, (255, 255, 255)),
    ("scene3d_tool_rot", (24, 20), _scene_tool_rot, (255, 255, 255)),
]

PICTURES = [
    Picture("about", (300, 200), "rgb", draw_about, background=PAPER),
    Picture("about_libraries", (320, 140), "rgb", draw_about_libraries, background=PAPER),
    Picture("filter_thumb", (9, 19), "rgb", draw_filter_thumb, background=THUMB_KEY),
] + [
    Picture("cursor_" + name, (32, 32), "rgba", cursor_draw(base, kind, extra), hotspot=spot)
    for name, base, kind, extra, spot in CURSORS
] + [
    Picture(name, (18, 18), "rgb", snap_cell(fn), background=PAPER) for name, fn in SNAP_PICTURES
] + [
    Picture(name, (20, 20), "rgba", curve_button(fn)) for name, fn in CURVE_BUTTONS
] + [
    Picture(name, (20, 20), "rgba", fn) for name, fn in VIEW_BUTTONS
] + [
    Picture(name, (30, 30), "rgb", material_button(fn), background=PAPER) for name, fn in MATERIAL_PICTURES
] + [
    Picture(name, size, "rgb", fn, background=(255, 255, 255)) for name, size, fn in LAYER_ICONS
] + [
    Picture(name, (41, 41), "rgb", fn, background=(0, 0, 0)) for name, fn in LAYER_FOLDERS
] + [
    Picture(name, (20, 20), "rgba", fn) for name, fn in LAYER_BUTTONS
] + [
    Picture(f"icon_{n}", (n, n), "rgba", lambda c, n=n: draw_icon(c, n)) for n in ICON_SIZES
] + [
    Picture(name, size, "rgb", fn, background=BRUSH_PANEL) for name, size, fn in BRUSH_CONTROL_PICTURES
] + tool_icon_pictures() + [
    Picture(name, (12, 12), "rgb", fn, background=(255, 255, 255)) for name, fn in OBJECT_ICONS
] + [
    Picture(name, size, "rgb", fn, background=bg) for name, size, fn, bg in SCENE3D_PICTURES
]


def render(picture, scale):
    w, h = picture.size
    bg = picture.background if picture.encoding == "rgb" else None
    canvas = Canvas(w, h, scale, bg)
    picture.draw(canvas)
    rows, colour_type = canvas.rows(picture.encoding)
    return png_bytes(rows, colour_type, w * scale, h * scale)


def outputs(only):
    files = {}
    for p in PICTURES:
        if only and p.name not in only:
            continue
        files[p.name + ".png"] = render(p, 1)
        files[p.name + "@2x.png"] = render(p, 2)
    spots = [p for p in PICTURES if p.hotspot]
    if spots and not only:
        files["hotspots.txt"] = "".join(f"{p.name} {p.hotspot[0]} {p.hotspot[1]}\n" for p in spots).encode()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "resources", "pictures"))
    parser.add_argument("names", nargs="*", help="only these pictures")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    differ = []
    for name, data in sorted(outputs(set(args.names)).items()):
        path = os.path.join(args.out, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        differ.append(name)
        if not args.check:
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
    for name in differ:
        print(("differs: " if args.check else "wrote: ") + name)
    return 1 if args.check and differ else 0


if __name__ == "__main__":
    sys.exit(main())
