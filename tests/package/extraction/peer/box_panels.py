# The capacitance matrix of boxes over a ground plane by a 3-D panel method,
# written apart from the program's solver to serve as its reference.
#
# When every box lies along the axes and is centred on the planes x = 0 and
# y = 0, the charge is the same in the four quarters: the unknowns are the panels
# of the quarter x > 0, y > 0, each standing for itself and its three mirror
# images (and their images in the ground plane, of opposite charge). Every face
# is cut into rectangles by a tensor grid whose cells are small at the box's
# edges and where another box lies within reach (across the gap between two
# conductors that pass close), and grow at a steady rate away from them. The
# charge is uniform over each panel and the potential is matched at the panel
# centres, with the exact potential of a uniformly charged rectangle for
# panels close together and the centre-point potential for panels apart.
#
# Boxes anywhere (not all centred on x = 0 and y = 0) keep no symmetry: every
# panel is an unknown, and each box's grid is graded by the other conductor
# as it lies over or beside it: half the gap at the lines over which the
# other's edges lie, growing away from them, and over the stretch the other
# covers at most half the gap over the sine of the angle its edges make with
# the grid's lines.
#
# usage: box_panels.py [whole] LEVEL GROUND BOX...
#   whole: centred boxes on the grids of their symmetric path, but every panel
#        an unknown (the path of boxes anywhere, checked against the other two).
#   LEVEL: the mesh fineness; each level cuts every size by sqrt(2).
#   GROUND: the depth of the ground plane below z = 0 (mm), or "none".
#   BOX: conductor,x0,y0,z0,x1,y1,z1[,heading] (mm; conductors numbered from
#        1); a heading (degrees) turns the box about the vertical line through
#        its centre. Centred boxes that are turned must lie one over another
#        (apart in z) and the symmetry kept is then only the half turn about
#        the z axis: the unknowns are the panels of the half x' > 0 of each
#        box's own frame.
# Prints "unknowns N" and one line "C i j VALUE" (farads) per matrix element.
import sys
import numpy as np

EPS0 = 8.854187817e-12


def antiderivative(x, y, z):
    """F with d2F/dxdy = 1/sqrt(x2 + y2 + z2) (terms in x, z or y, z alone dropped)."""
    r = np.sqrt(x * x + y * y + z * z)
    rxz = np.sqrt(x * x + z * z)
    ryz = np.sqrt(y * y + z * z)
    with np.errstate(divide='ignore', invalid='ignore'):
        t1 = np.where(rxz > 0, x * np.arcsinh(y / np.where(rxz > 0, rxz, 1)), 0.0)
        t2 = np.where(ryz > 0, y * np.arcsinh(x / np.where(ryz > 0, ryz, 1)), 0.0)
        zr = np.where(z * r != 0, z * r, 1)
        t3 = np.where(z * r != 0, z * np.arctan(x * y / zr), 0.0)
    return t1 + t2 - t3


def rectangle_potential(X, Y, Z, ha, hb):
    """The integral of 1/r over [-ha, ha] x [-hb, hb] seen from (X, Y, Z)."""
    return (antiderivative(ha - X, hb - Y, Z) - antiderivative(-ha - X, hb - Y, Z)
            - antiderivative(ha - X, -hb - Y, Z) + antiderivative(-ha - X, -hb - Y, Z))


def graded(lo, hi, terms, growth):
    """Nodes from lo to hi, the size at x the least of s + growth * (distance
    from x to [a, b]) over the terms (s, a, b)."""
    def size(x):
        return min(s + growth * max(0.0, a - x, x - b) for s, a, b in terms)
    nodes = [lo]
    while nodes[-1] < hi:
        nodes.append(nodes[-1] + size(nodes[-1]))
    # Stretch the nodes so that the last lands on hi.
    nodes = np.array(nodes)
    if len(nodes) > 2 and nodes[-1] - hi > 0.5 * (nodes[-1] - nodes[-2]):
        nodes = nodes[:-1]
    nodes = lo + (nodes - lo) * (hi - lo) / (nodes[-1] - lo)
    nodes[-1] = hi
    return nodes


def grid(lo, hi, focus, near, h_edge, h_near, h_max, growth):
    """Nodes from lo to hi: size h_edge at the ends and the focus points, h_near
    inside the intervals `near`, growing by `growth` per unit of distance."""
    terms = [(h_max, lo, hi), (h_edge, lo, lo), (h_edge, hi, hi)]
    terms += [(h_edge, f, f) for f in focus] + [(h_near, a, b) for a, b in near]
    return graded(lo, hi, terms, growth)


def axis_nodes(box, k, others, level):
    lo, hi = box[1 + k], box[4 + k]
    f = 2 ** (-level / 2)
    # The reach of the other conductors: their extent on this axis widened by
    # the gap between the two, where the charge gathers.
    near = []
    for o in others:
        gap = max(0.0, max(o[1 + m] - box[4 + m] for m in range(3)), max(box[1 + m] - o[4 + m] for m in range(3)))
        a, b = o[1 + k] - 3 * gap, o[4 + k] + 3 * gap
        if a < hi and b > lo and gap > 0:
            near.append((a, b, gap))
    h_max = 0.25 * f
    h_edge = 0.02 * f
    h_near = min([h_max] + [g / 2 * f for _, _, g in near])
    spans = [(a, b) for a, b, _ in near]
    if lo < 0 < hi and k < 2:  # symmetric about 0: mesh the upper half and mirror it
        half = grid(0.0, hi, [], [(max(0.0, a), b) for a, b in spans if b > 0], h_edge, h_near, h_max, 0.3)
        return np.concatenate([-half[:0:-1], half])
    return grid(lo, hi, [], spans, h_edge, h_near, h_max, 0.3)


def panels(boxes, level):
    """Centres, normal axes, half sizes, areas and conductors of the quarter's panels."""
    c, k_n, ha, hb, cond = [], [], [], [], []
    for i, box in enumerate(boxes):
        others = [o for j, o in enumerate(boxes) if j != i and o[0] != box[0]]
        nodes = [axis_nodes(box, k, others, level) for k in range(3)]
        for k in range(3):
            a, b = [m for m in range(3) if m != k]
            na, nb = nodes[a], nodes[b]
            ca, cb = (na[1:] + na[:-1]) / 2, (nb[1:] + nb[:-1]) / 2
            sa, sb = na[1:] - na[:-1], nb[1:] - nb[:-1]
            CA, CB = np.meshgrid(ca, cb, indexing='ij')
            SA, SB = np.meshgrid(sa, sb, indexing='ij')
            for side in (box[1 + k], box[4 + k]):
                p = np.zeros((CA.size, 3))
                p[:, a], p[:, b], p[:, k] = CA.ravel(), CB.ravel(), side
                keep = (p[:, 0] > 0) & (p[:, 1] > 0)
                c.append(p[keep])
                k_n.append(np.full(keep.sum(), k))
                ha.append(SA.ravel()[keep] / 2)
                hb.append(SB.ravel()[keep] / 2)
                cond.append(np.full(keep.sum(), box[0]))
    return (np.concatenate(c), np.concatenate(k_n), np.concatenate(ha), np.concatenate(hb),
            np.concatenate(cond))


def point_block(p, q, area, diag, pdiag):
    """The point-charge terms area / r from the panels q to the points p, with
    the pairs too close for them (within six panel diagonals), which the caller
    integrates instead: returns the offsets, the block and the close pairs."""
    d = p[:, None, :] - q[None, :, :]
    r = np.sqrt((d * d).sum(axis=2))
    with np.errstate(divide='ignore'):
        block = area[None, :] / r
    ii, jj = np.nonzero(r < 6 * np.maximum(diag[None, :], pdiag[:, None]))
    return d, block, ii, jj


def matrix(c, k_n, ha, hb, ground):
    n = len(c)
    area = 4 * ha * hb
    diag = 2 * np.sqrt(ha * ha + hb * hb)
    A = np.zeros((n, n))
    images = [(sx, sy, 1.0, False) for sx in (1, -1) for sy in (1, -1)]
    if ground is not None:
        images += [(sx, sy, -1.0, True) for sx in (1, -1) for sy in (1, -1)]
    chunk = max(1, 4000000 // n)
    for i0 in range(0, n, chunk):
        p = c[i0:i0 + chunk]
        for sx, sy, sign, mirrored in images:
            q = c * np.array([sx, sy, 1.0])
            if mirrored:
                q[:, 2] = -q[:, 2] - 2 * ground
            d, block, ii, jj = point_block(p, q, area, diag, diag[i0:i0 + chunk])
            if len(ii):
                kk = k_n[jj]
                dd = d[ii, jj]
                Z = dd[np.arange(len(ii)), kk]
                a = np.where(kk == 0, 1, 0)
                b = np.where(kk == 2, 1, 2)
                X = dd[np.arange(len(ii)), a]
                Y = dd[np.arange(len(ii)), b]
                block[ii, jj] = rectangle_potential(X, Y, Z, ha[jj], hb[jj])
            A[i0:i0 + chunk] += sign * block
    return A


def capacitance(boxes, level, ground):
    c, k_n, ha, hb, cond = panels(boxes, level)
    A = matrix(c, k_n, ha, hb, ground)
    return len(c), *charge_matrix(A, ha, hb, cond, 4)


def charge_matrix(A, ha, hb, cond, images):
    """Solves the panels' charges for one volt on each conductor in turn and sums them
    into the capacitance matrix (pF); images counts the copies the symmetry folded away."""
    conductors = sorted(set(cond))
    area = 4 * ha * hb
    rhs = np.stack([(cond == m).astype(float) for m in conductors], axis=1)
    x = np.linalg.solve(A, rhs)
    C = np.zeros((len(conductors), len(conductors)))
    for col in range(len(conductors)):
        for row, m in enumerate(conductors):
            C[row, col] = images * 4 * np.pi * EPS0 * 1e-3 * (x[cond == m, col] * area[cond == m]).sum()
    return conductors, C


# Boxes turned about the z axis (a heading each), one over another.

def frame(box):
    """The box's own axes in the plane: along (its local x) and across (local y)."""
    t = np.radians(box[7]) if len(box) > 7 else 0.0
    return np.array([np.cos(t), np.sin(t), 0.0]), np.array([-np.sin(t), np.cos(t), 0.0])


def turned_nodes(box, k, others, level):
    """The nodes of the box's own axis k (0 along, 1 across, 2 up), graded as
    axis_nodes does; the reach of another box is found in this box's frame."""
    lo, hi = box[1 + k], box[4 + k]
    f = 2 ** (-level / 2)
    u, v = frame(box)
    near = []
    for o in others:
        gap = max(0.0, o[3] - box[6], box[3] - o[6])
        if gap <= 0:
            continue
        if k == 2:
            a, b = o[3] - 3 * gap, o[6] + 3 * gap
        else:
            # The other's footprint widened by 3 gaps, seen in this frame,
            # where it lies over this box's width (across: its whole width).
            ou, ov = frame(o)
            s = np.linspace(o[1] - 3 * gap, o[4] + 3 * gap, 400)
            t = np.linspace(o[2] - 3 * gap, o[5] + 3 * gap, 60)
            S, T = np.meshgrid(s, t)
            P = S[..., None] * ou + T[..., None] * ov
            x, y = P @ u, P @ v
            over = np.abs(y) <= box[5] if k == 0 else np.abs(x) <= box[4]
            if not over.any():
                continue
            w = (x if k == 0 else y)[over]
            a, b = w.min(), w.max()
        if a < hi and b > lo:
            near.append((a, b, gap))
    h_max = 0.25 * f
    h_edge = 0.02 * f
    h_near = min([h_max] + [g / 2 * f for _, _, g in near])
    spans = [(a, b) for a, b, _ in near]
    if k < 2:
        half = grid(0.0, hi, [], [(max(0.0, a), b) for a, b in spans if b > 0], h_edge, h_near, h_max, 0.3)
        return np.concatenate([-half[:0:-1], half])
    return grid(lo, hi, [], spans, h_edge, h_near, h_max, 0.3)


def turned_panels(boxes, level, nodes_of=turned_nodes, centres=None):
    """Centres, unit sides e1 and e2, half sizes and conductors of the panels of
    each box's half x' > 0 (its own frame); with the boxes' centres given, of
    the whole of each box, its nodes from nodes_of(i, k)."""
    c, e1, e2, ha, hb, cond = [], [], [], [], [], []
    for i, box in enumerate(boxes):
        if centres is None:
            others = [o for j, o in enumerate(boxes) if j != i and o[0] != box[0]]
            nodes = [nodes_of(box, k, others, level) for k in range(3)]
            centre = np.zeros(3)
        else:
            nodes = [nodes_of(i, k) for k in range(3)]
            centre = np.array([centres[i][0], centres[i][1], 0.0])
        axes = list(frame(box)) + [np.array([0.0, 0.0, 1.0])]
        for k in range(3):
            a, b = [m for m in range(3) if m != k]
            na, nb = nodes[a], nodes[b]
            ca, cb = (na[1:] + na[:-1]) / 2, (nb[1:] + nb[:-1]) / 2
            CA, CB = np.meshgrid(ca, cb, indexing='ij')
            SA, SB = np.meshgrid(na[1:] - na[:-1], nb[1:] - nb[:-1], indexing='ij')
            for side in (box[1 + k], box[4 + k]):
                local = np.zeros((CA.size, 3))
                local[:, a], local[:, b], local[:, k] = CA.ravel(), CB.ravel(), side
                keep = local[:, 0] > 0 if centres is None else np.full(len(local), True)
                local = local[keep]
                c.append(centre + local[:, :1] * axes[0] + local[:, 1:2] * axes[1] + local[:, 2:] * axes[2])
                e1.append(np.tile(axes[a], (len(local), 1)))
                e2.append(np.tile(axes[b], (len(local), 1)))
                ha.append(SA.ravel()[keep] / 2)
                hb.append(SB.ravel()[keep] / 2)
                cond.append(np.full(len(local), box[0]))
    return (np.concatenate(c), np.concatenate(e1), np.concatenate(e2), np.concatenate(ha), np.concatenate(hb),
            np.concatenate(cond))


def turned_matrix(c, e1, e2, ha, hb, ground, turns=(1.0, -1.0)):
    """Each panel with its half-turn twin (turns 1 and -1; 1 alone: the panel
    by itself) and, with a ground, their images of opposite charge."""
    n = len(c)
    area = 4 * ha * hb
    diag = 2 * np.sqrt(ha * ha + hb * hb)
    A = np.zeros((n, n))
    images = [(turn, 1.0, False) for turn in turns]
    if ground is not None:
        images += [(turn, -1.0, True) for turn in turns]
    chunk = max(1, 2000000 // n)
    for i0 in range(0, n, chunk):
        p = c[i0:i0 + chunk]
        for turn, sign, mirrored in images:
            m = np.array([turn, turn, -1.0 if mirrored else 1.0])
            q, f1, f2 = c * m, e1 * m, e2 * m
            if mirrored:
                q[:, 2] -= 2 * ground
            d, block, ii, jj = point_block(p, q, area, diag, diag[i0:i0 + chunk])
            if len(ii):
                dd = d[ii, jj]
                n3 = np.cross(f1[jj], f2[jj])
                X = (dd * f1[jj]).sum(axis=1)
                Y = (dd * f2[jj]).sum(axis=1)
                Z = (dd * n3).sum(axis=1)
                block[ii, jj] = rectangle_potential(X, Y, Z, ha[jj], hb[jj])
            A[i0:i0 + chunk] += sign * block
    return A


def turned_capacitance(boxes, level, ground):
    c, e1, e2, ha, hb, cond = turned_panels(boxes, level)
    A = turned_matrix(c, e1, e2, ha, hb, ground)
    return len(c), *charge_matrix(A, ha, hb, cond, 2)


# Boxes anywhere, each turned about the vertical line through its centre: no
# symmetry is left, every panel is an unknown. Each box is kept as its centre
# in the plane and the box about it (x and y from -half to +half).

def placed(box):
    """The centre (x, y) of a box and the box centred on it."""
    cx, cy = (box[1] + box[4]) / 2, (box[2] + box[5]) / 2
    hx, hy = (box[4] - box[1]) / 2, (box[5] - box[2]) / 2
    return (cx, cy), [box[0], -hx, -hy, box[3], hx, hy, box[6]] + list(box[7:8])


def footprint(box, centre, u, v):
    """The corners of a centred box at `centre` in the frame (u, v) at the origin."""
    bu, bv = frame(box)
    corners = [np.array(centre) + sx * box[4] * bu[:2] + sy * box[5] * bv[:2]
               for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    return np.array([[p @ u[:2], p @ v[:2]] for p in corners])


def clipped(poly, m, limit):
    """The polygon cut to the strip |coordinate m| <= limit."""
    for sign in (1.0, -1.0):
        out = []
        for p, q in zip(poly, np.roll(poly, -1, axis=0)):
            inside_p, inside_q = sign * p[m] <= limit, sign * q[m] <= limit
            if inside_p:
                out.append(p)
            if inside_p != inside_q:
                out.append(p + (limit - sign * p[m]) / (sign * (q[m] - p[m])) * (q - p))
        if not out:
            return np.zeros((0, 2))
        poly = np.array(out)
    return poly


def gap_between(box, centre, other, other_centre):
    """The gap between two boxes: apart in z, or apart in the plane along the
    axis of either that separates their footprints the most."""
    gap = max(0.0, other[3] - box[6], box[3] - other[6])
    for b in (box, other):
        u, v = frame(b)
        p, q = footprint(box, centre, u, v), footprint(other, other_centre, u, v)
        for m in range(2):
            gap = max(gap, p[:, m].min() - q[:, m].max(), q[:, m].min() - p[:, m].max())
    return gap


def placed_nodes(i, k, boxes, centres, level):
    """The nodes of box i's own axis k (0 along, 1 across, 2 up): h_edge at its
    edges; for each other conductor within reach (three gaps), half the gap at
    the lines where the other's edges lie over this box, growing away from them,
    and over the stretch the other covers at most half the gap over the sine of
    the angle its edges make with this axis (the other's edges run across it)."""
    box, centre = boxes[i], centres[i]
    lo, hi = box[1 + k], box[4 + k]
    f = 2 ** (-level / 2)
    terms = [(0.25 * f, lo, hi), (0.02 * f, lo, lo), (0.02 * f, hi, hi)]
    u, v = frame(box)
    for o, oc in zip(boxes, centres):
        if o[0] == box[0]:
            continue
        gap = gap_between(box, centre, o, oc)
        if gap <= 0:
            continue
        h_near = gap / 2 * f
        if k == 2:
            a, b, sine = o[3], o[6], 1.0
            span = (a - 3 * gap, b + 3 * gap)
        else:
            poly = footprint(o, oc, u, v) - footprint(box, centre, u, v).mean(axis=0)
            poly = clipped(poly, 1 - k, box[4 + (1 - k)] + 3 * gap)
            if not len(poly):
                continue
            a, b = poly[:, k].min(), poly[:, k].max()
            turn = np.radians((o[7] if len(o) > 7 else 0.0) - (box[7] if len(box) > 7 else 0.0))
            sine = abs(np.sin(turn)) if k == 0 else abs(np.cos(turn))
            span = (a, b)
        terms += [(h_near, a, a), (h_near, b, b)]
        if sine > 1e-9:
            terms.append((h_near / sine, *span))
    return graded(lo, hi, terms, 0.3)


def placed_capacitance(boxes, level, ground, nodes_of=None):
    centres, local = zip(*[placed(b) for b in boxes])
    if nodes_of is None:
        def nodes_of(i, k):
            return placed_nodes(i, k, local, centres, level)
    c, e1, e2, ha, hb, cond = turned_panels(local, level, nodes_of, centres)
    A = turned_matrix(c, e1, e2, ha, hb, ground, (1.0,))
    return len(c), *charge_matrix(A, ha, hb, cond, 1)


def solve(boxes, level, ground):
    """The matrix by the path the boxes allow: the four quarters of axis-aligned
    boxes centred on x = 0 and y = 0, the half turn of centred boxes turned,
    every panel otherwise."""
    centred = all(abs(b[1] + b[4]) < 1e-12 and abs(b[2] + b[5]) < 1e-12 for b in boxes)
    turned = any(len(b) > 7 for b in boxes)
    if not centred:
        return placed_capacitance(boxes, level, ground)
    return (turned_capacitance if turned else capacitance)(boxes, level, ground)


def whole(boxes, level, ground):
    """Centred boxes on the grids of their symmetric path, every panel an
    unknown: the same matrix as the symmetric path by the path that keeps none."""
    turned = any(len(b) > 7 for b in boxes)

    def nodes_of(i, k):
        others = [o for j, o in enumerate(boxes) if j != i and o[0] != boxes[i][0]]
        return (turned_nodes if turned else axis_nodes)(boxes[i], k, others, level)
    return placed_capacitance(boxes, level, ground, nodes_of)


def main(argv):
    method = solve
    if argv[1] == 'whole':
        method, argv = whole, argv[1:]
    level = float(argv[1])
    ground = None if argv[2] == 'none' else float(argv[2])
    boxes = []
    for text in argv[3:]:
        v = [float(t) for t in text.split(',')]
        boxes.append([int(v[0])] + v[1:])
    n, conductors, C = method(boxes, level, ground)
    print('unknowns', n)
    for i, a in enumerate(conductors):
        for j, b in enumerate(conductors):
            print('C', a, b, repr(C[i, j]))


if __name__ == '__main__':
    main(sys.argv)
