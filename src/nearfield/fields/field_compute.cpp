/*
 * Cuts the dipoles into elementary current elements at one frequency and evaluates their fields
 * over the scan grid. ComputeFieldMaps validates the index and altitudes, and BuildFieldElements
 * uses CutDipole to choose sub-segments and filaments. Rows then runs each pass row by row,
 * splitting the columns of a row across threads. Store writes the real, imaginary, magnitude,
 * phase, total and tangential maps of each cell. The Poynting and energy passes read back cells
 * the E and H passes stored for the same index, so those passes must come first. Every point
 * writes only its own cell, which keeps the parallel columns apart.
 */
#include "nearfield/fields/field_compute.h"

#include "util/cpus.h"
#include "util/eng_number.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace {

using cplx = std::complex<double>;

// Runs fn(j) for j = 0..150 over `threads` workers, each a contiguous block.
template <class Fn>
void ForEachColumn(int threads, Fn&& fn) {
    // Zero or a negative count asks UsableCpus for the thread count; the result is then clamped to
    // 1..16.
    int t = threads > 0 ? threads : UsableCpus();
    t = std::clamp(t, 1, 16);
    if (t == 1) {
        for (int j = 0; j <= ScanGridLast; ++j) fn(j);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(t - 1));
    // Ceiling division into blocks. Example: 151 columns on 4 threads gives per = 38, so the
    // workers take 38..75, 76..113 and 114..150.
    const int per = (ScanGridSize + t - 1) / t;
    for (int w = 1; w < t; ++w) {
        const int lo = w * per, hi = std::min(ScanGridSize, lo + per);
        // Stops creating workers once a block would start past the last column.
        if (lo >= hi) break;
        pool.emplace_back([&fn, lo, hi] {
            for (int j = lo; j < hi; ++j) fn(j);
        });
    }
    // The calling thread handles block 0 while the workers run. fn is captured by reference, so
    // every worker has to be joined before returning.
    for (int j = 0; j < std::min(per, ScanGridSize); ++j) fn(j);
    for (std::thread& th : pool) th.join();
}

struct VectorMaps {
    ScanMapId mag[3], phase[3], re[3], im[3], tot, tang;
};
constexpr VectorMaps HMaps{{HxMap, HyMap, HzMap}, {HxPhaseMap, HyPhaseMap, HzPhaseMap}, {HxReMap, HyReMap, HzReMap},
                           {HxImMap, HyImMap, HzImMap}, HtotMap, HtangMap};
constexpr VectorMaps EMaps{{ExMap, EyMap, EzMap}, {ExPhaseMap, EyPhaseMap, EzPhaseMap}, {ExReMap, EyReMap, EzReMap},
                           {ExImMap, EyImMap, EzImMap}, EtotMap, EtangMap};

void Store(ScanMaps& maps, const VectorMaps& ids, int i, int j, int f, const FieldVector& v) {
    const cplx c[3] = {v.x, v.y, v.z};
    double sq[3];
    for (int n = 0; n < 3; ++n) {
        sq[n] = c[n].real() * c[n].real() + c[n].imag() * c[n].imag();
        maps[ids.re[n]].At(i, j, f) = c[n].real();
        maps[ids.im[n]].At(i, j, f) = c[n].imag();
        maps[ids.mag[n]].At(i, j, f) = std::sqrt(sq[n]);
        // The phase is stored in degrees.
        maps[ids.phase[n]].At(i, j, f) = PhaseAngle(c[n].imag(), c[n].real()) * FieldDegPerRad;
    }
    maps[ids.tot].At(i, j, f) = std::sqrt(sq[0] + sq[1] + sq[2]);
    // The tangential magnitude uses only x and y, the components lying in the scan plane.
    maps[ids.tang].At(i, j, f) = std::sqrt(sq[0] + sq[1]);
}

FieldVector Load(const ScanMaps& maps, const VectorMaps& ids, int i, int j, int f) {
    cplx c[3];
    for (int n = 0; n < 3; ++n) c[n] = {maps[ids.re[n]].At(i, j, f), maps[ids.im[n]].At(i, j, f)};
    return {c[0], c[1], c[2]};
}

// Runs one map pass row by row, telling progress at the start of each row.
template <class Point>
bool Rows(const char* title, const FieldSettings& s, const FieldProgress& progress, Point&& point) {
    for (int i = 0; i <= ScanGridLast; ++i) {
        // Progress is reported on the calling thread before each row. Returning false stops the
        // run before that row, and the rows already done keep their values.
        if (progress && !progress(FieldProgressText(title, i))) return false;
        ForEachColumn(s.Threads, [&](int j) { point(i, j); });
    }
    return true;
}

}  // namespace

double EffectivePermittivity(double epsr, double h, double w) {
    // Example: epsr 4.4, h 1 mm, w 2 mm gives 1.7 / sqrt(7) + 2.7 ≈ 3.34.
    return (epsr - 1) / 2 / std::sqrt(1 + 12 * h / w) + (epsr + 1) / 2;
}

bool RoundToIntChecked(double v, int& out) {
    // The range check comes before the cast because converting NaN or an out-of-range double to
    // int is undefined behaviour.
    if (!std::isfinite(v) || v > INT_MAX || v < INT_MIN) return false;
    out = static_cast<int>(std::nearbyint(v));
    return true;
}

std::string FieldProgressText(const char* title, int i) {
    int percent = 0;
    // The flag is ignored because 0..150 always converts. Example: i = 75 gives 50%.
    RoundToIntChecked(i / 150.0 * 100, percent);
    return std::string(title) + " (" + Str(percent) + "%)";
}

bool CutDipole(const ScanDipole& d, double f, const FieldSettings& s, DipoleCut& cut, std::string& why) {
    cut = {};
    if (!(d.width > 0)) {
        why = "Dipole " + d.name + " has no width: skipped";
        return false;
    }
    // This is the wavelength in the dipole's medium. Example: 1e8 Hz with epsEff 1 gives 3 m, so
    // the sub-segment would be 0.15 m.
    const double lambda = FieldLightSpeed / (std::sqrt(d.epsEff) * f);
    cut.SubSegmentLength = lambda / 20;
    // A sub-segment longer than half the dipole is replaced by the fixed 2 mm. A NaN length is
    // replaced too, because the comparison is written negated. Example: a 10 mm dipole at 1e8 Hz
    // gets 0.002 m.
    if (!(cut.SubSegmentLength <= d.length / 2)) cut.SubSegmentLength = FieldShortSubSegment;
    int n = 0, m = 0;
    // The check on n keeps n + 1 from overflowing. m is one filament per altitude gap. Example: a
    // 10 mm dipole in 2 mm pieces gives n = 5, so N = 6 and Delta ≈ 1.667 mm. A 2 mm width over a
    // 1 mm gap gives m = 2.
    if (!RoundToIntChecked(d.length / cut.SubSegmentLength, n) || n >= INT_MAX - 1 ||
        !RoundToIntChecked(d.width / (s.ScanAltitude - s.DipoleAltitude), m)) {
        why = "Dipole " + d.name + " cannot be cut into elements: skipped";
        return false;
    }
    cut.N = n + 1;
    cut.Delta = d.length / cut.N;
    // A width much smaller than the gap rounds to 0 and becomes one filament. A negative m, from a
    // scan plane below the dipoles, stays as it is, and BuildFieldElements then creates no
    // elements for that dipole.
    if (m == 0) m = 1;
    if (m > MaxFilaments) {
        m = MaxFilaments;
        cut.Capped = true;
    }
    cut.M = m;
    cut.FilamentWidth = m > 0 ? d.width / m : 0;
    return true;
}

std::vector<FieldElement> BuildFieldElements(std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s,
                                             std::vector<std::string>& notes) {
    std::vector<FieldElement> out;
    const double omega = FieldTwoPi * f;
    for (ScanDipole& d : dipoles) {
        // epsEff is set before CutDipole because the cut's wavelength depends on it. A zero-width
        // dipole keeps its old epsEff and is then skipped.
        if (d.width > 0) d.epsEff = EffectivePermittivity(s.DielectricEpsr, s.DipoleAltitude, d.width);
        DipoleCut cut;
        std::string why;
        if (!CutDipole(d, f, s, cut, why)) {
            notes.push_back(why);
            continue;
        }
        if (cut.Capped)
            notes.push_back("Dipole " + d.name + ": filaments capped to " + Str(MaxFilaments));
        if (cut.M <= 0) continue;
        const double lambda = FieldLightSpeed / (std::sqrt(d.epsEff) * f);
        const double k = FieldTwoPi / lambda;
        const double st = std::sin(d.theta), ct = std::cos(d.theta), sp = std::sin(d.phi), cp = std::cos(d.phi);
        // Each filament carries its share of the current, FilamentWidth / width, over one
        // sub-segment, so the M filaments together carry currentAmplitude.
        const double weight = d.currentAmplitude / d.width * cut.FilamentWidth * cut.Delta;
        const cplx ej = std::polar(1.0, d.currentPhase);
        const cplx cH = weight * k * k / FieldFourPi * ej;
        const cplx cA = FieldMu0 * weight / FieldFourPi * ej;
        // cplx(-sin, cos) equals j e^(j chargePhase). The charge is spread over the M filaments
        // and divided by epsEff.
        const cplx q = (d.chargeAmplitude * cut.Delta / d.length) / (omega * cut.Delta * cut.M * d.epsEff) *
                       cplx(-std::sin(d.chargePhase), std::cos(d.chargePhase));
        const cplx cQ = cut.Delta * q;
        for (int n = 1; n <= cut.N; ++n) {
            // Sub-segment centres sit at odd multiples of half a sub-segment. Example: L = 10 mm
            // with N = 2 puts them at 2.5 and 7.5 mm.
            const double along = (2.0 * n - 1) * (d.length / (2.0 * cut.N));
            const double cx = d.xb + along * st * cp, cy = d.yb + along * st * sp, cz = d.zb + along * ct;
            for (int m = 0; m < cut.M; ++m) {
                // The offsets are centred across the width and applied along (sin phi, -cos phi).
                // Example: M = 2 on a 2 mm width gives -0.5 and +0.5 mm.
                const double off = ((2.0 * m + 1) * cut.FilamentWidth - d.width) / 2;
                const double x = cx + off * sp, y = cy - off * cp, z = cz;
                for (int l = 0; l <= s.ImageCount; ++l) {
                    FieldElement e;
                    e.px = x;
                    e.py = y;
                    // The image mirrors z, turns the azimuth by pi and negates the charge, while
                    // keeping the H and A coefficients. With ImageCount 0 only l = 0 runs.
                    e.pz = l == 0 ? z : -z;
                    e.theta = d.theta;
                    e.phi = l == 0 ? d.phi : d.phi - 3.141592653589793;
                    e.ux = st * std::cos(e.phi);
                    e.uy = st * std::sin(e.phi);
                    e.uz = ct;
                    e.k = k;
                    e.H = cH;
                    e.A = cA;
                    e.Q = l == 0 ? cQ : -cQ;
                    out.push_back(e);
                }
            }
        }
    }
    return out;
}

FieldVector MagneticField(const std::vector<FieldElement>& elements, double X, double Y, double Z) {
    // sin(beta) (-sin(alpha), cos(alpha), 0) in the element's frame is u x d / r
    // in the global one.
    double rx = 0, ry = 0, rz = 0, ix = 0, iy = 0, iz = 0;
    for (const FieldElement& e : elements) {
        const double dx = X - e.px, dy = Y - e.py, dz = Z - e.pz;
        const double r2 = dx * dx + dy * dy + dz * dz;
        // A point that coincides with an element's centre skips that element, which avoids
        // dividing by r = 0.
        if (r2 == 0) continue;
        const double r = std::sqrt(r2);
        const double x = e.k * r;
        const double sx = std::sin(x), cx = std::cos(x);
        // p1 + j q1 = (1/x² + j/x) e^(-jx). Dividing by r and multiplying by u x d, which is not
        // normalised, gives each element's contribution.
        const double p1 = sx / x + cx / (x * x), q1 = cx / x - sx / (x * x);
        const double re = (e.H.real() * p1 - e.H.imag() * q1) / r, im = (e.H.real() * q1 + e.H.imag() * p1) / r;
        const double vx = e.uy * dz - e.uz * dy, vy = e.uz * dx - e.ux * dz, vz = e.ux * dy - e.uy * dx;
        rx += re * vx;
        ry += re * vy;
        rz += re * vz;
        ix += im * vx;
        iy += im * vy;
        iz += im * vz;
    }
    return {{rx, ix}, {ry, iy}, {rz, iz}};
}

FieldVector VectorPotential(const std::vector<FieldElement>& elements, double X, double Y, double Z) {
    cplx ax, ay, az;
    for (const FieldElement& e : elements) {
        const double dx = X - e.px, dy = Y - e.py, dz = Z - e.pz;
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (r == 0) continue;
        // This is A e^(-jkr) / r.
        const cplx v = e.A * std::polar(1.0 / r, -e.k * r);
        ax += v * e.ux;
        ay += v * e.uy;
        az += v * e.uz;
    }
    return {ax, ay, az};
}

std::complex<double> ScalarPotential(const std::vector<FieldElement>& elements, double X, double Y, double Z) {
    cplx v;
    for (const FieldElement& e : elements) {
        const double dx = X - e.px, dy = Y - e.py, dz = Z - e.pz;
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (r == 0) continue;
        v += e.Q * std::polar(1.0 / r, -e.k * r);
    }
    // The Coulomb factor is applied once, after the sum.
    return FieldCoulomb * v;
}

FieldVector ElectricField(const std::vector<FieldElement>& elements, double omega, double X, double Y, double Z) {
    // The central differences cost six scalar-potential sums per point, plus one vector-potential
    // sum.
    const double d = FieldGradientStep, h = 2 * d;
    const cplx gx = (ScalarPotential(elements, X + d, Y, Z) - ScalarPotential(elements, X - d, Y, Z)) / h;
    const cplx gy = (ScalarPotential(elements, X, Y + d, Z) - ScalarPotential(elements, X, Y - d, Z)) / h;
    const cplx gz = (ScalarPotential(elements, X, Y, Z + d) - ScalarPotential(elements, X, Y, Z - d)) / h;
    const FieldVector a = VectorPotential(elements, X, Y, Z);
    const cplx jw(0, omega);
    return {-gx - jw * a.x, -gy - jw * a.y, -gz - jw * a.z};
}

namespace {

void PoyntingPoint(ScanMaps& maps, int i, int j, int f) {
    const FieldVector e = Load(maps, EMaps, i, j, f), h = Load(maps, HMaps, i, j, f);
    // Each component is one component of S = ½ E × conj(H).
    const cplx sx = 0.5 * (e.y * std::conj(h.z) - e.z * std::conj(h.y));
    const cplx sy = 0.5 * (e.z * std::conj(h.x) - e.x * std::conj(h.z));
    const cplx sz = 0.5 * (e.x * std::conj(h.y) - e.y * std::conj(h.x));
    maps[SxReMap].At(i, j, f) = sx.real();
    maps[SyReMap].At(i, j, f) = sy.real();
    maps[SzReMap].At(i, j, f) = sz.real();
    maps[SxImMap].At(i, j, f) = sx.imag();
    maps[SyImMap].At(i, j, f) = sy.imag();
    maps[SzImMap].At(i, j, f) = sz.imag();
    maps[SMagMap].At(i, j, f) = std::sqrt(std::norm(sx) + std::norm(sy) + std::norm(sz));
}

void EnergyPoint(ScanMaps& maps, int i, int j, int f, double omega) {
    const double e = maps[EtotMap].At(i, j, f), h = maps[HtotMap].At(i, j, f);
    // The reactive density uses exactly half of each of these coefficients, scaled by 2 omega.
    // Both read the stored total magnitudes, so the E and H passes must already have filled this
    // cell.
    maps[EnergyDensityMap].At(i, j, f) = 4.4271e-12 * e * e + 6.283e-7 * h * h;
    maps[ReactiveEnergyMap].At(i, j, f) = (2.21355e-12 * e * e - 3.1415e-7 * h * h) * 2 * omega;
}

}  // namespace

void ComputePoyntingMaps(ScanMaps& maps, int f) {
    for (int i = 0; i <= ScanGridLast; ++i)
        for (int j = 0; j <= ScanGridLast; ++j) PoyntingPoint(maps, i, j, f);
}

void ComputeEnergyMaps(ScanMaps& maps, int f, double freq) {
    for (int i = 0; i <= ScanGridLast; ++i)
        for (int j = 0; j <= ScanGridLast; ++j) EnergyPoint(maps, i, j, f, FieldTwoPi * freq);
}

FieldRun ComputeFieldMaps(ScanMaps& maps, std::vector<ScanDipole>& dipoles, const FieldSettings& s, int freqInd,
                          const FieldProgress& progress) {
    FieldRun run;
    // Both refusals return before anything is written, so the maps stay untouched.
    if (freqInd < 1 || freqInd > ScanFreqMax) {
        run.Message = "Frequency index " + Str(freqInd) + " is outside 1.." + Str(ScanFreqMax) + ": no simulated scan";
        return run;
    }
    // Equal altitudes would make CutDipole divide the width by zero.
    if (s.ScanAltitude == s.DipoleAltitude) {
        run.Message = "The scan altitude equals the dipole altitude: no simulated scan";
        return run;
    }
    // The flag is cleared first, so a cancelled or partial run leaves this frequency marked
    // incomplete.
    maps.Computed[static_cast<std::size_t>(freqInd)] = false;
    // Example: FreqMin 1e8, FreqStep 1e8 and index 3 give 3e8 Hz.
    const double f = s.FreqMin + (freqInd - 1) * s.FreqStep;
    const std::vector<FieldElement> elements = BuildFieldElements(dipoles, f, s, run.Notes);
    const double Z = s.ScanAltitude, omega = FieldTwoPi * f;
    // Returns a copy of run marked as cancelled, carrying the notes gathered so far.
    const auto cancelled = [&run] {
        run.Cancelled = true;
        run.Message = FieldCancelledMessage;
        return run;
    };
    if (s.SimulateH && !Rows("Compute H field", s, progress, [&](int i, int j) {
            Store(maps, HMaps, i, j, freqInd, MagneticField(elements, i * s.ScanStep, j * s.ScanStep, Z));
        }))
        return cancelled();
    if (s.SimulateE && s.ChargesLoaded) {
        if (!Rows("Compute E field", s, progress, [&](int i, int j) {
                Store(maps, EMaps, i, j, freqInd, ElectricField(elements, omega, i * s.ScanStep, j * s.ScanStep, Z));
            }))
            return cancelled();
        // The Poynting and energy passes read back the E and H cells stored for this index, so
        // they run after the E pass.
        if (!Rows("Compute Poynting vector", s, progress, [&](int i, int j) { PoyntingPoint(maps, i, j, freqInd); }))
            return cancelled();
        if (!Rows("Compute EM energy", s, progress, [&](int i, int j) { EnergyPoint(maps, i, j, freqInd, omega); }))
            return cancelled();
    }
    maps.Computed[static_cast<std::size_t>(freqInd)] = true;
    run.Ok = true;
    return run;
}
