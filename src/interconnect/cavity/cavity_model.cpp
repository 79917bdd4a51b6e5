/*
 * Computes the cavity model. It converts the window's texts into SI parameters, builds the
 * logarithmic frequency sweep, and then sums each port pair's coupling over the plane's modes to
 * get Z. S on 50 ohms and Y follow from Z at each point. ComputeCavity prepares the mode and
 * coupling arrays once, and ModalReciprocals and ModalDot perform the per-frequency modal sum on
 * them. Helpers also give the plane's capacitance, inductance and anti-resonance, check added
 * access ports, and turn a stored point into the value a curve shows.
 */
#include "interconnect/cavity/cavity_model.h"

#include "sparam/data/sparam_convert.h"
#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/matrices.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Mu0 = 1.2566371e-6;
constexpr double Eps0 = 8.854187e-12;
// Mu0 times Eps0, precomputed for the wavenumber k = w sqrt(epsr mu0 eps0).
constexpr double Mu0Eps0 = 1.11264998745377e-17;
constexpr double DegreesPerRadian = 57.295779513082320877;

// An integer edit: the nearest integer, kept inside int so that a huge text
// reaches the limit checks instead of wrapping.
int NearestInt(double v) {
    const std::int64_t r = Round(v);
    // Example: "1e12" clamps to 1000000000, which the order check then refuses.
    return r > 1000000000 ? 1000000000 : r < -1000000000 ? -1000000000 : static_cast<int>(r);
}

void StorePoint(CavityPoint& p, double freq, complexe v) {
    p.Freq = freq;
    p.Mag = ComplexAbs(v);
    // ComplexArg gives radians; the phase is stored in degrees.
    p.PhaseDeg = ComplexArg(v) * DegreesPerRadian;
}

void StoreMatrix(CavityTable& table, const SmallMatrixComplexRecord& m, int n, int h, double freq) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) StorePoint(table.At((i - 1) * n + j, h), freq, m(i, j));
}

// chi_k cos(k pi x / a) sinc(k pi w / (2 a)) for k = 0 .. order: one side of a
// port's coupling factor.
std::vector<double> SideFactors(int order, double x, double w, double a) {
    std::vector<double> f(static_cast<std::size_t>(order) + 1);
    for (int k = 0; k <= order; ++k) {
        // chi is 1 for the uniform mode k = 0 and sqrt 2 for every other k.
        const double chi = k == 0 ? 1.0 : std::numbers::sqrt2;
        const double kpi = k * std::numbers::pi;
        f[static_cast<std::size_t>(k)] = chi * std::cos(kpi * x / a) * Sinc(kpi * w / (2 * a));
    }
    return f;
}

}  // namespace

void ModalReciprocals(const double* k2, std::size_t modes, double kt2Re, double kt2Im, double* re, double* im) {
    for (std::size_t i = 0; i < modes; ++i) {
        // Uses 1 / (dr + j di) = (dr - j di) / (dr^2 + di^2). Example: k2 = 5 and kt2 = 3 - 4j
        // give dr 2, di 4, scale 1/20, and a result of 0.1 - 0.2j.
        const double dr = k2[i] - kt2Re, di = -kt2Im;
        const double scale = 1 / (dr * dr + di * di);
        re[i] = dr * scale;
        im[i] = -di * scale;
    }
}

void ModalDot(const double* a, const double* b, const double* re, const double* im, std::size_t count,
              double& sumRe, double& sumIm) {
    double sr = 0, si = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Each mode adds a_i b_i times its complex reciprocal; the sums stay in locals and are
        // written to the outputs once, at the end.
        const double w = a[i] * b[i];
        sr += w * re[i];
        si += w * im[i];
    }
    sumRe = sr;
    sumIm = si;
}

void CavityTable::Resize(int cells, int points) {
    // Checked before any change, so a refused size leaves the table as it was; an accepted size
    // resets every point to zero.
    if (cells < 0 || cells > CavityMaxCells || points < 0 || points > CavityMaxPoints) throw RangeError();
    cells_ = cells;
    points_ = points;
    data_.assign(static_cast<std::size_t>(cells) * static_cast<std::size_t>(points), CavityPoint{});
}

CavityParameters ReadCavityParameters(const CavityTexts& t) {
    CavityParameters p;
    p.Epsr = ParseEngValue(t.Epsr);
    p.TanLoss = ParseEngValue(t.TanLoss);
    p.Cond = ParseEngValue(t.Cond);
    // Lengths arrive in mm ("100" becomes 0.1 m), and the frequencies below arrive in MHz ("10"
    // becomes 1e7 Hz).
    p.Width = ParseEngValue(t.Width) * 0.001;
    p.Length = ParseEngValue(t.Length) * 0.001;
    p.Thick = ParseEngValue(t.Thick) * 0.001;
    p.OrderM = NearestInt(ParseEngValue(t.OrderM));
    p.OrderN = NearestInt(ParseEngValue(t.OrderN));
    p.Fmin = ParseEngValue(t.Fmin) * 1e6;
    p.Fmax = ParseEngValue(t.Fmax) * 1e6;
    p.PerDecade = NearestInt(ParseEngValue(t.FNb));
    return p;
}

std::vector<double> CavityFrequencies(const CavityParameters& p) {
    // With the defaults, 50 log10(1000 / 10) = 100 points, running from 10 MHz up to 10^8.98,
    // about 955 MHz. An Fmax below Fmin gives a negative count and no point.
    const double count = p.PerDecade * std::log10(p.Fmax / p.Fmin);
    // A NaN count (both frequencies 0) or a negative one computes nothing.
    const std::int64_t n = std::isnan(count) ? 0 : Round(count);
    if (n > CavityMaxPoints) throw CavityLimitError(CavityPointsMessage);
    std::vector<double> f(n > 0 ? static_cast<std::size_t>(n) : 0);
    for (std::size_t h = 0; h < f.size(); ++h) f[h] = p.Fmin * std::pow(10.0, double(h) / p.PerDecade);
    return f;
}

void ComputeCavity(const CavityParameters& p, const std::vector<CavityPort>& ports, CavityResults& out) {
    if (p.OrderM < 0 || p.OrderM > CavityMaxOrder || p.OrderN < 0 || p.OrderN > CavityMaxOrder)
        throw CavityLimitError(CavityOrderMessage);
    const int n = static_cast<int>(ports.size());
    if (n > CavityMaxPorts) throw RangeError();
    // Orders and sweep are checked before out is touched, so a refused computation leaves the
    // previous results and counts intact.
    const std::vector<double> freqs = CavityFrequencies(p);
    out.Ports = 0;
    out.NbFreq = 0;
    // With no port the counts stay 0 and the tables keep their old sizes.
    if (n == 0) return;
    const int points = static_cast<int>(freqs.size());
    for (CavityTable* t : {&out.Z, &out.S, &out.Y}) t->Resize(n * n, points);

    // Mode tables, m outer and n inner: k2_mn and each port's factor F_p(m, n).
    const std::size_t rows = std::size_t(p.OrderM) + 1, cols = std::size_t(p.OrderN) + 1, modes = rows * cols;
    std::vector<double> k2(modes);
    for (std::size_t m = 0; m < rows; ++m)
        for (std::size_t q = 0; q < cols; ++q) {
            // k_m = m pi / width and k_n = q pi / length, stored at index m * cols + q; the
            // default orders give 51 x 51 = 2601 modes.
            const double km = double(m) * std::numbers::pi / p.Width, kn = double(q) * std::numbers::pi / p.Length;
            k2[m * cols + q] = km * km + kn * kn;
        }
    std::vector<std::vector<double>> factor(static_cast<std::size_t>(n), std::vector<double>(modes));
    for (int k = 0; k < n; ++k) {
        const CavityPort& port = ports[static_cast<std::size_t>(k)];
        const std::vector<double> fx = SideFactors(p.OrderM, port.X, port.W, p.Width);
        const std::vector<double> fy = SideFactors(p.OrderN, port.Y, port.W, p.Length);
        // A port's factor for mode (m, n) is the product of its width-side and length-side
        // factors.
        for (std::size_t m = 0; m < rows; ++m)
            for (std::size_t q = 0; q < cols; ++q) factor[std::size_t(k)][m * cols + q] = fx[m] * fy[q];
    }

    const double* F1 = factor[0].data();
    // With one port F2 points at F1, so the cross sum and the second sum are still computed but
    // only Z(1,1) is used.
    const double* F2 = n > 1 ? factor[1].data() : F1;
    std::vector<double> invRe(modes), invIm(modes);
    SmallMatrixComplexRecord Z, S, Y;
    for (int h = 1; h <= points; ++h) {
        const double f = freqs[std::size_t(h - 1)];
        const double w = 2 * std::numbers::pi * f;
        // Conductor loss enters through the skin depth sqrt(2 / (w mu0 sigma)); together with the
        // loss tangent it forms kt = k (1 - j (skin / T + tanLoss) / 2).
        const double skin = std::sqrt(2 / (w * Mu0 * p.Cond));
        const double k = w * std::sqrt(p.Epsr * Mu0Eps0);
        const complexe kt = MakeComplex(k, -k * (skin / p.Thick + p.TanLoss) / 2);
        const complexe kt2 = ComplexPowInt(kt, 2);
        // Sum of F_i F_j / (k2_mn - kt2) over the modes.
        ModalReciprocals(k2.data(), modes, kt2.Re, kt2.Im, invRe.data(), invIm.data());
        double s11r, s11i, s12r, s12i, s22r, s22i;
        ModalDot(F1, F1, invRe.data(), invIm.data(), modes, s11r, s11i);
        ModalDot(F1, F2, invRe.data(), invIm.data(), modes, s12r, s12i);
        ModalDot(F2, F2, invRe.data(), invIm.data(), modes, s22r, s22i);
        // Z = j w mu0 T / (W L) sum.
        const double c = w * Mu0 * p.Thick / (p.Width * p.Length);
        // j c (sr + j si) = -c si + j c sr, hence the swapped parts.
        Z(1, 1) = MakeComplex(-c * s11i, c * s11r);
        if (n > 1) {
            // Z12 and Z21 share one sum, so the matrix is symmetric.
            Z(1, 2) = Z(2, 1) = MakeComplex(-c * s12i, c * s12r);
            Z(2, 2) = MakeComplex(-c * s22i, c * s22r);
        }
        (void)SFromZPoint(Z, CavityRefImpedance, n, S);
        (void)SmallMatrixInverse(Z, Y, n, n);
        StoreMatrix(out.Z, Z, n, h, f);
        StoreMatrix(out.S, S, n, h, f);
        StoreMatrix(out.Y, Y, n, h, f);
    }
    // The counts are set only after every point is stored.
    out.Ports = n;
    out.NbFreq = points;
}

CavityCharacteristics PlaneCharacteristics(const CavityParameters& p) {
    CavityCharacteristics c;
    // Example with the defaults: 4.5 x 8.854e-12 x 0.01 / 0.0016 gives about 249 pF, and LPlane is
    // 1.2566e-6 x 0.0016, about 2.01 nH.
    c.CPlane = p.Epsr * Eps0 * p.Width * p.Length / p.Thick * 1e12;
    c.LPlane = Mu0 * p.Thick * 1e9;
    // The longer side is used; on a square plane the width is taken. The defaults give about 707
    // MHz.
    const double a = p.Width >= p.Length ? p.Width : p.Length;
    c.AntiResonance = 1.5915494309189535e-7 / std::sqrt(p.Epsr * Eps0 * Mu0) * std::numbers::pi / a;
    return c;
}

std::string CharacteristicText(double value) { return FixedDot(value, 5, 2); }

AccessAddResult CavityAddAccess(std::vector<CavityPort>& ports, const std::string& x, const std::string& y,
                                const std::string& w, double widthMm, double lengthMm) {
    AccessAddResult r;
    // A full port list or an empty cell returns Added false, Valid true and an empty status.
    if (ports.size() >= CavityMaxPorts || x.empty() || y.empty() || w.empty()) return r;
    const double vx = ParseEngValue(x), vy = ParseEngValue(y), vw = ParseEngValue(w);
    // Compared in mm against the plane's edits; the negated form also refuses a NaN coordinate.
    if (!(vx > 0 && vx < widthMm && vy > 0 && vy < lengthMm)) {
        r.Valid = false;
        r.Status = CavityPortOutMessage;
        return r;
    }
    // The width's sign is dropped, and all three values are stored in metres.
    ports.push_back({vx * 0.001, vy * 0.001, std::fabs(vw) * 0.001});
    r.Added = true;
    // The status shows metres: x "30" mm is reported as 0.03.
    r.Status = "One Access port added at(" + FloatToStrDot(vx * 0.001) + ";" + FloatToStrDot(vy * 0.001) + ").";
    return r;
}

double CavityPointValue(const CavityPoint& point, int kind) {
    const double phi = point.PhaseDeg * std::numbers::pi / 180;
    // Re and Im are rebuilt from magnitude and phase so that kinds 0 to 3 share one path.
    const double re = point.Mag * std::cos(phi), im = point.Mag * std::sin(phi);
    switch (kind) {
    // The 1e-9 offset keeps a zero magnitude finite: it shows as -180 dB.
    case 1: return 20 * std::log10(std::sqrt(re * re + im * im) + 1e-9);
    case 2: return re;
    case 3: return im;
    case 4: return point.PhaseDeg;
    case 5: return phi;
    // Kind 0 and any unknown kind show the magnitude.
    default: return std::sqrt(re * re + im * im);
    }
}

std::string CavityCurveName(const std::string& parameter, const std::string& kind) {
    // Example: "S21" and "Mag (dB)" give "Z21 Mag (dB)", and an empty parameter gives "Z Mag
    // (dB)".
    return "Z" + (parameter.empty() ? std::string() : parameter.substr(1)) + " " + kind;
}
