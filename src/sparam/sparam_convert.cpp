/*
 * Converts n-port parameter sets point by point: S to Z, Z to S, the inverse of each matrix, and
 * into mixed mode. Each conversion first resizes its output. For each frequency point it then
 * loads the n×n matrix with Load, computes, and writes the result back with Store, keeping the
 * source frequency. Points whose matrix cannot be inverted are still stored, but they are counted
 * in a ConversionReport together with the first such frequency. Sets with up to
 * SmallMatrixComplexRecord::Capacity ports use the small matrix type, larger ones the medium type.
 * ConvertSToZWithMixedMode does both jobs in one pass through the callback of SToZ.
 */
#include "sparam/sparam_convert.h"

#include "util/errors.h"
#include "util/matrices.h"

#include <cmath>
#include <numbers>

namespace {

// Inverts in place; the bool is the library's success flag, which Note counts.
bool Invert(MediumMatrixComplexRecord& m, int n) { return MediumMatrixInverse(m, m, n, n); }
bool Invert(SmallMatrixComplexRecord& m, int n) { return SmallMatrixInverse(m, m, n, n); }
void Multiply(const MediumMatrixComplexRecord& a, const MediumMatrixComplexRecord& b, MediumMatrixComplexRecord& c,
              int n) {
    MediumMatrixMul(a, b, c, n, n);
}
void Multiply(const SmallMatrixComplexRecord& a, const SmallMatrixComplexRecord& b, SmallMatrixComplexRecord& c,
              int n) {
    SmallMatrixMul(a, b, c, n, n);
}

template <typename Matrix>
void Load(const SParamSet& set, int f, Matrix& m) {
    // Indices run from 1 to n, both for the set and for the matrix.
    const int n = set.Ports();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = ComplexOfPoint(set.Element(i, j, f));
}

template <typename Matrix>
void Store(const SParamSet& from, const Matrix& m, int f, SParamSet& to) {
    const int n = from.Ports();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            SType& p = to.Element(i, j, f);
            // The frequency is copied from the source element. `to` must already be resized to the
            // source's ports and points.
            p.freq = from.Element(i, j, f).freq;
            StoreComplex(p, m(i, j));
        }
}

// R I + sign A into `out`.
template <typename Matrix>
void ShiftedBy(const Matrix& a, double r, double sign, int n, Matrix& out) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const complexe v = ComplexScale(a(i, j), sign);
            out(i, j) = i == j ? ComplexAdd(MakeComplex(r, 0), v) : v;
        }
}

void Note(ConversionReport& report, bool inverted, double freq) {
    if (inverted) return;
    // The post-increment test records the frequency only at the first failure; later failures only
    // raise the count.
    if (report.SingularPoints++ == 0) report.FirstSingularFreq = freq;
}

// The matrices of the mixed-mode change, for 2 or 4 ports.
struct MixedModeMatrices {
    SmallMatrixComplexRecord M, MT, T, TT;
    // M is orthonormal with 1/√2 entries. T scales the differential rows by √2 and the common rows
    // by 1/√2, so for 2 ports T = [[1, -1], [0.5, 0.5]]. The transposes are built once and reused
    // at every point.
    explicit MixedModeMatrices(int n) {
        const double s = 1 / std::numbers::sqrt2;
        const double m2[2][2] = {{s, -s}, {s, s}};
        const double m4[4][4] = {{s, 0, -s, 0}, {0, s, 0, -s}, {s, 0, s, 0}, {0, s, 0, s}};
        const double n2[2] = {std::numbers::sqrt2, s};
        const double n4[4] = {std::numbers::sqrt2, std::numbers::sqrt2, s, s};
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const double m = n == 2 ? m2[i - 1][j - 1] : m4[i - 1][j - 1];
                const double scale = n == 2 ? n2[i - 1] : n4[i - 1];
                M(i, j) = MakeComplex(m, 0);
                T(i, j) = MakeComplex(scale * m, 0);
            }
        SmallMatrixTranspose(M, MT, n, n);
        SmallMatrixTranspose(T, TT, n, n);
    }
};

}  // namespace

double ConvertValue(const SType& v, int option, bool power) {
    const complexe c = ComplexOfPoint(v);
    const double mag = std::hypot(c.Re, c.Im);
    switch (option) {
    // The 1e-9 keeps a zero magnitude finite: 20·log10(1e-9) gives -180 dB instead of minus
    // infinity. Power quantities use 10 instead of 20.
    case 1: return (power ? 10 : 20) * std::log10(mag + 1e-9);
    case 2: return c.Re;
    case 3: return c.Im;
    // Options 4 and 5 give the stored phase in degrees and in radians.
    case 4: return v.phase;
    case 5: return v.phase * std::numbers::pi / 180;
    default: return mag;
    }
}

Point2DType SmithPoint(const SType& v, double x) {
    const complexe c = ComplexOfPoint(v);
    // Dividing by x normalises the value. Then z = 0 maps to (-1, 0) and z = 1 to the centre (0,
    // 0).
    const double r = c.Re / x, q = c.Im / x;
    const double d = (1 + r) * (1 + r) + q * q;
    return {(r * r + q * q - 1) / d, -2 * q / d};
}

namespace {

// a := R (I - s)^-1 (I + s) at one point; false when I - s is singular.
template <typename Matrix>
bool ZOfPoint(const Matrix& s, double r, int n, Matrix& a) {
    Matrix b;
    // `a` holds I - S, which is then inverted in place, so `b` is needed for I + S.
    ShiftedBy(s, 1, -1, n, a);  // I - S
    const bool inverted = Invert(a, n);
    ShiftedBy(s, 1, 1, n, b);  // I + S
    Multiply(a, b, a, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = ComplexScale(a(i, j), r);
    // When the inversion fails, `a` is still filled, and the caller stores it.
    return inverted;
}

// Z of every point into z (sized by the caller); then(S, Z, f) after each point.
template <typename Matrix, typename Then>
ConversionReport SToZ(const SParamSet& s, double r, SParamSet& z, Then then) {
    const int n = s.Ports();
    ConversionReport report;
    Matrix S, A;
    for (int f = 1; f <= s.PointCount(); ++f) {
        Load(s, f, S);
        Note(report, ZOfPoint(S, r, n, A), s.At(1, f).freq);
        Store(s, A, f, z);
        // The callback sees this point's S and its Z after Z has been stored.
        then(S, A, f);
    }
    return report;
}

// The no-op callback used by plain S to Z conversions.
constexpr auto Nothing = [](const auto&, const auto&, int) {};

// Smm = M S M^T and Zmm = T Z T^T at point f into smm and zmm.
void MixedModePoint(const MixedModeMatrices& mm, int n, SmallMatrixComplexRecord S, SmallMatrixComplexRecord Z,
                    const SParamSet& s, int f, SParamSet& smm, SParamSet& zmm) {
    // S and Z are taken by value, so these products overwrite working copies, not the caller's
    // matrices. The right-hand transpose is applied first.
    SmallMatrixMul(S, mm.MT, S, n, n);
    SmallMatrixMul(mm.M, S, S, n, n);
    SmallMatrixMul(Z, mm.TT, Z, n, n);
    SmallMatrixMul(mm.T, Z, Z, n, n);
    Store(s, S, f, smm);
    Store(s, Z, f, zmm);
}

// a := (Z - R I) (Z + R I)^-1 at one point; false when Z + R I is singular.
template <typename Matrix>
bool SOfPoint(const Matrix& z, double r, int n, Matrix& a) {
    Matrix b;
    // Example with one port and R 50: Z 150 gives 100 / 200 = 0.5, and Z 50 gives 0, the reverse
    // of ZOfPoint.
    ShiftedBy(z, -r, 1, n, a);  // Z - R I
    ShiftedBy(z, r, 1, n, b);   // Z + R I
    const bool inverted = Invert(b, n);
    Multiply(a, b, a, n);
    return inverted;
}

template <typename Matrix>
ConversionReport ZToS(const SParamSet& z, double r, SParamSet& s) {
    const int n = z.Ports();
    ConversionReport report;
    Matrix Z, A;
    for (int f = 1; f <= z.PointCount(); ++f) {
        Load(z, f, Z);
        Note(report, SOfPoint(Z, r, n, A), z.At(1, f).freq);
        Store(z, A, f, s);
    }
    return report;
}

template <typename Matrix>
ConversionReport InvertAll(const SParamSet& a, SParamSet& out) {
    const int n = a.Ports();
    ConversionReport report;
    Matrix A;
    for (int f = 1; f <= a.PointCount(); ++f) {
        Load(a, f, A);
        Note(report, Invert(A, n), a.At(1, f).freq);
        Store(a, A, f, out);
    }
    return report;
}

// Up to four ports the matrices of four elements a side serve.
bool Small(const SParamSet& s) { return s.Ports() <= SmallMatrixComplexRecord::Capacity; }

}  // namespace

ConversionReport ConvertSToZ(const SParamSet& s, double r, SParamSet& z) {
    z.Resize(s.Ports(), s.PointCount());
    return Small(s) ? SToZ<SmallMatrixComplexRecord>(s, r, z, Nothing)
                    : SToZ<MediumMatrixComplexRecord>(s, r, z, Nothing);
}

ConversionReport ConvertZToS(const SParamSet& z, double r, SParamSet& s) {
    s.Resize(z.Ports(), z.PointCount());
    return Small(z) ? ZToS<SmallMatrixComplexRecord>(z, r, s) : ZToS<MediumMatrixComplexRecord>(z, r, s);
}

ConversionReport InvertEach(const SParamSet& a, SParamSet& out) {
    out.Resize(a.Ports(), a.PointCount());
    return Small(a) ? InvertAll<SmallMatrixComplexRecord>(a, out) : InvertAll<MediumMatrixComplexRecord>(a, out);
}

bool MixedModeConversion(const SParamSet& s, const SParamSet& z, SParamSet& smm, SParamSet& zmm) {
    const int n = s.Ports();
    // Mixed mode needs 2 or 4 ports and a Z set of the same shape. Otherwise this returns false
    // before touching smm and zmm.
    if ((n != 2 && n != 4) || z.Ports() != n || z.PointCount() != s.PointCount()) return false;
    const MixedModeMatrices mm(n);
    smm.Resize(n, s.PointCount());
    zmm.Resize(n, s.PointCount());
    SmallMatrixComplexRecord S, Z;
    for (int f = 1; f <= s.PointCount(); ++f) {
        Load(s, f, S);
        Load(z, f, Z);
        MixedModePoint(mm, n, S, Z, s, f, smm, zmm);
    }
    return true;
}

ConversionReport ConvertSToZWithMixedMode(const SParamSet& s, double r, SParamSet& z, SParamSet& smm,
                                          SParamSet& zmm) {
    const int n = s.Ports();
    // For other port counts only Z is produced, and smm and zmm are left as they were.
    if (n != 2 && n != 4) return ConvertSToZ(s, r, z);
    const MixedModeMatrices mm(n);
    z.Resize(n, s.PointCount());
    smm.Resize(n, s.PointCount());
    zmm.Resize(n, s.PointCount());
    // Only 2 or 4 ports reach here, so the small matrix type always holds them.
    return SToZ<SmallMatrixComplexRecord>(s, r, z, [&](const auto& S, const auto& Z, int f) {
        MixedModePoint(mm, n, S, Z, s, f, smm, zmm);
    });
}

std::vector<std::string> MixedModeNames(int ports) {
    if (ports == 2) return {"Sdd", "Sdc", "Scd", "Scc"};
    if (ports != 4) return {};
    // The 16 names run row by row over the 4×4 mixed matrix, in blocks of dd, dc over cd, cc.
    return {"Sdd11", "Sdd12", "Sdc11", "Sdc12", "Sdd21", "Sdd22", "Sdc21", "Sdc22",
            "Scd11", "Scd12", "Scc11", "Scc12", "Scd21", "Scd22", "Scc21", "Scc22"};
}

bool ZFromSPoint(const SmallMatrixComplexRecord& s, double r, int n, SmallMatrixComplexRecord& z) {
    return ZOfPoint(s, r, n, z);
}

bool SFromZPoint(const SmallMatrixComplexRecord& z, double r, int n, SmallMatrixComplexRecord& s) {
    return SOfPoint(z, r, n, s);
}
