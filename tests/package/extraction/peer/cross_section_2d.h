#pragma once
// An independent reference for the capacitance per length of long parallel
// conductors over a ground plane: a 2-D method of moments of the cross-section.
// Every conductor's outline (a rectangle, or a strip of no thickness) is cut
// into straight panels, finer towards the corners where the charge gathers;
// each panel carries a uniform line charge, the ground plane (y = 0) its image,
// and the potential (the exact integral of the logarithm over a panel) is set to
// the conductor's voltage at every panel's middle. In air; lengths in mm,
// results in F/m.
#include <cmath>
#include <numbers>
#include <vector>

namespace cross_section {

inline constexpr double kEps0 = 8.854187817e-12;

// A rectangle of width w (along x) and thickness t (along y) whose bottom left
// corner is (x, y); t = 0 is a strip of no thickness.
struct Conductor {
    double x, y, w, t;
};

namespace detail {
struct Panel {
    double ax, ay, bx, by;  // ends
    int conductor;
};

// The integral of ln |p - s| over the panel's points s.
inline double LogIntegral(const Panel& q, double px, double py) {
    const double dx = q.bx - q.ax, dy = q.by - q.ay, L = std::hypot(dx, dy);
    const double ux = dx / L, uy = dy / L;
    const double x = (px - q.ax) * ux + (py - q.ay) * uy;  // along the panel
    const double y = std::fabs(-(px - q.ax) * uy + (py - q.ay) * ux);  // from its line
    // F(a) = integral of ln sqrt(a^2 + y^2) da.
    const auto F = [y](double a) {
        const double r2 = a * a + y * y;
        double f = -a;
        if (r2 > 0) f += a * 0.5 * std::log(r2);
        if (y > 0) f += y * std::atan(a / y);
        return f;
    };
    return F(L - x) - F(-x);
}

// n panels over [0, 1], finer at both ends (the points of a cosine).
inline std::vector<double> Graded(int n) {
    std::vector<double> s(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) s[i] = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
    return s;
}

inline void Side(std::vector<Panel>& out, double ax, double ay, double bx, double by, int n, int c) {
    const std::vector<double> s = Graded(n);
    for (int i = 0; i < n; ++i)
        out.push_back({ax + s[i] * (bx - ax), ay + s[i] * (by - ay), ax + s[i + 1] * (bx - ax),
                       ay + s[i + 1] * (by - ay), c});
}

// Solves A x = b (A dense, n x n) by Gaussian elimination with partial pivoting.
inline std::vector<double> Solve(std::vector<double> A, std::vector<double> b, int n) {
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(A[i * n + k]) > std::fabs(A[p * n + k])) p = i;
        if (p != k) {
            for (int j = 0; j < n; ++j) std::swap(A[k * n + j], A[p * n + j]);
            std::swap(b[k], b[p]);
        }
        for (int i = k + 1; i < n; ++i) {
            const double m = A[i * n + k] / A[k * n + k];
            if (m == 0) continue;
            for (int j = k; j < n; ++j) A[i * n + j] -= m * A[k * n + j];
            b[i] -= m * b[k];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (int j = i + 1; j < n; ++j) s -= A[i * n + j] * b[j];
        b[i] = s / A[i * n + i];
    }
    return b;
}
}  // namespace detail

// The capacitance matrix per length (F/m) of the conductors over the ground
// plane y = 0: element [i][j] is the charge per length on j with i at 1 V and
// the others at 0 V. perSide panels on every side of a rectangle (and on a strip).
inline std::vector<std::vector<double>> CapacitancePerLength(const std::vector<Conductor>& conductors,
                                                             int perSide = 60) {
    using detail::Panel;
    std::vector<Panel> panels;
    for (int c = 0; c < static_cast<int>(conductors.size()); ++c) {
        const Conductor& k = conductors[c];
        if (k.t == 0) {
            detail::Side(panels, k.x, k.y, k.x + k.w, k.y, perSide, c);
            continue;
        }
        // Sides in proportion to their lengths, at least a few panels each.
        const int across = perSide, up = std::max(6, static_cast<int>(perSide * k.t / k.w));
        detail::Side(panels, k.x, k.y, k.x + k.w, k.y, across, c);
        detail::Side(panels, k.x + k.w, k.y, k.x + k.w, k.y + k.t, up, c);
        detail::Side(panels, k.x + k.w, k.y + k.t, k.x, k.y + k.t, across, c);
        detail::Side(panels, k.x, k.y + k.t, k.x, k.y, up, c);
    }
    const int n = static_cast<int>(panels.size());
    std::vector<double> A(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
        const double px = (panels[i].ax + panels[i].bx) / 2, py = (panels[i].ay + panels[i].by) / 2;
        for (int j = 0; j < n; ++j) {
            Panel image = panels[j];
            image.ay = -image.ay;
            image.by = -image.by;
            // potential * 2 pi eps0 of a unit line charge density on panel j (and
            // its opposite image); lengths in mm cancel but for the log's unit,
            // which the image's term takes away.
            A[i * n + j] = -detail::LogIntegral(panels[j], px, py) + detail::LogIntegral(image, px, py);
        }
    }
    const int m = static_cast<int>(conductors.size());
    std::vector<std::vector<double>> c(m, std::vector<double>(m, 0.0));
    for (int i = 0; i < m; ++i) {
        std::vector<double> v(n);
        for (int k = 0; k < n; ++k) v[k] = panels[k].conductor == i ? 1 : 0;
        const std::vector<double> sigma = detail::Solve(A, v, n);
        for (int k = 0; k < n; ++k) {
            const double len = std::hypot(panels[k].bx - panels[k].ax, panels[k].by - panels[k].ay);
            c[i][panels[k].conductor] += 2 * std::numbers::pi * kEps0 * sigma[k] * len;
        }
    }
    return c;
}

}  // namespace cross_section
