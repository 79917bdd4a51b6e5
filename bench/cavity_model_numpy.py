"""The cavity model's modal double sum evaluated with numpy, as the reference
the C++ benchmark runs beside its own computation.

Usage: cavity_model_numpy.py REPEATS [x1 y1 w1 [x2 y2 w2]]   (ports in mm)
Prints the median time of one evaluation in milliseconds, then Z11 and Z12 at the
first and the last frequency (real and imaginary parts)."""
import sys
import time

import numpy as np

MU0 = 1.2566371e-6
MU0EPS0 = 1.11264998745377e-17


def cavity_z(ports, epsr=4.5, tan_loss=0.01, cond=5.6e7, width=0.1, length=0.1, thick=0.0016,
             order_m=50, order_n=50, fmin=1e7, fmax=1e9, per_decade=50):
    count = int(round(per_decade * np.log10(fmax / fmin)))
    freqs = fmin * 10.0 ** (np.arange(count) / per_decade)
    m = np.arange(order_m + 1)[:, None]
    n = np.arange(order_n + 1)[None, :]
    k2 = (m * np.pi / width) ** 2 + (n * np.pi / length) ** 2
    chi_m = np.where(m == 0, 1.0, np.sqrt(2.0))
    chi_n = np.where(n == 0, 1.0, np.sqrt(2.0))
    factors = []
    for x, y, w in ports:
        fm = chi_m * np.cos(m * np.pi * x / width) * np.sinc(m * w / (2 * width))
        fn = chi_n * np.cos(n * np.pi * y / length) * np.sinc(n * w / (2 * length))
        factors.append((fm * fn).ravel())
    f = np.array(factors)                                   # ports x modes
    omega = 2 * np.pi * freqs
    skin = np.sqrt(2 / (omega * MU0 * cond))
    k = omega * np.sqrt(epsr * MU0EPS0)
    kt2 = (k * (1 - 1j * (skin / thick + tan_loss) / 2)) ** 2
    inv = 1.0 / (k2.ravel()[None, :] - kt2[:, None])        # freqs x modes
    pairs = (f[:, None, :] * f[None, :, :]).reshape(len(ports) ** 2, -1)  # F_i F_j per mode
    s = (inv @ pairs.T.astype(complex)).reshape(len(freqs), len(ports), len(ports))
    return freqs, 1j * (omega * MU0 * thick / (width * length))[:, None, None] * s


def main():
    repeats = int(sys.argv[1])
    values = [float(v) * 1e-3 for v in sys.argv[2:]]
    ports = [tuple(values[i:i + 3]) for i in range(0, len(values), 3)] or [(0.025, 0.03, 0.001), (0.07, 0.06, 0.002)]
    times = []
    for _ in range(repeats):
        t0 = time.perf_counter()
        freqs, z = cavity_z(ports)
        times.append(time.perf_counter() - t0)
    print("%.6f" % (np.median(times) * 1e3))
    p = z.shape[1]
    for h in (0, len(freqs) - 1):
        print("%.17g %.17g %.17g %.17g %.17g" % (freqs[h], z[h, 0, 0].real, z[h, 0, 0].imag,
                                                z[h, 0, p - 1].real, z[h, 0, p - 1].imag))


if __name__ == "__main__":
    main()
