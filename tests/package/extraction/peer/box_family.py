# The table of two-conductor geometries and their capacitance by the 3-D panel
# method of box_panels.py, which the package tests read instead of running the
# panel method themselves.
#
# usage: box_family.py write TABLE [JOBS]   computes every geometry and writes the table
#        box_family.py add TABLE [JOBS]     computes the geometries the table lacks and adds them
#        box_family.py list                 prints the geometries (id, kind, ground, boxes)
#
# The geometries: rows of earlier checks, each against the panel method at one
# mesh level (the level of the row), and a seeded family of two bars (or a bar
# and a bond wire) over a ground plane, in air, with later rows from another
# seed, three bars among them, each against the panel method converged: computed at four successive levels, the finest at most FINEST and
# within PANELS panels, and carried to the limit as a geometric series of the
# changes from level to level.
#
# A box is conductor,x0,y0,z0,x1,y1,z1[,heading] (mm); the heading (degrees)
# turns it about the vertical line through its centre. The ground plane lies
# `ground` mm below z = 0, the base of the lower conductor. A bar of the
# program is the box's long side between the centres of its two small ends; a
# bond wire (kind "wire", conductor 2) of diameter d is the square box d x d
# about its axis.
import math
import multiprocessing
import os
import random
import sys

FINEST = 5          # the finest level a geometry is taken to
PANELS = 8000       # and no finer than takes this many panels
SEED = 7
MORE_SEED = 23      # the seed of the family's later rows, three conductors among them


def text(v):
    return repr(round(v, 6) + 0.0)


def box(conductor, cx, cy, length, width, z0, thickness, heading):
    """A bar along `heading` centred at (cx, cy), its bottom at z0."""
    return [conductor, cx - length / 2, cy - width / 2, z0, cx + length / 2, cy + width / 2, z0 + thickness,
            heading]


def rounded(b):
    return [b[0]] + [float(text(v)) for v in b[1:]]


def earlier_rows():
    """The rows of the earlier checks: id, kind, ground, level, boxes."""
    rows = []
    for gap, name in ((0.035, '35'), (0.1, '100'), (0.3, '300')):
        rows.append(('crossing ' + name + ' um', 'earlier', 0.3, 1,
                     [[1, -1.5, -0.105, 0, 1.5, 0.105, 0.06],
                      [2, -0.085, -1.5, round(0.06 + gap, 6), 0.085, 1.5, round(0.11 + gap, 6)]]))
    rows.append(('wire 30 um over a lead', 'earlier', 0.3, 2,
                 [[1, -1.5, -0.1, 0, 1.5, 0.1, 0.1], [2, -0.01, -1, 0.13, 0.01, 1, 0.15]]))
    for degrees in (0.0, 1.0, 3.0, 5.0, 8.0, 9.5, 10.5, 15.0):
        rows.append(('shallow %g degrees' % degrees, 'earlier', 0.45, 0,
                     [[1, -1.5, -0.09, 0, 1.5, 0.09, 0.05, 0], [2, -1.5, -0.07, 0.1, 1.5, 0.07, 0.17, degrees]]))
    return rows


def named_rows():
    """Traces on adjacent layers, leads of unequal sections (the upper over the
    middle of the lower, or from there on), thin leads at a shallow crossing,
    coplanar traces: id, kind, ground, boxes."""
    def traces(upper_from, upper_length, across=0.0):
        return [box(1, 1.0, 0, 2.0, 0.1, 0, 0.02, 0), box(2, upper_from + upper_length / 2, across, upper_length, 0.1,
                                                           0.12, 0.02, 0)]
    rows = [
        ('upper from the middle', 'stacked', 0.1, traces(1.0, 3.2)),
        ('upper over 0.5 of the lower', 'stacked', 0.1, traces(1.5, 3.2)),
        ('upper from the middle, 0.05 aside', 'stacked', 0.1, traces(1.0, 3.2, 0.05)),
        ('equal traces one over the other', 'stacked', 0.1, traces(0.0, 2.0)),
        ('wide lead under a square one', 'stacked', 0.3,
         [box(1, 1.0, 0, 2.0, 0.25, 0, 0.04, 0), box(2, 1.0, 0, 3.2, 0.1, 0.04 + 0.08, 0.1, 0)]),
        ('wide lead under a square one from its middle', 'stacked', 0.3,
         [box(1, 1.0, 0, 2.0, 0.25, 0, 0.04, 0), box(2, 1.0 + 1.6, 0, 3.2, 0.1, 0.04 + 0.08, 0.1, 0)]),
    ]
    for degrees in (7.0, 12.0):
        rows.append(('thin leads crossing at %g degrees' % degrees, 'crossing', 0.3,
                     [box(1, 1.5, 0, 3.0, 0.2, 0, 0.06, 0), box(2, 1.5, 0, 3.0, 0.16, 0.09, 0.08, degrees)]))
    rows.append(('coplanar traces, one from the middle', 'beside', 0.1,
                 [box(1, 1.0, 0, 2.0, 0.1, 0, 0.02, 0), box(2, 1.0 + 1.6, 0.2, 3.2, 0.1, 0, 0.02, 0)]))
    return [(i, k, g, [rounded(b) for b in bs]) for i, k, g, bs in rows]


def draws(seed):
    """A seeded source of numbers, a draw between a and b evenly in the
    logarithm, and a bar's length, width and thickness (0.3-3, 0.03-0.3 and
    0.01-0.08 mm) drawn so."""
    rng = random.Random(seed)

    def log(a, b):
        return math.exp(rng.uniform(math.log(a), math.log(b)))

    def bar():
        return log(0.3, 3), log(0.03, 0.3), log(0.01, 0.08)
    return rng, log, bar


def family_rows():
    """The seeded family: bars 0.3-3 mm long, 0.03-0.3 wide, 0.01-0.08 thick,
    the ground 0.05-0.8 below: one over the other (0.02-0.6 apart, parallel or
    within 3 degrees, offset along and across), side by side on one level
    (0.02-0.6 apart, offset along), crossing one over the other (0.5-85
    degrees, anywhere along the lower); a bond wire (20-25 um) over a lead
    10-100 um above it. Sizes over a span of ratios are drawn evenly in their
    logarithm."""
    rng, log, bar = draws(SEED)
    rows = []
    for n in range(12):
        (l1, w1, t1), (l2, w2, t2) = bar(), bar()
        gap, ground = log(0.02, 0.6), log(0.05, 0.8)
        heading = 0.0 if n % 2 == 0 else rng.uniform(-3, 3)
        along = rng.uniform(-0.45, 0.45) * (l1 + l2)  # centre to centre: ends overlapping or not
        across = rng.uniform(-0.75, 0.75) * (w1 + w2)
        rows.append(('stacked %d' % (n + 1), 'stacked', ground,
                     [box(1, l1 / 2, 0, l1, w1, 0, t1, 0),
                      box(2, l1 / 2 + along, across, l2, w2, t1 + gap, t2, heading)]))
    for n in range(8):
        (l1, w1, t1), (l2, w2, t2) = bar(), bar()
        gap, ground = log(0.02, 0.6), log(0.05, 0.8)
        along = rng.uniform(-0.45, 0.45) * (l1 + l2)
        rows.append(('beside %d' % (n + 1), 'beside', ground,
                     [box(1, l1 / 2, 0, l1, w1, 0, t1, 0),
                      box(2, l1 / 2 + along, (w1 + w2) / 2 + gap, l2, w2, 0, t2, 0)]))
    for n in range(10):
        (l1, w1, t1), (l2, w2, t2) = bar(), bar()
        gap, ground = log(0.02, 0.6), log(0.05, 0.8)
        degrees = log(0.5, 85)
        at, own = rng.uniform(0.1, 0.9) * l1, rng.uniform(-0.4, 0.4) * l2  # the crossing on each
        t = math.radians(degrees)
        rows.append(('crossing %d' % (n + 1), 'crossing', ground,
                     [box(1, l1 / 2, 0, l1, w1, 0, t1, 0),
                      box(2, at + own * math.cos(t), own * math.sin(t), l2, w2, t1 + gap, t2, degrees)]))
    for n in range(4):
        l1, w1, t1 = log(0.5, 3), log(0.1, 0.3), log(0.03, 0.08)
        d, clearance, ground = rng.uniform(0.02, 0.025), log(0.01, 0.1), log(0.05, 0.8)
        l2, degrees = rng.uniform(1, 2), rng.uniform(20, 90)
        at, own = rng.uniform(0.2, 0.8) * l1, rng.uniform(-0.3, 0.3) * l2
        t = math.radians(degrees)
        rows.append(('wire %d' % (n + 1), 'wire', ground,
                     [box(1, l1 / 2, 0, l1, w1, 0, t1, 0),
                      box(2, at + own * math.cos(t), own * math.sin(t), l2, d, t1 + clearance, d, degrees)]))
    return [(i, k, g, [rounded(b) for b in bs]) for i, k, g, bs in rows]


def more_rows():
    """Rows from another seed, drawn as family_rows draws its bars: one over
    another, side by side and crossing; three side by side on one level (the
    third beside the first or beyond the second), one crossing over two side
    by side, and three one over another."""
    rng, log, bar = draws(MORE_SEED)
    rows = []
    (l1, w1, t1), (l2, w2, t2) = bar(), bar()
    gap, ground = log(0.02, 0.6), log(0.05, 0.8)
    along, across = rng.uniform(-0.45, 0.45) * (l1 + l2), rng.uniform(-0.75, 0.75) * (w1 + w2)
    rows.append(('stacked 13', 'stacked', ground,
                 [box(1, l1 / 2, 0, l1, w1, 0, t1, 0), box(2, l1 / 2 + along, across, l2, w2, t1 + gap, t2, 0)]))
    (l1, w1, t1), (l2, w2, t2) = bar(), bar()
    gap, ground = log(0.02, 0.6), log(0.05, 0.8)
    along = rng.uniform(-0.45, 0.45) * (l1 + l2)
    rows.append(('beside 9', 'beside', ground,
                 [box(1, l1 / 2, 0, l1, w1, 0, t1, 0), box(2, l1 / 2 + along, (w1 + w2) / 2 + gap, l2, w2, 0, t2, 0)]))
    (l1, w1, t1), (l2, w2, t2) = bar(), bar()
    gap, ground, degrees = log(0.02, 0.6), log(0.05, 0.8), log(0.5, 85)
    at, own = rng.uniform(0.1, 0.9) * l1, rng.uniform(-0.4, 0.4) * l2
    t = math.radians(degrees)
    rows.append(('crossing 11', 'crossing', ground,
                 [box(1, l1 / 2, 0, l1, w1, 0, t1, 0),
                  box(2, at + own * math.cos(t), own * math.sin(t), l2, w2, t1 + gap, t2, degrees)]))
    for n in range(3):
        (l1, w1, t1), (l2, w2, t2), (l3, w3, t3) = bar(), bar(), bar()
        g12, g3, ground = log(0.02, 0.6), log(0.02, 0.6), log(0.05, 0.8)
        a2, a3 = rng.uniform(-0.45, 0.45) * (l1 + l2), rng.uniform(-0.45, 0.45) * (l1 + l3)
        y2 = (w1 + w2) / 2 + g12
        y3 = -(w1 + w3) / 2 - g3 if n % 2 == 0 else y2 + (w2 + w3) / 2 + g3
        rows.append(('three side by side %d' % (n + 1), 'beside', ground,
                     [box(1, l1 / 2, 0, l1, w1, 0, t1, 0), box(2, l1 / 2 + a2, y2, l2, w2, 0, t2, 0),
                      box(3, l1 / 2 + a3, y3, l3, w3, 0, t3, 0)]))
    for n in range(2):
        (l1, w1, t1), (l2, w2, t2), (l3, w3, t3) = bar(), bar(), bar()
        l3 = max(l3, 1.5 * (w1 + w2) + 0.6)  # long enough to cross both
        g12, gap, ground = log(0.02, 0.6), log(0.02, 0.6), log(0.05, 0.8)
        a2, degrees = rng.uniform(-0.3, 0.3) * (l1 + l2), rng.uniform(20, 90)
        y2 = (w1 + w2) / 2 + g12
        at = rng.uniform(0.3, 0.7) * l1
        t = math.radians(degrees)
        own = (y2 / 2) / math.sin(t)  # the third's middle over the gap between the two
        rows.append(('crossing over two %d' % (n + 1), 'crossing', ground,
                     [box(1, l1 / 2, 0, l1, w1, 0, t1, 0), box(2, l1 / 2 + a2, y2, l2, w2, 0, t2, 0),
                      box(3, at + own * math.cos(t), own * math.sin(t), l3, w3, max(t1, t2) + gap, t3, degrees)]))
    (l1, w1, t1), (l2, w2, t2), (l3, w3, t3) = bar(), bar(), bar()
    g2, g3, ground = log(0.02, 0.6), log(0.02, 0.6), log(0.05, 0.8)
    a2, a3 = rng.uniform(-0.45, 0.45) * (l1 + l2), rng.uniform(-0.45, 0.45) * (l1 + l3)
    c2, c3 = rng.uniform(-0.75, 0.75) * (w1 + w2), rng.uniform(-0.75, 0.75) * (w1 + w3)
    rows.append(('three one over another', 'stacked', ground,
                 [box(1, l1 / 2, 0, l1, w1, 0, t1, 0), box(2, l1 / 2 + a2, c2, l2, w2, t1 + g2, t2, 0),
                  box(3, l1 / 2 + a3, c3, l3, w3, t1 + g2 + t2 + g3, t3, 0)]))
    return [(i, k, g, [rounded(b) for b in bs]) for i, k, g, bs in rows]


def arrangement_rows():
    """Arrangements where the mesh's rules meet: leads at a shallow crossing
    (0 to 4.3 degrees), a narrow lead turned within the footprint of a wide
    one under it, a narrow lead over a wide one ending beyond it, bars side
    by side sliding along: id, kind, ground, boxes."""
    rows = []
    for degrees in (0.0, 1.4, 4.3):
        rows.append(('shallow crossing at %g degrees' % degrees, 'crossing', 0.4,
                     [box(1, 1.4, 0, 2.8, 0.2, 0, 0.06, 0), box(2, 1.4, 0, 2.4, 0.16, 0.09, 0.08, degrees)]))
    for degrees in (1.8, 2.8, 3.7):
        rows.append(('turned within the footprint at %g degrees' % degrees, 'stacked', 0.2,
                     [box(1, 1.0, 0, 2.0, 0.24, 0, 0.07, 0), box(2, 1.0, 0, 1.5, 0.08, 0.12, 0.05, degrees)]))
    rows.append(('narrow lead ending 0.14 beyond a wide one', 'stacked', 0.2,
                 [box(1, 1.0, 0, 2.0, 0.24, 0, 0.07, 0), box(2, 2.14 - 0.75, 0, 1.5, 0.08, 0.12, 0.05, 0)]))
    for slide in (0.0, 0.5, 1.0):
        rows.append(('bars side by side slid %g' % slide, 'beside', 0.2,
                     [box(1, 0.75, 0, 1.5, 0.1, 0, 0.03, 0), box(2, 0.75 + slide, 0.15, 1.5, 0.1, 0, 0.03, 0)]))
    return [(i, k, g, [rounded(b) for b in bs]) for i, k, g, bs in rows]


def geometries():
    """Every row: id, kind, ground, reference level (None: converged), boxes."""
    rows = [(i, k, g, level, b) for i, k, g, level, b in earlier_rows()]
    rows += [(i, k, round(g, 6), None, b)
             for i, k, g, b in named_rows() + family_rows() + arrangement_rows() + more_rows()]
    return rows


def levels(ground, boxes):
    """The four levels a geometry is computed at."""
    import box_panels
    centres, local = zip(*[box_panels.placed(b) for b in boxes])
    top = FINEST
    while top > -3:
        nodes = [[box_panels.placed_nodes(i, k, local, centres, top) for k in range(3)] for i in range(len(boxes))]
        count = sum(2 * ((len(n[0]) - 1) * (len(n[1]) - 1) + (len(n[1]) - 1) * (len(n[2]) - 1)
                         + (len(n[0]) - 1) * (len(n[2]) - 1)) for n in nodes)
        if count <= PANELS:
            break
        top -= 1
    return tuple(range(top - 3, top + 1))


def solved(job):
    """The upper triangle of the capacitance matrix (pF) of one geometry at one
    level, row by row: C11, C12, C22 for two conductors; C11, C12, C13, C22,
    C23, C33 for three."""
    import box_panels
    ground, level, boxes = job
    _, _, C = box_panels.solve([list(b) for b in boxes], level, ground)
    n = C.shape[0]
    return tuple(C[i, j] * 1e12 for i in range(n) for j in range(i, n))


def converged(values):
    """The limit of values at four successive levels as a geometric series whose
    ratio r is that of the last two changes over the two before, (d2 + d3) /
    (d1 + d2) (the changes do not shrink evenly from one level to the next, as
    panel edges come to lie across an edge of the other box or not), and r;
    with no shrinking (r outside 0..0.9) the finest value stands."""
    d1, d2, d3 = (values[k + 1] - values[k] for k in range(3))
    r = (d2 + d3) / (d1 + d2) if d1 + d2 != 0 else 0.0
    if not 0 <= r <= 0.9:
        return values[-1], r
    return values[-1] + d3 * r / (1 - r), r


def boxes_text(boxes):
    return ';'.join(','.join([str(b[0])] + [text(v) for v in b[1:]]) for b in boxes)


HEADER = """\
# The capacitance of two or three conductors over a ground plane by the 3-D panel
# method of box_panels.py (pF), written by box_family.py. Columns: id, kind, ground
# (the plane's depth below z = 0, mm), reference (the panel method's level, or
# "converged"), the upper triangle of the matrix row by row (pF: C11, C12, C22; with
# three conductors C11, C12, C13, C22, C23, C33), boxes
# (conductor,x0,y0,z0,x1,y1,z1[,heading]; ...), the values at the levels
# (level:C11,C12,... in the same order) and the ratio r of each.
# Converged rows: the values v0..v3 at four successive levels (the finest at most %d
# and within %d panels) carried to the limit as a geometric series of their changes
# d1..d3 with the ratio r = (d2 + d3) / (d1 + d2): v3 + d3 r / (1 - r).
"""


def write(path, jobs, have=None):
    """Computes the geometries (those not in `have`, the lines of a table
    already written, when given) and writes the table."""
    have = have or {}
    rows = [(i, k, g, [lv] if lv is not None else levels(g, b), lv is None, b) for i, k, g, lv, b in geometries()
            if i not in have]
    work = sorted({(g, level, tuple(tuple(b) for b in boxes)) for _, _, g, lvs, _, boxes in rows for level in lvs},
                  key=lambda j: -j[1])
    os.environ['OPENBLAS_NUM_THREADS'] = '1'
    with multiprocessing.Pool(jobs) as pool:
        results = dict(zip(work, pool.map(solved, work, chunksize=1)))
    lines = [HEADER % (FINEST, PANELS),
             '\t'.join(['id', 'kind', 'ground', 'reference', 'C11', 'C12', 'C22', 'boxes', 'levels']) + '\n']
    stats = []
    lines += list(have.values())
    for i, kind, ground, lvs, limit, boxes in rows:
        key = tuple(tuple(b) for b in boxes)
        if not limit:
            values = results[(ground, lvs[0], key)]
            lines.append('\t'.join([i, kind, text(ground), str(lvs[0])] + [repr(v) for v in values]
                                   + [boxes_text(boxes), '']) + '\n')
            continue
        at = [results[(ground, lv, key)] for lv in lvs]
        elements = range(len(at[0]))
        limit, ratios = zip(*[converged([v[m] for v in at]) for m in elements])
        distance = [limit[m] / at[-1][m] - 1 for m in elements]
        changes = [[100 * (at[k + 1][m] / at[k][m] - 1) for k in range(3)] for m in elements]
        stats.append((i, lvs, changes, ratios, distance))
        text_levels = ' '.join('%d:%s' % (lv, ','.join(repr(x) for x in v)) for lv, v in zip(lvs, at))
        text_levels += ' ratio:' + ','.join('%.3f' % r for r in ratios)
        lines.append('\t'.join([i, kind, text(ground), 'converged'] + ['%.6g' % v for v in limit]
                               + [boxes_text(boxes), text_levels]) + '\n')
    with open(path, 'w') as f:
        f.writelines(lines)
    print('id, levels; for each element (C11, C12, C22, ...): the changes from level to level (%), their '
          'ratio r, the limit beyond the finest (%)')
    for i, lvs, changes, ratios, distance in stats:
        print('%-38s %2d..%d' % (i, lvs[0], lvs[-1]), '   '.join(
            '%s r %.2f %+.2f' % (' '.join('%+.2f' % c for c in changes[m]), ratios[m], 100 * distance[m])
            for m in range(len(changes))))


def written(path):
    """The rows of a table, by id, as its lines."""
    with open(path) as f:
        return {line.split('\t')[0]: line for line in f if not line.startswith('#') and not line.startswith('id\t')}


def main(argv):
    if argv[1] == 'write':
        write(argv[2], int(argv[3]) if len(argv) > 3 else 4)
    elif argv[1] == 'add':
        write(argv[2], int(argv[3]) if len(argv) > 3 else 4, written(argv[2]))
    elif argv[1] == 'list':
        for i, kind, ground, level, boxes in geometries():
            print(i, kind, ground, level, boxes_text(boxes), sep='\t')


if __name__ == '__main__':
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv)
