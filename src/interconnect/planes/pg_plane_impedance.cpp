/*
 * Computes the impedance matrix between the ports of a rectangular power-ground plane pair from a
 * cavity mode sum, then again with the port loads attached. InitPGResponseComputation must run
 * first: it picks the computed ports, builds the frequency list and load admittances, sizes the
 * result arrays and sets prepared_. ComputePGPlaneResponse_DoubleSum or _SimpleSum then fills
 * Zparam_PG and sets resultsValid_, after which ComputePGPlaneLoadResponse fills Zparam_PG_Load.
 * Results are stored only for pairs i <= j, packed per frequency by PGPairIndex. The getters map
 * observed ports to computed positions and return zero for anything out of range.
 */
#include "interconnect/planes/pg_plane_impedance.h"

#include "interconnect/cavity/cavity_model.h"
#include "interconnect/planes/pg_plane.h"
#include "sparam/data/network_conversion.h"
#include "sparam/touchstone/touchstone.h"
#include "util/errors.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using cplx = std::complex<double>;

// Mu0 and Eps0 are the vacuum permeability and permittivity; Mu0Eps0 is their product, and PiMu0
// is pi times Mu0, used for the skin depth.
constexpr double Mu0 = 1.2566371e-6;
constexpr double Eps0 = 8.854187e-12;
constexpr double Mu0Eps0 = 1.11264998745377e-17;
constexpr double PiMu0 = 3.94784188158838e-6;
constexpr double TwoPi = 6.283185307179586477;
constexpr double InvTwoPi = 0.15915494309189533577;

// chi_k cos(k pi x / a) for k = 0 .. order, chi_0 = 1 and sqrt 2 otherwise: the
// product of two ports' values is eps_k cos cos of the modal sums.
std::vector<double> CosineFactors(int order, double x, double a) {
    // Example: order 2 at the board's middle, x = a/2, gives 1, about 0, and -sqrt 2.
    std::vector<double> f(static_cast<std::size_t>(order) + 1);
    for (int k = 0; k <= order; ++k)
        f[std::size_t(k)] = (k == 0 ? 1.0 : std::numbers::sqrt2) * std::cos(k * std::numbers::pi / a * x);
    return f;
}

// A Touchstone load model as the impedance of the element the loads use (Z11
// of a one-port, Z12 of a two-port) at the file's frequencies.
struct LoadModelZ {
    std::vector<double> Freq;
    std::vector<cplx> Z;
};

bool ReadLoadModel(const TouchstoneModelType& model, LoadModelZ& out) {
    TouchstoneNetwork t;
    try {
        t = ReadTouchstoneNetwork(model.FileName, model.NbPort, 100000);
    } catch (const RudeviError&) {
        return false;  // an unreadable file contributes nothing
    }
    const int n = t.Ports;
    // Column 1 gives Z11 for a one-port; otherwise Z12 is taken from row 1, column 2.
    const int column = n == 1 ? 1 : 2;
    // Parameter letters other than Z, Y and A are treated as S; every port reference is the file's
    // real reference impedance.
    NetworkKind kind = t.Parameter == 'Z' ? NetworkKind::Z : t.Parameter == 'Y' ? NetworkKind::Y
                     : t.Parameter == 'A' ? NetworkKind::ABCD : NetworkKind::S;
    const PortReferences refs(n, MakeComplex(t.Options.reference, 0));
    for (int f = 1; f <= t.Points(); ++f) {
        PortMatrix m(n), z(n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) m(i, j) = t.At(f, i, j);
        if (kind == NetworkKind::Z) z = m;
        else (void)ConvertNetwork(kind, NetworkKind::Z, m, refs, z);
        out.Freq.push_back(t.Freq[std::size_t(f - 1)]);
        out.Z.emplace_back(z(1, column).Re, z(1, column).Im);
    }
    return true;
}

// The model's impedance at f, linear between the two file points around it.
// A sweep point stands for the frequencies up to half a step on each side
// (`below` .. `above`); one beyond the file's ends takes the end's value when
// the file reaches into that half step, so a logarithmic sweep whose last point
// overshoots Fmax is still covered. False when the file does not reach it.
bool InterpolateLoad(const LoadModelZ& m, double f, double below, double above, cplx& z) {
    if (m.Freq.empty()) return false;
    // The tolerance scales with the file's last frequency, with a floor of 1e-9, so an end
    // frequency written with rounding still counts as reaching the half step.
    const double tol = 1e-9 * std::max(std::fabs(m.Freq.back()), 1.0);
    // Example, linear sweep points 1 MHz and 2 MHz: the first point's half step ends at 1.5 MHz. A
    // file starting at 1.2 MHz lends it its first value; one starting at 1.6 MHz fails.
    if (f < m.Freq.front()) {
        if (m.Freq.front() > above + tol) return false;
        z = m.Z.front();
        return true;
    }
    if (f > m.Freq.back()) {
        if (m.Freq.back() < below - tol) return false;
        z = m.Z.back();
        return true;
    }
    // Here f lies within the file, so lower_bound finds the first point at or above it; hi 0 means
    // f equals the first point.
    const auto it = std::lower_bound(m.Freq.begin(), m.Freq.end(), f);
    const std::size_t hi = std::size_t(it - m.Freq.begin());
    if (hi == 0 || *it == f) {
        z = m.Z[hi];
        return true;
    }
    const double t = (f - m.Freq[hi - 1]) / (m.Freq[hi] - m.Freq[hi - 1]);
    // Example: points 1 MHz at 10 ohm and 2 MHz at 20 ohm give t = 0.5 and 15 ohm at 1.5 MHz.
    z = m.Z[hi - 1] + t * (m.Z[hi] - m.Z[hi - 1]);
    return true;
}

}  // namespace

int PGPairIndex(int n, int i, int j) {
    // Upper-triangle pairs, row by row, 1-based: for n = 3, the pairs (1,1) (1,2) (1,3) (2,2)
    // (2,3) (3,3) get 1 to 6. (3,2) is swapped to (2,3) and gets 5.
    if (i > j) std::swap(i, j);
    return n * (n + 1) / 2 - (n - i + 1) * (n - i + 2) / 2 + (j - i) + 1;
}

int CalculOrderAdaptZ12(double xi, double yi, double xj, double yj, int Ordre_defaut, bool SimpleSum) {
    const double d = std::hypot(xi - xj, yi - yj);
    // The closest pairs keep the default order, and farther pairs get fewer modes. Example: d =
    // 0.003 gives 20, halved to 10 for the simple sum, never above the default.
    if (d <= 0.000251) return Ordre_defaut;
    const int order = d <= 0.00051 ? 140 : d <= 0.00101 ? 80 : d <= 0.00201 ? 40 : d <= 0.00501 ? 20 : 10;
    return std::min(SimpleSum ? order / 2 : order, Ordre_defaut);
}

bool PGPlane::Ready(bool ready) {
    if (!ready) MessageError = PGNotPreparedMessage;
    return ready;
}

bool PGPlane::GoOn(double done) {
    // No callback means go on; a callback returning false cancels and marks the results invalid.
    if (!Progress || Progress(done)) return true;
    MessageError = PGCancelledMessage;
    resultsValid_ = false;
    return false;
}

int PGPlane::GetIndiceZparamPG(int i, int j) const { return PGPairIndex(NbPortComputePG(), i, j); }

std::string PGPlane::ValidateComputation() const {
    if (OrderX < 0 || OrderY < 0) return PGOrderMessage;
    for (int p = 1; p <= NbPort; ++p) {
        const PortLoadCaracType& pl = Port(p).PortLoads;
        if (!pl.LoadEnable) continue;
        for (int n = 1; n <= pl.PortNbLoad; ++n) {
            const LoadCaracType& e = pl.LoadCarac[std::size_t(n - 1)];
            // !(C > 0) also refuses NaN, since enabled RLC loads divide by w C when their
            // admittance is computed. Loads of ports with loading off are skipped here, as they
            // are there.
            if (e.LoadNature == "RLC" && !(e.C > 0)) return PGLoadCapacitanceMessage;
        }
    }
    return "";
}

std::string PGPlane::PrepareFrequencies() {
    FreqList.clear();
    if (SweepFreqType == "Lin") {
        if (NbFreq > NbFreqMax) return PGPointsMessage;
        // For one point or fewer the step is zero, so NbFreq 1 yields Fmin alone and NbFreq 0
        // yields no points.
        const double step = NbFreq >= 2 ? (Fmax - Fmin) / (NbFreq - 1) : 0;
        for (int f = 1; f <= NbFreq; ++f) FreqList.push_back(Fmin + (f - 1) * step);
    } else if (SweepFreqType == "Log") {
        if (!(Fmin > 0) || !(Fmax > Fmin)) return PGLogSweepMessage;
        if (NbFreqPerDec < 1) NbFreqPerDec = 20;
        const double decades = std::log10(Fmax / Fmin);
        // Example: 1 MHz to 1 GHz at 20 per decade gives 3 decades and 61 points, the last at 1
        // MHz × 10^(60/20) = 1 GHz. The count is rounded, so the last point can land a little off
        // Fmax.
        const std::int64_t n = Round(NbFreqPerDec * decades) + 1;
        if (n <= NbFreqMax) {
            NbFreq = static_cast<int>(n);
        } else {
            // Too dense: 100 points at the density that spreads them over the range.
            constexpr int points = 100;
            NbFreq = points;
            // The new density is stored back into the plane, at least 1. Example: 3 decades give
            // round(100/3) = 33 per decade, and point 100 lands at 10^(99/33) = 1000 × Fmin.
            NbFreqPerDec = static_cast<int>(std::max<std::int64_t>(1, Round(points / decades)));
        }
        for (int f = 1; f <= NbFreq; ++f) FreqList.push_back(Fmin * std::pow(10.0, double(f - 1) / NbFreqPerDec));
    } else if (SweepFreqType == "Touchstone") {
        // The frequencies of the first Touchstone load model that can be read.
        for (const TouchstoneModelType& m : TouchstoneModel) {
            LoadModelZ z;
            // Unreadable or empty models are skipped, and the first model that gives points
            // decides the sweep.
            if (!ReadLoadModel(m, z) || z.Freq.empty()) continue;
            if (static_cast<int>(z.Freq.size()) > NbFreqMax) return PGPointsMessage;
            FreqList = z.Freq;
            break;
        }
        if (FreqList.empty()) return PGSweepTouchstoneMessage;
    }
    // Any other sweep type leaves the list empty and NbFreq 0. PulsList holds the angular
    // frequencies 2 pi f.
    NbFreq = static_cast<int>(FreqList.size());
    PulsList.resize(FreqList.size());
    for (std::size_t f = 0; f < FreqList.size(); ++f) PulsList[f] = TwoPi * FreqList[f];
    return "";
}

double PGPlane::SweepMidpoint(double a, double b) const {
    // Example: 1 MHz and 100 MHz meet at 10 MHz on a log sweep and at 50.5 MHz otherwise.
    return SweepFreqType == "Log" ? std::sqrt(a * b) : (a + b) / 2;
}

std::string PGPlane::ComputeLoadAdmittances() {
    const std::size_t nf = FreqList.size();
    // One row of nf admittances per computed port, at c × nf, in the order of ListPortComputePG.
    // Loads of one port add up, so they act in parallel.
    Yload.assign(ListPortComputePG.size() * nf, cplx{});
    std::vector<LoadModelZ> models(TouchstoneModel.size());
    std::vector<int> state(TouchstoneModel.size(), 0);  // 0 unread, 1 read, -1 unreadable
    for (std::size_t c = 0; c < ListPortComputePG.size(); ++c) {
        const PortLoadCaracType& pl = Port(ListPortComputePG[c]).PortLoads;
        if (!pl.LoadEnable) continue;
        cplx* y = Yload.data() + c * nf;
        for (int n = 1; n <= pl.PortNbLoad; ++n) {
            const LoadCaracType& e = pl.LoadCarac[std::size_t(n - 1)];
            if (e.LoadNature == "RLC") {
                for (std::size_t f = 0; f < nf; ++f) {
                    const double w = PulsList[f];
                    const double X = e.L * w - 1 / (w * e.C);
                    // A series RLC: Z = R + jX with X = wL - 1/(wC), and 1/Z = (R - jX)/(R² + X²).
                    y[f] += cplx(e.R, -X) / (e.R * e.R + X * X);
                }
            } else if (e.LoadNature == "Touchstone" && e.TouchFileModel >= 1 &&
                       e.TouchFileModel <= NbTouchstoneModel()) {
                const std::size_t m = std::size_t(e.TouchFileModel - 1);
                // Each model file is read at most once per call. An unreadable one contributes
                // nothing, while a model that misses a sweep point fails the whole call, naming
                // the model. Loads naming no listed model are skipped.
                if (state[m] == 0) state[m] = ReadLoadModel(TouchstoneModel[m], models[m]) ? 1 : -1;
                if (state[m] < 0) continue;
                for (std::size_t f = 0; f < nf; ++f) {
                    cplx z;
                    // The end points take themselves as the outer edge of their half step, so only
                    // their inner side reaches toward a neighbour.
                    const double below = f > 0 ? SweepMidpoint(FreqList[f - 1], FreqList[f]) : FreqList[f];
                    const double above = f + 1 < nf ? SweepMidpoint(FreqList[f], FreqList[f + 1]) : FreqList[f];
                    if (!InterpolateLoad(models[m], FreqList[f], below, above, z))
                        return PGTouchstoneRangeMessage + TouchstoneModel[m].ModelName;
                    y[f] += 1.0 / z;
                }
            }
        }
    }
    return "";
}

bool PGPlane::InitPGResponseComputation() {
    // Each step runs only if the previous one left no message: the frequencies need the computed
    // list, and the admittances need both.
    Invalidate();
    MessageError = ValidateComputation();
    if (MessageError.empty()) {
        ListPortComputePG.clear();
        for (int p = 1; p <= NbPort; ++p) {
            // Computed positions move the centred user coordinates to the board corner. A port is
            // computed when it is observed or loaded.
            Port(p).PortPosCalcul = {Port(p).PortPosUser.x + Wpcb / 2, Port(p).PortPosUser.y + Lpcb / 2};
            if (Port(p).PortObserv || Port(p).PortLoads.LoadEnable) ListPortComputePG.push_back(p);
        }
        MessageError = PrepareFrequencies();
    }
    if (MessageError.empty()) MessageError = ComputeLoadAdmittances();
    if (!MessageError.empty()) return false;
    // Fantires keeps its previous value when a board side is 0. It equals 1 / (2 × longest side ×
    // sqrt(epsr Mu0 Eps0)): a 0.1 m side with epsr 4 gives about 750 MHz.
    Cplane = Tpcb > 0 ? std::fabs(epsr * Eps0 * Wpcb * Lpcb / Tpcb) : 0;
    Lplane = std::fabs(Tpcb * Mu0);
    if (Wpcb != 0 && Lpcb != 0)
        Fantires = std::fabs(InvTwoPi * (std::numbers::pi / std::max(std::fabs(Wpcb), std::fabs(Lpcb))) /
                             std::sqrt(epsr * Mu0Eps0));
    const std::size_t n = ListPortComputePG.size();
    // Both arrays hold N(N+1)/2 pairs per frequency, e.g. 3 computed ports and 50 points give 300
    // values each.
    Zparam_PG.assign(FreqList.size() * n * (n + 1) / 2, cplx{});
    Zparam_PG_Load = Zparam_PG;
    prepared_ = true;
    return true;
}

namespace {

// k^2 of the lossy dielectric at angular frequency w.
cplx WaveNumber2(double w, double f, double epsr, double tanD, double cond, double thick) {
    // delta is the conductor skin depth 1/sqrt(pi Mu0 cond f). The imaginary part -k/2
    // (delta/thick + tanD) adds conductor and dielectric loss before squaring.
    const double k = w * std::sqrt(epsr * Mu0Eps0);
    const double delta = 1 / (std::sqrt(PiMu0 * cond) * std::sqrt(f));
    const cplx kf(k, -k / 2 * (delta / thick + tanD));
    return kf * kf;
}

}  // namespace

bool PGPlane::ComputePGPlaneResponse_DoubleSum() {
    if (!Ready(prepared_)) return false;
    const int N = NbPortComputePG();
    const std::size_t pairs = std::size_t(N) * std::size_t(N + 1) / 2;
    // Modes are stored flat, mode (m, q) at m × cols + q, with m up to OrderX along the width and
    // q up to OrderY along the length.
    const std::size_t rows = std::size_t(OrderX) + 1, cols = std::size_t(OrderY) + 1, modes = rows * cols;
    std::vector<double> k2(modes), weight(modes, 1.0);
    for (std::size_t m = 0; m < rows; ++m)
        for (std::size_t q = 0; q < cols; ++q) {
            const double km = double(m) * std::numbers::pi / Wpcb, kn = double(q) * std::numbers::pi / Lpcb;
            k2[m * cols + q] = km * km + kn * kn;
            // The term n = 0 carries no port-size factor.
            if (ConsiderPortSize && q > 0) weight[m * cols + q] = Sinc(PortSize * km / 2) * Sinc(PortSize * kn / 2);
        }
    std::vector<std::vector<double>> cx(static_cast<std::size_t>(N)), cy(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i) {
        const Point2DType p = Port(ListPortComputePG[std::size_t(i)]).PortPosCalcul;
        cx[std::size_t(i)] = CosineFactors(OrderX, p.x, Wpcb);
        cy[std::size_t(i)] = CosineFactors(OrderY, p.y, Lpcb);
    }
    // Per pair: its mode ranges, the products of the x factors and of the y factors.
    struct Pair {
        std::size_t k, mx, my;
        std::vector<double> ax, by;
    };
    std::vector<Pair> list;
    for (int i = 1; i <= N; ++i)
        for (int j = i; j <= N; ++j) {
            // pr.k is the 0-based packed pair index. Off-diagonal pairs may get shorter mode
            // ranges: the adaptive order starts from the smaller of the two orders and is then
            // capped per axis.
            Pair pr{std::size_t(GetIndiceZparamPG(i, j) - 1), rows - 1, cols - 1, {}, {}};
            if (AdaptativeOrderZ12 && i != j) {
                const Point2DType a = Port(ListPortComputePG[std::size_t(i - 1)]).PortPosCalcul;
                const Point2DType b = Port(ListPortComputePG[std::size_t(j - 1)]).PortPosCalcul;
                const int e = CalculOrderAdaptZ12(a.x, a.y, b.x, b.y, std::min(OrderX, OrderY), false);
                pr.mx = std::size_t(std::min(OrderX, e));
                pr.my = std::size_t(std::min(OrderY, e));
            }
            const std::vector<double>&xi = cx[std::size_t(i - 1)], &xj = cx[std::size_t(j - 1)];
            const std::vector<double>&yi = cy[std::size_t(i - 1)], &yj = cy[std::size_t(j - 1)];
            // Example with CosineFactors: two ports at x = a/2 with order 2 give ax = 1, about 0,
            // and 2.
            for (std::size_t m = 0; m <= pr.mx; ++m) pr.ax.push_back(xi[m] * xj[m]);
            for (std::size_t q = 0; q <= pr.my; ++q) pr.by.push_back(yi[q] * yj[q]);
            list.push_back(std::move(pr));
        }
    std::vector<double> invRe(modes), invIm(modes);
    for (std::size_t f = 0; f < FreqList.size(); ++f) {
        if (!GoOn(double(f) / double(FreqList.size()))) return false;
        const double w = PulsList[f];
        const cplx kt2 = WaveNumber2(w, FreqList[f], epsr, TanD, cond, Tpcb);
        // The per-mode terms depend only on the frequency, so they are filled once per point and
        // shared by every pair.
        ModalReciprocals(k2.data(), modes, kt2.real(), kt2.imag(), invRe.data(), invIm.data());
        const cplx ls(0, Mu0 * Tpcb * w / (Wpcb * Lpcb));
        for (const Pair& pr : list) {
            double sr = 0, si = 0;
            for (std::size_t m = 0; m <= pr.mx; ++m) {
                double r, im;
                const std::size_t row = m * cols;
                // For row m, ModalDot combines by, the row's weights and its reciprocal terms over
                // q = 0 .. my; the row's result is then scaled by ax[m].
                ModalDot(pr.by.data(), weight.data() + row, invRe.data() + row, invIm.data() + row, pr.my + 1, r,
                         im);
                sr += pr.ax[m] * r;
                si += pr.ax[m] * im;
            }
            // The sum times j Mu0 Tpcb w / (Wpcb Lpcb) is the pair's impedance at this frequency.
            Zparam_PG[f * pairs + pr.k] = cplx(sr, si) * ls;
        }
    }
    resultsValid_ = true;
    return true;
}

bool PGPlane::ComputePGPlaneResponse_SimpleSum() {
    if (!Ready(prepared_)) return false;
    const int N = NbPortComputePG();
    const std::size_t pairs = std::size_t(N) * std::size_t(N + 1) / 2;
    std::vector<cplx> kt2(FreqList.size());
    for (std::size_t f = 0; f < FreqList.size(); ++f)
        kt2[f] = WaveNumber2(PulsList[f], FreqList[f], epsr, TanD, cond, Tpcb);
    for (int i = 1; i <= N; ++i)
        for (int j = i; j <= N; ++j) {
            const std::size_t k = std::size_t(GetIndiceZparamPG(i, j) - 1);
            // Progress is reported per pair here, not per frequency as in the double sum.
            if (!GoOn(double(k) / double(pairs))) return false;
            const Point2DType a = Port(ListPortComputePG[std::size_t(i - 1)]).PortPosCalcul;
            const Point2DType b = Port(ListPortComputePG[std::size_t(j - 1)]).PortPosCalcul;
            // The x direction is summed in closed form, entering only through P and Q, while the y
            // modes n = 0 .. ny are summed term by term.
            const double P = 1 - (a.x + b.x) / Wpcb, Q = 1 - std::fabs(a.x - b.x) / Wpcb;
            int ny = OrderY;
            // The simple sum halves the adaptive order, e.g. ports 0.003 apart get 10 modes.
            if (AdaptativeOrderZ12 && i != j) ny = std::min(OrderY, CalculOrderAdaptZ12(a.x, a.y, b.x, b.y, OrderY, true));
            for (std::size_t f = 0; f < FreqList.size(); ++f) Zparam_PG[f * pairs + k] = 0;
            for (int n = 0; n <= ny; ++n) {
                const double kn = n * std::numbers::pi / Lpcb;
                double A = 1;
                if (n > 0) {
                    A = 2 * std::cos(kn * a.y) * std::cos(kn * b.y);
                    if (ConsiderPortSize) A *= Sinc(PortSize * kn / 2);
                }
                for (std::size_t f = 0; f < FreqList.size(); ++f) {
                    // The term is even in kx, so the branch of the root does not matter.
                    const cplx kx = std::sqrt(kt2[f] - kn * kn);
                    const cplx u = kx * Wpcb;
                    const cplx term = A * (std::cos(u * P) + std::cos(u * Q)) / (u * std::sin(u));
                    // Terms that are not finite, such as where sin u is zero, are dropped so they
                    // cannot swamp the sum.
                    if (std::isfinite(term.real()) && std::isfinite(term.imag())) Zparam_PG[f * pairs + k] += term;
                }
            }
            for (std::size_t f = 0; f < FreqList.size(); ++f)
                Zparam_PG[f * pairs + k] *= cplx(0, -PulsList[f] * Mu0 * Tpcb * Wpcb / (2 * Lpcb));
        }
    resultsValid_ = true;
    return true;
}

bool PGPlane::ComputePGPlaneLoadResponse() {
    // Needs results from one of the two sums; a cancelled sum leaves resultsValid_ false.
    if (!Ready(resultsValid_)) return false;
    const int N = NbPortComputePG();
    const std::size_t pairs = std::size_t(N) * std::size_t(N + 1) / 2, nf = FreqList.size();
    for (std::size_t f = 0; f < nf; ++f) {
        PortMatrix A(N), B(N);
        for (int i = 1; i <= N; ++i)
            for (int j = 1; j <= N; ++j) {
                const cplx z = Zparam_PG[f * pairs + std::size_t(GetIndiceZparamPG(i, j) - 1)];
                A(i, j) = MakeComplex(z.real(), z.imag());
                // A is the full symmetric Z rebuilt from the packed pairs. B = I + Y Z, with row i
                // scaled by port i's load admittance.
                const cplx b = Yload[std::size_t(i - 1) * nf + f] * z + (i == j ? 1.0 : 0.0);
                B(i, j) = MakeComplex(b.real(), b.imag());
            }
        (void)InvertPortMatrix(B);
        // Z (I + Y Z)^-1: the loads are admittances to ground at their ports.
        for (int i = 1; i <= N; ++i)
            for (int j = i; j <= N; ++j) {
                cplx s;
                // Example, one port: Z / (1 + Y Z) = 1 / (1/Z + Y), the plane and the load in
                // parallel. Only pairs i <= j are stored.
                for (int l = 1; l <= N; ++l) s += cplx(A(i, l).Re, A(i, l).Im) * cplx(B(l, j).Re, B(l, j).Im);
                Zparam_PG_Load[f * pairs + std::size_t(GetIndiceZparamPG(i, j) - 1)] = s;
            }
    }
    return true;
}

int PGPlane::ComputedPosition(int port) const {
    const auto it = std::find(ListPortComputePG.begin(), ListPortComputePG.end(), port);
    // 1-based position of a port among the computed ones, or 0 if it is not computed.
    return it == ListPortComputePG.end() ? 0 : int(it - ListPortComputePG.begin()) + 1;
}

std::complex<double> PGPlane::ZAt(int k, int f, bool PGOnly) const {
    const std::size_t pairs = std::size_t(NbPortComputePG()) * std::size_t(NbPortComputePG() + 1) / 2;
    // k and f are both 1-based: pair k at frequency f lies at (f - 1) × pairs + k - 1.
    return (PGOnly ? Zparam_PG : Zparam_PG_Load)[std::size_t(f - 1) * pairs + std::size_t(k - 1)];
}

complexe PGPlane::GetZPG_Compute_Complexe(int i, int j, int f, bool PGOnly) const {
    const int N = NbPortComputePG();
    // Before results exist, or for any index out of range, the answer is zero.
    if (!resultsValid_ || i < 1 || i > N || j < 1 || j > N || f < 1 || f > NbFreq) return MakeComplex(0, 0);
    const cplx z = ZAt(GetIndiceZparamPG(i, j), f, PGOnly);
    return MakeComplex(z.real(), z.imag());
}

complexe PGPlane::GetZPG_Obs_Complexe(int o1, int o2, int f, bool PGOnly) const {
    const int n = GetNbPortObserv();
    if (o1 < 1 || o1 > n || o2 < 1 || o2 > n) return MakeComplex(0, 0);
    // Observed ports map through ListPortObs to port numbers and then to computed positions; a
    // port that is not computed gives position 0 and so zero.
    return GetZPG_Compute_Complexe(ComputedPosition(ListPortObs[std::size_t(o1 - 1)]),
                                   ComputedPosition(ListPortObs[std::size_t(o2 - 1)]), f, PGOnly);
}

double PGPlane::GetZPG_Obs_Module(int o1, int o2, int f, bool PGOnly) const {
    return ComplexAbs(GetZPG_Obs_Complexe(o1, o2, f, PGOnly));
}

complexe PGPlane::GetZAccess_Obs_Complexe(int o1, int o2, int f, bool PGOnly) const {
    const complexe a = GetZPG_Obs_Complexe(o1, o1, f, PGOnly), b = GetZPG_Obs_Complexe(o1, o2, f, PGOnly);
    // Self minus transfer impedance at o1, e.g. 5 ohm and 2 ohm give 3 ohm.
    return MakeComplex(a.Re - b.Re, a.Im - b.Im);
}

double PGPlane::GetZAccess_Obs_Module(int o1, int o2, int f, bool PGOnly) const {
    return ComplexAbs(GetZAccess_Obs_Complexe(o1, o2, f, PGOnly));
}
