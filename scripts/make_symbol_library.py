#!/usr/bin/env python3
"""Writes the symbol library: one file per library symbol in data/IEEE/<name>.sym.

Each symbol is described below by its kind code, its instance name (the "SYM"
line, which instance naming numbers), its title, its default property texts, its
pins (position, kind letter, name) and its figure lines. Coordinates are world
units relative to the point where a tool inserts the symbol; pins lie on the
5-unit grid. A figure line whose two ends coincide is drawn as a small circle.

Run from anywhere:  python3 scripts/make_symbol_library.py
The files are committed; the build does not run this script.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "IEEE")

# Pin kind letters and the two numbers a PIN line carries for each.
PIN_CODES = {"?": (0, 0), "-": (1, 0), "+": (1, 10), "I": (1, 20), "O": (1, 30), "3": (1, 40)}


# ---------------------------------------------------------------- drawing helpers
def seg(x1, y1, x2, y2):
    return [(round(x1), round(y1), round(x2), round(y2))]


def poly(*points, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    out = []
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        out += seg(x1, y1, x2, y2)
    return out


def ellipse(cx, cy, rx, ry, n=24):
    pts = []
    for k in range(n):
        p = (round(cx + rx * math.cos(2 * math.pi * k / n)), round(cy + ry * math.sin(2 * math.pi * k / n)))
        if not pts or p != pts[-1]:
            pts.append(p)
    if pts[-1] == pts[0]:
        pts.pop()
    return poly(*pts, closed=True)


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def dot(x, y):
    """A small circle of radius 2 (a bubble or a junction mark)."""
    return [(x, y, x, y)]


def rect(x1, y1, x2, y2):
    return poly((x1, y1), (x2, y1), (x2, y2), (x1, y2), closed=True)


def head(x, y, dx, dy, size=3):
    """Arrow head with its tip at (x, y), pointing along (dx, dy)."""
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    bx, by = x - ux * size, y - uy * size
    px, py = -uy * size * 0.7, ux * size * 0.7
    return seg(bx + px, by + py, x, y) + seg(bx - px, by - py, x, y)


def arrow(x1, y1, x2, y2, size=3):
    return seg(x1, y1, x2, y2) + head(x2, y2, x2 - x1, y2 - y1, size)


def zigzag_h(x1, x2, y, amp=3, teeth=6):
    """Resistor zig-zag along y from x1 to x2."""
    step = (x2 - x1) / teeth
    pts = [(x1, y)]
    for k in range(teeth):
        pts.append((x1 + step * (k + 0.5), y + (-amp if k % 2 == 0 else amp)))
    pts.append((x2, y))
    return poly(*pts)


def zigzag_v(x, y1, y2, amp=3, teeth=6):
    step = (y2 - y1) / teeth
    pts = [(x, y1)]
    for k in range(teeth):
        pts.append((x + (amp if k % 2 == 0 else -amp), y1 + step * (k + 0.5)))
    pts.append((x, y2))
    return poly(*pts)


def coil_h(x1, x2, y, loops=4, height=3):
    """Inductor loops above the line from x1 to x2."""
    w = (x2 - x1) / loops
    out = []
    for k in range(loops):
        a = x1 + k * w
        out += poly((a, y), (a + w * 0.2, y - height), (a + w * 0.5, y - height - 1), (a + w * 0.8, y - height),
                    (a + w, y))
    return out


def coil_v(x, y1, y2, loops=3, width=3):
    h = (y2 - y1) / loops
    out = []
    for k in range(loops):
        a = y1 + k * h
        out += poly((x, a), (x + width, a + h * 0.2), (x + width + 1, a + h * 0.5), (x + width, a + h * 0.8),
                    (x, a + h))
    return out


def sine(x1, x2, yc, amp):
    pts = [(x1 + (x2 - x1) * k / 8, yc - amp * math.sin(2 * math.pi * k / 8)) for k in range(9)]
    return poly(*pts)


def plus(x, y, s=2):
    return seg(x - s, y, x + s, y) + seg(x, y - s, x, y + s)


def minus(x, y, s=2):
    return seg(x - s, y, x + s, y)


def letter(ch, x, y, w=4, h=6):
    """A few capital letters in a w x h cell whose top-left corner is (x, y)."""
    r, b, m = x + w, y + h, y + h / 2
    strokes = {
        "V": poly((x, y), (x + w / 2, b), (r, y)),
        "I": seg(x + w / 2, y, x + w / 2, b),
        "Z": poly((x, y), (r, y), (x, b), (r, b)),
        "C": poly((r, y), (x, y), (x, b), (r, b)),
        "K": seg(x, y, x, b) + seg(x, m, r, y) + seg(x, m, r, b),
        "B": poly((x, b), (x, y), (r - 1, y), (r, y + 1), (r, m - 1), (r - 1, m), (x, m)) +
             poly((r - 1, m), (r, m + 1), (r, b - 1), (r - 1, b), (x, b)),
        "A": poly((x, b), (x + w / 2, y), (r, b)) + seg(x + w / 4, m + 1, r - w / 4, m + 1),
        "M": poly((x, b), (x, y), (x + w / 2, m), (r, y), (r, b)),
        "D": poly((x, y), (r - 1, y), (r, y + 1), (r, b - 1), (r - 1, b), (x, b), (x, y)),
        "R": poly((x, b), (x, y), (r, y), (r, m), (x, m)) + seg(x + 1, m, r, b),
        "T": seg(x, y, r, y) + seg(x + w / 2, y, x + w / 2, b),
    }
    return strokes[ch]


def text(s, x, y, w=4, h=6, gap=2):
    out = []
    for ch in s:
        out += letter(ch, x, y, w, h)
        x += w + gap
    return out


def mos_body(gate_bubble=False):
    """Gate lead from (-15,10), gate plate, channel, drain/source leads to (0,0) and (0,20)."""
    out = seg(-7, 3, -7, 17) + seg(-4, 2, -4, 7) + seg(-4, 8, -4, 12) + seg(-4, 13, -4, 18)
    out += poly((-4, 5), (0, 5), (0, 0)) + poly((-4, 15), (0, 15), (0, 20))
    if gate_bubble:
        out += seg(-15, 10, -11, 10) + dot(-9, 10)
    else:
        out += seg(-15, 10, -7, 10)
    return out


def bjt_body():
    return circle(-3, 10, 9) + seg(-15, 10, -6, 10) + seg(-6, 4, -6, 16)


# ---------------------------------------------------------------- symbols
SYMBOLS = []


def symbol(name, kind, inst, title=None, props=(), pins=(), lines=(), vis=2, colour="g", title_at=None):
    SYMBOLS.append(dict(name=name, kind=kind, inst=inst, title=title if title is not None else name,
                        props=list(props), pins=list(pins), lines=list(lines), vis=vis, colour=colour,
                        title_at=title_at))


# Passives -----------------------------------------------------------
symbol("res", 920, "Res", props=["1k", "0"], pins=[(0, -5, "?", "a"), (20, -5, "?", "b")],
       lines=seg(0, -5, 4, -5) + zigzag_h(4, 16, -5) + seg(16, -5, 20, -5), title_at=(1, -1))
symbol("capa", 900, "Capa", props=["1n", "0"], pins=[(5, 0, "?", "a"), (5, 20, "?", "b")],
       lines=seg(5, 0, 5, 8) + seg(0, 8, 10, 8) + seg(0, 12, 10, 12) + seg(5, 12, 5, 20), title_at=(12, 2))
symbol("self", 930, "Self", props=["10n"], pins=[(0, 0, "?", "a"), (20, 0, "?", "b")],
       lines=seg(0, 0, 2, 0) + coil_h(2, 18, 0) + seg(18, 0, 20, 0), title_at=(1, 2))
symbol("mutual", 970, "K", props=["L1", "L2", "0.5"],
       lines=seg(3, 0, 3, 20) + seg(6, 0, 6, 20) + coil_v(-4, 2, 18, loops=3, width=-3) +
       coil_v(13, 2, 18, loops=3, width=-3) + text("K", 16, 7), title_at=(24, 0))
symbol("load", 922, "load", props=["50", "0.0"], pins=[(5, 0, "?", "a")],
       lines=seg(5, 0, 5, 3) + zigzag_v(5, 3, 13) + seg(5, 13, 5, 16) + seg(0, 16, 10, 16) + seg(2, 18, 8, 18) +
       seg(4, 20, 6, 20), title_at=(12, 2))
symbol("chf", 907, "chf", props=["0.01", "1n", "100n"], pins=[(5, 0, "?", "a"), (5, 25, "?", "b")],
       lines=seg(5, 0, 5, 1) + zigzag_v(5, 1, 6, amp=2, teeth=3) + coil_v(5, 6, 14, loops=2, width=2) +
       seg(5, 14, 5, 15) + seg(0, 15, 10, 15) + seg(0, 18, 10, 18) + seg(5, 18, 5, 25), title_at=(12, 2))
symbol("rhf", 908, "rhf", props=["50", "1n", "0.1p"], pins=[(0, -5, "?", "a"), (25, -5, "?", "b")],
       lines=seg(0, -5, 3, -5) + zigzag_h(3, 12, -5, teeth=4) + coil_h(12, 20, -5, loops=2, height=2) +
       seg(20, -5, 25, -5) + poly((2, -5), (2, -12), (11, -12)) + seg(11, -15, 11, -9) + seg(14, -15, 14, -9) +
       poly((14, -12), (23, -12), (23, -5)), title_at=(1, -1))
symbol("lhf", 909, "lhf", props=["0.1", "10n", "0.1p", "10k"], pins=[(0, 0, "?", "a"), (25, 0, "?", "b")],
       lines=seg(0, 0, 2, 0) + zigzag_h(2, 7, 0, amp=2, teeth=3) + coil_h(7, 23, 0) + seg(23, 0, 25, 0) +
       poly((7, 0), (7, -9), (13, -9)) + seg(13, -12, 13, -6) + seg(16, -12, 16, -6) +
       poly((16, -9), (23, -9), (23, 0)), title_at=(1, 2))

# Sources -------------------------------------------------------------
SOURCE_LEADS = seg(5, 0, 5, 5) + circle(5, 12, 7) + seg(5, 19, 5, 25)
symbol("vsource", 965, "VSource", props=["1.5", "0", "0", "0", "0.1", "0.1", "5", "10", "0", "0"],
       pins=[(5, 0, "+", "p"), (5, 25, "-", "n")], colour="r",
       lines=SOURCE_LEADS + plus(5, 9) + minus(5, 16), title_at=(14, 1))
symbol("isource", 960, "I1", props=["1m", "0", "0", "0", "0.1", "0.1", "5", "10", "4", "0", "0"],
       pins=[(5, 0, "+", "p"), (5, 25, "-", "n")], colour="r",
       lines=SOURCE_LEADS + arrow(5, 7, 5, 17), title_at=(14, 1))
symbol("rfi", 72, "rfi", props=["100", "0", "1", "10", "50", "0"],
       pins=[(5, 0, "?", "rfi"), (5, 30, "-", "ref")], colour="r",
       lines=seg(5, 0, 5, 2) + zigzag_v(5, 2, 9, amp=2, teeth=4) + seg(5, 9, 5, 10) + circle(5, 17, 7) +
       sine(0, 10, 17, 3) + seg(5, 24, 5, 30), title_at=(14, 1))
symbol("vcvs", 967, "Vcvs", props=["1"],
       pins=[(0, 0, "+", "cp"), (0, 20, "-", "cn"), (30, 0, "+", "p"), (30, 20, "-", "n")], colour="r",
       lines=seg(0, 0, 6, 0) + seg(0, 20, 6, 20) + plus(4, 4, 1) + minus(4, 16, 1) + arrow(9, 10, 20, 10) +
       seg(30, 0, 30, 4) + poly((30, 4), (36, 10), (30, 16), (24, 10), closed=True) + seg(30, 16, 30, 20) +
       plus(30, 8, 1) + minus(30, 12, 1), title_at=(38, 1))
symbol("vcis", 968, "Vcis", props=["1"],
       pins=[(0, 0, "+", "cp"), (0, 20, "-", "cn"), (30, 0, "+", "p"), (30, 20, "-", "n")], colour="r",
       lines=seg(0, 0, 6, 0) + seg(0, 20, 6, 20) + plus(4, 4, 1) + minus(4, 16, 1) + arrow(9, 10, 20, 10) +
       seg(30, 0, 30, 4) + poly((30, 4), (36, 10), (30, 16), (24, 10), closed=True) + seg(30, 16, 30, 20) +
       arrow(30, 6, 30, 14, size=2), title_at=(38, 1))
symbol("belement", 972, "B", props=["V=V(%1,%2)"],
       pins=[(0, 0, "+", "a"), (0, 20, "-", "b"), (30, 0, "+", "p"), (30, 20, "-", "n")], colour="r",
       lines=seg(0, 0, 6, 0) + seg(0, 20, 6, 20) + arrow(9, 10, 20, 10) + seg(30, 0, 30, 3) + circle(30, 10, 7) +
       seg(30, 17, 30, 20) + letter("B", 28, 7, 4, 6), title_at=(39, 1))
symbol("aop", 950, "aop", props=["1000"], pins=[(0, 5, "+", "inp"), (0, 15, "-", "inn"), (30, 10, "O", "out")],
       colour="r", lines=seg(0, 5, 5, 5) + seg(0, 15, 5, 15) + poly((5, 0), (5, 20), (25, 10), closed=True) +
       seg(25, 10, 30, 10) + plus(8, 5, 1) + minus(8, 15, 1), title_at=(22, -4))
symbol("vdd", 1, "Vdd", pins=[(5, 10, "?", "vdd")], colour="r",
       lines=seg(5, 10, 5, 2) + seg(0, 2, 10, 2), title_at=(12, -4))
symbol("vss", 0, "vss", pins=[(5, 0, "?", "vss")], vis=0,
       lines=seg(5, 0, 5, 5) + seg(0, 5, 10, 5) + seg(2, 7, 8, 7) + seg(4, 9, 6, 9), title_at=(12, 0))
symbol("ic", 981, "ic", props=["0"], pins=[(0, 0, "?", "node")], colour="p",
       lines=seg(0, 0, 0, -5) + rect(-6, -15, 8, -5) + text("IC", -4, -13, 4, 6, 2), title_at=(10, -15))
symbol("button", 59, "button", pins=[(15, 5, "O", "out")],
       lines=rect(0, 0, 10, 10) + rect(3, 3, 7, 7) + seg(10, 5, 15, 5), title_at=(0, 12))
symbol("light", 49, "light", pins=[(0, 5, "I", "out")],
       lines=seg(0, 5, 6, 5) + circle(10, 5, 4) + seg(7, 2, 13, 8) + seg(7, 8, 13, 2), title_at=(0, 12))

# Actives -------------------------------------------------------------
symbol("nmos", 901, "MN", props=["1u", "0.25u", "MN"], pins=[(0, 20, "?", "s"), (-15, 10, "I", "g"), (0, 0, "?", "d")],
       colour="b", lines=mos_body() + head(-1, 15, 1, 0, 2), title_at=(2, 18))
symbol("pmos", 902, "MP", props=["2u", "0.25u", "MP"], pins=[(0, 0, "?", "s"), (-15, 10, "I", "g"), (0, 20, "?", "d")],
       colour="b", lines=mos_body(gate_bubble=True) + head(-4, 5, -1, 0, 2), title_at=(2, 18))
symbol("nmos4", 911, "MN", props=["1u", "0.25u", "MN"],
       pins=[(0, 0, "?", "d"), (-15, 10, "I", "g"), (0, 20, "?", "s"), (10, 10, "?", "b")],
       colour="b", lines=mos_body() + arrow(10, 10, -4, 10, 2), title_at=(12, 18))
symbol("pmos4", 912, "MP", props=["2u", "0.25u", "MP"],
       pins=[(0, 20, "?", "d"), (-15, 10, "I", "g"), (0, 0, "?", "s"), (10, 10, "?", "b")],
       colour="b", lines=mos_body(gate_bubble=True) + arrow(-4, 10, 10, 10, 2), title_at=(12, 18))
symbol("nmosA", 1014, "MNA", props=["10", "0.25", "0.4", "1", "1.3", "1", "1e-4", "0.05"],
       pins=[(0, 20, "?", "s"), (-15, 10, "I", "g"), (0, 0, "?", "d")],
       colour="b", lines=mos_body() + head(-1, 15, 1, 0, 2) + letter("A", 3, 7, 4, 6), title_at=(9, 18))
symbol("pmosA", 1015, "MPA", props=["20", "0.25", "-0.4", "1", "1.3", "1", "1e-4", "0.05"],
       pins=[(0, 0, "?", "s"), (-15, 10, "I", "g"), (0, 20, "?", "d")],
       colour="b", lines=mos_body(gate_bubble=True) + head(-4, 5, -1, 0, 2) + letter("A", 3, 7, 4, 6),
       title_at=(9, 18))
symbol("inv", 101, "inv", props=["2u", "0.25u", "MP", "1u", "0.25u", "MN"],
       pins=[(0, 10, "I", "in"), (30, 10, "O", "out"), (15, 20, "?", "vss"), (15, 0, "?", "vdd")], colour="b",
       lines=seg(0, 10, 5, 10) + poly((5, 3), (5, 17), (21, 10), closed=True) + dot(23, 10) + seg(25, 10, 30, 10) +
       seg(15, 0, 15, 7) + seg(15, 13, 15, 20), title_at=(32, 20))
symbol("npn", 1017, "QN", props=["1", "QMODN"], pins=[(0, 20, "?", "e"), (-15, 10, "I", "b"), (0, 0, "?", "c")],
       colour="b", lines=bjt_body() + poly((-6, 7), (0, 3), (0, 0)) + poly((-6, 13), (0, 17), (0, 20)) +
       head(0, 17, 6, 4, 3), title_at=(8, 2))
symbol("pnp", 1018, "QP", props=["1", "QMODP"], pins=[(0, 0, "?", "e"), (-15, 10, "I", "b"), (0, 20, "?", "c")],
       colour="b", lines=bjt_body() + poly((-6, 7), (0, 3), (0, 0)) + poly((-6, 13), (0, 17), (0, 20)) +
       head(-6, 7, -6, 4, 3), title_at=(8, 2))
symbol("diode", 904, "diode", props=["DIOD"], pins=[(0, 0, "+", "a"), (0, 20, "-", "k")], colour="b",
       lines=seg(0, 0, 0, 6) + poly((-5, 6), (5, 6), (0, 13), closed=True) + seg(-5, 13, 5, 13) + seg(0, 13, 0, 20),
       title_at=(7, 2))
symbol("Switch", 1031, "S", props=["2.5", "0.1", "1", "100k"],
       pins=[(0, 0, "?", "a"), (10, 20, "+", "cp"), (20, 20, "-", "cn"), (30, 0, "?", "b")], colour="b",
       lines=seg(0, 0, 8, 0) + dot(8, 0) + seg(9, -1, 21, -6) + seg(22, 0, 30, 0) + dot(22, 0) +
       rect(6, 10, 24, 16) + seg(10, 16, 10, 20) + seg(20, 16, 20, 20) + seg(15, 10, 15, 7) + seg(15, 5, 15, 2),
       title_at=(32, 2))
for name, kind, inst, pins, drawing, props in [
    ("BufferOut", 1019, "BufferOut", [(0, 10, "I", "in"), (40, 10, "O", "pad"), (20, 0, "?", "vdd"), (20, 20, "?", "gnd")],
     seg(0, 10, 5, 10) + poly((5, 2), (5, 18), (30, 10), closed=True) + seg(30, 10, 40, 10) + rect(33, 8, 37, 12) +
     seg(20, 0, 20, 7) + seg(20, 13, 20, 20), ["buffer.sym", "0.1", "1n", "1p"]),
    ("BufferDiffOut", 1021, "BufferDiffOut",
     [(0, 10, "I", "in"), (40, 5, "O", "padp"), (40, 15, "O", "padn"), (20, 0, "?", "vdd"), (20, 20, "?", "gnd")],
     seg(0, 10, 5, 10) + poly((5, 2), (5, 18), (30, 10), closed=True) + poly((29, 9), (33, 5), (40, 5)) +
     poly((29, 11), (33, 15), (40, 15)) + seg(20, 0, 20, 7) + seg(20, 13, 20, 20), ["buffer.sym", "0.1", "1n", "1p"]),
    ("BufferIn", 1020, "BufferIn", [(0, 10, "I", "pad"), (40, 10, "O", "out"), (20, 0, "?", "vdd"), (20, 20, "?", "gnd")],
     rect(3, 8, 7, 12) + seg(0, 10, 10, 10) + poly((10, 2), (10, 18), (35, 10), closed=True) + seg(35, 10, 40, 10) +
     seg(20, 0, 20, 5) + seg(20, 15, 20, 20), ["2.0", "buffer.sym", "0.8", "0.1", "1n", "1p"]),
    ("BufferDiffIn", 1022, "BufferDiffIn",
     [(0, 5, "I", "padp"), (0, 15, "I", "padn"), (40, 10, "O", "out"), (20, 0, "?", "vdd"), (20, 20, "?", "gnd")],
     seg(0, 5, 10, 5) + seg(0, 15, 6, 15) + dot(8, 15) + poly((10, 2), (10, 18), (35, 10), closed=True) +
     seg(35, 10, 40, 10) + seg(20, 0, 20, 5) + seg(20, 15, 20, 20), ["2.0", "buffer.sym", "0.8", "0.1", "1n", "1p"]),
]:
    symbol(name, kind, inst, props=props, pins=pins, lines=drawing, colour="b", title_at=(42, 1))

# Lines ---------------------------------------------------------------
symbol("tline", 932, "tl", props=["50", "1"],
       pins=[(0, 0, "?", "a"), (0, 10, "?", "aref"), (40, 0, "?", "b"), (40, 10, "?", "bref")], colour="b",
       lines=seg(0, 0, 5, 0) + seg(35, 0, 40, 0) + seg(5, -4, 35, -4) + seg(5, 4, 35, 4) +
       poly((5, -4), (3, -3), (2, 0), (3, 3), (5, 4)) + poly((5, -4), (7, -3), (8, 0), (7, 3), (5, 4)) +
       poly((35, -4), (37, -3), (38, 0), (37, 3), (35, 4)) + poly((0, 10), (5, 10), (5, 4)) +
       poly((40, 10), (35, 10), (35, 4)), title_at=(2, 12))
symbol("coupler", 915, "coupler", props=["50", "1", "1", "1", "0"], pins=[(0, 0, "?", "a"), (30, 0, "?", "b")],
       colour="b", lines=seg(0, 0, 5, 0) + rect(5, -5, 25, 5) + seg(25, 0, 30, 0) + arrow(8, -2, 22, -2, 2) +
       arrow(22, 2, 8, 2, 2), title_at=(1, 7))
symbol("rlc", 942, "rlc", props=["0.1", "1", "0.1", "1"], pins=[(0, 0, "?", "a"), (30, 0, "?", "b")], colour="b",
       lines=seg(0, 0, 2, 0) + zigzag_h(2, 12, 0, amp=2, teeth=4) + coil_h(12, 28, 0, loops=3) + seg(28, 0, 30, 0) +
       seg(2, 0, 2, 5) + seg(-1, 5, 5, 5) + seg(-1, 7, 5, 7) + seg(2, 7, 2, 9) + seg(0, 9, 4, 9) +
       seg(28, 0, 28, 5) + seg(25, 5, 31, 5) + seg(25, 7, 31, 7) + seg(28, 7, 28, 9) + seg(26, 9, 30, 9),
       title_at=(1, 11))
INTERCO_BODY = seg(0, 0, 5, 0) + rect(5, -3, 45, 3) + seg(45, 0, 50, 0)
symbol("Interco", 1016, "Interco",
       props=["0.1", "1", "0.5", "10", "1", "0", "10", "0", "0", "0", "0", "0.2", "0"],
       pins=[(0, 0, "?", "a"), (50, 0, "?", "b")], colour="b",
       lines=INTERCO_BODY + seg(25, -3, 25, -6) + poly((22, -8), (23, -9), (27, -9), (28, -8)) +
       poly((20, -10), (22, -12), (28, -12), (30, -10)), title_at=(1, 5))
symbol("LossyInterco", 1030, "LossyInterco",
       props=["0.1", "1", "0.5", "10", "1", "0", "10", "0", "0", "0", "0", "0.2", "0", "0.035", "58", "0.02", "1000"],
       pins=[(0, 0, "?", "a"), (50, 0, "?", "b")], colour="b",
       lines=INTERCO_BODY + zigzag_h(12, 38, 0, amp=2, teeth=8), title_at=(1, 5))

# Probes and instruments ----------------------------------------------
symbol("probe", 938, "probe", props=["0", "1", "50"], pins=[(0, 0, "?", "in")], colour="y",
       lines=seg(0, 0, 8, -8) + head(0, 0, -1, 1, 3) + circle(12, -12, 5) + letter("V", 10, -15, 4, 6),
       title_at=(18, -16))
symbol("probez", 939, "probez", pins=[(5, 0, "+", "p"), (5, 25, "-", "n")], colour="y",
       lines=SOURCE_LEADS + letter("Z", 3, 9, 4, 6), title_at=(14, 1))
symbol("probeI", 1012, "ProbeI", props=["1", "1"], pins=[(0, 0, "?", "in"), (20, 0, "?", "out")], colour="y",
       lines=seg(0, 0, 20, 0) + ellipse(8, 0, 3, 6) + head(17, 0, 1, 0, 3), title_at=(1, 8))
for name, kind, inst, mark in [("probeVDiff", 1013, "ProbeVdiff", minus(17, 10, 1)),
                               ("ProbeVCM", 1023, "ProbeVCM", plus(17, 10, 1)),
                               ("ProbeVratio", 1024, "ProbeVratio", seg(16, 12, 18, 8))]:
    symbol(name, kind, inst, props=["1", "1", "1"], pins=[(0, 0, "+", "p"), (0, 20, "-", "n")], colour="y",
           lines=poly((0, 0), (8, 0), (10, 6)) + poly((0, 20), (8, 20), (10, 14)) + circle(14, 10, 6) +
           letter("V", 10, 7, 4, 6) + mark, title_at=(22, 2))
for name, kind, inst, second in [("ProbeICM", 1025, "ProbeICM", head(25, 10, 1, 0, 3)),
                                 ("ProbeIDM", 1026, "ProbeIDM", head(20, 10, -1, 0, 3))]:
    symbol(name, kind, inst, props=["1", "1", "1"],
           pins=[(0, 0, "?", "a1"), (30, 0, "?", "b1"), (0, 10, "?", "a2"), (30, 10, "?", "b2")], colour="y",
           lines=seg(0, 0, 30, 0) + seg(0, 10, 30, 10) + ellipse(12, 5, 4, 10) + head(25, 0, 1, 0, 3) + second,
           title_at=(1, 17))
symbol("SPort", 1008, "Sport", props=["50", "0", "1", "1"], pins=[(5, 0, "+", "p"), (5, 30, "-", "ref")],
       colour="y", lines=seg(5, 0, 5, 3) + zigzag_v(5, 3, 11, amp=2, teeth=4) + seg(5, 11, 5, 12) +
       circle(5, 18, 6) + sine(1, 9, 18, 2) + seg(5, 24, 5, 30), title_at=(13, 1))
symbol("TDR", 1009, "TDR", props=["50", "35", "10", "1", "1"], pins=[(5, 0, "+", "p"), (5, 30, "-", "ref")],
       colour="y", lines=seg(5, 0, 5, 3) + zigzag_v(5, 3, 11, amp=2, teeth=4) + seg(5, 11, 5, 12) +
       circle(5, 18, 6) + poly((1, 21), (4, 21), (5, 15), (9, 15)) + seg(5, 24, 5, 30), title_at=(13, 1))
symbol("DigOscillo", 1010, "DigOscillo", props=["1000", "0", "500", "1"], pins=[(0, 0, "+", "in"), (0, 10, "-", "ref")],
       colour="y", lines=seg(0, 0, 5, 0) + seg(0, 10, 5, 10) + rect(5, -5, 27, 15) + rect(8, -2, 24, 12) +
       poly((9, 8), (12, 8), (12, 2), (16, 2), (16, 8), (20, 8), (20, 2), (23, 2)), title_at=(29, -4))
symbol("EyeDiag", 1011, "EyeDiag", props=["1", "1"], pins=[(0, 0, "?", "a"), (0, 10, "?", "b"), (0, 20, "-", "ref")],
       colour="y", lines=seg(0, 0, 5, 0) + seg(0, 10, 5, 10) + seg(0, 20, 5, 20) + rect(5, -5, 35, 25) +
       poly((8, 4), (12, 4), (17, 16), (23, 16), (28, 4), (32, 4)) +
       poly((8, 16), (12, 16), (17, 4), (23, 4), (28, 16), (32, 16)), title_at=(37, -4))

# Connectors and other items -------------------------------------------
symbol("io", 82, "io", props=["0"], pins=[(0, 0, "?", "io")], vis=1, colour="y",
       lines=poly((0, 0), (4, -4), (15, -4), (15, 4), (4, 4), closed=True), title_at=(0, 6))
symbol("arrow", 935, "arrow", title="nc", props=["nc"], pins=[(0, 0, "?", "a")], colour="y",
       lines=seg(0, 0, 10, 0) + head(10, 0, 1, 0, 4), title_at=(1, -12))
symbol("info", 985, "info", pins=[(0, 0, "?", "author"), (0, 5, "?", "<date>"), (0, 10, "?", "no file"),
                                  (0, 15, "?", "project"), (0, 20, "?", "comment")], vis=1, colour="p",
       lines=circle(-9, 10, 6) + seg(-9, 8, -9, 14) + dot(-9, 5), title_at=(-15, 24))


def box_outline(w, h):
    """The dashed outline that the properties dialog draws for a box of w x h."""
    out = []
    for k in range(w // 4):
        out += seg(4 * k, 0, 4 * k + 2, 0) + seg(4 * k, h, 4 * k + 2, h)
    for k in range(h // 4):
        out += seg(0, 4 * k, 0, 4 * k + 2) + seg(w, 4 * k, w, 4 * k + 2)
    return out


symbol("box", 947, "box", props=["50", "20"], vis=0, colour="p", lines=box_outline(50, 20), title_at=(0, 0))


# ---------------------------------------------------------------- writing
def enclosing_box(s):
    xs, ys = [], []
    for (x1, y1, x2, y2) in s["lines"]:
        r = 2 if (x1, y1) == (x2, y2) else 0
        xs += [x1 - r, x2 + r]
        ys += [y1 - r, y2 + r]
    for (x, y, _, _) in s["pins"]:
        xs.append(x)
        ys.append(y)
    lo = lambda v: 5 * math.floor(v / 5)
    hi = lambda v: 5 * math.ceil(v / 5)
    return lo(min(xs)), lo(min(ys)), hi(max(xs)), hi(max(ys))


def file_text(s):
    x1, y1, x2, y2 = enclosing_box(s)
    tx, ty = s["title_at"]
    out = ["Rudevi 2.9", "VERSION 01/01/2025 00:00:00", f"BB({x1},{y1},{x2},{y2})",
           f"SYM  #{s['inst']}", f"BB({x1},{y1},{x2},{y2})", f"TITLE {tx} {ty}  #{s['title']}", f"MODEL {s['kind']}"]
    if s["props"]:
        values = s["props"] + [""] * (128 - len(s["props"]))
        assert all(v and " " not in v for v in s["props"]), s["name"]
        out.append("PROP   " + "".join(v + " " for v in values))
    out.append(f"REC({x1},{y1},{x2 - x1},{y2 - y1},{s['colour']})")
    out.append(f"VIS {s['vis']}")
    for (x, y, kind, name) in s["pins"]:
        assert x % 5 == 0 and y % 5 == 0, (s["name"], x, y)
        a, b = PIN_CODES[kind]
        out.append(f"PIN({x},{y},{a},{b}){name}")
    for (a, b, c, d) in s["lines"]:
        out.append(f"LIG({a},{b},{c},{d})")
    out += ["FSYM", f"FFIG {s['name']}.sym"]
    return "\n".join(out) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    names = set()
    for s in SYMBOLS:
        assert s["name"] not in names, s["name"]
        names.add(s["name"])
        with open(os.path.join(OUT, s["name"] + ".sym"), "w", newline="\n") as f:
            f.write(file_text(s))
    print(f"{len(SYMBOLS)} symbols written to {os.path.normpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
