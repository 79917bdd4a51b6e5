/*
 * Computes the S-parameter window's displayed values and Smith points, and converts its sets
 * through ConvertNetwork and MixedModeBasis. Load and Store move one frequency point between an
 * SParamSet and a PortMatrix, copying each element's frequency from the source set. ConvertEach
 * drives every whole-set conversion with one real reference for all ports, counting singular
 * points and calling a per-point hook. ConvertSToZWithMixedMode uses that hook to fill the
 * mixed-mode S and Z in the same pass.
 */
#include "sparam/data/sparam_convert.h"

#include "util/errors.h"

#include <cmath>
#include <numbers>

namespace {

// The complex matrix of point f of a set.
void Load(const SParamSet& set, int f, PortMatrix& m) {
    m.n = set.Ports();
    for (int i = 1; i <= m.n; ++i)
        for (int j = 1; j <= m.n; ++j) m(i, j) = ComplexOfPoint(set.Element(i, j, f));
}

// Point f of `to` from m, with the frequencies of `from`.
void Store(const SParamSet& from, const PortMatrix& m, int f, SParamSet& to) {
    for (int i = 1; i <= m.n; ++i)
        for (int j = 1; j <= m.n; ++j) {
            SType& p = to.Element(i, j, f);
            // The frequency comes from the same element of the source set, so `to` need not hold
            // any beforehand.
            p.freq = from.Element(i, j, f).freq;
            StoreComplex(p, m(i, j));
        }
}

// out := the `to` parameters of every point of the `from` set x on the
// reference r; then(x, out matrix, f) after each point.
template <typename Then>
ConversionReport ConvertEach(const SParamSet& x, NetworkKind from, NetworkKind to, double r, SParamSet& out,
                             Then then) {
    // Resizing first gives out the shape of x. The frequency reported for a point is the one held
    // by At(1, f).
    out.Resize(x.Ports(), x.PointCount());
    const PortReferences refs(x.Ports(), MakeComplex(r, 0));
    ConversionReport report;
    PortMatrix in, result;
    for (int f = 1; f <= x.PointCount(); ++f) {
        Load(x, f, in);
        report.Note(ConvertNetwork(from, to, in, refs, result), x.At(1, f).freq);
        Store(x, result, f, out);
        // The hook sees the input and result matrices after point f has been stored.
        then(in, result, f);
    }
    return report;
}

constexpr auto Nothing = [](const PortMatrix&, const PortMatrix&, int) {};

// One point of n ports held in a small matrix, converted by `convert` on the
// reference r for every port.
template <typename Convert>
bool ConvertSmallPoint(const SmallMatrixComplexRecord& in, double r, int n, SmallMatrixComplexRecord& out,
                       Convert convert) {
    PortMatrix a(n), b;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = in(i, j);
    // b takes its size from the conversion. Its elements are copied back even when the conversion
    // reports a singular matrix.
    const bool converted = convert(a, PortReferences(n, MakeComplex(r, 0)), b);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) out(i, j) = b(i, j);
    return converted;
}

// Smm and Zmm of point f into smm and zmm.
void MixedModePoint(const MixedModeBasis& mm, const PortMatrix& S, const PortMatrix& Z, const SParamSet& s, int f,
                    SParamSet& smm, SParamSet& zmm) {
    PortMatrix out;
    mm.ToMixed(NetworkKind::S, S, out);
    Store(s, out, f, smm);
    mm.ToMixed(NetworkKind::Z, Z, out);
    Store(s, out, f, zmm);
}

}  // namespace

double ConvertValue(const SType& v, int option, bool power) {
    const complexe c = ComplexOfPoint(v);
    const double mag = std::hypot(c.Re, c.Im);
    switch (option) {
    // The 1e-9 keeps log10 finite: a zero magnitude gives 20 log10(1e-9) = -180 dB.
    case 1: return (power ? 10 : 20) * std::log10(mag + 1e-9);
    case 2: return c.Re;
    case 3: return c.Im;
    case 4: return v.phase;
    // The stored phase is in degrees, and option 5 converts it to radians.
    case 5: return v.phase * std::numbers::pi / 180;
    default: return mag;
    }
}

Point2DType SmithPoint(const SType& v, double x) {
    const complexe c = ComplexOfPoint(v);
    const double r = c.Re / x, q = c.Im / x;
    const double d = (1 + r) * (1 + r) + q * q;
    // Re G = (r^2 + q^2 - 1) / d and Im G = 2q / d, and the second coordinate is -Im G. Example: v
    // = 50 on x = 50 gives r = 1, q = 0 and d = 4, which is the centre (0, 0).
    return {(r * r + q * q - 1) / d, -2 * q / d};
}



bool ZFromSPoint(const SmallMatrixComplexRecord& s, double r, int n, SmallMatrixComplexRecord& z) {
    return ConvertSmallPoint(s, r, n, z, SToZ);
}

bool SFromZPoint(const SmallMatrixComplexRecord& z, double r, int n, SmallMatrixComplexRecord& s) {
    return ConvertSmallPoint(z, r, n, s, ZToS);
}

ConversionReport ConvertSToZ(const SParamSet& s, double r, SParamSet& z) {
    return ConvertEach(s, NetworkKind::S, NetworkKind::Z, r, z, Nothing);
}

ConversionReport ConvertZToS(const SParamSet& z, double r, SParamSet& s) {
    return ConvertEach(z, NetworkKind::Z, NetworkKind::S, r, s, Nothing);
}

ConversionReport InvertEach(const SParamSet& a, SParamSet& out) {
    // Y to Z is the inverse whatever the reference.
    return ConvertEach(a, NetworkKind::Y, NetworkKind::Z, 50, out, Nothing);
}

bool MixedModeConversion(const SParamSet& s, const SParamSet& z, SParamSet& smm, SParamSet& zmm) {
    const int n = s.Ports();
    // The refusal comes before any Resize, so the outputs stay as they were. z must match s in
    // both ports and points.
    if ((n != 2 && n != 4) || z.Ports() != n || z.PointCount() != s.PointCount()) return false;
    // The default pairs are (1, 2), or (1, 3) and (2, 4).
    const MixedModeBasis mm(n);
    smm.Resize(n, s.PointCount());
    zmm.Resize(n, s.PointCount());
    PortMatrix S, Z;
    for (int f = 1; f <= s.PointCount(); ++f) {
        Load(s, f, S);
        Load(z, f, Z);
        MixedModePoint(mm, S, Z, s, f, smm, zmm);
    }
    return true;
}

ConversionReport ConvertSToZWithMixedMode(const SParamSet& s, double r, SParamSet& z, SParamSet& smm,
                                          SParamSet& zmm) {
    const int n = s.Ports();
    // Other port counts fall back to plain S to Z, and smm and zmm are not resized.
    if (n != 2 && n != 4) return ConvertSToZ(s, r, z);
    const MixedModeBasis mm(n);
    smm.Resize(n, s.PointCount());
    zmm.Resize(n, s.PointCount());
    // The hook receives each point's S and its freshly computed Z, so mixed mode needs no second
    // pass over the set.
    return ConvertEach(s, NetworkKind::S, NetworkKind::Z, r, z, [&](const PortMatrix& S, const PortMatrix& Z, int f) {
        MixedModePoint(mm, S, Z, s, f, smm, zmm);
    });
}

std::vector<std::string> MixedModeNames(int ports) {
    if (ports == 2) return {"Sdd", "Sdc", "Scd", "Scc"};
    if (ports != 4) return {};
    // The names run row by row in the [d1, d2, c1, c2] order of the mixed-mode matrix, so each row
    // covers a differential and then a common-mode column block.
    return {"Sdd11", "Sdd12", "Sdc11", "Sdc12", "Sdd21", "Sdd22", "Sdc21", "Sdc22",
            "Scd11", "Scd12", "Scc11", "Scc12", "Scd21", "Scd22", "Scc21", "Scc22"};
}
