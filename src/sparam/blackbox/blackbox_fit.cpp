/*
 * Fits each measured parameter with a rational function of normalised frequency, and searches
 * upwards through the orders for the first one whose errors meet the targets. SearchOrders drives
 * the loop: FitRationalLevy thins the points, builds the system with LevySystem and solves it by
 * least squares. EvaluateRationalFit then turns the coefficients back into points at every
 * measured frequency, and RationalFitErrors compares those with the measurement. The coefficient
 * layout a0 .. an, b1 .. bn is the same throughout and in CauerExpandRC.
 */
#include "sparam/blackbox/blackbox_fit.h"

#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/matrices.h"

#include <cmath>
#include <cstdio>

namespace {

// s = j 2 pi f / BlackBoxOmegaNorm, which equals j f / 1e10, so 1 GHz gives s = j 0.1.
complexe NormalisedS(double freq) { return {0, 2 * 3.14159265358979323846 * freq / BlackBoxOmegaNorm}; }

std::string Fixed5(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.5f", v);
    return b;
}

}  // namespace

std::string BlackBoxParamName(int k) {
    static const char* names[] = {"S11", "S21", "S12", "S22"};
    return k >= 1 && k <= 4 ? names[k - 1] : "";
}

void LevySystem(const std::vector<SType>& points, int n, std::vector<double>& a, std::vector<double>& b) {
    // Columns 0 .. n hold s^col (the a coefficients) and columns n + 1 .. 2n hold -H s^col (the b
    // coefficients); element (row, col) sits at col * m + row. Real parts fill rows 0 .. P - 1 and
    // imaginary parts rows P .. 2P - 1, so column 0's imaginary rows stay 0.
    const int P = static_cast<int>(points.size()), m = 2 * P, c = 2 * n + 1;
    a.assign(static_cast<std::size_t>(m) * static_cast<std::size_t>(c), 0);
    b.assign(static_cast<std::size_t>(m), 0);
    for (int p = 0; p < P; ++p) {
        const complexe h = ComplexOfPoint(points[p]);
        const complexe s = NormalisedS(points[p].freq);
        complexe sk{1, 0};
        for (int col = 0; col <= n; ++col) {
            a[static_cast<std::size_t>(col) * m + p] = sk.Re;
            a[static_cast<std::size_t>(col) * m + P + p] = sk.Im;
            if (col > 0) {
                const complexe hs = ComplexMul(h, sk);
                a[static_cast<std::size_t>(n + col) * m + p] = -hs.Re;
                a[static_cast<std::size_t>(n + col) * m + P + p] = -hs.Im;
            }
            sk = ComplexMul(sk, s);
        }
        b[p] = h.Re;
        b[P + p] = h.Im;
    }
}

RationalFit FitRationalLevy(const std::vector<SType>& all, int n) {
    RationalFit r;
    std::vector<SType> points = all;
    if (static_cast<int>(all.size()) > BlackBoxFitMaxPoints) {
        points.clear();
        // Indices round(i * step) run from the first point to the last: 2047 points give step 2
        // and the indices 0, 2, .., 2046.
        const double step = static_cast<double>(all.size() - 1) / (BlackBoxFitMaxPoints - 1);
        for (int i = 0; i < BlackBoxFitMaxPoints; ++i) points.push_back(all[static_cast<std::size_t>(std::lround(i * step))]);
        // The message is kept even when the fit then solves, so it reaches the caller as a note.
        r.Message = "The fit uses " + Str(BlackBoxFitMaxPoints) + " of the " + Str(static_cast<int>(all.size())) +
                    " points, spread evenly.";
    }
    const int P = static_cast<int>(points.size());
    const int m = 2 * P, c = 2 * n + 1;
    r.PointsUsed = P;
    // The system has 2P real equations for 2n + 1 unknowns, so 3 points allow orders up to 2 (5 <=
    // 6).
    if (n < 1 || c > m) {
        r.Message = "Order " + Str(n) + " needs more points than the " + Str(P) + " given.";
        return r;
    }
    std::vector<double> a, b;
    LevySystem(points, n, a, b);
    // On failure the coefficients are cleared, so Solved false always comes with an empty Coef.
    r.Solved = LeastSquaresQR(a, b, m, c, r.Coef);
    if (!r.Solved) {
        r.Coef.clear();
        r.Message = "The fit system of order " + Str(n) + " is singular.";
    }
    return r;
}

std::vector<SType> EvaluateRationalFit(const std::vector<double>& x, int n, const std::vector<SType>& at) {
    std::vector<SType> out = at;
    for (SType& p : out) {
        const complexe s = NormalisedS(p.freq);
        // x must hold 2n + 1 values. The powers of s are built by repeated multiplication, with
        // x[k] s^k added to the numerator and x[n + k] s^k to the denominator.
        complexe num{x[0], 0}, den{1, 0}, sk{1, 0};
        for (int k = 1; k <= n; ++k) {
            sk = ComplexMul(sk, s);
            num = ComplexAdd(num, ComplexScale(sk, x[k]));
            den = ComplexAdd(den, ComplexScale(sk, x[n + k]));
        }
        StoreComplex(p, ComplexDiv(num, den));
    }
    return out;
}

FitErrors RationalFitErrors(const std::vector<SType>& fit, const std::vector<SType>& meas) {
    FitErrors e;
    // Only the common length of both lists is compared, and with no points both errors stay 0. The
    // first point is always taken; a later one replaces it only when strictly larger in size, so a
    // tie keeps the earlier point.
    for (std::size_t i = 0; i < meas.size() && i < fit.size(); ++i) {
        const double em = (fit[i].mag - meas[i].mag) * 100 / meas[i].mag;
        const double ep = fit[i].phase - meas[i].phase;
        if (i == 0 || std::fabs(em) > std::fabs(e.Mag)) e.Mag = em;
        if (i == 0 || std::fabs(ep) > std::fabs(e.Phase)) e.Phase = ep;
    }
    return e;
}

std::vector<ParameterFit> SearchOrders(const BlackBoxMeasurement& m, const BlackBoxParams& fitPoints,
                                       const OrderSearchSettings& settings, BlackBoxParams& zFit) {
    std::vector<ParameterFit> out;
    if (zFit.size() != m.Z.size()) zFit = m.Z;
    for (int k = 1; k <= m.ParamCount(); ++k) {
        ParameterFit f;
        const std::vector<SType>& pts = fitPoints[k - 1];
        // Two rows a point: an order needs 2n + 1 <= 2 P.
        const int maxByPoints = std::min(m.Points, static_cast<int>(std::min<std::size_t>(pts.size(), BlackBoxFitMaxPoints)));
        int n = settings.MinOrder;
        bool givenUp = false;
        // The search stops at the first order meeting both targets, after MaxOrder, or past the
        // points one fit may take. A MinOrder above MaxOrder is still tried once. An order
        // FitRationalLevy refuses (2n + 1 > 2P) just moves on to the next.
        while (!f.Found && !givenUp && n <= maxByPoints) {
            const RationalFit r = FitRationalLevy(pts, n);
            f.Note = r.Message;
            if (r.Solved) {
                // Each solved order overwrites zFit[k - 1] and the fit fields. After a failed
                // search they therefore hold the last solved order, judged on every measured point
                // rather than on the thinned ones.
                zFit[k - 1] = EvaluateRationalFit(r.Coef, n, m.Z[k - 1]);
                f.Fitted = true;
                f.Order = n;
                f.Coef = r.Coef;
                f.Errors = RationalFitErrors(zFit[k - 1], m.Z[k - 1]);
                f.Found = std::fabs(settings.MagTarget) >= std::fabs(f.Errors.Mag) &&
                          std::fabs(settings.PhaseTarget) >= std::fabs(f.Errors.Phase);
            }
            if (!f.Found) {
                if (n < settings.MaxOrder) ++n;
                else givenUp = true;
            }
        }
        const std::string name = BlackBoxParamName(k);
        if (f.Found)
            f.Status = name + " - Order found = " + Str(f.Order) + ": error on magnitude = " + Fixed5(f.Errors.Mag) +
                       ", error on phase = " + Fixed5(f.Errors.Phase);
        else
            f.Status = name + " - Order found = " + Str(f.Fitted ? f.Order : settings.MinOrder - 1) +
                       ": accuracy criteria not reached !";
        out.push_back(f);
    }
    return out;
}
