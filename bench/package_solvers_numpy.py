"""The package solvers' pair sums evaluated with numpy, as the reference the
C++ benchmark runs beside its own computation.

Usage: package_solvers_numpy.py FOLDER REPEATS [ROWS]
FOLDER holds the meshes the benchmark wrote: panels.bin (x, y, z, area per
panel), filaments.bin (x, y, z, ux, uy, uz, weight per filament) and
panels_first.bin, filaments_first.bin (int64 offsets of each lead, n + 2
entries, entry 0 unused). Prints the median time of one evaluation of both
matrices' pair sums (the lead pairs i <= j of the first ROWS leads, all leads
by default) in milliseconds, then the sum of the panel sums and of the
filament sums."""
import os
import sys
import time

import numpy as np


def load(folder, name, columns):
    points = np.fromfile(os.path.join(folder, name + ".bin"), dtype=np.float64).reshape(-1, columns)
    first = np.fromfile(os.path.join(folder, name + "_first.bin"), dtype=np.int64)
    return points, first


def pair_sums(points, first, directed, rows=None):
    n = len(first) - 2
    leads = [points[first[i]:first[i + 1]] for i in range(1, n + 1)]
    total = np.zeros((n, n))
    for i in range(n if rows is None else min(rows, n)):
        a = leads[i]
        for j in range(i, n):
            b = leads[j]
            d = np.sqrt((a[:, 0:1] - b[None, :, 0]) ** 2 + (a[:, 1:2] - b[None, :, 1]) ** 2
                        + (a[:, 2:3] - b[None, :, 2]) ** 2)
            apart = d > 0
            g = np.where(apart, 1.0 / np.where(apart, d, 1.0), 0.0)
            if directed:
                g = g * (a[:, 3:6] @ b[:, 3:6].T)
                total[i, j] = a[:, 6] @ g @ b[:, 6]
            else:
                total[i, j] = a[:, 3] @ g @ b[:, 3]
    return total


def main():
    folder, repeats = sys.argv[1], int(sys.argv[2])
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else None
    panels, pfirst = load(folder, "panels", 4)
    filaments, ffirst = load(folder, "filaments", 7)
    times = []
    for _ in range(repeats):
        t0 = time.perf_counter()
        p = pair_sums(panels, pfirst, False, rows)
        l = pair_sums(filaments, ffirst, True, rows)
        times.append((time.perf_counter() - t0) * 1e3)
    print(sorted(times)[len(times) // 2])
    print(p.sum())
    print(l.sum())


if __name__ == "__main__":
    main()
